/*
 * Builds the searchable help window for the questions-and-answers document, shown on a white
 * background, and exposes the base's viewer under its own field name.
 */
#include "collection/FrequentlyAskedQuestionsBox.h"

TFrequentlyAskedQuestionsBox::TFrequentlyAskedQuestionsBox(QWidget* owner)
    : TSearchableHelpBox(owner, Description{QStringLiteral("FrequentlyAskedQuestionsBox"), QStringLiteral("FAQ"),
                                QStringLiteral("Astravel\u00AE Miniatures FAQ"),
                                QStringLiteral("FAQText"), QColor(Qt::white)})
{
    FAQText = m_Viewer;
}

#include "moc_FrequentlyAskedQuestionsBox.cpp"
