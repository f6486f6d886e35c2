#pragma once
// The pictures of a squad's members in a grid of 4, 6, 9, 12 or 16 cells,
// the grid and the window's size chosen by the number of members. The
// members come sorted as they are to be shown; at most 16 are.
#include "model/MiniatureData.h"

#include <QDialog>
#include <QList>
#include <QRect>
#include <utility>
#include <vector>

class QLabel;

class TSquadPictureBox : public QDialog {
    Q_OBJECT
public:
    explicit TSquadPictureBox(QWidget* owner);

    // Without either list: message 2007 and no window. Otherwise shows the
    // members' pictures modally.
    void Execute(const TMiniatureList* list, const std::vector<const TMiniatureData*>* members,
                 const QString& squadName);

    // The grid for n members: its cell count (4, 6, 9, 12, 16), its columns
    // and rows, and the window's client size.
    struct Grid {
        int Cells;
        int Columns;
        int Rows;
        QSize ClientSize;
    };
    static Grid GridFor(int members);
    // The cell at index (reading order) in a client area of cw x ch: columns
    // and rows of whole divisions, the cells after the first ones starting
    // one pixel beyond the division line.
    static QRect CellRect(int cw, int ch, int columns, int rows, int index);

    void FormShow();
    void FillFourGrid();
    void FillSixGrid();
    void FillNineGrid();
    void FillTwelveGrid();
    void FillSixteenGrid();

    QWidget* TheFourPanel = nullptr;
    QWidget* TheSixPanel = nullptr;
    QWidget* TheNinePanel = nullptr;
    QWidget* TheTwelvePanel = nullptr;
    QWidget* TheSixteenPanel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Cell {
        QWidget* Panel;
        QLabel* Image;
        QLabel* Credit1;
        QLabel* Credit2;
    };
    QWidget* makeGrid(int cells, QList<Cell>* out);
    // The grid of this many cells and its cells.
    std::pair<QWidget*, const QList<Cell>*> gridParts(int cells) const;
    // Places the cells in the window, then decodes the members' pictures
    // into them.
    void fillGrid(QWidget* panel, const QList<Cell>& cells, int columns, int rows);
    // Sizes the grid to the window and places its cells, pictures untouched.
    void placeCells(QWidget* panel, const QList<Cell>& cells, int columns, int rows);

    const TMiniatureList* m_DataList = nullptr;
    const std::vector<const TMiniatureData*>* m_Members = nullptr;
    QString m_SquadName;
    QString m_FormCaption;
    QList<Cell> m_Four, m_Six, m_Nine, m_Twelve, m_Sixteen;
};
