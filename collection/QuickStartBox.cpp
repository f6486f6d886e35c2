/*
 * Builds the quick-start help window on THelpBox with a cream background, and stretches the base's
 * viewer over the whole window.
 */
#include "collection/QuickStartBox.h"

#include "platform/markup/THtmlLite.h"

#include <QVBoxLayout>

TQuickStartBox::TQuickStartBox(QWidget* owner)
    : THelpBox(owner, Description{QStringLiteral("QuickStartBox"), QStringLiteral("QUICK_START"),
                                QStringLiteral("Astravel\u00AE Zido Vorared Quick Start"),
                                QStringLiteral("QuickStartText"), creamColor()})
{
    // QuickStartText is the base's own viewer under a second name, not a separate widget.
    QuickStartText = m_Viewer;
    // The viewer fills the whole window.
    auto* layout = new QVBoxLayout(this);
    // With zero margins the viewer meets the window's edges on every side.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_Viewer);
}

#include "moc_QuickStartBox.cpp"
