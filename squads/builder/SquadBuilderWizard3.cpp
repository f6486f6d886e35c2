/*
 * Lets the user pick a saved squad to modify. The upper list holds the squads from
 * ListSavedSquads, and choosing one fills a disabled preview with its members looked up in the
 * miniature list given to Execute, plus a total of their play costs. Members missing from that
 * list go to m_LeftOut: the costs of its known records still join the total, and a label reports
 * the members not shown. m_List and m_Options are set only for the span of Execute, which reads
 * the chosen row's name, faction, value and exclusion flag after Next. Column clicks sort the
 * saved squads through OnListCompare.
 */
#include "squads/builder/SquadBuilderWizard3.h"

#include "ui/WindowUtilities.h"
#include "model/CodeTables.h"
#include "model/ReportWriter.h"
#include "platform/widgets/TListView.h"
#include "squads/SquadStorage.h"
#include "squads/builder/SquadBuilderRules.h"
#include "squads/builder/WizardButtons.h"
#include "squads/builder/WizardPicture.h"
#include "ui/CardStyle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Column indices of TheSquadListView, in the order its columns are added.
enum MemberColumn { MemberNumberColumn, MemberSetColumn, MemberNameColumn, MemberCostColumn };

// Reduces a comparison to -1, 0 or 1; for example sign(-37) is -1.
int sign(int v) { return (v > 0) - (v < 0); }
} // namespace

