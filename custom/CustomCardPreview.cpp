/*
 * Sets up the card preview shared by the builder's later pages and fills it from a miniature
 * record. previewParts drops the credit text and sets the set-number width and faction-image size
 * before TMiniatureCard builds its fields. UpdateCard then writes the name, cost, set number,
 * picture, stats, ability text and faction colours, and any exception on the way leaves an emptied
 * card instead.
 */
#include "custom/CustomCardPreview.h"

#include "ui/CardStyle.h"
#include "model/MiniatureData.h"
#include "model/Utilities.h"
#include "platform/markup/THtmlLite.h"

#include <QLabel>

namespace {

MiniatureCardParts previewParts()
{
    MiniatureCardParts parts;
    parts.Credit.clear();   // the user's own picture
    parts.SetNumberWidth = 70;
    parts.FactionImageSize = 32;
    return parts;
}

} // namespace

TCustomCardPreview::TCustomCardPreview(QWidget* parent) : TMiniatureCard(parent, previewParts())
{
    setObjectName(QStringLiteral("TheDisplayPanel"));
    TheCardPanel->setMinimumHeight(240);
    // The scroll bar is always shown, so the text width stays the same as the ability text grows
    // past the panel.
    TheAbilityText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TCustomCardPreview::UpdateCard(const TMiniatureData* record, const QString& cardText)
{
    // With no record the card keeps whatever it showed before.
    if (!record)
        return;
    try {
        const QString faction = record->Faction;
        TheAbilityText->Clear();
        TheAbilityText->LoadFromString(cardText);
        TheNameBox->setText(record->Name);
        ShowCardCost(TheCostBox, record->PlayCost);
        // The number twice: a custom miniature stands alone in its set.
        TheSetNumberBox->setText(QString::number(record->Number) + QLatin1Char('/')
                                 + QString::number(record->Number));
        TheFactionImage->clear();
        QPixmap picture;
        LoadJpegFromFile(record->CharacterJPGImage, &picture);
        TheCharacterImage->setPixmap(picture);
        TheHitPointsBox->setText(CardHitPointsText(record->HitPoints));
        TheDamageBox->setText(CardDamageText(record->Damage));
        TheAttackBox->setText(CardAttackText(record->Attack));
        TheDefenseBox->setText(CardDefenseText(record->Defense));
        // The colour and the faction picture both come from one style, looked up by the faction
        // copied at the top.
        const FactionStyle style = FactionColorTable(faction);
        TheFactionImage->setPixmap(FactionImage(style.ImageIndex));
        SetColour(style.Color);
    } catch (...) {
        // Any exception from any step empties the fields through ClearCard, rather than leaving a
        // half-filled card.
        ClearCard();
    }
}

void TCustomCardPreview::ClearCard()
{
    ClearFields();
}

#include "moc_CustomCardPreview.cpp"
