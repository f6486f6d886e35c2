#pragma once
// The Back, Next and Cancel row that closes the squad builder's first pages.
#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

struct WizardButtons {
    QPushButton* Back = nullptr;
    QPushButton* Next = nullptr;
    QPushButton* Cancel = nullptr;   // also the Escape key
    QHBoxLayout* Row = nullptr;
};
WizardButtons MakeWizardButtons(QDialog* page);
// The page's heading in large bold type.
class QLabel;
QLabel* MakeWizardHeading(QDialog* page, const QString& text);
