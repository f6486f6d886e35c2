/*
 * Shows two saved squads, read by name, each in its own list with footer totals, and one card for
 * the focused member. Execute stores the catalogue and the names, then runs the dialog modally.
 * showEvent drives FormShow, which loads each list through LoadSquadMembers, sorts it by cost,
 * sums the totals and sizes the panels. Both lists sort through the one comparator, which reads
 * m_SortColumn, so that field must be set before any sort. A row or focus change in either list
 * refills the single card.
 */
#include "squads/SquadCompareBox.h"

#include "catalogue/CatalogueStore.h"
#include "collection/FrequentlyAskedQuestionsBox.h"
#include "collection/GlossaryOfTermsBox.h"
#include "collection/SelvarCounselingBox.h"
#include "ui/CardStyle.h"
#include "model/CodeTables.h"
#include "model/ReportWriter.h"
#include "platform/widgets/TListView.h"
#include "squads/SquadRules.h"
#include "model/RegistryFunctions.h"
#include "squads/SquadStorage.h"
#include "ui/ColumnFooter.h"
#include "ui/MiniatureCard.h"
#include "ui/RunBox.h"
#include "ui/WindowUtilities.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QVBoxLayout>
#include <memory>

namespace {

bool isNumberColumn(int column)
{
    // The number column and every column from Cost onward compare as integers, so "9" comes before
    // "10"; Set, Name and Faction compare as text.
    return column == TSquadCompareBox::NumberColumn || column >= TSquadCompareBox::CostColumn;
}

} // namespace

TSquadCompareBox::TSquadCompareBox(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("SquadCompareBox"));
    setWindowTitle(QStringLiteral("Astravel\u00AE Miniature Squad Comparison"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setMinimumSize(800, 600);

    TheListViewPanel = new QWidget(this);
    TheListViewPanel->setObjectName(QStringLiteral("TheListViewPanel"));
    // The handle width of 6 is the same 6 that FormResize takes off before halving the height.
    m_halvesSplitter = new QSplitter(Qt::Vertical, TheListViewPanel);
    m_halvesSplitter->setHandleWidth(6);
    m_halvesSplitter->setChildrenCollapsible(false);
    // makeHalf hands back the list, footer boxes and note label through its pointer arguments, so
    // both halves are built alike and differ only in the prefix of their object names.
    TheTopPanel = makeHalf("Top", &TheTopSquadListView, &TopHPPCBox, &TopTotalPointsBox, &TopHitPointsBox,
                           &TopForcePointsBox, &TopHiddenMembersLabel);
    TheTopPanel->setObjectName(QStringLiteral("TheTopPanel"));
    TheBottomPanel = makeHalf("Bottom", &TheBottomSquadListView, &BottomHPPCBox, &BottomTotalPointsBox,
                              &BottomHitPointsBox, &BottomForcePointsBox, &BottomHiddenMembersLabel);
    TheBottomPanel->setObjectName(QStringLiteral("TheBottomPanel"));
    m_halvesSplitter->addWidget(TheTopPanel);
    m_halvesSplitter->addWidget(TheBottomPanel);
    auto* listLayout = new QVBoxLayout(TheListViewPanel);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(m_halvesSplitter);

    TheDisplayPanel = new TMiniatureCard(this);
    TheDisplayPanel->setObjectName(QStringLiteral("TheDisplayPanel"));
    // The lists take the width of their columns (FitListPanel); the card
    // the rest, never so little that its text cannot be read.
    // Nor so little that a credit line under the picture breaks.
    int credit = 0;
    // A null credit label is skipped; the width is that of the wider of the two texts.
    for (QLabel* line : {TheDisplayPanel->TheCreditLabel1, TheDisplayPanel->TheCreditLabel2})
        if (line)
            credit = std::max(credit, line->fontMetrics().horizontalAdvance(line->text()));
    const QMargins frame = TheDisplayPanel->contentsMargins();
    const QMargins inside = TheDisplayPanel->layout() ? TheDisplayPanel->layout()->contentsMargins() : QMargins();
    // The card's minimum is the credit width plus the card's frame and its layout margins on both
    // sides, and never below 240.
    TheDisplayPanel->setMinimumWidth(
        std::max(240, credit + frame.left() + frame.right() + inside.left() + inside.right()));

    m_sideSplitter = new QSplitter(Qt::Horizontal, this);
    m_sideSplitter->addWidget(TheListViewPanel);
    m_sideSplitter->addWidget(TheDisplayPanel);
    // Stretch 0 on the lists keeps their width as the window grows; the card takes any extra.
    m_sideSplitter->setStretchFactor(0, 0);
    m_sideSplitter->setStretchFactor(1, 1);
    m_sideSplitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_sideSplitter);
    resize(1000, 700);
}

