#include "collection/CollectionListBox.h"

#include "catalogue/CatalogueStore.h"

#include "ui/CardStyle.h"
#include "ui/SplashDialog.h"
#include "model/CodeTables.h"
#include "model/Utilities.h"
#include "platform/QvApplication.h"
#include "ui/WindowUtilities.h"
#include "platform/TListView.h"

#include <QApplication>
#include <QEvent>
#include <QShowEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kMaxListWidth = 850;

QFont pixelFont(const QString& family, int pixels, bool bold, bool italic = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QFont& font, Qt::Alignment align)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(align);
    label->setAutoFillBackground(true);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}

QString shortHint(const QString& hint) { return hint.section(QLatin1Char('|'), 0, 0); }
QString longHint(const QString& hint)
{
    return hint.contains(QLatin1Char('|')) ? hint.section(QLatin1Char('|'), 1) : hint;
}

} // namespace

QPixmap LoadMiniaturePicture(const TMiniatureData& record)
{
    QPixmap picture;
    try {
        if (record.IsCustom || record.IsDynamic)
            LoadJpegFromFile(record.CharacterJPGImage, &picture);
        else
            LoadJpegFromResource(record.CharacterJPGImage, &picture);
    } catch (const std::exception& e) {
        qv::showExceptionBox(QString::fromUtf8(e.what()));
        picture = QPixmap();
    }
    return picture;
}

QStringList MiniatureStatLabels()
{
    return {QStringLiteral("TheHitPointsBox"), QStringLiteral("TheDefenseBox"),
            QStringLiteral("TheAttackBox"), QStringLiteral("TheDamageBox")};
}

const QList<CollectionSetChoice>& CollectionSetChoices()
{
    static const QList<CollectionSetChoice> sets{
        {"CalderuneMMItem", "Calderune", "CalderuneButton", SetIDBits::Calderune},
        {"PellaricMMItem", "Pellaric", "PellaricButton", SetIDBits::Pellaric},
        {"TolvaranMMItem", "Tolvaran", "TolvaranButton", SetIDBits::Tolvaran},
        {"MyrkesselMMItem", "Myrkessel", "MyrkesselButton", SetIDBits::Myrkessel},
        {"WistravenMMItem", "Wistraven", "WistravenButton", SetIDBits::Wistraven},
        {"GorvantisMMItem", "Gorvantis", "GorvantisButton", SetIDBits::Gorvantis},
        {"SethmireMMItem", "Sethmire", "SethmireButton", SetIDBits::Sethmire},
        {"IxenvaleMMItem", "Ixenvale", "IxenvaleButton", SetIDBits::Ixenvale},
        {"UrvessinMMItem", "Urvessin", "UrvessinButton", SetIDBits::Urvessin},
        {"DRUMO1MMItem", "Drummoral", "DRUMO1Button", SetIDBits::Drummoral},
        {"NethrisseMMItem", "Nethrisse", "NethrisseButton", SetIDBits::Nethrisse},
        {"ObrastynMMItem", "Obrastyn", "ObrastynButton", SetIDBits::Obrastyn},
        {"LirrenholdMMItem", "Lirrenhold", "LirrenholdButton", SetIDBits::Lirrenhold},
        {"CaltherynMMItem", "Caltheryn", "CaltherynButton", SetIDBits::Caltheryn},
        {"YarlondeMMItem", "Yarlonde", "YarlondeButton", SetIDBits::Yarlonde},
        {"VelkarroMMItem", "Velkarro", "VelkarroButton", SetIDBits::Velkarro},
    };
    return sets;
}

