/*
 * Carries option states between the option areas on a drawing's pages and the document's option
 * map, and lists the places where option numbers are used. Work over many pages goes through
 * WalkOptionPages, which lends each visitor a page from memory or one read just for the visit.
 * BuildOptionMap and MergePageOptions go from the pages to the map, UpdateOptionAreaData from the
 * map back to the pages. Progress, zooming and restarting the current command are left to a host
 * the program can replace.
 */
#include "files/OptionAreas.h"

#include "common/OptionData.h"
#include "common/OptionMap.h"
#include "common/PageGrid.h"
#include "common/ReferenceFormat.h"
#include "common/SymbolAttTexts.h"
#include "document/DataContainer.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "document/OptionReference.h"
#include "document/OptionReferenceAdr.h"
#include "document/PageView.h"
#include "outside/entcore/Option.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/View.h"
#include "platform/core/StringList.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

#include <functional>
#include <map>

namespace {

// Areas switched by a condition share the entity type but are left out here, since they depend on
// numbers instead of defining one. Null gives false.
bool IsOptionNumberArea(const CEntity* e)
{
    return e && e->m_nType == ENTITY_OPTION && !static_cast<const COption*>(e)->m_bByCondition;
}

// Every page from first to last: a page in memory as it is; another one only
// when its record says it holds option areas, read for the visit and
// unloaded afterwards. A page that cannot be read is passed over.
void WalkOptionPages(CLentraxDoc& doc, int first, int last,
                     const std::function<void(CDataContainer&, int page, bool readHere)>& visit)
{
    for (int page = first; page <= last; ++page) {
        // Stepped before any test, so pages passed over count too and the steps match the page
        // count given to SetWalkProgress.
        OptionAreaHost().StepWalkProgress();
        // A page already in memory is neither read again nor unloaded, so its unsaved edits stay.
        if (CDataContainer* c = doc.GetPageData(page)) {
            visit(*c, page, false);
            continue;
        }
        // Goes on instead of stopping: without an open file, later pages may still be in memory.
        if (doc.m_File.m_hFile == CFile::hFileNull)
            continue;
        CPageInfo record;
        CDLL_Rawfile reader;
        // Only the page's record is read at first, which spares loading pages without option
        // areas. It also means that a page whose m_bOptionData is not set is missed once it is out
        // of memory.
        if (!reader.GetPageInfo(doc.m_File, static_cast<short>(page), record) || !record.m_bOptionData)
            continue;
        if (!doc.ReadPage(page))
            continue;
        if (CDataContainer* c = doc.GetPageData(page))
            visit(*c, page, true);
        // The container goes away here. A visitor told readHere must save its changes before it
        // returns, and must keep no pointer to the page or its entities.
        doc.UnloadPage(page);
    }
}

// The option number areas of a page, in list order; every walk over the
// option numbers reads a page this way.
template <typename F>
void ForEachOptionNumberArea(CDataContainer& c, F&& visit)
{
    if (!c.m_pList)
        return;
    for (POSITION pos = c.m_pList->GetHeadPosition(); pos;) {
        CEntity* e = c.m_pList->GetNext(pos);
        if (IsOptionNumberArea(e))
            visit(*static_cast<COption*>(e));
    }
}

int OptionPageCount(const CLentraxDoc& doc)
{
    return doc.m_ZbnHeader.pageCount;
}

CMapStringToOb& OptionMapOf(CLentraxDoc& doc)
{
    // Made on first need and kept by the document, so callers can rely on a map being there.
    if (!doc.m_pOptionMap)
        doc.m_pOptionMap = new CMapStringToOb;
    return *doc.m_pOptionMap;
}

} // namespace

void BuildOptionMap(CLentraxDoc& doc)
{
    CMapStringToOb& map = OptionMapOf(doc);
    // Emptied before the walk, so numbers whose areas have been deleted do not linger;
    // MergePageOptions, in contrast, keeps the entries it finds.
    FreeOptionMap(&map);
    OptionAreaHost().SetWalkProgress(OptionPageCount(doc));
    WalkOptionPages(doc, 1, OptionPageCount(doc), [&](CDataContainer& c, int, bool) {
        ForEachOptionNumberArea(c, [&](const COption& area) {
            SetOptionMapEntry(&map, area.m_strName, area.m_strComment1, area.m_strComment2, area.m_bOn);
        });
    });
    OptionAreaHost().SetWalkProgress(0);
}

