/*
 * Chooses between a localized word and the PLC table's name; code 0 also goes to the table when
 * the word cannot be loaded.
 */
#include "common/PlcModelName.h"

#include "outside/streamer/PcTable.h"

namespace {
constexpr UINT IDS_NO_PLC_MODEL = 29420;  // "None"
}  // namespace

CString KvPlcModelName(WORD code)
{
    if (code == 0) {
        CString none;
        if (none.LoadString(IDS_NO_PLC_MODEL))
            return none;
    }
    return CPcTable::GetPcName(code);
}
