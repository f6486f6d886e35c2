#pragma once
// Page 3 of the custom builder: picture file, flavour text, description,
// squad suggestions, uniqueness (with the list of named characters), traits
// and the commander role. On Next the page writes them with their bits and
// leaves the uniqueness fragment, the commander heading and the
// commander-effect fragment of the card text.
#include "custom/CustomBuilderPage.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

class TCustomBuilderWizard3 : public TCustomBuilderPage {
    Q_OBJECT
public:
    explicit TCustomBuilderWizard3(QWidget* owner);
    int Execute(TMiniatureData& record, QString& uniqueness, QString& commanderHeading,
                QString& commanderEffect);

    TraitsInput Input() const;
    bool ApplyToMiniature();

    void OnCustomFileBoxChange();
    void OnBrowseImageFile();
    void NextButtonClick();

    // Typing stops at this many characters; a browsed path may be longer.
    static constexpr int TypedFileNameLimit = 40;

    QLineEdit* CustomFileBox = nullptr;
    QPushButton* BrowseFileButton = nullptr;
    QPlainTextEdit* FlavorTextMemo = nullptr;
    QPlainTextEdit* DescriptionMemo = nullptr;
    QPlainTextEdit* SquadSuggestionsMemo = nullptr;
    QGroupBox* UniqueGroupBox = nullptr;
    QRadioButton* NonUniqueRadio = nullptr;
    QRadioButton* SingleUniqueRadio = nullptr;
    QRadioButton* RepeatUniqueRadio = nullptr;
    QComboBox* UniqueComboBox = nullptr;
    QGroupBox* MiscGroupBox = nullptr;
    QCheckBox* GarrakinCheckBox = nullptr;
    QCheckBox* TrooperCheckBox = nullptr;
    QCheckBox* OlvikCheckBox = nullptr;
    QCheckBox* LivingCheckBox = nullptr;
    QCheckBox* PilotCheckBox = nullptr;
    QCheckBox* CommanderCheckBox = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMiniatureData* m_Miniature = nullptr;
    QString* m_Uniqueness = nullptr;
    QString* m_CommanderHeading = nullptr;
    QString* m_CommanderEffect = nullptr;
    QString m_lastFileText;
};
