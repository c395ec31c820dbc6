#pragma once
// CByteWriter: builds a little-endian byte record in memory. Texts go out as
// a 32-bit count of UTF-16 code units followed by the units, so a record
// reads the same whatever the width of wchar_t.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class CByteWriter {
public:
    void U8(BYTE v) { m_data.push_back(v); }
    void U16(std::uint16_t v);
    void I16(std::int16_t v) { U16(static_cast<std::uint16_t>(v)); }
    void U32(std::uint32_t v);
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void U64(std::uint64_t v);
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    void Double(double v);
    void Text(const CString& text);
    void Bytes(const void* data, std::size_t size);

    // Overwrites four bytes written earlier: a length that is only known
    // once the body after it is complete.
    void PatchU32(std::size_t offset, std::uint32_t v);

    std::size_t Size() const { return m_data.size(); }
    const std::vector<BYTE>& Data() const { return m_data; }

private:
    std::vector<BYTE> m_data;
};
