#pragma once
// The rulebook of the starship game, carried as the HTML resource
// "VOIDCLASH_RULES" with its pictures.
#include "collection/StarshipDocumentBox.h"

class TVoidclashRulesBox : public TStarshipDocumentBox {
    Q_OBJECT
public:
    explicit TVoidclashRulesBox(QWidget* owner);
};