int IsAreaInOptionMap(CLentraxDoc& doc, const COption* area)
{
    return EvaluateOptionCondition(doc.m_pOptionMap, area);
}

BOOL UpdateOptionAreaData(CLentraxDoc& doc)
{
    CMapStringToOb& map = OptionMapOf(doc);
    // The areas a page would take from the map; applied only when told to.
    auto applyMap = [&](CDataContainer& c, bool apply) {
        bool changed = false;
        ForEachOptionNumberArea(c, [&](COption& area) {
            CString main, sub;
            int state = 0;
            // An area without a number, or with one the map does not know, keeps its state and
            // comments.
            if (area.m_strName.IsEmpty() || !GetOptionMapEntry(&map, area.m_strName, main, sub, &state))
                return;
            // Equal values do not count as a change, so a page that already agrees with the map is
            // neither marked modified nor saved.
            if (area.m_bOn == state && area.m_strComment1 == main && area.m_strComment2 == sub)
                return;
            changed = true;
            if (apply) {
                area.m_bOn = state;
                area.m_strComment1 = main;
                area.m_strComment2 = sub;
            }
        });
        return changed;
    };

    // An authenticated drawing is asked once, before any page changes.
    if (doc.m_ZbnHeader.authenticated) {
        bool anyChange = false;
        WalkOptionPages(doc, 1, OptionPageCount(doc), [&](CDataContainer& c, int, bool) {
            // A trial run: with apply false the areas stay untouched. Once one change is found,
            // the || skips comparing the remaining pages.
            anyChange = anyChange || applyMap(c, false);
        });
        if (!anyChange)
            return TRUE;
        // "No" is the default button and leaves before any area is changed. "Yes" clears the mark
        // in the header first, and then the pages are updated.
        if (AfxMessageBox(IDS_OPTION_AUTHENTICATED, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
            return FALSE;
        doc.m_ZbnHeader.authenticated = 0;
    }

    BOOL all = TRUE;
    OptionAreaHost().SetWalkProgress(OptionPageCount(doc));
    WalkOptionPages(doc, 1, OptionPageCount(doc), [&](CDataContainer& c, int page, bool readHere) {
        if (!applyMap(c, true))
            return;
        // Set before the page is saved, because later walks load a page from the file only when
        // its record carries this flag.
        c.m_PageInfo.m_bOptionData = 1;
        if (!readHere) {
            // The page in memory may hold unsaved edits: it is saved with them.
            c.SetModified(TRUE);
            return;
        }
        // The walk unloads this page after the visit, so the change would be lost unless saved
        // now. A failed save turns the result to FALSE, but the remaining pages are still updated.
        if (!doc.SavePage(page, FALSE))
            all = FALSE;
    });
    OptionAreaHost().SetWalkProgress(0);
    OptionAreaHost().RestartCurrentCommand();
    return all;
}

int MergePageOptions(CLentraxDoc& doc, int first, int last)
{
    CMapStringToOb& map = OptionMapOf(doc);
    // A first page of 0 means the whole drawing, whatever last says. Otherwise both ends count: 3
    // to 5 makes three progress steps.
    if (first == 0) {
        first = 1;
        last = OptionPageCount(doc);
    }
    int changed = 0;
    OptionAreaHost().SetWalkProgress(last - first + 1);
    WalkOptionPages(doc, first, last, [&](CDataContainer& c, int, bool) {
        ForEachOptionNumberArea(c, [&](const COption& area) {
            // One entry that SetOptionMapEntry reports as changed is enough to have the view
            // refreshed below.
            if (SetOptionMapEntry(&map, area.m_strName, area.m_strComment1, area.m_strComment2, area.m_bOn))
                changed = 1;
        });
    });
    OptionAreaHost().SetWalkProgress(0);
    OptionAreaHost().RestartCurrentCommand();
    if (changed) {
        // Only the document's first view gets the command, and SendMessage returns after it has
        // been handled. Without a view nothing is sent.
        POSITION pos = doc.GetFirstViewPosition();
        if (CView* view = pos ? doc.GetNextView(pos) : nullptr)
            view->SendMessage(WM_COMMAND, ID_OPTION_REFRESH, 0);
    }
    return changed;
}

namespace {

COptionAreaHost g_defaultOptionAreaHost;
COptionAreaHost* g_optionAreaHost = nullptr;

// The option number's record in the output list, made and placed in natural
// order of the numbers when it is new.
COptionReference* OptionReferenceFor(CObList& list, std::map<CString, COptionReference*>& byNumber,
                                     const CString& number)
{
    // The index finds a known number without searching the list. Both hold the same record, but
    // the index owns nothing: FreeOptionReferences deletes through the list.
    if (auto it = byNumber.find(number); it != byNumber.end())
        return it->second;
    auto* record = new COptionReference;
    record->m_strOptionNo = number;
    byNumber.emplace(number, record);
    for (POSITION pos = list.GetHeadPosition(); pos; list.GetNext(pos)) {
        auto* other = static_cast<COptionReference*>(list.GetAt(pos));
        // Going in before the first greater number keeps the list sorted at every step: with 2 and
        // 10 present, 9 lands before 10.
        if (other->m_strOptionNo.CompareDN(number) > 0) {
            list.InsertBefore(pos, record);
            return record;
        }
    }
    list.AddTail(record);
    return record;
}

COptionReferenceAdr* NewOptionPlace(CLentraxDoc& doc, const CString& number, const CDataContainer& c, int page,
                                    const CDoubleRect& area)
{
    // Holds the text, page number and rectangle rather than a pointer to the area, because the
    // page may be unloaded after the visit. The caller takes it over by adding it to a record's
    // list.
    auto* place = new COptionReferenceAdr;
    place->m_strOptionNo = number;
    place->m_strPlace = MakePlaceText(doc, c.m_PageInfo, page, area.CenterPoint());
    place->m_nPage = page;
    place->m_Rect = area;
    return place;
}

} // namespace

COptionAreaHost& OptionAreaHost()
{
    return g_optionAreaHost ? *g_optionAreaHost : g_defaultOptionAreaHost;
}

void SetOptionAreaHost(COptionAreaHost* host)
{
    g_optionAreaHost = host;
}

BOOL IsRectInOptionArea(CLentraxDoc& doc, const CObList* areas, const CPageInfo& page, CEntity* entity)
{
    if (areas == nullptr || entity == nullptr)
        return FALSE;
    for (POSITION pos = areas->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(areas->GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_OPTION)
            continue;
        auto* area = static_cast<COption*>(e);
        // Only areas for which the option map gives 0 are tested further; any other answer passes
        // the area over.
        if (IsAreaInOptionMap(doc, area) != 0)
            continue;
        // Normalized on a copy, so the corners stored in the area stay as they are.
        CDoubleRect rect = area->m_rcArea;
        rect.NormalizeRect();
        if (EntityCanSee(nullptr, page, entity, rect) == 3)
            return TRUE;
    }
    return FALSE;
}

void RebuildReferences(CLentraxDoc& doc)
{
    CWaitCursor wait;
    const CString path = doc.GetPathName();
    CDrawingSideData& side = DrawingSideData();
    side.BuildManagedTables(doc, path, 0);
    side.UpdateAllCoilReferences(doc);
    side.WriteRefFile(doc, path);
    side.InvalidateAllPageViews(doc);
}

int CollectOptionReferences(CLentraxDoc& doc, CObList& list)
{
    // Starts empty and knows only the records made in this run, so the list should come in empty
    // as well.
    std::map<CString, COptionReference*> byNumber;
    const int pages = OptionPageCount(doc);
    // Two walks follow, each stepping once per page: 10 pages make 20 steps.
    OptionAreaHost().SetWalkProgress(pages * 2);
    WalkOptionPages(doc, 1, pages, [&](CDataContainer& c, int page, bool) {
        ForEachOptionNumberArea(c, [&](const COption& area) {
            if (area.m_strName.IsEmpty())
                return;
            COptionReference* record = OptionReferenceFor(list, byNumber, area.m_strName);
            record->m_AdrList.AddTail(NewOptionPlace(doc, area.m_strName, c, page, area.m_rcArea));
        });
    });
    // Conditional areas add places only to numbers that have an area of their own.
    WalkOptionPages(doc, 1, pages, [&](CDataContainer& c, int page, bool) {
        if (!c.m_pList)
            return;
        for (POSITION pos = c.m_pList->GetHeadPosition(); pos;) {
            CEntity* e = c.m_pList->GetNext(pos);
            if (!e || e->m_nType != ENTITY_OPTION || IsOptionNumberArea(e))
                continue;
            const auto* area = static_cast<const COption*>(e);
            if (area->m_strCondition.IsEmpty())
                continue;
            CStringList numbers;
            SplitOptionExpression(area->m_strCondition, numbers);
            for (POSITION n = numbers.GetHeadPosition(); n;) {
                const CString number = numbers.GetNext(n);
                // The first walk has covered all pages by now, so a condition on page 1 finds a
                // number whose own area is on page 7. One conditional area can add a place to
                // several records.
                auto it = byNumber.find(number);
                if (it == byNumber.end())
                    continue;
                it->second->m_AdrList.AddTail(NewOptionPlace(doc, number, c, page, area->m_rcArea));
            }
        }
    });
    OptionAreaHost().SetWalkProgress(0);
    OptionAreaHost().RestartCurrentCommand();
    return static_cast<int>(list.GetCount());
}

void FreeOptionReferences(CObList& list)
{
    // Each record leaves the list before it is deleted, so the list ends empty and holds no
    // dangling pointer.
    while (!list.IsEmpty())
        delete static_cast<COptionReference*>(list.RemoveHead());
}

CString MakePlaceText(CLentraxDoc& doc, const CPageInfo& page, int pageNumber, const CDoublePoint& point)
{
    double x = point.x;
    double y = point.y;
    WORD row = 0;
    WORD column = 0;
    CString reference;
    // The kind chooses what follows the page: 0 the row, 1 the reference text, anything else "**".
    const int kind = MakePointReferenceText(page, x, y, row, column, reference, FALSE, FALSE);
    const CString pageName = GetPageInfoText(page, 1);
    const CString format = ZbnText(doc.m_ZbnHeader.referenceDisplay);
    CString text;
    if (kind == 0)
        text = FormatReferenceText(format, pageNumber, row, pageName, CString(), -1);
    else if (kind == 1)
        text = FormatReferenceText(format, pageNumber, row, pageName, reference, -1);
    else
        text = FormatReferenceText(format, pageNumber, row, pageName, L"**", -1);
    // When the drawing's own format yields nothing, the text is put together below from the page
    // name, or the page number if it has no name. Page 12, row 5 gives "1205", with the name A
    // "A05", and "12**" when the kind is neither 0 nor 1.
    if (!text.IsEmpty())
        return text;
    const bool named = !pageName.IsEmpty();
    const wchar_t* name = pageName;
    if (kind == 0)
        named ? text.Format(L"%s%02d", name, static_cast<int>(row)) : text.Format(L"%d%02d", pageNumber, static_cast<int>(row));
    else if (kind == 1)
        named ? text.Format(L"%s%s", name, static_cast<const wchar_t*>(reference))
              : text.Format(L"%d%s", pageNumber, static_cast<const wchar_t*>(reference));
    else
        named ? text.Format(L"%s**", name) : text.Format(L"%d**", pageNumber);
    return text;
}

void ShowOptionPlace(CLentraxDoc& doc, const COptionReferenceAdr& place)
{
    CDoubleRect area = place.m_Rect;
    // Normalized before it is widened, since growing a rectangle with swapped corners would shrink
    // it. 700 is added on every side, so a width of 1000 becomes 2400.
    area.NormalizeRect();
    area.InflateRect(700.0, 700.0);
    if (doc.GetPageData(place.m_nPage) != nullptr) {
        for (POSITION pos = doc.GetFirstViewPosition(); pos;) {
            CView* view = doc.GetNextView(pos);
            auto* pageView = dynamic_cast<CPageView*>(view);
            // The first view showing the page is zoomed and the search ends. A page in memory that
            // no page view shows falls through to being opened below.
            if (pageView != nullptr && pageView->GetViewPageNo() == place.m_nPage) {
                OptionAreaHost().ZoomViewToArea(view, area);
                return;
            }
        }
    }
    OptionAreaHost().OpenPageAtArea(doc.GetPathName(), place.m_nPage, area,
                                    TheProgramSettings().config.replacecontents != 0);
}
