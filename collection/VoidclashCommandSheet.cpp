/*
 * Makes the command sheet window a starship document box, giving it its object name, title,
 * browser name and the HTML resource it shows.
 */
#include "collection/VoidclashCommandSheet.h"

TVoidclashCommandBox::TVoidclashCommandBox(QWidget* owner)
    : TStarshipDocumentBox(owner, QStringLiteral("TVoidclashCommandBox"),
                           QStringLiteral("Astravel® Voidclash® Command Sheet"), QStringLiteral("CommandBrowser"),
                           QStringLiteral("VOIDCLASH_COMMAND_SHEET"))
{
}

#include "moc_VoidclashCommandSheet.cpp"
