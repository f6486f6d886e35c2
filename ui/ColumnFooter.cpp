/*
 * Keeps a row of read-only boxes lined up under a tree list's columns, plus widgets at fixed x
 * positions. Each header resize, move or geometry change, each sideways scroll and each resize of
 * the footer calls place(). place() recomputes every position from the header.
 */
#include "ui/ColumnFooter.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTreeWidget>

TColumnFooter::TColumnFooter(QTreeWidget* list, QWidget* parent)
    : QWidget(parent)
    , m_list(list)
{
    QHeaderView* header = list->header();
    connect(header, &QHeaderView::sectionResized, this, &TColumnFooter::place);
    connect(header, &QHeaderView::geometriesChanged, this, &TColumnFooter::place);
    connect(header, &QHeaderView::sectionMoved, this, &TColumnFooter::place);
    if (QScrollBar* bar = list->horizontalScrollBar())
        connect(bar, &QAbstractSlider::valueChanged, this, &TColumnFooter::place);
    setMinimumHeight(24);
}

QLineEdit* TColumnFooter::AddBox(const char* objectName, int column)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(objectName));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setAlignment(Qt::AlignRight);
    m_boxes.append({box, column});
    place();
    return box;
}

void TColumnFooter::AddFixed(QWidget* widget, int x)
{
    widget->setParent(this);
    m_fixed.append({widget, x});
    widget->show();
    place();
}

void TColumnFooter::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void TColumnFooter::place()
{
    // The list's viewport starts inside its frame; the footer lies under the
    // list with the same left edge.
    const int origin = m_list->viewport()->mapTo(m_list, QPoint(0, 0)).x() + m_list->x() - x();
    QHeaderView* header = m_list->header();
    for (const Box& b : m_boxes) {
        // sectionViewportPosition already takes off the scroll offset and follows moved sections.
        // A box of zero width, or one lying wholly left of the footer, is hidden.
        const int left = origin + header->sectionViewportPosition(b.Column);
        const int width = header->sectionSize(b.Column);
        b.Edit->setGeometry(left, 0, width, height());
        b.Edit->setVisible(width > 0 && left + width > 0);
    }
    for (const Fixed& f : m_fixed) {
        // Fixed widgets take their size hint, clamped to their minimum and maximum sizes, and are
        // centred vertically.
        const QSize hint = f.Widget->sizeHint().expandedTo(f.Widget->minimumSize()).boundedTo(f.Widget->maximumSize());
        f.Widget->setGeometry(f.X, (height() - hint.height()) / 2, hint.width(), hint.height());
    }
}

#include "moc_ColumnFooter.cpp"