const QList<CollectionFactionChoice>& CollectionFactionChoices()
{
    static const QList<CollectionFactionChoice> factions{
        {"OrrinthMMItem", "Orrinth", "OrrinthButton", FactionIndex::Orrinth, FactionIDBits::Orrinth},
        {"VeskaranMMItem", "Veskaran", "VeskaranButton", FactionIndex::Veskaran, FactionIDBits::Veskaran},
        {"KastovelMMItem", "Kastovel", "KastovelButton", FactionIndex::Kastovel, FactionIDBits::Kastovel},
        {"AldrevinMMItem", "Aldrevin", "AldrevinButton", FactionIndex::Aldrevin, FactionIDBits::Aldrevin},
        {"DravikMMItem", "Dravik", "DravikButton", FactionIndex::Dravik, FactionIDBits::Dravik},
        {"MorrakMMItem", "Morrak", "MorrakButton", FactionIndex::Morrak, FactionIDBits::Morrak},
        {"KholvarisMMItem", "Kholvaris", "KholvarisButton", FactionIndex::Kholvaris, FactionIDBits::Kholvaris},
        {"VorkellanMMItem", "Vorkellan", "VorkellanButton", FactionIndex::Vorkellan, FactionIDBits::Vorkellan},
        {"SarnethiMMItem", "Sarnethi", "SarnethiButton", FactionIndex::Sarnethi, FactionIDBits::Sarnethi},
        {"RuskarelMMItem", "Ruskarel", "RuskarelButton", FactionIndex::Ruskarel, FactionIDBits::Ruskarel},
    };
    return factions;
}

TCollectionListBox::TCollectionListBox(QWidget* owner, const QString& objectName,
                                       const QString& caption, const QList<CollectionColumn>& columns,
                                       const QStringList& statLabels)
    : QDialog(owner), m_columns(columns)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setMinimumSize(800, 600);
    m_FactionImages = MakeFactionImages(32);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    TheMainMenu = new QMenuBar(this);
    TheMainMenu->setObjectName(QStringLiteral("TheMainMenu"));
    outer->setMenuBar(TheMainMenu);

    TheMainToolBar = new QToolBar(this);
    TheMainToolBar->setObjectName(QStringLiteral("TheMainToolBar"));
    TheMainToolBar->setIconSize(QSize(32, 32));
    TheMainToolBar->setMovable(false);
    outer->addWidget(TheMainToolBar);

    TheMainPanel = new QWidget(this);
    TheMainPanel->setObjectName(QStringLiteral("TheMainPanel"));
    auto* mainLayout = new QHBoxLayout(TheMainPanel);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(TheMainPanel, 1);

    TheStatusBar = new QStatusBar(this);
    TheStatusBar->setObjectName(QStringLiteral("TheStatusBar"));
    TheStatusBar->setSizeGripEnabled(false);
    outer->addWidget(TheStatusBar);

    Splitter1 = new QSplitter(Qt::Horizontal, TheMainPanel);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    mainLayout->addWidget(Splitter1);

    // ---- The list
    TheListView = new TListView(Splitter1);
    TheListView->setObjectName(QStringLiteral("TheListView"));
    QFont listFont = TheListView->font();
    listFont.setPointSize(8);
    TheListView->setFont(listFont);
    TheListView->header()->setFont(listFont);
    // Small row images, so the number column shows its digits beside them.
    TheListView->setIconSize(QSize(12, 12));
    TheListView->SetSmallImages(MakeFactionIcons(16));
    for (const CollectionColumn& c : m_columns)
        TheListView->AddColumn(QString::fromLatin1(c.Caption), c.Width, c.MinWidth, c.MaxWidth);
    TheListView->setMaximumWidth(kMaxListWidth + 6);
    TheListView->setMinimumWidth(200);
    TheListView->SetCompare([this](QTreeWidgetItem* a, QTreeWidgetItem* b, int data) {
        return OnListCompare(a, b, data);
    });
    connect(TheListView, &TListView::ColumnClick, this, &TCollectionListBox::OnListColumnClick);

    // ---- The card
    TheDisplayPanel = new QFrame(Splitter1);
    TheDisplayPanel->setObjectName(QStringLiteral("TheDisplayPanel"));
    TheDisplayPanel->setFrameShape(QFrame::Panel);
    TheDisplayPanel->setFrameShadow(QFrame::Sunken);
    TheDisplayPanel->setAutoFillBackground(true);
    QPalette white = TheDisplayPanel->palette();
    white.setColor(QPalette::Window, Qt::white);
    TheDisplayPanel->setPalette(white);
    TheDisplayPanel->setMinimumWidth(300);
    Splitter1->setStretchFactor(1, 1);

    auto* card = new QVBoxLayout(TheDisplayPanel);
    card->setContentsMargins(2, 4, 2, 2);
    card->setSpacing(0);
    TheCharacterImage = new QLabel(TheDisplayPanel);
    TheCharacterImage->setObjectName(QStringLiteral("TheCharacterImage"));
    TheCharacterImage->setFixedHeight(168);
    TheCharacterImage->setAlignment(Qt::AlignCenter);
    card->addWidget(TheCharacterImage);
    const QFont creditFont = pixelFont(QStringLiteral("Verdana"), 10, false);
    const char* credits[2][2] = {
        {"TheCreditLabel1", "Pictures are the property of Astravel Games"},
        {"TheCreditLabel2", "and are shown here with their kind permission."},
    };
    for (const auto& c : credits) {
        auto* l = new QLabel(QString::fromLatin1(c[1]), TheDisplayPanel);
        l->setObjectName(QString::fromLatin1(c[0]));
        l->setFont(creditFont);
        l->setAlignment(Qt::AlignCenter);
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, QColor(96, 96, 96));
        l->setPalette(lp);
        card->addWidget(l);
    }
    card->addSpacing(4);

    TheCardPanel = new QWidget(TheDisplayPanel);
    TheCardPanel->setObjectName(QStringLiteral("TheCardPanel"));
    TheCardPanel->setAutoFillBackground(true);
    TheCardPanel->setPalette(white);
    TheCardPanel->setMinimumHeight(260);
    card->addWidget(TheCardPanel, 1);

    TheStatsShape = new TRoundedShape(TheCardPanel);
    TheStatsShape->setObjectName(QStringLiteral("TheStatsShape"));
    TheNameBox = new TCardNameBox(TheCardPanel);
    TheFactionImage = new QLabel(TheCardPanel);
    TheFactionImage->setObjectName(QStringLiteral("TheFactionImage"));
    TheFactionImage->setScaledContents(true);
    const QFont statFont = CardStatFont();
    for (const QString& name : statLabels)
        m_statLabels << makeLabel(TheCardPanel, name, statFont, Qt::AlignLeft | Qt::AlignVCenter);
    TheCostBox = makeLabel(TheCardPanel, QStringLiteral("TheCostBox"),
                           pixelFont(QStringLiteral("Verdana"), 27, false, true), Qt::AlignCenter);
    TheSetNumberBox = makeLabel(TheCardPanel, QStringLiteral("TheSetNumberBox"),
                                pixelFont(QStringLiteral("Verdana"), 16, true), Qt::AlignCenter);

    TheAbilitiesPanel = new QFrame(TheCardPanel);
    TheAbilitiesPanel->setObjectName(QStringLiteral("TheAbilitiesPanel"));
    TheAbilitiesPanel->setAutoFillBackground(true);
    QPalette grey = TheAbilitiesPanel->palette();
    grey.setColor(QPalette::Window, QColor(223, 223, 223));
    TheAbilitiesPanel->setPalette(grey);
    TheCardPanel->installEventFilter(this);

    Splitter1->setSizes({600, 420});
}

