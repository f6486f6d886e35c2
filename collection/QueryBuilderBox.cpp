/*
 * Builds a modal query dialog out of check boxes for sets, factions, rarities, base sizes and
 * tabbed abilities, plus radio buttons for ownership and for And/Or matching, and a search-phrase
 * edit. Execute stores the caller's ownership and faction limits, and FormShow turns them into
 * ticked, enabled or disabled controls before exec. On Execute the current widget state is read
 * into a QueryChoices snapshot and checked for an empty group. A failure keeps the dialog open and
 * moves the focus to that group; success accepts, and Query builds the result from the same
 * snapshot. Every box list is kept in the order of the table it was built from, because the
 * readers map box i to row i. An event filter on the dialog and its children handles the help keys
 * and the Ctrl+Alt toggles.
 */
#include "collection/QueryBuilderBox.h"

#include "collection/FrequentlyAskedQuestionsBox.h"
#include "collection/GlossaryOfTermsBox.h"
#include "collection/SelvarCounselingBox.h"
#include "ui/CardStyle.h"
#include "model/AbilityBitTable.h"
#include "model/CodeTables.h"
#include "model/Utilities.h"
#include "ui/RunBox.h"
#include "ui/WindowUtilities.h"
#include "platform/system/FontFamilies.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

#include <memory>

namespace {

// The caption is read as UTF-8 so that symbols such as the registered sign survive, while the
// object name is read as Latin-1.
QCheckBox* makeBox(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Box i is paired with rows[i], so the boxes must have been built from the same rows in the same
// order. For example, ticked boxes whose rows carry bits 1 and 4 give 5, and no ticked boxes give
// 0.
int orOfTicked(const QList<QCheckBox*>& boxes, std::span<const QueryBoxRow> rows)
{
    int bits = 0;
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes.at(i)->isChecked())
            bits |= rows[size_t(i)].Bits;
    return bits;
}

// m_AbilityBoxes follows AbilityBitTable order, so box i belongs to rows[i]. Only rows that sit in
// the requested word add their mask, which lets one box list feed three separate 64-bit words.
uint64_t tickedAbilityBits(const QList<QCheckBox*>& boxes, int word)
{
    uint64_t bits = 0;
    const auto rows = AbilityBitTable();
    for (int i = 0; i < boxes.size(); ++i)
        if (rows[size_t(i)].Word == word && boxes.at(i)->isChecked())
            bits |= rows[size_t(i)].Mask();
    return bits;
}

// The dialog's picture: a painted figure with a lantern on its hexagonal
// base, drawn so it needs no resource.
QPixmap miniaturePicture(const QSize& size)
{
    // Nothing fills the pixmap before painting, but the gradient below covers every pixel of it.
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(236, 222, 190));
    sky.setColorAt(1, QColor(196, 170, 128));
    p.fillRect(QRectF(0, 0, w, h), sky);
    // The base.
    const qreal cx = w / 2, baseY = h * 0.86;
    QPolygonF hex;
    for (int i = 0; i < 6; ++i) {
        // The six corners lie 60 degrees apart on an ellipse that is 0.34 of the width across and
        // 0.06 of the height down, which gives a flattened hexagon. At 170 by 200, the corners sit
        // about 58 pixels left and right and 12 pixels above and below the point (85, 172).
        const qreal a = M_PI / 3 * i;
        hex << QPointF(cx + std::cos(a) * w * 0.34, baseY + std::sin(a) * h * 0.06);
    }
    p.setPen(QPen(QColor(52, 44, 36), 1.5));
    p.setBrush(QColor(86, 96, 78));
    p.drawPolygon(hex);
    // The cloak and the hood.
    QPainterPath cloak;
    cloak.moveTo(cx - w * 0.20, baseY);
    cloak.quadTo(cx - w * 0.16, h * 0.45, cx - w * 0.07, h * 0.30);
    cloak.lineTo(cx + w * 0.07, h * 0.30);
    cloak.quadTo(cx + w * 0.16, h * 0.45, cx + w * 0.20, baseY);
    cloak.closeSubpath();
    p.setBrush(QColor(58, 92, 120));
    p.drawPath(cloak);
    p.setBrush(QColor(44, 70, 94));
    p.drawEllipse(QPointF(cx, h * 0.25), w * 0.10, h * 0.08);
    p.setBrush(QColor(222, 186, 150));
    p.drawEllipse(QPointF(cx, h * 0.26), w * 0.05, h * 0.045);
    // The staff and its lantern.
    p.setPen(QPen(QColor(92, 64, 40), 3));
    p.drawLine(QPointF(cx + w * 0.24, baseY - h * 0.02), QPointF(cx + w * 0.24, h * 0.22));
    p.setPen(QPen(QColor(120, 90, 40), 1.5));
    // The glow fades from opaque yellow at its centre to fully transparent at its rim, so the
    // lantern seems to shine over the background.
    QRadialGradient glow(QPointF(cx + w * 0.24, h * 0.24), w * 0.12);
    glow.setColorAt(0, QColor(255, 236, 150));
    glow.setColorAt(1, QColor(255, 236, 150, 0));
    p.setBrush(glow);
    p.drawEllipse(QPointF(cx + w * 0.24, h * 0.24), w * 0.12, w * 0.12);
    p.setBrush(QColor(250, 210, 90));
    p.drawRect(QRectF(cx + w * 0.21, h * 0.21, w * 0.06, h * 0.06));
    p.setPen(QPen(QColor(90, 70, 50), 2));
    p.setBrush(Qt::NoBrush);
    // The frame is drawn last so that it lies on top of everything painted before it.
    p.drawRect(QRectF(0.5, 0.5, w - 1, h - 1));
    return pixmap;
}

