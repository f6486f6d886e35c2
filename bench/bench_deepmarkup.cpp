// Card texts that nest deep, name huge numbers or span huge grids: showing
// one on a card must stay quick and small whatever it holds. Each text is
// shown in a card's HTML viewer and laid out whole; the goal is what a
// player notices as "at once", in a few megabytes.
//
//   - tables nested 12, 24 and 50 levels (unbounded, 16 levels took a
//     second and 24 more than a minute);
//   - lists nested 2,000 levels and 100,000 unclosed bold tags (reading
//     them cost time with the square of their depth: 10,000 lists took a
//     minute);
//   - cells padded or spaced by numbers in any notation (1e308 and the like
//     ran the table layout past its range and it never ended);
//   - cells spanning 9,999 columns and rows (118 of them, within a set-data
//     value, took seconds and hundreds of megabytes);
//   - texts whose numbers are each held but add up: 495 paragraphs of
//     9,999-pixel margins and line heights in 2,032 characters, a column of
//     pictures 9,999 pixels high (past some 8.4 million pixels in all the
//     layout never ended);
//   - texts whose cost grew faster than their length: thousands of
//     pictures, list items, style rules over as many paragraphs, floats and
//     line breaks, and long words joined by no-break spaces or split by
//     tags. These are shown within a second and some tens of megabytes
//     beyond their size, the others at once.
//
// Every text runs in a child process of its own, so that its memory is
// measured alone and a text that never ends is stopped after a while and
// reported ("--from N" runs the texts from the N-th on). Run from build/bin; QT_QPA_PLATFORM=offscreen works too. The
// exit code is 1 when a goal is missed.
#include "bench/BenchSupport.h"
#include "platform/markup/THtmlLite.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QProcess>
#include <QTextDocument>

#include <sys/resource.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr double kGoalMs = 100;
constexpr double kGoalMB = 16;
constexpr int kGiveUpMs = 45000;

QString nested(const char* open, const char* close, int levels)
{
    return QString::fromLatin1(open).repeated(levels) + QStringLiteral("Held fast")
        + QString::fromLatin1(close).repeated(levels);
}

QString padded(const char* attributes)
{
    return QStringLiteral("<table %1><tr><td>Held fast</td></tr></table>").arg(QLatin1String(attributes));
}

QString cells(const char* cell, int count)
{
    return QStringLiteral("<table><tr>") + QString::fromLatin1(cell).repeated(count);
}

struct Case {
    const char* what;
    QString text;
    double goalMs = kGoalMs;
    double goalMB = kGoalMB;
};

// The goal of a text of many kilobytes: shown within a second, in some tens
// of megabytes beyond its size.
Case large(const char* what, const QString& text)
{
    return {what, text, 1000, 32 + double(text.size()) * 2 / (1024 * 1024)};
}

