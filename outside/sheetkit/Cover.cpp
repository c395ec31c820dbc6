/*
 * Turns a format into filled index sheets. FieldOf recognises the texts that hold a field code,
 * CoverFieldsInOrder gives them rows, and PageDataSave copies the format with the values of the
 * records that CoverInfoMake collected. The object carries the row count of the first checked
 * format from FmtDataCheck to PageDataSave, so checking another format first shifts the records on
 * the sheets after the first.
 */
#include "outside/sheetkit/Cover.h"

#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "outside/sheetkit/CoverInfo.h"

#include <algorithm>
#include <cwchar>
#include <map>
#include <vector>

namespace {

// The position here is the kind number used below: 0 page number, 1 page name, 2 device code. The
// counts, area and CoverRowValue depend on this order.
const wchar_t* const kCoverFields[3] = {CCover::kFieldPage, CCover::kFieldName, CCover::kFieldDevice};

int CoverFieldIndex(const CEntity* e)
{
    const wchar_t* f = CCover::FieldOf(e);
    for (int i = 0; i < 3; ++i) {
        // Comparing pointers is enough, because FieldOf returns an element of this same table.
        // Null matches none and gives -1.
        if (f == kCoverFields[i])
            return i;
    }
    return -1;
}

struct CoverField {
    POSITION pos;
    CText* text;
    int column = 0;
};

// The fields of one kind in row order: columns (texts whose x lie within
// a text height of the column's first) left to right, then top to bottom.
std::vector<CoverField> CoverFieldsInOrder(CTypedPtrList<CObList, CEntity*>& list, int kind, int* columns)
{
    std::vector<CoverField> fields;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        CEntity* e = list.GetNext(pos);
        if (CoverFieldIndex(e) == kind)
            fields.push_back({at, static_cast<CText*>(e)});
    }
    std::stable_sort(fields.begin(), fields.end(), [](const CoverField& a, const CoverField& b) {
        return a.text->m_ptOrigin.x < b.text->m_ptOrigin.x;
    });
    int column = -1;
    double start = 0.0;
    for (CoverField& f : fields) {
        // The distance is taken from the column's first text, not from the neighbour. With height
        // 3, texts at x 10, 12 and 14 get columns 0, 0 and 1, since 14 - 10 exceeds 3. The minimum
        // of 1.0 keeps texts without height from splitting over tiny differences.
        const double tolerance = std::max(f.text->m_dHeight, 1.0);
        if (column < 0 || f.text->m_ptOrigin.x - start > tolerance) {
            ++column;
            start = f.text->m_ptOrigin.x;
        }
        f.column = column;
    }
    // Columns can be numbered only after the sort by x, hence a second sort. Larger y comes first,
    // and fields at equal places keep their list order.
    std::stable_sort(fields.begin(), fields.end(), [](const CoverField& a, const CoverField& b) {
        if (a.column != b.column)
            return a.column < b.column;
        return a.text->m_ptOrigin.y > b.text->m_ptOrigin.y;
    });
    if (columns)
        *columns = column + 1;
    return fields;
}

// Page-number fields decide if there are any: 20 of them with 22 names make 20 rows. Without them,
// 10 names and 12 device codes make 12.
int CoverRowCount(int pages, int names, int devices)
{
    return pages > 0 ? pages : std::max(names, devices);
}

CString CoverRowValue(int kind, const CCoverInfo& info, bool lfCut)
{
    if (kind == 0)
        return info.PageText();
    CStringEx value(kind == 1 ? info.m_strPageName : info.m_strDeviceCode);
    if (lfCut)
        value.RemoveLfCode();
    return value;
}

}  // namespace

CCover::CCover(CWnd* view, ZbnHeaderED* header, const wchar_t* pageName, int lfCut, int currentPage)
    : m_pView(view), m_pHeader(header), m_strPageName(pageName ? pageName : L""), m_bLfCut(lfCut),
      m_nCurrentPage(currentPage)
{
    (void)m_pView;
    (void)m_pHeader;
}

// The code must be all the text holds after trimming: " *IXP " is a field, "*IXP 1" is not.
// CoverFieldIndex relies on getting the very pointer from kCoverFields.
const wchar_t* CCover::FieldOf(const CEntity* entity)
{
    if (entity == nullptr || entity->m_nType != ENTITY_TEXT)
        return nullptr;
    const auto* text = dynamic_cast<const CText*>(entity);
    if (text == nullptr)
        return nullptr;
    CString t = text->m_Text;
    t.Trim();
    for (const wchar_t* f : kCoverFields) {
        if (t == f)
            return f;
    }
    return nullptr;
}

int CCover::CoverInfoMake(CPageInfo* info, CObList* index, int page, const wchar_t* pageName, int& count)
{
    if (index == nullptr)
        return 0;
    // Set before the page is checked, so a refused page still reports the present number. A null
    // index leaves count untouched.
    count = static_cast<int>(index->GetCount());
    if (page < 1 || page > 0xFFFF)
        return 0;
    auto* record = new CCoverInfo;
    record->m_nPage = static_cast<WORD>(page);
    record->m_nEndPage = static_cast<WORD>(page);
    if (pageName != nullptr)
        record->m_strPageName = pageName;
    else if (info != nullptr)
        record->m_strPageName = info->m_strPageName;
    if (info != nullptr) {
        record->m_strDeviceCode = info->m_strDeviceCode;
        record->m_nPageKind = info->pageKind;
    }
    // From here on the record belongs to the owner of index; nothing in this class deletes it.
    index->AddTail(record);
    count = static_cast<int>(index->GetCount());
    return 1;
}

