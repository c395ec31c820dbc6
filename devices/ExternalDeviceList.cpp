/*
 * Generates list pages that show the symbols carrying an external device name, one scaled cell for
 * each, and provides the dialog that sets their layout. The dialog gathers a layout and passes it
 * to KvWriteExternalDeviceList, which scans the pages into records, traces the wires into groups
 * by device, builds the pages in memory and writes them to the drawing. The records must be sorted
 * by external name before paging, because a change of name starts a new page. The number of pages
 * is worked out before any cell is drawn, since the page references in the cells depend on it.
 * Settings are kept in the application profile, separately for each paper direction where they
 * differ.
 */
#include "common/DrawingConvert.h"
#include "devices/ExternalDeviceList.h"

#include "circuit/SymbolCommentLookups.h"
#include "common/AttributeCodes.h"
#include "common/EntityCopy.h"
#include "common/LoadText.h"
#include "common/PageReadingOrder.h"
#include "common/ReferenceFormat.h"
#include "controls/DialogItems.h"
#include "devices/ComboItems.h"
#include "devices/PageGeneration.h"
#include "devices/WireNumberList.h"
#include "document/DataContainer.h"
#include "document/EntityListFunctions.h"
#include "document/LentraxDoc.h"
#include "document/PageView.h"
#include "platform/afx/View.h"
#include "files/FrameFileHost.h"
#include "files/FrameViewServices.h"
#include "outside/entcore/Symbol.h"
#include "outside/linetag/WireNumber.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/afx/WinApp.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <algorithm>
#include <memory>

namespace {

// Profile section shared by loading and saving; both sides must use the same key names within it.
constexpr wchar_t kOuterSection[] = L"OUT_PARTS";
constexpr UINT IDS_OUTER_CONFIRM = 24813;
constexpr UINT IDS_OUTER_NONE = 25097;
constexpr UINT IDS_WIRE_LIST_FAILED = 24617;
constexpr UINT ID_SCREEN_REDRAW = 32780;
constexpr UINT IDS_OUTER_TITLE = 25166;
constexpr UINT IDS_OUTER_DEVICE = 25167;
constexpr UINT IDS_OUTER_NAME = 25206;
constexpr UINT IDS_OUTER_NAME_KEY = 25207;
constexpr UINT IDS_OUTER_METHODS = 29141;
constexpr UINT IDS_OUTER_PAPERS = 29143;
// Limits the page name in the edit field, when it is loaded from the profile and when it is cut
// before writing.
constexpr int kOuterNameLimit = 40;

// Frame origin, frame size, heading row, title and device boxes and texts,
// first cell row: vertical then horizontal.
struct Geometry {
    // Apart from originY, titleRatio and deviceHeight, these are sizes or distances measured from
    // the frame origin, so the layout moves as a whole with the offsets.
    double originY, frameW, frameH, heading, titleRight, deviceLeft, deviceRight, titleX, titleRatio, deviceTextX,
        deviceHeight, firstRow;
};
// With the default offsets 180 and 200 the origin is (180, 220) and the first row starts at 3410.
// The seventh row is at 3410 - 6 * 520 = 290, and its comment strip ends at 240, still above the
// frame's lower edge at 220. Five columns end at 2780, inside the right edge at 2800.
constexpr Geometry kVertical{420, 2620, 3780, 3660, 1580, 1600, 2600, 800, 1.0, 1620, 70, 3190};
// With the default offsets 275 and 110 the origin is (275, 120). The fifth row is at 2270 - 4 *
// 520 = 190, and the seventh column ends at 3915 against a frame edge at 3935.
constexpr Geometry kHorizontal{230, 3660, 2740, 2620, 2420, 2440, 3640, 1210, 1.2, 2460, 50, 2150};

// Paper kinds 1 and 3 are the horizontal ones, the same rule by which OnInitDialog preselects the
// paper.
const Geometry& GeometryFor(int paperKind) { return paperKind == 1 || paperKind == 3 ? kHorizontal : kVertical; }

// The outer frame is optional, while the title and device boxes are drawn in either case. Both
// boxes are 100 high and start at the heading row.
int DrawListFrame(CObList& list, const Geometry& g, CDoublePoint o, const CString& name, int frame)
{
    if (frame && !AddRectangleEntity(&list, o, CDoublePoint(o.x + g.frameW, o.y + g.frameH), 2))
        return 0;
    const double y1 = o.y + g.heading;
    const double y2 = y1 + 100;
    if (!AddRectangleEntity(&list, CDoublePoint(o.x + 20, y1), CDoublePoint(o.x + g.titleRight, y2), 1) ||
        !AddRectangleEntity(&list, CDoublePoint(o.x + g.deviceLeft, y1), CDoublePoint(o.x + g.deviceRight, y2), 1))
        return 0;
    if (!AddTextEntity(&list, KvLoadText(IDS_OUTER_TITLE), CDoublePoint(o.x + g.titleX, y1 + 14), 0, 2, 70, g.titleRatio, 0))
        return 0;
    AddTextEntity(&list, KvLoadText(IDS_OUTER_DEVICE) + name, CDoublePoint(o.x + g.deviceTextX, y1 + 14), 1, 2,
                  static_cast<int>(g.deviceHeight), 1.0, 0);
    return 1;
}

// The one drawing-to-library rule, so expanded drawings (ZMX, PDG) look in
// the library of their family.
CString SymbolExtension(const CString& path)
{
    // The dot is part of the result, so it can be appended directly to a library name.
    return L"." + SymbolExtForDrawingExt(path);
}

// The order of the codes is the order of preference: the first attribute the symbol has wins, and
// the rest are not looked at.
CString AttributeValue(const CSymbol& s, std::initializer_list<const wchar_t*> codes)
{
    for (const wchar_t* code : codes) {
        CString value;
        if (s.HaveAttribute(code, value))
            return value;
    }
    return CString();
}

// Makes one record for each symbol that has a *KP or, failing that, a *KN attribute. The records
// outlive the page they come from, so they hold copies and no pointers into list.
void CollectOuterSymbols(CObList& list, const CPageInfo& info, int page, const CString& symbolFile, CObList& outers)
{
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* e = static_cast<CEntity*>(list.GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_SYMBOL)
            continue;
        const auto* s = static_cast<const CSymbol*>(e);
        CString outer;
        if (!s->HaveAttribute(L"*KP", outer) && !s->HaveAttribute(L"*KN", outer))
            continue;
        auto record = std::make_unique<COuterInfo>();
        // The page's entities are deleted after the scan of that page, and the attributes are
        // rewritten later for the list; both call for a duplicate.
        record->m_pSymbol = static_cast<CSymbol*>(s->Duplicate());
        record->m_strSymbolFile = symbolFile;
        for (POSITION a = s->m_AttList.GetHeadPosition(); a != nullptr;) {
            const auto* att = static_cast<const CSymAttText*>(s->m_AttList.GetNext(a));
            if (IsDeviceNameAttribute(att->m_Code)) {
                record->m_strDevice = CString(att->m_Value);
                // The first device name attribute counts; later ones are ignored.
                break;
            }
        }
        record->m_strOuter = outer;
        record->m_strComment = AttributeValue(*s, {L"*GC", L"*GE"});
        record->m_strDeviceCode = info.m_strDeviceCode;
        record->m_nPage = page;
        // Read from the symbol library, and later used as the mark flag that decides whether *LS,
        // *LZ, *GE and *LC keep their values.
        record->m_bMark = ReadSymbolReferenceMark(symbolFile, s->m_nSymNo, record->m_Mark);
        // Each record in outers therefore has a symbol, which FindWirePartOfSymbol and the page
        // builder rely on without testing. If the duplicate failed, the record is freed here.
        if (record->m_pSymbol != nullptr)
            outers.AddTail(record.release());
    }
}

} // namespace

