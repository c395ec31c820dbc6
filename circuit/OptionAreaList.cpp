/*
 * Lays out a table of options with their marks, comments and use places, and writes it onto
 * drawing pages. KvImportOptionAreaList collects the references, asks the user and calls
 * LayoutOptionAreaList, which drives a Layout: BeginRow settles where the next row goes and opens
 * pages, Row draws it and moves the point down. Entities gather in KvOptionListPages, one list per
 * page, until CListPageWriter puts them in the document. A table of more than one page is laid out
 * twice, because the inserted pages can shift the page numbers it prints.
 */
#include "circuit/OptionAreaList.h"

#include "common/FrameTextLayout.h"
#include "common/OptionData.h"
#include "common/OptionMap.h"
#include "common/PageGrid.h"
#include "common/TextSearch.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/OptionReference.h"
#include "files/FramePageCommands.h"
#include "files/GeneratedListPages.h"
#include "files/OptionAreas.h"
#include "outside/entcore/Text.h"
#include "platform/core/String.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "tools/EntityListBuilders.h"

namespace kvoptionlist {

constexpr UINT IDS_NEEDS_A3 = 25032;
constexpr UINT IDS_NO_OPTION_AREAS = 25025;
constexpr UINT IDS_CREATE_LIST_ASK = 25028;
// Header titles in the interface language, then the fixed ones below them.
constexpr UINT kHeaderTitles[] = {25029, 25165, 25030, 25031};
constexpr const wchar_t* kFixedTitles[] = {L"ACC.", L"NO.", L"ITEM", L"REFERENCE"};
constexpr const wchar_t* kFace = L"ＭＳ 明朝";
constexpr BYTE kCharSet = 128;
// Column boundaries from the table's left edge.
constexpr double kMarkRight = 100.0;
constexpr double kNumberRight = 225.0;
constexpr double kItemRight = 1225.0;
constexpr double kHeaderHeight = 60.0;
constexpr double kHeaderStep = 65.0;
constexpr double kRowHeight = 100.0;
constexpr double kPlaceHeight = 30.0;
constexpr double kPlaceLine = 24.0;

CText* AddText(CEntityList* list, CDoublePoint at, const CString& text, int height, WORD h, WORD v,
               const CString& face = kFace, BYTE charSet = kCharSet)
{
    return AppendTextEntity(list, at, text.GetString(), height, h, v, 1.0, face.GetString(), charSet);
}

void CellLines(CEntityList* list, const CDoublePoint& p, double height)
{
    for (double dx : {kMarkRight, kNumberRight, kItemRight})
        AppendLineEntities(list, CDoublePoint(p.x + dx, p.y), CDoublePoint(p.x + dx, p.y - height));
}

// Half-width characters are 15 wide at height 30, full-width ones 30: the
// width goes by the text's Shift-JIS bytes.
int TextBytes(const CString& text)
{
    return CStringA(text).GetLength();
}

// The walk over the table: the point, the page being filled and the
// column and page changes.
class Layout {
public:
    // Keeps references to g and pages, so both must outlive the Layout. No page exists yet; the
    // first BeginRow adds it.
    Layout(const KvOptionListGeometry& g, KvOptionListPages& pages) : m_g(g), m_pages(pages)
    {
        m_point = CDoublePoint(g.left, g.top);
    }

    // Steps 1-3 of a row: column or page change, a new page, the header.
    void BeginRow()
    {
        // Only the row's top is tested: with the limit at 600, a row starting at 600 is still
        // drawn and reaches down to 500.
        if (m_point.y < m_g.bottomLimit) {
            // The step is 1225 for the fixed columns, the use places and a gap of 50, so 1875 with
            // use places 600 wide.
            m_point.x += m_g.usePlaceWidth + 1275.0;
            m_point.y = m_g.top;
            m_atTop = true;
            // The whole next table must fit, not just its left edge; otherwise the walk restarts
            // at the top left of a fresh page.
            if (m_point.x + m_g.usePlaceWidth + kItemRight > m_g.rightLimit) {
                m_point = CDoublePoint(m_g.left, m_g.top);
                m_newPage = true;
            }
        }
        if (m_newPage) {
            m_list = m_pages.Add();
            m_newPage = false;
            m_atTop = true;
        }
        if (m_atTop) {
            DrawOptionListHeader(m_list, m_point, m_g.usePlaceWidth);
            m_atTop = false;
        }
    }

