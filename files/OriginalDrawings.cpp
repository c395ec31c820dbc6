/*
 * Changes and compares pages of an open drawing through its file, not through the loaded page.
 * OriginalReadPage fills an entity list, the list is changed or compared, OriginalWritePage puts
 * it back when it changed, and the list is freed. Setting or cancelling originals first saves a
 * modified loaded page and, after the write, brings cached records, windows and the project item
 * into line. The comparison splits a page into marked and other objects and writes text lines. The
 * deployment walks the drawing's pages and uses up the caller's list of models.
 */
#include "files/OriginalDrawings.h"

#include "document/DataContainer.h"
#include "document/DocumentFrameLink.h"
#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "document/MemPageInfo.h"
#include "document/RefManager.h"
#include "files/DocumentBatchEdits.h"
#include "files/DrawingFileServices.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "outside/compare/CircuitComp.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/View.h"
#include "platform/core/Time.h"
#include "platform/core/files/StdioFile.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"

#include <cwchar>
#include <memory>

namespace {

void OriginalDeleteEntities(CEntityList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// Page numbers start at 1 and the table index at 0, so page 3 is found at index 2. A page outside
// the table is ignored.
void OriginalSetCachedRecord(CLentraxDoc& doc, int page, const CPageInfo& info)
{
    if (page < 1 || page > doc.m_PageTable.GetCount())
        return;
    auto* slot = static_cast<CMemPageInfo*>(doc.m_PageTable.GetAt(doc.m_PageTable.FindIndex(page - 1)));
    slot->m_PageInfo = info;
    slot->m_bValid = 1;
}

// Reads page n of the open document's file into the list the reader fills;
// a failed read leaves the list empty.
BOOL OriginalReadPage(CLentraxDoc& doc, int page, CDLL_Rawfile& reader, CEntityList& list, CPageInfo& info)
{
    // The reader is handed a copy of the header, so a read cannot alter the document's own. A page
    // below 1 or a closed file skips the read and ends like a failed one.
    ZbnHeaderED header = doc.m_ZbnHeader;
    UINT count = 0;
    if (page >= 1 && doc.m_File.m_hFile != CFile::hFileNull &&
        reader.OpenedZbnDataRead(doc.m_File, &header, static_cast<short>(page), count, &info))
        return TRUE;
    OriginalDeleteEntities(list);
    return FALSE;
}

// Writes the list as page n with the page's own format passed on; the
// authentication question first. FALSE when kept or not written.
BOOL OriginalWritePage(CLentraxDoc& doc, int page, CEntityList& list, CDLL_Rawfile& reader, CPageInfo& info)
{
    CDrawingWriteScope scope(doc);
    if (!scope.IsOpen())
        return FALSE;
    // When the authentication is kept, the header flag stays set; callers use that flag to tell
    // this case from a failed write.
    if (doc.m_ZbnHeader.authenticated && !ClearDocumentAuthentication(doc))
        return FALSE;
    CDLL_Rawfile writer(&list);
    // The format data is taken from the reader's members, so the caller must keep the reader alive
    // until the page is written.
    if (reader.m_bIncludeFormat)
        writer.SetWriterFormatData(reader.m_pIncludeFormat, reader.m_IncludeSymHeader, reader.m_IncludeReference,
                                   &reader.m_IncludeRefArea);
    return writer.OpenedZbnDataWrite(doc.m_File, &doc.m_ZbnHeader, static_cast<short>(page), &info, 1);
}

bool IsModelDeviceKey(const CString& key)
{
    static const wchar_t* const keys[] = {L"*CS", L"*CZ", L"*DS", L"*DZ", L"*LS", L"*LZ", L"*DT"};
    for (const wchar_t* k : keys)
        if (key == k)
            return true;
    return false;
}

bool IsModelAttributeKey(const CString& key)
{
    return key == L"*SP" || key == L"*SN";
}

// The model key a symbol's definition shows ("*SP" or "*SN"), the first
// text of its list; empty when none.
CString DefinitionModelKey(const CString& library, int number)
{
    CObList* definition = FrameFileHost().FindSymbolDefinition(library, number);
    if (definition == nullptr)
        return CString();
    // Other texts are passed over; the first one equal to a model key decides, even when the
    // definition shows both.
    for (POSITION pos = definition->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(definition->GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_TEXT)
            continue;
        const CString text = static_cast<CText*>(e)->m_Text;
        if (IsModelAttributeKey(text))
            return text;
    }
    return CString();
}

// The models of one page's symbols; the number deployed.
int DeployPageModels(CEntityList& list, CObList* models, const CPageInfo& info, wchar_t separator)
{
    // Counts attributes, not symbols: a symbol whose list holds *CS, *SP and *SN in that order,
    // with a model found, adds 2.
    int deployed = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        CEntity* e = list.GetNext(pos);
        if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
            continue;
        auto* symbol = static_cast<CSymbol*>(e);
        if (symbol->m_AttList.IsEmpty())
            continue;
        bool device = false, set = false;
        CString model;
        // The order of the attributes matters: a model attribute is filled in this loop only if a
        // device key before it in the list has already given a model.
        for (POSITION a = symbol->m_AttList.GetHeadPosition(); a;) {
            auto* att = static_cast<CSymAttText*>(symbol->m_AttList.GetNext(a));
            const CString key = att->m_Code;
            if (key.IsEmpty())
                continue;
            if (IsModelDeviceKey(key)) {
                device = true;
                CString name = att->m_Value;
                // Only the first separator is taken out: with '-' the name A-1-2 is looked up as
                // A1-2. A separator of 0 leaves the name whole. The attribute keeps its text,
                // since name is a copy.
                if (separator != 0) {
                    const int at = name.Find(separator);
                    if (at >= 0)
                        name.Delete(at, 1);
                }
                name.Remove(L'\n');
                CDrawingFileServices::FindModelForDevice(models, name, model, info);
            } else if (IsModelAttributeKey(key) && device && !model.IsEmpty()) {
                att->m_Value = model;
                ++deployed;
                set = true;
            }
        }
        // For device symbols that had no model attribute filled above. When the definition shows
        // no model key either, the symbol stays as it is and is not counted.
        if (device && !set && !model.IsEmpty()) {
            const CString key = DefinitionModelKey(info.m_strSymbolLibrary, symbol->m_nSymNo);
            if (!key.IsEmpty()) {
                symbol->m_AttList.AddTail(new CSymAttText(key, model));
                ++deployed;
            }
        }
    }
    return deployed;
}

} // namespace

