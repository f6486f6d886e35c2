/*
 * A modal dialog that lists the saved squads and, for the focused one, shows its members, their
 * totals and its description. Execute runs it and returns whether the player chose a squad to
 * view, with its name; rename, delete, compare, picture, file and clipboard actions act on the
 * selected rows in place. Changing the focused squad re-reads its key, turns stored member
 * identifiers into catalogue records, resolves the ones not loaded through m_LeftOut, applies the
 * cost modifiers, then refreshes totals and buttons. Member rows point at catalogue records, so a
 * catalogue reload closes the window.
 */
#include "squads/SquadViewerBox.h"
#include "ui/WindowUtilities.h"

#include "catalogue/CatalogueStore.h"
#include "collection/ReportSaving.h"
#include "collection/StoredCounts.h"
#include "ui/CardStyle.h"
#include "model/CodeTables.h"
#include "model/RegistryFunctions.h"
#include "model/ReportWriter.h"
#include "model/Settings.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "platform/store/Registry.h"
#include "platform/widgets/TListView.h"
#include "squads/CostModifiers.h"
#include "squads/RenameSquadBox.h"
#include "squads/SquadArtwork.h"
#include "squads/SquadCompareBox.h"
#include "squads/SquadPictureBox.h"
#include "squads/SquadReport.h"
#include "squads/SquadRules.h"
#include "squads/SquadStorage.h"
#include "ui/ColumnFooter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// A three-way result of exactly -1, 0 or 1, which the comparators negate for a descending sort.
int compareInts(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Both texts are lowered before the locale-aware comparison, so "alpha" and "Alpha" compare equal.
// The result is clamped to -1, 0 or 1 because localeAwareCompare may return any negative or
// positive value.
int compareTexts(const QString& a, const QString& b)
{
    const int r = QString::localeAwareCompare(a.toLower(), b.toLower());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// A copy of base with its point size multiplied by factor and bold set or cleared; the heading
// uses 1.5 and the bold labels 1.0.
QFont scaledFont(const QFont& base, qreal factor, bool bold)
{
    QFont f = base;
    f.setPointSizeF(base.pointSizeF() * factor);
    f.setBold(bold);
    return f;
}

} // namespace

// Builds the lists and buttons first, because the layouts below place those widgets. The picture,
// the saved list and the button column form the top row, followed by the member list with its
// totals footer, the hidden-members note and the description with Exit.
TSquadViewerBox::TSquadViewerBox(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("SquadViewerBox"));
    setWindowTitle(QStringLiteral("Astravel\u00AE Miniature Squad Viewer"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildLists();
    buildButtons();

    auto* heading = new QLabel(QStringLiteral("Select the saved squad to view"), this);
    heading->setObjectName(QStringLiteral("HeadingLabel"));
    heading->setFont(scaledFont(font(), 1.5, true));
    auto* savedLabel = new QLabel(QStringLiteral("Saved Squads"), this);
    savedLabel->setFont(scaledFont(font(), 1.0, true));
    savedLabel->setBuddy(TheSavedSquadsListView);

    auto* savedColumn = new QVBoxLayout;
    savedColumn->addWidget(heading);
    savedColumn->addSpacing(4);
    savedColumn->addWidget(savedLabel);
    savedColumn->addWidget(TheSavedSquadsListView, 1);
    auto* unreadRow = new QHBoxLayout;
    unreadRow->addWidget(SquadsUnreadLabel, 1);
    unreadRow->addWidget(ReadAgainButton, 0, Qt::AlignTop);
    savedColumn->addLayout(unreadRow);
    savedColumn->addWidget(SampleSquadsVisibleCheck);

    auto* buttonColumn = new QVBoxLayout;
    // Spacing of the heading's and label's heights plus 8 pixels, so the first button starts
    // roughly level with the top of the saved list.
    buttonColumn->addSpacing(heading->sizeHint().height() + savedLabel->sizeHint().height() + 8);
    for (QPushButton* b : {ViewButton, DeleteButton, RenameButton, SaveToFileButton, CompareButton,
                           CopyToClipboardButton})
        buttonColumn->addWidget(b);
    auto* starNote = new QLabel(QStringLiteral("*requires that 2 squads\nbe selected"), this);
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    starNote->setFont(small);
    buttonColumn->addWidget(starNote);
    buttonColumn->addStretch(1);

    auto* top = new QHBoxLayout;
    top->addWidget(buildPicture(), 0, Qt::AlignTop);
    top->addSpacing(8);
    top->addLayout(savedColumn, 1);
    top->addSpacing(8);
    top->addLayout(buttonColumn);

    // The footer sits under the member list. The totals boxes are placed under the Cost, Hit Pts
    // and Force columns through AddBox; the HP/Cost and Activations pairs sit at fixed offsets
    // from its left edge.
    auto* footer = new TColumnFooter(TheSquadListView, this);
    footer->setFixedHeight(26);
    auto* hppcLabel = new QLabel(QStringLiteral("HP/Cost"));
    footer->AddFixed(hppcLabel, 4);
    HPPCBox = new QLineEdit;
    HPPCBox->setObjectName(QStringLiteral("HPPCBox"));
    HPPCBox->setFixedWidth(60);
    footer->AddFixed(HPPCBox, hppcLabel->sizeHint().width() + 10);
    auto* activationsLabel = new QLabel(QStringLiteral("Activations"));
    // The label starts 84 pixels past the HP/Cost label's width. The label is at 4 and the
    // 60-pixel box starts at its width plus 10, so the box ends at width plus 70, leaving a
    // 14-pixel gap before Activations.
    const int activationsX = hppcLabel->sizeHint().width() + 84;
    footer->AddFixed(activationsLabel, activationsX);
    ActivationsBox = new QLineEdit;
    ActivationsBox->setObjectName(QStringLiteral("ActivationsBox"));
    ActivationsBox->setFixedWidth(44);
    footer->AddFixed(ActivationsBox, activationsX + activationsLabel->sizeHint().width() + 6);
    // Both computed boxes are display-only and never take focus, so tabbing passes over them.
    for (QLineEdit* box : {HPPCBox, ActivationsBox}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
        box->setAlignment(Qt::AlignRight);
    }
    // Each total box is given the member-list column whose cells UpdateTotals sums into it.
    TotalPointsBox = footer->AddBox("TotalPointsBox", CostColumn);
    HitPointsBox = footer->AddBox("HitPointsBox", HitPointsColumn);
    ForcePointsBox = footer->AddBox("ForcePointsBox", ForceColumn);

    auto* memoLabel = new QLabel(QStringLiteral("Squad Description"), this);
    memoLabel->setFont(scaledFont(font(), 1.0, true));
    memoLabel->setBuddy(TheDescriptionMemo);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(TheDescriptionMemo, 1);
    bottom->addWidget(CloseButton, 0, Qt::AlignBottom);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // The saved squads (a hundred or more) get the larger share of the
    // height; a squad's members rarely fill more than a dozen rows.
    layout->addLayout(top, 5);
    layout->addSpacing(6);
    layout->addWidget(TheSquadListView, 3);
    layout->addWidget(footer);
    layout->addWidget(HiddenMembersLabel);
    layout->addSpacing(4);
    layout->addWidget(memoLabel);
    layout->addLayout(bottom, 1);
    resize(920, 680);
}

// The squad table picture at 200 by 150, with two centred credit lines under it, in a zero-margin
// column so it sits flush at the top.
QWidget* TSquadViewerBox::buildPicture()
{
    auto* panel = new QWidget(this);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    auto* picture = new QLabel(panel);
    picture->setObjectName(QStringLiteral("TheSquadImage"));
    picture->setPixmap(SquadTablePicture(QSize(200, 150)));
    column->addWidget(picture);
    QFont small = font();
    small.setPixelSize(10);
    for (const char* text : {"Artwork by the Quorvex studio", "Astravel Games"}) {
        auto* credit = new QLabel(QString::fromLatin1(text), panel);
        credit->setFont(small);
        credit->setAlignment(Qt::AlignCenter);
        column->addWidget(credit);
    }
    return panel;
}

void TSquadViewerBox::buildLists()
{
    // Extended selection lets two squads be picked for Compare; most other actions require exactly
    // one.
    TheSavedSquadsListView = new TListView(this);
    TheSavedSquadsListView->setObjectName(QStringLiteral("TheSavedSquadsListView"));
    TheSavedSquadsListView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TheSavedSquadsListView->AddColumn(QStringLiteral("Name"), 223);
    TheSavedSquadsListView->AddColumn(QStringLiteral("Faction"), 110);
    TheSavedSquadsListView->AddColumn(QStringLiteral("Value"), 65);
    TheSavedSquadsListView->SetSmallImages(MakeFactionIcons(16));
    TheSavedSquadsListView->setIconSize(QSize(14, 14));
    // Sorting goes through OnListCompare, which takes the column from m_SortColumn (set by the
    // column click) and only the direction from data.
    TheSavedSquadsListView->SetCompare(
        [this](QTreeWidgetItem* a, QTreeWidgetItem* b, int data) { return OnListCompare(a, b, data); });
    connect(TheSavedSquadsListView, &TListView::ColumnClick, this, &TSquadViewerBox::OnListColumnClick);
    connect(TheSavedSquadsListView, &TListView::FocusedRowChanged, this,
            &TSquadViewerBox::TheSavedSquadsListViewChange);
    // Selection changes that do not move focus, such as a ctrl-click adding a second squad, still
    // refresh the members and the buttons, always from the focused row.
    connect(TheSavedSquadsListView, &QTreeWidget::itemSelectionChanged, this, [this] {
        TheSavedSquadsListViewChange(TheSavedSquadsListView->ItemFocused());
    });
    connect(TheSavedSquadsListView, &QTreeWidget::itemDoubleClicked, this,
            &TSquadViewerBox::TheSavedSquadsListViewDblClick);

    TheSquadsPopup = new QMenu(this);
    TheSquadsPopup->setObjectName(QStringLiteral("TheSquadsPopup"));
    auto addItem = [this](const char* name, const QString& caption, void (TSquadViewerBox::*handler)()) {
        QAction* a = TheSquadsPopup->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    ViewSquadPMItem = addItem("ViewSquadPMItem", QStringLiteral("View"), &TSquadViewerBox::ViewSquad);
    RenameSquadPMItem = addItem("RenameSquadPMItem", QStringLiteral("Rename"), &TSquadViewerBox::RenameSquad);
    DeleteSquadPMItem = addItem("DeleteSquadPMItem", QStringLiteral("Delete"), &TSquadViewerBox::DeleteSquad);
    SavetoFilePMItem = addItem("SavetoFilePMItem", QStringLiteral("Save to File"), &TSquadViewerBox::SaveSquadToFile);
    SquadPicturePMItem =
        addItem("SquadPicturePMItem", QStringLiteral("Squad Picture"), &TSquadViewerBox::ViewSquadPicture);
    TheSquadsPopup->addSeparator();
    CompareSquadsPMItem =
        addItem("CompareSquadsPMItem", QStringLiteral("Compare Squads"), &TSquadViewerBox::CompareSquads);
    TheSavedSquadsListView->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu's items are enabled for the current selection just before it opens, not kept in
    // step with it.
    connect(TheSavedSquadsListView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        InitializeTheSquadsPopup();
        TheSquadsPopup->popup(TheSavedSquadsListView->viewport()->mapToGlobal(pos));
    });

    TheSquadListView = new TListView(this);
    TheSquadListView->setObjectName(QStringLiteral("TheSquadListView"));
    TheSquadListView->setSelectionMode(QAbstractItemView::SingleSelection);
    TheSquadListView->setFocusPolicy(Qt::ClickFocus);
    TheSquadListView->AddColumn(QStringLiteral("#"), 34);
    TheSquadListView->AddColumn(QStringLiteral("Set"), 150);
    TheSquadListView->AddColumn(QStringLiteral("Name"), 310);
    TheSquadListView->AddColumn(QStringLiteral("Cost"), 50);
    TheSquadListView->AddColumn(QStringLiteral("Hit Pts"), 48);
    TheSquadListView->AddColumn(QStringLiteral("Force"), 50);
    TheSquadListView->SetSmallImages(MakeFactionIcons(16));
    TheSquadListView->setIconSize(QSize(12, 12));
    SizeNumberColumn(TheSquadListView);
    TheSquadListView->SetCompare(
        [this](QTreeWidgetItem* a, QTreeWidgetItem* b, int data) { return OnMiniListCompare(a, b, data); });
    connect(TheSquadListView, &TListView::ColumnClick, this, &TSquadViewerBox::OnMiniListColumnClick);

    TheDescriptionMemo = new QPlainTextEdit(this);
    TheDescriptionMemo->setObjectName(QStringLiteral("TheDescriptionMemo"));
    TheDescriptionMemo->setReadOnly(true);
    TheDescriptionMemo->setMinimumHeight(70);
}

// Every button has autoDefault off, so pressing Enter does not trigger whichever button has focus.
// Read Again and the two notes stay hidden until a read fails or some members are not shown.
void TSquadViewerBox::buildButtons()
{
    auto button = [this](const char* name, const QString& caption, void (TSquadViewerBox::*handler)()) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        return b;
    };
    ViewButton = button("ViewButton", QStringLiteral("View"), &TSquadViewerBox::ViewSquad);
    DeleteButton = button("DeleteButton", QStringLiteral("Delete"), &TSquadViewerBox::DeleteSquad);
    RenameButton = button("RenameButton", QStringLiteral("Rename"), &TSquadViewerBox::RenameSquad);
    SaveToFileButton = button("SaveToFileButton", QStringLiteral("Save to File"), &TSquadViewerBox::SaveSquadToFile);
    CompareButton = button("CompareButton", QStringLiteral("Compare*"), &TSquadViewerBox::CompareSquads);
    CopyToClipboardButton =
        button("CopyToClipboardButton", QStringLiteral("Copy to Clpbd"), &TSquadViewerBox::CopySquadToClipboard);
    CloseButton = new QPushButton(QStringLiteral("Exit"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->setAutoDefault(false);
    // Exit rejects the dialog, so Execute reports it as closed whatever is selected.
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    ReadAgainButton = button("ReadAgainButton", QStringLiteral("Read Again"), &TSquadViewerBox::ReadAgainClick);
    ReadAgainButton->hide();
    SquadsUnreadLabel = new QLabel(this);
    SquadsUnreadLabel->setObjectName(QStringLiteral("SquadsUnreadLabel"));
    SquadsUnreadLabel->setWordWrap(true);
    SquadsUnreadLabel->hide();
    HiddenMembersLabel = new QLabel(this);
    HiddenMembersLabel->setObjectName(QStringLiteral("HiddenMembersLabel"));
    HiddenMembersLabel->setWordWrap(true);
    HiddenMembersLabel->hide();
    SampleSquadsVisibleCheck = new QCheckBox(QStringLiteral("View sample squads"), this);
    SampleSquadsVisibleCheck->setObjectName(QStringLiteral("SampleSquadsVisibleCheck"));
    connect(SampleSquadsVisibleCheck, &QCheckBox::clicked, this, &TSquadViewerBox::SampleSquadsVisibleToggle);
}

// Returns SquadViewerNoSquads without showing anything when the store answered and holds no squad
// names. Otherwise it shows the window modally and returns SquadViewerView with squadName set when
// the window was accepted with a row selected, else SquadViewerClosed.
int TSquadViewerBox::Execute(CatalogueStore& store, QString& squadName, const QRect& ownerBounds)
{
    // A store that cannot be read now is not one without squads: the window
    // opens and says why.
    bool read = false;
    if (SavedSquadNames(&read).isEmpty() && read)
        return SquadViewerNoSquads;
    // The store and the owner's bounds are kept for the handlers. FindByIdentifier and the compare
    // window use them, and each handler that needs the store returns early while m_Store is null.
    m_Store = &store;
    m_OwnerBounds = ownerBounds;
    m_LeftOut.Forget();
    // The member rows point at catalogue records: a reload ends the window.
    connect(&store, &CatalogueStore::aboutToReload, this, [this] {
        TheSquadListView->ClearRows();
        reject();
    });
    KeepOnScreen(this);
    const int result = exec();
    // Drops the reload handler so a reload after this window has closed cannot clear its rows or
    // reject it again; the next Execute connects anew.
    disconnect(&store, nullptr, this, nullptr);
    // The selected row is read before the member rows are cleared. Its name is the answer when the
    // window was accepted.
    QTreeWidgetItem* selected = TheSavedSquadsListView->Selected();
    // The member rows are emptied on every exit because they point at catalogue records that a
    // later reload may replace.
    TheSquadListView->ClearRows();
    if (result != QDialog::Accepted || !selected)
        return SquadViewerClosed;
    squadName = selected->text(SavedNameColumn);
    return SquadViewerView;
}

// Each show re-reads the sample setting and relists the squads, so saves and deletions made
// between runs appear.
void TSquadViewerBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TSquadViewerBox::FormShow()
{
    // setChecked raises no clicked signal, so SampleSquadsVisibleToggle does not run here and the
    // setting is not written back.
    SampleSquadsVisibleCheck->setChecked(Settings::SampleSquadsVisible());
    LoadSavedSquads();
}

void TSquadViewerBox::SampleSquadsVisibleToggle()
{
    // Stores the choice first, then relists so the sample squads appear or vanish at once.
    Settings::SetSampleSquadsVisible(SampleSquadsVisibleCheck->isChecked());
    LoadSavedSquads();
}

// True only when the key's "Sample Squad" value can be read and is non-zero; a missing or
// unreadable value counts as an ordinary squad.
bool TSquadViewerBox::IsSampleSquad(const QString& squadKeyPath)
{
    int sample = 0;
    return RegReadDword(HKEY_LOCAL_MACHINE, squadKeyPath, QString::fromLatin1(SquadValueNames::SampleSquad), &sample)
        && sample != 0;
}

// Rebuilds the saved list from one pass over the store, leaving out sample squads unless the box
// is checked. It then focuses the first row, which fills the member list, or, with no rows, clears
// the members, the description and the totals.
void TSquadViewerBox::LoadSavedSquads()
{
    const bool samples = SampleSquadsVisibleCheck->isChecked();
    bool read = false;
    const std::vector<SavedSquad> squads = ListSavedSquads(&read);
    // An empty list the store did not give is told as such, with its
    // reason, until a read succeeds.
    SquadsUnreadLabel->setText(read ? QString()
                                    : QStringLiteral("The saved squads cannot be read from the collection store "
                                                     "now. %1\nChoose Read Again once it is free.")
                                          .arg(RegLastError()));
    SquadsUnreadLabel->setVisible(!read);
    ReadAgainButton->setVisible(!read);
    TheSavedSquadsListView->BeginUpdate();
    {
        // Signals are blocked while the rows are replaced so the selection and focus handlers
        // never read a half-built list; the first row is shown explicitly below instead.
        const QSignalBlocker quiet(TheSavedSquadsListView);
        TheSavedSquadsListView->ClearRows();
        QList<QTreeWidgetItem*> rows;
        for (const SavedSquad& squad : squads) {
            if (!samples && squad.IsSample)
                continue;
            // Value is shown as decimal text; sorting on that column parses it back through
            // ReportTextToInt.
            rows.append(TListView::MakeRow({squad.Name, squad.Faction, QString::number(squad.Value)}, nullptr,
                                           FactionToId(squad.Faction), &TheSavedSquadsListView->SmallImages()));
        }
        TheSavedSquadsListView->AddRows(rows);
    }
    TheSavedSquadsListView->EndUpdate();

    const bool any = TheSavedSquadsListView->RowCount() > 0;
    for (QPushButton* b : {ViewButton, DeleteButton, RenameButton, SaveToFileButton})
        b->setEnabled(any);
    // Compare starts disabled; when a row is focused, the change handler's UpdateButtons sets the
    // final button states.
    CompareButton->setEnabled(false);
    if (any) {
        TheSavedSquadsListView->setFocus();
        TheSavedSquadsListView->SelectAndFocus(0);
        // Called directly because the signals were blocked during the rebuild and SelectAndFocus
        // alone may not count as a change.
        TheSavedSquadsListViewChange(TheSavedSquadsListView->Row(0));
    } else {
        // Nothing listed: no squad's members stay on show.
        TheSquadListView->ClearRows();
        TheDescriptionMemo->clear();
        HiddenMembersLabel->hide();
        // Resetting m_Kept and m_KeptTotals makes UpdateTotals and the activation count show zeros
        // instead of the previous squad's hidden members.
        m_Kept = {};
        m_KeptTotals = {};
        UpdateTotals();
    }
}

void TSquadViewerBox::ReadAgainClick()
{
    // ensureOpen reopens a store found shut before listing again; if the store is still held,
    // LoadSavedSquads shows the note again.
    qv::RegistryStore::instance().ensureOpen();
    LoadSavedSquads();
}

// Index of the first catalogue record with that MiniID, or -1 when there is no store or no match.
// It is a linear scan, so resolving n members makes n passes over the catalogue.
int TSquadViewerBox::FindByIdentifier(int miniId) const
{
    if (!m_Store)
        return -1;
    const TMiniatureList& list = m_Store->Miniatures();
    for (int i = 0; i < list.Count(); ++i)
        if (list.Items(i)->MiniID == miniId)
            return i;
    return -1;
}

// Reads the squad named on the row and lists, in stored order, the members the catalogue holds,
// collecting the identifiers it lacks in notLoaded. It then rebuilds the description, the note,
// the totals and the buttons.
void TSquadViewerBox::TheSavedSquadsListViewChange(QTreeWidgetItem* item)
{
    if (!item || !m_Store)
        return;
    const QString name = item->text(SavedNameColumn);
    SavedSquad squad;
    bool read = false;
    // The return value (whether Faction and Value exist) is ignored: members and description are
    // shown either way, and only read decides whether the unreadable message appears.
    ReadSavedSquad(name, &squad, &read);
    // RegLastError is taken now, before later store reads can replace it.
    const QString unreadable = read ? QString() : RegLastError();
    TheSquadListView->BeginUpdate();
    TheSquadListView->ClearRows();
    QList<QTreeWidgetItem*> rows;
    std::vector<int> notLoaded;
    for (int id : squad.MemberIds) {
        const int index = FindByIdentifier(id);
        if (index < 0) {
            notLoaded.push_back(id);
            continue;
        }
        TMiniatureData* m = m_Store->Miniatures().Items(index);
        // Each row carries its record pointer, which memberRows and ApplyCostModifiers read back.
        rows.append(TListView::MakeRow({QString::number(uint(m->Number)), m->Set, m->Name,
                                        QString::number(m->PlayCost), QString::number(m->HitPoints),
                                        QString::number(m->ForcePoints)},
                                       m, FactionToId(m->Faction), &TheSquadListView->SmallImages()));
    }
    TheSquadListView->AddRows(rows);
    // Members of sets the catalogue leaves out are not shown, but those whose
    // records the program reads count in the totals, as page 4 counts them.
    m_Kept = m_LeftOut.Resolve(&m_Store->Options(), notLoaded);
    // Must come after AddRows and the m_Kept update: the modifiers rewrite the shown Cost cells
    // and set m_KeptTotals, and UpdateTotals reads both.
    ApplyCostModifiers();

    TheDescriptionMemo->clear();
    // "None Found" only when the store said so: a squad it could not give
    // is not one without members or description.
    if (!read)
        TheDescriptionMemo->setPlainText(
            QStringLiteral("The squad could not be read from the collection store.\n\n%1").arg(unreadable));
    else if (!squad.Description.isEmpty())
        TheDescriptionMemo->setPlainText(squad.Description);
    else
        TheDescriptionMemo->setPlainText(QStringLiteral("None Found"));
    TheSquadListView->EndUpdate();
    HiddenMembersLabel->setText(NotShownMembersText(int(notLoaded.size()), m_Kept.Unknown));
    // The note appears only when at least one stored identifier had no catalogue record.
    HiddenMembersLabel->setVisible(!notLoaded.empty());
    UpdateTotals();
    UpdateButtons();
}

// The records in the member list's current row order, which follows any sort the player chose.
// ApplyCostModifiers relies on this order matching the rows it rewrites.
std::vector<const TMiniatureData*> TSquadViewerBox::memberRows() const
{
    std::vector<const TMiniatureData*> members;
    members.reserve(size_t(TheSquadListView->RowCount()));
    for (int i = 0; i < TheSquadListView->RowCount(); ++i)
        members.push_back(TListView::RowRecord<TMiniatureData>(TheSquadListView->Row(i)));
    return members;
}

void TSquadViewerBox::ApplyCostModifiers()
{
    // The whole squad, the members not shown last, is what the modifiers judge.
    const PricedSquad priced = PriceSavedSquad(memberRows(), m_Kept.Known, CostRounding::Down);
    // ShownCosts lines up with memberRows index by index. An empty entry leaves that row's
    // catalogue cost in place, and the loop stops at the shorter of the two.
    const std::vector<std::optional<int>>& costs = priced.ShownCosts;
    for (int i = 0; i < TheSquadListView->RowCount() && size_t(i) < costs.size(); ++i)
        if (costs[size_t(i)])
            TheSquadListView->Row(i)->setText(CostColumn, QString::number(*costs[size_t(i)]));
    m_KeptTotals = priced.Kept;
}

void TSquadViewerBox::UpdateTotals()
{
    // Starts from the kept members' totals, then adds the Cost, Hit Pts and Force cells as shown,
    // so modified costs count. Example: rows costing 12 and 20 with a kept cost of 8 total 40;
    // with 90 hit points the HP/Cost box shows 2.25.
    int cost = m_KeptTotals.Cost, hitPoints = m_KeptTotals.HitPoints, force = m_KeptTotals.ForcePoints;
    for (int i = 0; i < TheSquadListView->RowCount(); ++i) {
        const QTreeWidgetItem* row = TheSquadListView->Row(i);
        cost += ReportTextToInt(row->text(CostColumn));
        hitPoints += ReportTextToInt(row->text(HitPointsColumn));
        force += ReportTextToInt(row->text(ForceColumn));
    }
    TotalPointsBox->setText(QString::number(cost));
    HitPointsBox->setText(QString::number(hitPoints));
    ForcePointsBox->setText(QString::number(force));
    ActivationsBox->setText(QString::number(CountActivations()));
    HPPCBox->setText(HitPointsPerCostText(hitPoints, cost));
}

int TSquadViewerBox::CountActivations() const
{
    // Counts over the shown rows plus the known kept members, so a member that is not shown still
    // adds its activations.
    return ::CountActivations(WholeSquad(memberRows(), m_Kept.Known));
}

// The single-squad buttons need exactly one selected row that is also the focused row, because the
// member list shows the focused squad. Compare needs exactly two selected rows.
void TSquadViewerBox::UpdateButtons()
{
    const int selected = TheSavedSquadsListView->SelCount();
    bool single = false;
    if (selected == 1) {
        QTreeWidgetItem* row = TheSavedSquadsListView->Selected();
        single = row && row == TheSavedSquadsListView->ItemFocused();
    }
    for (QPushButton* b : {ViewButton, DeleteButton, RenameButton, SaveToFileButton})
        b->setEnabled(single);
    CompareButton->setEnabled(selected == 2);
}

void TSquadViewerBox::InitializeTheSquadsPopup()
{
    // Every item is disabled first, then enabled for one selected row (Squad Picture only when
    // that squad has listed members) or for two (Compare only).
    for (QAction* a : {ViewSquadPMItem, RenameSquadPMItem, DeleteSquadPMItem, SavetoFilePMItem, SquadPicturePMItem,
                       CompareSquadsPMItem})
        a->setEnabled(false);
    const int selected = TheSavedSquadsListView->SelCount();
    if (selected == 1) {
        for (QAction* a : {RenameSquadPMItem, DeleteSquadPMItem, ViewSquadPMItem, SavetoFilePMItem})
            a->setEnabled(true);
        SquadPicturePMItem->setEnabled(TheSquadListView->RowCount() > 0);
    } else if (selected == 2) {
        CompareSquadsPMItem->setEnabled(true);
    }
}

void TSquadViewerBox::OnListColumnClick(int column)
{
    // Each column keeps its own direction in its tag. The current tag is used for this sort and
    // the flipped value is stored for the next click, so the first click sorts with 0 and the next
    // with 1.
    m_SortColumn = column;
    const int direction = TheSavedSquadsListView->ColumnTag(column);
    TheSavedSquadsListView->SetColumnTag(column, direction == 0 ? 1 : 0);
    TheSavedSquadsListView->SortByColumn(column, direction);
}

int TSquadViewerBox::OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const
{
    // Value compares as numbers, so 100 sorts after 95; Name and Faction compare as case-folded
    // locale text. A non-zero data reverses the result.
    const int result = m_SortColumn == SavedValueColumn
        ? compareInts(ReportTextToInt(item1->text(m_SortColumn)), ReportTextToInt(item2->text(m_SortColumn)))
        : compareTexts(item1->text(m_SortColumn), item2->text(m_SortColumn));
    return data != 0 ? -result : result;
}

void TSquadViewerBox::OnMiniListColumnClick(int column)
{
    m_MiniSortColumn = column;
    const int direction = TheSquadListView->ColumnTag(column);
    TheSquadListView->SetColumnTag(column, direction == 0 ? 1 : 0);
    TheSquadListView->SortByColumn(column, direction);
}

int TSquadViewerBox::OnMiniListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const
{
    // Set and Name compare as text. The #, Cost, Hit Pts and Force columns compare as numbers
    // parsed from the cells, so modified costs sort by the value shown.
    const bool text = m_MiniSortColumn == SetColumn || m_MiniSortColumn == NameColumn;
    const int result = text
        ? compareTexts(item1->text(m_MiniSortColumn), item2->text(m_MiniSortColumn))
        : compareInts(ReportTextToInt(item1->text(m_MiniSortColumn)), ReportTextToInt(item2->text(m_MiniSortColumn)));
    return data != 0 ? -result : result;
}

void TSquadViewerBox::TheSavedSquadsListViewDblClick()
{
    // Accepting with a row selected makes Execute return SquadViewerView with that row's name.
    if (TheSavedSquadsListView->Selected())
        accept();
}

void TSquadViewerBox::ViewSquad()
{
    if (TheSavedSquadsListView->Selected())
        accept();
}

bool TSquadViewerBox::DeleteSelectedSquad()
{
    QTreeWidgetItem* selected = TheSavedSquadsListView->Selected();
    // True only when a row is selected and its key tree was deleted.
    return selected && DeleteSavedSquad(selected->text(SavedNameColumn));
}

void TSquadViewerBox::DeleteSquad()
{
    QString question;
    LoadResourceString(MessageId::DeleteSquadQuestion, &question);
    // Only Yes deletes. The delete result is not checked; the list is rebuilt from the store
    // either way, so a squad that could not be deleted stays listed.
    if (qv::messageBox(this, question, qv::applicationTitle(), MessageBoxKind::Question) == qv::IdYes) {
        DeleteSelectedSquad();
        LoadSavedSquads();
    }
    TheSavedSquadsListView->setFocus();
}

void TSquadViewerBox::RenameSquad()
{
    QTreeWidgetItem* selected = TheSavedSquadsListView->Selected();
    if (!selected)
        return;
    const QString oldName = selected->text(SavedNameColumn);
    QString newName = oldName;
    // Any value other than 1 means no confirmed rename. The box is destroyed at the end of its
    // scope, before the store is touched.
    int result = 2;
    {
        TRenameSquadBox box(this);
        result = box.Execute(newName);
    }
    if (result == 1 && !newName.isEmpty()) {
        // The copy and the removal of the old key are one step: on failure
        // the squad keeps its old name, and the player is told.
        if (RenameSavedSquad(oldName, newName))
            LoadSavedSquads();
        else
            qv::messageBox(this,
                           QStringLiteral("The squad \"%1\" could not be renamed; it keeps its name.\n\n%2")
                               .arg(oldName, RegLastError()),
                           qv::applicationTitle(), MessageBoxKind::Error);
    }
    TheSavedSquadsListView->setFocus();
}

void TSquadViewerBox::CompareSquads()
{
    QTreeWidgetItem* first = TheSavedSquadsListView->Selected();
    // The first two selected rows in the order NextSelected walks them; with fewer than two,
    // nothing happens.
    QTreeWidgetItem* second = first ? TheSavedSquadsListView->NextSelected(first) : nullptr;
    if (!first || !second || !m_Store)
        return;
    TSquadCompareBox box(this);
    box.Execute(*m_Store, first->text(SavedNameColumn), m_OwnerBounds, second->text(SavedNameColumn));
}

// Shows the listed members of the selected squad, highest cost first. stable_sort keeps equal-cost
// members in their row order; members that are not loaded are not in the picture.
void TSquadViewerBox::ViewSquadPicture()
{
    QTreeWidgetItem* selected = TheSavedSquadsListView->Selected();
    if (!selected || !m_Store)
        return;
    std::vector<const TMiniatureData*> members;
    for (const TMiniatureData* m : memberRows())
        if (m)
            members.push_back(m);
    std::stable_sort(members.begin(), members.end(), [](const TMiniatureData* a, const TMiniatureData* b) {
        return CompareByCostDescending(a, b) < 0;
    });
    TSquadPictureBox box(this);
    box.Execute(&m_Store->Miniatures(), &members, selected->text(SavedNameColumn));
}

// Reads the member identifiers straight from the store rather than from the list, counting those
// the catalogue lacks in *notLoaded. Both out-parameters are written without a check, so they must
// be non-null.
std::vector<const TMiniatureData*> TSquadViewerBox::storedMembers(const QString& squadName, bool* read,
                                                                  int* notLoaded) const
{
    std::vector<const TMiniatureData*> members;
    *read = false;
    *notLoaded = 0;
    if (!m_Store)
        return members;
    for (int id : ReadSquadMemberIds(squadName, read)) {
        const int index = FindByIdentifier(id);
        if (index >= 0)
            members.push_back(m_Store->Miniatures().Items(index));
        else
            ++*notLoaded;
    }
    return members;
}

// The listing takes the faction and value from the row's text and the members from the store. An
// unreadable store tells the player and returns an empty list, which both callers treat as nothing
// to write.
QStringList TSquadViewerBox::reportOfSelected(bool forFile)
{
    QTreeWidgetItem* selected = TheSavedSquadsListView->Selected();
    if (!selected)
        return {};
    const QString name = selected->text(SavedNameColumn);
    bool read = false;
    int notLoaded = 0;
    const std::vector<const TMiniatureData*> members = storedMembers(name, &read, &notLoaded);
    // A listing without the members the store did not give would look
    // like a squad of none.
    if (!read) {
        ShowStoreUnreadable(this);
        return {};
    }
    return SquadReport(name, selected->text(SavedFactionColumn), selected->text(SavedValueColumn), members,
                       forFile ? SquadReportTarget::File : SquadReportTarget::Clipboard, notLoaded);
}

void TSquadViewerBox::SaveSquadToFile()
{
    const QString fileName = AskReportFileName(this, QStringLiteral("Astravel\u00AE Miniature"), QStringLiteral("txt"));
    if (!fileName.isEmpty())
        WriteSquadFile(fileName);
    TheSavedSquadsListView->setFocus();
}

// False when nothing is selected, when the store could not be read, or when SaveReportLines
// reports failure.
bool TSquadViewerBox::WriteSquadFile(const QString& fileName)
{
    if (!TheSavedSquadsListView->Selected())
        return false;
    const QStringList lines = reportOfSelected(true);
    return !lines.isEmpty() && SaveReportLines(this, fileName, lines);
}

void TSquadViewerBox::CopySquadToClipboard()
{
    if (!TheSavedSquadsListView->Selected())
        return;
    const QStringList lines = reportOfSelected(false);
    if (lines.isEmpty())
        return;
    bool copied = false;
    QString text;
    {
        WaitCursor wait;
        // Each line ends in CRLF, including the last.
        for (const QString& line : lines)
            text += line + QStringLiteral("\r\n");
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (clipboard) {
            clipboard->setText(text);
            // Reading the clipboard back and comparing it confirms the whole listing arrived.
            copied = clipboard->text() == text;
        }
    }
    // The listing goes onto the clipboard whole, or the player is told.
    if (!copied)
        qv::messageBox(this, QStringLiteral("The squad listing could not be put on the clipboard."),
                       qv::applicationTitle(), MessageBoxKind::Error);
}

#include "moc_SquadViewerBox.cpp"