// The record owns the duplicate made during the scan.
COuterInfo::~COuterInfo() { delete m_pSymbol; }

// Reads the pages from the drawing's file, not from the loaded page data, so pending edits have to
// be saved first. Returns 0 exactly when outers ends up empty. library is left with the symbol
// library of the last page that was read.
int ScanPagesForOuterParts(CLentraxDoc& doc, int currentPage, int method, CObList& outers, CString& library)
{
    const CString folder = FrameFileHost().GetSymbolFolder();
    const CString ext = SymbolExtension(doc.GetPathName());
    // Page numbers are passed to the reader as short, hence the upper limit of 0x7FFF. A file that
    // is not open counts as having no pages.
    const int count = doc.m_File.m_hFile != CFile::hFileNull ? std::min<int>(doc.m_ZbnHeader.pageCount, 0x7FFF) : 0;
    for (int n = 1; n <= count; ++n) {
        // With method 0 the current page does not contribute symbols.
        if (method == 0 && n == currentPage)
            continue;
        CEntityList list;
        CPageInfo info;
        CDLL_Rawfile reader(&list);
        ZbnHeaderED header{};
        UINT records = 0;
        if (reader.OpenedZbnDataRead(doc.m_File, &header, static_cast<short>(n), records, &info, 0)) {
            RemoveMarkedObjects(&list, TRUE);
            library = info.m_strSymbolLibrary;
            // Kind 7 is what the generated list pages are given, so an earlier list is not taken
            // as a source for the next one.
            if (info.pageKind != 1 && info.pageKind < 7) {
                // Sorting must come before collecting: the order within the page decides the order
                // of the cells for equal names.
                SortEntitiesByPageDirection(&list, &info, FALSE);
                CollectOuterSymbols(list, info, n, folder + L"\\" + info.m_strSymbolLibrary + ext, outers);
            }
        }
        // Done for a failed read too, as the list may already hold entities.
        DeleteEntities(&list);
    }
    // By external device name, equal names in their order.
    std::vector<COuterInfo*> sorted;
    // The pointers move to the vector and back; no record is copied or freed.
    while (!outers.IsEmpty())
        sorted.push_back(static_cast<COuterInfo*>(outers.RemoveHead()));
    // Brings equal names together, which the page breaks depend on. Stability keeps the reading
    // order: names B, A, B from pages 1, 2, 3 become A(2), B(1), B(3).
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const COuterInfo* a, const COuterInfo* b) { return a->m_strOuter.Compare(b->m_strOuter) < 0; });
    for (COuterInfo* r : sorted)
        outers.AddTail(r);
    return outers.IsEmpty() ? 0 : 1;
}

