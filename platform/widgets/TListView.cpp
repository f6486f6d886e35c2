#include "platform/widgets/TListView.h"

#include <QApplication>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>
#include <QSet>
#include <QStaticText>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <algorithm>
#include <memory>

namespace {
constexpr int kDataRole = Qt::UserRole;
constexpr int kImageRole = Qt::UserRole + 1;

// What every row of a list keeps itself rather than in the base item: its
// record and its image. Anything else a caller sets (an icon, a colour, a
// font, a text beyond the row's columns) the base item keeps as ever.
class RecordRow : public QTreeWidgetItem {
public:
    QVariant data(int column, int role) const override
    {
        if (column == 0 && role == kDataRole)
            return QVariant::fromValue(reinterpret_cast<quintptr>(m_data));
        if (column == 0 && role == kImageRole)
            return m_image;
        if (column == 0 && role == Qt::DecorationRole && !m_icon.isNull())
            return m_icon;
        return QTreeWidgetItem::data(column, role);
    }

    void setData(int column, int role, const QVariant& value) override
    {
        if (column == 0 && role == kDataRole) {
            m_data = reinterpret_cast<void*>(value.value<quintptr>());
        } else if (column == 0 && role == kImageRole) {
            m_image = value.toInt();
        } else {
            // An image set later is the base item's, as any other value.
            if (column == 0 && role == Qt::DecorationRole)
                m_icon = QIcon();
            QTreeWidgetItem::setData(column, role, value);
        }
    }

protected:
    // The row's first image is its own: in the base item it would take a
    // list of values for the column and one for the image, some hundred
    // bytes a row.
    RecordRow(void* data, int image, const QList<QIcon>* images) : m_data(data), m_image(image)
    {
        if (images && image >= 0 && image < images->size())
            m_icon = images->at(image);
    }

    // What a clone copies beside the base item.
    void copyTo(RecordRow* copy) const
    {
        static_cast<QTreeWidgetItem&>(*copy) = *this;
        copy->m_data = m_data;
        copy->m_image = m_image;
        copy->m_icon = m_icon;
    }

    static bool isText(int role) { return role == Qt::DisplayRole || role == Qt::EditRole; }

    void* m_data;
    int m_image;
    QIcon m_icon;
};

// A row that keeps its texts in one list. A list holds a thousand rows of a
// dozen texts, and the base item keeps each text as a value of its own
// beside an empty list of other values per column.
class ListRow : public RecordRow {
public:
    ListRow(const QStringList& texts, void* data, int image, const QList<QIcon>* images)
        : RecordRow(data, image, images), m_texts(texts)
    {
    }

    QVariant data(int column, int role) const override
    {
        if (isText(role) && column >= 0 && column < m_texts.size())
            return m_texts.at(column);
        return RecordRow::data(column, role);
    }

    void setData(int column, int role, const QVariant& value) override
    {
        if (isText(role) && column >= 0 && column < m_texts.size()) {
            const QString text = value.toString();
            if (m_texts.at(column) != text) {
                m_texts[column] = text;
                emitDataChanged();
            }
            return;
        }
        RecordRow::setData(column, role, value);
    }

    QTreeWidgetItem* clone() const override
    {
        auto* copy = new ListRow(m_texts, nullptr, -1, nullptr);
        copyTo(copy);
        return copy;
    }

private:
    QStringList m_texts;
};

// A row that reads its texts from its record through a function: even a
// list of the texts costs a few hundred bytes a row, most of a row's weight
// when the texts themselves are shared with the record.
class SourceRow : public RecordRow {
public:
    SourceRow(TListView::RowTextSource source, int columns, void* data, int image, const QList<QIcon>* images)
        : RecordRow(data, image, images), m_source(source), m_columns(columns)
    {
    }

    QVariant data(int column, int role) const override
    {
        if (isText(role) && column >= 0 && column < m_columns) {
            if (m_overrides)
                for (const Override& o : *m_overrides)
                    if (o.column == column)
                        return o.text;
            return m_source(m_data, column);
        }
        return RecordRow::data(column, role);
    }

    void setData(int column, int role, const QVariant& value) override
    {
        if (isText(role) && column >= 0 && column < m_columns) {
            setOverride(column, value.toString());
            // What the row showed may have come from a record that has
            // changed since: the view learns of every set.
            emitDataChanged();
            return;
        }
        RecordRow::setData(column, role, value);
    }

