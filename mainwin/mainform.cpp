#include "mainwin/mainform.h"

#include "catalogue/CatalogueStore.h"
#include "custom/CustomBuilderLauncher.h"
#include "custom/CustomBuilderRules.h"
#include "ui/CardStyle.h"
#include "ui/MiniatureRows.h"
#include "model/MiniatureList.h"
#include "ui/RunBox.h"
#include "ui/SplashDialog.h"
#include "model/CodeTables.h"
#include "model/CollectionRules.h"
#include "model/CustomFiles.h"
#include "model/RegistryFunctions.h"
#include "model/Settings.h"
#include "model/Utilities.h"
#include "ui/WindowUtilities.h"
#include "platform/files/AtomicFile.h"
#include "platform/widgets/Dialogs.h"
#include "platform/app/QvApplication.h"
#include "platform/store/Registry.h"
#include "platform/files/Resources.h"
#include "platform/system/SystemInfo.h"
#include "platform/markup/THtmlLite.h"
#include "platform/widgets/TListView.h"
#include "squads/SampleSquads.h"
#include "squads/SquadStorage.h"
#include "squads/SquadViewerBox.h"
#include "squads/builder/SquadBuilderLauncher.h"
#include "collection/AVAboutBox.h"
#include "collection/ExportInfoBox.h"
#include "collection/InventoryOverviewBox.h"
#include "platform/files/CompactBytes.h"
#include "collection/MercaviaBox.h"
#include "collection/VoidclashBox.h"
#include "collection/OpenBoosterBox.h"
#include "model/BoosterDraw.h"
#include "mainwin/RegistryTransfer.h"
#include "platform/files/IniFile.h"
#include "collection/FrequentlyAskedQuestionsBox.h"
#include "collection/GlossaryOfTermsBox.h"
#include "collection/HotKeysHelpBox.h"
#include "collection/MediaBox.h"
#include "collection/StoredCounts.h"
#include "collection/MiniCompareBox.h"
#include "collection/QueryBuilderBox.h"
#include "collection/QuickStartBox.h"
#include "collection/SelvarCounselingBox.h"
#include "platform/system/FontFamilies.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QSplitter>
#include <QStatusBar>
#include <QScopeGuard>
#include <QTimer>
#include <exception>
#include <memory>

namespace {

constexpr int kDesignWidth = 1123;
constexpr int kDesignHeight = 568;
constexpr int kCardColourDefault = 7756644;

// What the please-wait box says while another program holds the store;
// purpose, when given, says what the wait is for (", to keep ...").
QString storeBusyText(const QString& purpose = QString())
{
    return QStringLiteral("Another program, such as the registry editor, is using the collection store. Waiting up "
                          "to %1 seconds for it to let go%2...")
        .arg(qv::RegistryStore::busyTimeout() / 1000.0, 0, 'g', 3)
        .arg(purpose);
}

} // namespace

// ============================================================================
// Construction
// ============================================================================

TForm1::TForm1(QWidget* owner)
    : QMainWindow(owner)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Form1"));
    setWindowIcon(QIcon(SplashPicture()));
    setFont(qv::NamedFont(QStringLiteral("MS Sans Serif")));
    setMinimumSize(798, 568);
    resize(kDesignWidth, kDesignHeight);

    m_ExePath = qv::applicationDirectory();
    if (!m_ExePath.endsWith(QLatin1Char('/')))
        m_ExePath += QLatin1Char('/');
    m_UserDataPath = qv::userDataDirectory() + QLatin1Char('/');
    m_MachineName = GetMachineName();
    m_Store = new CatalogueStore(this);
    m_DataList = &m_Store->Miniatures();
    m_StarshipList = &m_Store->Starships();
    m_MediaList = &m_Store->Media();

    ListViewImageList = MakeFactionIcons(14);
    FactionImageList = MakeFactionImages(32);

    TheMainTimer = new QTimer(this);
    TheMainTimer->setObjectName(QStringLiteral("TheMainTimer"));
    TheMainTimer->setInterval(750);
    connect(TheMainTimer, &QTimer::timeout, this, &TForm1::OnMainTimer);

    buildList();
    buildCard();
    buildMenus();
    buildToolBars();
    followStore();

    TheSplitter = new QSplitter(Qt::Horizontal, this);
    TheSplitter->setObjectName(QStringLiteral("TheSplitter"));
    TheSplitter->setChildrenCollapsible(false);
    TheSplitter->addWidget(TheListView);
    TheSplitter->addWidget(TheDisplayPanel);
    TheSplitter->setStretchFactor(0, 0);
    TheSplitter->setStretchFactor(1, 1);
    setCentralWidget(TheSplitter);

    TheStatusBar = new QStatusBar(this);
    TheStatusBar->setObjectName(QStringLiteral("TheStatusBar"));
    setStatusBar(TheStatusBar);
    m_SquadNote = new QLabel(TheStatusBar);
    m_SquadNote->setObjectName(QStringLiteral("SquadMembersNotShownLabel"));
    // A narrow window cuts the note short rather than grow for it; the tip
    // holds it whole.
    m_SquadNote->setMinimumWidth(1);
    m_SquadNote->hide();
    TheStatusBar->addPermanentWidget(m_SquadNote);

    // Hot keys are seen before the focused control.
    qApp->installEventFilter(this);
    ClearCard();
    setCardColour(kCardColourDefault);
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    FormDestroy();
}

