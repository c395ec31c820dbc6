// The archive reader: numbers and strings in the order the input's first
// bytes choose.
#include "fuzz/FuzzTarget.h"

#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"

#include <vector>

KV_FUZZ_TARGET(archive)
{
    if (size < 1)
        return 0;
    // Gives 1 to 16 steps: a first byte of 4 means five, and the next five bytes each pick a type
    // by their value modulo 8. The rest is the archive's content.
    const std::size_t steps = data[0] % 16 + 1;
    if (size < 1 + steps)
        return 0;
    std::vector<BYTE> bytes(data + 1 + steps, data + size);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load, 64);
    try {
        for (std::size_t i = 0; i < steps; ++i) {
            switch (data[1 + i] % 8) {
            case 0: { CString s; ar >> s; break; }
            case 1: { DWORD v; ar >> v; break; }
            case 2: { WORD v; ar >> v; break; }
            case 3: { double v; ar >> v; break; }
            case 4: { BYTE v; ar >> v; break; }
            case 5: { LONGLONG v; ar >> v; break; }
            case 6: { BYTE raw[7]; ar.Read(raw, sizeof(raw)); break; }
            default: (void)ar.ReadArchiveString(); break;
            }
        }
    } catch (CException* e) {
        // Input that runs out partway ends in an exception, which is an ordinary outcome here and
        // not a finding.
        e->Delete();
    }
    // Abort closes the archive without throwing, even after a failed read.
    ar.Abort();
    return 0;
}
