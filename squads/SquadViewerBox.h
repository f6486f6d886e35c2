#pragma once
// The window in which the player looks at the saved squads: the list of
// squads, the members, description and totals of the squad under the
// cursor, and the commands View, Delete, Rename, Compare, Squad Picture,
// Save to File and Copy to Clipboard. View closes the window and hands the
// squad's name to the main window, which lists its members.
#include "model/MiniatureData.h"

#include "squads/builder/SquadBuilderRules.h"

#include <QDialog>
#include <QRect>

class CatalogueStore;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTreeWidgetItem;
class TListView;

// The result of the viewer.
enum SquadViewerResult { SquadViewerView = 1, SquadViewerClosed = 2, SquadViewerNoSquads = 3 };

class TSquadViewerBox : public QDialog {
    Q_OBJECT
public:
    explicit TSquadViewerBox(QWidget* owner);

    // 3 at once when the store holds no saved squad. Otherwise (also when
    // the squads cannot be read now: the window then says why and offers
    // them again) shows the window modally:
    // 1 with the first selected squad's name after View, else 2. The owner's
    // bounds go on to the compare window. A catalogue reload closes the
    // window (result 2).
    int Execute(CatalogueStore& store, QString& squadName, const QRect& ownerBounds);

    // Member list columns.
    enum MemberColumn { NumberColumn, SetColumn, NameColumn, CostColumn, HitPointsColumn, ForceColumn };

    void FormShow();
    void SampleSquadsVisibleToggle();
    void TheSavedSquadsListViewChange(QTreeWidgetItem* item);
    void TheSavedSquadsListViewDblClick();
    void ViewSquad();
    void DeleteSquad();
    void RenameSquad();
    void CompareSquads();
    void ViewSquadPicture();
    void SaveSquadToFile();
    void CopySquadToClipboard();
    void InitializeTheSquadsPopup();
    void OnListColumnClick(int column);
    int OnListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const;
    void OnMiniListColumnClick(int column);
    int OnMiniListCompare(QTreeWidgetItem* item1, QTreeWidgetItem* item2, int data) const;

    void LoadSavedSquads();
    // "Read Again": the player asks for the squads the store could not
    // give: it is opened at once, not after the pause between two reads
    // that find it shut, and the list read again.
    void ReadAgainClick();
    static bool IsSampleSquad(const QString& squadKeyPath);
    // The index of the first record with that identifier; -1 when none.
    int FindByIdentifier(int miniId) const;
    void UpdateTotals();
    int CountActivations() const;
    void UpdateButtons();
    bool DeleteSelectedSquad();
    // Writes the report of the selected squad whole or not at all; false
    // (after the error box) when it could not be written.
    bool WriteSquadFile(const QString& fileName);
    void ApplyCostModifiers();

    TListView* TheSavedSquadsListView = nullptr;
    TListView* TheSquadListView = nullptr;
    QPlainTextEdit* TheDescriptionMemo = nullptr;
    QLineEdit* HPPCBox = nullptr;
    QLineEdit* ActivationsBox = nullptr;
    QLineEdit* TotalPointsBox = nullptr;
    QLineEdit* HitPointsBox = nullptr;
    QLineEdit* ForcePointsBox = nullptr;
    QPushButton* ViewButton = nullptr;
    QPushButton* DeleteButton = nullptr;
    QPushButton* RenameButton = nullptr;
    QPushButton* SaveToFileButton = nullptr;
    QPushButton* CompareButton = nullptr;
    QPushButton* CopyToClipboardButton = nullptr;
    QPushButton* CloseButton = nullptr;
    QCheckBox* SampleSquadsVisibleCheck = nullptr;
    // Shown only while the saved squads cannot be read: why, and the
    // button that reads them again once the store is back.
    QLabel* SquadsUnreadLabel = nullptr;
    QPushButton* ReadAgainButton = nullptr;
    // Under the members: how many of the squad's members are not shown
    // because their sets are not loaded, and whether the totals count them;
    // hidden when none.
    QLabel* HiddenMembersLabel = nullptr;
    QMenu* TheSquadsPopup = nullptr;
    QAction* ViewSquadPMItem = nullptr;
    QAction* RenameSquadPMItem = nullptr;
    QAction* DeleteSquadPMItem = nullptr;
    QAction* SavetoFilePMItem = nullptr;
    QAction* SquadPicturePMItem = nullptr;
    QAction* CompareSquadsPMItem = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLists();
    void buildButtons();
    QWidget* buildPicture();
    // The members of the selected squad as the store holds them now, in the
    // store's order; those not found are left out and counted in
    // *notLoaded. *read is false when the store could not be read.
    std::vector<const TMiniatureData*> storedMembers(const QString& squadName, bool* read, int* notLoaded) const;
    // The listing of the selected squad; empty (and the player told why)
    // when its members could not be read.
    QStringList reportOfSelected(bool forFile);
    std::vector<const TMiniatureData*> memberRows() const;

    CatalogueStore* m_Store = nullptr;
    // The members of the selected squad whose sets the catalogue leaves
    // out, as the left-out miniatures know them (read when a squad needs
    // them): not shown, but counted in the totals.
    LeftOutMembers m_LeftOut;
    KeptMembers m_Kept;
    KeptTotals m_KeptTotals;
    QRect m_OwnerBounds;
    int m_SortColumn = 0;
    int m_MiniSortColumn = 0;
};