int CCover::FmtDataCheck(CTypedPtrList<CObList, CEntity*>* format, int& firstRow, int* area)
{
    firstRow = 0;
    int counts[3] = {};
    int columns = 0;
    if (format != nullptr) {
        for (POSITION pos = format->GetHeadPosition(); pos;) {
            const int kind = CoverFieldIndex(format->GetNext(pos));
            if (kind >= 0)
                ++counts[kind];
        }
        CoverFieldsInOrder(*format, counts[0] > 0 ? 0 : (counts[1] > 0 ? 1 : 2), &columns);
    }
    const int rows = CoverRowCount(counts[0], counts[1], counts[2]);
    if (area != nullptr) {
        area[0] = rows;
        area[1] = counts[1];
        area[2] = counts[2];
        area[3] = rows > 0 ? columns : 0;
    }
    // Only the first call sets this, even if it finds 0 rows. PageDataSave needs it to place the
    // sheets after the first.
    if (m_nFirstRows < 0)
        m_nFirstRows = rows;
    return rows;
}

int CCover::FormatAttSort(CTypedPtrList<CObList, CEntity*>* format, int* area)
{
    if (format == nullptr)
        return -1;
    int fields = 0;
    int counts[3] = {};
    for (int kind = 0; kind < 3; ++kind) {
        std::vector<CoverField> ordered = CoverFieldsInOrder(*format, kind, nullptr);
        counts[kind] = static_cast<int>(ordered.size());
        // The list places these fields held, in list order, take the
        // fields in row order.
        std::vector<POSITION> places;
        // Each kind is rearranged among its own places. If page numbers stand at places 2, 5 and
        // 7, those three take the texts in row order and the other entries stay.
        for (POSITION pos = format->GetHeadPosition(); pos;) {
            const POSITION at = pos;
            if (CoverFieldIndex(format->GetNext(pos)) == kind)
                places.push_back(at);
        }
        for (size_t i = 0; i < places.size(); ++i)
            format->SetAt(places[i], ordered[i].text);
        fields += counts[kind];
    }
    // Compared after the sorting, so the list is already in row order when -1 is returned.
    if (area != nullptr &&
        (area[0] != CoverRowCount(counts[0], counts[1], counts[2]) || area[1] != counts[1] || area[2] != counts[2]))
        return -1;
    return fields;
}

int CCover::PageDataSave(CTypedPtrList<CObList, CEntity*>* format, CTypedPtrList<CObList, CEntity*>* page,
                         CObList* index, int drawingOld, int formatOld, const wchar_t* formatName, int pageNumber)
{
    (void)drawingOld;
    (void)formatOld;
    (void)formatName;
    if (format == nullptr || page == nullptr)
        return -1;
    std::vector<const CCoverInfo*> records;
    if (index != nullptr) {
        for (POSITION pos = index->GetHeadPosition(); pos;) {
            if (const auto* r = dynamic_cast<const CCoverInfo*>(index->GetNext(pos)))
                records.push_back(r);
        }
    }
    int counts[3] = {};
    for (POSITION pos = format->GetHeadPosition(); pos;) {
        const int kind = CoverFieldIndex(format->GetNext(pos));
        if (kind >= 0)
            ++counts[kind];
    }
    const int rows = CoverRowCount(counts[0], counts[1], counts[2]);
    const int firstRows = m_nFirstRows >= 0 ? m_nFirstRows : rows;
    // With 20 rows on the first format and 30 on this one, sheet 1 starts at record 0, sheet 2 at
    // 20 and sheet 3 at 20 + 30 = 50.
    const long long start = pageNumber <= 1 ? 0 : firstRows + static_cast<long long>(pageNumber - 2) * rows;

    // Each field's row, by the row order (whether or not the list was sorted).
    std::map<const CEntity*, int> rowOf;
    for (int kind = 0; kind < 3; ++kind) {
        // Rows are numbered within each kind, so the third number, the third name and the third
        // device code all get row 2 and show the same record.
        const std::vector<CoverField> ordered = CoverFieldsInOrder(*format, kind, nullptr);
        for (size_t i = 0; i < ordered.size(); ++i)
            rowOf[ordered[i].text] = static_cast<int>(i);
    }
    int filled = 0;
    for (POSITION pos = format->GetHeadPosition(); pos;) {
        const CEntity* source = format->GetNext(pos);
        const int kind = CoverFieldIndex(source);
        if (kind < 0) {
            if (CEntity* copy = source->Duplicate())
                page->AddTail(copy);
            continue;
        }
        const int row = rowOf[source];
        const long long at = start + row;
        // With 10 page numbers and 12 names, the last two names lie beyond the rows and are left
        // out; their records open the next sheet.
        if (row >= rows || at < 0 || at >= static_cast<long long>(records.size()))
            continue;
        CEntity* copy = source->Duplicate();
        if (copy == nullptr)
            continue;
        static_cast<CText*>(copy)->SetText(CoverRowValue(kind, *records[static_cast<size_t>(at)], m_bLfCut != 0));
        page->AddTail(copy);
        // Counting a single kind keeps a row with number, name and device code from counting three
        // times.
        if (kind == (counts[0] > 0 ? 0 : (counts[1] > 0 ? 1 : 2)))
            ++filled;
    }
    return filled;
}