// ============================================================================
// Start-up, settings and language
// ============================================================================

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shown again after a close: the destruction keeps what it shows then.
    m_settingsDoneAtClose = false;
    if (!m_shown) {
        m_shown = true;
        {
            m_starting = true;
            const auto started = qScopeGuard([this] { m_starting = false; });
            FormShow();
        }
        // A close asked for during the start is done now, once the run's
        // own loop turns: a close before it would leave a run that never
        // ends, with no window to show.
        if (m_closeHeldAtStart)
            QTimer::singleShot(0, this, [this] {
                if (isVisible())
                    close();
            });
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The start lets events through while its please-wait box paints, so a
    // close can arrive while the catalogue still loads. It waits for the
    // start to end: then the window holds the bounds and columns the player
    // is shown, and the close keeps them as any close does.
    if (m_starting) {
        m_closeHeldAtStart = true;
        event->ignore();
        return;
    }
    Q_EMIT Closing();
    // What the destruction would write is written now, while the window is
    // still there to show a wait for another program and to ask about what
    // could not be written. A window never shown has nothing to keep.
    if (m_shown && !m_destroyed && !m_settingsDoneAtClose)
        saveSettingsAtClose();
    event->accept();
}

void TForm1::saveSettingsAtClose()
{
    const QString waiting = storeBusyText(QStringLiteral(", to keep this window's size and columns"));
    for (;;) {
        bool boundsSaved = false;
        bool columnsSaved = false;
        showingStoreWaits(waiting, [&](const bool&) {
            // Where the bounds could not be written the columns could not
            // be either: one wait for the other program, not two.
            boundsSaved = SaveWindowPosition();
            columnsSaved = boundsSaved && SaveColumnSettings();
        });
        if (boundsSaved && columnsSaved)
            break;
        const QString what = boundsSaved
                                 ? QStringLiteral("The columns of the list could not be saved.")
                                 : QStringLiteral("The size and place of this window and the columns of its list "
                                                  "could not be saved.");
        const QString text = what + QStringLiteral("\n\n") + RegLastError()
                             + QStringLiteral("\n\nTry again? No closes the window without saving them.");
        if (qv::messageBox(this, text, qv::applicationTitle(), qv::MbYesNo | qv::MbIconWarning) != qv::IdYes)
            break;
    }
    m_settingsDoneAtClose = true;
}

void TForm1::FormShow()
{
    QDir::setCurrent(m_ExePath);
    // A save killed at the moment its file took the target's place left its
    // temporary among the player's files. Its name is one only our saves
    // give, so whatever it stood for it goes; the player's own files, backups
    // among them, stay whatever they are called.
    qv::removeStaleTemporaries(m_UserDataPath, [](const QString&) { return true; });
    openStoreAtStart();
    LoadSettings();
    LocalizeColumnCaptions();
    if (!LoadMiniatureData()) {
        // A load that failed part-way has said so and is closing the window.
        if (!m_LoadFailed) {
            DisplayErrorMessage(MessageId::AllocationError, this);
            QTimer::singleShot(0, this, &QWidget::close);
        }
        return;
    }
    UpdateCaption();
    // A store the load found shut would make each write wait for it again;
    // the sample squads are installed at a start that has it.
    if (!m_StoreShutAtLoad)
        InstallSampleSquads();
    RestoreWindowPosition();
    LoadColumnSettings();
    raise();
    activateWindow();
}

void TForm1::FormDestroy()
{
    if (m_destroyed)
        return;
    m_destroyed = true;
    TheMainTimer->stop();
    TheListView->ClearRows();
    m_Store->Clear();
    m_DataList = nullptr;
    m_StarshipList = nullptr;
    m_MediaList = nullptr;
    // A window never shown has no bounds or columns of the player's to keep.
    // Nor are the defaults shown because the stored ones could not be read:
    // of those, only what the player changed is written.
    if (m_shown && !m_settingsDoneAtClose) {
        SaveWindowPosition();
        SaveColumnSettings();
    }
}

void TForm1::LoadSettings()
{
    m_Language = Settings::Language();
    EnglishMMItem->setChecked(m_Language == LanguageCodes::English);
    FrenchMMItem->setChecked(m_Language == LanguageCodes::French);
    SpanishMMItem->setChecked(m_Language == LanguageCodes::Spanish);
    m_ExcludeCustoms = Settings::ExcludeCustoms();
    m_ExcludePromos = Settings::ExcludePromos();
    m_ExcludeTavrelline = Settings::ExcludeTavrelline();
}

