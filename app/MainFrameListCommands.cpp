// The frame's side of the generated list pages: each runs on the active
// drawing's page and writes into its open drawing file.
#include "app/MainFrame.h"

#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "app/FormatList.h"
#include "files/GeneratedListPages.h"
#include "formats/DesignChangeList.h"
#include "formats/FormatSelectDialogs.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WinApi.h"
#include "plc/CircuitchgSoftAddress.h"
#include "plc/AddressUsageList.h"
#include "plc/FunctionBlockList.h"
#include "plc/RegisterList.h"

namespace {
// Starts the list commands with the active drawing and the page its view shows, and sets up how
// generated lists choose their format. ActiveListPage gives page 0 when the active view is not a
// page view, and the list functions receive that 0 like another page number.
// KvInstallListFormatChooser registers two callbacks that serve later requests for a format.
int ActiveListPage(const CMainFrame& frame)
{
    auto* view = dynamic_cast<CPageView*>(frame.GetActiveChildView());
    return view != nullptr ? view->GetViewPageNo() : 0;
}
}  // namespace

void CMainFrame::OnFunctionBlockList()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (KvIsDrawingDocument(doc))
        KvOnFunctionBlockList(*doc, ActiveListPage(*this));
}

void CMainFrame::OnRegisterAddressList()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (KvIsDrawingDocument(doc))
        KvOnRegisterAddressList(*doc, ActiveListPage(*this));
}

void CMainFrame::OnDesignChangeList()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (KvIsDrawingDocument(doc))
        KvOnDesignChangeList(*doc, ActiveListPage(*this));
}

void CMainFrame::OnDesignerListing()
{
    CDesignerListDialog dialog(this);
    dialog.DoModal();
}

void CMainFrame::OnImportPlcAddressList()
{
    CLentraxDoc* doc = ActiveDrawing();
    if (KvCanImportPlcAddressList(doc))
        KvOnImportPlcAddressList(*doc, ActiveListPage(*this));
}

void CMainFrame::OnUpdateImportPlcAddressList(CCmdUI* cmdUI)
{
    cmdUI->Enable(KvCanImportPlcAddressList(ActiveDrawing()));
}

void KvInstallListFormatChooser()
{
    // Gives back FALSE and leaves fileName as it was unless the dialog ended with OK and a row was
    // chosen. OK alone is not enough, because m_chosen has no meaning without m_bChosen.
    KvSetListFormatChooser([](int paperKind, CString& fileName) {
        CFormatDetailDlg dialog(AfxGetMainWnd());
        dialog.m_nPaperKind = paperKind;
        if (dialog.DoModal() != IDOK || !dialog.m_bChosen)
            return FALSE;
        fileName = dialog.m_chosen.file;
        return TRUE;
    });
    KvSetListFormatRows([](int paperKind) {
        std::vector<KvFormatListEntry> entries;
        std::vector<std::pair<CString, CString>> rows;
        // When the list cannot be copied, the rows stay empty. Otherwise entries of the requested
        // paper kind are kept in their original order, as pairs of file and title.
        if (KvFormatListSource().CopyFormatList(entries))
            for (const KvFormatListEntry& entry : entries)
                if (entry.paperKind == paperKind)
                    rows.emplace_back(entry.file, entry.title);
        return rows;
    });
}
