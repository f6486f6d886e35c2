#pragma once
// The application object: an exception that escapes an event handler is shown
// in an error box (through the dialog seam) and the program goes on, as the
// platform's default exception handling did. A modal window the player
// minimises takes the program with it (ModalWindows.h).
#include <QApplication>

namespace qv {

class QvApplication : public QApplication {
public:
    QvApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the box for an exception caught at the top of a handler.
void showExceptionBox(const QString& what);

// While a registry call waits for another program's lock the window cannot
// answer: from now on the wait shows as a busy cursor, gone when the call
// returns. The application object does this for the program.
void showRegistryWaits();

} // namespace qv
