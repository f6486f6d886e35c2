#pragma once
// Questions and answers on the game's rules, searchable.
#include "collection/HelpBox.h"

class TFrequentlyAskedQuestionsBox : public TSearchableHelpBox {
    Q_OBJECT
public:
    explicit TFrequentlyAskedQuestionsBox(QWidget* owner);

    THtmlLite* FAQText = nullptr;
};