LRESULT COriginalDrawings::OnSetOriginalDrawing(const CString& path, int page)
{
    return ChangeOriginalDrawing(path, page, true);
}

LRESULT COriginalDrawings::OnCancelOriginalDrawing(const CString& path, int page)
{
    return ChangeOriginalDrawing(path, page, false);
}

// Serves both messages, with set telling them apart. Cached records and windows are touched only
// after a successful write, so a failed one leaves them as they were.
LRESULT COriginalDrawings::ChangeOriginalDrawing(const CString& path, int page, bool set)
{
    CLentraxDoc* doc = FindOpenDrawingDoc(path);
    if (doc == nullptr || page < 1)
        return 0;
    // The copies are taken from the file: a loaded page's edits go there first.
    CDataContainer* loaded = doc->GetPageData(page);
    if (loaded != nullptr && loaded->IsModified() && !doc->SavePage(page, TRUE)) {
        ReportPageNotWritten(page);
        return 0;
    }

    CEntityList list;
    CDLL_Rawfile reader(&list);
    CPageInfo info;
    if (!OriginalReadPage(*doc, page, reader, list, info))
        return 0;
    // Never two sets: the old copies go before the new ones are taken.
    RemoveMarkedObjects(&list, TRUE);
    if (set) {
        CEntityList copies;
        // The copies are built in their own list and then moved to the end of the page's list.
        // Moving hands them over, so freeing that one list frees them too.
        DuplicateCircuitAsOriginal(&list, &copies);
        while (!copies.IsEmpty())
            list.AddTail(copies.RemoveHead());
        info.m_tmOriginal = CTime::GetCurrentTime().GetTime();
    } else {
        info.m_tmOriginal = 0;
    }
    info.m_bOriginalDiffers = 0;
    const BOOL written = OriginalWritePage(*doc, page, list, reader, info);
    OriginalDeleteEntities(list);
    if (!written) {
        // A header still marked authenticated means the authentication was not cleared, so no
        // write error is reported.
        if (!doc->m_ZbnHeader.authenticated)
            ReportPageNotWritten(page);
        return 0;
    }

    // The reference manager and the page table each hold a copy of the page's record. Without
    // these updates they would go on giving the old time.
    if (POSITION pos = doc->FindRefManagerPos(page)) {
        auto* refs = static_cast<CRefManager*>(doc->m_RefManagers.GetAt(pos));
        refs->m_PageInfo.m_tmOriginal = info.m_tmOriginal;
        refs->m_PageInfo.m_bOriginalDiffers = info.m_bOriginalDiffers;
    }
    OriginalSetCachedRecord(*doc, page, info);
    // A loaded copy follows the file; its windows show it anew.
    if (doc->GetPageData(page) != nullptr)
        CDocumentBatchEdits::ReloadPageViews(*doc, page);
    DocumentFrameLink().UpdateProjectPageItem(path, page, info);
    return 1;
}

