#include "files/GeneratedListPages.h"

#include "common/DrawingConvert.h"
#include "common/PageGrid.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/BatchPageHost.h"
#include "document/PageView.h"
#include "files/DrawingHeaderRecords.h"
#include "files/FrameFileCommon.h"
#include "files/FramePageCommands.h"
#include "files/FrameViewServices.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/View.h"
#include "platform/win/ComboBox.h"

#include <utility>

namespace {
// The header as the file has it now (an insert moved the page count).
bool ListFileHeader(CFile& file, ZbnHeaderED& header)
{
    CObList none;
    CDLL_Rawfile reader(&none);
    UINT count = 0;
    CPageInfo unused;
    return reader.OpenedZbnDataRead(file, &header, 0, count, &unused) != 0;
}

KvListFormatRowsSource& RowsSource()
{
    static KvListFormatRowsSource source;
    return source;
}

KvListFormatChooser& Chooser()
{
    static KvListFormatChooser chooser;
    return chooser;
}
}  // namespace

int KvFirstListPage(int mode, int startPage, int pageCount)
{
    switch (mode) {
    case 0: return startPage;
    case 1: return startPage + 1;
    default: return pageCount + 1;
    }
}

int KvListRowOfPoint(const CPageInfo& page, double y)
{
    if (page.rowPitch == 0)
        return page.labelStart[0];
    int size[2] = {};
    GetPaperSize(page.paperKind, size);
    return static_cast<int>((size[1] - y - page.gridOriginY) / page.rowPitch + page.labelStart[0]);
}

void KvFreeListEntities(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

CListPageWriter::CListPageWriter(CLentraxDoc& doc, int startPage, const CPageInfo& record)
    : m_doc(doc), m_path(doc.GetPathName()), m_start(startPage), m_record(record)
{
}

BOOL CListPageWriter::WriteEntities(CObList& entities, int page, CPageInfo& record)
{
    bool written = false;
    {
        CDrawingWriteScope scope(m_doc);
        ZbnHeaderED header{};
        if (scope.IsOpen() && ListFileHeader(m_doc.m_File, header)) {
            CDLL_Rawfile writer(&entities);
            // Pages that carry their format are read back without one when
            // it is not written with them.
            if (IsExpandedVersionCode(HeaderVersionCode(header)) && !record.m_strFormatName.IsEmpty())
                SetWriterFormatData(writer, record.m_strFormatName);
            written = writer.OpenedZbnDataWrite(m_doc.m_File, &header, static_cast<short>(page), &record, 1) != 0;
            writer.IncludeFormatDataFree();
        }
    }
    return written ? TRUE : FALSE;
}

BOOL CListPageWriter::WritePage(CObList& entities, int page)
{
    if (m_failed) {
        KvFreeListEntities(entities);
        return FALSE;
    }
    bool inserted = false;
    if (page > m_start && !m_pagesInserted) {
        // A refused insert (page table full, authentication kept) ends the
        // run before anything is written over the page at n.
        if (!CFramePageCommands::InsertPage(m_path, page)) {
            KvFreeListEntities(entities);
            m_failed = TRUE;
            return FALSE;
        }
        inserted = true;
    }
    CPageInfo record = m_record;
    record.m_nPageNumber = page;
    const BOOL written = WriteEntities(entities, page, record);
    KvFreeListEntities(entities);
    if (!written) {
        if (inserted)
            CFramePageCommands::DeletePage(m_path, page);
        ReportPageNotWritten(page);
        m_failed = TRUE;
        return FALSE;
    }
    if (page > m_doc.m_ZbnHeader.pageCount)
        m_doc.m_ZbnHeader.pageCount = static_cast<std::int16_t>(page);
    BatchPageHost().UpdatePageInfo(m_path, page, record);
    m_last = page;
    ++m_written;
    return TRUE;
}

void CListPageWriter::RewritePages(int first, int last, const std::function<BOOL(CObList&)>& change)
{
    for (int page = first; page <= last; ++page) {
        CObList list;
        CPageInfo info;
        bool read = false;
        {
            CDrawingWriteScope scope(m_doc);
            ZbnHeaderED header{};
            CDLL_Rawfile raw(&list);
            UINT count = 0;
            if (scope.IsOpen() && ListFileHeader(m_doc.m_File, header)
                && raw.OpenedZbnDataRead(m_doc.m_File, &header, static_cast<short>(page), count, &info) != 0) {
                read = true;
                // The page's own format (read with it) goes back with it.
                if (info.pageKind == 7 && !list.IsEmpty() && change(list)
                    && raw.OpenedZbnDataWrite(m_doc.m_File, &header, static_cast<short>(page), &info, 1) == 0)
                    ReportPageNotWritten(page);
            }
        }
        KvFreeListEntities(list);
        if (!read)
            ReportPageNotWritten(page);
    }
}

void CListPageWriter::Finish()
{
    // The start page in memory is the one before the run: its views let go
    // of it and take the page the file now holds.
    for (POSITION pos = m_doc.GetFirstViewPosition(); pos;) {
        auto* view = dynamic_cast<CPageView*>(m_doc.GetNextView(pos));
        if (view != nullptr && view->GetViewPageNo() == m_start)
            view->SetViewPageData(nullptr);
    }
    m_doc.UnloadPage(m_start);
    m_doc.ReadPage(m_start);
    m_doc.AttachPageToViews(m_start);
    m_doc.RefreshDrawingData(0);
    CFrameViewServices::RefreshPageCombo(&m_doc);
}

void KvSetListFormatChooser(KvListFormatChooser chooser) { Chooser() = std::move(chooser); }

BOOL KvChooseListFormat(int paperKind, CString& fileName)
{
    return Chooser() ? Chooser()(paperKind, fileName) : FALSE;
}

void KvFillListPlacementCombo(CWnd& dialog, int id)
{
    if (auto* combo = static_cast<CComboBox*>(dialog.GetDlgItem(id))) {
        combo->ResetContent();
        for (UINT i = 0; i < 3; ++i) {
            CString item;
            item.LoadString(28790 + i);
            combo->AddString(item);
        }
    }
}

void KvSetListFormatRows(KvListFormatRowsSource source) { RowsSource() = std::move(source); }

std::vector<std::pair<CString, CString>> KvListFormatRows(int paperKind)
{
    return RowsSource() ? RowsSource()(paperKind) : std::vector<std::pair<CString, CString>>{};
}
