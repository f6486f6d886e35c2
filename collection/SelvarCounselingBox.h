#pragma once
// The game maker's rulings, each a question and its answer, searchable.
#include "collection/HelpBox.h"

class TSelvarCounselingBox : public TSearchableHelpBox {
    Q_OBJECT
public:
    explicit TSelvarCounselingBox(QWidget* owner);

    THtmlLite* CounselingText = nullptr;
};
