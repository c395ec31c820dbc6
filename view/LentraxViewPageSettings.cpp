// Settings of the page as a whole: opening its format, the page property
// dialogs by document kind, and the reference area of a format.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "common/MeasureGripEdit.h"
#include "common/NumberText.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Entity.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "view/ViewDialogHost.h"
#include "view/ViewMessages.h"
#include "view/ViewState.h"

#include <algorithm>
#include <iterator>

// ---- Open The Format File ----

int CLentraxView::OpenFormatFile()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr)
        return 0;
    // An expanded document carries its formats itself, so the format is opened from the extra page
    // data and not from a file of its own.
    if (IsExpandedKind()) {
        CDataContainer* format = doc->FindExtraPageData(m_nPage);
        if (format == nullptr)
            return 0;
        if (m_pFormat == nullptr)
            m_pFormat = format;
        CString title;
        // The format's address in hex is part of the title, so two format containers for the same
        // path and page get different titles.
        title.Format(L"%s-%d-%x", doc->GetPathName().GetString(), m_nPage,
                     static_cast<unsigned>(reinterpret_cast<uintptr_t>(format)));
        return ViewDialogHost().OpenEmbeddedFormat(title, doc->GetPathName(), m_nPage, format) ? 1 : 0;
    }
    if (m_pPage->m_PageInfo.m_bFormatHidden != 0 || m_pFormat == nullptr)
        return 0;
    return ViewDialogHost().OpenDrawingAtPage(m_pFormat->m_strPath, 0) ? 1 : 0;
}

void CLentraxView::OnOpenFormatFile()
{
    OpenFormatFile();
}

void CLentraxView::OnUpdateOpenFormatFile(CCmdUI* cmdUI)
{
    // The order matters: the page pointer is tested before its fields are read, and the permission
    // is asked last.
    cmdUI->Enable(m_pPage != nullptr && m_pPage->m_PageInfo.m_bFormatHidden == 0 && m_pFormat != nullptr &&
                  ViewDialogHost().HasAdminPermission());
}

// ---- Page Property ----

int CLentraxView::EditPageProperty()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr)
        return 0;
    // Sent, not posted, so the band is gone before a dialog covers the view.
    if (CPDFuncManager::GetFuncType() == 4 && CPDFuncManager::GetFuncKind() <= 1)
        SendMessage(VM_BAND_ERASE);
    const int kind = GetDocKind();
    switch (kind) {
    case 1: {
        if (!ViewDialogHost().EditPageProperties(*doc, m_nPage, *m_pPage))
            return 0;
        // The entity count of the record is the file's; a record that cannot
        // be read back is not written over.
        CPageInfo stored;
        CDLL_Rawfile reader;
        if (!reader.GetPageInfo(doc->m_File, static_cast<short>(m_nPage), stored)) {
            AfxMessageBox(25046, MB_ICONEXCLAMATION);
            return 0;
        }
        // Only the count comes from the stored record; everything else written below is the edited
        // page information.
        m_pPage->m_PageInfo.m_nRecordCount = stored.m_nRecordCount;
        CFile file;
        CDLL_Rawfile writer;
        // Sharing is left open because the document has its own file object, which was just read
        // from. The write is tried only if the open succeeded.
        if (!file.Open(doc->GetPathName(), CFile::modeReadWrite | CFile::shareDenyNone) ||
            !writer.WritePageInfo(file, static_cast<short>(m_nPage), m_pPage->m_PageInfo)) {
            KvReportFileFailure(doc->GetPathName().GetString(), 24284);
            return 0;
        }
        file.Close();
        const double scale = ParseScaleValue(m_pPage->m_PageInfo.m_strScale);
        // The scale is held in several places that must change together: the entities take the
        // plain value, the view, the view state and the measure fields take ten times it. A scale
        // of 2 gives 20 there.
        CEntity::SetCurrentScale(scale);
        m_dScale10 = scale * 10.0;
        TheViewState().currentScale10 = m_dScale10;
        TheViewState().currentScaleText = m_pPage->m_PageInfo.m_strScale;
        SetMeasureScaleFactor(m_dScale10);
        return 1;
    }
    case 4:
    case 6:
        return EditSymbolPageProperties();
    case 5:
        return EditSignSymbolPageProperties();
    case 3:
    case 7: {
        // The name is the one the format file keeps in its header (the
        // format list shows it), not a field of the page record.
        SymHeader& format = m_pPage->m_SymHeader;
        // One place is kept free for the terminator.
        constexpr int kNameRoom = static_cast<int>(std::size(SymHeader{}.symbolText)) - 1;
        KvFormatProperties properties;
        // The dialog works on copies, so cancelling leaves the header untouched.
        properties.name = CString(format.symbolText).Left(kNameRoom);
        properties.paperCode = static_cast<WORD>(format.formatByte);
        if (!ViewDialogHost().EditFormatProperties(kind == 3 ? 24311 : 25549, properties))
            return 0;
        // Cut again, because the dialog may hand back a longer name than the header can hold.
        const CString name = properties.name.Left(kNameRoom);
        // Both comparisons must be made before the header is overwritten. The paper code is
        // compared through the same WORD cast it was handed out with; a stored -1 is 65535 on both
        // sides and does not count as a change.
        const BOOL paperChanged = properties.paperCode != static_cast<WORD>(format.formatByte);
        const BOOL nameChanged = name != CString(format.symbolText).Left(kNameRoom);
        // The copy below writes no terminator, so the whole field is cleared first. Without this,
        // "A3" written over "FRAME" would read "A3AME".
        std::fill(std::begin(format.symbolText), std::end(format.symbolText), L'\0');
        std::copy_n(name.GetString(), name.GetLength(), format.symbolText);
        format.formatByte = static_cast<short>(properties.paperCode);
        if (paperChanged) {
            // The page information keeps its own paper code, which has to follow the header before
            // the page window is set up again.
            m_pPage->m_PageInfo.paperKind = properties.paperCode;
            InitPageWindow(m_pPage, FALSE);
        }
        // A changed name or paper is saved with the format like any edit.
        if (nameChanged || paperChanged)
            m_pPage->SetModified(TRUE);
        // Accepting the dialog counts as success even if nothing was changed; the modified flag is
        // then left alone.
        return 1;
    }
    default:
        return 0;
    }
}

