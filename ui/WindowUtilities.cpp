#include "ui/WindowUtilities.h"

#include "model/CodeTables.h"
#include "model/Utilities.h"
#include "platform/widgets/Dialogs.h"
#include "platform/system/Process.h"
#include "platform/files/Resources.h"
#include "platform/system/SystemInfo.h"
#include "platform/widgets/TListView.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPixmap>
#include <QPointer>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>
#include <QWindow>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QWidgetAction>

#include <algorithm>

void DisplayErrorMessage(int messageId, QWidget* parent)
{
    qv::messageBox(parent, qv::stringTableText(messageId), qv::applicationTitle(),
                   MessageBoxKind::Error);
}

void DisplaySystemError(const QString& text, int systemErrorCode, QWidget* parent)
{
    qv::messageBox(parent, text + QStringLiteral(": ") + qv::systemErrorText(systemErrorCode),
                   qv::applicationTitle(), MessageBoxKind::Error);
}

int GetVisibleColumnsWidth(QTreeWidget* list)
{
    if (!list)
        return 0;
    int width = 0;
    for (int column = 0; column < list->columnCount(); ++column) {
        if (list->isColumnHidden(column))
            continue;
        const int w = list->columnWidth(column);
        if (w > 0)
            width += w;
    }
    return width;
}

int GetColumnTextLength(QTreeWidget* list, int column)
{
    if (!list || column < 0)
        return 0;
    int longest = 0;
    for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list->topLevelItem(row);
        if (item)
            longest = std::max(longest, static_cast<int>(item->text(column).size()));
    }
    return longest;
}

void SetToolHint(QWidget* widget, const QString& hint)
{
    widget->setToolTip(hint.section(QLatin1Char('|'), 0, 0));
    widget->setStatusTip(hint.contains(QLatin1Char('|')) ? hint.section(QLatin1Char('|'), 1) : hint);
    widget->setProperty("hint", hint);
}

namespace {

// A bar's entry for a button made beforehand. The bar shows the button
// itself; the menu behind the bar's "»", which lists what the bar has no
// room for, shows the entry as an item of its own with the button's picture
// and caption, and the item clicks the button. (A bar leaves a plain widget
// entry out of that menu, so a button that did not fit could not be reached.)
class ToolButtonEntry : public QWidgetAction {
public:
    ToolButtonEntry(QToolBar* bar, QToolButton* button) : QWidgetAction(bar), m_button(button), m_watched(button)
    {
        setObjectName(button->objectName() + QStringLiteral("Entry"));
        follow();
        setEnabled(!button->testAttribute(Qt::WA_ForceDisabled));
        connect(this, &QAction::triggered, button, [button] { button->click(); });
        button->installEventFilter(this);
    }

protected:
    QWidget* createWidget(QWidget* parent) override
    {
        // The bar gets the button once; a menu gets none and draws the item.
        if (m_handed || !m_button || !qobject_cast<QToolBar*>(parent))
            return nullptr;
        m_handed = true;
        m_button->setParent(parent);
        return m_button;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Compared as an object: while the button is being destroyed it is a
        // button no more, and the guarded pointer must not be read as one.
        if (watched == m_watched && qobject_cast<QToolButton*>(watched)) {
            // The button enabled or changed directly: its menu item follows.
            if (event->type() == QEvent::EnabledChange)
                setEnabled(!m_button->testAttribute(Qt::WA_ForceDisabled));
            else if (event->type() == QEvent::ToolTipChange || event->type() == QEvent::DynamicPropertyChange)
                follow();
        }
        return QWidgetAction::eventFilter(watched, event);
    }

private:
    // The item shows the button's picture, and for caption its tool tip (a
    // text-only button's text).
    void follow()
    {
        if (!m_button)
            return;
        const QString caption = m_button->toolTip().isEmpty() ? m_button->text() : m_button->toolTip();
        QString text = caption;
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        setText(text);
        setIcon(m_button->icon());
        setToolTip(m_button->toolTip());
        setStatusTip(m_button->statusTip());
    }

    QPointer<QToolButton> m_button;
    const QObject* m_watched = nullptr;   // the button, for the filter
    bool m_handed = false;
};

} // namespace

QAction* AddToolBarWidgetButton(QToolBar* bar, QToolButton* button)
{
    auto* entry = new ToolButtonEntry(bar, button);
    bar->addAction(entry);
    return entry;
}

QToolButton* AddToolBarButton(QToolBar* bar, const char* name, const QPixmap& picture, const QString& hint)
{
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(QIcon(picture));
    button->setIconSize(QSize(32, 32));
    button->setFixedSize(39, 38);
    button->setAutoRaise(true);
    SetToolHint(button, hint);
    AddToolBarWidgetButton(bar, button);
    return button;
}

