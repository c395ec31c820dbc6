#include "files/OptionAreas.h"

#include "common/OptionData.h"
#include "common/OptionMap.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Option.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/View.h"
#include "platform/win/WinApi.h"

#include <functional>

namespace {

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
        if (CDataContainer* c = doc.GetPageData(page)) {
            visit(*c, page, false);
            continue;
        }
        if (doc.m_File.m_hFile == CFile::hFileNull)
            continue;
        CPageInfo record;
        CDLL_Rawfile reader;
        if (!reader.GetPageInfo(doc.m_File, static_cast<short>(page), record) || !record.m_bOptionData)
            continue;
        if (!doc.ReadPage(page))
            continue;
        if (CDataContainer* c = doc.GetPageData(page))
            visit(*c, page, true);
        doc.UnloadPage(page);
    }
}

int OptionPageCount(const CLentraxDoc& doc)
{
    return doc.m_ZbnHeader.pageCount;
}

CMapStringToOb& OptionMapOf(CLentraxDoc& doc)
{
    if (!doc.m_pOptionMap)
        doc.m_pOptionMap = new CMapStringToOb;
    return *doc.m_pOptionMap;
}

} // namespace

void BuildOptionMap(CLentraxDoc& doc)
{
    CMapStringToOb& map = OptionMapOf(doc);
    FreeOptionMap(&map);
    WalkOptionPages(doc, 1, OptionPageCount(doc), [&](CDataContainer& c, int, bool) {
        if (!c.m_pList)
            return;
        for (POSITION pos = c.m_pList->GetHeadPosition(); pos;) {
            CEntity* e = c.m_pList->GetNext(pos);
            if (!IsOptionNumberArea(e))
                continue;
            const auto* area = static_cast<const COption*>(e);
            SetOptionMapEntry(&map, area->m_strName, area->m_strComment1, area->m_strComment2, area->m_bOn);
        }
    });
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
        if (!c.m_pList)
            return false;
        for (POSITION pos = c.m_pList->GetHeadPosition(); pos;) {
            CEntity* e = c.m_pList->GetNext(pos);
            if (!IsOptionNumberArea(e))
                continue;
            auto* area = static_cast<COption*>(e);
            CString main, sub;
            int state = 0;
            if (area->m_strName.IsEmpty() || !GetOptionMapEntry(&map, area->m_strName, main, sub, &state))
                continue;
            if (area->m_bOn == state && area->m_strComment1 == main && area->m_strComment2 == sub)
                continue;
            changed = true;
            if (apply) {
                area->m_bOn = state;
                area->m_strComment1 = main;
                area->m_strComment2 = sub;
            }
        }
        return changed;
    };

    // An authenticated drawing is asked once, before any page changes.
    if (doc.m_ZbnHeader.authenticated) {
        bool anyChange = false;
        WalkOptionPages(doc, 1, OptionPageCount(doc), [&](CDataContainer& c, int, bool) {
            anyChange = anyChange || applyMap(c, false);
        });
        if (!anyChange)
            return TRUE;
        if (AfxMessageBox(IDS_OPTION_AUTHENTICATED, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) != IDYES)
            return FALSE;
        doc.m_ZbnHeader.authenticated = 0;
    }

    BOOL all = TRUE;
    WalkOptionPages(doc, 1, OptionPageCount(doc), [&](CDataContainer& c, int page, bool readHere) {
        if (!applyMap(c, true))
            return;
        c.m_PageInfo.m_bOptionData = 1;
        if (!readHere) {
            // The page in memory may hold unsaved edits: it is saved with them.
            c.SetModified(TRUE);
            return;
        }
        if (!doc.SavePage(page, FALSE))
            all = FALSE;
    });
    return all;
}

int MergePageOptions(CLentraxDoc& doc, int first, int last)
{
    CMapStringToOb& map = OptionMapOf(doc);
    if (first == 0) {
        first = 1;
        last = OptionPageCount(doc);
    }
    int changed = 0;
    WalkOptionPages(doc, first, last, [&](CDataContainer& c, int, bool) {
        if (!c.m_pList)
            return;
        for (POSITION pos = c.m_pList->GetHeadPosition(); pos;) {
            CEntity* e = c.m_pList->GetNext(pos);
            if (!IsOptionNumberArea(e))
                continue;
            const auto* area = static_cast<const COption*>(e);
            if (SetOptionMapEntry(&map, area->m_strName, area->m_strComment1, area->m_strComment2, area->m_bOn))
                changed = 1;
        }
    });
    if (changed) {
        POSITION pos = doc.GetFirstViewPosition();
        if (CView* view = pos ? doc.GetNextView(pos) : nullptr)
            view->SendMessage(WM_COMMAND, ID_OPTION_REFRESH, 0);
    }
    return changed;
}
