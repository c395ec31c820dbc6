/*
 * Keeps the views and the page combo box in step with the open drawing documents, converts old
 * drawings on request, and turns the texts of parts-list pages back into row records. View work
 * goes through FrameFileHost, by way of a copied list of views or window handles. For parts lists,
 * PartsListFromPartsListPage picks the pages of kind 8 and hands their entities to ReadPartsPage,
 * which derives the row height from ruled lines around one text and sorts the marked texts into
 * rows by their height on the page. The entities stay with the caller throughout; the resulting
 * rows belong to whoever receives the list, and FreePartsList deletes them.
 */
#include "files/FrameViewServices.h"

#include "common/PageGrid.h"
#include "common/PathNames.h"
#include "common/TrailingNumber.h"
#include "document/DataContainer.h"
#include "document/DocumentFrameLink.h"
#include "document/LentraxDoc.h"
#include "document/PageComboBox.h"
#include "document/PageView.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "outside/convert/Convert.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/FrameWnd.h"
#include "platform/core/WideCrt.h"
#include "platform/afx/View.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

#include <cmath>
#include <cstdlib>
#include <cwchar>
#include <vector>

BOOL g_BatchClosing = FALSE;
BOOL g_NoPrompt = FALSE;

namespace {

BOOL g_bSymbolBarSync = TRUE;

// The views of every open drawing document.
template <typename Visit>
void ForEachDrawingView(Visit visit)
{
    // Documents and views are copied into vectors first, so a visit may change a document's view
    // list without upsetting the POSITION walk. The pointers are not checked again, so a visit
    // must not destroy a view or document still to come.
    std::vector<CLentraxDoc*> docs;
    FrameFileHost().GetOpenDocuments(docs);
    for (CLentraxDoc* doc : docs) {
        std::vector<CView*> views;
        for (POSITION pos = doc->GetFirstViewPosition(); pos;)
            views.push_back(doc->GetNextView(pos));
        for (CView* view : views)
            visit(*doc, view);
    }
}

// Gives 0 for a view that is not a CPageView; real pages count from 1, so 0 matches none of them.
int ViewPage(CView* view)
{
    auto* pageView = dynamic_cast<CPageView*>(view);
    return pageView ? pageView->GetViewPageNo() : 0;
}

// Entities of a list deleted with the list's nodes.
void DeleteListEntities(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

// The text of a marked text after its code and the separator.
CString MarkedValue(const CText& text)
{
    CStringEx value;
    // Skips three code characters and one separator: "!MN", a separator and "ABC" leave "ABC".
    static_cast<CString&>(value) = text.m_Text.Mid(4);
    value.ConvertLfCode(1);
    return value;
}

// The first text of a code wins, except the quantity and the remarks.
void FillPartsMember(CPartsGridData& row, const CString& code, const CString& value)
{
    // An empty value does not claim the member, so a later text of the same code can still fill
    // it.
    auto first = [&](CString& member) {
        if (member.IsEmpty())
            member = value;
    };
    // "!NM" and "!R1" to "!R8" are overwritten by each further text, so the last in list order
    // stays. "!R3" goes to m_strR[2]; a code that matches nothing, such as "!R9", is dropped. A
    // quantity that is not a number reads as 0, which IsEmpty takes as unfilled.
    if (code == L"!MN") first(row.m_strMN);
    else if (code == L"!NJ") first(row.m_strNJ);
    else if (code == L"!NE") first(row.m_strNE);
    else if (code == L"!SC") first(row.m_strSC);
    else if (code == L"!RA") first(row.m_strRA);
    else if (code == L"!MJ") first(row.m_strMJ);
    else if (code == L"!ME") first(row.m_strME);
    else if (code == L"!SJ") first(row.m_strSJ);
    else if (code == L"!SE") first(row.m_strSE);
    else if (code == L"!PN") first(row.m_strPN);
    else if (code == L"!UT") first(row.m_strUT);
    else if (code == L"!NM") row.m_nNM = _wtoi(value.GetString());
    else if (code.GetLength() == 3 && code.Left(2) == L"!R" && code[2] >= L'1' && code[2] <= L'8')
        row.m_strR[code[2] - L'1'] = value;
}

// The text pointer is borrowed from the page's entity list and is good only until those entities
// are deleted.
struct MarkedText {
    const CText* text;
    CString code;
};

// The rows of one parts-list page appended to result (made on first use).
void ReadPartsPage(CObList& entities, const CPageInfo& info, const CString& path, int pageNo, UINT count,
                   int cycle40, CObList*& result)
{
    int size[2] = {0, 0};
    GetPaperSize(info.paperKind, size);
    const int half = size[0] / 2;

    // The loop gathers the marked texts, the highest and lowest of them, and the last "!SC" text
    // as the reference for measuring a row. An "!SC" text in both halves of the paper means two
    // lists side by side.
    std::vector<MarkedText> marked;
    const CText* topText = nullptr;
    const CText* bottomText = nullptr;
    double topY = 0.0;
    double bottomY = 999999.0;
    const CText* reference = nullptr;
    bool left = false, right = false;
    for (POSITION pos = entities.GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(entities.GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_TEXT)
            continue;
        const auto* text = static_cast<const CText*>(e);
        wchar_t code[8] = {};
        if (!GetTextMarkCode(text->m_Text.GetString(), code))
            continue;
        marked.push_back({text, CString(code)});
        const double y = text->m_ptOrigin.y;
        if (y > topY) {
            topY = y;
            topText = text;
        }
        if (y < bottomY) {
            bottomY = y;
            bottomText = text;
        }
        if (marked.back().code == L"!SC") {
            reference = text;
            (text->m_ptOrigin.x < half ? left : right) = true;
        }
    }
    if (reference == nullptr || topText == nullptr || bottomText == nullptr)
        return;
    const bool twoLists = left && right;

    // The page as a container with its format, for the crossing search.
    CDataContainer page;
    page.m_pList = new CEntityList(10);
    // The page's own entities are only lent to the container. They go in ahead of the format's so
    // that they can be taken out again by count; a return before that would let the container
    // delete entities the caller deletes as well.
    for (POSITION pos = entities.GetHeadPosition(); pos;)
        page.m_pList->AddTail(static_cast<CEntity*>(entities.GetNext(pos)));
    page.m_strPath = path;
    page.m_nPageNo = pageNo;
    page.m_nRecordCount = static_cast<int>(count);
    page.m_PageInfo = info;
    page.m_bCycle40 = cycle40;
    CObList format;
    if (!info.m_bFormatHidden)
        FrameFileHost().ReadFormatEntities(info.m_strFormatName, format);
    for (POSITION pos = format.GetHeadPosition(); pos;)
        page.m_pList->AddTail(static_cast<CEntity*>(format.GetNext(pos)));
    // Drops the nodes only; the container owns the format's entities from here on.
    format.RemoveAll();

    // The search runs along the vertical line through the reference text, far enough both ways to
    // cover the sheet.
    const CDoublePoint at = reference->m_ptOrigin;
    std::vector<CDoublePoint> crossings;
    FrameFileHost().CollectVerticalCrossPoints(page, at.x, at.y - 999999.0, at.y + 999999.0, crossings);
    // The page's own entities (first in the list) go back to the caller;
    // the format's go with the container.
    for (INT_PTR i = entities.GetCount(); i > 0 && !page.m_pList->IsEmpty(); --i)
        page.m_pList->RemoveHead();

    // Finds the nearest crossing on each side of the reference. One at exactly the text's height
    // counts as below, so above stays greater than 0 and the pitch can be divided by.
    double above = 999999.0;
    double below = -999999.0;
    for (const CDoublePoint& p : crossings) {
        const double d = p.y - at.y;
        if (d > 0 && d < above)
            above = d;
        if (d <= 0 && d > below)
            below = d;
    }
    // Without a line on both sides there is no row height, and the page adds nothing.
    if (above == 999999.0 || below == -999999.0)
        return;

    // With the reference at y 100 and lines at 96 and 104, above is 4, below is -4, the pitch is 8
    // and top starts at 104.
    const double pitch = std::fabs(below) + above;
    double top = at.y + above;
    // Raises top by whole rows until it lies over the highest text. With topY 150, 46 / 8
    // truncates to 5, plus 1 makes 6 rows, so top becomes 152.
    if (topY >= top)
        top += (std::trunc((topY - top) / pitch) + 1) * pitch;
    // Counts down to the row of the lowest text: with bottomY 60, 92 / 8 truncates to 11, which
    // gives 12 rows.
    const int rows = static_cast<int>(std::trunc((top - bottomY) / pitch)) + 1;
    if (rows <= 0)
        return;

    // Rows without texts are kept too, so a record's place in the list still tells its place on
    // the page; IsEmpty recognises them.
    std::vector<CPartsGridData> leftRows(static_cast<size_t>(rows)), rightRows(static_cast<size_t>(rows));
    for (const MarkedText& m : marked) {
        // Y grows upwards, so the distance from top gives the row: y 100 under top 152 is 52 / 8,
        // row 6. The limits below keep the index inside the vectors.
        int row = static_cast<int>(std::trunc((top - m.text->m_ptOrigin.y) / pitch));
        if (row > rows - 1)
            row = rows - 1;
        if (row < 0)
            row = 0;
        // With a single list the x position is ignored and all texts go to the left rows, even
        // those right of the middle.
        auto& list = twoLists && m.text->m_ptOrigin.x >= half ? rightRows : leftRows;
        FillPartsMember(list[static_cast<size_t>(row)], m.code, MarkedValue(*m.text));
    }
    // Created only once a page has rows, so the result stays NULL when none does. The left list is
    // appended before the right one, each from top to bottom.
    if (result == nullptr)
        result = new CObList;
    for (const CPartsGridData& row : leftRows)
        result->AddTail(new CPartsGridData(row));
    if (twoLists)
        for (const CPartsGridData& row : rightRows)
            result->AddTail(new CPartsGridData(row));
}

} // namespace

// Looks only at the members that a mark code can fill; a record with nothing but the m_nValue or
// m_strText members set still counts as empty.
bool CPartsGridData::IsEmpty() const
{
    if (!m_strMN.IsEmpty() || !m_strNJ.IsEmpty() || !m_strNE.IsEmpty() || !m_strSC.IsEmpty() || !m_strRA.IsEmpty()
        || m_nNM != 0 || !m_strUT.IsEmpty() || !m_strMJ.IsEmpty() || !m_strME.IsEmpty() || !m_strSJ.IsEmpty()
        || !m_strSE.IsEmpty() || !m_strPN.IsEmpty())
        return false;
    for (const CString& r : m_strR)
        if (!r.IsEmpty())
            return false;
    return true;
}

void CFrameViewServices::RefreshPageCombo(CLentraxDoc* doc)
{
    CView* active = FrameFileHost().GetActiveView();
    if (doc == nullptr || active == nullptr || active->GetDocument() != doc || !TheProgramSettings().disp.pageSelCombo)
        return;
    CPageComboBox* combo = FrameFileHost().GetPageCombo();
    if (combo == nullptr)
        return;
    // Only a document of kind 1 gets its pages listed; for the others the box is disabled and its
    // entries are left alone.
    if (doc->m_nDocKind == 1) {
        combo->FillPages(doc->GetPathName(), &doc->m_PageTable, TRUE);
        // The index is the page less one, so page 3 selects entry 2; this relies on FillPages
        // giving one entry per page from page 1. A view without a page gives -1, which clears the
        // selection.
        combo->SetCurSel(ViewPage(active) - 1);
        combo->EnableWindow(TRUE);
    } else {
        combo->EnableWindow(FALSE);
    }
}

void CFrameViewServices::RefreshDrawingViews()
{
    ForEachDrawingView([](CLentraxDoc&, CView* view) { FrameFileHost().ReloadViewPageFormat(view); });
}

void CFrameViewServices::ReloadPageFormat(const CString& path, int page)
{
    CLentraxDoc* doc = FindOpenDrawingDoc(path);
    if (doc == nullptr)
        return;
    std::vector<CView*> views;
    for (POSITION pos = doc->GetFirstViewPosition(); pos;)
        views.push_back(doc->GetNextView(pos));
    for (CView* view : views) {
        if (ViewPage(view) != page)
            continue;
        // The old OLE items must go before the format is loaded and its items copied; released
        // afterwards, the new ones would be lost. A page without loaded data has nothing to
        // release.
        if (CDataContainer* c = doc->GetPageData(page))
            c->ReleaseOleItems();
        FrameFileHost().ReloadViewPageFormat(view);
        FrameFileHost().CopyFormatOleItems(*doc, view);
    }
}

void CFrameViewServices::EraseLocationMarks()
{
    ForEachDrawingView([](CLentraxDoc&, CView* view) { FrameFileHost().EraseViewLocationMark(view); });
}

void CFrameViewServices::ClosePageViews(const CString& path, int page)
{
    CLentraxDoc* doc = FindOpenDrawingDoc(path);
    if (doc == nullptr)
        return;
    // Window handles are collected before anything closes, because closing a frame destroys its
    // views and would break the walk. IsWindow then passes over a frame that is already gone, such
    // as one listed twice because two of its views show the page.
    std::vector<HWND> frames;
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
        CView* view = doc->GetNextView(pos);
        if (ViewPage(view) != page)
            continue;
        if (CFrameWnd* frame = view->GetParentFrame())
            frames.push_back(frame->GetSafeHwnd());
    }
    // The earlier values are saved and put back, not simply cleared, so a call made while either
    // flag is already set leaves it set. The closing messages are sent, not posted, so the windows
    // handle them while both flags still hold.
    const BOOL was = IsPageWriteSuppressed();
    const BOOL closing = g_BatchClosing;
    SetPageWriteSuppressed(TRUE);
    g_BatchClosing = TRUE;
    for (HWND frame : frames)
        if (::IsWindow(frame))
            ::SendMessage(frame, WM_CLOSE, 0, 0);
    g_BatchClosing = closing;
    SetPageWriteSuppressed(was);
}

