/*
 * Enforces the maximum length at each way text enters the box. Keys, input-method commits and
 * pastes are checked against room() before they go in, and text set by the program is cut
 * afterwards from textChanged. room() counts the selection as free, since what is inserted
 * replaces it. KeepWholeCharacters gives one-line edit boxes the same rule for surrogate pairs.
 */
#include "ui/LimitedMemo.h"

#include "platform/store/NameFolding.h"
#include "platform/markup/THtmlLite.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <limits>


TLimitedMemo::TLimitedMemo(int maxLength, QWidget* parent) : QPlainTextEdit(parent), m_maxLength(maxLength)
{
    setProperty("MaxLength", maxLength);
    // Text that reaches the document without passing the checks below is cut here after each
    // change.
    connect(this, &QPlainTextEdit::textChanged, this, &TLimitedMemo::cutToLimit);
}

int TLimitedMemo::room() const
{
    if (m_maxLength <= 0)
        return std::numeric_limits<int>::max();
    // A paragraph break counts as one character, as in toPlainText().
    const int length = document()->characterCount() - 1;
    const QTextCursor cursor = textCursor();
    const int selected = cursor.selectionEnd() - cursor.selectionStart();
    // Example: with a limit of 10 and 8 characters, 3 of them selected, 10 - (8 - 3) = 5 may be
    // inserted.
    return m_maxLength - (length - selected);
}

void TLimitedMemo::insertFromMimeData(const QMimeData* source)
{
    if (!source || isReadOnly())
        return;
    QString text = source->text();
    // Line ends of other systems are one break each in the box.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text = qv::cutWhole(text, room());
    // With no room left the cut text is empty, and nothing is inserted.
    if (text.isEmpty())
        return;
    if (wordWrapMode() != QTextOption::WrapAnywhere && WrapModeFor(text) == QTextOption::WrapAnywhere)
        setWordWrapMode(QTextOption::WrapAnywhere);
    textCursor().insertText(text);
    ensureCursorVisible();
}

void TLimitedMemo::keyPressEvent(QKeyEvent* event)
{
    // A paste key goes to the base class, which ends in insertFromMimeData and is cut there. Keys
    // that insert nothing, such as deletion or movement, count as zero and pass.
    if (!isReadOnly() && !event->matches(QKeySequence::Paste)) {
        int inserted = 0;
        const QString text = event->text();
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            inserted = 1;
        else if (!text.isEmpty() && (text.at(0).isPrint() || (text.at(0) == QLatin1Char('\t') && !tabChangesFocus()))
                 && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            inserted = int(text.size());
        if (inserted > 0 && inserted > room()) {
            event->accept();
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TLimitedMemo::inputMethodEvent(QInputMethodEvent* event)
{
    const QString commit = event->commitString();
    const int fits = room();
    if (commit.size() <= fits) {
        QPlainTextEdit::inputMethodEvent(event);
        return;
    }
    // An over-long commit is replayed with the same pre-edit text, attributes and replacement
    // range; only its commit string is cut to what fits.
    QInputMethodEvent shortened(event->preeditString(), event->attributes());
    shortened.setCommitString(qv::cutWhole(commit, fits), event->replacementStart(), event->replacementLength());
    QPlainTextEdit::inputMethodEvent(&shortened);
    event->accept();
}

void TLimitedMemo::cutToLimit()
{
    if (m_maxLength <= 0 || document()->characterCount() - 1 <= m_maxLength)
        return;
    // Blocks signals so that removing the excess does not report another change back into this
    // slot.
    const QSignalBlocker block(this);
    // The cut never keeps the first half of a character outside the basic
    // plane without its second.
    int keep = m_maxLength;
    // Example: a limit of 5 with a pair at units 4 and 5 keeps 4 units, dropping the whole pair.
    if (document()->characterAt(keep - 1).isHighSurrogate() && document()->characterAt(keep).isLowSurrogate())
        --keep;
    QTextCursor cut(document());
    cut.setPosition(keep);
    cut.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    QTextCursor end = textCursor();
    end.movePosition(QTextCursor::End);
    setTextCursor(end);
}

void KeepWholeCharacters(QLineEdit* box)
{
    QObject::connect(box, &QLineEdit::textEdited, box, [box](const QString& text) {
        // Below the maximum no cut happened, so nothing is checked. setText does not emit
        // textEdited, so the repair does not run again.
        if (text.size() < box->maxLength())
            return;
        // Only a cut at the limit leaves a first half without its second.
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!text.at(i).isHighSurrogate() || (i + 1 < text.size() && text.at(i + 1).isLowSurrogate()))
                continue;
            const int cursor = box->cursorPosition();
            box->setText(QString(text).remove(i, 1));
            // The cursor moves back one place when it stood after the removed unit.
            box->setCursorPosition(cursor > i ? cursor - 1 : cursor);
            return;
        }
    });
}

#include "moc_LimitedMemo.cpp"
