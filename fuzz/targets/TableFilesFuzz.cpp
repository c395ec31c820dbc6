// The Create Table dialog's files: a TBL file (INI text, any bytes) and a
// CSV import file read without fault; what a TBL load keeps stays within
// the table's limits and its shape reads back the same after a save.
#include "fuzz/FuzzTarget.h"

#include "tools/TableData.h"

#include <algorithm>
#include <cstdlib>

KV_FUZZ_TARGET(table_files)
{
    KvFuzzInitialise();
    const std::wstring path = KvFuzzWriteInput(data, size, "table.tbl");
    KvIsTableFile(path.c_str());
    KvTableDataSet table;
    KvLoadTableData(path.c_str(), table);
    if (table.rows < 0 || table.rows > kTableMaxRowsCols || table.cols < 1 || table.cols > kTableMaxRowsCols ||
        static_cast<int>(table.texts.size()) != table.GridRows() ||
        static_cast<int>(table.heights.size()) != table.GridRows())
        std::abort();
    for (int c = 0; c <= table.cols; ++c)
        if (table.widths[static_cast<size_t>(c)] < 1 || table.widths[static_cast<size_t>(c)] > 999)
            std::abort();

    const std::wstring copy = KvFuzzWriteInput(nullptr, 0, "copy.tbl");
    if (KvSaveTableData(copy.c_str(), table)) {
        KvTableDataSet back;
        KvLoadTableData(copy.c_str(), back);
        if (back.rows != table.rows || back.cols != table.cols || back.widths != table.widths)
            std::abort();
    }

    KvTableCsv csv;
    if (KvReadTableCsv(path.c_str(), csv)) {
        int widest = 0;
        for (const auto& line : csv.lines)
            widest = std::max(widest, static_cast<int>(line.size()));
        if (widest != csv.columns)
            std::abort();
    }
    return 0;
}
