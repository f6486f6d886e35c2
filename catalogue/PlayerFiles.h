#pragma once
// The player's own miniatures beside the carried catalogue. A set-data file
// may name any set and give its miniatures any identifier, and the custom
// builder computes one from the figure's faction and number; these checks
// keep such a record from sharing a carried set's owned counts or from
// hiding a carried miniature from a search by identifier.
#include "model/LocalizedText.h"
#include "model/MiniatureData.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// What the carried catalogue holds whatever the exclusion settings.
struct CarriedCatalogue {
    QSet<QString> SetTexts;               // the set texts of every record, in lower case
    QHash<int, QString> MiniatureNames;   // identifier -> name of the first miniature holding it
};
// Built once per run, the first time a check needs them (a set-data file
// to load, a custom miniature to check or to number), from a load of every
// carried set, promotions and the Tavrelline collection included.
const CarriedCatalogue& CarriedCatalogueKeys();
// Whether this run has built them yet: a start without the player's files
// does not.
bool CarriedCatalogueKeysBuilt();
// Owned counts are kept per set text, found without regard to case.
bool IsCarriedSetText(const QString& set);
bool IsCarriedMiniID(int id);

// Loads the set-data files of the folder, file by file in name order, and
// appends their miniatures to the list. A file that gives any of its
// miniatures a carried set text is refused whole; miniatures whose set text
// no key may have are left out (RemoveUnkeyableSets); a miniature whose
// identifier a carried miniature holds is left out, so the carried one is
// found. Each refusal adds a message to problems.
void LoadCheckedDynamicSets(TLocalizedTextSource* form, const QString& machineName, const QString& folder,
                            TMiniatureList* list, QStringList* problems);

// Owned counts and trade values are kept under a key named by the set text.
// A set text that no key may have (qv::regKeyNameProblem: too long, empty,
// a backslash, a line break, half a surrogate pair) would put its counts on
// another set's key or on one that no export can carry: the records of the
// list from index `first` that have one are removed, with one message per
// such set text that names the file they came from.
void RemoveUnkeyableSets(TMiniatureList& list, int first, const QString& fileName, QStringList* problems);

// Adds a message for every custom miniature from index `first` of the list
// whose identifier a carried miniature holds. They stay in the list: custom
// miniatures stand after every carried record, so the carried one is found.
// `allCarriedListed`: the list holds every carried miniature before `first`
// (nothing was excluded), so the carried keys need not be built.
void ReportCustomCollisions(const TMiniatureList& list, int first, QStringList* problems,
                            bool allCarriedListed = false);

// The identifier the custom builder gives a figure: the byte form of its
// number, custom set and faction, unless a carried miniature holds it; then
// the first of byte form + k x 0x1000000 (k = 1, 2, ...) that none holds. The
// byte form leaves the top byte clear, so the low three bytes still read as
// faction, set and number.
int CustomMiniatureID(int number, int setId, int factionId);