// Groups the wire ends of the whole drawing by device key. The values are copied out of the traced
// wires, because those are gone when this function returns. On failure wireParts is left as it
// was.
int CollectWireParts(CLentraxDoc& doc, CObList& wireParts)
{
    CWireNumber wires;
    if (!wires.CreateWireNo(&doc.m_File, 1, doc.m_ZbnHeader.pageCount, FrameFileHost().GetSymbolFolder() + L"\\", 1,
                            0))
        return 0;
    for (POSITION w = wires.GetHeadPosition(); w != nullptr;) {
        const auto* wire = static_cast<const CWireRecord*>(wires.GetNext(w));
        for (POSITION c = wire->m_Connects.GetHeadPosition(); c != nullptr;) {
            const CWireConnect* connect = wire->GetConnect(c);
            const CString key = connect->GetDeviceKey();
            CWireParts* part = nullptr;
            // The loop ends as soon as a group with the key is found, so there is one group for
            // each key.
            for (POSITION p = wireParts.GetHeadPosition(); p != nullptr && part == nullptr;) {
                auto* candidate = static_cast<CWireParts*>(wireParts.GetNext(p));
                if (candidate->m_strDevice == key)
                    part = candidate;
            }
            if (part == nullptr) {
                part = new CWireParts;
                part->m_strDevice = key;
                wireParts.AddTail(part);
            }
            // A wire with three connections yields three ends with the same number, each filed
            // under the device it reaches.
            auto* end = new CSenban;
            end->m_strWireNo = wire->m_strWireNo;
            end->m_ptConnect = connect->m_ptConnect;
            end->m_ptSymbol = connect->m_ptDevice;
            end->m_nPage = connect->m_nPage;
            part->m_Connects.AddTail(end);
        }
    }
    return 1;
}

// Finds the group of wire ends for a record, or null if no wire reaches the symbol. The result
// still belongs to wireParts. Counting, building and the check for wired devices all use this
// test, so they agree on which records are left out.
CWireParts* FindWirePartOfSymbol(const COuterInfo& record, const CObList& wireParts)
{
    // Must be composed in the same way as the device key of a wire connection, or nothing matches.
    const CString key = record.m_strDeviceCode + record.m_strDevice;
    for (POSITION p = wireParts.GetHeadPosition(); p != nullptr;) {
        auto* part = static_cast<CWireParts*>(wireParts.GetNext(p));
        if (part->m_strDevice != key)
            continue;
        for (POSITION c = part->m_Connects.GetHeadPosition(); c != nullptr;) {
            const auto* end = static_cast<const CSenban*>(part->m_Connects.GetNext(c));
            // Several symbols can share one device name, so the name alone is not enough: an end
            // must also lie at this symbol's origin, with a tolerance of 1.0.
            if (end->m_ptSymbol.IsSame(record.m_pSymbol->m_ptOrigin, 1.0))
                return part;
        }
    }
    return nullptr;
}

// Goes through the records with the same page breaks as BuildOuterPartsPages and counts a cell for
// each one that has wires. The result is at least 1.
int CountOuterPartsPages(const CObList& outers, const CObList& wireParts, int columns, int rows)
{
    int pages = 1;
    int r = 0;
    int c = 0;
    const COuterInfo* previous = nullptr;
    for (POSITION pos = outers.GetHeadPosition(); pos != nullptr;) {
        const auto* record = static_cast<const COuterInfo*>(outers.GetNext(pos));
        if (FindWirePartOfSymbol(*record, wireParts) == nullptr)
            continue;
        // The test stands before the cell is counted, so a full page does not open another by
        // itself. With 5 columns and 7 rows, 35 symbols of one name need one page and the 36th
        // starts the second.
        if ((previous != nullptr && previous->m_strOuter != record->m_strOuter) || r == rows) {
            ++pages;
            r = 0;
            c = 0;
        }
        if (++c >= columns) {
            c = 0;
            ++r;
        }
        // Records without wires do not get here, so they cannot cause a page break.
        previous = record;
    }
    return pages;
}

