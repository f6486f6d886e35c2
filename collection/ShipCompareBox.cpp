/*
 * Shows two starship cards side by side in a modal dialog. The constructor builds both cards
 * through makeCard into a splitter whose bar cannot be moved. Execute turns the two identifiers
 * into list indexes and runs the dialog only when both are found. Each show the program asks for
 * fills both cards from the stored list. Each card's tab change rewrites only that card's
 * side-dependent statistics. The list pointer and both indexes are kept as members and read while
 * the dialog runs, so the list must stay valid for as long as it is shown.
 */
#include "collection/ShipCompareBox.h"

#include "model/CodeTables.h"
#include "platform/markup/THtmlLite.h"
#include "ui/CardStyle.h"
#include "ui/WindowUtilities.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The stats area has no layout, so each label is placed at a fixed rectangle after MakeCardLabel
// has styled it.
QLabel* cardLabel(QWidget* parent, const QString& name, const QFont& font, Qt::Alignment align, const QRect& at)
{
    QLabel* label = MakeCardLabel(parent, name, font, align);
    label->setGeometry(at);
    return label;
}

// A splitter whose bar cannot be dragged.
class FixedSplitter : public QSplitter {
public:
    using QSplitter::QSplitter;

protected:
    // Each new handle is disabled, so the bar between the cards takes no mouse input and the two
    // cards keep the widths the splitter gives them.
    QSplitterHandle* createHandle() override
    {
        auto* handle = QSplitter::createHandle();
        handle->setEnabled(false);
        return handle;
    }
};

} // namespace

TShipCompareBox::TShipCompareBox(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("TShipCompareBox"));
    setWindowTitle(QStringLiteral("Astravel® Starship Comparison"));
    // The title bar gets only a system menu and a close button; there is no minimize or maximize
    // button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    Splitter1 = new FixedSplitter(Qt::Horizontal, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither card may be squeezed to zero width.
    Splitter1->setChildrenCollapsible(false);
    TheDisplayPanel1 = makeCard(QStringLiteral("1"), &Card1);
    TheDisplayPanel2 = makeCard(QStringLiteral("2"), &Card2);
    Splitter1->addWidget(TheDisplayPanel1);
    Splitter1->addWidget(TheDisplayPanel2);
    layout->addWidget(Splitter1);
    SetFormSize(this, QSize(747, 698));
    // Each tab signal redraws only the statistics of its own card, for the side that tab now
    // shows.
    connect(Card1.Pages, &QTabWidget::currentChanged, this, [this] { ThePageControl1Change(); });
    connect(Card2.Pages, &QTabWidget::currentChanged, this, [this] { ThePageControl2Change(); });
}

