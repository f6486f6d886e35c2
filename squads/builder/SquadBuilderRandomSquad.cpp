// The squad builder page's random squad: picks from the available list
// until nothing more may join, then shows the card where the focus ended.
#include "squads/builder/SquadBuilderCommands.h"

#include "platform/widgets/TListView.h"

#include <QLineEdit>
#include <algorithm>
#include <exception>

using namespace squadbuilder;

// An empty newDraw makes GenerateRandomSquad fall back to ClockSeededDraw. An empty pause skips
// the wait after each pick.
void TSquadBuilderWizard4::SetRandomSquadHooks(std::function<RandomDraw()> newDraw, std::function<void()> pause)
{
    m_NewDraw = std::move(newDraw);
    m_Pause = std::move(pause);
}

void TSquadBuilderWizard4::GenerateRandomSquad()
{
    // The squad is cleared first, so the loop starts from the full available list. m_Generating
    // stays true for the whole loop.
    ClearSquad();
    m_Tolerance = 0;
    m_Generating = true;
    try {
        // One generator for the whole squad: seeded again at every pick, picks
        // within one clock tick would all draw the same row.
        m_SquadDraw = m_NewDraw ? m_NewDraw() : ClockSeededDraw();
        RandomSquadGuard guard(RandomSquadPickLimit(TheAvailableListView->RowCount()));
        while (TheAvailableListView->RowCount() > 0) {
            const int index = PickRandomIndex();
            QTreeWidgetItem* row = TheAvailableListView->Row(index);
            const TMiniatureData* picked = TListView::RowRecord<TMiniatureData>(row);
            // These snapshots let the loop judge progress. A pick only counts when a member joined
            // and either the remaining points or the row count changed.
            const int rowsBefore = TheAvailableListView->RowCount();
            const int membersBefore = TheSquadListView->RowCount();
            const QString remainingBefore = RemainingPointsBox->text();
            TheAvailableListView->clearSelection();
            // The selection is made by index, because AddToSquadClick acts on the focused,
            // selected row.
            if (row)
                TheAvailableListView->SelectAndFocus(index);
            AddToSquadClick();
            const bool joined = TheSquadListView->RowCount() > membersBefore;
            const bool progressed = joined
                && (RemainingPointsBox->text() != remainingBefore || TheAvailableListView->RowCount() != rowsBefore);
            guard.NotePick(picked, progressed);
            if (m_Pause)
                m_Pause();
            if (guard.ShouldStop(AvailableRecords()))
                break;
        }
    } catch (const std::exception&) {
        // If anything throws, the partial squad is cleared. The common reset below still runs.
        m_Generating = false;
        ClearSquad();
    }
    m_Generating = false;
    m_SquadDraw = nullptr;
    // Pruning goes back to its default tolerance once generation ends. The refresh then shows the
    // card of the row that holds focus.
    m_Tolerance = DefaultPruneTolerance;
    if (TListView* list = focusedList())
        TheListViewChange(list, list->ItemFocused());
}

int TSquadBuilderWizard4::PickRandomIndex() const
{
    const RandomDraw draw = m_SquadDraw ? m_SquadDraw : ClockSeededDraw();
    // The total box is passed as the used points (100 when unreadable) and the remaining box as
    // the remaining points (0 when unreadable).
    const int index = ::PickRandomIndex(AvailableRecords(), numberOf(TotalPointsBox->text(), 100),
                                        numberOf(RemainingPointsBox->text(), 0), m_Masks.OwnFactions, draw);
    // The -1 returned for an empty list becomes 0. The caller only asks while rows remain.
    return std::max(index, 0);
}

bool TSquadBuilderWizard4::HasFactionAvailable(int factionMask) const
{
    WaitCursor wait;
    return ::HasFactionAvailable(AvailableRecords(), factionMask);
}