// Columns per ability tab: enough that the largest tab fits without a
// scroll bar in the dialog's fixed height.
constexpr int kAbilityColumns = 4;

} // namespace

TQueryBuilderBox::TQueryBuilderBox(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("QueryBuilderBox"));
    setWindowTitle(QStringLiteral("Astravel\u00AE Miniature Query Builder"));
    // A fixed border with the system menu and minimise only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The dialog font is set before any child is created, so every later widget, and the small
    // credit font, starts from Verdana at 8 points.
    QFont verdana = qv::NamedFont(QStringLiteral("Verdana"));
    verdana.setPointSize(8);
    setFont(verdana);

    // The choices scroll on a screen too small for them; the search phrase
    // and the buttons below them stay in view.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 8);
    outer->setSpacing(6);
    // Everything added to body scrolls, while widgets added straight to outer, namely the phrase
    // row and the buttons, stay below the scrolling area.
    QWidget* body = ScrollingBody(this, outer);
    // The area that scrolls the choices is no control of its own: the
    // focus, and Tab, go to the boxes in it.
    if (auto* area = findChild<QWidget*>(QStringLiteral("ScrollingBody")))
        area->setFocusPolicy(Qt::NoFocus);
    auto* root = new QVBoxLayout(body);
    root->setContentsMargins(8, 6, 8, 0);
    root->setSpacing(6);

    auto* title = new QLabel(QStringLiteral("Build Custom Query"), this);
    title->setObjectName(QStringLiteral("TitleLabel"));
    QFont titleFont = verdana;
    titleFont.setPointSize(14);
    titleFont.setBold(true);
    title->setFont(titleFont);
    root->addWidget(title);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    top->addWidget(buildSetGroup());
    auto* middle = new QVBoxLayout;
    middle->setSpacing(6);
    middle->addWidget(buildFactionGroup());
    middle->addWidget(buildTypeGroup());
    middle->addStretch(1);
    top->addLayout(middle);
    auto* right = new QVBoxLayout;
    right->setSpacing(6);
    right->addWidget(buildPictureColumn());
    right->addWidget(buildRangeGroup());
    right->addWidget(buildMatchGroup());
    right->addStretch(1);
    top->addLayout(right, 1);
    root->addLayout(top);

    // A stretch factor of 1 lets the ability tabs take up any extra height.
    root->addWidget(buildAbilityGroup(), 1);

    auto* bottom = new QHBoxLayout;
    auto* phrase = new QVBoxLayout;
    phrase->setSpacing(2);
    auto* phraseLabel = new QLabel(QStringLiteral("Search Phrase (3 chars min, 64 chars max)"), this);
    phraseLabel->setObjectName(QStringLiteral("SearchPhraseLabel"));
    SearchPhraseBox = new QLineEdit(this);
    SearchPhraseBox->setObjectName(QStringLiteral("SearchPhraseBox"));
    // The edit stops typing at QueryPhraseMaxLength characters. The lower limit shown in the label
    // is not applied by this widget.
    SearchPhraseBox->setMaxLength(QueryPhraseMaxLength);
    phraseLabel->setBuddy(SearchPhraseBox);
    phrase->addWidget(phraseLabel);
    phrase->addWidget(SearchPhraseBox);
    bottom->addLayout(phrase, 1);
    bottom->addSpacing(24);
    ExecuteButton = new QPushButton(QStringLiteral("Execute"), this);
    ExecuteButton->setObjectName(QStringLiteral("ExecuteButton"));
    // As the default button, Execute is pressed by Enter from any control that does not use that
    // key itself.
    ExecuteButton->setDefault(true);
    CloseButton = new QPushButton(QStringLiteral("Nevermind"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    for (QPushButton* b : {ExecuteButton, CloseButton}) {
        b->setMinimumSize(96, 28);
        bottom->addWidget(b, 0, Qt::AlignBottom);
    }
    bottom->setContentsMargins(8, 0, 8, 0);
    outer->addLayout(bottom);

    connect(ExecuteButton, &QPushButton::clicked, this, &TQueryBuilderBox::ExecuteButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &TQueryBuilderBox::CloseButtonClick);

    // The size is set after all the groups exist, so it applies to the finished layout.
    SetFormSize(this, QSize(767, 758));

    // Key preview: the dialog sees every key before the control that has
    // the focus.
    installEventFilter(this);
    // Only widgets that exist at this point get the filter, so it has to run after every build
    // step. Widgets created later do not pass keys through it.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

QWidget* TQueryBuilderBox::buildSetGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Select Set(s) (Ctrl+Alt+S to toggle)"), this);
    group->setObjectName(QStringLiteral("SetGroupBox"));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    int row = 0;
    // Every set box starts ticked, and m_SetBoxes follows the order of QuerySetBoxes, as
    // GetSetMask requires.
    for (const QueryBoxRow& r : QuerySetBoxes()) {
        auto* logo = new QLabel(group);
        logo->setFixedSize(18, 18);
        logo->setPixmap(MakeSetIcon(QString::fromUtf8(r.Caption), 18));
        QCheckBox* box = makeBox(group, r.ObjectName, r.Caption);
        box->setChecked(true);
        grid->addWidget(logo, row, 0);
        grid->addWidget(box, row, 1);
        m_SetBoxes.append(box);
        ++row;
    }
    return group;
}

QWidget* TQueryBuilderBox::buildFactionGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Select Faction(s) (Ctrl+Alt+F to toggle)"), this);
    group->setObjectName(QStringLiteral("FactionGroupBox"));
    auto* grid = new QGridLayout(group);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);
    // One pixmap is made for every faction icon, and each box picks its own by the image index
    // looked up from its caption. QList::value returns an empty pixmap when that index is out of
    // range.
    const QList<QPixmap> icons = MakeFactionImages(18);
    int row = 0;
    for (const QueryBoxRow& r : QueryFactionBoxes()) {
        auto* icon = new QLabel(group);
        icon->setFixedSize(18, 18);
        icon->setPixmap(icons.value(FactionColorTable(QString::fromUtf8(r.Caption)).ImageIndex));
        QCheckBox* box = makeBox(group, r.ObjectName, r.Caption);
        box->setChecked(true);
        grid->addWidget(icon, row, 0);
        grid->addWidget(box, row, 1);
        m_FactionBoxes.append(box);
        ++row;
    }
    return group;
}

