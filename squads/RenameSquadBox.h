#pragma once
// The box that asks for a squad's new name. It only checks the name against
// the saved squads; the caller renames or saves the squad.
#include <QDialog>

class QLineEdit;
class QPushButton;

class TRenameSquadBox : public QDialog {
    Q_OBJECT
public:
    explicit TRenameSquadBox(QWidget* owner);

    // Shows the current name and the window modally. 1 with the new name in
    // squadName when the player confirmed a name; 2, the name unchanged,
    // after Cancel or an empty new name.
    int Execute(QString& squadName);

    void FormShow();
    void OKBtnClick();

    QLineEdit* SquadNameBox = nullptr;
    QLineEdit* NewSquadNameBox = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* Cancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};
