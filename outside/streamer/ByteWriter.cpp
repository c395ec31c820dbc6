/*
 * Appends values to a growing byte vector, low byte first whatever the machine's own order. The
 * wider types are built on the narrower writers, and PatchU32 alone changes bytes already written.
 */
#include "outside/streamer/ByteWriter.h"

#include "platform/core/CodePage.h"

#include <cstring>
#include <stdexcept>

void CByteWriter::U16(std::uint16_t v)
{
    m_data.push_back(static_cast<BYTE>(v));
    m_data.push_back(static_cast<BYTE>(v >> 8));
}

void CByteWriter::U32(std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        m_data.push_back(static_cast<BYTE>(v >> (8 * i)));
}

void CByteWriter::U64(std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        m_data.push_back(static_cast<BYTE>(v >> (8 * i)));
}

void CByteWriter::Double(double v)
{
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof v);
    std::memcpy(&bits, &v, sizeof bits);
    U64(bits);
}

void CByteWriter::Text(const CString& text)
{
    // Converted first, because the count is in UTF-16 units and not in wchar_t.
    const std::u16string units = WideToUtf16(text.str());
    U32(static_cast<std::uint32_t>(units.size()));
    for (char16_t u : units)
        U16(static_cast<std::uint16_t>(u));
}

void CByteWriter::Bytes(const void* data, std::size_t size)
{
    if (size == 0)
        return;
    const auto* p = static_cast<const BYTE*>(data);
    m_data.insert(m_data.end(), p, p + size);
}

void CByteWriter::PatchU32(std::size_t offset, std::uint32_t v)
{
    // Subtracting from the size, rather than adding 4 to offset, cannot wrap around for a huge
    // offset.
    if (offset > m_data.size() || m_data.size() - offset < 4)
        throw std::out_of_range("CByteWriter::PatchU32");
    for (int i = 0; i < 4; ++i)
        m_data[offset + i] = static_cast<BYTE>(v >> (8 * i));
}
