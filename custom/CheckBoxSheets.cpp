/*
 * Builds tab sheets of check boxes from the builder's tables. Each name gets one sheet laid out as
 * a grid. Each box then goes onto its sheet's grid at its 1-based column and row. CheckedIndices
 * later reads back the positions of the ticked boxes, in that same order.
 */
#include "custom/CheckBoxSheets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QTabWidget>

QList<QCheckBox*> MakeCheckBoxSheets(QTabWidget* tabs, const QStringList& sheetNames,
                                     const QStringList& sheetCaptions, const QList<CheckBoxPlace>& places)
{
    QList<QGridLayout*> grids;
    for (int i = 0; i < sheetNames.size(); ++i) {
        auto* sheet = new QWidget(tabs);
        sheet->setObjectName(sheetNames.at(i));
        auto* grid = new QGridLayout(sheet);
        grid->setContentsMargins(8, 6, 8, 6);
        grid->setHorizontalSpacing(12);
        grid->setVerticalSpacing(2);
        grids.append(grid);
        tabs->addTab(sheet, sheetCaptions.at(i));
    }
    QList<QCheckBox*> boxes;
    int rows = 0;
    for (const CheckBoxPlace& place : places) {
        // Place numbers are 1-based, so Sheet 2, Column 1, Row 3 lands on the second grid at cell
        // (2, 0).
        QGridLayout* grid = grids.at(place.Sheet - 1);
        auto* box = new QCheckBox(QString::fromUtf8(place.Caption), grid->parentWidget());
        box->setObjectName(QString::fromLatin1(place.ObjectName));
        box->setFixedHeight(18);
        grid->addWidget(box, place.Row - 1, place.Column - 1);
        boxes.append(box);
        rows = std::max(rows, place.Row);
    }
    // rows holds the highest Row seen, which as a 0-based index is the first empty row below every
    // box. Stretching that row pushes the boxes up to the top of each sheet.
    for (QGridLayout* grid : grids)
        grid->setRowStretch(rows, 1);
    tabs->setCurrentIndex(0);
    return boxes;
}

QList<int> CheckedIndices(const QList<QCheckBox*>& boxes)
{
    QList<int> checked;
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes.at(i)->isChecked())
            checked.append(i);
    return checked;
}