namespace {

// Swallows the keys of disabled pop-up items that reach the list.
class PopupKeyFilter : public QObject {
public:
    PopupKeyFilter(const QList<QAction*>& items, QObject* parent) : QObject(parent)
    {
        for (QAction* item : items)
            m_Items.append(item);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key())));
            for (const QPointer<QAction>& item : m_Items)
                if (item && item->shortcut() == pressed)
                    return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QList<QPointer<QAction>> m_Items;
};

} // namespace

void AddPopupKeys(QWidget* owner, Qt::ShortcutContext context, const QList<QAction*>& items, QWidget* list)
{
    for (QAction* item : items) {
        item->setShortcutContext(context);
        owner->addAction(item);
    }
    if (list)
        list->installEventFilter(new PopupKeyFilter(items, list));
}

namespace {

// A rectangle's width and height counted in 64 bits: one that reaches from
// one end of int's range to the other (bounds from a file) is wider than an
// int holds, and QRect's own width() would overflow.
qint64 wideWidth(const QRect& r) { return qint64(r.right()) - r.left() + 1; }
qint64 wideHeight(const QRect& r) { return qint64(r.bottom()) - r.top() + 1; }

} // namespace

QRect FitIntoArea(const QRect& wanted, const QRect& available, const QMargins& frame)
{
    if (!available.isValid())
        return wanted;
    const QRect inner = available.marginsRemoved(frame);
    const qint64 innerWidth = std::max<qint64>(1, wideWidth(inner));
    const qint64 innerHeight = std::max<qint64>(1, wideHeight(inner));
    const qint64 width = std::clamp<qint64>(wideWidth(wanted), 1, innerWidth);
    const qint64 height = std::clamp<qint64>(wideHeight(wanted), 1, innerHeight);
    // Right and bottom first: where the area is too small for the frame,
    // the title bar stays on the screen, so the window can still be moved.
    qint64 x = std::min<qint64>(wanted.x(), inner.left() + innerWidth - width);
    qint64 y = std::min<qint64>(wanted.y(), inner.top() + innerHeight - height);
    x = std::max<qint64>(x, inner.left());
    y = std::max<qint64>(y, inner.top());
    // Each now lies on the area, so back in int's range.
    return QRect(int(x), int(y), int(width), int(height));
}

namespace {

const QWidget* opener(const QWidget* window)
{
    return window && window->parentWidget() ? window->parentWidget()->window() : nullptr;
}

// The size within the window's least and most.
QSize withinLimits(const QWidget* window, const QSize& size)
{
    return size.expandedTo(window->minimumSize()).boundedTo(window->maximumSize());
}

// The size the window is about to open with: the one it was given, else the
// one its layout asks for.
QSize intendedSize(QWidget* window)
{
    if (window->testAttribute(Qt::WA_Resized))
        return withinLimits(window, window->size());
    return withinLimits(window, window->sizeHint());
}

} // namespace

QRect AvailableArea(const QWidget* window, const QRect& near)
{
    QScreen* screen = near.isValid() ? QGuiApplication::screenAt(near.center()) : nullptr;
    if (!screen) {
        if (const QWidget* owner = opener(window); owner && owner->isVisible())
            screen = owner->screen();
    }
    if (!screen && window && window->isVisible())
        screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QMargins WindowFrameMargins(const QWidget* window)
{
    // Only a window on the screen has its frame: asked before, the platform
    // may answer (and keep) none.
    auto marginsOf = [](const QWidget* w) {
        return w && w->windowHandle() && w->testAttribute(Qt::WA_WState_Created) && w->windowHandle()->isExposed()
                   ? w->windowHandle()->frameMargins()
                   : QMargins();
    };
    for (const QWidget* w : {window, opener(window), static_cast<const QWidget*>(QApplication::activeWindow())}) {
        const QMargins m = marginsOf(w);
        if (!m.isNull())
            return m;
    }
    // An opener just shown may not be on the screen yet when the window it
    // opens is placed (a busy machine is slow to expose it): the window
    // manager frames every window of ours alike, so any other on the screen
    // tells the frame.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const QWidget* w : windows) {
        const QMargins m = w->isVisible() ? marginsOf(w) : QMargins();
        if (!m.isNull())
            return m;
    }
    return QMargins();
}