void TForm1::LocalizeColumnCaptions()
{
    const std::pair<int, int> captions[] = {
        {MiniatureColumn::Damage, 2100}, {MiniatureColumn::HitPoints, 2103},
        {MiniatureColumn::Defense, 2101}, {MiniatureColumn::Attack, 2102},
    };
    try {
        for (const auto& [column, id] : captions)
            TheListView->SetColumnCaption(column, GetLocalizedString(id));
    } catch (...) {
        // The captions not yet set keep their design texts.
    }
}

QString TForm1::GetLocalizedString(int id)
{
    QString text = qv::stringTableText(ShiftedStringId(id, m_Language));
    // A text is fetched into a buffer of 1023 characters: a longer one is
    // cut there, and one that fills the buffer is reported, so that a
    // string table text that outgrew it is noticed.
    constexpr int kBufferCharacters = 1023;
    if (text.size() > kBufferCharacters)
        text.truncate(kBufferCharacters);
    if (text.size() == kBufferCharacters)
        qv::messageBox(nullptr, text, QStringLiteral("Buffer Overrun"), qv::MbOk);
    if (text.isEmpty())
        text = QStringLiteral("Resource Error");
    return text;
}

void TForm1::EnglishMMItemClick()
{
    EnglishMMItem->setChecked(true);
    m_Language = LanguageCodes::English;
    Settings::SetLanguage(m_Language);
    LoadMiniatureData();
}

void TForm1::FrenchMMItemClick()
{
    FrenchMMItem->setChecked(true);
    m_Language = LanguageCodes::French;
    Settings::SetLanguage(m_Language);
    LoadMiniatureData();
}

void TForm1::SpanishMMItemClick()
{
    SpanishMMItem->setChecked(true);
    m_Language = LanguageCodes::Spanish;
    Settings::SetLanguage(m_Language);
    LoadMiniatureData();
}

void TForm1::ShowSplash()
{
    if (m_Splash)
        return;
    m_Splash = new TSplashDialogBox(this);
    m_Splash->ShowPleaseWait();
}

void TForm1::openStoreAtStart()
{
    showingStoreWaits(storeBusyText(), [](const bool& waited) {
        // The first use opens the store; one that failed before (a test's,
        // or a store shut since) is tried once more here, and waits the
        // same way.
        qv::RegistryStore& registry = qv::RegistryStore::instance();
        if (!registry.isOpen() && !waited)
            registry.ensureOpen();
    });
}

void TForm1::showingStoreWaits(const QString& what, const std::function<void(const bool& waited)>& call)
{
    using Observer = qv::RegistryStore::WaitObserver;
    const Observer shown = qv::RegistryStore::waitObserver();
    bool waited = false;
    qv::RegistryStore::setWaitObserver([&](bool waiting) {
        if (waiting && !waited) {
            waited = true;
            ShowSplash();
            m_Splash->ShowWaitingFor(what);
        }
        if (shown)
            shown(waiting);
    });
    call(waited);
    qv::RegistryStore::setWaitObserver(shown);
    CloseSplash();
}

void TForm1::CloseSplash()
{
    if (!m_Splash)
        return;
    m_Splash->HidePleaseWait();
    delete m_Splash;
    m_Splash = nullptr;
    // Where the window system gave the box the activation, take it back.
    if (isVisible() && !QApplication::activeWindow())
        activateWindow();
}

CatalogueOptions TForm1::LoadOptions()
{
    CatalogueOptions options;
    options.Language = m_Language;
    options.ExcludeCustoms = m_ExcludeCustoms;
    options.ExcludePromos = m_ExcludePromos;
    options.ExcludeTavrelline = m_ExcludeTavrelline;
    options.MachineName = m_MachineName;
    options.DataDir = m_UserDataPath;
    options.Texts = this;
    return options;
}

