#pragma once
// Drives a wizard whose pages open one after another as modal windows: one
// scripted step per showing, checked against the page's object name. Pages
// nobody expected are recorded and closed; the small dialogs a step opens
// itself (free-text boxes) are left to that step.
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include "tests/support/WidgetTestSupport.h"
#include <functional>

namespace qvtest {

using Act = std::function<void(QWidget*)>;

// Answers the builder's pages as they open, one scripted step per showing.
class PageDriver : public QObject {
public:
    struct Step {
        QString page;
        Act act;
    };
    explicit PageDriver(QList<Step> steps) : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
        m_timer.start(5);
    }
    QStringList seen;
    QStringList unexpected;
    bool done() const { return m_steps.isEmpty(); }

private:
    void tick()
    {
        if (m_busy)
            return;
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->inherits("TFreeTextEntryBox"))
            return;
        m_busy = true;
        seen << w->objectName();
        if (m_steps.isEmpty() || m_steps.first().page != w->objectName()) {
            unexpected << w->objectName();
            w->close();
        } else {
            const Step step = m_steps.takeFirst();
            step.act(w);
        }
        m_busy = false;
    }
    QList<Step> m_steps;
    QTimer m_timer;
    bool m_busy = false;
};

template <typename T = QWidget>
T* child(QWidget* w, const char* name)
{
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    if (!c)
        qWarning("no %s in %s", name, qPrintable(w->objectName()));
    return c;
}

inline void click(QWidget* w, const char* name)
{
    child<QPushButton>(w, name)->click();
}

inline void check(QWidget* w, const char* name)
{
    child<QAbstractButton>(w, name)->setChecked(true);
}

inline void typeInto(QWidget* w, const char* name, const QString& text)
{
    QWidget* box = child(w, name);
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        edit->selectAll();
        edit->del();
    }
    QTest::keyClicks(box, text);
}

inline Act next = [](QWidget* w) { click(w, "NextButton"); };
inline Act back = [](QWidget* w) { click(w, "BackButton"); };
inline Act cancel = [](QWidget* w) { click(w, "CancelBtn"); };
inline Act named(const QString& name)
{
    return [name](QWidget* w) {
        typeInto(w, "CustomNameBox", name);
        click(w, "NextButton");
    };
}

// A new squad through the builder's first two pages, then `onLastPage` on
// its last.
inline QList<PageDriver::Step> toLastSquadPage(Act onLastPage)
{
    return {{QStringLiteral("SquadBuilderWizard1"), next},
            {QStringLiteral("SquadBuilderWizard2"),
             [](QWidget* w) {
                 child<QLineEdit>(w, "TheSquadNameBox")->setText(QStringLiteral("Tide Wardens II"));
                 click(w, "NextButton");
             }},
            {QStringLiteral("SquadBuilderWizard4"), std::move(onLastPage)}};
}

} // namespace qvtest