    QTreeWidgetItem* clone() const override
    {
        auto* copy = new SourceRow(m_source, m_columns, nullptr, -1, nullptr);
        if (m_overrides)
            copy->m_overrides = std::make_unique<QList<Override>>(*m_overrides);
        copyTo(copy);
        return copy;
    }

private:
    struct Override {
        int column;
        QString text;
    };

    // Keeps the text where it differs from the source's, and drops the
    // column's override where it does not; the list of overrides goes with
    // its last entry.
    void setOverride(int column, const QString& text)
    {
        const bool differs = text != m_source(m_data, column);
        if (m_overrides) {
            for (qsizetype i = 0; i < m_overrides->size(); ++i) {
                if ((*m_overrides)[i].column != column)
                    continue;
                if (differs) {
                    (*m_overrides)[i].text = text;
                } else {
                    m_overrides->removeAt(i);
                    if (m_overrides->isEmpty())
                        m_overrides.reset();
                }
                return;
            }
        }
        if (!differs)
            return;
        if (!m_overrides)
            m_overrides = std::make_unique<QList<Override>>();
        m_overrides->append(Override{column, text});
    }

    TListView::RowTextSource m_source;
    int m_columns;
    std::unique_ptr<QList<Override>> m_overrides;   // none on most rows
};

// Paints a cell as the style does, but its one line of text from a cache of
// laid-out texts: a list of a thousand rows is refilled and repainted often
// with the same texts, and laying text out is most of a paint's cost.
class CellPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QWidget* widget = opt.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const QString text = opt.text;
        // Background, selection, focus and image as the style has them; the
        // text's place does not depend on the text, so none is laid out.
        opt.text.clear();
        const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
        opt.features &= ~QStyleOptionViewItem::HasDisplay;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        if (text.isEmpty())
            return;

        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect room = textRect.adjusted(margin, 0, -margin, 0);
        if (room.width() <= 0)
            return;
        const QStaticText& laidOut = cached(text, room.width(), opt.font, opt.textElideMode);
        const QSize size = laidOut.size().toSize();
        const QRect at = QStyle::alignedRect(opt.direction, QStyle::visualAlignment(opt.direction, opt.displayAlignment),
                                             size, room);

        QPalette::ColorGroup group = (opt.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(opt.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->save();
        painter->setClipRect(room);
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(group, (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                        : QPalette::Text));
        painter->drawStaticText(at.topLeft(), laidOut);
        painter->restore();
    }

private:
    const QStaticText& cached(const QString& text, int width, const QFont& font, Qt::TextElideMode mode) const
    {
        if (font != m_font) {
            m_cache.clear();
            m_font = font;
        }
        const Key key{text, width};
        auto found = m_cache.constFind(key);
        if (found != m_cache.constEnd())
            return *found;
        if (m_cache.size() >= kMaxCached)
            m_cache.clear();
        QStaticText laidOut(QFontMetrics(font).elidedText(text, mode, width));
        laidOut.setTextFormat(Qt::PlainText);
        laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
        laidOut.prepare(QTransform(), font);
        return *m_cache.insert(key, laidOut);
    }

    using Key = std::pair<QString, int>;
    static constexpr qsizetype kMaxCached = 20000;
    mutable QHash<Key, QStaticText> m_cache;
    mutable QFont m_font;
};
} // namespace

TListView::TListView(QWidget* parent)
    : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setColumnCount(0);
    setIconSize(QSize(16, 16));
    setItemDelegate(new CellPainter(this));
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setMinimumSectionSize(0);
    connect(header(), &QHeaderView::sectionClicked, this, &TListView::ColumnClick);
    connect(header(), &QHeaderView::sectionResized, this, &TListView::clampSection);
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { Q_EMIT FocusedRowChanged(current); });
}

int TListView::AddColumn(const QString& caption, int width, int minWidth, int maxWidth)
{
    const int column = columnCount();
    setColumnCount(column + 1);
    headerItem()->setText(column, caption);
    m_columns.append(ColumnInfo{});
    SetColumnWidths(column, width, minWidth < 0 ? width : minWidth, maxWidth < 0 ? width : maxWidth);
    return column;
}

QString TListView::ColumnCaption(int column) const
{
    return headerItem()->text(column);
}

void TListView::SetColumnCaption(int column, const QString& caption)
{
    headerItem()->setText(column, caption);
    keepCaptionsWhole();
}

