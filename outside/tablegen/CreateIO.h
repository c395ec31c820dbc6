#pragma once
// CCreateIO: the I/O allocation of a drawing (its input and output
// addresses, taken from the program's cross-reference list) as table pages
// or as a text file. On the caller's stack for one command. README.md gives
// the page and file layouts.

#include "outside/tablegen/IOPoint.h"
#include "outside/tablegen/IOTablePage.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CFile;

class CCreateIO {
public:
    enum { kBoth = 0, kInputs = 1, kOutputs = 2 };

    // The fonts are null names and 0 when the drawing sets none; font 1 is
    // the tables' text, font 2 their titles. The points are copied.
    CCreateIO(const CIOPointList& points, int plcType, int plcSubCode, int activePage, int pageCount,
              const wchar_t* font1, BYTE charSet1, const wchar_t* font2, BYTE charSet2);

    // Asks which addresses to list and where the pages go, then appends one
    // CIOTablePage per page to result, in page order (the caller frees
    // them, FreeResult). The number of pages; 0 when there is nothing to do
    // or the user cancelled. m_nMode holds the placement afterwards. The
    // format and PLC folders, the PLC variant, the drawing path and the
    // scale are kept for the callers' form.
    int CreateTable(CFile& file, CObList& result, CString formatFolder, CString plcFolder, BYTE plcVariant,
                    CString drawingPath, double scale);
    // Writes the allocation as a Unicode text file (UTF-16LE, comma
    // separated). TRUE when written.
    int ExportFile(CFile& file, const wchar_t* outputPath, CString plcFolder, BYTE plcVariant,
                   CString drawingPath);

    // The pages without the question: table kBoth, kInputs or kOutputs,
    // with the given format name. The number of pages appended.
    int MakeTables(int table, const CString& formatName, CObList& result) const;
    // The points of a kind ("*ds" or "*es") in table order: by address
    // (numbers in it by value), then by page.
    std::vector<CIOPoint> SortedPoints(const wchar_t* code) const;
    // Deletes the result records with their entities.
    static void FreeResult(CObList& result);

    int m_nMode = 1;    // 0 replace the active page, 1 after it, 2 after the last page
    int m_nTable = kBoth;

private:
    void TableOf(const wchar_t* code, UINT titleId, const CString& formatName, CObList& result) const;
    void ApplyFonts(CEntityList& list) const;

    CIOPointList m_Points;
    int m_nPlcType;
    int m_nPlcSubCode;
    int m_nActivePage;
    int m_nPageCount;
    CString m_strFont1;
    BYTE m_nCharSet1;
    CString m_strFont2;
    BYTE m_nCharSet2;
};
