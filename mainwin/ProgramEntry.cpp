#include "mainwin/ProgramEntry.h"

#include "mainwin/mainform.h"
#include "platform/widgets/Dialogs.h"
#include "platform/app/QvApplication.h"
#include "platform/app/SingleInstance.h"

#include <QApplication>
#include <exception>
#include <memory>

namespace {

// How long a start waits for an earlier run that is still ending before it
// says so: longer than one wait of that run for another program's lock.
constexpr int kEndingWaitMs = 15000;

// Asked each time the earlier run has not ended within the wait: true to
// wait again.
bool waitForEarlierRunAgain()
{
    return qv::messageBox(nullptr,
                          QStringLiteral("The program cannot start yet: its earlier run is still closing. It is "
                                         "saving what it keeps of that session, and its own window says what it "
                                         "waits for.\n\nWait for it again? No ends this start."),
                          qv::applicationTitle(), qv::MbYesNo | qv::MbIconWarning)
           == qv::IdYes;
}

} // namespace

int RunQuorvex()
{
    // The class of the program's windows and its title name the running copy.
    qv::SingleInstance instance(QStringLiteral("TApplication.Quorvex"), qv::applicationTitle());
    if (qv::claimSingleInstance(instance, kEndingWaitMs, waitForEarlierRunAgain) != qv::StartDecision::Run)
        return 0;

    try {
        QApplication::setApplicationDisplayName(QString());
        QApplication::setApplicationName(QStringLiteral("Quorvex"));
        auto form = std::make_unique<TForm1>();
        // Once the window closes, a later start waits for this run to end
        // and shows its own window; a box this run still shows comes to the
        // front meanwhile.
        QObject::connect(form.get(), &TForm1::Closing, &instance, &qv::SingleInstance::setEnding);
        QObject::connect(&instance, &qv::SingleInstance::activationRequested, form.get(),
                         [f = form.get(), &instance] { qv::bringToFront(instance.isEnding() ? nullptr : f); });
        form->show();
        QApplication::exec();
        instance.setEnding();
    } catch (const std::exception& e) {
        instance.setEnding();
        qv::showExceptionBox(QString::fromUtf8(e.what()));
    } catch (...) {
        instance.setEnding();
        qv::showExceptionBox(QString());
    }
    return 0;
}