// Fills pages with one entity list per finished page. The records' symbols have their attributes
// rewritten on the way, so a set of records is good for one run. With no wired record the result
// would be a single empty page, which the caller rules out beforehand.
BOOL BuildOuterPartsPages(const CObList& outers, CObList& wireParts, const KvOuterLayout& layout, int currentPage,
                          int pageCount, int cutSeparator, wchar_t separator, CObList& pages)
{
    // KvWriteExternalDeviceList stores the same paper kind in the page record; the two must stay
    // in step.
    const int paperKind = layout.paperType == 1 ? 3 : 2;
    const Geometry& g = GeometryFor(paperKind);
    // The vertical offset is subtracted, so a larger value moves the frame down.
    const CDoublePoint origin(layout.offsetX, g.originY - layout.offsetY);
    const double firstRow = origin.y + g.firstRow;
    int r = 0;
    int c = 0;
    bool heading = true;
    const COuterInfo* previous = nullptr;
    auto* page = new CEntityList;
    auto finishPage = [&]() {
        // The cast selects the overload that adds one object. Without it the page would match the
        // overload taking a list, and its entities would be added one by one instead of the page.
        pages.AddTail(static_cast<CObject*>(page));
        page = new CEntityList;
    };
    // Drops only the page in progress. Pages already finished stay in the output list.
    auto failed = [&]() {
        DeleteEntities(page);
        delete page;
        return FALSE;
    };
    for (POSITION pos = outers.GetHeadPosition(); pos != nullptr;) {
        const auto* record = static_cast<const COuterInfo*>(outers.GetNext(pos));
        CWireParts* part = FindWirePartOfSymbol(*record, wireParts);
        if (part == nullptr)
            continue;
        // The row counter is not reset here but together with the heading, which is drawn for the
        // same record right after.
        if ((previous != nullptr && previous->m_strOuter != record->m_strOuter) || r == layout.rows) {
            finishPage();
            heading = true;
        }
        previous = record;
        // Drawn at the first wired record of the page, whose external name then stands for the
        // whole page.
        if (heading) {
            DrawListFrame(*page, g, origin, record->m_strOuter, layout.drawFrame);
            r = 0;
            c = 0;
            heading = false;
        }
        CSymbol& symbol = *record->m_pSymbol;
        // The figure: the symbol's own, else its library's.
        const CObList* figure = nullptr;
        // Holds the figure only when it comes from the library. figure may point into it, so it
        // has to live until the copy onto the page is finished.
        std::unique_ptr<CEntityList> read;
        SymHeader header{};
        // A symbol with its own figure also brings its own header; base point and extent must come
        // from the same source as the figure.
        if (symbol.m_bOwn && symbol.m_pOwnList != nullptr) {
            figure = symbol.m_pOwnList;
            CSymHeaderImage::Read(symbol.m_OwnHeader, header);
        } else {
            read = std::make_unique<CEntityList>();
            CDLL_Rawfile reader(read.get());
            UINT count = 0;
            // Here a result other than 0 means success. On failure figure stays null and the
            // record gets no cell.
            if (reader.SymDataRead(record->m_strSymbolFile, &reader.m_SymbolHeader,
                                   static_cast<short>(symbol.m_nSymNo), count, &header) != 0)
                figure = read.get();
        }
        // Called on each way out of the loop body once the figure has been sought. A symbol's own
        // figure is not touched, because read is null then.
        auto freeRead = [&]() {
            if (read)
                DeleteEntities(read.get());
        };
        if (figure == nullptr) {
            freeRead();
            continue;
        }
        // The first two header values are the base point, the next four the extent.
        const CDoublePoint base(header.symbolValues[0], header.symbolValues[1]);
        // Moves figure coordinates to the drawing. With base (100, 50) and origin (900, 650) the
        // offset is (800, 600), so a terminal text at (120, 50) lies at (920, 650), where the wire
        // ends can be measured against it.
        const CDoublePoint offset(symbol.m_ptOrigin.x - base.x, symbol.m_ptOrigin.y - base.y);
        CObList terminals;
        // A figure without terminal texts takes no cell; the column is not advanced, so the next
        // record moves up.
        if (!CollectSymbolTerminals(figure, offset, terminals, record->m_nPage, symbol.m_ptOrigin)) {
            freeRead();
            continue;
        }
        // Matching is repeated for each symbol because the indexes refer to this symbol's
        // terminals. They are used up by the rebuild, after which the terminals can be freed.
        MatchWiresToTerminals(part->m_Connects, terminals);
        RebuildListSymbolAttributes(part->m_Connects, symbol, terminals, record->m_strDeviceCode, record->m_bMark);
        FreeObjects(terminals);

        // The column pitch of 520 is the cell's 500 plus a gap of 20.
        const double x = origin.x + 20 + 520 * c;
        // The row pitch of 520 is the cell's 450, the comment strip's 50 and a gap of 20. Rows run
        // downwards, so y decreases.
        const double y = firstRow - 520 * r;
        const double scale = ScaleToListCell(&header.symbolValues[2]);
        // A symbol without an extent draws nothing, but its place is still used up below and stays
        // blank.
        if (scale > 0.0) {
            // The extent may be given with its corners in either order, so the smaller coordinates
            // are picked out.
            const double ex1 = std::min(header.symbolValues[2], header.symbolValues[4]);
            const double ey1 = std::min(header.symbolValues[3], header.symbolValues[5]);
            CSymbol placed;
            placed.m_nType = ENTITY_SYMBOL;
            placed.m_nLst = symbol.m_nLst;
            placed.m_nPen = symbol.m_nPen;
            placed.m_nLayer = symbol.m_nLayer;
            placed.m_Color = symbol.m_Color;
            // Places the base point so that the lower left corner of the extent falls on the
            // cell's corner. With x = 200, base 100, extent from 60 and scale 0.5, the origin is
            // at 220, and the edge at 60 lands on 220 - 40 * 0.5 = 200.
            placed.m_ptOrigin = CDoublePoint(x + (base.x - ex1) * scale, y + (base.y - ey1) * scale);
            placed.m_nSymNo = symbol.m_nSymNo;
            // Stored as a tenth of the factor and multiplied by 10 again for the copy: 1.5 is held
            // as 0.15.
            placed.m_dScale = scale * 0.1;
            if (symbol.m_pAttBuffer != nullptr && symbol.m_nAttBufferLen > 0) {
                // placed needs a buffer of its own, as symbol keeps using the original one.
                placed.m_pAttBuffer = new wchar_t[symbol.m_nAttBufferLen];
                std::copy(symbol.m_pAttBuffer, symbol.m_pAttBuffer + symbol.m_nAttBufferLen, placed.m_pAttBuffer);
                placed.m_nAttBufferLen = symbol.m_nAttBufferLen;
                placed.m_nAttCount = symbol.m_nAttCount;
            }
            // Has to follow the copying of the buffer and precede the figure copy, which asks
            // placed for its attribute values.
            placed.AttTextRollOut();
            // The upper box holds the figure, the 50 high strip beneath it the comment.
            if (!AddRectangleEntity(page, CDoublePoint(x, y), CDoublePoint(x + 500, y + 450), 1) ||
                !AddRectangleEntity(page, CDoublePoint(x, y - 50), CDoublePoint(x + 500, y), 1)) {
                freeRead();
                return failed();
            }
            // The list shows the figure with angle 0 and a default mirror line, however the symbol
            // is placed in the drawing.
            CopySymbolFigureToPage(figure, CDoublePoint(placed.m_ptOrigin.x - base.x, placed.m_ptOrigin.y - base.y),
                                   placed.m_ptOrigin, placed.m_dScale * 10.0, 0.0, CDoubleLine(), placed, *page,
                                   cutSeparator, separator);
            if (!record->m_strOuter.IsEmpty()) {
                CString text;
                text.Format(L"[%s]", record->m_strOuter.GetString());
                AddTextEntity(page, text, CDoublePoint(x + 10, y + 400), 1, 2, 50, 0.88, 0);
            }
            if (!record->m_strComment.IsEmpty()) {
                CString text = record->m_strComment;
                // The strip has room for one line, so line breaks are taken out without a
                // substitute.
                text.Remove(L'\r');
                text.Remove(L'\n');
                AddTextEntity(page, text, CDoublePoint(x + 10, y - 42), 1, 2, 36, 0.83, 0);
            }
            int reference = record->m_nPage;
            // Pages behind the current one move when the list is put in, and the reference must
            // name the later number. With current page 5 and 3 list pages, page 8 becomes 10 for
            // method 0, where one list page takes the place of the current one, and 11 for method
            // 1. Method 2 leaves the numbers unchanged, as do pages up to the current one.
            if (reference > currentPage && layout.method != 2)
                reference += layout.method == 0 ? pageCount - 1 : pageCount;
            CString text;
            text.Format(L"P-%d", reference);
            AddTextEntity(page, text, CDoublePoint(x + 480, y + 400), 2, 2, 50, 0.88, 0);
        }
        if (++c >= layout.columns) {
            c = 0;
            ++r;
        }
        freeRead();
    }
    // The last page is still open after the loop. Finishing it creates one more empty list, which
    // is deleted next.
    finishPage();
    delete page;
    return TRUE;
}