bool TForm1::LoadMiniatureData()
{
    if (!m_DataList)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowSplash();
    // No row and no timer may refer to a record about to be freed.
    TheListView->ClearRows();
    TheMainTimer->stop();
    try {
        m_Store->Reload(LoadOptions());
    } catch (...) {
        // A loader that fails part-way (memory running out, say) leaves a
        // catalogue the program cannot trust: take down the wait box and the
        // cursor, say so and end, as at a failed start.
        CloseSplash();
        QApplication::restoreOverrideCursor();
        m_LoadFailed = true;
        DisplayErrorMessage(MessageId::AllocationError, this);
        QTimer::singleShot(0, this, &QWidget::close);
        return false;
    }
    FillTheListView(DefaultSetMask, FactionIDBits::All, QString(), false, BaseSizeBits::All,
                    RarityBits::All, OwnershipFilter::All, AllAbilities, AllAbilities, AllAbilities);
    CloseSplash();
    // The list holds what it shows; the carried data read for the load go
    // back to the program file until something reads them again.
    qv::releaseCarriedPages();
    QApplication::restoreOverrideCursor();
    // What the load refused of the player's own files, in one box.
    if (!m_Store->LoadProblems().isEmpty())
        qv::messageBox(this, m_Store->LoadProblems().join(QStringLiteral("\n\n")), qv::applicationTitle(),
                       qv::MbOk | qv::MbIconWarning);
    // Without the store every count reads 0: the player must not take that
    // for a lost collection.
    qv::RegistryStore& registry = qv::RegistryStore::instance();
    const bool wasShut = m_StoreShutAtLoad;
    m_StoreShutAtLoad = m_Store->CountsReadWhileShut(CountedList::Miniatures);
    if (m_StoreShutAtLoad && !wasShut)
        qv::messageBox(this,
                       QStringLiteral("The collection store could not be opened, so no owned count, trade value "
                                      "or squad is shown.\n\n%1\n\nIt is tried again at your next change.")
                           .arg(registry.lastError()),
                       qv::applicationTitle(), qv::MbOk | qv::MbIconWarning);
    return true;
}

void TForm1::UpdateCaption()
{
    const QStringList version = qv::fileVersion().split(QLatin1Char('.'));
    bool okMajor = false, okMinor = false;
    const int major = version.value(0).toInt(&okMajor);
    const int minor = version.value(1).toInt(&okMinor);
    if (!okMajor || !okMinor)
        return;   // no version: the caption keeps its design text
    const QString date = QLocale::system().toString(qv::executableFileDate().date(), QLocale::ShortFormat);
    setWindowTitle(qv::applicationTitle()
                   + QString::asprintf(" %d.%d (%s) ---", major, minor, date.toUtf8().constData())
                   + QStringLiteral("  ") + m_MachineName);
}

