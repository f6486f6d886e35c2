/*
 * Lists the store's miniatures, filtered by ownership, by sets and by factions, and shows a slowly
 * turning pie chart of owned against missing figures in the panel where other cards show their
 * text. Menu choices refill the list through FillTheListView and redraw the chart through
 * UpdateChart. m_OwnershipFilter holds the ownership choice; m_SetMask holds the set mask of the
 * last fill, which the text and CSV reports use. A one-second timer advances the pie's start
 * angle. Execute resets both filters before the base runs the window on a store, and FormShow
 * fills the list, sorts it by type and charts everything.
 */
#include "collection/InventoryOverviewBox.h"

#include "catalogue/CatalogueStore.h"
#include "collection/ReportSaving.h"
#include "model/CodeTables.h"
#include "model/CollectionReports.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "ui/MiniatureCard.h"
#include "platform/widgets/TListView.h"
#include "platform/widgets/TPieChart.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadialGradient>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace {

namespace Column {
// The enum order must match the order of overviewColumns and of the row texts built in
// FillTheListView, because these values are used as column indices for sorting and filling.
enum : int { Number, Set, Name, Faction, Have, Type, Cost, HitPoints, Ratio, Force, Defense, Attack, Damage };
}

// Each entry gives a column's title, three width figures and its sort kind, in the order of
// Column. HP/C holds a formatted ratio, so it sorts as text; Type sorts by rarity.
const QList<CollectionColumn>& overviewColumns()
{
    // This function-local static is built once on first use and returned by reference, so the base
    // constructor receives a list that outlives the call.
    static const QList<CollectionColumn> columns{
        {"#", 34, 34, 34, ColumnSort::Number},
        {"Set", 55, 50, 120, ColumnSort::Text},
        {"Name", 220, 220, 220, ColumnSort::Text},
        {"Faction", 40, 40, 150, ColumnSort::Text},
        {"Have", 38, 38, 38, ColumnSort::Number},
        {"Type", 36, 36, 36, ColumnSort::Rarity},
        {"Cost", 33, 33, 33, ColumnSort::Number},
        {"Hit Pts", 43, 43, 43, ColumnSort::Number},
        {"HP/C", 40, 40, 40, ColumnSort::Text},
        {"Force", 39, 39, 39, ColumnSort::Number},
        {"Def", 32, 32, 32, ColumnSort::Number},
        {"Att", 32, 32, 32, ColumnSort::Number},
        {"Dam", 34, 34, 34, ColumnSort::Number},
    };
    return columns;
}

const QColor kPanelGrey(223, 223, 223);

// In object-bounding mode the gradient is centred on each slice's own bounding box with half its
// size as radius. It runs from a 150 % lighter tint in the middle to the plain colour at the rim.
QBrush sliceBrush(const QColor& colour)
{
    QRadialGradient gradient(0.5, 0.5, 0.5);
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0.0, colour.lighter(150));
    gradient.setColorAt(1.0, colour);
    return QBrush(gradient);
}

} // namespace

