#pragma once
// A program directory for the main window's tests: a set-data file with a
// few records and a picture, in a scratch folder that QUORVEX_APPDIR names.
#include "squads/SquadStorage.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QTextStream>
#include <QtGlobal>
#include <utility>

namespace fixture {

struct Mini {
    QString name;
    QString faction;
    int factionId;
    int number;
    int cost;
    int type;       // rarity
    int base;
    int hp, def, att, dam;
    QString abilities;
    quint64 mask1 = 0x10;
    int miniId = 0;
    QString picture;   // file name in the directory, empty: none
};

inline QString scratchDir(const QString& leaf)
{
    const QString root = qEnvironmentVariable("QUORVEX_TEST_WORKDIR", QDir::tempPath() + "/qv-mainwin");
    QDir dir(root + "/" + leaf);
    // A run that stopped half-way can leave a read-only program folder.
    if (dir.exists())
        QFile::setPermissions(dir.path(), QFile::permissions(dir.path()) | QFileDevice::WriteOwner);
    dir.removeRecursively();
    QDir().mkpath(dir.path());
    return dir.path();
}

// A JPEG picture of a figure on a coloured ground.
inline void writePicture(const QString& path, const QColor& colour)
{
    QImage img(130, 160, QImage::Format_RGB32);
    img.fill(colour.lighter(170));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(50, 20, 30, 30));
    p.drawRoundedRect(QRectF(40, 52, 50, 80), 14, 14);
    p.setBrush(colour.darker(160));
    p.drawEllipse(QRectF(25, 130, 80, 20));
    p.end();
    img.save(path, "JPG");
}

// `display` is the set's name as the list shows it; empty: the set text.
inline void writeSetFile(const QString& dir, const QString& fileName, const QString& set,
                         const QList<Mini>& minis, int totalInSet = 40, const QString& display = QString())
{
    QFile f(dir + "/" + fileName);
    f.open(QIODevice::WriteOnly | QIODevice::Text);
    QTextStream out(&f);
    out << "[Set Data]\nTotalInSet=" << totalInSet << "\n\n";
    for (const Mini& m : minis) {
        out << "[" << m.name << "]\n";
        out << "Name=" << m.name << "\nSet=" << set << "\nSetDisplay=" << (display.isEmpty() ? set : display) << "\n";
        out << "Faction=" << m.faction << "\nFactionID=" << m.factionId << "\n";
        out << "Number=" << m.number << "\nPlayCost=" << m.cost << "\nType=" << m.type
            << "\nBase=" << m.base << "\n";
        out << "HitPoints=" << m.hp << "\nDefense=" << m.def << "\nAttack=" << m.att
            << "\nDamage=" << m.dam << "\nForcePoints=0\n";
        out << "MiniID=" << (m.miniId ? m.miniId : 0x7000 + m.number) << "\n";
        out << "AbilitiesMask1=" << m.mask1 << "\nAbilitiesMask2=0\nAbilitiesMask3=0\n";
        out << "SpecialAbilities=" << m.abilities << "\n";
        out << "Description=<p>The " << m.name << " description.</p>\n";
        out << "SquadSuggestions=<p>Pair the " << m.name << " with a commander.</p>\n";
        out << "FlavorText=" << m.name << " stands ready.\n";
        out << "CharacterJPGImage=" << (m.picture.isEmpty() ? QString() : dir + "/" + m.picture) << "\n\n";
    }
}

// A set of n records over the ten factions with varied statistics; every
// record has a picture.
inline QList<Mini> makeMinis(const QString& dir, int n)
{
    static const char* factions[] = {"Orrinth", "Dravik", "Veskaran", "Kholvaris", "Ruskarel",
                                     "Aldrevin", "Sarnethi", "Kastovel", "Morrak", "Vorkellan"};
    static const char* words[] = {"Warden", "Raider", "Adept", "Sentinel", "Pilot", "Hunter", "Scout", "Captain"};
    QList<Mini> out;
    for (int i = 0; i < n; ++i) {
        Mini m;
        m.number = i + 1;
        m.factionId = 1 << (i % 10);
        m.faction = QString::fromLatin1(factions[i % 10]);
        m.name = QStringLiteral("%1 %2 %3").arg(m.faction, QString::fromLatin1(words[i % 8])).arg(i + 1);
        m.cost = 5 + (i * 7) % 40;
        m.type = 1 << (i % 4);
        m.base = (i % 7 == 0) ? 4 : 2;
        m.hp = 10 + (i * 13) % 150;
        m.def = 12 + i % 10;
        m.att = 4 + i % 9;
        m.dam = 10 + (i % 4) * 10;
        m.abilities = QStringLiteral("<b>Double Attack</b> (On its turn, this character can make 1 extra attack)<br><b>Twin Attack</b>");
        m.picture = QStringLiteral("mini%1.jpg").arg(i % 5);
        out.append(m);
    }
    for (int k = 0; k < 5; ++k)
        writePicture(dir + QStringLiteral("/mini%1.jpg").arg(k), QColor::fromHsv(k * 70, 160, 170));
    return out;
}

#ifdef QV_MEDIA_LIBRARY
// The data folder the tests of where windows open and how they minimise
// start the main window on: the set-data file "lirrenhold.qvx" of 30
// records, and the resource library the media viewer opens only beside.
// False when the library could not be copied.
inline bool writeWindowWorld(const QString& dir)
{
    writeSetFile(dir, QStringLiteral("lirrenhold.qvx"), QStringLiteral("Lirrenhold"), makeMinis(dir, 30));
    return QFile::copy(QStringLiteral(QV_MEDIA_LIBRARY), dir + QStringLiteral("/QuorvexResources.dll"));
}
#endif

// Two saved Orrinth squads of three of those records each, for the squad
// viewer and the comparison. False when one could not be written.
inline bool writeTwoSquads()
{
    for (const auto& [name, first] : {std::pair{QStringLiteral("Tide Wardens"), 1}, std::pair{QStringLiteral("Reed Runners"), 11}}) {
        SavedSquad squad;
        squad.Name = name;
        squad.Faction = QStringLiteral("Orrinth");
        squad.Value = 200;
        squad.MemberIds = {0x7000 + first, 0x7000 + first + 1, 0x7000 + first + 2};
        if (!WriteSavedSquad(squad))
            return false;
    }
    return true;
}

} // namespace fixture