BOOL CFrameViewServices::GetSymbolBarSyncFlag()
{
    return g_bSymbolBarSync;
}

void CFrameViewServices::SetSymbolBarSyncFlag(BOOL on)
{
    g_bSymbolBarSync = on;
}

// No is the default button of both questions, so pressing Enter alone neither converts the drawing
// nor overwrites an existing target.
int CFrameViewServices::ConvertOldDrawing(const CString& path)
{
    CString question;
    question.Format(L"%s\n\n%s", path.GetString(), FrameText(IDS_FRAME_CONVERT_OLD).GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return 0;
    const CString target = CConvert::ChangeExtensionToPdn(path);
    if (FileExists(target)) {
        question.Format(L"%s\n\n%s", target.GetString(), FrameText(IDS_FRAME_OVERWRITE).GetString());
        if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
            return 0;
    }
    CConvert convert(FrameFileHost().GetMainWindow());
    return convert.ConvertDrawing(path, FrameFileHost().GetSymbolFolder(), 0);
}

CObList* CFrameViewServices::PartsListFromPartsListPage(const CString& path, int first, int last)
{
    CFile file;
    CFileException error;
    // Opened without denying others access, so that the drawing can be read while it is open
    // elsewhere, provided the other opener allows reading.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error))
        return nullptr;
    ZbnHeaderED header;
    {
        // Page 0 yields the header, which every page read below needs.
        CDLL_Rawfile reader;
        UINT count = 0;
        if (!reader.OpenedZbnDataRead(file, &header, 0, count, nullptr))
            return nullptr;
    }
    CObList* result = nullptr;
    for (int page = first; page <= last; ++page) {
        CPageInfo info;
        // The page record is read first, so pages of another kind are passed over without loading
        // their entities.
        CDLL_Rawfile probe;
        if (!probe.GetPageInfo(file, static_cast<short>(page), info) || info.pageKind != 8)
            continue;
        CObList entities;
        CDLL_Rawfile reader(&entities);
        UINT count = 0;
        if (reader.OpenedZbnDataRead(file, &header, static_cast<short>(page), count, &info) && !entities.IsEmpty())
            ReadPartsPage(entities, info, path, page, count, reader.Exist40CycleData(), result);
        // Runs after a failed read as well, so entities loaded before the failure are freed too.
        // ReadPartsPage has deleted none of them.
        DeleteListEntities(entities);
        reader.IncludeFormatDataFree();
    }
    return result;
}

LRESULT CFrameViewServices::OnPartsListFromPartsListPage(WPARAM wParam, LPARAM lParam)
{
    const auto* path = reinterpret_cast<const wchar_t*>(wParam);
    if (path == nullptr)
        return 0;
    // Each page number has 16 bits: lParam 0x00050002 reads pages 2 to 5.
    const int first = LOWORD(static_cast<DWORD>(lParam));
    const int last = HIWORD(static_cast<DWORD>(lParam));
    return reinterpret_cast<LRESULT>(PartsListFromPartsListPage(path, first, last));
}

void CFrameViewServices::FreePartsList(CObList* list)
{
    // NULL is an ordinary result of PartsListFromPartsListPage, so it is accepted here.
    if (list == nullptr)
        return;
    while (!list->IsEmpty())
        delete static_cast<CPartsGridData*>(list->RemoveHead());
    delete list;
}