TInventoryOverviewBox::TInventoryOverviewBox(QWidget* owner)
    : TCollectionListBox(owner, QStringLiteral("TInventoryOverviewBox"),
                         QStringLiteral("Astravel® Miniature Inventory Overview"), overviewColumns(),
                         MiniatureStatLabels())
{
    // ---- The chart where the other cards show their text
    auto* panel = new QVBoxLayout(TheAbilitiesPanel);
    panel->setContentsMargins(4, 4, 4, 4);
    panel->setSpacing(2);
    // The chart's grey Window colour sets it against the white list.
    TheChart = new TPieChart(TheAbilitiesPanel);
    TheChart->setObjectName(QStringLiteral("TheChart"));
    QPalette grey = TheChart->palette();
    grey.setColor(QPalette::Window, kPanelGrey);
    TheChart->setPalette(grey);
    // A slab tilted away from the player, its rim as deep as 45 hundredths of
    // its radius, set a little right of and below the middle and drawn a
    // third larger than the chart's own size.
    PieView view;
    view.DepthPercent = 45;
    view.Elevation = 315;
    view.Rotation = 360;
    view.HorizontalOffset = 41;
    view.VerticalOffset = 14;
    view.ZoomPercent = 134;
    TheChart->setView(view);
    panel->addWidget(TheChart, 1);
    TheChartFoot = new QLabel(TheAbilitiesPanel);
    TheChartFoot->setObjectName(QStringLiteral("TheChartFoot"));
    QFont foot = TheChartFoot->font();
    foot.setPixelSize(12);
    foot.setBold(true);
    TheChartFoot->setFont(foot);
    TheChartFoot->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A set's long name on a laptop's narrow panel: a second line, not a cut.
    TheChartFoot->setWordWrap(true);
    TheChartFoot->setTextFormat(Qt::PlainText);
    QPalette black = TheChartFoot->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    TheChartFoot->setPalette(black);
    panel->addWidget(TheChartFoot);

    // The timer starts at construction and ticks every 1000 ms while the window exists; each tick
    // turns the pie a step through OnTheChartTimer.
    TheChartTimer = new QTimer(this);
    TheChartTimer->setObjectName(QStringLiteral("TheChartTimer"));
    TheChartTimer->setInterval(1000);
    connect(TheChartTimer, &QTimer::timeout, this, &TInventoryOverviewBox::OnTheChartTimer);
    TheChartTimer->start();

    // ---- Menus and tool bar
    QMenu* commands = TheMainMenu->addMenu(QStringLiteral("&Commands"));
    commands->setObjectName(QStringLiteral("CommandsMMItem"));
    addMenuItem(commands, "SaveToFileMMItem", QStringLiteral("Save to Text File"), [this] { SaveToTextFileClick(); });
    addMenuItem(commands, "SaveToCSVMMItem", QStringLiteral("Save to CSV File"), [this] { SaveToCSVFileClick(); });
    commands->addSeparator();
    ShowMissingMMItem = addMenuItem(commands, "ShowMissingMMItem", QStringLiteral("Show Missing Only"),
                                    [this] { OnShowMissingOnlyClick(); });
    ShowHaveMMItem = addMenuItem(commands, "ShowHaveMMItem", QStringLiteral("Show Have Only"),
                                 [this] { OnShowHaveOnlyClick(); });
    ShowBothMMItem = addMenuItem(commands, "ShowBothMMItem", QStringLiteral("Show Both"),
                                 [this] { OnShowBothClick(); });
    // The three view items are checkable so that chooseOwnership can mark exactly the one chosen.
    for (QAction* a : {ShowMissingMMItem, ShowHaveMMItem, ShowBothMMItem})
        a->setCheckable(true);
    // Show Both starts checked, matching the All filter that Execute sets.
    ShowBothMMItem->setChecked(true);
    commands->addSeparator();
    addMenuItem(commands, "ExitMMItem", QStringLiteral("E&xit"), [this] { Exit(); });
    QMenu* sets = TheMainMenu->addMenu(QStringLiteral("&Sets"));
    sets->setObjectName(QStringLiteral("SetsMMItem"));
    QMenu* factions = TheMainMenu->addMenu(QStringLiteral("&Factions"));
    factions->setObjectName(QStringLiteral("FactionsMMItem"));
    // The helper fills the Sets and Factions menus and calls back with the chosen set and faction
    // masks, which filter the list and the chart alike.
    addSetAndFactionChoices(sets, factions, [this](int set, int faction) { chooseSetAndFaction(set, faction); });

    // A change of the focused row refreshes the miniature card.
    connect(TheListView, &TListView::FocusedRowChanged, this, &TInventoryOverviewBox::TheListViewChange);
    ClearCard();
}

TInventoryOverviewBox::~TInventoryOverviewBox()
{
    // The timer is stopped first so that no tick turns a chart that is being cleared.
    TheChartTimer->stop();
    TheChart->clear();
}