QWidget* TSquadCompareBox::makeHalf(const char* prefix, TListView** list, QLineEdit** hppc, QLineEdit** total,
                                    QLineEdit** hitPoints, QLineEdit** force, QLabel** hidden)
{
    auto* panel = new QWidget(m_halvesSplitter);
    auto* view = new TListView(panel);
    view->setObjectName(QStringLiteral("The%1SquadListView").arg(QLatin1String(prefix)));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row's faction image shares the first column with the number.
    view->AddColumn(QStringLiteral("#"), 34);
    view->AddColumn(QStringLiteral("Set"), 95, 50, 120);
    view->AddColumn(QStringLiteral("Name"), 220, 150, 220);
    view->AddColumn(QStringLiteral("Faction"), 85);
    view->AddColumn(QStringLiteral("Cost"), 33);
    view->AddColumn(QStringLiteral("Hit Pts"), 43);
    view->AddColumn(QStringLiteral("Force"), 39);
    view->AddColumn(QStringLiteral("Defense"), 52);
    view->AddColumn(QStringLiteral("Attack"), 44);
    view->AddColumn(QStringLiteral("Damage"), 52);
    view->SetSmallImages(MakeFactionIcons(16));
    view->setIconSize(QSize(12, 12));
    SizeNumberColumn(view);
    // Every list sorts with OnListCompare, which reads the shared m_SortColumn rather than any
    // state of the list itself.
    view->SetCompare([this](QTreeWidgetItem* a, QTreeWidgetItem* b, int data) { return OnListCompare(a, b, data); });
    connect(view, &TListView::ColumnClick, this, [this, view](int column) { OnListColumnClick(view, column); });
    connect(view, &TListView::FocusedRowChanged, this,
            [this, view](QTreeWidgetItem* item) { TheListViewChange(view, item); });
    // The filter sends this list's FocusIn to eventFilter, which refills the card when the player
    // moves from one half to the other.
    view->installEventFilter(this);
    *list = view;

    auto* footer = new TColumnFooter(view, panel);
    auto* label = new QLabel(QStringLiteral("HP/Cost"));
    footer->AddFixed(label, 4);
    *hppc = new QLineEdit;
    (*hppc)->setObjectName(QStringLiteral("%1HPPCBox").arg(QLatin1String(prefix)));
    (*hppc)->setReadOnly(true);
    (*hppc)->setFocusPolicy(Qt::NoFocus);
    (*hppc)->setFixedWidth(60);
    // The HP/Cost box sits just right of its label, at the label's width plus 10 pixels.
    footer->AddFixed(*hppc, label->sizeHint().width() + 10);
    *total = footer->AddBox(qPrintable(QStringLiteral("%1TotalPointsBox").arg(QLatin1String(prefix))), CostColumn);
    *hitPoints = footer->AddBox(qPrintable(QStringLiteral("%1HitPointsBox").arg(QLatin1String(prefix))),
                                HitPointsColumn);
    *force = footer->AddBox(qPrintable(QStringLiteral("%1ForcePointsBox").arg(QLatin1String(prefix))), ForceColumn);

    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(view, 1);
    layout->addWidget(footer);
    footer->setFixedHeight(26);
    *hidden = new QLabel(panel);
    (*hidden)->setObjectName(QStringLiteral("%1HiddenMembersLabel").arg(QLatin1String(prefix)));
    (*hidden)->setWordWrap(true);
    (*hidden)->hide();
    layout->addWidget(*hidden);
    return panel;
}

void TSquadCompareBox::Execute(CatalogueStore& store, const QString& topSquad, const QRect& ownerBounds,
                               const QString& bottomSquad)
{
    m_Store = &store;
    // The left-out members are forgotten at each call, so they are resolved afresh for this
    // showing.
    m_LeftOut.Forget();
    m_TopSquadName = topSquad;
    m_BottomSquadName = bottomSquad;
    // No record may stay listed once the catalogue it came from is gone.
    connect(&store, &CatalogueStore::aboutToReload, this, [this] {
        TheTopSquadListView->ClearRows();
        TheBottomSquadListView->ClearRows();
        reject();
    });
    CentreWithOwnerSize(this, ownerBounds);
    exec();
    // Clearing again after exec drops the record pointers whatever closed the window; the
    // disconnect removes the reload handler, so a later reload does not reach this window.
    TheTopSquadListView->ClearRows();
    TheBottomSquadListView->ClearRows();
    disconnect(&store, nullptr, this, nullptr);
}

void TSquadCompareBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TSquadCompareBox::FormShow()
{
    // Loading comes before sorting and fitting because both depend on the rows, and the totals
    // read the rows' texts.
    LoadSquadMembers(TheTopSquadListView, m_TopSquadName);
    SortByCost(TheTopSquadListView);
    LoadSquadMembers(TheBottomSquadListView, m_BottomSquadName);
    SortByCost(TheBottomSquadListView);
    UpdateTotals();
    FitListPanel();
    // Focus goes to the top list when it has rows, else to the bottom one; when both are empty the
    // card is cleared instead.
    TListView* first = TheTopSquadListView->RowCount() > 0      ? TheTopSquadListView
                       : TheBottomSquadListView->RowCount() > 0 ? TheBottomSquadListView
                                                                : nullptr;
    if (!first) {
        ClearCard();
        return;
    }
    first->setFocus();
    first->clearSelection();
    // After the cost sort, row 0 holds the most costly member.
    first->SelectAndFocus(0);
    fillCard(first, first->Row(0));
}

void TSquadCompareBox::LoadSquadMembers(TListView* list, const QString& squadName)
{
    list->BeginUpdate();
    list->ClearRows();
    QString note;
    // The kept totals are reset before reading, so a squad that cannot be read adds nothing beyond
    // its listed rows.
    KeptTotals& kept = list == TheTopSquadListView ? m_TopKept : m_BottomKept;
    kept = {};
    if (m_Store) {
        const TMiniatureList& minis = m_Store->Miniatures();
        bool read = false;
        const std::vector<int> ids = ReadSquadMemberIds(squadName, &read);
        // Neither a squad the store did not give nor members the catalogue
        // does not hold now pass for a smaller squad.
        if (!read)
            note = QStringLiteral("The squad could not be read from the collection store. %1").arg(RegLastError());
        std::vector<int> notLoaded;
        // Ids whose records the current catalogue does not hold go to notLoaded instead of
        // members.
        const std::vector<TMiniatureData*> members = ResolveSquadMembers(ids, minis, &notLoaded);
        // Those whose records the program reads count in the totals at
        // their catalogue costs, as the members listed here are shown.
        const KeptMembers hidden = m_LeftOut.Resolve(&m_Store->Options(), notLoaded);
        kept = KeptMembersTotals(hidden.Known, {});
        // Once the squad has been read, the count note replaces the read-error text; an empty note
        // hides the label.
        if (read)
            note = NotShownMembersText(int(notLoaded.size()), hidden.Unknown);
        // Each row carries its record pointer for the card, and the faction's image index for the
        // first column.
        for (TMiniatureData* m : members)
            list->AddRow({QString::number(uint(m->Number)), m->SetDisplay, m->Name, m->Faction,
                          QString::number(m->PlayCost), QString::number(m->HitPoints),
                          QString::number(m->ForcePoints), QString::number(m->Defense), QString::number(m->Attack),
                          QString::number(m->Damage)},
                         m, FactionColorTable(m->Faction).ImageIndex);
    }
    list->EndUpdate();
    QLabel* label = list == TheTopSquadListView ? TopHiddenMembersLabel : BottomHiddenMembersLabel;
    label->setText(note);
    label->setVisible(!note.isEmpty());
}

void TSquadCompareBox::SortByCost(TListView* list)
{
    // An empty list leaves m_SortColumn as it was.
    if (list->RowCount() == 0)
        return;
    // Highest first; the column's tag is left as it is, so a first click on
    // Cost sorts ascending.
    m_SortColumn = CostColumn;
    // Direction 1 makes OnListCompare negate its result, so the larger costs come first.
    list->SortByColumn(CostColumn, 1);
}

void TSquadCompareBox::OnListColumnClick(TListView* list, int column)
{
    m_SortColumn = column;
    // The tag holds the direction for this click and is flipped for the next: a tag of 0 sorts now
    // with 0 and stores 1, so a second click on the same column reverses the order.
    const int direction = list->ColumnTag(column);
    list->SetColumnTag(column, direction == 0 ? 1 : 0);
    list->SortByColumn(column, direction);
}

int TSquadCompareBox::OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const
{
    int result = 0;
    // The shown texts are compared, not the record fields.
    const QString a = item1->text(m_SortColumn);
    const QString b = item2->text(m_SortColumn);
    if (isNumberColumn(m_SortColumn)) {
        const int x = ReportTextToInt(a);
        const int y = ReportTextToInt(b);
        result = x < y ? -1 : (x > y ? 1 : 0);
    } else {
        // Only leading spaces are dropped, and case is ignored, before the locale-aware
        // comparison.
        auto trimmed = [](const QString& s) {
            int i = 0;
            while (i < s.size() && s.at(i) == QLatin1Char(' '))
                ++i;
            return s.mid(i).toLower();
        };
        result = QString::localeAwareCompare(trimmed(a), trimmed(b));
    }
    // A non-zero data inverts the order.
    return data != 0 ? -result : result;
}

