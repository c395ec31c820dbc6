// The spreadsheet text of I/O circuit pages: whatever the reader takes,
// written again and read back, gives the same rows.
#include "fuzz/FuzzTarget.h"

#include "outside/export/IOSheet.h"

#include <cstdlib>
#include <string>

KV_FUZZ_TARGET(io_sheet)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    CIOSheet sheet;
    if (sheet.Decode(bytes) != CIOSheet::kRead)
        return 0;
    const std::string saved = CIOSheet::Encode(sheet.m_rows);
    CIOSheet back;
    if (back.Decode(saved) != CIOSheet::kRead || back.m_rows.size() != sheet.m_rows.size() ||
        CIOSheet::Encode(back.m_rows) != saved)
        std::abort();
    for (size_t i = 0; i < sheet.m_rows.size(); ++i) {
        const CIOSheetRow& a = sheet.m_rows[i];
        const CIOSheetRow& b = back.m_rows[i];
        if (a.page != b.page || a.kind != b.kind || a.number != b.number || a.pageName != b.pageName ||
            a.deviceCode != b.deviceCode || a.address != b.address || a.comment != b.comment ||
            a.subComment != b.subComment)
            std::abort();
    }
    (void)sheet.Pages();
    return 0;
}
