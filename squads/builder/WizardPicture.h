#pragma once
// The decorative side of the squad builder's first pages: the squad on its
// gaming table with the two credit lines under it.
#include <QSize>

class QWidget;

QWidget* MakeWizardPicture(QWidget* parent, const QSize& size);
// The caption every page of the squad builder starts from.
inline constexpr char16_t SquadBuilderCaption[] = u"Astravel\u00AE Miniature Squad Builder";
