#pragma once
// The dialog in which the player picks which stored data is exported.
#include <QDialog>

class QPushButton;
class QRadioButton;

class TExportInfoBox : public QDialog {
    Q_OBJECT
public:
    explicit TExportInfoBox(QWidget* owner);

    // The export kinds: which stored data the main window exports.
    static constexpr int InventoryKind = 1;
    static constexpr int MercaviaKind = 2;
    static constexpr int SquadsKind = 4;

    // Shows the dialog modally. True when the player pressed "Continue"; then
    // kind holds the chosen ExportKind. On false kind is not written.
    bool Execute(int& kind);

    // 4 for "Squads", else 2 for "Mercavia", else 1.
    int GetExportKind() const;

    void FormShow();
    void ExecuteButtonClick();
    void CloseButtonClick();

    QRadioButton* InventoryRadioButton = nullptr;
    QRadioButton* MercaviaRadioButton = nullptr;
    QRadioButton* SquadsRadioButton = nullptr;
    QPushButton* ExecuteButton = nullptr;
    QPushButton* CloseButton = nullptr;
};
