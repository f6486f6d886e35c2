#pragma once
// The box in which the player writes a squad's description (at most 768
// characters). It returns the text; the squad builder keeps it until the
// squad is saved.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TSquadDescriptionBox : public QDialog {
    Q_OBJECT
public:
    explicit TSquadDescriptionBox(QWidget* owner);

    // Shows the text in the memo and the window modally; after Save the text
    // becomes the memo's. True whenever the window closed, Save and Cancel
    // alike: after Cancel the text is unchanged.
    bool Execute(QString& description);

    void FormShow();

    QPlainTextEdit* TheMemo = nullptr;
    QPushButton* ExecuteButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
};
