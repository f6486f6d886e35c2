#pragma once
// Page 2 of the squad builder: a new squad's name, era, faction, point value
// and Ruskarel exclusion. The era decides which factions may be chosen.
#include <QDialog>
#include <QList>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TSquadBuilderWizard2 : public QDialog {
    Q_OBJECT
public:
    explicit TSquadBuilderWizard2(QWidget* owner);

    // Shows the page modally. Only after Next (result 3) writes the value
    // (100 for an empty box), the faction, the name as typed and the
    // exclusion. A PageResult: 1 cancel, 2 back, 3 next.
    int Execute(QString& name, QString& faction, int& value, bool& excludeRuskarel);

    void FormShow();
    void NextButtonClick();
    void CancelBtnClick();
    void BackButtonClick();
    void TheSquadNameBoxChange();
    void SquadValueEditBoxChange(const QString& typed);
    void OnEraRadioClick();
    void TheFactionGroupBoxClick();

    // The name box's text is a valid new name: not empty, unique, free of
    // the forbidden characters. Otherwise message 2005, the box cleared and
    // focused, false.
    bool ValidateSquadName();
    bool IsSquadNameUnique(const QString& name) const;
    bool HasNoForbiddenCharacters(const QString& name) const;
    QString GetSelectedFaction() const;

    QLineEdit* TheSquadNameBox = nullptr;
    QLineEdit* SquadValueEditBox = nullptr;
    QGroupBox* TheEraGroupBox = nullptr;
    QGroupBox* TheFactionGroupBox = nullptr;
    QList<QRadioButton*> EraRadios;        // SquadEraChoices() order
    QList<QRadioButton*> FactionRadios;    // SquadFactionChoices() order
    QCheckBox* ExcludeRuskarelCheck = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* factionRadio(const QString& caption) const;
    bool validateValue();

    int m_Result = 1;
};
