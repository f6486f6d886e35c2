#pragma once
// A row of read-only boxes under a report list, each standing under one of
// the list's columns (the totals under "Cost", "Hit Pts" and "Force"). The
// boxes follow the columns when the list scrolls sideways or a column is
// resized.
#include <QList>
#include <QWidget>

class QLineEdit;
class QTreeWidget;

class TColumnFooter : public QWidget {
    Q_OBJECT
public:
    explicit TColumnFooter(QTreeWidget* list, QWidget* parent = nullptr);

    // Makes a read-only box with that object name under the column.
    QLineEdit* AddBox(const char* objectName, int column);
    // Places the widget (a label, a box) at this x within the footer; it
    // keeps its place.
    void AddFixed(QWidget* widget, int x);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    struct Box {
        QLineEdit* Edit;
        int Column;
    };
    QTreeWidget* m_list;
    QList<Box> m_boxes;
    struct Fixed {
        QWidget* Widget;
        int X;
    };
    QList<Fixed> m_fixed;
};
