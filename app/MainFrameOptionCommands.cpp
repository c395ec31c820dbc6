// The main frame's answers to the option-area commands of a drawing and the
// adjustment of the comments on its power lines.
#include "app/MainFrame.h"

#include "circuit/BusLineComments.h"
#include "circuit/OptionAreaList.h"
#include "circuit/OptionSetDialog.h"
#include "circuit/PageServices.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "platform/win/CmdUI.h"
#include "common/ShortcutText.h"

void CMainFrame::OnOptionAreaState()
{
    if (CLentraxDoc* doc = ActiveDrawing(); doc != nullptr && doc->m_bOldHeader == 0)
        KvSetOptionAreaStates(*doc);
}

void CMainFrame::OnImportOptionAreaList()
{
    if (CLentraxDoc* doc = ActiveDrawing(); doc != nullptr && doc->m_bOldHeader == 0)
        KvImportOptionAreaList(*doc, CPageServices(*doc).GetActiveViewPage());
}

// A drawing document not of the old 8-bit header kind.
void CMainFrame::OnUpdateOptionAreaCommand(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    const CLentraxDoc* doc = ActiveDrawing();
    cmdUI->Enable(doc != nullptr && doc->m_bOldHeader == 0);
}

void CMainFrame::OnAdjustBusLineComments()
{
    if (CLentraxDoc* doc = ActiveDrawing())
        KvAdjustBusLineComments(*doc, CPageServices(*doc).GetActiveViewPage());
}

// The active page is loaded and a circuit page.
void CMainFrame::OnUpdateAdjustBusLineComments(CCmdUI* cmdUI)
{
    UpdateMenuShortcutText(cmdUI);
    CLentraxDoc* doc = ActiveDrawing();
    const int page = doc != nullptr ? CPageServices(*doc).GetActiveViewPage() : 0;
    CDataContainer* c = page > 0 ? doc->GetPageData(page) : nullptr;
    cmdUI->Enable(c != nullptr && c->m_PageInfo.pageKind <= 6);
}
