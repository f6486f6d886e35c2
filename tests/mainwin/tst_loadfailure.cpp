// A catalogue load that fails part-way, at start and on a reload: the wait
// box and the wait cursor go, the player is told once, and the program ends
// instead of going on with a catalogue it cannot trust.
#include "MainwinFixture.h"

#include "mainwin/mainform.h"
#include "model/CodeTables.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"

#include <QApplication>
#include <QTest>
#include <memory>
#include <new>
#include "tests/support/TestRunner.h"

namespace QV_UNIT {

namespace {

// The main window with a text lookup that runs out of memory on one card.
class FailingForm : public TForm1 {
public:
    bool armed = false;
    QString GetLocalizedString(int id) override
    {
        // A card text of the later sets, fetched in the middle of the load.
        if (armed && id == 5550)
            throw std::bad_alloc();
        return TForm1::GetLocalizedString(id);
    }
};

int failureMessages()
{
    QString text;
    LoadResourceString(MessageId::AllocationError, &text);
    int n = 0;
    for (const qv::ShownBox& box : qv::shownBoxes())
        n += box.kind == QLatin1String("message") && box.text.contains(text);
    return n;
}

} // namespace

class TstLoadFailure : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("QUORVEX_APPDIR", fixture::scratchDir(QStringLiteral("loadfailure")).toUtf8());
        qv::setDialogScript({});
    }

    void init() { qv::clearShownBoxes(); }

    void failedStart()
    {
        auto form = std::make_unique<FailingForm>();
        form->armed = true;
        form->show();
        QCOMPARE(failureMessages(), 1);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!form->m_Splash);
        QTRY_VERIFY(!form->isVisible());
    }

    void failedReload()
    {
        auto form = std::make_unique<FailingForm>();
        form->show();
        QVERIFY(form->isVisible());
        QCOMPARE(failureMessages(), 0);
        form->armed = true;
        form->FrenchMMItemClick();
        QCOMPARE(failureMessages(), 1);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!form->m_Splash);
        QTRY_VERIFY(!form->isVisible());
    }
};

} // namespace QV_UNIT

QV_TEST_MAIN(TstLoadFailure)
#include "tst_loadfailure.moc"
