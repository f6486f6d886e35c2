#pragma once
// The program's keyboard shortcuts and the windows they work in.
#include "collection/HelpBox.h"

class THotKeysHelpBox : public THelpBox {
    Q_OBJECT
public:
    explicit THotKeysHelpBox(QWidget* owner);

    THtmlLite* HotKeysText = nullptr;
};
