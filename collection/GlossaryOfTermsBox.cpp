/*
 * Builds a plain help window without a search row for the glossary document on a cream background,
 * so it places the base's viewer in a layout of its own.
 */
#include "collection/GlossaryOfTermsBox.h"

#include "platform/markup/THtmlLite.h"

#include <QVBoxLayout>

TGlossaryOfTermsBox::TGlossaryOfTermsBox(QWidget* owner)
    : THelpBox(owner, Description{QStringLiteral("GlossaryOfTermsBox"), QStringLiteral("GLOSSARY_OF_TERMS"),
                                QStringLiteral("Astravel\u00AE Miniature Glossary"),
                                QStringLiteral("GlossaryText"), creamColor()})
{
    GlossaryText = m_Viewer;
    // The viewer fills the whole window.
    auto* layout = new QVBoxLayout(this);
    // With zero margins the viewer reaches the window's edges; the space around the text comes
    // from the document margin that the base sets.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_Viewer);
}

#include "moc_GlossaryOfTermsBox.cpp"
