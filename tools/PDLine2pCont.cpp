/*
 * Collects points through OnPoint and turns them into segments only when the chain is decided.
 * Until then Back and Cancel work on the points alone, with nothing added to the page. While
 * orthogonal mode is on, the input bar is hidden and its mode cannot be switched.
 */
#include "tools/PDLine2pCont.h"

#include "commands/CommandMessages.h"
#include "settings/ProgramSettings.h"
#include "tools/ToolSupport.h"

#include <vector>

using namespace kvtools;

void CPDLine2pCont::Start()
{
    ShowChainPrompt(*this, 25285, 25286, 25287);
}

UINT CPDLine2pCont::NameId() const { return 24029; }

void CPDLine2pCont::OnPoint(CDoublePoint* point, CDC*, int decide)
{
    if (decide) {
        DecideChain();
    } else if (point != nullptr) {
        if (m_nPoints == 0) {
            StartChain(*this, *point, 0);
        } else {
            if (!AppendLineChainClick(*this, *point, m_bOrthoMode, 11)) {
                return;
            }
        }
    }
    Start();
    ShowInputBar();
}

void CPDLine2pCont::DecideChain()
{
    SendToToolView(*this, VM_BAND_DROP, 1, 0);
    // Works on a copy, so the closing point needs no room in m_points. With closing on, A, B, C
    // gives AB, BC and CA.
    std::vector<CDoublePoint> chain(m_points, m_points + m_nPoints);
    // A decide with a single point has no segment to make, closed or not.
    if (chain.size() >= 2 && TheProgramSettings().params.contlClose != 0) {
        chain.push_back(m_points[0]);
    }
    for (size_t i = 1; i < chain.size(); ++i) {
        // The fourth argument is true for the last segment alone.
        AddSegment(*this, chain[i - 1], chain[i], i + 1 == chain.size(), true);
    }
    m_nPoints = 0;
    ElementDone(*this);
}

int CPDLine2pCont::Back()
{
    return BackChain(*this, true);
}

int CPDLine2pCont::Cancel()
{
    return CancelChain(*this);
}

void CPDLine2pCont::ShowInputBar()
{
    if (m_bOrthoMode) {
        HideBar(*this);
    } else {
        ShowChainPointBar(*this);
    }
}

void CPDLine2pCont::ToggleInputMode()
{
    if (!m_bOrthoMode) {
        ToggleChainInputMode(*this);
    }
}

void CPDLine2pCont::ApplyTypedInput()
{
    TakeTypedChainPoint(*this);
}

int CPDLine2pCont::CanDecide()
{
    return m_nPoints >= 3 ? 1 : 0;
}

// A double click counts from the first point on, whereas CanDecide asks for three.
int CPDLine2pCont::OnDoubleClick()
{
    return m_nPoints > 0 ? 1 : 0;
}

void CPDLine2pCont::OnCtrlDown() {}

// Releasing CTRL also ends orthogonal mode, but only while a band exists; prompt and bar are then
// refreshed because the bar was hidden.
void CPDLine2pCont::OnCtrlUp()
{
    if (!m_bOrthoMode || m_pRubberBand == nullptr) {
        return;
    }
    CPDLine2p::OnShiftUp();
    Start();
    ShowInputBar();
}
