#pragma once
// What pages 4 and 5 of the custom builder share: a sheet of check boxes
// whose Add turns every checked box into a card entry and sets its bits,
// a Custom button for an entry of the player's own wording, and Clear, which
// undoes what this showing added. Each page names the fragment it works on
// and how its boxes and its free-text dialog become entries.
#include "custom/CheckBoxSheets.h"
#include "custom/CustomBuilderPage.h"

#include <QList>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QTabWidget;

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

    // The words and names that make one page.
    struct SheetPageLayout {
        QString Title;
        QStringList Instructions;      // bold lines, named Label1, Label2, ...
        QString GroupName;             // the group box around the sheets
        QString GroupCaption;
        QString GroupHint;
        QString SheetsName;            // the tabs
        QStringList SheetNames;
        QStringList SheetCaptions;
        QList<CheckBoxPlace> Places;   // the boxes, in the order of the page's table
        QString CustomHint;
        QString AddHint;
        QString ClearHint;
    };
    // Builds the page: the title and the instructions over the group box of
    // check-box sheets, the Custom, Add and Clear buttons under it, the card
    // beside and Back, Next and Cancel along the bottom; wires the buttons.
    // The group box and its tabs come back for the page's own names.
    void buildSheetPage(const SheetPageLayout& layout, QGroupBox** group, QTabWidget** sheets);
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