// Compares the page as the file holds it, not as a window shows it. A page without changes writes
// no line and still gives 1.
LRESULT COriginalDrawings::OnWriteChangedLines(const CString& text, CStdioFile& file)
{
    CString path = text;
    int page = 0;
    // A path followed by a tab and 12 gives page 12. Without a tab, or with no digits after it,
    // the page is 0, the read refuses it and the result is 0.
    const int tab = text.Find(L'\t');
    if (tab >= 0) {
        path = text.Left(tab);
        page = static_cast<int>(std::wcstol(text.Mid(tab + 1).GetString(), nullptr, 10));
    }
    CLentraxDoc* doc = FindOpenDrawingDoc(path);
    if (doc == nullptr)
        return 0;
    CEntityList list;
    CDLL_Rawfile reader(&list);
    CPageInfo info;
    if (!OriginalReadPage(*doc, page, reader, list, info))
        return 0;
    CString folder = TheAppSettingValues().pathPlc + L"\\";
    CEntityList originals;
    {
        // The comparer lives in an inner block so that it is destroyed before the entities it was
        // given are deleted.
        auto comp = std::make_unique<CCircuitComp>(info.rowCount, info.columnCount, doc->m_ZbnHeader,
                                                   folder.GetString());
        MoveMarkedObjects(&list, &originals);
        comp->CircuitCompre(&list, &originals, &info);
        comp->CircuitBlock(comp->m_pRefMtx, 1);
        if (comp->EditComp(&list, &info) != 0) {
            comp->CircuitBlock(comp->m_pCurMtx, 0);
            int count = 0;
            if (comp->BlockDataCompare(count) == 0) {
                comp->BlockDataDiffSet(count);
                // Sorted before the loop, because the lines are written in list order.
                comp->DiffDataSort();
                const CString pattern = FrameText(IDS_ORIGINAL_CHANGED_LINE);
                for (const CDiffData& d : comp->m_DiffList) {
                    if (d.m_nFirstLine == 0 && d.m_nSecond == 0)
                        continue;
                    CString line;
                    // Format checks no types, so the pattern text must take a number, a text and
                    // two more numbers in exactly this order.
                    line.Format(pattern.GetString(), page, info.m_strPageName.GetString(), d.m_nFirstLine,
                                d.m_nLastLine);
                    file.WriteString(line);
                }
            }
            comp->DeleteList(1);
            comp->DeleteList(0);
        }
    }
    OriginalDeleteEntities(originals);
    OriginalDeleteEntities(list);
    return 1;
}

// The entries of models are freed on either path: by DeployDeviceModels when the active view shows
// a drawing, here when it does not. The caller must not use them afterwards.
LRESULT COriginalDrawings::OnDeployDeviceModels(CObList* models)
{
    CView* view = FrameFileHost().GetActiveView();
    auto* doc = view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
    if (doc != nullptr) {
        DeployDeviceModels(*doc, models);
    } else if (models != nullptr) {
        while (!models->IsEmpty())
            delete models->RemoveHead();
    }
    return 0;
}

int COriginalDrawings::DeployDeviceModels(CLentraxDoc& doc, CObList* models)
{
    CWaitCursor wait;
    int deployed = 0;
    bool openingWritten = false;
    bool kept = false;
    const int pages = doc.m_ZbnHeader.pageCount;
    for (int page = 1; page <= pages && !kept; ++page) {
        CPageInfo info;
        CDLL_Rawfile probe;
        // The record is read first, without a list, so a page that is passed over costs no full
        // read. Kinds 2 and 6 go on, for example, while 1 and 7 do not.
        if (!probe.GetPageInfo(doc.m_File, static_cast<short>(page), info))
            continue;
        if (info.pageKind == 1 || info.pageKind >= 7)
            continue;
        CEntityList list;
        CDLL_Rawfile reader(&list);
        if (!OriginalReadPage(doc, page, reader, list, info) || list.IsEmpty())
            continue;
        const int here = DeployPageModels(list, models, info, static_cast<wchar_t>(doc.m_ZbnHeader.deviceSeparator));
        // A page that received no model is not written and so raises no authentication question.
        if (here > 0) {
            if (OriginalWritePage(doc, page, list, reader, info)) {
                deployed += here;
                openingWritten = openingWritten || page == doc.m_nFirstPage;
            } else {
                // Authentication still in force ends the walk, so the question is not put again
                // for each further page. Another failure is reported and the next page is tried.
                if (doc.m_ZbnHeader.authenticated)
                    kept = true;
                else
                    ReportPageNotWritten(page);
            }
        }
        OriginalDeleteEntities(list);
    }
    // The loaded opening page follows the file only when the file changed,
    // and its unsaved edits are not dropped without asking.
    CDataContainer* opening = doc.GetPageData(doc.m_nFirstPage);
    if (openingWritten && opening != nullptr &&
        (!opening->IsModified() ||
         AfxMessageBox(IDS_MODELS_RELOAD_MODIFIED, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES))
        CDocumentBatchEdits::ReloadPageViews(doc, doc.m_nFirstPage);
    doc.UpdateAllViews(nullptr);
    // Freed only after the last page, because each page searches the same list.
    if (models != nullptr) {
        while (!models->IsEmpty())
            delete models->RemoveHead();
    }
    if (deployed > 0) {
        CString text;
        text.Format(FrameText(IDS_MODELS_DEPLOYED).GetString(), deployed);
        AfxMessageBox(text, MB_OK | MB_ICONINFORMATION);
    } else {
        AfxMessageBox(IDS_MODELS_NOT_FOUND, MB_OK | MB_ICONINFORMATION);
    }
    return deployed;
}
