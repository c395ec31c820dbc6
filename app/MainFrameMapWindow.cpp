// The map window of the main frame: the Map Window command opens or closes
// it, and a click in it centres the active view. The frame's relays of the
// visible area and the active page reach it as its map window.

#include "app/MainFrame.h"

#include "document/LentraxDoc.h"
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

// Offered for the pages the map can show: drawings, formats, symbols and
// sign symbols; checked while the window is open.
void CMainFrame::OnUpdateToolMapWindow(CCmdUI* cmdUI)
{
    const auto* view = dynamic_cast<CLentraxView*>(GetActiveChildView());
    const CLentraxDoc* doc = view != nullptr ? view->GetDocument() : nullptr;
    const int kind = doc != nullptr ? doc->m_nDocKind : 0;
    const bool offered = kind == 1 || kind == 3 || kind == 4 || kind == 5;
    cmdUI->Enable(offered ? TRUE : FALSE);
    cmdUI->SetCheck(offered && m_pMapWindow != nullptr ? 1 : 0);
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