int TListView::CaptionWidth(int column) const
{
    if (column < 0 || column >= columnCount())
        return 0;
    const QHeaderView* bar = header();
    QStyleOptionHeader option;
    option.initFrom(bar);
    option.orientation = Qt::Horizontal;
    option.section = column;
    option.text = headerItem()->text(column);
    option.fontMetrics = bar->fontMetrics();
    // The arrow needs room only where it shows.
    if (bar->isSortIndicatorShown() && bar->sortIndicatorSection() == column)
        option.sortIndicator = QStyleOptionHeader::SortDown;
    return bar->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), bar).width();
}

void TListView::keepCaptionsWhole()
{
    // The columns keep the widths they were given; only the floor moves.
    const bool was = m_resizing;
    m_resizing = true;
    for (int column = 0; column < m_columns.size(); ++column)
        if (!isColumnHidden(column))
            setColumnWidth(column, std::max(m_columns[column].width, CaptionWidth(column)));
    m_resizing = was;
}

int TListView::ColumnTag(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].tag : 0;
}

void TListView::SetColumnTag(int column, int tag)
{
    if (column >= 0 && column < m_columns.size())
        m_columns[column].tag = tag;
}

void TListView::SetColumnWidths(int column, int width, int minWidth, int maxWidth)
{
    if (column < 0 || column >= m_columns.size())
        return;
    ColumnInfo& info = m_columns[column];
    info.minWidth = minWidth;
    info.maxWidth = maxWidth;
    info.width = width;
    m_resizing = true;
    if (width <= 0) {
        setColumnHidden(column, true);
    } else {
        setColumnHidden(column, false);
        setColumnWidth(column, std::max(width, CaptionWidth(column)));
    }
    m_resizing = false;
}

void TListView::SetColumnWidth(int column, int width)
{
    if (column < 0 || column >= m_columns.size())
        return;
    const ColumnInfo& info = m_columns[column];
    int w = width;
    if (info.maxWidth > 0)
        w = std::min(w, info.maxWidth);
    w = std::max(w, info.minWidth);
    SetColumnWidths(column, w, info.minWidth, info.maxWidth);
}

int TListView::ColumnWidth(int column) const
{
    if (column < 0 || column >= m_columns.size() || isColumnHidden(column))
        return 0;
    return columnWidth(column);
}

int TListView::ColumnMinWidth(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].minWidth : 0;
}

int TListView::ColumnMaxWidth(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column].maxWidth : 0;
}

void TListView::clampSection(int column, int, int newSize)
{
    if (m_resizing || column < 0 || column >= m_columns.size() || isColumnHidden(column))
        return;
    const ColumnInfo& info = m_columns[column];
    int w = newSize;
    if (info.maxWidth > 0)
        w = std::min(w, info.maxWidth);
    w = std::max({w, info.minWidth, CaptionWidth(column)});
    if (w != newSize) {
        m_resizing = true;
        setColumnWidth(column, w);
        m_resizing = false;
    }
    m_columns[column].width = w;
}

QTreeWidgetItem* TListView::MakeRow(const QStringList& texts, void* data, int imageIndex,
                                    const QList<QIcon>* images)
{
    return new ListRow(texts, data, imageIndex, images);
}

QTreeWidgetItem* TListView::MakeRow(RowTextSource source, int columnCount, void* data, int imageIndex,
                                    const QList<QIcon>* images)
{
    return new SourceRow(source, source ? std::max(0, columnCount) : 0, data, imageIndex, images);
}

void TListView::AddRows(const QList<QTreeWidgetItem*>& rows)
{
    addTopLevelItems(rows);
}

QTreeWidgetItem* TListView::AddRow(const QStringList& texts, void* data, int imageIndex)
{
    QTreeWidgetItem* item = MakeRow(texts, data, imageIndex, &m_images);
    addTopLevelItem(item);
    return item;
}

void TListView::DeleteRow(QTreeWidgetItem* item)
{
    delete item;
}

void TListView::ClearRows()
{
    header()->setSortIndicatorShown(false);
    keepCaptionsWhole();
    clear();
}

void* TListView::RowData(const QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    return reinterpret_cast<void*>(item->data(0, kDataRole).value<quintptr>());
}

void TListView::SetRowData(QTreeWidgetItem* item, void* data)
{
    if (item)
        item->setData(0, kDataRole, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
}

int TListView::RowImage(const QTreeWidgetItem* item)
{
    if (!item)
        return -1;
    const QVariant v = item->data(0, kImageRole);
    return v.isValid() ? v.toInt() : -1;
}

void TListView::SetRowImage(QTreeWidgetItem* item, int imageIndex)
{
    if (!item)
        return;
    item->setData(0, kImageRole, imageIndex);
    item->setIcon(0, imageIndex >= 0 && imageIndex < m_images.size() ? m_images[imageIndex] : QIcon());
}

QList<QTreeWidgetItem*> TListView::SelectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    QList<QTreeWidgetItem*> out;
    for (int r : rows)
        if (QTreeWidgetItem* item = topLevelItem(r))
            out.append(item);
    return out;
}

