#pragma once
// CCover: indexed cover pages. A format (title block) offers index rows
// through texts that hold only a field code: "*IXP" the page number,
// "*IXN" the page name, "*IXD" the device code. The cover builder lists
// the drawing's pages in those rows, sheet after sheet; README.md gives the
// row order and how the sheets share the records.
//
// Used on the caller's stack: CoverInfoMake for every page listed, then per
// format FmtDataCheck and FormatAttSort, then PageDataSave for each sheet.

#include "outside/entcore/Entity.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/TypedPtrList.h"

class CWnd;
class CPageInfo;
class CText;
struct ZbnHeaderED;

class CCover {
public:
    // Field codes of the index rows.
    static constexpr wchar_t kFieldPage[] = L"*IXP";
    static constexpr wchar_t kFieldName[] = L"*IXN";
    static constexpr wchar_t kFieldDevice[] = L"*IXD";

    // view and header are the caller's (not owned); pageName is the name
    // the caller gives the cover pages; lfCut nonzero removes line feeds
    // from the names written into the rows; currentPage the page the cover
    // is made at (1 when printed ahead of the drawing).
    CCover(CWnd* view, ZbnHeaderED* header, const wchar_t* pageName, int lfCut, int currentPage);
    ~CCover() = default;
    CCover(const CCover&) = delete;
    CCover& operator=(const CCover&) = delete;

    // Appends one index record (CCoverInfo) for page to index: the name
    // given (the record's own page name when null) and the record's device
    // code and kind. count receives the number of records now in index.
    // 0 (nothing appended) for a missing list or a page outside 1 to 65535.
    int CoverInfoMake(CPageInfo* info, CObList* index, int page, const wchar_t* pageName, int& count);

    // The number of index rows the format offers (0 without index fields).
    // firstRow receives the number of rows at the top of each sheet that
    // take no new record: always 0 here, every row lists a page. area
    // receives: [0] the rows, [1] the name fields, [2] the device fields,
    // [3] the columns the page-number fields stand in. The first format
    // checked is the first sheet's.
    int FmtDataCheck(CTypedPtrList<CObList, CEntity*>* format, int& firstRow, int* area);

    // Puts the format's index fields into row order (columns left to
    // right, rows top to bottom within a column) in their own places of
    // the list; the other entities keep their places. The number of index
    // fields; -1 when area does not describe the format (checked again).
    int FormatAttSort(CTypedPtrList<CObList, CEntity*>* format, int* area);

    // Fills page (empty, the caller's) with copies of the format's entities
    // for sheet pageNumber (from 1): each index field gets the value of its
    // row's record, a field whose row has no record is left out. The
    // records of sheet 1 start at the first; of sheet k > 1 after the rows
    // of the first format and k - 2 sheets of this one. drawingOld and
    // formatOld are taken for the callers' form. The number of rows filled;
    // -1 for a missing list.
    int PageDataSave(CTypedPtrList<CObList, CEntity*>* format, CTypedPtrList<CObList, CEntity*>* page, CObList* index,
                     int drawingOld, int formatOld, const wchar_t* formatName, int pageNumber);

    // The field code a text holds (one of the k... codes), null for others.
    static const wchar_t* FieldOf(const CEntity* entity);


private:
    CWnd* m_pView;
    ZbnHeaderED* m_pHeader;
    CString m_strPageName;
    int m_bLfCut;
    int m_nCurrentPage;
    int m_nFirstRows = -1;   // rows of the first format checked
};
