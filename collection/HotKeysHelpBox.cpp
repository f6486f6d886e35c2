/*
 * Builds a plain help window without a search row for the keyboard-shortcuts document on a cream
 * background, placing the base's viewer in a layout of its own.
 */
#include "collection/HotKeysHelpBox.h"

#include "platform/markup/THtmlLite.h"

#include <QVBoxLayout>

THotKeysHelpBox::THotKeysHelpBox(QWidget* owner)
    : THelpBox(owner, Description{QStringLiteral("HotKeysHelpBox"), QStringLiteral("HOT_KEYS"),
                                QStringLiteral("Astravel\u00AE Miniature Hot Keys"),
                                QStringLiteral("HotKeysText"), creamColor()})
{
    HotKeysText = m_Viewer;
    // The viewer fills the whole window.
    auto* layout = new QVBoxLayout(this);
    // With no margins the viewer meets the window's edges; the text keeps its spacing through the
    // base's document margin.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_Viewer);
}

#include "moc_HotKeysHelpBox.cpp"
