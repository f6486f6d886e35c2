#pragma once
// The glossary of the game's terms: abilities, traits, Force powers and rules words.
#include "collection/HelpBox.h"

class TGlossaryOfTermsBox : public THelpBox {
    Q_OBJECT
public:
    explicit TGlossaryOfTermsBox(QWidget* owner);

    THtmlLite* GlossaryText = nullptr;
};
