#pragma once
// The report-style list of the catalogue windows: columns with a direction
// tag and smallest and largest widths, rows that carry a record pointer and a
// small image, several rows selectable, a focused row apart from the selected
// ones, grid lines, and sorting by a comparison the window supplies.
#include <QIcon>
#include <QLine>
#include <QList>
#include <QTreeWidget>
#include <functional>

class TListView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TListView(QWidget* parent = nullptr);

    // ---- Columns -----------------------------------------------------------
    // Adds a column; a single width stands for width, smallest and largest.
    int AddColumn(const QString& caption, int width, int minWidth = -1, int maxWidth = -1);
    int ColumnCount() const { return columnCount(); }
    QString ColumnCaption(int column) const;
    void SetColumnCaption(int column, const QString& caption);
    // The column's general-purpose tag (the sort direction of header clicks).
    int ColumnTag(int column) const;
    void SetColumnTag(int column, int tag);
    // Width 0 hides the column; user resizing keeps within smallest/largest.
    void SetColumnWidths(int column, int width, int minWidth, int maxWidth);
    void SetColumnWidth(int column, int width);   // within the column's limits
    int ColumnWidth(int column) const;            // 0 when hidden
    int ColumnMinWidth(int column) const;
    int ColumnMaxWidth(int column) const;
    // The width the column's caption needs, with the sort arrow beside it
    // while the column shows the arrow: a shown column is never narrower,
    // whatever its limits say.
    int CaptionWidth(int column) const;

    // ---- Rows --------------------------------------------------------------
    int RowCount() const { return topLevelItemCount(); }
    QTreeWidgetItem* Row(int index) const { return topLevelItem(index); }
    int IndexOf(QTreeWidgetItem* item) const { return indexOfTopLevelItem(item); }
    // A row with caption (column 0) and sub-items; not yet in the list.
    static QTreeWidgetItem* MakeRow(const QStringList& texts, void* data, int imageIndex,
                                    const QList<QIcon>* images);
    // The text a row shows in a column, read from the row's record (which
    // may be null) each time the text is wanted.
    using RowTextSource = QString (*)(const void* data, int column);
    // A row that keeps no texts of its own: its first columnCount columns
    // show what source gives for its record, so a change to the record shows
    // at the next paint. A text set on such a column that differs from the
    // source's is kept and shown instead until set back to the source's;
    // every such set repaints the row, since the row cannot tell what it
    // showed before. Not yet in the list.
    static QTreeWidgetItem* MakeRow(RowTextSource source, int columnCount, void* data, int imageIndex,
                                    const QList<QIcon>* images);
    // Adds rows built with MakeRow in one go (much faster than one by one).
    void AddRows(const QList<QTreeWidgetItem*>& rows);
    QTreeWidgetItem* AddRow(const QStringList& texts, void* data = nullptr, int imageIndex = -1);
    void DeleteRow(QTreeWidgetItem* item);
    void ClearRows();

    static void* RowData(const QTreeWidgetItem* item);
    static void SetRowData(QTreeWidgetItem* item, void* data);
    template <typename T> static T* RowRecord(const QTreeWidgetItem* item)
    {
        return static_cast<T*>(RowData(item));
    }
    static int RowImage(const QTreeWidgetItem* item);
    void SetRowImage(QTreeWidgetItem* item, int imageIndex);

    // Small images of the rows, by index.
    void SetSmallImages(const QList<QIcon>& images) { m_images = images; }
    const QList<QIcon>& SmallImages() const { return m_images; }

    // ---- Selection and focus ----------------------------------------------
    // The first selected row in list order, or none.
    QTreeWidgetItem* Selected() const;
    // The selected rows in list order.
    QList<QTreeWidgetItem*> SelectedRows() const;
    int SelCount() const;
    // The focused row (the card follows it), or none.
    QTreeWidgetItem* ItemFocused() const { return currentItem(); }
    // Makes the row the only selected one and focuses it.
    void SelectAndFocus(int index);
    // The next selected row after the given one in list order, or none.
    QTreeWidgetItem* NextSelected(QTreeWidgetItem* after) const;

    // ---- Painting and sorting ---------------------------------------------
    void BeginUpdate();
    void EndUpdate();

    // The list's comparison: <0, 0 or >0 for item1 against item2, given the
    // sort's data.
    using CompareFunction = std::function<int(QTreeWidgetItem*, QTreeWidgetItem*, int data)>;
    void SetCompare(CompareFunction compare) { m_compare = std::move(compare); }
    // Sorts the rows by the comparison, keeping equal rows in their order and
    // the selection and focus on the same rows.
    void CustomSort(int data);
    // CustomSort by a column, with the column's header showing the sort
    // arrow (data 0 ascending, else descending) until the rows are cleared.
    void SortByColumn(int column, int data);

    bool GridLines() const { return m_gridLines; }
    void SetGridLines(bool on);

Q_SIGNALS:
    // A header was clicked.
    void ColumnClick(int column);
    // The focused row changed (also to none).
    void FocusedRowChanged(QTreeWidgetItem* item);

protected:
    void paintEvent(QPaintEvent* event) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    struct ColumnInfo {
        int tag = 0;
        int minWidth = 0;
        int maxWidth = 0;
        int width = 0;
    };
    void clampSection(int column, int oldSize, int newSize);

    QList<ColumnInfo> m_columns;
    QList<QIcon> m_images;
    CompareFunction m_compare;
    bool m_gridLines = true;
    // The grid of the rows a paint draws, gathered row by row and drawn in
    // one call once the rows are; the right edges of the shown columns are
    // found once a paint.
    mutable QList<QLine> m_gridOfPaint;
    QList<int> m_gridColumnEdges;
    bool m_resizing = false;
    // Gives every shown column at least its caption's width.
    void keepCaptionsWhole();
    int m_updateDepth = 0;
};