// Runs the whole generation and returns the result of the page writer, or -1 after telling the
// user why nothing was written.
int KvWriteExternalDeviceList(CLentraxDoc& doc, int currentPage, const KvOuterLayout& layout)
{
    CObList outers;
    CObList wireParts;
    CString library;
    auto freeLists = [&]() {
        FreeObjects(outers);
        FreeObjects(wireParts);
    };
    // The scan and the wire trace read from the file, so the edits of the current page must be
    // there first.
    doc.SavePage(currentPage, TRUE);
    // No lists need freeing on this path: a result of 0 means that outers is empty, and wireParts
    // has not been filled yet.
    if (!ScanPagesForOuterParts(doc, currentPage, layout.method, outers, library)) {
        AfxMessageBox(IDS_OUTER_NONE, MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    // Without a traced wire or a device the wires reach there is no cell to
    // draw: an empty page would stand over or beside the drawing's own.
    if (!CollectWireParts(doc, wireParts)) {
        freeLists();
        AfxMessageBox(IDS_WIRE_LIST_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return -1;
    }
    bool anyWired = false;
    for (POSITION pos = outers.GetHeadPosition(); pos != nullptr && !anyWired;)
        anyWired = FindWirePartOfSymbol(*static_cast<const COuterInfo*>(outers.GetNext(pos)), wireParts) != nullptr;
    if (!anyWired) {
        freeLists();
        AfxMessageBox(IDS_OUTER_NONE, MB_OK | MB_ICONINFORMATION);
        return -1;
    }
    // Needed before building, because the references to later pages include this number.
    const int count = CountOuterPartsPages(outers, wireParts, layout.columns, layout.rows);
    CObList pages;
    const BOOL built = BuildOuterPartsPages(outers, wireParts, layout, currentPage, count,
                                            doc.m_ZbnHeader.hidePunctuation != 0,
                                            static_cast<wchar_t>(doc.m_ZbnHeader.deviceSeparator), pages);
    (void)built;  // the pages finished before a failure are written all the same
    // The pages contain duplicates of the entities, so records and wire groups are no longer
    // needed.
    freeLists();
    CDataContainer* current = doc.GetPageData(currentPage);
    // Starts from the current page's record so that settings not named below carry over; a page
    // that is not loaded gives the defaults.
    CPageInfo record = current != nullptr ? current->m_PageInfo : CPageInfo();
    // Also the mark by which ScanPagesForOuterParts passes over these pages next time.
    record.pageKind = 7;
    record.paperKind = static_cast<WORD>(layout.paperType == 1 ? 3 : 2);
    record.m_strSymbolLibrary = library;
    record.m_strPageName = layout.pageName;
    record.m_strFormatName = layout.formatName;
    // The cells already carry each symbol's device code in front of its device name.
    record.m_strDeviceCode.Empty();
    record.m_bMarking = 0;
    const int written = KvWriteListPages(doc, pages, currentPage, layout.method, record);
    // Every view of the current page takes it again and redraws, whatever
    // the method (a loaded page keeps its edits and history).
    doc.ReadPage(currentPage);
    doc.AttachPageToViews(currentPage);
    for (POSITION pos = doc.GetFirstViewPosition(); pos != nullptr;) {
        auto* view = dynamic_cast<CPageView*>(doc.GetNextView(pos));
        if (view != nullptr && view->GetViewPageNo() == currentPage)
            view->PostViewMessage(WM_COMMAND, ID_SCREEN_REDRAW, 0);
    }
    return written;
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CImportOuterpartsListDialog, CDialog)
    ON_BN_CLICKED(CImportOuterpartsListDialog::IDC_INITIALIZE, OnInitialize)
    ON_CBN_SELCHANGE(CImportOuterpartsListDialog::IDC_PAPER, OnPaperChanged)
END_MESSAGE_MAP()

CImportOuterpartsListDialog::CImportOuterpartsListDialog(CLentraxDoc* doc, int currentPage,
                                                         std::vector<KvOuterFormat> formats, CWnd* parent)
    : CDialog(IDD, parent), m_pDoc(doc), m_nCurrentPage(currentPage), m_Formats(std::move(formats))
{
}

// Each check directly follows the exchange of its field, so that a failure returns the focus to
// the right control. The format boxes are not exchanged here; they are handled by
// LoadOuterPartsLayout and SaveSelectedFormatName.
void CImportOuterpartsListDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PAGE_NAME, m_Layout.pageName);
    DDV_MaxChars(pDX, m_Layout.pageName, kOuterNameLimit);
    DDX_CBIndex(pDX, IDC_METHOD, m_Layout.method);
    DDX_CBIndex(pDX, IDC_PAPER, m_Layout.paperType);
    DDX_Text(pDX, IDC_OFFSET_X, m_Layout.offsetX);
    DDV_MinMaxInt(pDX, m_Layout.offsetX, 0, 1000);
    DDX_Text(pDX, IDC_OFFSET_Y, m_Layout.offsetY);
    DDV_MinMaxInt(pDX, m_Layout.offsetY, 0, 1000);
    DDX_Text(pDX, IDC_COLS, m_Layout.columns);
    DDV_MinMaxInt(pDX, m_Layout.columns, 1, 7);
    DDX_Text(pDX, IDC_ROWS, m_Layout.rows);
    DDV_MinMaxInt(pDX, m_Layout.rows, 1, 7);
    DDX_Check(pDX, IDC_DRAW_FRAME, m_Layout.drawFrame);
}

// Loads the settings of the direction in m_Layout.paperType, which must be set beforehand. It
// changes m_Layout and the format boxes; the caller shows the numbers with UpdateData(FALSE).
void CImportOuterpartsListDialog::LoadOuterPartsLayout()
{
    CWinApp* app = AfxGetApp();
    const bool horizontal = m_Layout.paperType == 1;
    auto get = [&](const wchar_t* key, int fallback) {
        return app != nullptr ? static_cast<int>(app->GetProfileInt(kOuterSection, key, fallback)) : fallback;
    };
    // The defaults here and below are the ones OnInitialize restores; change them together.
    m_Layout.offsetX = get(horizontal ? L"OFFSETX_H" : L"OFFSETX_V", horizontal ? 275 : 180);
    m_Layout.offsetY = get(horizontal ? L"OFFSETY_H" : L"OFFSETY_V", horizontal ? 110 : 200);
    m_Layout.columns = get(horizontal ? L"COLS_H" : L"COLS_V", horizontal ? 7 : 5);
    m_Layout.rows = get(horizontal ? L"ROWS_H" : L"ROWS_V", horizontal ? 5 : 7);
    CDataContainer* current = m_pDoc != nullptr ? m_pDoc->GetPageData(m_nCurrentPage) : nullptr;
    // Without a saved format name the current page's format is proposed.
    const CString fallback = current != nullptr ? current->m_PageInfo.m_strFormatName : CString();
    const CString name =
        app != nullptr ? app->GetProfileString(kOuterSection, horizontal ? L"FORMAT_H" : L"FORMAT_V", fallback) : fallback;
    const int shown = horizontal ? IDC_FORMAT_H : IDC_FORMAT_V;
    const int hidden = horizontal ? IDC_FORMAT_V : IDC_FORMAT_H;
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(shown))) {
        // If no entry matches, nothing stays selected, and saving then yields an empty format
        // name.
        combo->SetCurSel(-1);
        for (int i = 0; i < combo->GetCount(); ++i) {
            // The item data is the index into m_Formats. The box position cannot serve, since each
            // box holds only the formats of one paper direction.
            const auto& f = m_Formats[static_cast<size_t>(combo->GetItemData(i))];
            if (!name.IsEmpty() && f.file.CompareNoCase(name) == 0) {
                combo->SetCurSel(i);
                break;
            }
        }
        combo->ShowWindow(SW_SHOW);
    }
    KvShowDlgItem(this, hidden, SW_HIDE);
}

