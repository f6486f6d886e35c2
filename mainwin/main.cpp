// The program entry: one running copy per session, the main window as the
// only window made at start.
#include "mainwin/mainform.h"
#include "platform/Dialogs.h"
#include "platform/QvApplication.h"
#include "platform/SingleInstance.h"

#include <exception>
#include <memory>

int main(int argc, char** argv)
{
    qv::QvApplication app(argc, argv);
    // The class of the program's windows and its title name the running copy.
    qv::SingleInstance instance(QStringLiteral("TApplication.Quorvex"), qv::applicationTitle());
    if (instance.activateRunningInstance())
        return 0;
    // Two copies started at the same moment: the one that lost the socket
    // hands over to the one that won it.
    if (!instance.listen() && instance.activateRunningInstance())
        return 0;

    try {
        QApplication::setApplicationDisplayName(QString());
        QApplication::setApplicationName(QStringLiteral("Quorvex"));
        auto form = std::make_unique<TForm1>();
        QObject::connect(&instance, &qv::SingleInstance::activationRequested, form.get(),
                         [f = form.get()] { qv::bringToFront(f); });
        form->show();
        QApplication::exec();
    } catch (const std::exception& e) {
        qv::showExceptionBox(QString::fromUtf8(e.what()));
    } catch (...) {
        qv::showExceptionBox(QString());
    }
    return 0;
}
