#pragma once
// Tab sheets of check boxes placed by (sheet, column, row), made from the
// builder's tables.
#include <QList>
#include <QStringList>

class QCheckBox;
class QTabWidget;
class QWidget;

struct CheckBoxPlace {
    const char* ObjectName;
    const char* Caption;
    int Sheet;     // 1-based
    int Column;    // 1-based
    int Row;       // 1-based
};

// Fills the tab widget with one sheet per name (object names and captions)
// and the boxes on them; the boxes come back in the order of `places`.
QList<QCheckBox*> MakeCheckBoxSheets(QTabWidget* tabs, const QStringList& sheetNames,
                                     const QStringList& sheetCaptions, const QList<CheckBoxPlace>& places);
// The indices of the checked boxes.
QList<int> CheckedIndices(const QList<QCheckBox*>& boxes);
