// LPTLOG.TXT, read back by every batch run and rewritten with its entries.
#include "fuzz/FuzzTarget.h"

#include "batchprint/SymbolReadLog.h"

KV_FUZZ_TARGET(batch_lptlog)
{
    std::vector<CSymbolReadError> entries;
    CSymbolReadLog::Decode(std::string(reinterpret_cast<const char*>(data), size), entries);
    // What is written reads back the same.
    std::vector<CSymbolReadError> again;
    CSymbolReadLog::Decode(CSymbolReadLog::Encode(entries), again);
    if (again.size() != entries.size())
        __builtin_trap();
    for (size_t i = 0; i < again.size(); ++i)
        if (again[i].ToLogLine() != entries[i].ToLogLine())
            __builtin_trap();
    return 0;
}
