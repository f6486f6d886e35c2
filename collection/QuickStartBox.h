#pragma once
// A getting-started guide to the program.
#include "collection/HelpBox.h"

class TQuickStartBox : public THelpBox {
    Q_OBJECT
public:
    explicit TQuickStartBox(QWidget* owner);

    THtmlLite* QuickStartText = nullptr;
};