QList<Case> cases()
{
    return {
        {"tables nested 12 levels", nested("<table><tr><td>", "</td></tr></table>", 12)},
        {"tables nested 24 levels", nested("<table><tr><td>", "</td></tr></table>", 24)},
        {"tables nested 50 levels", nested("<table><tr><td>", "</td></tr></table>", 50)},
        {"lists nested 2,000 levels", nested("<ul><li>", "</li></ul>", 2000)},
        {"100,000 unclosed bold tags", nested("<b>", "", 100000)},
        {"cellpadding=100000000 cellspacing=100000000", padded("cellpadding=100000000 cellspacing=100000000")},
        {"cellpadding=1e7", padded("cellpadding=1e7")},
        {"cellpadding=1e8", padded("cellpadding=1e8")},
        {"cellpadding=1e308", padded("cellpadding=1e308")},
        {"cellpadding=1.0e308", padded("cellpadding=1.0e308")},
        {"cellspacing=1e308", padded("cellspacing=1e308")},
        {"style=\"padding:1e308px\" on a cell",
         QStringLiteral("<table><tr><td style=\"padding:1e308px\">Held fast</td></tr></table>")},
        {"118 cells colspan=9999 (2,017 characters)", cells("<td colspan=9999>", 118)},
        {"67 cells colspan=9999 rowspan=9999", cells("<td colspan=9999 rowspan=9999>", 67)},
        {"200 cells colspan=9999 rowspan=9999", cells("<td colspan=9999 rowspan=9999>", 200)},
        {"2,000 cells colspan=9999", cells("<td colspan=9999>", 2000)},
        {"67 rows of one cell rowspan=9999 colspan=9999",
         QStringLiteral("<table>") + QStringLiteral("<tr><td rowspan=9999 colspan=9999>x").repeated(67)},
        {"pictures given a width only, in a table",
         QStringLiteral("<p><img width=100></p><table><tr><td><img width=100>Held fast</td></tr></table>")},
        // The most the bounds let a text make: four full tables of 32 by
        // 32 cells, each cell with text, and a long run of them.
        {"4 tables of 32 by 32 cells with text",
         (QStringLiteral("<table border=1>") + (QStringLiteral("<tr>") + QStringLiteral("<td>Held").repeated(32)).repeated(32)
          + QStringLiteral("</table>"))
             .repeated(4)},
        {"the same words without a table",
         (QStringLiteral("<p>") + QStringLiteral("Held ").repeated(32)).repeated(128)},
        {"100 tables of 64 by 64 cells",
         (QStringLiteral("<table><tr>") + QStringLiteral("<td>").repeated(64) + QStringLiteral("<tr><td>").repeated(63)
          + QStringLiteral("</table>"))
             .repeated(100)},
        {"495 paragraphs of 9,999 px margins and lines (2,032 characters)",
         QStringLiteral("<style>p{margin:9999px 0;line-height:9999px}</style>") + QStringLiteral("<p>x").repeated(495)},
        {"1,000 pictures 9,999 px high", QStringLiteral("<img width=9999 height=9999>").repeated(1000)},
        {"64 blocks nested, 9,999 px margins each",
         QStringLiteral("<div style=\"margin:9999px\">x").repeated(64) + QStringLiteral("<p>x").repeated(400)},
        large("10,000 pictures (50 KB)", QStringLiteral("<img>").repeated(10000)),
        large("30,000 list items (150 KB)", QStringLiteral("<li>x").repeated(30000)),
        large("8,000 style rules over 8,000 paragraphs (128 KB)",
              QStringLiteral("<style>") + QStringLiteral("p{color:red}").repeated(8000) + QStringLiteral("</style>")
                  + QStringLiteral("<p>x").repeated(8000)),
        large("1,000 floats (41 KB)", QStringLiteral("<img align=left width=20 height=20 src=x>").repeated(1000)),
        large("1,000,000 line breaks (4 MB)", QStringLiteral("<br>").repeated(1000000)),
        large("a word joined by no-break spaces (200 KB)", QStringLiteral("x\u00A0").repeated(100000)),
        large("a word joined by no-break spaces (1 MB)", QStringLiteral("x\u00A0").repeated(512 * 1024)),
        large("a word split by <b > tags (1 MB)", QStringLiteral("x<b >").repeated(200000)),
        large("a plain word (200 KB)", QString(200000, QLatin1Char('x'))),
        large("words (4 MB)", QStringLiteral("Held fast ").repeated(400000)),
    };
}

long peakKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// One text in this process: prints its time and the memory its layout took.
int runOne(int index)
{
    const QList<Case> all = cases();
    if (index < 0 || index >= all.size())
        return 2;
    THtmlLite viewer;
    viewer.resize(300, 240);
    viewer.show();
    QApplication::processEvents();
    const long before = peakKb();
    const double ms = bench::medianMs([&] {
        viewer.LoadFromString(all[index].text);
        viewer.document()->documentLayout()->documentSize();
        viewer.repaint();
        QApplication::processEvents();
    }, 3);
    std::printf("%.2f %.1f\n", ms, double(peakKb() - before) / 1024.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--case") == 0) {
        QApplication app(argc, argv);
        return runOne(std::atoi(argv[2]));
    }
    // "--from N" runs the texts from the N-th on.
    const int first = argc == 3 && std::strcmp(argv[1], "--from") == 0 ? std::atoi(argv[2]) : 0;
    QApplication app(argc, argv);
    const QList<Case> all = cases();
    bool met = true;
    for (int i = first; i < all.size(); ++i) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--case"), QString::number(i)});
        double ms = 0, mb = 0;
        bool ended = child.waitForFinished(kGiveUpMs);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        } else {
            ended = std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf", &ms, &mb) == 2;
        }
        const bool ok = ended && ms < all[i].goalMs && mb < all[i].goalMB;
        met &= ok;
        if (ended)
            std::printf("%-64s %9.2f ms %8.1f MB  (goal %.0f ms, %.0f MB: %s)\n", all[i].what, ms, mb,
                        all[i].goalMs, all[i].goalMB, ok ? "met" : "MISSED");
        else
            std::printf("%-64s not ended in %d s, stopped  (goal %.0f ms: MISSED)\n", all[i].what,
                        kGiveUpMs / 1000, all[i].goalMs);
        std::fflush(stdout);
    }
    return met ? 0 : 1;
}