namespace {

// Moves the client rectangle `client` so that the window's frame around it
// has its centre on `over`'s, as a window centred by the system is.
void centreFrame(const QWidget* window, QRect& client, const QRect& over)
{
    const QMargins frame = WindowFrameMargins(window);
    client.moveCenter(over.center()
                      + QPoint((frame.left() - frame.right()) / 2, (frame.top() - frame.bottom()) / 2));
}

// A window placed before the window manager has framed it knows no frame
// (the first window of the program has no other to borrow one from): a
// client put at the screen's top edge then gets its title bar above the
// screen, where it cannot be grabbed. This fits the window again, with the
// frame it now has, when it is first shown on the screen, and only when its
// frame lies outside the area. A window first shown maximised is fitted so
// when the player first restores it to its normal size.
class FitWhenFramed : public QObject {
public:
    static void Arm(QWidget* window, const QRect& wanted)
    {
        const QWindow* handle = window->windowHandle();
        if (handle && handle->isExposed())
            return;
        auto* fit = static_cast<FitWhenFramed*>(
            window->findChild<QObject*>(QLatin1String(kName), Qt::FindDirectChildrenOnly));
        if (!fit) {
            fit = new FitWhenFramed(window);
            window->installEventFilter(fit);
            fit->watchHandle();
        }
        fit->m_Wanted = wanted;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_Restoring) {
            if (watched == m_Window && event->type() == QEvent::WindowStateChange
                && !(m_Window->windowState() & kNotNormal)) {
                m_Restoring = false;
                m_Window->removeEventFilter(this);
                restored(0);
            }
            return false;
        }
        if (watched == m_Window && event->type() == QEvent::Show)
            watchHandle();
        else if (event->type() == QEvent::Expose && watched == m_Handle && m_Handle->isExposed() && !m_Exposed) {
            m_Exposed = true;
            m_Window->removeEventFilter(this);
            m_Handle->removeEventFilter(this);
            framed(0);
        }
        return false;
    }

private:
    static constexpr char kName[] = "FitWhenFramed";

    explicit FitWhenFramed(QWidget* window) : QObject(window), m_Window(window)
    {
        setObjectName(QLatin1String(kName));
    }

    void watchHandle()
    {
        QWindow* handle = m_Window->windowHandle();
        if (!handle || handle == m_Handle)
            return;
        if (m_Handle)
            m_Handle->removeEventFilter(this);
        m_Handle = handle;
        m_Handle->installEventFilter(this);
    }

    // The window manager's word on the frame can come a moment after the
    // window is on the screen: ask again a few times before taking it that
    // there is no frame.
    void framed(int attempt)
    {
        if (!m_Handle || !m_Window->isVisible()) {
            deleteLater();
            return;
        }
        if (m_Handle->frameMargins().isNull() && attempt < 10) {
            QTimer::singleShot(20, this, [this, attempt] { framed(attempt + 1); });
            return;
        }
        if (m_Window->windowState() & kNotNormal) {
            m_Restoring = true;
            m_Window->installEventFilter(this);
            return;
        }
        deleteLater();
        fit();
    }

    void fit()
    {
        const QRect area = AvailableArea(m_Window, m_Wanted);
        if (!area.isValid() || area.contains(m_Window->frameGeometry()))
            return;
        PlaceWindow(m_Window, m_Wanted);
    }

    // The window manager restores the normal bounds a moment after the
    // state: look at them for half a second, and fit them once when they
    // lie outside the area.
    void restored(int attempt)
    {
        if (!m_Window->isVisible() || m_Window->windowState() & kNotNormal) {
            deleteLater();
            return;
        }
        const QRect area = AvailableArea(m_Window, m_Wanted);
        if (area.isValid() && !area.contains(m_Window->frameGeometry())) {
            deleteLater();
            PlaceWindow(m_Window, QRect(m_Window->geometry().topLeft(), m_Window->size()));
            return;
        }
        if (attempt < 20)
            QTimer::singleShot(25, this, [this, attempt] { restored(attempt + 1); });
        else
            deleteLater();
    }

    static constexpr Qt::WindowStates kNotNormal = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

    QWidget* m_Window;
    QPointer<QWindow> m_Handle;
    QRect m_Wanted;
    bool m_Exposed = false;
    bool m_Restoring = false;
};

} // namespace

void PlaceWindow(QWidget* window, const QRect& wanted)
{
    if (!window)
        return;
    // No screen reaches past the largest widget size: a rectangle from
    // farther out (bounds from a file) is brought in first, so that no sum
    // below leaves int's range.
    const auto coordinate = [](int c) { return std::clamp(c, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); };
    const auto extent = [](qint64 e) { return int(std::clamp<qint64>(e, 0, QWIDGETSIZE_MAX)); };
    const QPoint topLeft(coordinate(wanted.left()), coordinate(wanted.top()));
    const QSize size(extent(wideWidth(wanted)), extent(wideHeight(wanted)));
    // The size the window can take: a size below its minimum would only
    // lower the minimum below, where nothing but the screen may lower it.
    QRect asked(topLeft, withinLimits(window, size));
    const QRect fitted = FitIntoArea(asked, AvailableArea(window, asked), WindowFrameMargins(window));
    const QSize least = window->minimumSize();
    // A window of fixed size that the screen shrinks stays fixed, at the
    // size the screen leaves it.
    const bool fixedSize = least == window->maximumSize();
    if (least.width() > fitted.width() || least.height() > fitted.height())
        window->setMinimumSize(least.boundedTo(fitted.size()));
    if (fixedSize)
        window->setMaximumSize(window->minimumSize());
    window->setGeometry(fitted);
    FitWhenFramed::Arm(window, asked);
}