// Stores the selected format's file under the key and returns it. Without a selection the empty
// name is stored as well, replacing an older one.
CString CImportOuterpartsListDialog::SaveSelectedFormatName(int comboId, const wchar_t* key)
{
    CString name;
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(comboId)); combo != nullptr && combo->GetCurSel() >= 0)
        name = m_Formats[static_cast<size_t>(combo->GetItemData(combo->GetCurSel()))].file;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileString(kOuterSection, key, name);
    return name;
}

BOOL CImportOuterpartsListDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pDoc == nullptr)
        return TRUE;
    CWinApp* app = AfxGetApp();
    // The key for the page name is itself a text resource; OnOK writes with the same one.
    const CString nameKey = KvLoadText(IDS_OUTER_NAME_KEY);
    m_Layout.pageName = app != nullptr ? app->GetProfileString(kOuterSection, nameKey, KvLoadText(IDS_OUTER_NAME))
                                       : KvLoadText(IDS_OUTER_NAME);
    // A stored name can be longer than the field allows, so it is cut before it is shown.
    m_Layout.pageName = m_Layout.pageName.Left(kOuterNameLimit);
    m_Layout.method = app != nullptr ? static_cast<int>(app->GetProfileInt(kOuterSection, L"METHOD", 0)) : 0;
    if (m_Layout.method < 0 || m_Layout.method > 2)
        m_Layout.method = 0;
    // The boxes need their lines before UpdateData(FALSE), which selects method and paper by
    // index.
    FillComboFromLines(this, IDC_METHOD, IDS_OUTER_METHODS, 3);
    FillComboFromLines(this, IDC_PAPER, IDS_OUTER_PAPERS, 2);
    for (UINT id : {IDC_SPIN_X, IDC_SPIN_Y})
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(0, 1000);
    for (UINT id : {IDC_SPIN_COLS, IDC_SPIN_ROWS})
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
            spin->SetRange32(1, 7);
    for (size_t i = 0; i < m_Formats.size(); ++i) {
        const KvOuterFormat& f = m_Formats[i];
        // Formats of paper kinds other than 2 and 3 have no box and are left out.
        const int id = f.paperKind == 2 ? static_cast<int>(IDC_FORMAT_V) : f.paperKind == 3 ? static_cast<int>(IDC_FORMAT_H) : 0;
        auto* combo = id != 0 ? static_cast<CComboBox*>(GetDlgItem(id)) : nullptr;
        if (combo == nullptr)
            continue;
        CString text;
        text.Format(L"%s %s - %s", GetPaperSizeName(f.paperKind).GetString(), f.file.GetString(), f.title.GetString());
        const int item = combo->AddString(text);
        // A negative result means that the line was not added, so there is no item to attach the
        // index to.
        if (item >= 0)
            combo->SetItemData(item, static_cast<DWORD_PTR>(i));
    }
    CDataContainer* current = m_pDoc->GetPageData(m_nCurrentPage);
    const int paper = current != nullptr && (current->m_PageInfo.paperKind == 1 || current->m_PageInfo.paperKind == 3)
                          ? 1
                          : 0;
    // The fallback of -1 stands for nothing saved; it fails the range test, and the current page's
    // direction is used.
    m_Layout.paperType = app != nullptr ? static_cast<int>(app->GetProfileInt(kOuterSection, L"PAPER_TYPE", -1)) : -1;
    if (m_Layout.paperType < 0 || m_Layout.paperType > 1)
        m_Layout.paperType = paper;
    // Comes after the paper is settled and the format boxes are filled, since it reads the one and
    // searches the other.
    LoadOuterPartsLayout();
    m_Layout.drawFrame = app != nullptr ? static_cast<int>(app->GetProfileInt(kOuterSection, L"DRAW_FRAME", 1)) : 1;
    UpdateData(FALSE);
    return TRUE;
}