QWidget* TQueryBuilderBox::buildTypeGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Select Type && Size"), this);
    group->setObjectName(QStringLiteral("TypeGroupBox"));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 6);
    TheTypePageControl = new QTabWidget(group);
    TheTypePageControl->setObjectName(QStringLiteral("TheTypePageControl"));
    // The lambda adds one tab page and appends its boxes to the list passed by reference, so each
    // tab fills its own member list in row order.
    auto addPage = [this](const char* name, const QString& caption, std::span<const QueryBoxRow> rows,
                          QList<QCheckBox*>& boxes) {
        auto* page = new QWidget(TheTypePageControl);
        page->setObjectName(QString::fromLatin1(name));
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(8, 6, 8, 6);
        grid->setVerticalSpacing(2);
        int i = 0;
        for (const QueryBoxRow& r : rows) {
            QCheckBox* box = makeBox(page, r.ObjectName, r.Caption);
            box->setChecked(true);
            // Two columns, filled top to bottom.
            const int perColumn = int(rows.size() + 1) / 2;
            grid->addWidget(box, i % perColumn, i / perColumn);
            boxes.append(box);
            ++i;
        }
        // A stretch on the empty row after the last box keeps the boxes packed at the top of the
        // page.
        grid->setRowStretch(grid->rowCount(), 1);
        TheTypePageControl->addTab(page, caption);
    };
    // The Type tab is added first, at index 0, and Size second, at index 1. focusFailedGroup finds
    // these pages by each box's parent widget.
    addPage("TypeTabSheet", QStringLiteral("Type"), QueryRarityBoxes(), m_RarityBoxes);
    addPage("SizeTabSheet", QStringLiteral("Size"), QueryBaseBoxes(), m_BaseBoxes);
    TheTypePageControl->setCurrentIndex(0);
    layout->addWidget(TheTypePageControl);
    return group;
}

