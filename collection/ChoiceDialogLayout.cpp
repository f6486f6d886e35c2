/*
 * Builds the whole frame of a small choice dialog in one call. The caller's choices widget goes
 * into a frameless scroll area, with the picture and its two caption lines to its right and the
 * heading above. The two buttons are placed at the bottom right, and the dialog is sized so that
 * every choice fits. All created widgets are parented to the dialog, and the returned buttons are
 * not yet connected.
 */
#include "collection/ChoiceDialogLayout.h"
#include "ui/WindowUtilities.h"

#include <QDialog>
#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace choicedialog {

Buttons LayOut(QDialog* dialog, QLabel* heading, QWidget* choices, int choicesStretch,
               const Artwork& artwork, const QString& executeCaption)
{
    auto* art = new QLabel(dialog);
    art->setObjectName(artwork.objectName);
    art->setPixmap(dialogpictures::ScenePicture(artwork.scene, artwork.size));
    art->setFixedSize(artwork.size);
    auto* credit1 = new QLabel(artwork.caption, dialog);
    credit1->setObjectName(QStringLiteral("CreditLabel1"));
    credit1->setAlignment(Qt::AlignHCenter);
    auto* credit2 = new QLabel(artwork.credit, dialog);
    credit2->setObjectName(QStringLiteral("CreditLabel2"));
    credit2->setAlignment(Qt::AlignHCenter);
    // The credit line takes its own current font, made italic, so only that label changes.
    QFont small = credit2->font();
    small.setItalic(true);
    credit2->setFont(small);

    auto* artColumn = new QVBoxLayout;
    artColumn->addWidget(art, 0, Qt::AlignHCenter);
    artColumn->addSpacing(6);
    artColumn->addWidget(credit1);
    artColumn->addWidget(credit2);
    artColumn->addStretch(1);

    Buttons result;
    result.execute = new QPushButton(executeCaption, dialog);
    result.execute->setObjectName(QStringLiteral("ExecuteButton"));
    // The execute button is the default, so Enter presses it. Turning auto-default off on the
    // close button keeps focus on it from taking Enter away.
    result.execute->setDefault(true);
    result.close = new QPushButton(QStringLiteral("Nevermind"), dialog);
    result.close->setObjectName(QStringLiteral("CloseButton"));
    result.close->setAutoDefault(false);

    // The choices scroll where the screen is too low for all of them; the
    // heading, the picture and the buttons stay in view.
    auto* scroller = new QScrollArea(dialog);
    scroller->setObjectName(QStringLiteral("ChoicesScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroller->setWidget(choices);
    // The style's scroll-bar width is added to the minimum, so a vertical bar, once shown, does
    // not cover part of the choices.
    const int barWidth = dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
    scroller->setMinimumWidth(choices->sizeHint().width() + barWidth);
    // The scroll area may shrink to 120 pixels, or to the choices' own height when that is
    // smaller.
    scroller->setMinimumHeight(std::min(choices->sizeHint().height(), 120));

    auto* body = new QHBoxLayout;
    // The picture column is added with no stretch, so choicesStretch alone decides whether extra
    // width goes to the choices.
    body->addWidget(scroller, choicesStretch);
    body->addSpacing(12);
    body->addLayout(artColumn);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(result.execute);
    buttons->addWidget(result.close);

    auto* layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(heading);
    layout->addSpacing(4);
    layout->addLayout(body);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    // All the choices where the screen has room, and no larger: the
    // layout's own wish counts the scroll area at its default height.
    const QSize full = layout->sizeHint()
                       + QSize(0, std::max(0, choices->sizeHint().height() - scroller->sizeHint().height()));
    SetFormSize(dialog, full);
    return result;
}

} // namespace choicedialog