bool TCollectionListBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TheCardPanel && event->type() == QEvent::Resize) {
        const int w = TheCardPanel->width();
        const int h = TheCardPanel->height();
        TheStatsShape->setGeometry(4, 0, w - 8, 108);
        TheNameBox->setGeometry(8, 6, w - 16, 20);
        TheFactionImage->setGeometry(19, 33, 36, 36);
        const int statWidth = std::max(120, w - 85 - 70);
        for (int i = 0; i < m_statLabels.size(); ++i)
            m_statLabels[i]->setGeometry(85, 31 + 18 * i, statWidth, 17);
        TheCostBox->setGeometry(w - 58, 38, 50, 30);
        TheSetNumberBox->setGeometry(8, 72, 70, 30);
        TheAbilitiesPanel->setGeometry(4, 114, w - 8, std::max(0, h - 118));
    }
    return QDialog::eventFilter(watched, event);
}

QAction* TCollectionListBox::addMenuItem(QMenu* menu, const char* name, const QString& caption,
                                         std::function<void()> handler, const QKeySequence& shortcut)
{
    auto* action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (handler)
        connect(action, &QAction::triggered, this, [handler] { handler(); });
    menu->addAction(action);
    return action;
}

QToolButton* TCollectionListBox::addToolButton(const char* name, const QPixmap& picture,
                                               const QString& hint, std::function<void()> handler)
{
    auto* button = new QToolButton(TheMainToolBar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(39, 38);
    button->setAutoRaise(true);
    button->setToolTip(shortHint(hint));
    button->setStatusTip(longHint(hint));
    button->setProperty("hint", hint);
    connect(button, &QToolButton::clicked, this, [handler] { handler(); });
    TheMainToolBar->addWidget(button);
    return button;
}

void TCollectionListBox::addSetAndFactionChoices(QMenu* sets, QMenu* factions,
                                                 const std::function<void(int, int)>& choose)
{
    addMenuItem(sets, "AllSetsMMItem", QStringLiteral("All Sets"), [choose] { choose(-1, -1); });
    sets->addSeparator();
    for (const CollectionSetChoice& s : CollectionSetChoices()) {
        const int mask = s.SetMask;
        const QString caption = QString::fromLatin1(s.Caption);
        addMenuItem(sets, s.MenuItem, caption, [choose, mask] { choose(mask, -1); });
        addToolButton(s.Button, MakeSetIcon(caption, 32),
                      QStringLiteral("Display %1 set|Display the %1 set miniatures").arg(caption),
                      [choose, mask] { choose(mask, -1); });
    }
    addMenuItem(sets, "SupplementalMMItem", QStringLiteral("Supplemental"),
                [choose] { choose(SupplementalSets, -1); });
    addToolButton("SupplementalButton", MakeSetIcon(QStringLiteral("Supplemental"), 32),
                  QStringLiteral("Display Supplemental miniatures|Display the Supplemental miniatures"),
                  [choose] { choose(SupplementalSets, -1); });
    addToolButton("AllSetsButton", MakeSetIcon(QStringLiteral("All Sets"), 32),
                  QStringLiteral("Display all sets|Display the miniatures from all sets"),
                  [choose] { choose(-1, -1); });
    TheMainToolBar->addSeparator();

    addMenuItem(factions, "AllFactionsMMItem", QStringLiteral("All Factions"), [choose] { choose(-1, -1); });
    factions->addSeparator();
    const QList<QPixmap>& images = m_FactionImages;
    for (const CollectionFactionChoice& f : CollectionFactionChoices()) {
        const int mask = f.FactionMask;
        const QString caption = QString::fromLatin1(f.Caption);
        addMenuItem(factions, f.MenuItem, caption, [choose, mask] { choose(-1, mask); });
        addToolButton(f.Button, images.value(f.FactionId),
                      QStringLiteral("Display %1 minis|Display the %1 faction miniatures").arg(caption),
                      [choose, mask] { choose(-1, mask); });
    }
}

void TCollectionListBox::placeFromOwner(const QRect& ownerBounds, int dy, int dh)
{
    if (!ownerBounds.isValid())
        return;
    setGeometry(ownerBounds.left() + 5, ownerBounds.top() + dy,
                std::max(minimumWidth(), ownerBounds.width() - 10),
                std::max(minimumHeight(), ownerBounds.height() - dh));
}

void TCollectionListBox::ShowPleaseWait()
{
    if (!m_Splash) {
        m_Splash = new TSplashDialogBox(this);
        m_Splash->ShowPleaseWait();
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TCollectionListBox::HidePleaseWait()
{
    QApplication::restoreOverrideCursor();
    if (m_Splash) {
        m_Splash->HidePleaseWait();
        delete m_Splash;
        m_Splash = nullptr;
    }
}

void TCollectionListBox::finishFill(int factionColumn, int setColumn, int longestFaction, int longestSet)
{
    const int rows = TheListView->RowCount();
    if (rows > 0) {
        TheListView->setFocus();
        TheListView->SelectAndFocus(0);
        TheListView->SetColumnWidth(factionColumn, GetFactionColumnWidth(longestFaction));
        TheListView->SetColumnWidth(setColumn, GetSetColumnWidth(longestSet));
        // Room for the scroll bar from 30 rows on.
        const int width = std::min(kMaxListWidth,
                                   GetVisibleColumnsWidth(TheListView) + (rows >= 30 ? 18 : 0));
        TheListView->setProperty("designedWidth", width);
        const int total = Splitter1->width() > 0 ? Splitter1->width() : this->width();
        Splitter1->setSizes({width + 4, std::max(1, total - width - 4 - Splitter1->handleWidth())});
    } else {
        clearCard();
    }
    TheListView->EndUpdate();
}

int TCollectionListBox::OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const
{
    if (!item1 || !item2 || m_SortColumn < 0 || m_SortColumn >= m_columns.size())
        return 0;
    return CompareListCells(m_columns[m_SortColumn].Sort, item1->text(m_SortColumn),
                            item2->text(m_SortColumn), data);
}

void TCollectionListBox::OnListColumnClick(int column)
{
    m_SortColumn = column;
    const int flag = TheListView->ColumnTag(column) == 0 ? 1 : 0;
    TheListView->SetColumnTag(column, flag);
    TheListView->SortByColumn(column, flag);
}

void TCollectionListBox::showCardPicture(const QPixmap& picture)
{
    if (picture.isNull()) {
        TheCharacterImage->clear();
        return;
    }
    const int h = TheCharacterImage->height() > 0 ? TheCharacterImage->height() : 168;
    const int w = TheCharacterImage->width() > 0 ? TheCharacterImage->width() : picture.width();
    if (picture.height() > h || picture.width() > w)
        TheCharacterImage->setPixmap(picture.scaled(w, h, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        TheCharacterImage->setPixmap(picture);
}

void TCollectionListBox::setCardColour(const QColor& colour, const QList<QLabel*>& labels)
{
    TheStatsShape->SetBrushColor(colour);
    for (QLabel* l : labels) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::Window, colour);
        l->setPalette(pal);
    }
}

void TCollectionListBox::fillMiniatureCard(const TMiniatureData& record, const TMiniatureList& list)
{
    TheNameBox->setText(record.Name);
    TheCostBox->setText(QString::number(record.PlayCost));
    TheSetNumberBox->setText(QString::number(record.Number) + QLatin1Char('/')
                             + QString::number(CountSetMembers(&list, &record)));
    TheFactionImage->clear();
    showCardPicture(LoadMiniaturePicture(record));
    statLabel(0)->setText(CardHitPointsText(record.HitPoints));
    statLabel(1)->setText(CardDefenseText(record.Defense));
    statLabel(2)->setText(CardAttackText(record.Attack));
    statLabel(3)->setText(CardDamageText(record.Damage));
    const FactionStyle style = FactionColorTable(record.Faction);
    TheFactionImage->setPixmap(m_FactionImages.value(style.ImageIndex));
    setCardColour(ColorFromBgr(style.Color), {statLabel(0), statLabel(1), statLabel(2), statLabel(3),
                                              TheNameBox, TheCostBox, TheSetNumberBox});
    TheStatusBar->showMessage(record.FlavorText);
}

void TCollectionListBox::clearMiniatureCard()
{
    TheNameBox->clear();
    TheCostBox->clear();
    TheSetNumberBox->clear();
    TheFactionImage->clear();
    showCardPicture(QPixmap());
    statLabel(0)->setText(EmptyHitPointsText());
    statLabel(1)->setText(EmptyDefenseText());
    statLabel(2)->setText(EmptyAttackText());
    statLabel(3)->setText(EmptyDamageText());
}

void TCollectionListBox::runOnStore(const QString& machineName, CatalogueStore& store,
                                    const QRect& ownerBounds)
{
    m_MachineName = machineName;
    m_Store = &store;
    connect(&store, &CatalogueStore::aboutToReload, this, &TCollectionListBox::dropRows);
    connect(&store, &CatalogueStore::miniatureAboutToBeRemoved, this, &TCollectionListBox::dropRows);
    placeFromOwner(ownerBounds);
    exec();
    disconnect(&store, nullptr, this, nullptr);
}

void TCollectionListBox::dropRows()
{
    TheListView->ClearRows();
    clearCard();
    m_Store = nullptr;
    reject();
}

void TCollectionListBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
}
