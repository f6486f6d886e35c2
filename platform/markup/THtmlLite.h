#pragma once
// The HTML viewer of every card text and help document.
//
// Card texts come from custom-miniature and set-data files that anyone can
// write, so the viewer never follows a link and never loads anything named by
// the document (no file, no network, no resource outside its own document):
// it shows the text and its markup, nothing more.
#include <QColor>
#include <QString>
#include <QTextBrowser>
#include <QTextOption>

class QIODevice;

// How a text view should wrap this text. Wrapping at word boundaries costs
// time that grows with the square of a word longer than a line (a pasted
// megabyte without a blank froze the window for a minute and a half), so a
// text with a run of more than LongRunLength characters without a blank is
// wrapped anywhere instead, which costs time in step with the text. A
// no-break space joins a word as any letter does.
inline constexpr int LongRunLength = 2000;
QTextOption::WrapMode WrapModeFor(QStringView text);

class THtmlLite : public QTextBrowser {
    Q_OBJECT
public:
    explicit THtmlLite(QWidget* parent = nullptr);

    // Shows an HTML text (an empty text clears the viewer).
    void LoadFromString(const QString& html);
    // Reads the whole stream as an HTML document and shows it; false when the
    // stream cannot be read.
    bool LoadFromStream(QIODevice& stream);
    bool LoadFromStream(const QByteArray& data);
    void Clear();

    // Searches the document's text forward from the caret. On a hit the
    // occurrence is selected, the caret stands at its end and is scrolled into
    // view. At most 256 characters are searched for.
    bool Find(const QString& text, bool matchCase);

    // Vertical scroll position in pixels.
    int Position() const;
    void SetPosition(int position);
    // Caret position in characters of the document's plain text.
    int SelStart() const;
    void SetSelStart(int position);
    int SelLength() const;
    QString SelText() const;

    // Default fonts and background of documents that set none.
    void SetDefFontName(const QString& family);
    void SetDefPreFontName(const QString& family);
    void SetDefFontSize(int points);
    void SetDefBackground(const QColor& colour);
    // No text selection with the mouse or keyboard (card texts).
    void SetNoSelect(bool noSelect);
    bool NoSelect() const { return m_noSelect; }

    // The plain text shown (tests, searches).
    QString DocumentText() const;

    // Nothing outside the document is ever loaded.
    QVariant loadResource(int type, const QUrl& name) override;

private:
    void applyDefaults();

    QString m_preFont;
    bool m_noSelect = false;
};