    // Needs BeginRow first, since m_list is null until then. Draws the frame, mark, number and
    // comments, then the use places, and leaves the point at the bottom of the last row drawn.
    void Row(const COptionData& data, const COptionReference& reference)
    {
        const double x = m_point.x;
        double top = m_point.y;
        DrawOptionListEmptyRow(m_list, m_point, m_g.usePlaceWidth);
        const CDoublePoint centre(x + kMarkRight / 2, top - kRowHeight / 2);
        if (data.m_bEnable != 0) {
            AppendCircleEntity(m_list, centre, 40.0);
        } else {
            AppendLineEntities(m_list, CDoublePoint(x, top), CDoublePoint(x + kMarkRight, top - kRowHeight));
            AppendLineEntities(m_list, CDoublePoint(x, top - kRowHeight), CDoublePoint(x + kMarkRight, top));
        }
        if (CText* number = AddText(m_list, CDoublePoint(x + (kMarkRight + kNumberRight) / 2, centre.y),
                                    data.m_strOptionNo, 50, 0, 1)) {
            number->m_nAreaKind = 1;
            number->m_rcArea = CDoubleRect(x + kMarkRight, top - kRowHeight, x + kNumberRight, top);
            number->m_dPitch = -10.0;
            number->m_bProportional = 0;
            LayoutAreaText(*number);
        }
        BYTE set2 = kCharSet;
        BYTE set3 = kCharSet;
        const CString face2 = GetActiveDocFont2(kFace, kCharSet, set2);
        const CString face3 = GetActiveDocFont3(kFace, kCharSet, set3);
        AddText(m_list, CDoublePoint(x + 235, top - 40), data.m_strMainComment, 30, 1, 2, face2, set2);
        AddText(m_list, CDoublePoint(x + 235, top - 90), data.m_strSubComment, 30, 1, 2, face3, set3);

        // The use places, wrapped at the column's right edge; a fifth line
        // goes on in a continuation row.
        double offset = 0.0;   // from the line's start, x + 1230
        int line = 0;
        bool lineEmpty = true;
        for (POSITION pos = reference.m_AdrList.GetHeadPosition(); pos;) {
            const auto* place = static_cast<const COptionReferenceAdr*>(reference.m_AdrList.GetNext(pos));
            const CString text = CString(place->m_strPlace);
            // 15 units per byte: a place of 10 bytes is 150 wide, and with the gap of 15 the next
            // one starts 165 further on.
            const double width = TextBytes(text) * kPlaceHeight / 2;
            // Wraps when the lead of 5, the offset and the width together exceed the use place
            // column. At 600 wide, texts of 150 start at 0, 165 and 330; the fourth would end at
            // 650 and wraps. The first text of a row is placed even when it is too wide, so no
            // empty line is left above it.
            if (!lineEmpty && kItemRight + 5 + offset + width > kItemRight + m_g.usePlaceWidth) {
                ++line;
                offset = 0.0;
                if ((top - kPlaceLine * line) - (top - kRowHeight) < kPlaceLine) {
                    m_point.y = top - kRowHeight;
                    // BeginRow may switch column or page, so top is read again and the texts below
                    // use m_point.x and m_list, not the x taken at the start.
                    BeginRow();
                    DrawOptionListEmptyRow(m_list, m_point, m_g.usePlaceWidth);
                    top = m_point.y;
                    line = 0;
                }
            }
            AddText(m_list, CDoublePoint(m_point.x + kItemRight + 5 + offset, top - kPlaceLine * line), text, 30, 1,
                    0);
            offset += width + 15;
            lineEmpty = false;
        }
        m_point.y = top - kRowHeight;
    }

private:
    const KvOptionListGeometry& m_g;
    KvOptionListPages& m_pages;
    CDoublePoint m_point;
    CEntityList* m_list = nullptr;
    bool m_newPage = true;
    bool m_atTop = true;
};

} // namespace kvoptionlist


CEntityList* KvOptionListPages::Add()
{
    using namespace kvoptionlist;
    m_lists.push_back(std::make_unique<CEntityList>(10));
    return m_lists.back().get();
}

void KvOptionListPages::Clear()
{
    using namespace kvoptionlist;
    // The lists hold bare pointers, so the entities are deleted before the lists go.
    for (auto& list : m_lists)
        while (list != nullptr && !list->IsEmpty())
            delete list->RemoveHead();
    m_lists.clear();
}

// Derives the table's measures from the paper. With 40 characters the use places are 20 x 30 = 600
// wide, with 94 they are 47 x 30 = 1410. The left margin, 6 % of the width, serves as the top
// margin too. A width of 10000, for example, gives left 600 and right limit 9600.
KvOptionListGeometry KvOptionListGeometryOf(int paperKind)
{
    using namespace kvoptionlist;
    KvOptionListGeometry g;
    int size[2] = {0, 0};
    GetPaperSize(paperKind, size);
    g.paperWidth = size[0];
    g.paperHeight = size[1];
    const int characters = paperKind == 3 ? 40 : 94;
    g.usePlaceWidth = (characters / 2) * 30;
    g.tableWidth = kItemRight + g.usePlaceWidth;
    g.left = g.paperWidth * 0.06;
    g.top = g.paperHeight - g.left;
    g.rightLimit = g.paperWidth * 0.96;
    return g;
}