void TForm1::RestoreWindowPosition()
{
    Settings::WindowBounds bounds;
    const bool read = Settings::ReadWindowBounds(&bounds);
    m_BoundsKnown = read || RegNothingStored();
    // Bounds no screen can have (a hand-made import may store any number)
    // count as none.
    if (read && Settings::InScreenRange(bounds)) {
        // The client area's place and size, as saved: moving the frame to
        // where the client was would creep up by the title bar each start.
        // Bounds saved on a larger screen shrink to this one's.
        setWindowState(windowState() & ~Qt::WindowMaximized);
        PlaceWindow(this, QRect(bounds.Left, bounds.Top, bounds.Width, bounds.Height));
    } else {
        // Restored from maximised, the window takes its design size, or as
        // much of it as the screen holds, centred: never a frame past the
        // screen's edge.
        resize(kDesignWidth, kDesignHeight);
        CentreOnScreen(this);
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

// A maximised window is stored as maximised (no bounds), not as a normal
// window the size of the screen.
bool TForm1::SaveWindowPosition()
{
    if (isMaximized()) {
        // Maximised because the stored bounds could not be read at the
        // start, and left so: the stored bounds were never the player's to
        // clear.
        return !m_BoundsKnown || Settings::ClearWindowBounds();
    }
    // The bounds the player gave it, also while it is minimised.
    const QRect client = normalGeometry();
    return Settings::SetWindowBounds({client.x(), client.y(), client.width(), client.height()});
}

void TForm1::DumpDataList()
{
    if (!m_DataList)
        return;
    qv::debugOutput(QStringLiteral("\n"));
    for (int i = 0; i < m_DataList->Count(); ++i) {
        const TMiniatureData* r = m_DataList->Items(i);
        if (!r)
            continue;
        qv::debugOutput(QString::asprintf("m_DataList[%d].Name = %s\n", i, r->Name.toUtf8().constData()));
        // A record without cost has no ratio; it is written as 0.
        const QString ratio = r->PlayCost != 0
                                  ? QString::number(double(r->HitPoints) / r->PlayCost, 'g', 15).left(5)
                                  : QStringLiteral("0");
        qv::debugOutput(QString::asprintf("m_DataList[%d].HP_C = %s\n", i, ratio.toUtf8().constData()));
        qv::debugOutput(QStringLiteral("\n"));
    }
}

bool TForm1::IsInventoryEmpty() const
{
    if (!m_DataList)
        return true;
    for (const auto& r : *m_DataList)
        if (r && r->InventoryCount != 0)
            return false;
    return true;
}

void TForm1::InstallSampleSquads()
{
    ::InstallSampleSquads();
}

// ============================================================================
// The card
// ============================================================================

void TForm1::TheListViewChange(QTreeWidgetItem* item)
{
    TMiniatureData* record = RowRecord(item);
    if (!record || item != TheListView->currentItem())
        return;
    TheMainTimer->stop();
    m_PictureIndex = 0;

    const QString& text = m_ViewMode == ViewMode::Description  ? record->Description
                          : m_ViewMode == ViewMode::Suggestion ? record->SquadSuggestions
                                                               : record->SpecialAbilities;
    TheAbilityText->LoadFromString(text);
    TheNameBox->setText(record->Name);
    ShowCardCost(TheCostBox, record->PlayCost);
    TheSetNumberBox->setText(QString::number(record->Number) + QLatin1Char('/')
                             + QString::number(CountSetMembers(m_DataList, record)));
    TheFactionImage->clear();

    QPixmap picture;
    if (record->IsAnimated) {
        picture = loadRecordPicture(*record, record->AnimationFrames[size_t(m_PictureIndex)]);
        ++m_PictureIndex;
    } else {
        picture = loadRecordPicture(*record, record->CharacterJPGImage);
    }
    // The error box may have let other events run; the card follows the row
    // that has the focus now.
    if (item != TheListView->currentItem() || RowRecord(item) != record)
        return;
    showCardPicture(picture);

    TheHitPointsBox->setText(CardHitPointsText(record->HitPoints));
    TheDamageBox->setText(CardDamageText(record->Damage));
    TheAttackBox->setText(CardAttackText(record->Attack));
    TheDefenseBox->setText(CardDefenseText(record->Defense));

    const FactionStyle style = FactionColorTable(record->Faction);
    TheFactionImage->setPixmap(FactionImageList.value(style.ImageIndex));
    setCardColour(style.Color);
    TheStatusBar->showMessage(record->FlavorText);
    if (record->IsAnimated)
        TheMainTimer->start();
    else
        TheMainTimer->stop();
}

void TForm1::setViewMode(int mode)
{
    m_ViewMode = mode;
    AbilityViewMMItem->setChecked(mode == ViewMode::Ability);
    AbilityViewPMItem->setChecked(mode == ViewMode::Ability);
    DescriptionViewMMItem->setChecked(mode == ViewMode::Description);
    DescriptionViewPMItem->setChecked(mode == ViewMode::Description);
    SuggestionViewMMItem->setChecked(mode == ViewMode::Suggestion);
    SuggestionViewPMItem->setChecked(mode == ViewMode::Suggestion);
    if (TheListView->hasFocus())
        TheListViewChange(TheListView->currentItem());
}

void TForm1::OnAbilityViewClick() { setViewMode(ViewMode::Ability); }
void TForm1::OnDescriptionViewClick() { setViewMode(ViewMode::Description); }
void TForm1::OnSuggestionViewClick() { setViewMode(ViewMode::Suggestion); }

void TForm1::OnMainTimer()
{
    TMiniatureData* record = RowRecord(TheListView->currentItem());
    if (!record || !record->IsAnimated) {
        TheMainTimer->stop();
        m_PictureIndex = 0;
        return;
    }
    const QString frame = record->AnimationFrames[size_t(qBound(0, m_PictureIndex, 11))];
    m_PictureIndex = m_PictureIndex > 10 ? 0 : m_PictureIndex + 1;
    QPixmap picture;
    try {
        LoadJpegFromResource(frame, &picture);
    } catch (const std::exception& e) {
        // One report, not one every tick.
        TheMainTimer->stop();
        qv::showExceptionBox(QString::fromUtf8(e.what()));
        return;
    }
    showCardPicture(picture);
}

void TForm1::InitializeTheListViewPopup()
{
    for (QAction* a : {AddtoInventoryPMItem, RemovefromInventoryPMItem, CompareMinisPMItem, AbilityViewPMItem,
                       DescriptionViewPMItem, SuggestionViewPMItem, DeleteCustomPMItem})
        a->setEnabled(false);
    const int selected = TheListView->SelCount();
    if (selected == 1) {
        const TMiniatureData* record = RowRecord(TheListView->Selected());
        if (record) {
            AddtoInventoryPMItem->setEnabled(true);
            AbilityViewPMItem->setEnabled(true);
            DescriptionViewPMItem->setEnabled(true);
            SuggestionViewPMItem->setEnabled(true);
            RemovefromInventoryPMItem->setEnabled(record->InventoryCount != 0);
            DeleteCustomPMItem->setEnabled(record->IsCustom);
        }
    } else if (selected == 2) {
        CompareMinisPMItem->setEnabled(true);
    }
}

// ============================================================================
// Hot keys
// ============================================================================

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TheListView && event->type() == QEvent::KeyPress && handleListKey(static_cast<QKeyEvent*>(event)))
        return true;
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyRelease)
        && watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        // A new key of this window. Keys of a help window opened by the one
        // handled must not count: when it closes, the key that opened it goes
        // on to this window's parents and would be taken again.
        m_keyHandled = nullptr;
    } else if (event->type() == QEvent::KeyPress && watched->isWidgetType() && event != m_keyHandled) {
        // Seen once, at the control that has the focus, before it; keys of
        // the windows this one opens are theirs. A key that goes on to the
        // parents (also after a reload moved the focus) is not seen again.
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = static_cast<QWidget*>(watched);
        if (target->window() == this && (focus ? target == focus : target == this)) {
            m_keyHandled = event;
            OnKeyDownHandler(static_cast<QKeyEvent*>(event));
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Keys of the list that the desktop gives a meaning: Shift+F10 opens the
// pop-up menu like the Menu key. (Ctrl+A and Ctrl+R are the pop-up items'
// keys, see AddPopupKeys.)
bool TForm1::handleListKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier) {
        const QTreeWidgetItem* row = TheListView->currentItem();
        const QPoint at = row ? TheListView->visualItemRect(row).center() : QPoint(8, 8);
        Q_EMIT TheListView->customContextMenuRequested(at);
        return true;
    }
    return false;
}

