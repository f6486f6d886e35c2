// Card texts that nest deep or name huge lengths: showing one on a card must
// stay quick whatever it holds. Each text is shown in a card's HTML viewer
// and laid out whole; the goal is what a player notices as "at once".
//
//   - tables nested 12, 24 and 50 levels (unbounded, 16 levels took a
//     second and 24 more than a minute);
//   - lists nested 2,000 levels and 100,000 unclosed bold tags (reading
//     them cost time with the square of their depth: 10,000 lists took a
//     minute);
//   - a table whose cells are padded by 100,000,000 pixels (the layout
//     never ended).
//
// Run from build/bin; QT_QPA_PLATFORM=offscreen works too. The exit code is
// 1 when a goal is missed.
#include "bench/BenchSupport.h"
#include "platform/THtmlLite.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextDocument>

#include <cstdio>

namespace {

constexpr double kGoalMs = 100;

QString nested(const char* open, const char* close, int levels)
{
    return QString::fromLatin1(open).repeated(levels) + QStringLiteral("Held fast")
        + QString::fromLatin1(close).repeated(levels);
}

bool report(const char* what, double ms)
{
    const bool met = ms < kGoalMs;
    std::printf("%-44s %9.2f ms  (goal %.0f ms: %s)\n", what, ms, kGoalMs, met ? "met" : "MISSED");
    return met;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    struct Case {
        const char* what;
        QString text;
    };
    const Case cases[] = {
        {"tables nested 12 levels", nested("<table><tr><td>", "</td></tr></table>", 12)},
        {"tables nested 24 levels", nested("<table><tr><td>", "</td></tr></table>", 24)},
        {"tables nested 50 levels", nested("<table><tr><td>", "</td></tr></table>", 50)},
        {"lists nested 2,000 levels", nested("<ul><li>", "</li></ul>", 2000)},
        {"100,000 unclosed bold tags", nested("<b>", "", 100000)},
        {"cells padded by 100,000,000 pixels",
         QStringLiteral("<table cellpadding=100000000 cellspacing=100000000><tr><td>Held fast</td></tr></table>")},
    };
    bool met = true;
    THtmlLite viewer;
    viewer.resize(300, 240);
    viewer.show();
    for (const Case& c : cases) {
        met &= report(c.what, bench::medianMs([&] {
                          viewer.LoadFromString(c.text);
                          viewer.document()->documentLayout()->documentSize();
                          QApplication::processEvents();
                      }, 3));
    }
    return met ? 0 : 1;
}
