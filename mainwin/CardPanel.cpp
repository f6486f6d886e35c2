// The main window's card: the shared miniature card (picture, credit lines,
// statistics on a rounded shape in the faction's colour, the text panel),
// whose parts the window keeps under their own names, cleared or filled from
// here.
#include "mainwin/mainform.h"

#include "ui/CardStyle.h"
#include "ui/MiniatureCard.h"

void TForm1::buildCard()
{
    m_Card = new TMiniatureCard(this);
    m_Card->setObjectName(QStringLiteral("TheDisplayPanel"));
    // Narrow enough that at the design width (1123) the list beside it shows
    // every column of a full set with its scroll bar, and no more.
    m_Card->setMinimumWidth(288);
    TheDisplayPanel = m_Card;
    TheCharacterImage = m_Card->TheCharacterImage;
    TheCreditLabel1 = m_Card->TheCreditLabel1;
    TheCreditLabel2 = m_Card->TheCreditLabel2;
    TheCardPanel = m_Card->TheCardPanel;
    TheStatsShape = m_Card->TheStatsShape;
    TheNameBox = m_Card->TheNameBox;
    TheFactionImage = m_Card->TheFactionImage;
    TheHitPointsBox = m_Card->TheHitPointsBox;
    TheDefenseBox = m_Card->TheDefenseBox;
    TheAttackBox = m_Card->TheAttackBox;
    TheDamageBox = m_Card->TheDamageBox;
    TheCostBox = m_Card->TheCostBox;
    TheSetNumberBox = m_Card->TheSetNumberBox;
    TheAbilitiesOval = m_Card->TheAbilitiesOval;
    TheAbilitiesPanel = m_Card->TheAbilitiesPanel;
    TheAbilityText = m_Card->TheAbilityText;
}

void TForm1::ClearCard()
{
    m_Card->ClearFields();
}

QPixmap TForm1::loadRecordPicture(const TMiniatureData& record, const QString& resourceName)
{
    // After the error box the card goes on with an empty picture, so that it
    // shows one record throughout.
    return LoadMiniaturePicture(record, resourceName);
}

void TForm1::showCardPicture(const QPixmap& picture)
{
    m_Card->ShowPicture(picture);
}

void TForm1::setCardColour(int bgr)
{
    m_Card->SetColour(bgr);
}
