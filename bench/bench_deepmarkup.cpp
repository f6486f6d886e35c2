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
//     beyond their size, the others at once;
//   - texts that spend their length where it is never shown, and shapes
//     the shaper pays for at every layout: a picture's name, a title under
//     256 rules, a tag's name, an unclosed quote and a style of 10 MB, a
//     million declarations, thousands of font names, 100,000 nested
//     embeddings, a million joiners or combining marks, 100,000 one-cell
//     tables or rows. These are shown in half a second of CPU and repainted
//     in a tenth of one.
//
// Each text's time to show and repaint is CPU time of the process.
//
// Every text runs in a child process of its own, so that its memory is
// measured alone and a text that never ends is stopped after a while and
// reported ("--from N" runs the texts from the N-th on; "--switches"
// times card switches between ordinary texts instead). Run from build/bin; QT_QPA_PLATFORM=offscreen works too. The
// exit code is 1 when a goal is missed.
#include "bench/BenchSupport.h"
#include "platform/files/Resources.h"
#include "platform/markup/THtmlLite.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTextDocument>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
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
    double goalRepaintMs = kGoalMs;
};

// The goal of a text of many kilobytes: shown within a second, in some tens
// of megabytes beyond its size.
Case large(const char* what, const QString& text)
{
    return {what, text, 1000, 32 + double(text.size()) * 2 / (1024 * 1024)};
}

// The goal of a hostile text of any size: shown within half a second,
// repainted within a tenth, in some tens of megabytes beyond its size.
Case hostile(const char* what, const QString& text)
{
    return {what, text, 500, 40 + double(text.size()) * 2 / (1024 * 1024), 100};
}

QString tenMegabytes(QChar c = QLatin1Char('x'))
{
    return QString(10 * 1024 * 1024, c);
}

// Font names that differ, `count` of them, each list `perList` long.
QString fontLists(int count, int perList)
{
    QString out;
    for (int i = 0; i < count; ++i) {
        QStringList names;
        for (int j = 0; j < perList; ++j)
            names << QStringLiteral("Face%1x%2").arg(i).arg(j);
        out += QStringLiteral("<span style=\"font-family:%1\">x</span>").arg(names.join(QLatin1Char(',')));
    }
    return out;
}

// The longest help page the program carries.
QString glossary()
{
    QByteArray html;
    qv::findResource(QStringLiteral("GLOSSARY_OF_TERMS"), QStringLiteral("HTML"), &html);
    return QString::fromUtf8(html);
}

QList<Case> cases()
{
    return {
        // What every card switch and help window shows: the budgets must
        // not make them slower.
        {"an ordinary card text",
         QStringLiteral("<FONT SIZE=5><B>Special Abilities</B></FONT><BR><FONT SIZE=4><B>Stealth</B></FONT> (Hidden)<BR>")
             + QStringLiteral("When this miniature is attacked from more than 6 squares away, it cannot be targeted. ")
                   .repeated(6)},
        {"the longest help page", glossary()},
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
        hostile("a picture named by 10 MB", QStringLiteral("<img src=\"") + tenMegabytes() + QStringLiteral("\">")),
        hostile("256 title rules over a 10 MB title",
                QStringLiteral("<style>") + QStringLiteral("p[title~=\"x%1\"]{color:red}").repeated(256).arg(1)
                    + QStringLiteral("</style><p title=\"") + QStringLiteral("x ").repeated(5 * 1024 * 1024)
                    + QStringLiteral("\">Held")),
        hostile("a 10 MB tag name", QStringLiteral("<") + tenMegabytes(QLatin1Char('b')) + QStringLiteral(">Held")),
        hostile("a 10 MB title", QStringLiteral("<p title=\"") + tenMegabytes() + QStringLiteral("\">Held")),
        hostile("a 10 MB unclosed quote", QStringLiteral("Held<p title=\"") + tenMegabytes()),
        hostile("a 10 MB style without a colon",
                QStringLiteral("<p style=\"") + tenMegabytes(QLatin1Char('a')) + QStringLiteral("\">Held")),
        hostile("a style of 1,000,000 declarations",
                QStringLiteral("<p style=\"") + QStringLiteral("color:red;").repeated(1000000) + QStringLiteral("\">Held")),
        hostile("4,000 font-family lists of 50 names", fontLists(4000, 50)),
        hostile("4,000 distinct <font face>",
                [] {
                    QString out;
                    for (int i = 0; i < 4000; ++i)
                        out += QStringLiteral("<font face=\"F%1\">x</font>").arg(i);
                    return out;
                }()),
        hostile("100,000 nested RLE/LRE embeddings", QStringLiteral("\u202B\u202Ax").repeated(50000) + QStringLiteral("Held")),
        hostile("1,000,000 zero-width joiners", QStringLiteral("Held") + QString(1000000, QChar(0x200D))),
        hostile("1,000,000 combining marks on one letter", QStringLiteral("Held") + QString(1000000, QChar(0x0301))),
        hostile("100,000 one-cell tables",
                QStringLiteral("<table><tr><td>x</td></tr></table>").repeated(100000)),
        hostile("100,000 rows", QStringLiteral("<table>") + QStringLiteral("<tr><td>x").repeated(100000)),
    };
}

double cpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

// The median CPU time of `rounds` runs.
double medianCpuMs(const std::function<void()>& run, int rounds)
{
    QList<double> times;
    for (int i = 0; i < rounds; ++i) {
        const double start = cpuMs();
        run();
        times << cpuMs() - start;
    }
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}

// One text in this process: prints its time and the memory its layout took.
int runOne(int index)
{
    QString text;
    {
        const QList<Case> all = cases();
        if (index < 0 || index >= all.size())
            return 2;
        text = all[index].text;
    }
    THtmlLite viewer;
    viewer.resize(300, 240);
    viewer.show();
    QApplication::processEvents();
    // The memory beyond the text itself, at its most.
    const long before = bench::resetPeakKb();
    const double ms = medianCpuMs([&] {
        viewer.LoadFromString(text);
        viewer.document()->documentLayout()->documentSize();
        viewer.repaint();
        QApplication::processEvents();
    }, 3);
    const double repaintMs = medianCpuMs([&] { viewer.viewport()->repaint(); }, 3);
    std::printf("%.2f %.2f %.1f\n", ms, repaintMs, double(bench::statusKb("VmHWM:") - before) / 1024.0);
    return 0;
}

// Card switches between two ordinary texts, as a player steps down the
// list: the CPU time of each, over many.
int runSwitches()
{
    const QList<Case> all = cases();
    const QString texts[] = {all.at(0).text,
                             QStringLiteral("<FONT SIZE=5><B>Description</B></FONT><BR>Holds the <I>Gravel Stair</I> alone. ")
                                 .repeated(4)};
    THtmlLite viewer;
    viewer.resize(300, 240);
    viewer.show();
    QApplication::processEvents();
    constexpr int kSwitches = 400;
    const double ms = medianCpuMs([&] {
        for (int i = 0; i < kSwitches; ++i) {
            viewer.LoadFromString(texts[i % 2]);
            viewer.viewport()->repaint();
        }
    }, 5);
    std::printf("%-64s %9.3f ms\n", "a card switch between ordinary texts", ms / kSwitches);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--switches") == 0) {
        QApplication app(argc, argv);
        return runSwitches();
    }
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
        double ms = 0, repaintMs = 0, mb = 0;
        bool ended = child.waitForFinished(kGiveUpMs);
        if (!ended) {
            child.kill();
            child.waitForFinished();
        } else {
            ended = std::sscanf(child.readAllStandardOutput().constData(), "%lf %lf %lf", &ms, &repaintMs, &mb) == 3;
        }
        const bool ok = ended && ms < all[i].goalMs && repaintMs < all[i].goalRepaintMs && mb < all[i].goalMB;
        met &= ok;
        if (ended)
            std::printf("%-64s %9.2f ms, repaint %8.2f ms %8.1f MB  (goal %.0f ms, %.0f ms, %.0f MB: %s)\n", all[i].what,
                        ms, repaintMs, mb, all[i].goalMs, all[i].goalRepaintMs, all[i].goalMB, ok ? "met" : "MISSED");
        else
            std::printf("%-64s not ended in %d s, stopped  (goal %.0f ms: MISSED)\n", all[i].what,
                        kGiveUpMs / 1000, all[i].goalMs);
        std::fflush(stdout);
    }
    return met ? 0 : 1;
}
