#pragma once
// CExportText: the input and output circuit pages of a drawing as a
// spreadsheet text, and pages made from such a text on the pattern of the
// active page. The library asks for the file itself; README.md gives the
// layout.

#include "outside/export/IOSheet.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CFile;
class CPageInfo;
class CSymAttText;
class CSymbol;

class CExportText {
public:
    CExportText() = default;

    // Asks where to save, then writes the address texts of every input and
    // output circuit page of 1 to pageCount. A drawing without such a page
    // is said before anything is asked. TRUE when a file was written.
    int ExportExcel(CFile& file, int pageCount);
    // Asks for a sheet, then writes its pages from the active page on: the
    // first over the active page, each further one inserted after the one
    // before. The active page is the pattern (its entities, its record
    // given as info). Nonzero when pages were written; m_nLastPage is then
    // the last of them. The symbol folder is kept for the callers' form:
    // the pattern's symbols are copied as they are.
    int InportExcel(CFile& file, const wchar_t* drawingPath, const wchar_t* symbolFolder, CPageInfo info,
                    int activePage);

    // The two without their file dialogs.
    int ExportPages(CFile& file, int pageCount, const wchar_t* path);
    int ImportPages(CFile& file, const wchar_t* path, const CPageInfo& info, int activePage);

    // The address texts of a page of the kind, in list order: symbols in
    // order, their "*ds" (input) or "*es" (output) texts in order.
    struct Slot {
        CSymbol* symbol;
        CSymAttText* address;
    };
    static std::vector<Slot> AddressSlots(CObList& list, int pageKind);

    int m_nLastPage = 0;   // the last page the import wrote
    int m_nRows = 0;       // addresses written by the export
    int m_nPages = 0;      // pages written by the export or the import

private:
    // The rows of every I/O page of 1 to pageCount; m_nPages counts the pages.
    std::vector<CIOSheetRow> CollectRows(CFile& file, int pageCount);
    int WriteRows(const std::vector<CIOSheetRow>& rows, const wchar_t* path);
    void ReportSheetError(const wchar_t* path, const CIOSheet& sheet, CIOSheet::Result result) const;
};
