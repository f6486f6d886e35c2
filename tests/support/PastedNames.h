#pragma once
// Names pasted text brings along (a zero-width no-break space, U+FEFF) or
// another player's file may carry (noncharacters), each with `plain`, the
// name a store that took U+FEFF and U+FFFE for byte-order marks, or gave
// U+FFFE and U+FFFF back as U+FFFD, would make of it: the tests keep both
// side by side. An empty `plain`: the name would become no name at all.
#include <QList>
#include <QString>
#include <QTest>

namespace qvtest {

struct PastedName {
    const char* row;
    QString name;
    QString plain;
};

inline QList<PastedName> pastedNames()
{
    return {
        {"leading U+FEFF", QStringLiteral("\uFEFFStorm"), QStringLiteral("Storm")},
        {"inner U+FEFF", QStringLiteral("Storm\uFEFF Front"), QStringLiteral("Storm Front")},
        {"only U+FEFF", QStringLiteral("\uFEFF"), QString()},
        {"two U+FEFF", QStringLiteral("\uFEFF\uFEFFStorm"), QStringLiteral("\uFEFFStorm")},
        {"leading U+FFFE", QStringLiteral("\uFFFEStorm"), QStringLiteral("Storm")},
        {"only U+FFFE", QStringLiteral("\uFFFE"), QString()},
        {"U+FFFF beside U+FFFD", QStringLiteral("Storm\uFFFF"), QStringLiteral("Storm\uFFFD")},
        {"U+FFFD", QStringLiteral("\uFFFDStorm"), QStringLiteral("Storm")},
        {"U+FDD0", QStringLiteral("\uFDD0Storm"), QStringLiteral("Storm")},
    };
}

// The table as the columns "name" and "plain", one row each.
inline void addPastedNameRows()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("plain");
    for (const PastedName& p : pastedNames())
        QTest::newRow(p.row) << p.name << p.plain;
}

} // namespace qvtest
