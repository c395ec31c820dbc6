/*
 * Keeps a CEntity::CChangeScope alive while the base class handles each command.
 */
#include "app/MainFrame.h"

#include "outside/entcore/Entity.h"

BOOL CMainFrame::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const CEntity::CChangeScope changing;
    return CShellFrame::OnCommand(wParam, lParam);
}
