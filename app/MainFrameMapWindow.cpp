// The map window of the main frame: the Map Window command opens or closes
// it, and a click in it centres the active view. The frame's relays of the
// visible area and the active page reach it as its map window.

#include "app/MainFrame.h"

#include "view/LentraxView.h"
#include "view/MapWindow.h"
#include "view/ViewMessages.h"

CMapWindowLink& CMainFrame::MapLink()
{
    if (!m_pMapLink)
        m_pMapLink = std::make_unique<CMapWindowLink>();
    return *m_pMapLink;
}

void CMainFrame::OnToolMapWindow()
{
    MapLink().ToggleMapWindow(this, dynamic_cast<CLentraxView*>(GetActiveChildView()));
    SetMapWindow(MapLink().Window());
}

void CMainFrame::OnMapWindowClose()
{
    SetMapWindow(nullptr);
    MapLink().CloseMapWindow();
}

void CMainFrame::OnMapWindowClosed()
{
    SetMapWindow(nullptr);
    MapLink().OnMapWindowClosed();
}

