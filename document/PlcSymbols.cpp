/*
 * Builds a table key from a drawing header's PLC fields, then fetches with it the symbol numbers
 * that PLC allows.
 */
#include "document/PlcSymbols.h"

#include "common/TrailingNumber.h"
#include "outside/streamer/PcTable.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "settings/AppSettingValues.h"

#include <memory>

void KvPlcTableKey(const ZbnHeaderED& header, WORD& code, int& mode)
{
    code = NormalizePlcCode(header.plcType, header.plcSubCode);
    if (CPcTable::CodeNbToSequencialNb(code) == 17)
        mode = header.plcSubCode;
    else
        mode = header.plcMode == 1 ? 1 : 0;
}

BOOL KvPlcAllowedSymbols(const ZbnHeaderED& header, std::vector<WORD>& out)
{
    out.clear();
    WORD code = 0;
    int mode = 0;
    KvPlcTableKey(header, code, mode);
    int count = 0;
    // The returned array belongs to the caller: unique_ptr frees it with delete[] on both exits,
    // so the numbers are copied into out first.
    const std::unique_ptr<WORD[]> symbols(
        CPcTable::GetEnableSymbolNb(TheAppSettingValues().pathPlc, code, mode, 1, &count));
    if (symbols == nullptr)
        return FALSE;
    out.assign(symbols.get(), symbols.get() + count);
    return TRUE;
}