// Builds one card on a sunken white panel: the picture, two credit lines, a fixed 352 by 108 stats
// area with hand-placed labels over a rounded shape, and the full-strength and reduced pages. The
// suffix ("1" or "2") keeps the object names of the two cards apart. Every part is stored in *card
// for FillStarshipCard and ShowStarshipSide.
QWidget* TShipCompareBox::makeCard(const QString& suffix, StarshipCardParts* card)
{
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("TheDisplayPanel") + suffix);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    QPalette white = panel->palette();
    white.setColor(QPalette::Window, Qt::white);
    panel->setPalette(white);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    card->Image = new QLabel(panel);
    card->Image->setObjectName(QStringLiteral("TheShipImage") + suffix);
    // FillStarshipCard also falls back to a height of 168 while the label still reports a height
    // of zero.
    card->Image->setFixedHeight(168);
    card->Image->setAlignment(Qt::AlignCenter);
    column->addWidget(card->Image);
    for (const char* credit : {"Pictures are the property of Astravel Games",
                               "and are shown here with their kind permission."}) {
        auto* l = new QLabel(QString::fromLatin1(credit), panel);
        l->setFont(CardPixelFont(QStringLiteral("Verdana"), 10, false));
        l->setAlignment(Qt::AlignCenter);
        column->addWidget(l);
    }
    auto* stats = new QWidget(panel);
    stats->setFixedSize(352, 108);
    // The shape is created before the labels, and Qt stacks later siblings above earlier ones, so
    // the shape lies under the text.
    card->Shape = new TRoundedShape(stats);
    card->Shape->setObjectName(QStringLiteral("TheStatsShape") + suffix);
    card->Shape->setGeometry(0, 0, 352, 108);
    const QFont bold13 = CardPixelFont(QStringLiteral("Arial"), 13, true);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    card->Name = cardLabel(stats, QStringLiteral("TheNameBox") + suffix, bold13, Qt::AlignCenter, {50, 6, 252, 20});
    card->Side = new QLabel(stats);
    card->Side->setObjectName(QStringLiteral("TheFactionImage") + suffix);
    card->Side->setScaledContents(true);
    card->Side->setGeometry(12, 33, 36, 36);
    card->Class = cardLabel(stats, QStringLiteral("TheClassBox") + suffix, bold13, left, {66, 31, 200, 17});
    card->Hull = cardLabel(stats, QStringLiteral("TheHullBox") + suffix, bold13, left, {66, 49, 200, 17});
    card->PointDefense = cardLabel(stats, QStringLiteral("ThePointDefenseBox") + suffix, bold13, left, {66, 67, 200, 17});
    card->Command = cardLabel(stats, QStringLiteral("TheCommandBox") + suffix, bold13, left, {66, 85, 200, 17});
    card->Cost = cardLabel(stats, QStringLiteral("TheCostBox") + suffix,
                           CardPixelFont(QStringLiteral("Verdana"), 27, false, true), Qt::AlignCenter, {294, 38, 50, 30});
    card->SetNumber = cardLabel(stats, QStringLiteral("TheSetNumberBox") + suffix,
                                CardPixelFont(QStringLiteral("Verdana"), 16, true), Qt::AlignCenter, {2, 72, 62, 30});
    // The stats area keeps its fixed size and is centred. The pages get stretch 1 and take the
    // rest of the height.
    column->addWidget(stats, 0, Qt::AlignHCenter);
    card->Pages = MakeStarshipPages(panel, suffix, &card->FullStrength, &card->Reduced);
    column->addWidget(card->Pages, 1);
    return panel;
}

// The list is stored before the lookups because FindShip reads m_StarshipList. When either lookup
// gives -1, the error appears over the parent and exec() is never reached. Both indexes keep the
// values the lookups found.
void TShipCompareBox::Execute(const TStarshipList* list, int identifier1, int identifier2)
{
    m_StarshipList = list;
    m_ShipIndex1 = FindShip(identifier1);
    m_ShipIndex2 = FindShip(identifier2);
    if (m_ShipIndex1 < 0 || m_ShipIndex2 < 0) {
        DisplayErrorMessage(MessageId::CharacterResourceError, parentWidget());
        return;
    }
    // Centred on the screen, not on the starship-set window.
    CentreOnScreen(this);
    exec();
}

// A linear search returns the first match, and null entries are skipped. For example, with ships
// whose MiniIDs are 5, 9 and 5, identifier 5 gives index 0.
int TShipCompareBox::FindShip(int identifier) const
{
    if (!m_StarshipList)
        return -1;
    for (int i = 0; i < m_StarshipList->Count(); ++i)
        if (TStarshipData* s = m_StarshipList->Items(i); s && s->MiniID == identifier)
            return i;
    return -1;
}

// Null only when no list has been stored; the index is passed to Items() as it is.
TStarshipData* TShipCompareBox::ship(int index) const
{
    return m_StarshipList ? m_StarshipList->Items(index) : nullptr;
}

// Only shows the program asks for, such as exec(), fill the cards. Spontaneous shows from the
// window system, such as restoring the window, leave the cards as they are.
void TShipCompareBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TShipCompareBox::FormShow()
{
    FillCard1();
    FillCard2();
}

// A fill also puts its card back on the full-strength page, so both cards open on the same side.
void TShipCompareBox::FillCard1()
{
    if (TStarshipData* s = ship(m_ShipIndex1))
        FillStarshipCard(Card1, *s);
}

void TShipCompareBox::FillCard2()
{
    if (TStarshipData* s = ship(m_ShipIndex2))
        FillStarshipCard(Card2, *s);
}

// FillStarshipCard blocks the page signal while it resets the tab, so this handler does not run
// during a fill.
void TShipCompareBox::ThePageControl1Change()
{
    if (TStarshipData* s = ship(m_ShipIndex1))
        ShowStarshipSide(Card1, *s);
}

void TShipCompareBox::ThePageControl2Change()
{
    if (TStarshipData* s = ship(m_ShipIndex2))
        ShowStarshipSide(Card2, *s);
}

#include "moc_ShipCompareBox.cpp"
