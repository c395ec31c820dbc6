// The drawing-information default file (DacInfo.dat).
#include "fuzz/FuzzTarget.h"

#include "formats/DrawingInfoKeys.h"

KV_FUZZ_TARGET(dacinfo)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "DacInfo.dat");
    std::vector<KvDrawingInfoRow> rows;
    KvReadDrawingInfoFile(CString(path.c_str()), rows);
    for (const KvDrawingInfoRow& row : rows) {
        // The reader must have cut both texts to their limits; a longer one stops the run.
        if (row.description.GetLength() > kDrawingInfoDescriptionLength || row.value.GetLength() > kDrawingInfoValueLength)
            __builtin_trap();
    }
    // What was read writes back and reads again as the same rows.
    const CString text = KvFormatDrawingInfoText(rows);
    const std::vector<KvDrawingInfoRow> again = KvParseDrawingInfoText(text);
    // Counts the rows expected back: those with a three-character key, up to kDrawingInfoRows.
    // Others do not advance it, so if the second of three rows has a four-character key, the third
    // is compared with again[1].
    std::size_t written = 0;
    for (const KvDrawingInfoRow& row : rows) {
        if (row.key.GetLength() == 3 && written < static_cast<std::size_t>(kDrawingInfoRows)) {
            if (written >= again.size() || again[written].key != row.key ||
                again[written].description != row.description)
                __builtin_trap();
            ++written;
        }
    }
    return 0;
}
