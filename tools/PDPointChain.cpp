/*
 * Gives point-chain commands their shared input bar, typed points and coordinate status, and lets
 * both the decision and a double click through only from kFewestChainPoints points on, so two
 * points answer 0.
 */
#include "tools/PDPointChain.h"

#include "tools/ToolSupport.h"

using namespace kvtools;

void CPDPointChain::ShowInputBar()
{
    ShowChainPointBar(*this);
}

void CPDPointChain::ToggleInputMode()
{
    ToggleChainInputMode(*this);
}

void CPDPointChain::ApplyTypedInput()
{
    TakeTypedChainPoint(*this);
}

CString CPDPointChain::GetStatusText(CString& text, CDoublePoint* point)
{
    if (point == nullptr) {
        text.Empty();
    } else {
        text = FormatPointStatus(*point);
    }
    return text;
}

int CPDPointChain::CanDecide()
{
    return m_nPoints >= kFewestChainPoints ? 1 : 0;
}

int CPDPointChain::OnDoubleClick()
{
    return m_nPoints >= kFewestChainPoints ? 1 : 0;
}
