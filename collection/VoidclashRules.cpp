/*
 * Makes the rulebook window a starship document box with its object name, title, browser name and
 * HTML resource.
 */
#include "collection/VoidclashRules.h"

TVoidclashRulesBox::TVoidclashRulesBox(QWidget* owner)
    : TStarshipDocumentBox(owner, QStringLiteral("TVoidclashRulesBox"), QStringLiteral("Astravel® Voidclash® Rules"),
                           QStringLiteral("RulesBrowser"), QStringLiteral("VOIDCLASH_RULES"))
{
}

#include "moc_VoidclashRules.cpp"
