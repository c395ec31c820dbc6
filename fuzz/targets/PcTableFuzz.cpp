// The PLC table file.
#include "fuzz/FuzzTarget.h"

#include "outside/streamer/PcTableData.h"

#include <string_view>

// Parses the input in memory as a table and looks up the symbol and in/out table names listed by
// at most 64 models.
KV_FUZZ_TARGET(pctable)
{
    CPcTableData table;
    CString error;
    // The result is not checked, so the lookups also run over whatever a failed parse left in the
    // table.
    table.Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    for (int i = 0; i < table.GetModelCount() && i < 64; ++i) {
        const CPcTableData::Model* m = table.GetModel(i);
        for (const std::wstring& name : m->symbolTables)
            (void)table.FindSymbolTable(name);
        for (const std::wstring& name : m->inOutTables)
            (void)table.FindInOutTable(name);
    }
    return 0;
}
