// The design-change side file (".sgn") and the seal database: whatever a
// reader takes, written again and read back, is the same.
#include "fuzz/FuzzTarget.h"

#include "outside/seal/SealDatabase.h"
#include "outside/seal/SgnFile.h"

#include <cstdlib>
#include <string>

// Offers the same bytes to two decoders in turn and aborts when what one accepted does not survive
// Encode and a second Decode. Input that a decoder refuses skips only that decoder's check.
KV_FUZZ_TARGET(seal_files)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    CSgnFile sgn;
    if (sgn.Decode(bytes) == CSgnFile::kRead) {
        const std::string saved = sgn.Encode();
        CSgnFile back;
        // Besides the record count, the second encoding must equal the first byte for byte.
        if (back.Decode(saved) != CSgnFile::kRead || back.m_records.size() != sgn.m_records.size() ||
            back.Encode() != saved)
            std::abort();
        // The counts were found equal above, so one index is in range for both lists.
        for (size_t i = 0; i < sgn.m_records.size(); ++i)
            if (back.m_records[i].m_raw != sgn.m_records[i].m_raw)
                std::abort();
    }

    CSealDatabase seals;
    if (seals.Decode(bytes) == CSealDatabase::kRead) {
        CSealDatabase back;
        // Only the mark symbol and the persons' codes and names are compared here, not the encoded
        // bytes.
        if (back.Decode(seals.Encode()) != CSealDatabase::kRead || back.m_nMarkSymbol != seals.m_nMarkSymbol ||
            back.m_persons.size() != seals.m_persons.size())
            std::abort();
        for (size_t i = 0; i < seals.m_persons.size(); ++i)
            if (!(back.m_persons[i].code == seals.m_persons[i].code) ||
                !(back.m_persons[i].name == seals.m_persons[i].name))
                std::abort();
    }
    return 0;
}