void CentreWithOwnerSize(QWidget* window, const QRect& ownerBounds, int narrower, int shorter)
{
    if (!window)
        return;
    QRect wanted(QPoint(), ownerBounds.isValid()
                               ? withinLimits(window, QSize(ownerBounds.width() - narrower, ownerBounds.height() - shorter))
                               : intendedSize(window));
    centreFrame(window, wanted, AvailableArea(window, ownerBounds));
    PlaceWindow(window, wanted);
}

void CentreFixedWithOwnerSize(QWidget* window, const QRect& ownerBounds, int narrower, int shorter)
{
    if (!window)
        return;
    CentreWithOwnerSize(window, ownerBounds, narrower, shorter);
    // Held after placing: the size the opener gives (or the smaller one a
    // small screen leaves) is the one it keeps.
    SetFormSize(window, window->size());
}

void SetFormSize(QWidget* window, const QSize& size)
{
    if (!window)
        return;
    window->setMinimumSize(size);
    window->setMaximumSize(size);
    window->resize(size);
}

void CentreWindow(QWidget* window, const QRect& over)
{
    if (!window)
        return;
    QRect wanted(QPoint(), intendedSize(window));
    centreFrame(window, wanted, over);
    PlaceWindow(window, wanted);
}

void CentreOnScreen(QWidget* window)
{
    if (window)
        CentreWindow(window, AvailableArea(window));
}

void CentreOnOwner(QWidget* window)
{
    if (!window)
        return;
    const QWidget* owner = opener(window);
    if (owner && owner->isVisible())
        CentreWindow(window, owner->frameGeometry());
    else
        CentreOnScreen(window);
}

void KeepOnScreen(QWidget* window)
{
    if (!window)
        return;
    if (!window->testAttribute(Qt::WA_Moved) && !window->isVisible()) {
        CentreOnOwner(window);
        return;
    }
    PlaceWindow(window, QRect(window->geometry().topLeft(), intendedSize(window)));
}

QWidget* ScrollingBody(QWidget* window, QBoxLayout* into)
{
    QBoxLayout* layout = into;
    if (!layout) {
        layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    auto* area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("ScrollingBody"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    auto* body = new QWidget(area);
    body->setObjectName(QStringLiteral("ScrollingBodyContent"));
    area->setWidget(body);
    layout->addWidget(area, 1);
    return body;
}

int NumberColumnWidth(const QTreeWidget* list, const QString& widest)
{
    constexpr int kNumberColumnWidth = 34;
    if (!list)
        return kNumberColumnWidth;
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    option.fontMetrics = QFontMetrics(list->font());
    option.features = QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration;
    option.text = widest;
    option.decorationSize = list->iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    const QSize need = list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), list);
    return std::max(kNumberColumnWidth, need.width());
}

int TextColumnWidth(const QTreeWidget* list, const QStringList& texts)
{
    if (!list)
        return 0;
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.font = list->font();
    option.fontMetrics = QFontMetrics(list->font());
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    int widest = 0;
    for (const QString& text : texts) {
        if (text.isEmpty())
            continue;
        option.text = text;
        widest = std::max(widest, list->style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), list).width());
    }
    return widest;
}

void SizeSetColumn(TListView* list, int column, const QStringList& setTexts, int longestLength)
{
    if (!list)
        return;
    list->SetColumnWidth(column, std::max(GetSetColumnWidth(longestLength), TextColumnWidth(list, setTexts)));
}

void TabStopOnTicked(const QList<QRadioButton*>& group)
{
    const auto place = [group] {
        QRadioButton* stop = group.value(0);
        for (QRadioButton* r : group)
            if (r->isChecked())
                stop = r;
        for (QRadioButton* r : group)
            r->setFocusPolicy(r == stop ? Qt::StrongFocus : Qt::ClickFocus);
    };
    for (QRadioButton* r : group)
        QObject::connect(r, &QAbstractButton::toggled, r, place);
    place();
}

void SizeNumberColumn(TListView* list, int column)
{
    if (!list)
        return;
    const int width = NumberColumnWidth(list);
    list->SetColumnWidths(column, width, width, width);
}

WaitCursor::WaitCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { QApplication::restoreOverrideCursor(); }
