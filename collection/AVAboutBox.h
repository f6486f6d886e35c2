#pragma once
// The about box: the program's version, the operating system and the
// machine's physical memory.
#include <QDialog>

class QLabel;
class QPushButton;

class TAVAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAVAboutBox(QWidget* owner);

    // Fills the version, system and memory lines and shows the box modally.
    void Execute();

    // "major.minor" of the program's version; the file date when there is
    // no version to show.
    void ShowFileVersion();
    void ShowFileDate();
    void ShowSystemVersion();
    void ShowPhysicalMemory();

    void FormShow();

    QLabel* FileVersionText = nullptr;
    QLabel* WindowsVersionText = nullptr;
    QLabel* AvailableMemoryText = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    // Esc presses "OK", as the box's one button is also its cancel button.
    void keyPressEvent(QKeyEvent* event) override;
};
