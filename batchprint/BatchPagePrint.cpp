// The job's pages on the printer: the page loop (copies, collation, the
// page-type filter, the device mode of each page, cover sheets) over the
// listed pages that exist, each page's paper fitted to the printable area at
// the job's scale, with its format, its library symbols and the run's keyword
// values. The PDF pseudo-printer without a file of its own writes
// "PDF\<drawing>.pdf" in the program folder.
#include "batchprint/BatchRun.h"

#include "batchprint/BatchDrawingFile.h"
#include "batchprint/BatchPageLoop.h"
#include "batchprint/BatchPrintServices.h"
#include "batchprint/BatchView.h"

#include "common/PageGrid.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/WofP.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/PrintDialog.h"
#include "outside/entcore/EntityKind.h"
#include "document/EntityListFunctions.h"
#include "render/CircuitCompEngine.h"
#include "render/CircuitCompareDisplay.h"
#include "render/EntityRenderer.h"
#include "render/PrintVariants.h"
#include "render/ReferenceTables.h"
#include "fileformats/kvfile/Reference.h"
#include "document/DataContainer.h"
#include "document/RectItem.h"
#include "outside/entcore/OleObject.h"
#include "outside/sheetkit/Cover.h"
#include "settings/ProgramSettings.h"
#include "symbols/SignKeywordDrawing.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// The names follow the offsets as UTF-16, counted in 16-bit units.
CString DevName(const DEVNAMES* names, SIZE_T size, WORD offset)
{
    const auto* bytes = reinterpret_cast<const BYTE*>(names);
    std::u16string text;
    for (SIZE_T at = static_cast<SIZE_T>(offset) * 2; at >= sizeof(DEVNAMES) && at + 1 < size; at += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return CString(Utf16ToWide(text).c_str());
}

void FreeList(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

// The paper fitted to the printable area from its top left, the run's scale
// about the paper's centre.
WofP PrinterPageWindow(CDC& dc, const int paper[2], double scale)
{
    const KvPrintArea area = KvFitPrintArea(dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES), paper[0], paper[1]);
    const KvPrintWorldRect world = KvPrintWorldRectAt(paper[0], paper[1], scale);
    WofP wofp;
    wofp.cx = wofp.vx = static_cast<DWORD>(area.width);
    wofp.cy = wofp.vy = static_cast<DWORD>(area.height);
    wofp.left = world.left;
    wofp.right = world.right;
    wofp.bottom = world.bottom;
    wofp.top = world.top;
    return wofp;
}

// The embedded items a list carries in its closing OLE object entity, drawn
// in their places on the sheet as the drawing view draws them: a picture
// upright in the item's rectangle, any other object by the item itself.
// The items live only for this drawing.
void DrawEmbeddedItems(CDC& dc, CLentraxDoc& document, CObList* list, const CEntityRenderer& renderer)
{
    if (list == nullptr || list->IsEmpty())
        return;
    const auto* entity = dynamic_cast<const COleObject*>(list->GetTail());
    if (entity == nullptr || entity->m_nSize == 0)
        return;
    CRectItemList items;
    if (!document.LoadItemsFromBytes(entity->m_pData, entity->m_nSize, items))
        return;
    while (!items.IsEmpty()) {
        CRectItem* item = items.RemoveHead();
        CPoint first, second;
        renderer.WorldToDevicePoint(&item->m_ptFirst, first);
        renderer.WorldToDevicePoint(&item->m_ptSecond, second);
        CRect r(first, second);
        r.NormalizeRect();
        if (item->HasPicture() || item->TakePictureFromData()) {
            COleClientItem picture;
            picture.SetItemData(item->GetPicture().data(), item->GetPicture().size());
            picture.Draw(&dc, &r);
        } else {
            item->Draw(&dc, &r, -1);
        }
        item->DetachFromDocument();
        item->InternalRelease();
    }
}

// The renderer's way to the next sheet of a long coil table.
class CBatchSheetHost : public KvReferenceSheetHost {
public:
    using Next = std::function<BOOL(const KvReferenceTableDefinition*&)>;
    explicit CBatchSheetHost(Next next) : m_next(std::move(next)) {}
    BOOL NextReferenceSheet(const KvReferenceTableDefinition*& def) override { return m_next(def); }

private:
    Next m_next;
};

// The printer and the pages of one job as the page loop sees them: the
// current page is read afresh from the drawing whenever the loop goes to it.
class CBatchJobPort : public CBatchLoopPort {
public:
    CBatchJobPort(CBatchRun& run, CDC& dc, DEVMODEW& mode, CBatchRenderHooks& hooks, const KvPrintVariants& variants)
        : m_run(run), m_dc(dc), m_mode(mode), m_hooks(hooks), m_variants(variants)
    {
    }
    ~CBatchJobPort() override { FreePage(); }

    int CurrentPaperCode() override { return m_bLoaded ? m_info.paperKind : 1; }
    // The page types of the main program's "Limit Page Type" are the page
    // kinds (hard circuit 0 ... cycle diagram 9).
    int CurrentPageClass() override { return m_bLoaded ? m_info.pageKind : 0; }
    void SetPrintingPage(int page) override { m_run.m_loader.m_nPage = page; }
    BOOL SetPageMode(short orientation, short paperSize, short& duplex) override
    {
        // A mode that names no duplex value is simplex (1).
        duplex = (m_mode.dmFields & DM_DUPLEX) ? m_mode.dmDuplex : 1;
        return ResetMode(orientation, paperSize);
    }
    int StartPage() override { return m_dc.StartPage(); }
    int EndPage() override { return m_dc.EndPage(); }
    void PrintCurrentPage() override;
    // The current page on a printer sheet (more sheets when its coil table
    // runs over).
    void DrawPage(CDC& dc);
    // One sheet's format with its table frame, reference area and entities,
    // then the page, which goes on the first sheet only.
    void DrawFormatAndPage(CDC& dc);
    // The next sheet of a long coil table: the full one ends, a new one starts.
    void BeginContinuationSheet();
    // The changed circuit blocks of the current page framed.
    void DrawComparisonFrames(CDC& dc, CEntityList* entities, CEntityRenderer& renderer);
    // The page's content on the sheet, once per paint.
    void DrawPageContentOnce(CDC& dc, CEntityRenderer& renderer);
    int NextPrintablePage() override
    {
        if (m_run.m_tokens.singlePage || m_run.m_bFormatDocument)
            return 0;
        for (int page = m_run.m_pageList.NextSelectedPage(); page != 0; page = m_run.m_pageList.NextSelectedPage())
            if (m_run.m_bSymbolLibrary ? m_run.IsLibrarySymbol(page) != FALSE
                                       : m_file.IsPageExist(m_run.m_drawing, static_cast<short>(page)))
                return page;
        return 0;
    }
    void RewindToFirstPage() override { m_run.m_pageList.SetCursor(m_nFirstCursor); }
    BOOL GoToPage(int page) override;
    void PrintCoverSheets(int repeat) override;
    // Cover sheets put on paper so far.
    int CoverSheetsPrinted() const { return m_nCoverSheets; }

    // The first page the loop starts at, the list's cursor standing on it.
    int FirstPage()
    {
        if (m_run.m_bFormatDocument)
            return 1;
        if (!m_run.m_bSymbolLibrary && !m_file.ZumenHeaderRead(m_run.m_drawing))
            return 0;
        if (m_run.m_tokens.singlePage)
            return 0;
        m_run.m_pageList.ResetCursor();
        const int first = NextPrintablePage();
        m_nFirstCursor = m_run.m_pageList.Cursor();
        return first;
    }

private:
    // The orientation and, unless 0, the paper of the sheets to come. A
    // paper the printer does not offer leaves the one it had: the sheet
    // then fits onto that.
    BOOL ResetMode(short orientation, short paperSize)
    {
        const DEVMODEW before = m_mode;
        m_mode.dmOrientation = orientation;
        m_mode.dmFields |= DM_ORIENTATION;
        if (paperSize != 0) {
            m_mode.dmPaperSize = paperSize;
            m_mode.dmFields |= DM_PAPERSIZE;
        }
        if (m_dc.ResetDC(&m_mode))
            return TRUE;
        if (paperSize == 0)
            return FALSE;
        m_mode.dmPaperSize = before.dmPaperSize;
        m_mode.dmFields = before.dmFields | DM_ORIENTATION;
        return m_dc.ResetDC(&m_mode);
    }
    KvCacheEntry Format(const CString& name);
    void FreePage()
    {
        FreeList(m_list);
        m_bLoaded = false;
    }
    // The cover format's paper on the printer: its orientation, the printable
    // area fitted to it and the world window at the run's scale.
    bool PrepareCoverFormatPage(const CString& name, KvCacheEntry& format, WofP& wofp, int paper[2]);
    bool BuildCoverSheet(CEntityList& sheet, CCover& cover, CObList& entries, bool drawingOld, const CString& name,
                         int number, int* area);

    // What one paint of the current page keeps from sheet to sheet.
    struct SheetPaint {
        CDC& dc;
        WofP& wofp;
        int paper[2];
        CLentraxDoc* document;
        CEntityList& compareList;
        std::function<void(CEntityRenderer&)> prepare;
        KvCacheEntry current;
        KvReferenceTableDefinition currentTable;
        KvReferenceTableDefinition pageTable;
        bool coilTable;
        bool tablePage;
        const KvCoilReferenceSet& coils;
        BOOL hideDs;
        const std::vector<KvAddressTableRow>& addresses;
        int sheet = 0;
        bool pageDrawn = false;   // the page's content is on the sheet
    };

    CBatchRun& m_run;
    CDC& m_dc;
    SheetPaint* m_pPaint = nullptr;   // within DrawPage only
    DEVMODEW& m_mode;
    CBatchRenderHooks& m_hooks;
    const KvPrintVariants& m_variants;
    CDLL_Rawfile m_file;
    int m_nFirstCursor = -1;
    int m_nCoverSheets = 0;
    bool m_bLoaded = false;
    int m_nPage = 0;
    CEntityList m_list;
    ZbnHeaderED m_header;
    CPageInfo m_info;
    CRefArea m_area;  // a format document's reference area
    reference m_formatTable{};  // and its reference table
};

BOOL CBatchJobPort::GoToPage(int page)
{
    // The view follows the loop, so its caption names the page printed.
    if (m_run.m_pView != nullptr && !m_run.m_pView->GoToPage(page))
        return FALSE;
    FreePage();
    m_info = CPageInfo();
    m_area = CRefArea();
    m_formatTable.Clear();
    if (m_run.m_bFormatDocument) {
        // A format document is its own one page, drawn without a format under it.
        if (page != 1 || !m_run.ReadFormatDocument(m_list, m_info, m_area, &m_formatTable)) {
            FreeList(m_list);
            return FALSE;
        }
        m_nPage = page;
        m_bLoaded = true;
        return TRUE;
    }
    if (m_run.m_bSymbolLibrary) {
        // A symbol prints alone, with no format under it.
        if (!m_run.ReadLibrarySymbol(page, m_list, m_info)) {
            FreeList(m_list);
            return FALSE;
        }
        m_nPage = page;
        m_bLoaded = true;
        return TRUE;
    }
    CDLL_Rawfile reader(&m_list);
    UINT count = 0;
    if (!reader.OpenedZbnDataRead(m_run.m_drawing, &m_header, static_cast<short>(page), count, &m_info)) {
        FreeList(m_list);
        return FALSE;
    }
    // Title blocks of a drawing from the old version expand with the run's
    // [V40] settings, not with what the old header holds.
    if (IsOldVersionDrawing(m_run.m_tokens.drawingPath))
        KvApplyOldVersionSettings(m_header, m_run.m_ini);
    m_nPage = page;
    m_bLoaded = true;
    return TRUE;
}

KvCacheEntry CBatchJobPort::Format(const CString& name)
{
    KvCacheEntry format = m_run.m_loader.FindCachedFormat(name);
    if (!format && m_run.m_loader.LoadFormat(name))
        format = m_run.m_loader.FindCachedFormat(name);
    return format;
}

void CBatchJobPort::PrintCurrentPage()
{
    if (!m_bLoaded)
        return;
    if (m_run.m_pView != nullptr) {
        // The view paints the page it follows; its paint comes back here.
        m_run.m_pView->OnDraw(&m_dc);
        return;
    }
    DrawPage(m_dc);
}

void CBatchJobPort::DrawPage(CDC& dc)
{
    if (!m_bLoaded)
        return;
    int paper[2] = {2970, 4200};
    GetPaperSize(m_info.paperKind, paper);
    WofP wofp = PrinterPageWindow(dc, paper, m_run.m_tokens.printScale);
    // The circuit as it was before editing is the page's comparison list,
    // kept in the page's record but never printed as its content. The
    // entities are put back afterwards: a copy prints the page as read.
    CEntityList compareList;
    MoveMarkedObjects(&m_list, &compareList);
    // Option areas that are not printed are set aside before drawing.
    CObList setAside;
    if (!m_run.m_tokens.optionAreas) {
        for (POSITION pos = m_list.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            auto* e = static_cast<CEntity*>(m_list.GetNext(pos));
            if (e != nullptr && e->m_nType == ENTITY_OPTION) {
                m_list.RemoveAt(at);
                setAside.AddTail(e);
            }
        }
    }
    m_hooks.m_text.m_data.header = &m_header;
    m_hooks.m_text.m_data.page = &m_info;
    m_hooks.m_text.m_data.pageNumber = m_nPage;
    m_hooks.m_text.m_data.documentPath = m_run.m_tokens.drawingPath;
    // The run's document answers the contact texts (comments, coil and PLC
    // addresses), the address table and the page counters of the title
    // block ("*AT", "*DP", "*PCP") from the drawing's cross references.
    CLentraxDoc* document = m_run.m_pView != nullptr ? m_run.m_pView->GetDocument() : nullptr;
    m_hooks.m_text.m_data.refManagers = document != nullptr ? &document->m_RefManagers : nullptr;
    m_hooks.m_text.m_pDocument = document;
    // The page as read knows no connection points yet; its symbols take
    // them from their definitions, as a page the document loads does.
    if (document != nullptr)
        document->ReconnectListSymbols(&m_list, m_info.m_strSymbolLibrary);
    auto prepare = [&](CEntityRenderer& renderer) {
        // With the page record the library symbols come from the page's
        // symbol file, and the paper offsets apply.
        renderer.m_pPageInfo = &m_info;
        renderer.m_bPrinting = 1;
        renderer.m_bMonochrome = m_run.m_tokens.monochrome ? 1 : 0;
        renderer.m_pPrintVariants = &m_variants;
        renderer.m_nPageNumber = m_nPage;
        // The run's view is output-only: symbols print from the copies they
        // carry, and risers, review marks and position marks stay off paper.
        if (CBatchView* view = m_run.m_pView) {
            renderer.m_bOutputOnly = view->IsRenderOutputOnly() ? 1 : 0;
            renderer.m_bOwnSymbolCopies = view->IsRenderExpandedDrawing() ? 1 : 0;
        }
        // Connect lines break where the page's symbols sit on them.
        if (document != nullptr)
            renderer.m_pCircuitList = &m_list;
    };
    // The page's format (title block) under the page, unless the page hides
    // it: the one the page carries in a drawing that carries its formats
    // (the document keeps it), else the format folder's of its name.
    KvCacheEntry format;
    const bool carriesFormats = m_run.m_pView != nullptr && m_run.m_pView->IsRenderExpandedDrawing();
    if (!m_info.m_bFormatHidden && carriesFormats) {
        if (CDataContainer* carried = document != nullptr ? document->FindExtraPageData(m_nPage) : nullptr)
            format = KvCacheEntry(carried, [](CDataContainer*) {});  // the document's, not the cache's
    } else if (!m_info.m_bFormatHidden && !m_info.m_strFormatName.IsEmpty()) {
        format = Format(m_info.m_strFormatName);
    }
    // A drawing page's coil table takes the format's table area.
    const bool tablePage = !m_run.m_bFormatDocument && m_info.pageKind < 7;
    KvReferenceTableDefinition pageTable;
    if (format)
        pageTable = KvReferenceTableOf(format->m_Reference);
    const bool coilTable = format && tablePage && (pageTable.tableType == 0 || pageTable.tableType == 2);
    // The coil rows of the page, as the view's document built them, and the
    // drawing's switch that leaves out "*ds" coils without contacts.
    const CObList* rows = nullptr;
    if (m_run.m_pView != nullptr && m_run.m_pView->m_pPage != nullptr && m_run.m_pView->m_pPage->m_nPageNo == m_nPage)
        rows = &m_run.m_pView->m_pPage->m_RefTables;
    const KvCoilReferenceSet coils = rows != nullptr ? KvCoilReferencesOf(*rows) : KvCoilReferenceSet{};
    const BOOL hideDs = m_header.dsOption != 0 ? TRUE : FALSE;
    std::vector<KvAddressTableRow> addresses;
    if (format && tablePage && document != nullptr)
        addresses = KvAddressTableRowsOf(*document, m_nPage);
    SheetPaint paint{dc, wofp, {paper[0], paper[1]}, document, compareList, prepare, format, pageTable, pageTable,
                     coilTable, tablePage, coils, hideDs, addresses};
    m_pPaint = &paint;
    m_hooks.m_text.m_batch.continuationSheet = 0;

    if (coilTable) {
        // A sheet's "*PO" counts the sheets before it: the first is
        // unnumbered, the next ones "-1", "-2", ...
        CBatchSheetHost host([&](const KvReferenceTableDefinition*& def) {
            DrawFormatAndPage(dc);
            ++paint.sheet;
            if (paint.sheet == 1) {
                // The rest of the table goes on the page's "_sub" format when
                // it has a table of the same kind; else on the page's own.
                KvCacheEntry sub;
                CString name;
                name.Format(L"%s_sub", m_info.m_strFormatName.GetString());
                const CString subPath = m_run.m_loader.GetFormatFilePath(name);
                if (!subPath.IsEmpty() && PathFileExists(subPath.GetString()))
                    sub = Format(name);
                if (sub) {
                    const KvReferenceTableDefinition subTable = KvReferenceTableOf(sub->m_Reference);
                    if (subTable.coilTable && subTable.blockCount > 0 && subTable.rowsPerBlock > 0 &&
                        subTable.tableType == pageTable.tableType) {
                        paint.current = sub;
                        paint.currentTable = subTable;
                    }
                }
                def = &paint.currentTable;
            }
            BeginContinuationSheet();
            return TRUE;
        });
        CEntityRenderer table(nullptr, &m_info, &wofp, paper[0], paper[1], document);
        prepare(table);
        table.DrawReferenceTableContents(&dc, &paint.currentTable, coils.coils.data(),
                                         static_cast<int>(coils.coils.size()), hideDs, &host);
    }
    DrawFormatAndPage(dc);
    m_pPaint = nullptr;
    // Last come the embedded items: the format's while the page shows its
    // format, then the page's own.
    if (document != nullptr) {
        CEntityRenderer renderer(nullptr, &m_info, &wofp, paper[0], paper[1], document);
        prepare(renderer);
        if (format)
            DrawEmbeddedItems(dc, *document, format->m_pList, renderer);
        DrawEmbeddedItems(dc, *document, &m_list, renderer);
    }
    m_hooks.m_text.m_batch.continuationSheet = 0;
    m_hooks.m_text.m_data = KvTitleKeywordSourceData{};
    m_hooks.m_text.m_pPageEntities = nullptr;
    while (!setAside.IsEmpty())
        m_list.AddTail(static_cast<CEntity*>(setAside.RemoveHead()));
    while (!compareList.IsEmpty())
        m_list.AddTail(compareList.RemoveHead());
}

void CBatchJobPort::DrawFormatAndPage(CDC& dc)
{
    if (m_pPaint == nullptr)
        return;
    SheetPaint& paint = *m_pPaint;
    m_hooks.m_text.m_batch.continuationSheet = paint.sheet;
    CEntityRenderer renderer(nullptr, &m_info, &paint.wofp, paint.paper[0], paint.paper[1], paint.document);
    paint.prepare(renderer);
    if (paint.current) {
        if (paint.coilTable) {
            renderer.DrawReferenceTableFrame(&dc, &paint.currentTable);
        } else if (paint.tablePage) {
            // Any other table kind: the lists beside the coils, in one
            // pass with the page.
            renderer.DrawReferenceTableFrame(&dc, &paint.currentTable);
            if (!paint.pageDrawn)
                renderer.DrawReferenceLists(&dc, &paint.currentTable, paint.coils.coils.data(),
                                            static_cast<int>(paint.coils.coils.size()), paint.hideDs);
        }
        // The address table is the page's, on its first sheet.
        if (paint.tablePage && !paint.pageDrawn)
            renderer.DrawAddressTableTexts(&dc, &paint.pageTable, paint.addresses.data(),
                                           static_cast<int>(paint.addresses.size()));
        renderer.DrawReferenceArea(&dc, &paint.current->m_RefArea, 0);
        if (paint.current->m_pList != nullptr && !paint.current->m_pList->IsEmpty()) {
            m_hooks.m_text.m_nDesignChangeRows = 0;
            CountDesignChangeRows(paint.current->m_pList, m_hooks.m_text.m_nDesignChangeRows);
            m_hooks.m_text.m_pPageEntities = &m_list;
            renderer.m_bFormat = 1;
            renderer.DrawEntityList(&dc, paint.current->m_pList, -1);
            renderer.m_bFormat = 0;
        }
    }
    DrawPageContentOnce(dc, renderer);
}

void CBatchJobPort::DrawPageContentOnce(CDC& dc, CEntityRenderer& renderer)
{
    if (m_pPaint == nullptr || m_pPaint->pageDrawn)
        return;
    m_pPaint->pageDrawn = true;
    // A format document's reference-area labels and table frames.
    if (m_run.m_bFormatDocument) {
        renderer.DrawReferenceArea(&dc, &m_area, 0);
        const KvReferenceTableDefinition frames = KvReferenceTableOf(m_formatTable);
        renderer.DrawReferenceTableFrame(&dc, &frames);
    }
    // The page's circuit line and column numbers belong on paper.
    renderer.DrawCircuitAddresses(&dc);
    renderer.DrawEntityList(&dc, &m_list, -1);
    if (!m_pPaint->compareList.IsEmpty() && !m_list.IsEmpty())
        DrawComparisonFrames(dc, &m_list, renderer);
}

void CBatchJobPort::DrawComparisonFrames(CDC& dc, CEntityList* entities, CEntityRenderer& renderer)
{
    if (m_run.m_ini.circuitCompPrint == 0 || m_pPaint == nullptr)
        return;
    // On paper a block whose extent changed is framed as it was.
    CCircuitCompareDisplay comparison(&CCircuitCompEngine::Make);
    const KvComparePage compared{entities, &m_pPaint->compareList, &m_info};
    comparison.Create(compared, m_header, m_run.m_ini.plcFolder);
    for (const KvCompareMark& m : comparison.DrawCircuitCompare(compared, compared.entities))
        renderer.DrawCompareFrame(&dc, m.from, m.to, 0, m.widthExtension, m.height);
}

void CBatchJobPort::BeginContinuationSheet()
{
    if (m_pPaint == nullptr)
        return;
    // Failures show at the loop's next StartPage or EndPage.
    m_pPaint->dc.EndPage();
    m_pPaint->dc.StartPage();
}

bool CBatchJobPort::PrepareCoverFormatPage(const CString& name, KvCacheEntry& format, WofP& wofp, int paper[2])
{
    format = m_run.m_loader.FindCachedFormat(name);
    if (!format && m_run.m_loader.LoadFormat(name))
        format = m_run.m_loader.FindCachedFormat(name);
    if (!format)
        return false;
    const int code = format->m_PageInfo.paperKind;
    GetPaperSize(code, paper);
    // With the true paper size a cover goes on its format's paper, as a page does.
    ResetMode(KvCoverOrientationOf(code), m_run.m_tokens.truePaperSize ? KvBatchPrinterPaperOf(code) : 0);
    wofp = PrinterPageWindow(m_dc, paper, m_run.m_tokens.printScale);
    return true;
}

bool CBatchJobPort::BuildCoverSheet(CEntityList& sheet, CCover& cover, CObList& entries, bool drawingOld,
                                    const CString& name, int number, int* area)
{
    KvCacheEntry format = m_run.m_loader.FindCachedFormat(name);
    if (!format && m_run.m_loader.LoadFormat(name))
        format = m_run.m_loader.FindCachedFormat(name);
    if (!format || format->m_pList == nullptr)
        return false;
    const bool formatOld = HasOldFormatTag(m_run.m_loader.GetFormatFilePath(name));
    cover.FormatAttSort(format->m_pList, area);
    cover.PageDataSave(format->m_pList, &sheet, &entries, drawingOld ? 1 : 0, formatOld ? 1 : 0, name.GetString(),
                       number);
    return true;
}

void CBatchJobPort::PrintCoverSheets(int repeat)
{
    const CString first = m_run.m_ini.coverFormat;
    // Only the file name of the continuation format counts.
    CString second = PathFindFileName(m_run.m_ini.coverFormat2.GetString());
    const int dot = second.ReverseFind(L'.');
    if (dot > 0)
        second = second.Left(dot);
    KvCacheEntry format;
    WofP wofp;
    int paper[2] = {2970, 4200};
    if (first.IsEmpty() || !PrepareCoverFormatPage(first, format, wofp, paper))
        return;
    ZbnHeaderED header;
    {
        CEntityList none;
        CDLL_Rawfile reader(&none);
        UINT count = 0;
        reader.OpenedZbnDataRead(m_run.m_drawing, &header, 0, count, nullptr);
        FreeList(none);
    }
    // The covers' dates and numbers follow the run's [V40] as the pages' do.
    if (IsOldVersionDrawing(m_run.m_tokens.drawingPath))
        KvApplyOldVersionSettings(header, m_run.m_ini);
    CCover cover(nullptr, &header, m_run.m_ini.coverPageName.GetString(), m_run.m_ini.coverLfCut, 1);
    CObList entries;
    for (int i = 1; i <= header.pageCount; ++i) {
        CPageInfo info;
        int count = 0;
        if (m_file.GetPageInfo(m_run.m_drawing, static_cast<short>(i), info))
            cover.CoverInfoMake(&info, &entries, i, info.m_strPageName.GetString(), count);
    }
    int areas[2][4] = {};
    int firstRow = 0;
    const int rows1 = format->m_pList != nullptr ? cover.FmtDataCheck(format->m_pList, firstRow, areas[0]) : 0;
    int rows2 = 0;
    if (!second.IsEmpty()) {
        KvCacheEntry next = m_run.m_loader.FindCachedFormat(second);
        if (!next && m_run.m_loader.LoadFormat(second))
            next = m_run.m_loader.FindCachedFormat(second);
        if (next && next->m_pList != nullptr)
            rows2 = cover.FmtDataCheck(next->m_pList, firstRow, areas[1]);
    }
    const int sheets = KvCoverSheetCount(static_cast<int>(entries.GetCount()), firstRow, rows1, rows2);
    const bool drawingOld = HasOldFormatTag(m_run.m_tokens.drawingPath);
    // A sheet's title block takes the drawing's values: its name, dates and
    // total pages from the header, the cover page name of the run, and the
    // sheet's own number for the page.
    CPageInfo coverPage;
    coverPage.m_strPageName = m_run.m_ini.coverPageName;
    CLentraxDoc* document = m_run.m_pView != nullptr ? m_run.m_pView->GetDocument() : nullptr;
    const KvTitleKeywordSourceData pageData = m_hooks.m_text.m_data;
    for (int k = 1; k <= sheets; ++k) {
        const bool useFirst = k == 1 || second.IsEmpty();
        const CString& name = useFirst ? first : second;
        if (!useFirst && !PrepareCoverFormatPage(second, format, wofp, paper))
            break;
        CEntityList sheet;
        if (!BuildCoverSheet(sheet, cover, entries, drawingOld, name, k, areas[useFirst ? 0 : 1]))
            continue;
        // The sheet's embedded items go on each of its printed pages, under
        // its entities.
        coverPage.paperKind = format->m_PageInfo.paperKind;
        m_hooks.m_text.m_data.header = &header;
        m_hooks.m_text.m_data.page = &coverPage;
        m_hooks.m_text.m_data.pageNumber = k;
        m_hooks.m_text.m_data.documentPath = m_run.m_tokens.drawingPath;
        m_hooks.m_text.m_data.refManagers = document != nullptr ? &document->m_RefManagers : nullptr;
        m_hooks.m_text.m_pDocument = document;
        m_hooks.m_text.m_pPageEntities = &sheet;
        m_hooks.m_text.m_nDesignChangeRows = 0;
        for (int copy = 0; copy < repeat; ++copy) {
            if (m_dc.StartPage() < 0)
                break;
            CEntityRenderer renderer(nullptr, &format->m_PageInfo, &wofp, paper[0], paper[1]);
            renderer.m_bPrinting = 1;
            renderer.m_bMonochrome = m_run.m_tokens.monochrome ? 1 : 0;
            renderer.m_pPrintVariants = &m_variants;
            renderer.m_nPageNumber = k;
            if (document != nullptr)
                DrawEmbeddedItems(m_dc, *document, &sheet, renderer);
            // The sheet is a title block: its keywords print as values. Kept
            // because the sheets otherwise printed "*DN", "*PG" ... as they
            // stand instead of the drawing's name and the sheet's number.
            renderer.m_bFormat = 1;
            renderer.DrawEntityList(&m_dc, &sheet, -1);
            if (m_dc.EndPage() < 0)
                break;
            ++m_nCoverSheets;
        }
        m_hooks.m_text.m_pPageEntities = nullptr;
        FreeList(sheet);
    }
    m_hooks.m_text.m_data = pageData;
    while (!entries.IsEmpty())
        delete entries.RemoveHead();
}

}  // namespace