void TForm1::OnKeyDownHandler(QKeyEvent* event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrlAlt = (mods & Qt::ControlModifier) && (mods & Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_F1:
        DisplayGlossaryOfTerms();
        return;
    case Qt::Key_F2:
        DisplaySelvarCounseling();
        return;
    case Qt::Key_F3:
        DisplayFrequentlyAskedQuestions();
        return;
    default:
        break;
    }
    if (!ctrlAlt)
        return;
    switch (event->key()) {
    case Qt::Key_P:
        m_ExcludePromos = !m_ExcludePromos;
        Settings::SetExcludePromos(m_ExcludePromos);
        LoadMiniatureData();
        break;
    case Qt::Key_C:
        m_ExcludeCustoms = !m_ExcludeCustoms;
        Settings::SetExcludeCustoms(m_ExcludeCustoms);
        LoadMiniatureData();
        break;
    case Qt::Key_T:
        m_ExcludeTavrelline = !m_ExcludeTavrelline;
        Settings::SetExcludeTavrelline(m_ExcludeTavrelline);
        LoadMiniatureData();
        break;
    case Qt::Key_D:
        SetDebugMode(!IsDebugMode());
        if (IsDebugMode())
            DumpDataList();
        break;
    case Qt::Key_M:
        ShowHiddenPicture(m_FirstHiddenPictureShown, QStringLiteral("TOBREN_JPEG"));
        break;
    case Qt::Key_Y:
        ShowHiddenPicture(m_SecondHiddenPictureShown, QStringLiteral("LISSEL_JPEG"));
        break;
    default:
        break;
    }
}

// ============================================================================
// Inventory edits, data transfer and the booster
// ============================================================================

void TForm1::changeOwnedCount(int delta)
{
    QTreeWidgetItem* row = TheListView->Selected();
    TMiniatureData* record = RowRecord(row);
    if (!record || !StoredCountsReady(this, *m_Store, CountedList::Miniatures, [this] { LoadMiniatureData(); }))
        return;
    const int before = record->InventoryCount;
    const int after = OwnedCountAfter(before, delta);
    if (!WriteInventoryCount(m_MachineName, record->Set, record->Number, after)) {
        ShowCountNotSaved(this, record->Name, before);
        return;
    }
    record->InventoryCount = after;
    row->setText(MiniatureColumn::Have, QString::number(after));
    m_Store->NotifyMiniatureChanged(record);
}

void TForm1::AddItemToInventory() { changeOwnedCount(1); }
void TForm1::RemoveItemFromInventory() { changeOwnedCount(-1); }

bool TForm1::askQuestion(int messageId)
{
    QString text;
    LoadResourceString(messageId, &text);
    return qv::messageBox(this, text, qv::applicationTitle(),
                          qv::MbYesNo | qv::MbIconWarning | qv::MbDefButton2) == qv::IdYes;
}

void TForm1::ClearInventoryMMItemClick()
{
    if (askQuestion(MessageId::ClearInventoryQuestion))
        ClearInventory();
}

void TForm1::ClearInventory()
{
    RegDeleteKeyTree(HKEY_LOCAL_MACHINE, QString::fromLatin1(InventoryKeyPath));
    LoadMiniatureData();
}

