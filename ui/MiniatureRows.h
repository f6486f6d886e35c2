#pragma once
// The comparison of two rows of a miniature list view, by the cell rules of
// model/MiniatureList.h.
class QTreeWidgetItem;

// The comparison of two rows by a column. 0 when a row or its record is
// missing; negated when data is not 0.
int CompareMiniatureRows(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int column, int data);