void CImportOuterpartsListDialog::OnPaperChanged()
{
    // Takes in the newly chosen paper. If a field fails its check, the layout stays as it is.
    if (!UpdateData(TRUE))
        return;
    // Offsets, columns, rows and format are replaced by those saved for the new direction; numbers
    // typed for the old one are not kept.
    LoadOuterPartsLayout();
    UpdateData(FALSE);
}

void CImportOuterpartsListDialog::OnInitialize()
{
    // Fetches name, method and paper so that the refresh below does not undo them. They are
    // exchanged before the numbers, so a number out of range does not stop the defaults from being
    // set.
    UpdateData(TRUE);
    const bool horizontal = m_Layout.paperType == 1;
    m_Layout.offsetX = horizontal ? 275 : 180;
    m_Layout.offsetY = horizontal ? 110 : 200;
    m_Layout.columns = horizontal ? 7 : 5;
    m_Layout.rows = horizontal ? 5 : 7;
    m_Layout.drawFrame = 1;
    UpdateData(FALSE);
}

// Layout settings are saved before the pages are generated, so they survive a run that writes
// nothing. The page name and the method are saved only after pages were written.
void CImportOuterpartsListDialog::OnOK()
{
    if (m_pDoc == nullptr || !UpdateData(TRUE))
        return;
    if (AfxMessageBox(IDS_OUTER_CONFIRM, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const bool horizontal = m_Layout.paperType == 1;
    if (CWinApp* app = AfxGetApp()) {
        app->WriteProfileInt(kOuterSection, L"PAPER_TYPE", m_Layout.paperType);
        app->WriteProfileInt(kOuterSection, L"DRAW_FRAME", m_Layout.drawFrame);
        app->WriteProfileInt(kOuterSection, horizontal ? L"OFFSETX_H" : L"OFFSETX_V", m_Layout.offsetX);
        app->WriteProfileInt(kOuterSection, horizontal ? L"OFFSETY_H" : L"OFFSETY_V", m_Layout.offsetY);
        app->WriteProfileInt(kOuterSection, horizontal ? L"COLS_H" : L"COLS_V", m_Layout.columns);
        app->WriteProfileInt(kOuterSection, horizontal ? L"ROWS_H" : L"ROWS_V", m_Layout.rows);
    }
    m_Layout.formatName =
        SaveSelectedFormatName(horizontal ? IDC_FORMAT_H : IDC_FORMAT_V, horizontal ? L"FORMAT_H" : L"FORMAT_V");
    // The comparison includes the dot that SymbolExtension supplies.
    if (SymbolExtension(m_pDoc->GetPathName()) == L".SMB")
        m_Layout.pageName = CutWithoutSplittingDoubleByte(m_Layout.pageName, kOuterNameLimit);
    {
        // The block limits the wait cursor to the generation and the refresh of the page box.
        CWaitCursor wait;
        m_nWritten = KvWriteExternalDeviceList(*m_pDoc, m_nCurrentPage, m_Layout);
        if (m_nWritten >= 0)
            CFrameViewServices::RefreshPageCombo(m_pDoc);
    }
    // A negative number means that the user has already been told why no list was made.
    if (m_nWritten >= 0) {
        if (CWinApp* app = AfxGetApp()) {
            app->WriteProfileString(kOuterSection, KvLoadText(IDS_OUTER_NAME_KEY), m_Layout.pageName);
            app->WriteProfileInt(kOuterSection, L"METHOD", m_Layout.method);
        }
    }
    // Closes with IDOK in both cases; m_nWritten tells whether the list was written.
    EndDialog(IDOK);
}

// The list is available under the same condition as the wire number list.
BOOL KvCanExternalDeviceList(const CLentraxDoc* doc) { return KvCanWireNumberList(doc); }

INT_PTR KvOnExternalDeviceList(CLentraxDoc& doc, int currentPage, std::vector<KvOuterFormat> formats)
{
    // An unavailable command or a page number below 1 gives the same result as a cancelled dialog.
    if (!KvCanExternalDeviceList(&doc) || currentPage < 1)
        return IDCANCEL;
    CImportOuterpartsListDialog dialog(&doc, currentPage, std::move(formats), AfxGetMainWnd());
    return dialog.DoModal();
}