QTreeWidgetItem* TListView::Selected() const
{
    const QList<QTreeWidgetItem*> rows = SelectedRows();
    return rows.isEmpty() ? nullptr : rows.first();
}

int TListView::SelCount() const
{
    return selectionModel()->selectedRows().size();
}

QTreeWidgetItem* TListView::NextSelected(QTreeWidgetItem* after) const
{
    const QList<QTreeWidgetItem*> rows = SelectedRows();
    const int at = rows.indexOf(after);
    return at >= 0 && at + 1 < rows.size() ? rows[at + 1] : nullptr;
}

void TListView::SelectAndFocus(int index)
{
    QTreeWidgetItem* item = topLevelItem(index);
    if (!item)
        return;
    setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollToItem(item);
}

void TListView::BeginUpdate()
{
    if (m_updateDepth++ == 0)
        setUpdatesEnabled(false);
}

void TListView::EndUpdate()
{
    if (m_updateDepth > 0 && --m_updateDepth == 0)
        setUpdatesEnabled(true);
}

void TListView::SortByColumn(int column, int data)
{
    CustomSort(data);
    header()->setSortIndicator(column, data == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    header()->setSortIndicatorShown(true);
    keepCaptionsWhole();
}

void TListView::CustomSort(int data)
{
    if (!m_compare || topLevelItemCount() < 2)
        return;
    QTreeWidgetItem* focused = currentItem();
    const QList<QTreeWidgetItem*> selectedRows = SelectedRows();
    const QSet<QTreeWidgetItem*> selected(selectedRows.cbegin(), selectedRows.cend());
    const bool wasBlocked = signalsBlocked();
    blockSignals(true);
    // All rows are taken out at once: taken one by one, the focus would move
    // up the list with every row taken from below it, and each move lays the
    // list out again.
    QList<QTreeWidgetItem*> items = invisibleRootItem()->takeChildren();
    std::stable_sort(items.begin(), items.end(), [this, data](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return m_compare(a, b, data) < 0;
    });
    addTopLevelItems(items);
    if (focused)
        setCurrentItem(focused, 0, QItemSelectionModel::NoUpdate);
    // The selection again, as runs of neighbouring rows in one call.
    if (!selected.isEmpty()) {
        QItemSelection selection;
        const int last = columnCount() - 1;
        qsizetype runStart = -1;
        for (qsizetype row = 0; row <= items.size(); ++row) {
            const bool on = row < items.size() && selected.contains(items.at(row));
            if (on && runStart < 0)
                runStart = row;
            if (!on && runStart >= 0) {
                selection.select(model()->index(int(runStart), 0), model()->index(int(row - 1), last));
                runStart = -1;
            }
        }
        selectionModel()->select(selection, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    blockSignals(wasBlocked);
}

void TListView::SetGridLines(bool on)
{
    m_gridLines = on;
    viewport()->update();
}

void TListView::paintEvent(QPaintEvent* event)
{
    m_gridOfPaint.clear();
    m_gridColumnEdges.clear();
    if (m_gridLines)
        for (int c = 0; c < columnCount(); ++c)
            if (!isColumnHidden(c))
                m_gridColumnEdges << header()->sectionViewportPosition(c) + header()->sectionSize(c) - 1;
    QTreeWidget::paintEvent(event);
    if (m_gridOfPaint.isEmpty())
        return;
    // Each row's line along its foot and the right edge of each column in
    // it, as the rows were drawn.
    QPainter painter(viewport());
    painter.setPen(QColor(0xd8, 0xd8, 0xd8));
    painter.drawLines(m_gridOfPaint);
    m_gridOfPaint.clear();
}

void TListView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const
{
    QTreeWidget::drawRow(painter, option, index);
    if (!m_gridLines)
        return;
    const QRect r = option.rect;
    m_gridOfPaint << QLine(r.left(), r.bottom(), r.right(), r.bottom());
    for (const int x : m_gridColumnEdges)
        m_gridOfPaint << QLine(x, r.top(), x, r.bottom());
}

#include "moc_TListView.cpp"