TSquadBuilderWizard3::TSquadBuilderWizard3(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("SquadBuilderWizard3"));
    setWindowTitle(QString::fromUtf16(SquadBuilderCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    TheSavedSquadsListView = new TListView(this);
    TheSavedSquadsListView->setObjectName(QStringLiteral("TheSavedSquadsListView"));
    // At most one row is selected, so Selected() names the squad the preview shows.
    TheSavedSquadsListView->setSelectionMode(QAbstractItemView::SingleSelection);
    TheSavedSquadsListView->AddColumn(QStringLiteral("Name"), 222);
    TheSavedSquadsListView->AddColumn(QStringLiteral("Faction"), 100);
    TheSavedSquadsListView->AddColumn(QStringLiteral("Value"), 60);
    TheSavedSquadsListView->SetSmallImages(MakeFactionIcons(16));
    TheSavedSquadsListView->setIconSize(QSize(14, 14));
    // Sorting goes through OnListCompare, which reads the m_SortColumn set by the column click.
    TheSavedSquadsListView->SetCompare(
        [this](QTreeWidgetItem* a, QTreeWidgetItem* b, int data) { return OnListCompare(a, b, data); });
    connect(TheSavedSquadsListView, &TListView::ColumnClick, this, &TSquadBuilderWizard3::OnListColumnClick);
    connect(TheSavedSquadsListView, &QTreeWidget::itemSelectionChanged, this,
            [this] { TheSavedSquadsListViewChange(TheSavedSquadsListView->Selected()); });
    connect(TheSavedSquadsListView, &QTreeWidget::itemDoubleClicked, this,
            &TSquadBuilderWizard3::TheSavedSquadsListViewDblClick);

    auto* squadPanel = new QWidget(this);
    squadPanel->setObjectName(QStringLiteral("TheSquadPanel"));
    TheSquadListView = new TListView(squadPanel);
    TheSquadListView->setObjectName(QStringLiteral("TheSquadListView"));
    TheSquadListView->AddColumn(QStringLiteral("#"), 34);
    TheSquadListView->AddColumn(QStringLiteral("Set"), 150);
    TheSquadListView->AddColumn(QStringLiteral("Name"), 340);
    TheSquadListView->AddColumn(QStringLiteral("Cost"), 50);
    TheSquadListView->SetSmallImages(MakeFactionIcons(16));
    TheSquadListView->setIconSize(QSize(12, 12));
    SizeNumberColumn(TheSquadListView);
    // The member list cannot be sorted from its header.
    TheSquadListView->header()->setSectionsClickable(false);
    auto* squadColumn = new QVBoxLayout(squadPanel);
    squadColumn->setContentsMargins(0, 0, 0, 0);
    squadColumn->addWidget(TheSquadListView);
    // The preview only shows the members.
    squadPanel->setEnabled(false);

    TotalPointsBox = new QLineEdit(this);
    TotalPointsBox->setObjectName(QStringLiteral("TotalPointsBox"));
    TotalPointsBox->setReadOnly(true);
    // Display only: UpdateTotalCost writes it, and it can be neither edited nor tabbed into.
    TotalPointsBox->setFocusPolicy(Qt::NoFocus);
    TotalPointsBox->setAlignment(Qt::AlignRight);
    TotalPointsBox->setFixedWidth(60);

    const WizardButtons buttons = MakeWizardButtons(this);
    BackButton = buttons.Back;
    NextButton = buttons.Next;
    CancelBtn = buttons.Cancel;
    // Off until LoadSavedSquads finds at least one saved squad.
    NextButton->setEnabled(false);
    connect(BackButton, &QPushButton::clicked, this, &TSquadBuilderWizard3::BackButtonClick);
    connect(NextButton, &QPushButton::clicked, this, &TSquadBuilderWizard3::NextButtonClick);
    connect(CancelBtn, &QPushButton::clicked, this, &TSquadBuilderWizard3::CancelBtnClick);

    auto bold = [this](const QString& text) {
        auto* label = new QLabel(text, this);
        QFont f = font();
        f.setBold(true);
        label->setFont(f);
        return label;
    };
    auto* savedColumn = new QVBoxLayout;
    savedColumn->addWidget(MakeWizardHeading(this, QStringLiteral("Select the saved squad to modify")));
    savedColumn->addSpacing(4);
    savedColumn->addWidget(bold(QStringLiteral("Saved Squads")));
    savedColumn->addWidget(TheSavedSquadsListView, 1);

    auto* top = new QHBoxLayout;
    top->addWidget(MakeWizardPicture(this, QSize(150, 190)), 0, Qt::AlignTop);
    top->addSpacing(10);
    top->addLayout(savedColumn, 1);

    HiddenMembersLabel = new QLabel(this);
    HiddenMembersLabel->setObjectName(QStringLiteral("HiddenMembersLabel"));
    HiddenMembersLabel->setWordWrap(true);
    HiddenMembersLabel->hide();
    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(HiddenMembersLabel, 1);
    totalRow->addStretch(0);
    totalRow->addWidget(new QLabel(QStringLiteral("Total Points"), this));
    totalRow->addWidget(TotalPointsBox);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    // The saved squads (a hundred or more) get the larger share of the
    // height; a squad's members rarely fill more than a dozen rows.
    layout->addLayout(top, 3);
    layout->addSpacing(4);
    layout->addWidget(bold(QStringLiteral("Squad Miniatures")));
    layout->addWidget(squadPanel, 2);
    layout->addLayout(totalRow);
    layout->addLayout(buttons.Row);
    setFixedSize(648, 563);
}

int TSquadBuilderWizard3::Execute(const TMiniatureList* list, QString& name, QString& faction, int& value,
                                  bool& excludeRuskarel, const CatalogueOptions* options)
{
    // Set before exec() because showing the page loads the squads and fills the preview from this
    // list and these options.
    m_List = list;
    m_Options = options;
    m_LeftOut.Forget();
    // Cancel by default, so closing by the window's close button reports cancel.
    m_Result = PageCancel;
    exec();
    QTreeWidgetItem* row = TheSavedSquadsListView->Selected();
    // A selected row is needed too; without one, the caller's variables are left as they were.
    if (m_Result == PageNext && row) {
        name = row->text(SavedNameColumn);
        faction = row->text(SavedFactionColumn);
        // The value text came from QString::number in LoadSavedSquads and is read back as a
        // number.
        value = ReportTextToInt(row->text(SavedValueColumn));
        // Any non-null row data marks an excluded squad, since LoadSavedSquads stores either 1 or
        // null.
        excludeRuskarel = TListView::RowData(row) != nullptr;
    }
    // The preview's rows point at catalogue records: none stays behind.
    TheSquadListView->ClearRows();
    // After return, nothing points at the caller's list or options, and the kept cost starts again
    // at 0 for the next run.
    m_List = nullptr;
    m_Options = nullptr;
    m_LeftOut.Forget();
    m_KeptCost = 0;
    return m_Result;
}

void TSquadBuilderWizard3::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TSquadBuilderWizard3::FormShow()
{
    LoadSavedSquads();
}

void TSquadBuilderWizard3::LoadSavedSquads()
{
    TheSavedSquadsListView->BeginUpdate();
    {
        // Blocking signals keeps the clear and refill from firing itemSelectionChanged, which
        // would rebuild the preview partway through the reload.
        const QSignalBlocker quiet(TheSavedSquadsListView);
        TheSavedSquadsListView->ClearRows();
        QList<QTreeWidgetItem*> rows;
        for (const SavedSquad& squad : ListSavedSquads()) {
            // The row's data is the exclusion flag, not a record.
            void* exclusion = squad.ExcludeRuskarel ? reinterpret_cast<void*>(quintptr(1)) : nullptr;
            // FactionToId picks the row's icon from the view's small images.
            rows.append(TListView::MakeRow({squad.Name, squad.Faction, QString::number(squad.Value)}, exclusion,
                                           FactionToId(squad.Faction), &TheSavedSquadsListView->SmallImages()));
        }
        TheSavedSquadsListView->AddRows(rows);
    }
    TheSavedSquadsListView->EndUpdate();
    TheSquadListView->ClearRows();
    UpdateTotalCost();
    // With squads, the first row is selected and focused and the preview is filled for it
    // directly; with none, Next stays off and the preview stays empty.
    if (TheSavedSquadsListView->RowCount() > 0) {
        NextButton->setEnabled(true);
        TheSavedSquadsListView->setFocus();
        TheSavedSquadsListView->SelectAndFocus(0);
        TheSavedSquadsListViewChange(TheSavedSquadsListView->Row(0));
    } else {
        NextButton->setEnabled(false);
    }
}

int TSquadBuilderWizard3::FindByIdentifier(int identifier) const
{
    // Linear search by MiniID; -1 when there is no list or no record with that id.
    if (!m_List)
        return -1;
    for (int i = 0; i < m_List->Count(); ++i)
        if (m_List->Items(i)->MiniID == identifier)
            return i;
    return -1;
}

void TSquadBuilderWizard3::TheSavedSquadsListViewChange(QTreeWidgetItem* item)
{
    // Without a chosen squad no squad's members or total stay on show.
    HiddenMembersLabel->hide();
    // The kept cost restarts at zero for each choice, so the left-out costs of the previous squad
    // do not carry over.
    m_KeptCost = 0;
    if (!item) {
        TheSquadListView->ClearRows();
        UpdateTotalCost();
        return;
    }
    TheSquadListView->BeginUpdate();
    TheSquadListView->ClearRows();
    QList<QTreeWidgetItem*> rows;
    std::vector<int> notLoaded;
    // Member ids are read by the squad name in the row; each id becomes either a preview row or an
    // entry in notLoaded.
    for (int id : ReadSquadMemberIds(item->text(SavedNameColumn))) {
        const int index = FindByIdentifier(id);
        if (index < 0) {
            notLoaded.push_back(id);
            continue;
        }
        TMiniatureData* m = m_List->Items(index);
        // The row's data is the record itself, a pointer into m_List, which is why Execute clears
        // these rows before dropping the list.
        rows.append(TListView::MakeRow(
            {QString::number(m->Number), m->Set, m->Name, QString::number(m->PlayCost)}, m,
            FactionToId(m->Faction), &TheSquadListView->SmallImages()));
    }
    TheSquadListView->AddRows(rows);
    TheSquadListView->clearSelection();
    TheSquadListView->EndUpdate();
    // The members of sets the catalogue leaves out count at their catalogue
    // costs too, where the program has their records: the squad has the
    // total here that page 4 and the viewer give it.
    const KeptMembers kept = m_LeftOut.Resolve(m_Options, notLoaded);
    // Example: members costing 10, 20 and 15 are shown and two are not loaded, of which Resolve
    // knows one costing 12; m_KeptCost becomes 12 and the total shows 57.
    for (const TMiniatureData* r : kept.Known)
        m_KeptCost = AddToBudget(m_KeptCost, r->PlayCost);
    HiddenMembersLabel->setText(NotShownMembersText(int(notLoaded.size()), kept.Unknown));
    // The label shows only when some member was not found in the list.
    HiddenMembersLabel->setVisible(!notLoaded.empty());
    UpdateTotalCost();
}

void TSquadBuilderWizard3::UpdateTotalCost()
{
    // Starts from the left-out members' cost and adds each preview row's Cost column, read back
    // from its text.
    int total = m_KeptCost;
    for (int i = 0; i < TheSquadListView->RowCount(); ++i)
        total += ReportTextToInt(TheSquadListView->Row(i)->text(MemberCostColumn));
    TotalPointsBox->setText(QString::number(total));
}

void TSquadBuilderWizard3::OnListColumnClick(int column)
{
    m_SortColumn = column;
    // The tag held before the click is the direction used now, and its opposite is stored for the
    // next click, so repeated clicks on one column flip its order: 0 becomes 1, then 0 again.
    const int tag = TheSavedSquadsListView->ColumnTag(column);
    TheSavedSquadsListView->SetColumnTag(column, tag == 0 ? 1 : 0);
    TheSavedSquadsListView->SortByColumn(column, tag);
}

int TSquadBuilderWizard3::OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const
{
    // A missing item compares equal.
    if (!item1 || !item2)
        return 0;
    int result = 0;
    // Value sorts numerically, so 95 comes before 100. Faction sorts by its text, and any other
    // column by name; both are trimmed, lower-cased and compared by locale.
    if (m_SortColumn == SavedValueColumn) {
        const int a = ReportTextToInt(item1->text(SavedValueColumn));
        const int b = ReportTextToInt(item2->text(SavedValueColumn));
        result = (a > b) - (a < b);
    } else {
        const int column = m_SortColumn == SavedFactionColumn ? SavedFactionColumn : SavedNameColumn;
        result = sign(QString::localeAwareCompare(item1->text(column).trimmed().toLower(),
                                                  item2->text(column).trimmed().toLower()));
    }
    // A non-zero data value reverses the order.
    return data != 0 ? -result : result;
}

void TSquadBuilderWizard3::TheSavedSquadsListViewDblClick()
{
    // A double-click finishes the page like Next; with no selected row it does nothing.
    if (TheSavedSquadsListView->Selected()) {
        m_Result = PageNext;
        reject();
    }
}

// Without a selected squad there is nothing to hand on: Next waits.
void TSquadBuilderWizard3::NextButtonClick()
{
    if (!TheSavedSquadsListView->Selected())
        return;
    m_Result = PageNext;
    reject();
}

void TSquadBuilderWizard3::BackButtonClick()
{
    m_Result = PageBack;
    reject();
}

void TSquadBuilderWizard3::CancelBtnClick()
{
    m_Result = PageCancel;
    reject();
}

#include "moc_SquadBuilderWizard3.cpp"
