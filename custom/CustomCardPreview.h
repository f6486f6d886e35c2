#pragma once
// The card the last three pages of the custom builder show beside their
// controls: the miniature's card (ui/MiniatureCard.h) without credit lines,
// filled from the record under construction and the card text as the
// finished miniature will carry it. One implementation serves the three pages.
#include "ui/MiniatureCard.h"

class TCustomCardPreview : public TMiniatureCard {
    Q_OBJECT
public:
    explicit TCustomCardPreview(QWidget* parent = nullptr);

    // Fills the card from the record and the joined card text; a picture
    // file that exists but cannot be read empties the whole card. Nothing
    // happens without a record.
    void UpdateCard(const TMiniatureData* record, const QString& cardText);
    // Empties the card; the colours stay.
    void ClearCard();
};
