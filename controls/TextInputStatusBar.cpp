/*
 * Sends moves, size changes and the place command to the virtual PlaceChildren, and passes on
 * commands the base class leaves unhandled.
 */
#include "controls/TextInputStatusBar.h"

IMPLEMENT_DYNAMIC(CTextInputStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(CTextInputStatusBar, CStatusBar)
    ON_WM_MOVE()
    ON_WM_SIZE()
    ON_COMMAND(CTextInputStatusBar::kCmdPlaceChildren, OnPlaceChildren)
END_MESSAGE_MAP()

void CTextInputStatusBar::OnMove(int, int)
{
    Default();
    PlaceChildren();
}

void CTextInputStatusBar::OnSize(UINT type, int cx, int cy)
{
    CStatusBar::OnSize(type, cx, cy);
    PlaceChildren();
}

void CTextInputStatusBar::OnPlaceChildren() { PlaceChildren(); }

// Without an owner the parent gets the command. Once it is sent, the result is TRUE whatever the
// receiver answered.
BOOL CTextInputStatusBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CStatusBar::OnCommand(wParam, lParam))
        return TRUE;
    CWnd* owner = GetOwner() != nullptr ? GetOwner() : GetParent();
    if (owner == nullptr)
        return FALSE;
    owner->SendMessage(WM_COMMAND, wParam, lParam);
    return TRUE;
}
