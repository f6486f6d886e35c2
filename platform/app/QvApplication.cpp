#include "platform/app/QvApplication.h"

#include "platform/widgets/Dialogs.h"
#include "platform/widgets/ModalWindows.h"
#include "platform/store/Registry.h"

#include <QCursor>

#include <exception>

namespace qv {

QvApplication::QvApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    showRegistryWaits();
    keepMinimisedModalsReachable();
}

bool QvApplication::notify(QObject* receiver, QEvent* event)
{
    // An exception must not unwind through the event loop: it is shown and
    // the handler counts as done, so the program goes on.
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        showExceptionBox(QString::fromUtf8(e.what()));
    } catch (...) {
        showExceptionBox(QStringLiteral("An unknown error occurred"));
    }
    return false;
}

void showExceptionBox(const QString& what)
{
    // The message gets a closing full stop unless it ends in punctuation,
    // as the platform's exception box wrote it.
    QString text = what;
    if (!text.isEmpty() && text.back().unicode() > '.')
        text += QLatin1Char('.');
    messageBox(nullptr, text, applicationTitle(), MbOk | MbIconError);
}

void showRegistryWaits()
{
    RegistryStore::setWaitObserver([](bool waiting) {
        if (waiting)
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        else
            QApplication::restoreOverrideCursor();
    });
}

} // namespace qv
