#pragma once
// CIOSheet: the spreadsheet text of I/O circuit pages, one row per address
// text, and its reader. The layout is in README.md; the reader refuses
// anything it cannot take whole and says which line.

#include "platform/core/String.h"

#include <string>
#include <vector>

struct CIOSheetRow {
    int page = 0;        // the page the row belongs to (groups the rows)
    int kind = 3;        // 3 input, 4 output, 5 input/output circuit
    CString pageName;
    CString deviceCode;
    int number = 0;      // 1-based place of the address text on its page
    CString address;
    CString comment;     // the symbol's *GC
    CString subComment;  // the symbol's *GS
    int line = 0;        // where the row starts in the file read (1-based)
};

class CIOSheet {
public:
    enum Result {
        kRead = 0,
        kTooLarge,     // more bytes or rows than a sheet of pages can hold
        kEncoding,     // bytes that are not the text's encoding
        kCutShort,     // a quoted cell or a UTF-16 unit left open at the end
        kHeader,       // the first row is not the heading of this layout
        kColumns,      // a row with another number of cells
        kNumber,       // a page or point number that is no number in range
        kKind,         // a type that is none of the three
        kLongText,     // a cell longer than a text on a page may be
        kMixedKind,    // rows of one page with different types
        kDuplicate,    // two rows for one point of a page
    };

    static constexpr int kColumnCount = 8;
    static constexpr size_t kMaxBytes = 32u * 1024u * 1024u;
    static constexpr size_t kMaxRows = 200000;
    static constexpr int kMaxCell = 1000;     // characters
    static constexpr int kMaxPage = 32767;
    static constexpr int kMaxNumber = 9999;

    // The text of the rows: UTF-8 with its byte-order mark, CR LF, commas.
    static std::string Encode(const std::vector<CIOSheetRow>& rows);
    // Reads a whole file's bytes; on failure m_nLine and m_nValue say where
    // and what, and m_rows is empty.
    Result Decode(const std::string& bytes);

    // The page groups in order of their first row: indexes into m_rows.
    std::vector<std::vector<size_t>> Pages() const;

    static const wchar_t* KindName(int kind);
    // A cell as a spreadsheet reads it back: quoted (quotes doubled) when it
    // holds a comma, quote, tab or line break or starts or ends with a blank.
    static std::wstring QuoteCell(const CString& cell);

    std::vector<CIOSheetRow> m_rows;
    int m_nLine = 0;   // the line of the failure
    int m_nValue = 0;  // the cell count of kColumns, the number of kDuplicate
};