void TForm1::DeleteCustom()
{
    QTreeWidgetItem* row = TheListView->Selected();
    TMiniatureData* record = RowRecord(row);
    if (!record || !askQuestion(MessageId::DeleteCustomQuestion))
        return;
    if (!record->IsCustom)
        return;
    try {
        // The section the record came from, which its Name need not match,
        // and no other section the file keys alike.
        QString reason;
        switch (EraseCustomMiniature(m_UserDataPath, *record, &m_Store->CustomFile(), &reason)) {
        case CustomErase::Erased:
            break;
        case CustomErase::FileChanged:
            qv::messageBox(this,
                           QStringLiteral("The custom miniature \"%1\" could not be deleted: the custom file "
                                          "has changed since it was read and no longer holds it as it was. "
                                          "Nothing was deleted.\n\n%2")
                               .arg(record->Name, QDir::toNativeSeparators(CustomMiniatureFilePath(m_UserDataPath))),
                           qv::applicationTitle(), qv::MbOk | qv::MbIconError);
            return;
        case CustomErase::Failed:
            // The file still holds the miniature, so its row stays as well,
            // and the player who said Yes learns why.
            qv::messageBox(this,
                           QStringLiteral("The custom miniature \"%1\" could not be deleted; it stays in the "
                                          "custom file.\n\n%2")
                               .arg(record->Name, reason),
                           qv::applicationTitle(), qv::MbOk | qv::MbIconError);
            return;
        }
        // The sections behind it that the file keys alike moved up a place.
        ForgetErasedSection(&m_Store->Miniatures(), *record);
        delete row;
        m_Store->RemoveMiniature(record);
    } catch (...) {
        // What was done stays done.
    }
}

void TForm1::ExportDataClick()
{
    int kind = 0;
    {
        TExportInfoBox box(this);
        if (!box.Execute(kind))
            return;
    }
    if (!RegKeyExists(ExportKeyPath(kind))) {
        DisplayErrorMessage(MessageId::ExportNotAvailable, this);
        return;
    }
    repaint();
    qv::FileDialogOptions options;
    // A name that says what the file holds, in the player's home folder or
    // the folder last used (the program's own folder is no place for the
    // player's files).
    options.directory = QDir(qv::startFolder()).filePath(ExportFileSuggestion(kind));
    options.title = QStringLiteral("Astravel® Miniature Export Data File");
    options.filter = QStringLiteral("Astravel® Miniature Data Files |*.reg;*.txt|All Files|*.*");
    options.defaultSuffix = QStringLiteral("reg");
    options.confirmOverwrite = true;
    options.pathMustExist = true;
    const QString fileName = qv::saveFileName(this, options);
    if (fileName.isEmpty())
        return;
    const RegistryTransferResult result = ExportRegistryFile(kind, fileName);
    if (!result.Succeeded())
        qv::messageBox(this, result.FailureText(QStringLiteral("Error exporting registry file")),
                       qv::applicationTitle(), qv::MbOk | qv::MbIconError);
    else
        TheStatusBar->showMessage(QStringLiteral("Exported to %1").arg(QDir::toNativeSeparators(fileName)));
}

void TForm1::ImportDataClick()
{
    qv::FileDialogOptions options;
    options.title = QStringLiteral("Astravel® Miniature Import Data File");
    options.filter = QStringLiteral("Astravel® Miniature Data Files |*.reg;*.txt|All Files|*.*");
    options.defaultSuffix = QStringLiteral("reg");
    options.directory = qv::startFolder();
    options.multiSelect = true;
    options.fileMustExist = true;
    options.pathMustExist = true;
    const QStringList files = qv::openFileNames(this, options);
    if (!files.isEmpty()) {
        // Only the first of several chosen files is imported.
        const RegistryTransferResult result = ImportRegistryFile(files.first());
        if (result.Succeeded()) {
            LoadMiniatureData();
            TheStatusBar->showMessage(QStringLiteral("Imported %1").arg(QDir::toNativeSeparators(files.first())));
        } else
            qv::messageBox(this, result.FailureText(QStringLiteral("Error importing registry file")),
                           qv::applicationTitle(), qv::MbOk | qv::MbIconError);
    }
    repaint();
}

void TForm1::Exit() { close(); }

void TForm1::OpenBoosterClick()
{
    int setMask = 0;
    bool chosen = false;
    {
        TOpenBoosterBox box(this);
        chosen = box.Execute(setMask);
    }
    if (chosen)
        showBoosterPack(setMask);
    update();
}

void TForm1::showBoosterPack(int setMask)
{
    FillTheListView(MiniatureQuery::ForSets(setMask));
    std::vector<TMiniatureData*> records;
    for (int i = 0; i < TheListView->RowCount(); ++i)
        records.push_back(RowRecord(TheListView->Row(i)));
    if (!records.empty()) {
        BoosterPack pack;
        try {
            TBoosterDraw draw;
            pack = draw.Open(setMask, records);
        } catch (...) {
            // No pack: the list shows the whole set again.
            FillTheListView(MiniatureQuery::ForSets(setMask));
            return;
        }
        std::vector<bool> keep(records.size(), false);
        for (int index : pack.Rows)
            if (index >= 0 && index < int(keep.size()))
                keep[size_t(index)] = true;
        TheListView->BeginUpdate();
        for (int i = TheListView->RowCount() - 1; i >= 0; --i)
            if (!keep[size_t(i)])
                delete TheListView->Row(i);
        TheListView->EndUpdate();
        if (TheListView->RowCount() > 0) {
            TheListView->setFocus();
            TheListView->SelectAndFocus(0);
        } else {
            ClearCard();
        }
    }
}

