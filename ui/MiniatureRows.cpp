/*
 * Compares two miniature list rows by one column, handing both records and cell texts to
 * CompareMiniatureCells, and negates the result when data is non-zero.
 */
#include "ui/MiniatureRows.h"

#include "model/MiniatureData.h"
#include "model/MiniatureList.h"
#include "platform/widgets/TListView.h"

int CompareMiniatureRows(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int column, int data)
{
    if (!item1 || !item2)
        return 0;
    const auto* r1 = TListView::RowRecord<TMiniatureData>(item1);
    const auto* r2 = TListView::RowRecord<TMiniatureData>(item2);
    if (!r1 || !r2)
        return 0;
    const int result = CompareMiniatureCells(*r1, item1->text(column), *r2, item2->text(column), column);
    return data != 0 ? -result : result;
}