CString CBatchRun::PdfOutputPath() const
{
    CString name = m_ini.fileName;
    if (name.IsEmpty())
        name = PathFindFileName(m_tokens.drawingPath.GetString());
    const int dot = name.ReverseFind(L'.');
    if (dot > 0)
        name = name.Left(dot);
    const CString folder = KvPathCombine(m_strProgramFolder, L"PDF");
    CreateDirectory(folder.GetString(), nullptr);
    return KvPathCombine(folder, name + L".pdf");
}

BOOL CBatchRun::PrintPages()
{
    if (m_bClosed || m_nFirstPage == 0)
        return FALSE;
    // The application's printer goes to a print dialog that is never shown
    // (the system's default when none is held), its collate flag with it.
    CPrintDialog dialog(FALSE);
    SelectPrinterWithoutDialog(dialog);
    const PRINTDLG& held = dialog.m_pd;
    if (held.hDevNames == nullptr) {
        LogRunFailure(kNoPrinterContext, IDS_LOG_NO_PRINTER_CONTEXT);
        return FALSE;
    }
    CString driver, device, output;
    if (const auto* names = static_cast<const DEVNAMES*>(GlobalLock(held.hDevNames))) {
        const SIZE_T size = GlobalSize(held.hDevNames);
        driver = DevName(names, size, names->wDriverOffset);
        device = DevName(names, size, names->wDeviceOffset);
        output = DevName(names, size, names->wOutputOffset);
        GlobalUnlock(held.hDevNames);
    }
    // A copy of the settings: the orientation and paper follow each page.
    std::vector<BYTE> mode;
    if (held.hDevMode != nullptr) {
        if (const auto* dm = static_cast<const BYTE*>(GlobalLock(held.hDevMode))) {
            mode.assign(dm, dm + GlobalSize(held.hDevMode));
            GlobalUnlock(held.hDevMode);
        }
    }
    if (mode.size() < sizeof(DEVMODEW))
        mode.assign(sizeof(DEVMODEW), 0);
    auto* dm = reinterpret_cast<DEVMODEW*>(mode.data());
    dm->dmSize = sizeof(DEVMODEW);
    // The page loop prints the copies and collates them itself; a printer
    // asked for copies as well would multiply them.
    dm->dmCopies = 1;
    dm->dmCollate = m_ini.collate ? DMCOLLATE_TRUE : DMCOLLATE_FALSE;
    dm->dmFields |= DM_COPIES | DM_COLLATE | DM_ORIENTATION;
    if (device.CompareNoCase(L"PDF") == 0 && output.Right(4).CompareNoCase(L".pdf") != 0)
        output = PdfOutputPath();

    // What the run changes in the shared drawing code, and its symbols and
    // keywords, for the length of the job.
    KvPrintVariants variants;
    variants.areaOffset = m_tokens.areaOffset;
    variants.horizontalPaperOffset = m_tokens.horizontalOffset;
    variants.verticalPaperOffset = m_tokens.verticalOffset;
    variants.emphasisWidth = m_tokens.emphasisWidth;
    variants.whiteToBlack = m_ini.whiteToBlack != 0;
    variants.coilCommentMode = m_tokens.coilCommentMode;
    variants.cpuPrefix = m_tokens.cpuPrefix;
    // The colours of the renderer's special kinds come from the run's INI.
    TheProgramSettings().color.background = static_cast<int>(m_ini.backgroundColor);
    TheProgramSettings().color.linenb = static_cast<int>(m_ini.lineNumberColor);
    // The comparison frames follow [CIRCUITCOMP] of the run, not the main
    // program's display switch.
    TheProgramSettings().circuitcomp.disp = m_ini.circuitCompPrint != 0 ? 1 : 0;
    TheProgramSettings().circuitcomp.framewidth = m_ini.circuitCompFrameWidth;
    TheProgramSettings().circuitcomp.framecolor =
        m_tokens.monochrome ? 0 : static_cast<int>(m_ini.circuitCompFrameColor);
    CBatchRenderHooks hooks(m_loader);
    hooks.m_text.m_batch.totalPages = m_tokens.totalPageCount;
    hooks.m_text.m_batch.fileName = m_ini.fileName;
    hooks.m_text.m_batch.dcnndiz = m_ini.dispDcnnDiz;
    hooks.m_text.m_batch.enableClass0 = m_ini.dispEnableClass0;
    hooks.m_text.m_strSignFolder = m_ini.signSymbolFolder;

    CDC dc;
    CBatchJobPort port(*this, dc, *dm, hooks, variants);
    const int first = port.FirstPage();
    if (first == 0 || !port.GoToPage(first)) {
        LogRunFailure(kGoToPageFailed, IDS_LOG_GO_TO_PAGE_FAILED, first != 0 ? first : m_nFirstPage);
        return FALSE;
    }
    // The first page's paper decides the orientation the job starts with.
    dm->dmOrientation = KvBatchOrientationOf(port.CurrentPaperCode());
    HDC hdc = CreateDC(driver.GetString(), device.GetString(), output.IsEmpty() ? nullptr : output.GetString(), dm);
    if (hdc == nullptr) {
        LogRunFailure(kNoPrinterContext, IDS_LOG_NO_PRINTER_CONTEXT);
        return FALSE;
    }
    dc.Attach(hdc);
    dc.m_bPrinting = TRUE;
    // The spooler shows the printed document's title.
    CDocument* printed = m_pView != nullptr ? m_pView->GetDocument() : nullptr;
    const CString title = KvBatchDocumentName(
        printed != nullptr ? printed->GetTitle() : CString(PathFindFileName(m_tokens.drawingPath.GetString())));
    DOCINFOW di{};
    di.cbSize = sizeof di;
    di.lpszDocName = title.GetString();
    if (dc.StartDoc(&di) < 0) {
        dc.Detach();
        DeleteDC(hdc);
        LogRunFailure(kStartDocFailed, IDS_LOG_START_DOC_FAILED);
        return FALSE;
    }
    KvBatchLoopSettings settings;
    settings.copies = m_ini.copies;
    settings.collate = m_ini.collate != 0;
    settings.singlePage = m_tokens.singlePage != 0;
    settings.pageTypeMask = m_tokens.pageTypeMask;
    settings.coverSheets = m_tokens.coverSheets != 0;
    settings.truePaperSize = m_tokens.truePaperSize != 0;
    m_printPage = [&port](CDC& sheet) { port.DrawPage(sheet); };
    const KvBatchLoopResult result = KvRunBatchPageLoop(port, settings, first);
    m_printPage = nullptr;
    if (!result.error && !result.pageNotReached && result.sheets == 0 && port.CoverSheetsPrinted() == 0) {
        // Every listed page was of a type the job leaves out: no document,
        // rather than one blank sheet.
        dc.AbortDoc();
        dc.Detach();
        DeleteDC(hdc);
        LogRunFailure(kNoPageOfType, IDS_LOG_NO_PAGE_OF_TYPE);
        return FALSE;
    }
    BOOL ok = !result.error;
    if (ok)
        ok = dc.EndDoc() > 0;
    else
        dc.AbortDoc();
    dc.Detach();
    DeleteDC(hdc);
    // A sheet or the document the printer would not finish (a PDF that
    // cannot be written ends here) is not a page that could not be read.
    if (!ok)
        LogRunFailure(kPrintNotFinished, IDS_LOG_PRINT_NOT_FINISHED);
    if (result.pageNotReached)
        LogRunFailure(kGoToPageFailed, IDS_LOG_GO_TO_PAGE_FAILED, result.pageNotRead);
    return ok && !result.pageNotReached;
}
