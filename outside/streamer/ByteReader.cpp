#include "outside/streamer/ByteReader.h"

#include "platform/core/CodePage.h"

#include <cstring>
#include <string>

const BYTE* CByteReader::Take(std::size_t size)
{
    if (m_failed || size > m_size - m_pos) {
        m_failed = true;
        return nullptr;
    }
    const BYTE* p = m_data + m_pos;
    m_pos += size;
    return p;
}

BYTE CByteReader::U8()
{
    const BYTE* p = Take(1);
    return p ? p[0] : 0;
}

std::uint16_t CByteReader::U16()
{
    const BYTE* p = Take(2);
    return p ? static_cast<std::uint16_t>(p[0] | (p[1] << 8)) : 0;
}

std::uint32_t CByteReader::U32()
{
    const BYTE* p = Take(4);
    if (!p)
        return 0;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

std::uint64_t CByteReader::U64()
{
    const BYTE* p = Take(8);
    if (!p)
        return 0;
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

double CByteReader::Double()
{
    const std::uint64_t bits = U64();
    double v = 0.0;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

CString CByteReader::Text()
{
    const std::uint32_t count = U32();
    // The count is checked before anything is allocated for it.
    if (m_failed || count > (m_size - m_pos) / 2) {
        m_failed = true;
        return CString();
    }
    std::u16string units(count, u'\0');
    const BYTE* p = m_data + m_pos;
    for (std::uint32_t i = 0; i < count; ++i)
        units[i] = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
    m_pos += 2 * static_cast<std::size_t>(count);
    return CString(Utf16ToWide(units));
}

bool CByteReader::Bytes(void* out, std::size_t size)
{
    const BYTE* p = Take(size);
    if (!p) {
        if (out && size)
            std::memset(out, 0, size);
        return size == 0 && !m_failed;
    }
    if (size)
        std::memcpy(out, p, size);
    return true;
}