QWidget* TQueryBuilderBox::buildRangeGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Miniature Range"), this);
    group->setObjectName(QStringLiteral("RangeGroupBox"));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(8, 4, 8, 6);
    layout->setSpacing(2);
    AllMinisRadio = new QRadioButton(QStringLiteral("All Miniatures"), group);
    AllMinisRadio->setObjectName(QStringLiteral("AllMinisRadio"));
    OwnedMinisRadio = new QRadioButton(QStringLiteral("Owned Miniatures"), group);
    OwnedMinisRadio->setObjectName(QStringLiteral("OwnedMinisRadio"));
    NotOwnedMinisRadio = new QRadioButton(QStringLiteral("Not Owned Miniatures"), group);
    NotOwnedMinisRadio->setObjectName(QStringLiteral("NotOwnedMinisRadio"));
    // The three radios share the group as their parent, so they are auto-exclusive. FormShow later
    // overrides which one is chosen and which are enabled.
    for (QRadioButton* r : {AllMinisRadio, OwnedMinisRadio, NotOwnedMinisRadio})
        layout->addWidget(r);
    AllMinisRadio->setChecked(true);
    return group;
}

QWidget* TQueryBuilderBox::buildMatchGroup()
{
    auto* group = new QGroupBox(this);
    group->setObjectName(QStringLiteral("MatchGroupBox"));
    auto* layout = new QHBoxLayout(group);
    layout->setContentsMargins(8, 4, 8, 4);
    OrThemRadioButton = new QRadioButton(QStringLiteral("Or"), group);
    OrThemRadioButton->setObjectName(QStringLiteral("OrThemRadioButton"));
    OrThemRadioButton->setToolTip(QStringLiteral("Miniatures with any of the ticked abilities"));
    AndThemRadioButton = new QRadioButton(QStringLiteral("And"), group);
    AndThemRadioButton->setObjectName(QStringLiteral("AndThemRadioButton"));
    AndThemRadioButton->setToolTip(QStringLiteral("Miniatures with all of the ticked abilities"));
    layout->addWidget(OrThemRadioButton);
    layout->addWidget(AndThemRadioButton);
    layout->addStretch(1);
    // Or is the starting choice. Only the And button is read later, so And unchecked means
    // any-match.
    OrThemRadioButton->setChecked(true);
    return group;
}