void TInventoryOverviewBox::Execute(const QString& machineName, CatalogueStore& store, const QRect& ownerBounds)
{
    // Each run starts with every figure shown and the recorded set mask back at -1, the same value
    // that FormShow passes to UpdateChart.
    m_OwnershipFilter = OwnershipFilter::All;
    m_SetMask = -1;
    // A single border: the overview keeps the size it opens with.
    runOnStore(machineName, store, ownerBounds, Border::Fixed);
}

void TInventoryOverviewBox::dropRows()
{
    // The chart is cleared alongside the rows so that it never shows counts for rows that are
    // gone.
    TheChart->clear();
    TCollectionListBox::dropRows();
}

void TInventoryOverviewBox::fillAll()
{
    // All sets with no faction filter, under the current ownership choice.
    MiniatureQuery q = MiniatureQuery::ForSets(SetIDBits::All);
    q.Ownership = m_OwnershipFilter;
    FillTheListView(q);
}

void TInventoryOverviewBox::FormShow()
{
    fillAll();
    // Sorting by the Type column orders the fresh rows by rarity.
    SortByType();
    UpdateChart(-1, -1);
}

// The list and the chart use the same masks, but only the list applies the ownership filter:
// CountInventory receives the set and faction masks only. The chart therefore always compares
// owned with missing across the chosen sets and factions.
void TInventoryOverviewBox::chooseSetAndFaction(int setMask, int factionMask)
{
    MiniatureQuery q = MiniatureQuery::ForSets(setMask);
    q.FactionMask = factionMask;
    q.Ownership = m_OwnershipFilter;
    FillTheListView(q);
    UpdateChart(setMask, factionMask);
}

void TInventoryOverviewBox::chooseOwnership(int filter, QAction* item)
{
    // After the filter changes, exactly the passed item is checked and the list is refilled over
    // all sets, which drops any earlier set or faction choice. The chart is reset to the whole
    // collection.
    m_OwnershipFilter = filter;
    for (QAction* a : {ShowMissingMMItem, ShowHaveMMItem, ShowBothMMItem})
        a->setChecked(a == item);
    fillAll();
    SortByType();
    UpdateChart(-1, -1);
}

void TInventoryOverviewBox::OnShowMissingOnlyClick() { chooseOwnership(OwnershipFilter::NotOwned, ShowMissingMMItem); }
void TInventoryOverviewBox::OnShowHaveOnlyClick() { chooseOwnership(OwnershipFilter::Owned, ShowHaveMMItem); }
void TInventoryOverviewBox::OnShowBothClick() { chooseOwnership(OwnershipFilter::All, ShowBothMMItem); }

void TInventoryOverviewBox::FillTheListView(const MiniatureQuery& query)
{
    // The set mask is recorded before the store check, so the reports follow the latest choice
    // even when no store is attached.
    m_SetMask = query.SetMask;
    if (!m_Store)
        return;
    const MiniatureMatcher matches(query);
    const QList<QIcon>& images = TheListView->SmallImages();
    // Null records and records that fail the query are skipped. Each kept row carries its record
    // pointer and an icon picked by the faction's id.
    fillList(Column::Faction, Column::Set, [&](ListFill& fill) {
        for (const auto& owned : m_Store->Miniatures()) {
            TMiniatureData* r = owned.get();
            if (!r || !matches(*r))
                continue;
            // Thirteen texts in Column order. HP/C comes from FormatRatio(HitPoints, PlayCost).
            const QStringList texts{
                QString::number(r->Number), r->SetDisplay, r->Name, r->Faction,
                QString::number(r->InventoryCount), RarityToText(r->Type), QString::number(r->PlayCost),
                QString::number(r->HitPoints), FormatRatio(r->HitPoints, r->PlayCost),
                QString::number(r->ForcePoints), QString::number(r->Defense), QString::number(r->Attack),
                QString::number(r->Damage),
            };
            fill.Add(TListView::MakeRow(texts, r, FactionToId(r->Faction), &images), r->Faction, r->SetDisplay);
        }
    });
}