void TForm1::ShowHiddenPicture(bool& shownFlag, const QString& resourceName)
{
    if (!shownFlag) {
        shownFlag = true;
        QPixmap picture;
        try {
            LoadJpegFromResource(resourceName, &picture);
        } catch (const std::exception& e) {
            qv::showExceptionBox(QString::fromUtf8(e.what()));
            return;
        }
        showCardPicture(picture);
        return;
    }
    const TMiniatureData* record = RowRecord(TheListView->Selected());
    if (!record)
        return;
    shownFlag = false;
    showCardPicture(loadRecordPicture(*record, record->CharacterJPGImage));
}

// ============================================================================
// Windows of later work: bound to their items, not yet built
// ============================================================================

void TForm1::OnVoidclashClick()
{
    auto box = std::make_unique<TVoidclashBox>(this);
    box->Execute(m_MachineName, Store(), geometry(), m_ExcludePromos);
    box.reset();
    update();
}
void TForm1::LaunchInventoryOverview()
{
    auto box = std::make_unique<TInventoryOverviewBox>(this);
    box->Execute(m_MachineName, Store(), geometry());
    box.reset();
    update();
}
void TForm1::LaunchMercavia()
{
    auto box = std::make_unique<TMercaviaBox>(this);
    box->Execute(m_MachineName, Store(), geometry());
    box.reset();
    update();
}

void TForm1::SquadViewerClick()
{
    QString squadName;
    int result = SquadViewerClosed;
    {
        TSquadViewerBox box(this);
        result = box.Execute(Store(), squadName, geometry());
    }
    if (result == SquadViewerView) {
        DisplaySquad(squadName);
        SortByCost(TheListView);
    } else if (result == SquadViewerNoSquads) {
        DisplayErrorMessage(MessageId::NoSavedSquads, this);
    }
    update();
}

void TForm1::LaunchSquadBuilder()
{
    RunSquadBuilder(this, Store(), [this] { return IsInventoryEmpty(); }, m_ExcludeTavrelline, geometry());
    update();
}

void TForm1::LaunchCustomBuilder()
{
    RunCustomBuilder(this, m_UserDataPath, [this] { LoadMiniatureData(); });
}

void TForm1::SaveCustomMiniature(TMiniatureData* record)
{
    if (record)
        SaveCustomMiniatureRecord(this, *record, [this] { LoadMiniatureData(); });
}

void TForm1::DeriveKeywordFlags(TMiniatureData* record)
{
    if (record)
        ::DeriveKeywordFlags(*record);
}

// The records of the two selected rows, in list order: identifiers may be
// shared, the rows' own records never are.
void TForm1::OnCompareMiniaturesPMClick()
{
    QTreeWidgetItem* first = TheListView->Selected();
    QTreeWidgetItem* second = first ? TheListView->NextSelected(first) : nullptr;
    auto box = std::make_unique<TMiniCompareBox>(this);
    box->Execute(m_DataList, RowRecord(first), RowRecord(second));
    box.reset();
    update();
}

// The query builder's result fills the list like any other filter.
void TForm1::LaunchQueryBuilder()
{
    auto box = std::make_unique<TQueryBuilderBox>(this);
    MiniatureQuery query;
    const bool ok = box->Execute(IsInventoryEmpty(), OwnershipFilter::All, FactionIDBits::All, query);
    box.reset();
    if (ok)
        FillTheListView(query);
    update();
}

// The maps' and tiles' pictures live in the resource library; without it
// there is nothing to view.
void TForm1::LaunchMediaViewer()
{
    if (!ResourceDllExists()) {
        QString text;
        LoadResourceString(MessageId::ResourceDllMissing, &text);
        qv::messageBox(this, text, qv::applicationTitle(), qv::MbOk | qv::MbIconWarning);
    } else {
        auto box = std::make_unique<TMediaBox>(this);
        box->Execute(m_MachineName, *m_Store);
    }
    update();
}

// ============================================================================
// Help and about windows
// ============================================================================

void TForm1::DisplayAboutBox() { RunBoxOver<TAVAboutBox>(this); }
void TForm1::DisplayGlossaryOfTerms() { RunBoxOver<TGlossaryOfTermsBox>(this); }
void TForm1::DisplaySelvarCounseling() { RunBoxOver<TSelvarCounselingBox>(this); }
void TForm1::DisplayFrequentlyAskedQuestions() { RunBoxOver<TFrequentlyAskedQuestionsBox>(this); }
void TForm1::DisplayHotKeys() { RunBoxOver<THotKeysHelpBox>(this); }
void TForm1::LaunchQuickStart() { RunBoxOver<TQuickStartBox>(this); }

#include "moc_mainform.cpp"
