/*
 * Builds a fixed-width column of two auto-repeating arrow buttons that step the number in a bound
 * line edit. Step reads the box's text, moves the number by the increment and clamps it. It then
 * writes the number back and emits textEdited, so listeners treat it as typed.
 */
#include "custom/UpDown.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TUpDown::TUpDown(QLineEdit* associate, int minimum, int maximum, int increment, QWidget* parent)
    : QWidget(parent), m_associate(associate), m_min(minimum), m_max(maximum), m_increment(increment)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int direction : {1, -1}) {
        auto* arrow = new QToolButton(this);
        arrow->setObjectName(direction > 0 ? QStringLiteral("UpArrow") : QStringLiteral("DownArrow"));
        arrow->setArrowType(direction > 0 ? Qt::UpArrow : Qt::DownArrow);
        // The two arrows share the height of the box beside them.
        arrow->setFixedWidth(16);
        arrow->setMinimumHeight(8);
        arrow->setMaximumHeight(11);
        arrow->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        arrow->setAutoRepeat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        connect(arrow, &QToolButton::clicked, this, [this, direction] { Step(direction); });
        layout->addWidget(arrow);
    }
    setFixedWidth(16);
}

void TUpDown::Step(int direction)
{
    if (!m_associate)
        return;
    bool ok = false;
    int value = m_associate->text().toInt(&ok);
    // Text that is not a whole number, such as an empty box, becomes the minimum instead of being
    // stepped. Example: range 0 to 20, increment 5, text 18, up: 23 is clamped to 20.
    if (!ok)
        value = m_min;
    else
        value += direction * m_increment;
    value = std::clamp(value, m_min, m_max);
    // As if typed, so the box's change handler runs.
    m_associate->setText(QString::number(value));
    Q_EMIT m_associate->textEdited(m_associate->text());
}

#include "moc_UpDown.cpp"
