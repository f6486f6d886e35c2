#pragma once
// The query builder: the player ticks sets, factions, rarities, base sizes
// and abilities, picks the ownership and the match mode and types a phrase;
// the dialog hands back one MiniatureQuery that the caller applies to its
// own list. It only collects the query and shows no records.
#include "model/MiniatureFilter.h"
#include "model/QueryBuilderRules.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class TQueryBuilderBox : public QDialog {
    Q_OBJECT
public:
    explicit TQueryBuilderBox(QWidget* owner);

    // Shows the dialog modally for one query. nothingOwned disables "Owned
    // Miniatures"; ownership (1, 2 or -1) chooses and limits the ownership
    // buttons; allowedFactions ticks and enables the faction boxes of its
    // bits (-1 for all ten). True only when the dialog was closed by
    // "Execute" with every group ticked; then `query` holds the result. On
    // false `query` is left as it was. The inputs are values: a caller's own
    // faction mask is never widened, even when Ctrl+Alt+F ticked factions
    // outside it (the query may then carry -1).
    bool Execute(bool nothingOwned, int ownership, int allowedFactions, MiniatureQuery& query);

    // The choices as the boxes show them now, and the query they make.
    QueryChoices Choices() const;
    MiniatureQuery Query() const;

    // Readers of the controls: the OR of the ticked boxes' bits.
    int GetSetMask() const;
    int GetFactionMask() const;
    int GetRarityMask() const;
    int GetBaseMask() const;
    int GetOwnershipFilter() const;
    uint64_t GetAbilitiesMask1() const;
    uint64_t GetAbilitiesMask2() const;
    uint64_t GetAbilitiesMask3() const;

    void FormShow();
    void ExecuteButtonClick();
    void CloseButtonClick();
    void CheckAllButtonClick();
    void UncheckAllButtonClick();
    // The dialog's keys (F1-F3, Ctrl+Alt+S, Ctrl+Alt+F); true when handled.
    bool OnKeyDownHandler(int key, Qt::KeyboardModifiers modifiers);
    void ToggleAllSets();
    void ToggleAllFactions();
    void LaunchHelp();
    void DisplaySelvarCounseling();
    void DisplayFrequentlyAskedQuestions();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildSetGroup();
    QWidget* buildFactionGroup();
    QWidget* buildTypeGroup();
    QWidget* buildRangeGroup();
    QWidget* buildMatchGroup();
    QWidget* buildAbilityGroup();
    QWidget* buildPictureColumn();
    void focusFailedGroup(QueryGroup group);

    QList<QCheckBox*> m_SetBoxes;        // in QuerySetBoxes() order
    QList<QCheckBox*> m_FactionBoxes;    // in QueryFactionBoxes() order
    QList<QCheckBox*> m_RarityBoxes;
    QList<QCheckBox*> m_BaseBoxes;
    QList<QCheckBox*> m_AbilityBoxes;    // in AbilityBitTable() order

    QTabWidget* TheTypePageControl = nullptr;
    QTabWidget* TheAbilityPageControl = nullptr;
    QRadioButton* AllMinisRadio = nullptr;
    QRadioButton* OwnedMinisRadio = nullptr;
    QRadioButton* NotOwnedMinisRadio = nullptr;
    QRadioButton* OrThemRadioButton = nullptr;
    QRadioButton* AndThemRadioButton = nullptr;
    QLineEdit* SearchPhraseBox = nullptr;
    QPushButton* ExecuteButton = nullptr;
    QPushButton* CloseButton = nullptr;

    bool m_NothingOwned = false;
    int m_CallerFactions = -1;
    int m_CallerOwnership = -1;
    bool m_SetToggle = true;
    bool m_FactionToggle = true;
};