QWidget* TQueryBuilderBox::buildAbilityGroup()
{
    auto* group = new QGroupBox(QStringLiteral("Select Special Abilities/Characteristics"), this);
    group->setObjectName(QStringLiteral("AbilityGroupBox"));
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);

    TheAbilityPageControl = new QTabWidget(group);
    TheAbilityPageControl->setObjectName(QStringLiteral("TheAbilityPageControl"));
    QList<QGridLayout*> grids;
    QList<int> counts;
    // The pages are added in AbilityTabs order, so each row's Tab value is both the page index and
    // the index into grids and counts.
    for (const AbilityTab& tab : AbilityTabs()) {
        auto* page = new QWidget(TheAbilityPageControl);
        page->setObjectName(QString::fromLatin1(tab.ObjectName));
        auto* grid = new QGridLayout(page);
        grid->setContentsMargins(8, 6, 8, 4);
        grid->setVerticalSpacing(0);
        grid->setHorizontalSpacing(10);
        grids.append(grid);
        counts.append(0);
        TheAbilityPageControl->addTab(page, QString::fromLatin1(tab.Caption));
    }
    int tabSizes[AbilityTabCount] = {};
    // The first pass counts how many boxes each tab holds, so the number of rows per column is
    // known before any box is placed.
    for (const AbilityBitRow& r : AbilityBitTable())
        ++tabSizes[r.Tab];
    for (const AbilityBitRow& r : AbilityBitTable()) {
        QWidget* page = TheAbilityPageControl->widget(r.Tab);
        QCheckBox* box = makeBox(page, r.ObjectName, r.Caption);
        // Screen order: column by column from the left, top to bottom.
        const int perColumn = (tabSizes[r.Tab] + kAbilityColumns - 1) / kAbilityColumns;
        const int i = counts[r.Tab]++;
        grids[r.Tab]->addWidget(box, i % perColumn, i / perColumn);
        // Appending in AbilityBitTable order keeps box i paired with table row i, which
        // tickedAbilityBits depends on.
        m_AbilityBoxes.append(box);
    }
    for (QGridLayout* grid : grids) {
        grid->setRowStretch(grid->rowCount(), 1);
        // Equal stretch on all four columns spreads them across the page width even when a column
        // is short.
        for (int c = 0; c < kAbilityColumns; ++c)
            grid->setColumnStretch(c, 1);
    }
    TheAbilityPageControl->setCurrentIndex(0);
    layout->addWidget(TheAbilityPageControl, 1);

    auto* row = new QHBoxLayout;
    auto* note = new QLabel(QStringLiteral("*Leaving all special abilities unchecked removes it as a query filter."), group);
    note->setObjectName(QStringLiteral("AbilityNoteLabel"));
    QFont italic = note->font();
    italic.setItalic(true);
    note->setFont(italic);
    row->addWidget(note, 1);
    auto* checkAll = new QPushButton(QStringLiteral("Check All"), group);
    checkAll->setObjectName(QStringLiteral("CheckAllButton"));
    auto* uncheckAll = new QPushButton(QStringLiteral("Uncheck All"), group);
    uncheckAll->setObjectName(QStringLiteral("UncheckAllButton"));
    for (QPushButton* b : {checkAll, uncheckAll}) {
        // Without auto-default, focusing these buttons does not take over Enter from Execute.
        b->setAutoDefault(false);
        b->setMinimumWidth(96);
        row->addWidget(b);
    }
    layout->addLayout(row);
    connect(checkAll, &QPushButton::clicked, this, &TQueryBuilderBox::CheckAllButtonClick);
    connect(uncheckAll, &QPushButton::clicked, this, &TQueryBuilderBox::UncheckAllButtonClick);
    return group;
}

