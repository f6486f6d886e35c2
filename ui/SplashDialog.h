#pragma once
// The please-wait box: shown, without buttons, while a long fill blocks the
// program, so that the player sees something is happening.
#include <QDialog>

class QLabel;

class TSplashDialogBox : public QDialog {
    Q_OBJECT
public:
    explicit TSplashDialogBox(QWidget* owner);

    // Shows the box modelessly and paints it at once, before the long
    // operation blocks the event loop.
    void ShowPleaseWait();
    void HidePleaseWait();
    // Shows the box as ShowPleaseWait does, saying under its motto what the
    // program waits for.
    void ShowWaitingFor(const QString& what);

    QLabel* TheImage = nullptr;
    QLabel* SplashLabel = nullptr;
    QLabel* WaitReasonLabel = nullptr;   // made by ShowWaitingFor
};

// The picture of the box (also the program's window icon).
QPixmap SplashPicture();