// Moves point down by 65 so that the caller's next row starts under the header;
// DrawOptionListEmptyRow leaves its point alone.
void DrawOptionListHeader(CEntityList* list, CDoublePoint& point, double usePlaceWidth)
{
    using namespace kvoptionlist;
    const double x = point.x;
    const double y = point.y;
    AppendRectangleEntities(list, CDoublePoint(x, y), CDoublePoint(x + kItemRight + usePlaceWidth, y - kHeaderHeight));
    CellLines(list, point, kHeaderHeight);
    // Each cell lies between two neighbouring edges: the number cell, from 100 to 225, has its
    // centre at 162.5.
    const double edges[] = {0.0, kMarkRight, kNumberRight, kItemRight, kItemRight + usePlaceWidth};
    for (int cell = 0; cell < 4; ++cell) {
        const CDoublePoint centre(x + (edges[cell] + edges[cell + 1]) / 2, y - kHeaderHeight / 2);
        CString title;
        title.LoadString(kHeaderTitles[cell]);
        AddText(list, centre, title, 30, 0, 2);
        AddText(list, CDoublePoint(centre.x, centre.y - 30), kFixedTitles[cell], 30, 0, 2);
    }
    point.y -= kHeaderStep;
}

void DrawOptionListEmptyRow(CEntityList* list, const CDoublePoint& point, double usePlaceWidth)
{
    using namespace kvoptionlist;
    AppendRectangleEntities(list, point, CDoublePoint(point.x + kItemRight + usePlaceWidth, point.y - kRowHeight));
    CellLines(list, point, kRowHeight);
}

int LayoutOptionAreaList(const CMapStringToOb* map, const CObList* references, KvOptionListPages& pages,
                         int paperKind)
{
    using namespace kvoptionlist;
    const KvOptionListGeometry g = KvOptionListGeometryOf(paperKind);
    Layout layout(g, pages);
    for (POSITION pos = references != nullptr ? references->GetHeadPosition() : nullptr; pos;) {
        const auto* reference = static_cast<const COptionReference*>(references->GetNext(pos));
        CObject* found = nullptr;
        // A reference whose number is not in the map, or whose entry is not a COptionData, gets no
        // row. When none qualifies, BeginRow is not reached and no page is added.
        if (reference == nullptr || map == nullptr || !map->Lookup(CString(reference->m_strOptionNo), found))
            continue;
        const auto* data = dynamic_cast<const COptionData*>(found);
        if (data == nullptr)
            continue;
        layout.BeginRow();
        layout.Row(*data, *reference);
    }
    return pages.GetCount();
}

int KvImportOptionAreaList(CLentraxDoc& doc, int page)
{
    using namespace kvoptionlist;
    CDataContainer* current = page > 0 ? doc.GetPageData(page) : nullptr;
    if (current == nullptr)
        return 0;
    const int paperKind = current->m_PageInfo.paperKind;
    if (paperKind < 2) {
        AfxMessageBox(IDS_NEEDS_A3, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    CObList references;
    if (CollectOptionReferences(doc, references) == 0) {
        FreeOptionReferences(references);
        AfxMessageBox(IDS_NO_OPTION_AREAS, MB_OK | MB_ICONEXCLAMATION);
        return 0;
    }
    if (AfxMessageBox(IDS_CREATE_LIST_ASK, MB_YESNO | MB_ICONQUESTION) != IDYES) {
        FreeOptionReferences(references);
        return 0;
    }
    CWaitCursor wait;
    if (doc.m_pOptionMap == nullptr) {
        // BuildOptionMap is handed only the document, so the empty map is attached first. It stays
        // with the document afterwards.
        doc.m_pOptionMap = new CMapStringToOb;
        BuildOptionMap(doc);
    }
    KvOptionListPages pages;
    const int count = LayoutOptionAreaList(doc.m_pOptionMap, &references, pages, paperKind);
    CPageInfo record = current->m_PageInfo;
    // The list holds no option area of its own.
    record.m_bOptionData = 0;
    const CString path = doc.GetPathName();
    int inserted = 0;
    if (count > 1) {
        // The pages go in first, so that the use places name the pages as
        // they will be numbered.
        for (int j = 1; j < count; ++j) {
            // For page 5 and a count of 3, pages are inserted at 6 and 7; the first failure ends
            // the loop.
            if (!CFramePageCommands::InsertPage(path, page + j))
                break;
            ++inserted;
        }
        // LayoutOptionAreaList appends, so the first draft must go or its pages would be written
        // ahead of the new ones.
        pages.Clear();
        FreeOptionReferences(references);
        CollectOptionReferences(doc, references);
        LayoutOptionAreaList(doc.m_pOptionMap, &references, pages, paperKind);
    }
    FreeOptionReferences(references);
    CListPageWriter writer(doc, page, record);
    writer.SetPagesInserted();
    // Only as many pages as could be inserted behind the present one.
    for (int j = 0; j < pages.GetCount() && j <= inserted; ++j)
        if (!writer.WritePage(*pages.Get(j), page + j))
            break;
    writer.Finish();
    return writer.Written();
}
