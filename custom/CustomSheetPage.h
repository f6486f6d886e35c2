#pragma once
// What pages 4 and 5 of the custom builder share: a sheet of check boxes
// whose Add turns every checked box into a card entry and sets its bits,
// a Custom button for an entry of the player's own wording, and Clear, which
// undoes what this showing added. Each page names the fragment it works on
// and how its boxes and its free-text dialog become entries.
#include "custom/CustomBuilderPage.h"

#include <QList>

class QCheckBox;
class QPushButton;

class TCustomSheetPage : public TCustomCardPage {
    Q_OBJECT
public:
    void AddButtonClick();
    void ClearButtonClick();
    void CustomButtonClick();
    void NextButtonClick();
    void BackButtonClick();
    void CancelBtnClick();
    void ResetCheckBoxes();

    uint64_t m_Mask1 = 0;
    uint64_t m_Mask2 = 0;
    uint64_t m_SavedMask1 = 0;
    uint64_t m_SavedMask2 = 0;

    QList<QCheckBox*> CheckBoxes;     // in the order of the page's table
    QPushButton* CustomButton = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QPushButton* BackButton = nullptr;
    QPushButton* NextButton = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    using TCustomCardPage::TCustomCardPage;
    // Wires the six buttons to their handlers.
    void connectButtons();
    // Starts a showing on the record, with `out` the launcher's copy of the
    // page's fragment; returns the page result.
    int run(TMiniatureData& record, const CustomFragments& fragments, QString& out);

    // The page's working fragment within m_Fragments.
    virtual QString& fragment() = 0;
    // Adds the entries of the checked boxes (table indices) and their bits.
    virtual void addChecked(const QList<int>& indices) = 0;
    // Asks for an entry of the player's own wording; false when cancelled.
    virtual bool askCustomEntry(QString& entry) = 0;

private:
    // Hands the working fragment and masks to the launcher and the record.
    void store();
    QString* m_Out = nullptr;
};
