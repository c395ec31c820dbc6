// A ladder page cut at a row: the circuit from that row down moves to a new
// page right after it, starting at the top. The move is one undo step of the
// old page; the new page goes straight into the file.

#include "common/EntityCopy.h"
#include "common/PageTableLimit.h"
#include "common/LadderRows.h"
#include "common/PageGrid.h"
#include "document/BatchPageHost.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "document/MemPageInfo.h"
#include "document/Undo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/win/WinApi.h"
#include "resources/ids/document.h"
#include "settings/ProgramSettings.h"


int CLentraxDoc::MoveRowsToList(CDataContainer* page, CEntityList* list, int firstRow, int lastRow,
                                const CDoublePoint& offset)
{
    if (page == nullptr || page->m_pList == nullptr || list == nullptr || firstRow < 0)
        return 0;
    CDoublePoint cell;
    if (!GetPageCellPoint(page->m_PageInfo, static_cast<WORD>(firstRow), 0, cell))
        return 0;
    int moved = 0;
    CEntity* previous = nullptr;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CEntity* e = page->m_pList->GetNext(pos);
        // A line is judged by the end of what it starts from, as it was.
        CEntity* before = previous;
        previous = e;
        if (!IsEntityInRowRange(e, before, page->m_PageInfo, firstRow, lastRow))
            continue;
        CEntity* copy = e->Duplicate();
        if (copy == nullptr)
            continue;
        page->m_pList->RemoveAt(at);
        e->m_Pos = nullptr;
        copy->Processing(offset, CDoublePoint(0.0, 0.0), 1.0, 0.0);
        list->AddTail(copy);
        GetPendingUndo(page->m_nPageNo)->AddRemoved(e);
        ++moved;
    }
    if (moved != 0) {
        page->m_nRecordCount = static_cast<int>(page->m_pList->GetCount());
        CommitUndo(page->m_nPageNo);
        RepaintPageViews(page->m_nPageNo);
    }
    return moved;
}

BOOL CLentraxDoc::NewPageFromRow(int page, int row)
{
    CDataContainer* c = GetPageData(page);
    if (c == nullptr || c->m_pList == nullptr)
        return FALSE;
    CBatchPageHost& host = BatchPageHost();
    const CString path = GetPathName();
    const int newPage = page + 1;
    const bool appended = page >= m_ZbnHeader.pageCount;
    if (!appended) {
        if (!host.InsertPage(path, newPage))
            return FALSE;
    } else if (IsPageTableFull(m_ZbnHeader)) {
        AfxMessageBox(IDS_NEWPAGE_PAGE_LIMIT, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }

    CEntityList list(10);
    if (TheProgramSettings().circuit.autopowerline)
        CreateLadderPowerLines(c->m_PageInfo, &list);
    const WORD pitch = c->m_PageInfo.rowPitch;
    const CDoublePoint offset(0.0, row > 0 ? static_cast<double>(pitch) * (row - 1) : 0.0);
    if (MoveRowsToList(c, &list, row, c->m_PageInfo.rowCount - 1, offset) != 0)
        DrawingSideData().CollectPageReferences(*this, &list, newPage, c->m_PageInfo);

    // The page is made empty, then given the moved circuit.
    BOOL created = FALSE;
    if (ReopenDrawingFile(TRUE)) {
        CPageInfo info = c->m_PageInfo;
        info.m_nPageNumber = newPage;
        CDLL_Rawfile maker;
        CDLL_Rawfile writer(&list);
        ZbnHeaderED header = m_ZbnHeader;
        created = maker.CreateNewPage(m_File, static_cast<short>(newPage), info, 1)
                  && writer.OpenedZbnDataWrite(m_File, &header, static_cast<short>(newPage), &info, 0);
        // The count grows only with a page to count.
        if (created && appended) {
            m_ZbnHeader.pageCount = static_cast<std::int16_t>(newPage);
            // A page table the document keeps gets the new page's row.
            if (!m_PageTable.IsEmpty() && m_PageTable.GetCount() < newPage) {
                auto* row = new CMemPageInfo;
                row->m_bValid = 1;
                row->m_PageInfo = info;
                m_PageTable.AddTail(row);
            }
            CDLL_Rawfile headerWriter;
            if (headerWriter.ZumenHeaderRead(m_File)) {
                headerWriter.m_ZbnHeader.pageCount = m_ZbnHeader.pageCount;
                headerWriter.ZumenHeaderWrite(m_File, 0);
            }
        }
    }
    ReopenDrawingFile(FALSE);
    DeleteEntities(&list);
    if (!created)
        return FALSE;

    if (appended) {
        host.AddPageToProjectTree(path, newPage);
        host.SelectProjectTreeItem(path, newPage);
    }
    host.UpdatePageInfo(path, newPage, c->m_PageInfo);
    host.OpenDrawingAtPage(path, newPage);
    return TRUE;
}
