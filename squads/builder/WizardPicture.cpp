/*
 * Builds the picture column shown beside a builder page: the squad artwork at the given size in a
 * sunken frame, two small centred credit lines beneath it, and a stretch that takes any spare
 * height.
 */
#include "squads/builder/WizardPicture.h"

#include "squads/SquadArtwork.h"

#include <QLabel>
#include <QVBoxLayout>

QWidget* MakeWizardPicture(QWidget* parent, const QSize& size)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("TheWizardPicture"));
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("TheWizardImage"));
    picture->setPixmap(SquadTablePicture(size));
    picture->setFrameShape(QFrame::Panel);
    picture->setFrameShadow(QFrame::Sunken);
    column->addWidget(picture);
    QFont small = panel->font();
    small.setPixelSize(10);
    for (const char* text : {"Artwork by the Quorvex studio", "Astravel Games"}) {
        auto* credit = new QLabel(QString::fromLatin1(text), panel);
        credit->setFont(small);
        credit->setAlignment(Qt::AlignCenter);
        column->addWidget(credit);
    }
    // The stretch keeps the picture and credits at the top when the column is taller than they
    // are.
    column->addStretch(1);
    return panel;
}
