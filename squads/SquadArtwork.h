#pragma once
// The squad windows' own picture: a squad drawn as painted miniatures on
// their bases on a gaming table, in the colours of the factions. Drawn, not
// loaded, so it needs no resource.
#include <QPixmap>
#include <QSize>

QPixmap SquadTablePicture(const QSize& size);