void CLentraxView::OnPageProperty()
{
    EditPageProperty();
}

// ---- Reference Area Setting ----

int CLentraxView::EditReferenceArea()
{
    const int kind = GetDocKind();
    if ((kind != 3 && kind != 7) || m_pPage == nullptr)
        return 0;
    // Read by OnUpdateReferenceAreaSetting, which shows the command checked while the dialog is
    // open. It is cleared on both outcomes below.
    m_bRefAreaDialogOpen = 1;
    // The dialog edits a copy, so the page still holds the old area when that is drawn the first
    // time, and a cancel needs no undoing.
    CRefArea area = m_pPage->m_RefArea;
    const BOOL ok = ViewDialogHost().EditReferenceArea(area);
    if (ok) {
        CClientDC dc(this);
        OnPrepareDC(&dc);
        CEntityRenderer renderer(this);
        renderer.DrawReferenceArea(&dc, &m_pPage->m_RefArea, 1);
        // Sits between the two draws on purpose: both are given the page's own area, so the first
        // sees the old one and the second the new one.
        m_pPage->m_RefArea = area;
        renderer.DrawReferenceArea(&dc, &m_pPage->m_RefArea, 0);
        m_pPage->SetModified(TRUE);
    }
    m_bRefAreaDialogOpen = 0;
    return ok ? 1 : 0;
}

void CLentraxView::OnReferenceAreaSetting()
{
    EditReferenceArea();
}

void CLentraxView::OnUpdateReferenceAreaSetting(CCmdUI* cmdUI)
{
    const int kind = GetDocKind();
    // Old version documents are left out here, while the reference table command below has no such
    // limit.
    cmdUI->Enable((kind == 3 || kind == 7) && !IsOldVersionDocument());
    cmdUI->SetCheck(m_bRefAreaDialogOpen);
}

// ---- Reference Table Setting ----

int CLentraxView::EditReferenceTable()
{
    const int kind = GetDocKind();
    if ((kind != 3 && kind != 7) || m_pPage == nullptr)
        return 0;
    m_bRefTableDialogOpen = 1;
    // A copy again, written back only when the dialog is accepted.
    reference block = m_pPage->m_Reference;
    const BOOL ok = ViewDialogHost().EditReferenceTable(block);
    if (ok) {
        m_pPage->m_Reference = block;
        m_pPage->SetModified(TRUE);
        // The table is not drawn directly as the area is; all views of the document repaint
        // instead. The null sender means this view is included.
        if (CLentraxDoc* doc = GetDocument())
            doc->UpdateAllViews(nullptr);
    }
    m_bRefTableDialogOpen = 0;
    return ok ? 1 : 0;
}

void CLentraxView::OnReferenceTableSetting()
{
    EditReferenceTable();
}

void CLentraxView::OnUpdateReferenceTableSetting(CCmdUI* cmdUI)
{
    const int kind = GetDocKind();
    cmdUI->Enable(kind == 3 || kind == 7);
    cmdUI->SetCheck(m_bRefTableDialogOpen);
}
