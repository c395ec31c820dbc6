// The REF side file's reader: any bytes are read without fault into the
// page records, and records that were read whole write back to the same
// bytes.
#include "fuzz/FuzzTarget.h"

#include "circuit/RefFile.h"
#include "document/RefManager.h"
#include "platform/core/ObList.h"

#include <cstdlib>
#include <vector>

KV_FUZZ_TARGET(ref_file)
{
    KvFuzzInitialise();
    if (size < 1)
        return 0;
    // The first byte says how many pages the document has.
    const int pages = data[0] % 8;
    CObList records;
    for (int p = 1; p <= pages; ++p) {
        auto* record = new CRefManager;
        record->m_nPage = static_cast<WORD>(p);
        records.AddTail(record);
    }
    const BYTE* body = data + 1;
    const size_t length = size - 1;
    IsRefFileImageValid(body, length);
    if (ParseRefFile(body, length, records)) {
        const std::vector<BYTE> image = FormatRefFile(records);
        CObList again;
        for (int p = 1; p <= pages; ++p)
            again.AddTail(new CRefManager);
        if (!ParseRefFile(image.data(), image.size() - 2, again) || FormatRefFile(again) != image)
            std::abort();
        while (!again.IsEmpty())
            delete static_cast<CRefManager*>(again.RemoveHead());
    }
    while (!records.IsEmpty())
        delete static_cast<CRefManager*>(records.RemoveHead());
    return 0;
}
