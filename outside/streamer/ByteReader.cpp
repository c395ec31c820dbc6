/*
 * Reads the fields that vary in length. A text is a count of UTF-16 units followed by the units,
 * low byte first; a raw block is copied after Take has checked its size. On failure the output is
 * emptied or zeroed, so no old content survives.
 */
#include "outside/streamer/ByteReader.h"

#include "platform/core/CodePage.h"

#include <cstring>
#include <string>

CString CByteReader::Text()
{
    CString text;
    TextInto(text);
    return text;
}

void CByteReader::TextInto(CString& text)
{
    const std::uint32_t count = U32();
    // The count is checked before anything is allocated for it.
    if (m_failed || count > (m_size - m_pos) / 2) {
        m_failed = true;
        text.Empty();
        return;
    }
    const BYTE* p = m_data + m_pos;
    m_pos += 2 * static_cast<std::size_t>(count);
    // Texts without surrogate pairs, nearly all, go straight into the string.
    wchar_t* out = text.GetBufferSetLength(static_cast<int>(count));
    for (std::uint32_t i = 0; i < count; ++i) {
        const char16_t unit = static_cast<char16_t>(p[2 * i] | (p[2 * i + 1] << 8));
        if (unit >= 0xD800 && unit < 0xE000) {
            // A surrogate makes the whole text start over from p, since a pair may become a single
            // wchar_t.
            std::u16string units(count, u'\0');
            for (std::uint32_t k = 0; k < count; ++k)
                units[k] = static_cast<char16_t>(p[2 * k] | (p[2 * k + 1] << 8));
            text = CString(Utf16ToWide(units));
            return;
        }
        out[i] = static_cast<wchar_t>(unit);
    }
    text.ReleaseBuffer(static_cast<int>(count));
}

bool CByteReader::Bytes(void* out, std::size_t size)
{
    const BYTE* p = Take(size);
    if (!p) {
        if (out && size)
            std::memset(out, 0, size);
        // With size 0, Take also gives null for a reader over null data, which is no failure.
        return size == 0 && !m_failed;
    }
    if (size)
        std::memcpy(out, p, size);
    return true;
}
