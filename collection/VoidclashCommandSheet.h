#pragma once
// The command sheet of the starship game: the command options of ship
// classes 1 to 4, carried as the HTML resource "VOIDCLASH_COMMAND_SHEET".
#include "collection/StarshipDocumentBox.h"

class TVoidclashCommandBox : public TStarshipDocumentBox {
    Q_OBJECT
public:
    explicit TVoidclashCommandBox(QWidget* owner);
};
