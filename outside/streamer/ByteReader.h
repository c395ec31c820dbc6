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

class CByteReader {
public:
    CByteReader(const void* data, std::size_t size) : m_data(static_cast<const BYTE*>(data)), m_size(data ? size : 0) {}

    BYTE U8();
    std::uint16_t U16();
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::uint32_t U32();
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
    std::uint64_t U64();
    std::int64_t I64() { return static_cast<std::int64_t>(U64()); }
    double Double();
    CString Text();
    // Copies size bytes to out; on failure out is zero-filled.
    bool Bytes(void* out, std::size_t size);
    // The next size bytes without copying (null on failure); the reader moves past them.
    const BYTE* Take(std::size_t size);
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
