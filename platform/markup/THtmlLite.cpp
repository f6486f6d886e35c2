#include "platform/markup/THtmlLite.h"

#include "platform/markup/BoundedHtml.h"
#include "platform/system/FontFamilies.h"

#include <QFile>
#include <QFont>
#include <QIODevice>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <QUrl>

namespace {

// Pictures carried inside the executable may be shown; anything else a
// document names (files, network addresses, other documents) is not loaded.
QVariant loadCarriedResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource)
        return QVariant();
    QString path;
    if (name.scheme() == QLatin1String("qrc"))
        path = QLatin1Char(':') + name.path();
    else if (name.scheme().isEmpty() && name.path().startsWith(QLatin1String(":/")))
        path = name.path();
    else
        return QVariant();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        return file.readAll();
    return QVariant();
}

// The document's own fallback would read any local file a text names; this
// one reads only what loadCarriedResource allows.
class SafeDocument : public QTextDocument {
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl& name) override { return loadCarriedResource(type, name); }
};

} // namespace

THtmlLite::THtmlLite(QWidget* parent)
    : QTextBrowser(parent)
{
    setDocument(new SafeDocument(this));
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setUndoRedoEnabled(false);
    // A document to read, not to edit: no blinking caret. The caret still
    // moves (keyboard selection, searches), it is only not drawn.
    setCursorWidth(0);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The family and the size in one change: each change lays the document
    // out again, and a family at a size not used later would load a font
    // for nothing.
    QFont font = document()->defaultFont();
    font.setFamily(qv::InstalledFamily(QStringLiteral("Times New Roman")));
    font.setPointSize(10);
    document()->setDefaultFont(font);
    SetDefPreFontName(QStringLiteral("Courier New"));
}

void THtmlLite::applyDefaults()
{
    document()->setDefaultStyleSheet(
        QStringLiteral("pre, code, tt, kbd, samp { font-family: '%1'; }").arg(m_preFont));
}

QTextOption::WrapMode WrapModeFor(QStringView text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        // A no-break space and its kin join words: no line breaks there.
        if (c.isSpace() && c != QChar(0xA0) && c != QChar(0x2007) && c != QChar(0x202F)) {
            run = 0;
        } else if (++run > LongRunLength) {
            return QTextOption::WrapAnywhere;
        }
    }
    return QTextOption::WrapAtWordBoundaryOrAnywhere;
}

void THtmlLite::LoadFromString(const QString& html)
{
    // setHtml resets the scroll position and caret to the top.
    if (html.isEmpty()) {
        clear();
        return;
    }
    // Every card text and help page passes here: nothing it holds may nest
    // deep enough, nor add up to enough, to freeze the layout.
    const BoundedText bounded = BoundHtml(html);
    // The longest word as shown: markup inside a word does not split it,
    // and references stand for one character each.
    setWordWrapMode(bounded.LongestRun > LongRunLength ? QTextOption::WrapAnywhere
                                                       : QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHtml(bounded.Html);
    // The shaped lines of each paragraph are kept once laid out: painting
    // a card again (a scroll, a window over it) would otherwise shape its
    // text anew every time.
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
}

bool THtmlLite::LoadFromStream(QIODevice& stream)
{
    if (!stream.isOpen() && !stream.open(QIODevice::ReadOnly))
        return false;
    return LoadFromStream(stream.readAll());
}

bool THtmlLite::LoadFromStream(const QByteArray& data)
{
    // Help documents are stored as UTF-8; a document that declares another
    // character set in its meta tag is decoded by that.
    LoadFromString(QString::fromUtf8(data));
    return true;
}

void THtmlLite::Clear()
{
    clear();
}

bool THtmlLite::Find(const QString& text, bool matchCase)
{
    const QString wanted = text.left(256);
    if (wanted.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (matchCase)
        flags |= QTextDocument::FindCaseSensitively;
    // QTextEdit::find starts at the caret, selects the hit, leaves the caret
    // at its end and scrolls it into view.
    return find(wanted, flags);
}

int THtmlLite::Position() const
{
    return verticalScrollBar()->value();
}

void THtmlLite::SetPosition(int position)
{
    verticalScrollBar()->setValue(position);
}

int THtmlLite::SelStart() const
{
    return textCursor().selectionStart();
}

void THtmlLite::SetSelStart(int position)
{
    QTextCursor cursor = textCursor();
    const int last = document()->characterCount() - 1;
    cursor.setPosition(qBound(0, position, qMax(0, last)));
    setTextCursor(cursor);
}

int THtmlLite::SelLength() const
{
    const QTextCursor cursor = textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

QString THtmlLite::SelText() const
{
    return textCursor().selectedText();
}

void THtmlLite::SetDefFontName(const QString& family)
{
    QFont font = document()->defaultFont();
    font.setFamily(qv::InstalledFamily(family));
    document()->setDefaultFont(font);
}

void THtmlLite::SetDefPreFontName(const QString& family)
{
    m_preFont = qv::InstalledFamily(family);
    applyDefaults();
}

void THtmlLite::SetDefFontSize(int points)
{
    QFont font = document()->defaultFont();
    font.setPointSize(points);
    document()->setDefaultFont(font);
}

void THtmlLite::SetDefBackground(const QColor& colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, colour);
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    viewport()->setAutoFillBackground(true);
}

void THtmlLite::SetNoSelect(bool noSelect)
{
    m_noSelect = noSelect;
    setTextInteractionFlags(noSelect ? Qt::NoTextInteraction
                                     : Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

QString THtmlLite::DocumentText() const
{
    return document()->toPlainText();
}

QVariant THtmlLite::loadResource(int type, const QUrl& name)
{
    return loadCarriedResource(type, name);
}

#include "moc_THtmlLite.cpp"
