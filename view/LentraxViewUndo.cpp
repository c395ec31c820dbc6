// Undo, redo and save act on the page the view shows. The running command
// is settled first: it either drops its pending input (cancel) or undoes
// its own last step; then the document steps the page.

#include "view/LentraxView.h"

#include "commands/CommandMessages.h"
#include "commands/PDFunc.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "files/DocumentHeaderServices.h"
#include "platform/win/CmdUI.h"
#include "platform/win/WinApi.h"
#include "outside/entcore/Symbol.h"
#include "view/ViewEditHost.h"
#include "view/ViewHost.h"
#include "view/ViewMessages.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace {

// Cut to a fixed wide field of the page header, terminator included.
template <size_t N>
void StoreHeaderText(wchar_t (&field)[N], const CString& text)
{
    const size_t n = std::min(static_cast<size_t>(text.GetLength()), N - 1);
    std::wmemcpy(field, text.GetString(), n);
    field[n] = L'\0';
}

// Before the page changes under them: the tip and the snap preview square
// would otherwise be put back over entities that have gone or moved.
void ClearPointerMarksForUndo(CLentraxView& view)
{
    view.EraseCursorTip(nullptr);
    view.EraseSnapPreviewMarkNow();
}

} // namespace

int CLentraxView::EditUndo()
{
    ClearPointerMarksForUndo(*this);
    if (CPDFuncManager::CancelOnUndo()) {
        CPDFuncManager::Cancel();
        // A text command keeps its input ready for the next text.
        const int kind = CPDFuncManager::GetFuncKind();
        CPDFunc* tool = CPDFuncManager::GetActiveTool();
        if (CPDFuncManager::GetFuncType() == 4 && (kind == 0 || kind == 2) && tool != nullptr &&
            KvSendToViewFrame(FM_CHAR_INPUT_BOX_SHOWN) == 0)
            tool->Activate();
    } else {
        // The command undoes its own last step; the page steps back too.
        CPDFuncManager::Undo();
    }
    SendMessage(WM_COMMAND, VC_CLEAR_MARKINGS, 0);
    CLentraxDoc* doc = GetDocument();
    return doc != nullptr && doc->UndoPage(m_nPage) ? 1 : 0;
}

int CLentraxView::EditRedo()
{
    ClearPointerMarksForUndo(*this);
    if (CPDFuncManager::CancelOnUndo()) {
        CPDFuncManager::Cancel();
    } else {
        CPDFuncManager::Redo();
    }
    SendMessage(WM_COMMAND, VC_CLEAR_MARKINGS, 0);
    CLentraxDoc* doc = GetDocument();
    return doc != nullptr && doc->RedoPage(m_nPage) ? 1 : 0;
}

int CLentraxView::SaveViewPage()
{
    CLentraxDoc* doc = GetDocument();
    return doc != nullptr && doc->SavePage(m_nPage, TRUE) ? 1 : 0;
}

void CLentraxView::OnEditUndo()
{
    EditUndo();
}

void CLentraxView::OnEditRedo()
{
    EditRedo();
}

void CLentraxView::OnFileSave()
{
    SaveViewPage();
}

void CLentraxView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CPDFuncManager::HasSelection() == 0 && m_pPage != nullptr && m_pPage->m_nUndoPos > 0);
}

void CLentraxView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CPDFuncManager::HasSelection() == 0 && m_pPage != nullptr &&
                   m_pPage->m_nUndoPos < static_cast<int>(m_pPage->m_UndoList.GetCount()));
}

// ---- property dialogs asked before a library page is written ----

int CLentraxView::EditSymbolPageProperties()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr)
        return 0;
    SymHeader& header = m_pPage->m_SymHeader;
    // An embedded symbol's number is the one its drawing keeps for it.
    CSymbol* embedded = GetDocKind() == 6 ? ViewEditHost().GetEmbeddedSymbol(*doc) : nullptr;
    short embeddedNumber = 0;
    if (embedded != nullptr)
        std::memcpy(&embeddedNumber, embedded->m_OwnHeader, sizeof embeddedNumber);
    KvSymbolPageFields fields;
    fields.newPage = TRUE;
    fields.number = embedded != nullptr ? embeddedNumber : m_nPage;
    const int numberBefore = fields.number;
    fields.kind = header.tailByte;
    fields.name = CString(header.symbolText);
    fields.documentPath = doc->GetPathName();
    if (!ViewHost().EditSymbolPageFields(fields, FALSE))
        return 0;
    if (fields.number != numberBefore) {
        // The document renumbers the page (and tells its views) first.
        doc->SetPageNumber(m_nPage, fields.number);
        m_nPage = fields.number;
    }
    if (embedded != nullptr) {
        const short number = static_cast<short>(fields.number);
        std::memcpy(embedded->m_OwnHeader, &number, sizeof number);
    }
    header.symbolNumber = static_cast<short>(fields.number);
    header.tailByte = fields.kind;
    StoreHeaderText(header.symbolText, fields.name);
    return 1;
}

int CLentraxView::EditSignSymbolPageProperties()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr)
        return 0;
    SignSymHeader& header = m_pPage->m_SignSymHeader;
    KvSymbolPageFields fields;
    fields.newPage = TRUE;
    fields.number = m_nPage;
    fields.kind = header.tailByte;
    fields.name = CString(header.signCode);
    fields.text = CString(header.signText);
    fields.documentPath = doc->GetPathName();
    if (!ViewHost().EditSymbolPageFields(fields, TRUE))
        return 0;
    if (fields.number != m_nPage) {
        doc->SetPageNumber(m_nPage, fields.number);
        m_nPage = fields.number;
    }
    header.symbolNumber = static_cast<short>(fields.number);
    header.tailByte = fields.kind;
    StoreHeaderText(header.signCode, fields.name);
    StoreHeaderText(header.signText, fields.text);
    return 1;
}

BOOL CLentraxView::CheckSymbolBeforeSave()
{
    switch (GetDocKind()) {
    case 4:
        return EditSymbolPageProperties() != 0 ? TRUE : FALSE;
    case 5:
        return EditSignSymbolPageProperties() != 0 ? TRUE : FALSE;
    default:
        return TRUE;
    }
}

// ---- page-state queries ----

int CLentraxView::IsPageModified() const
{
    return m_pPage != nullptr && m_pPage->IsModified() ? 1 : 0;
}

int CLentraxView::IsOldVersionDocument() const
{
    const CLentraxDoc* doc = GetDocument();
    return doc != nullptr && doc->m_bOldHeader != 0 ? 1 : 0;
}

int CLentraxView::GetMaxPageCount() const
{
    const CLentraxDoc* doc = GetDocument();
    return doc != nullptr ? ::GetMaxPageCount(*doc) : 0;
}
