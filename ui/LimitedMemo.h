#pragma once
// A multi-line box with a maximum length that behaves as a one-line edit box
// with one: what does not fit is refused where it is typed or pasted, and
// the text already there stays whole. (Cutting the text after the edit would
// drop characters from its end whenever the player typed into the middle of
// a full box.) A maximum of 0 takes text of any length.
//
// Before a paste goes in, the box picks its wrap mode for it (WrapModeFor):
// a long run without a blank wraps anywhere, so pasting a megabyte of it
// costs time in step with its length.
#include <QPlainTextEdit>

class QLineEdit;

// A one-line box cuts what is typed or pasted at its maximum length unit by
// unit, which can keep the first half of a character outside the basic plane
// (an emoji with one unit of room left). After this, such a cut leaves the
// whole character out, as the multi-line box does.
void KeepWholeCharacters(QLineEdit* box);

class TLimitedMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TLimitedMemo(int maxLength, QWidget* parent = nullptr);
    int maxLength() const { return m_maxLength; }

protected:
    // A paste or drop inserts as much of its text as fits.
    void insertFromMimeData(const QMimeData* source) override;
    // A key that would insert more than fits is swallowed.
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Characters that may still be inserted in place of the selection.
    int room() const;
    // Text set by the program beyond the limit keeps its beginning.
    void cutToLimit();

    int m_maxLength;
};
