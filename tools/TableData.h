#pragma once
// The table of the Create Table dialog as data: what the dialog's grid
// holds, how it is kept in the profile (the last table) and in TBL files,
// the CSV text the dialog imports, and the rows and columns of a table
// picked up from the drawing.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <array>
#include <vector>

class CObList;

constexpr int kTableMaxRowsCols = 50;
constexpr int kTableDefaultWidth = 100;
constexpr int kTableDefaultOrigin = 3;  // "L/C"
constexpr int kTableTextLimit = 512;    // characters read from a table file
constexpr const wchar_t* kTableDataSection = L"TABLE_DATAS";
constexpr const wchar_t* kTableSection = L"TABLE";

// Grid rows: 0 header, 1 text origins, 2 item names, 3.. data rows; grid
// column 0 holds the row numbers, 1.. the data columns.
struct KvTableDataSet {
    int titleOn = 0;
    CString title;
    int titleSize = 100;
    int dataSize = 0;
    int itemNamesOn = 1;
    int drawFont = 0;
    int rows = 8;  // data rows, the item-name row not counted
    int cols = 3;
    int minRowHeight = 20;
    std::array<int, kTableMaxRowsCols + 1> widths{};   // by grid column, 0 the number column
    std::array<int, kTableMaxRowsCols + 1> origins{};  // by grid column 1..50
    std::vector<int> heights;                          // by grid row
    std::vector<std::vector<CString>> texts;           // [grid row][grid column]

    KvTableDataSet();
    // rows + 3 grid rows and cols + 1 grid columns; what fits is kept, new
    // rows take the minimum height.
    void Shape(int dataRows, int columns);
    int GridRows() const { return rows + 3; }
    const CString& Text(int gridRow, int gridCol) const;
    void SetText(int gridRow, int gridCol, const CString& text);
};

// The stored values a width or height stands for: a width outside 1..999
// is 100; a height not above the minimum or above 999 is the minimum.
int KvTableStoredWidth(int width);
int KvTableStoredHeight(int height, int minimum);
// The label of an origin code 0..8 (strings 25625..25633) and back; an
// unknown label is code 0.
CString KvTableOriginLabel(int code);
int KvTableOriginCode(const CString& label);
// The grid cell format of a data column's origin; an unknown code gives the
// centred one.
UINT KvTableOriginFormat(int code);

// Reads section TABLE_DATAS of the file, or of the profile when file is
// null, with the defaults of that source. withLayout: also the widths,
// heights and origins (else they keep their values). Counts are kept to
// 0..50 rows and 1..50 columns.
void KvLoadTableData(const wchar_t* file, KvTableDataSet& data, bool withLayout = true);
// Writes the keys; a file keeps its other keys. FALSE when it could not be
// written (a file is replaced whole or not at all).
BOOL KvSaveTableData(const wchar_t* file, const KvTableDataSet& data);
// Whether the file has a TABLE_DATAS section.
BOOL KvIsTableFile(const wchar_t* file);

// A CSV text for the table: UTF-16 after its mark, else CP932; a line with
// an odd count of quotes goes on with the next (joined by CR LF).
struct KvTableCsv {
    std::vector<std::vector<CString>> lines;  // fields of each logical line
    int columns = 0;                          // the most fields of a line
    CString preview;                          // first three fields of the first line
};
// FALSE when the file cannot be read.
BOOL KvReadTableCsv(const wchar_t* path, KvTableCsv& csv);
// The same on lines already read.
void KvParseTableCsv(const std::vector<CString>& physical, KvTableCsv& csv);

// A text of a drawn table: its position and its string.
struct KvPickedText {
    CDoublePoint point;
    CString text;
};
// Rows by y (integer part, within 10, from the top down) and columns by x
// (from the left); cell [row][column]; a text whose cell is taken goes to
// the next empty cell below in its column, or is dropped. At most 50 rows
// and 50 columns: texts beyond them are dropped.
std::vector<std::vector<CString>> KvClusterTableTexts(const std::vector<KvPickedText>& texts);