void TSquadCompareBox::UpdateTotals()
{
    updateTotals(TheTopSquadListView, TopHPPCBox, TopTotalPointsBox, TopHitPointsBox, TopForcePointsBox, m_TopKept);
    updateTotals(TheBottomSquadListView, BottomHPPCBox, BottomTotalPointsBox, BottomHitPointsBox,
                 BottomForcePointsBox, m_BottomKept);
}

void TSquadCompareBox::updateTotals(TListView* list, QLineEdit* hppc, QLineEdit* total, QLineEdit* hitPoints,
                                    QLineEdit* force, const KeptTotals& kept)
{
    // Starts from the totals of the unlisted known members and adds each row's shown values: a
    // kept cost of 12 and rows costing 20 and 15 give 47.
    int cost = kept.Cost, hp = kept.HitPoints, fp = kept.ForcePoints;
    for (int i = 0; i < list->RowCount(); ++i) {
        QTreeWidgetItem* row = list->Row(i);
        cost += ReportTextToInt(row->text(CostColumn));
        hp += ReportTextToInt(row->text(HitPointsColumn));
        fp += ReportTextToInt(row->text(ForceColumn));
    }
    total->setText(QString::number(cost));
    hitPoints->setText(QString::number(hp));
    force->setText(QString::number(fp));
    // HP/Cost is taken from the combined sums, kept members included.
    hppc->setText(HitPointsPerCostText(hp, cost));
}

void TSquadCompareBox::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void TSquadCompareBox::FormResize()
{
    // Each resize makes the halves equal again: a panel 606 high, less the 6-pixel handle, gives
    // 300 each, with 0 as the floor.
    const int half = std::max(0, (TheListViewPanel->height() - 6) / 2);
    m_halvesSplitter->setSizes({half, half});
    FitListPanel();
}

void TSquadCompareBox::FitListPanel()
{
    // With 20 or more rows on top, or 6 or more below, the width allows 23 pixels beyond the
    // columns; otherwise 6.
    const bool scrolls = TheTopSquadListView->RowCount() >= 20 || TheBottomSquadListView->RowCount() >= 6;
    // The top list's columns measure both lists, since both halves are built with the same
    // columns.
    const int listWidth = GetVisibleColumnsWidth(TheTopSquadListView) + (scrolls ? 23 : 6)
        + 2 * TheTopSquadListView->frameWidth();
    const int total = m_sideSplitter->width();
    // The card gets what is left after the lists and the handle, never below 0.
    m_sideSplitter->setSizes({listWidth, std::max(0, total - listWidth - m_sideSplitter->handleWidth())});
}

void TSquadCompareBox::TheListViewChange(TListView* list, QTreeWidgetItem* item)
{
    // Only the focused row, and only one with a record, fills the card.
    if (item && TListView::RowRecord<TMiniatureData>(item) && item == list->ItemFocused())
        fillCard(list, item);
}

void TSquadCompareBox::TheListViewEnter(TListView* list)
{
    // Entering a list shows its selected member, so the card follows whichever half has the focus.
    QTreeWidgetItem* item = list->Selected();
    if (item && TListView::RowRecord<TMiniatureData>(item) && item == list->ItemFocused())
        fillCard(list, item);
}

bool TSquadCompareBox::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == TheTopSquadListView)
            TheListViewEnter(TheTopSquadListView);
        else if (watched == TheBottomSquadListView)
            TheListViewEnter(TheBottomSquadListView);
    }
    // The event is always passed on, never consumed here.
    return QDialog::eventFilter(watched, event);
}

void TSquadCompareBox::fillCard(TListView* /*list*/, QTreeWidgetItem* item)
{
    const TMiniatureData* record = TListView::RowRecord<TMiniatureData>(item);
    // With no record or no store the card keeps what it showed.
    if (!record || !m_Store)
        return;
    TheDisplayPanel->ShowRecord(*record, &m_Store->Miniatures(), record->SpecialAbilities);
}

void TSquadCompareBox::ClearCard()
{
    TheDisplayPanel->Clear();
}

void TSquadCompareBox::keyPressEvent(QKeyEvent* event)
{
    // F1 to F3 open help boxes over this window; every other key goes to QDialog.
    switch (event->key()) {
    case Qt::Key_F1: LaunchHelp(); return;
    case Qt::Key_F2: DisplaySelvarCounseling(); return;
    case Qt::Key_F3: DisplayFrequentlyAskedQuestions(); return;
    default: QDialog::keyPressEvent(event);
    }
}

void TSquadCompareBox::LaunchHelp() { RunBoxOver<TGlossaryOfTermsBox>(this); }
void TSquadCompareBox::DisplaySelvarCounseling() { RunBoxOver<TSelvarCounselingBox>(this); }
void TSquadCompareBox::DisplayFrequentlyAskedQuestions() { RunBoxOver<TFrequentlyAskedQuestionsBox>(this); }

#include "moc_SquadCompareBox.cpp"
