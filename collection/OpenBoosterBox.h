#pragma once
// The dialog in which the player picks the set a simulated booster is drawn
// from.
#include <QDialog>
#include <QList>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;

class TOpenBoosterBox : public QDialog {
    Q_OBJECT
public:
    explicit TOpenBoosterBox(QWidget* owner);

    // Shows the dialog modally. True when the player pressed "Execute"; then
    // setMask holds the chosen set's bit, or the default set mask for
    // "All Sets". On false setMask is not written.
    bool Execute(int& setMask);

    // The bit of the chosen radio button; the default set mask for "All Sets".
    int GetSelectedSet() const;

    void FormShow();
    void ExecuteButtonClick();
    void CloseButtonClick();

    QPushButton* ExecuteButton = nullptr;
    QPushButton* CloseButton = nullptr;

    struct SetChoice {
        const char* objectName;
        const char* caption;
        int setMask;
    };
    // The choices from top to bottom; the first is chosen when the dialog opens.
    static const QList<SetChoice>& Choices();

private:
    QList<QRadioButton*> m_Radios;
};
