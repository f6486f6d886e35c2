#pragma once
// The catalogue loaders: each builds the records of one set or product and
// appends them to the miniature list, in the set's Number order. The main
// window's catalogue load calls them in a fixed order; the form fetches the
// card texts in the chosen language, the machine name goes with every owned
// count read. With no list a loader does nothing.
#include "model/LocalizedText.h"
#include "model/MiniatureData.h"
#include "model/MediaData.h"
#include "model/StarshipData.h"
#include <QString>

void LoadCalderuneSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);
void LoadPellaricSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);
void LoadTolvaranSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);
void LoadMyrkesselSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);
void LoadWistravenSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);
void LoadGorvantisSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);
void LoadSethmireSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);
void LoadIxenvaleSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);
void LoadUrvessinSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);
void LoadDrummoralSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);
void LoadNethrisseSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);
void LoadObrastynSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);
void LoadTavrellineSet(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);
// The 71 promotional miniatures, run by LoadPacks unless promotions are excluded.
void LoadPromos(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);

// The six first character sets in their catalogue order, Calderune to
// Gorvantis: the order decides which record a search by identifier finds.
void LoadFirstCharacterSets(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);

// The later character sets in their catalogue order, after the first six:
// Sethmire, Ixenvale, Urvessin, Drummoral, Nethrisse, Obrastyn.
void LoadLaterCharacterSets(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list);

// The products after the set-data files: the promotional miniatures (unless
// excludePromos), the Tavrelline collection (unless excludeTavrelline), then
// the packs and starter sets, in that order.
void LoadPacks(TLocalizedTextSource* form, const QString& machineName, TMiniatureList* list, bool excludePromos,
               bool excludeTavrelline);

// The starships: the 60 ships of the Voidclash set, then (unless promotions
// are excluded) its 7 promotional reprints. Ship texts are English in every
// language, so the form is never used. With no list nothing is built.
void LoadVoidclashSet(TLocalizedTextSource* form, const QString& machineName, TStarshipList* list);
void LoadVoidclashPromos(TLocalizedTextSource* form, const QString& machineName, TStarshipList* list);
void LoadStarships(TLocalizedTextSource* form, const QString& machineName, TStarshipList* list, bool excludePromos);

// The 123 maps and tiles in number order, with their owned counts; their
// texts are English in every language, so the form is never used. With no
// list nothing is built.
void LoadMedia(TLocalizedTextSource* form, const QString& machineName, TMediaList* list);