void TInventoryOverviewBox::SortByType()
{
    sortByColumnTag(Column::Type);
}

void TInventoryOverviewBox::ClearCard() { clearMiniatureCard(); }

void TInventoryOverviewBox::TheListViewChange(QTreeWidgetItem* item)
{
    // Only the current row with a record, and only while a store is attached, fills the card. Any
    // other focus change leaves the card as it is.
    auto* r = item ? TListView::RowRecord<TMiniatureData>(item) : nullptr;
    if (!r || !m_Store || item != TheListView->currentItem())
        return;
    fillMiniatureCard(*r, m_Store->Miniatures());
}

void TInventoryOverviewBox::UpdateChart(int setMask, int factionMask)
{
    TheChart->clear();
    // Without a store every count is zero, so both slices are empty and the foot reports no
    // figures.
    const InventoryCounts counts =
        m_Store ? CountInventory(m_Store->Miniatures(), setMask, factionMask) : InventoryCounts{};
    // A slice of nothing has no border either: an empty pie draws no line.
    const auto border = [](int value) { return value > 0 ? QPen(QColor(96, 96, 96)) : QPen(Qt::NoPen); };
    TheChart->append(OwnedSliceLabel(counts.OwnedPercent()), counts.Owned, sliceBrush(QColor(0, 128, 0)),
                     border(counts.Owned));
    // For example, a Total of 60 with 45 Owned gives a missing slice of 15.
    const int missing = counts.Total - counts.Owned;
    TheChart->append(MissingSliceLabel(counts.MissingPercent()), missing, sliceBrush(QColor(255, 0, 0)),
                     border(missing));
    // The new slices keep the pie's current turning angle instead of jumping back to the start.
    applyAngle();
    TheChartFoot->setText(ChartFootText(setMask, factionMask, counts.Figures));
}

QString TInventoryOverviewBox::FootText() const { return TheChartFoot->text(); }

void TInventoryOverviewBox::applyAngle()
{
    // The angle turns the pie against the clock as it falls.
    TheChart->setStartAngle(m_Angle);
}

void TInventoryOverviewBox::OnTheChartTimer()
{
    // NextPieAngle derives the next start angle from the current one; applying it redraws the pie
    // at its new turn.
    m_Angle = NextPieAngle(m_Angle);
    applyAngle();
}

void TInventoryOverviewBox::SaveToTextFileClick()
{
    // The window is asked to repaint before the file dialog opens over it. An empty path means the
    // player cancelled, and nothing is written.
    update();
    const QString path = AskReportFileName(this, QStringLiteral("Astravel® Miniature"), QStringLiteral("txt"));
    if (!path.isEmpty())
        WriteInventoryReport(path);
}

void TInventoryOverviewBox::SaveToCSVFileClick()
{
    update();
    const QString path = AskReportFileName(this, QStringLiteral("Astravel® Mercavia CSV"), QStringLiteral("csv"));
    if (!path.isEmpty())
        WriteInventoryCsvReport(path);
}

bool TInventoryOverviewBox::WriteInventoryReport(const QString& fileName)
{
    if (!m_Store)
        return false;
    // The report covers the sets of the last list fill (m_SetMask), not its faction or ownership
    // choice. It returns false without a store, and otherwise whatever SaveReportLines reports.
    return SaveReportLines(this, fileName, InventoryReportLines(m_Store->Miniatures(), m_SetMask));
}

bool TInventoryOverviewBox::WriteInventoryCsvReport(const QString& fileName)
{
    if (!m_Store)
        return false;
    // Same mask and store rules as the text report, written as CSV lines.
    return SaveReportLines(this, fileName, InventoryCsvLines(m_Store->Miniatures(), m_SetMask));
}

// Closing the window ends the run that the base started from Execute.
void TInventoryOverviewBox::Exit() { close(); }

#include "moc_InventoryOverviewBox.cpp"
