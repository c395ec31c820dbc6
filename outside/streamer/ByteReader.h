#pragma once
// CByteReader: reads what CByteWriter wrote, from a buffer it does not own.
// Every read is checked against the end: the first read past it, or a text
// whose count runs past it, puts the reader into a failed state for good;
// from then on every read gives zero (an empty text) and moves nothing, so
// a decoder may read a whole record and look at Failed() once.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

class CByteReader {
public:
    CByteReader(const void* data, std::size_t size) : m_data(static_cast<const BYTE*>(data)), m_size(data ? size : 0) {}

    BYTE U8()
    {
        const BYTE* p = Take(1);
        return p ? p[0] : 0;
    }
    std::uint16_t U16()
    {
        const BYTE* p = Take(2);
        return p ? static_cast<std::uint16_t>(p[0] | (p[1] << 8)) : 0;
    }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32()
    {
        const BYTE* p = Take(4);
        return p ? static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                       static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24
                 : 0;
    }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint64_t U64()
    {
        const BYTE* p = Take(8);
        if (!p)
            return 0;
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | p[i];
        return v;
    }
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
    double Double()
    {
        const std::uint64_t bits = U64();
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    CString Text();
    // The same text into out, in the room out holds already where it is
    // enough: a text read over a default (a face name) takes no new block.
    void TextInto(CString& out);
    // Copies size bytes to out; on failure out is zero-filled.
    bool Bytes(void* out, std::size_t size);
    // The next size bytes without copying (null on failure); the reader moves past them.
    const BYTE* Take(std::size_t size)
    {
        if (m_failed || size > m_size - m_pos) {
            m_failed = true;
            return nullptr;
        }
        const BYTE* p = m_data + m_pos;
        m_pos += size;
        return p;
    }
    bool Skip(std::size_t size) { return Take(size) != nullptr || size == 0; }

    // Puts the reader into the failed state (a decoder found a value it cannot take).
    void Fail() { m_failed = true; }
    bool Failed() const { return m_failed; }
    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_failed ? 0 : m_size - m_pos; }
    bool AtEnd() const { return !m_failed && m_pos == m_size; }

private:
    const BYTE* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
    bool m_failed = false;
};