QWidget* TQueryBuilderBox::buildPictureColumn()
{
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("PicturePanel"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto* picture = new QLabel(column);
    picture->setObjectName(QStringLiteral("MiniatureImage"));
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(miniaturePicture(QSize(170, 200)));
    layout->addWidget(picture);
    // This copies the dialog font, which is already Verdana, and only shrinks it to 7 points for
    // the credit lines.
    QFont small = font();
    small.setPointSize(7);
    const char* credits[2][2] = {{"CreditLabel1", "A Sallow Reach wayfinder"},
                                 {"CreditLabel2", "painted by the Quorvex studio"}};
    for (const auto& c : credits) {
        auto* label = new QLabel(QString::fromLatin1(c[1]), column);
        label->setObjectName(QString::fromLatin1(c[0]));
        label->setAlignment(Qt::AlignCenter);
        label->setFont(small);
        layout->addWidget(label);
    }
    return column;
}

// ---- Execute ---------------------------------------------------------------------

bool TQueryBuilderBox::Execute(bool nothingOwned, int ownership, int allowedFactions, MiniatureQuery& query)
{
    // The caller's limits are stored first because FormShow reads them. query is written only when
    // the dialog is accepted.
    m_NothingOwned = nothingOwned;
    m_CallerOwnership = ownership;
    m_CallerFactions = allowedFactions;
    FormShow();
    KeepOnScreen(this);
    // The window opens on its first control, the first set box.
    m_SetBoxes.first()->setFocus(Qt::OtherFocusReason);
    if (exec() != QDialog::Accepted)
        return false;
    query = Query();
    return true;
}

void TQueryBuilderBox::FormShow()
{
    const auto rows = QueryFactionBoxes();
    for (int i = 0; i < m_FactionBoxes.size(); ++i) {
        // A faction that the caller's mask allows starts ticked and clickable. Any other faction
        // starts unticked and disabled, although Ctrl+Alt+F can still tick it.
        const bool allowed = (m_CallerFactions & rows[size_t(i)].Bits) != 0;
        m_FactionBoxes.at(i)->setChecked(allowed);
        m_FactionBoxes.at(i)->setEnabled(allowed);
    }
    // Each button is chosen and enabled by its own test, in the order
    // owned, not owned, all; a later choice clears an earlier one, so -1 ends
    // with "All Miniatures" chosen and 1 with "Owned Miniatures".
    const bool owned = (m_CallerOwnership & OwnershipFilter::Owned) != 0;
    const bool notOwned = (m_CallerOwnership & OwnershipFilter::NotOwned) != 0;
    const bool all = m_CallerOwnership == OwnershipFilter::All;
    // An exact match with All wins. Otherwise the NotOwned bit is tested before the Owned bit, and
    // when neither applies no radio is chosen.
    QRadioButton* chosen = all ? AllMinisRadio : notOwned ? NotOwnedMinisRadio : owned ? OwnedMinisRadio : nullptr;
    for (QRadioButton* r : {AllMinisRadio, OwnedMinisRadio, NotOwnedMinisRadio}) {
        // Exclusivity is turned off around setChecked so that a button can be unchecked directly,
        // and so that none at all can end up checked.
        r->setAutoExclusive(false);
        r->setChecked(r == chosen);
        r->setAutoExclusive(true);
    }
    OwnedMinisRadio->setEnabled(owned);
    NotOwnedMinisRadio->setEnabled(notOwned);
    AllMinisRadio->setEnabled(all);
    // Last: with nothing owned "Owned Miniatures" is disabled whatever the
    // caller asked (it may stay chosen, so the query is still for owned
    // miniatures); otherwise it is enabled.
    OwnedMinisRadio->setEnabled(!m_NothingOwned);
}

void TQueryBuilderBox::ExecuteButtonClick()
{
    // The test and the later Query both read the widgets through Choices, so the query that is
    // built is exactly what passed the test.
    const QueryGroup failed = FirstEmptyQueryGroup(Choices());
    if (failed != QueryGroup::None) {
        // After the message, the dialog returns without accepting and stays open for the player to
        // correct the choice.
        DisplayErrorMessage(MessageId::InvalidQuery, this);
        focusFailedGroup(failed);
        return;
    }
    accept();
}

void TQueryBuilderBox::focusFailedGroup(QueryGroup group)
{
    QCheckBox* target = nullptr;
    QList<QCheckBox*> boxes;
    switch (group) {
    case QueryGroup::Factions:
        // The faction case starts from the box with this object name, not from the first box in
        // the list.
        target = findChild<QCheckBox*>(QStringLiteral("RuskarelCheckBox"));
        boxes = m_FactionBoxes;
        break;
    case QueryGroup::Sets:
        target = m_SetBoxes.first();
        boxes = m_SetBoxes;
        break;
    case QueryGroup::Rarities:
        target = m_RarityBoxes.first();
        boxes = m_RarityBoxes;
        break;
    case QueryGroup::Sizes:
        target = m_BaseBoxes.first();
        boxes = m_BaseBoxes;
        break;
    case QueryGroup::None:
        return;
    }
    // A disabled box cannot take the focus: the first enabled box of the
    // same group takes it instead.
    if (!target->isEnabled()) {
        // When every box in the group is disabled, the original target keeps its place.
        for (QCheckBox* b : boxes)
            if (b->isEnabled()) {
                target = b;
                break;
            }
    }
    // The rarity and size boxes lie on pages that may be hidden: bring the
    // page forward first so the player sees where the focus went.
    const int page = TheTypePageControl->indexOf(target->parentWidget());
    if (page >= 0)
        TheTypePageControl->setCurrentIndex(page);
    target->setFocus(Qt::OtherFocusReason);
}

void TQueryBuilderBox::CloseButtonClick() { reject(); }

void TQueryBuilderBox::CheckAllButtonClick()
{
    // Only the ability boxes change; the set, faction, type and size groups keep their ticks.
    for (QCheckBox* b : m_AbilityBoxes)
        b->setChecked(true);
}

void TQueryBuilderBox::UncheckAllButtonClick()
{
    for (QCheckBox* b : m_AbilityBoxes)
        b->setChecked(false);
}

// ---- Readers ---------------------------------------------------------------------

int TQueryBuilderBox::GetSetMask() const { return orOfTicked(m_SetBoxes, QuerySetBoxes()); }
int TQueryBuilderBox::GetFactionMask() const { return orOfTicked(m_FactionBoxes, QueryFactionBoxes()); }
int TQueryBuilderBox::GetRarityMask() const { return orOfTicked(m_RarityBoxes, QueryRarityBoxes()); }
int TQueryBuilderBox::GetBaseMask() const { return orOfTicked(m_BaseBoxes, QueryBaseBoxes()); }
int TQueryBuilderBox::GetOwnershipFilter() const
{
    // The All Miniatures radio is not read here; it is what remains when neither of the two read
    // buttons is checked.
    return OwnershipFromChoice(OwnedMinisRadio->isChecked(), NotOwnedMinisRadio->isChecked());
}
// Word 1, 2 or 3 picks which ability rows add their bits; a row whose word differs adds to no mask
// read here.
uint64_t TQueryBuilderBox::GetAbilitiesMask1() const { return tickedAbilityBits(m_AbilityBoxes, 1); }
uint64_t TQueryBuilderBox::GetAbilitiesMask2() const { return tickedAbilityBits(m_AbilityBoxes, 2); }
uint64_t TQueryBuilderBox::GetAbilitiesMask3() const { return tickedAbilityBits(m_AbilityBoxes, 3); }

// This reads every control once into a single snapshot; validation and query building both use it.
QueryChoices TQueryBuilderBox::Choices() const
{
    QueryChoices c;
    c.SetMask = GetSetMask();
    c.FactionMask = GetFactionMask();
    c.RarityMask = GetRarityMask();
    c.BaseMask = GetBaseMask();
    c.Ownership = GetOwnershipFilter();
    c.Abilities1 = GetAbilitiesMask1();
    c.Abilities2 = GetAbilitiesMask2();
    c.Abilities3 = GetAbilitiesMask3();
    c.AndChosen = AndThemRadioButton->isChecked();
    c.Phrase = SearchPhraseBox->text();
    return c;
}

MiniatureQuery TQueryBuilderBox::Query() const { return BuildMiniatureQuery(Choices()); }

// ---- Keys ------------------------------------------------------------------------

bool TQueryBuilderBox::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on widgets whose top-level window is this dialog are handled. Keys in other
    // windows, such as the help boxes, go on as usual.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->window() == this) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Returning true swallows the key, so the focused control never sees a handled shortcut.
        // Any other key falls through to the default filtering.
        if (OnKeyDownHandler(key->key(), key->modifiers()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TQueryBuilderBox::OnKeyDownHandler(int key, Qt::KeyboardModifiers modifiers)
{
    // Both Ctrl and Alt must be held; other modifiers such as Shift are not checked. F1 to F3 work
    // with any modifiers.
    const bool ctrlAlt = (modifiers & Qt::ControlModifier) && (modifiers & Qt::AltModifier);
    switch (key) {
    case Qt::Key_F1:
        LaunchHelp();
        return true;
    case Qt::Key_F2:
        DisplaySelvarCounseling();
        return true;
    case Qt::Key_F3:
        DisplayFrequentlyAskedQuestions();
        return true;
    case Qt::Key_S:
        if (!ctrlAlt)
            return false;
        ToggleAllSets();
        return true;
    case Qt::Key_F:
        if (!ctrlAlt)
            return false;
        ToggleAllFactions();
        return true;
    default:
        return false;
    }
}

void TQueryBuilderBox::ToggleAllSets()
{
    // Every set box takes the new flag value, so a mixed pattern of ticks becomes all ticked or
    // all unticked on the first press.
    m_SetToggle = !m_SetToggle;
    for (QCheckBox* b : m_SetBoxes)
        b->setChecked(m_SetToggle);
}

void TQueryBuilderBox::ToggleAllFactions()
{
    // The disabled boxes too: the key can reach factions a click cannot.
    m_FactionToggle = !m_FactionToggle;
    for (QCheckBox* b : m_FactionBoxes)
        b->setChecked(m_FactionToggle);
}

// Each help key opens its own box over this dialog.
void TQueryBuilderBox::LaunchHelp() { RunBoxOver<TGlossaryOfTermsBox>(this); }
void TQueryBuilderBox::DisplaySelvarCounseling() { RunBoxOver<TSelvarCounselingBox>(this); }
void TQueryBuilderBox::DisplayFrequentlyAskedQuestions() { RunBoxOver<TFrequentlyAskedQuestionsBox>(this); }

#include "moc_QueryBuilderBox.cpp"
