/*
 * Expands the two packed glyph files into the tables the renderer reads. Each public loader passes
 * its file name, table, record size and coordinate conversions to one shared template, which
 * checks the size before it unpacks the records.
 */
#include "common/StrokeFonts.h"

#include "platform/core/files/Path.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace {

bool ReadWholeGlyphFile(const CString& path, size_t expected, std::string& bytes)
{
    std::ifstream in(KvNativePath(path), std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes.size() >= expected;
}

// One glyph file into its table: each record's segments, with the point
// conversion of the file's grid. A short or missing file leaves the table
// empty.
template <size_t Glyphs, size_t EntrySize, typename ConvertX, typename ConvertY>
BOOL LoadGlyphTable(const CString& path, BYTE (&table)[Glyphs][EntrySize], size_t recordSize, ConvertX toX,
                    ConvertY toY)
{
    // The count byte, then four bytes a segment.
    constexpr int maxSegments = static_cast<int>((EntrySize - 1) / 4);
    // Cleared before the read, so a failed reload leaves no glyphs of an earlier load.
    std::memset(table, 0, sizeof table);
    std::string bytes;
    if (!ReadWholeGlyphFile(path, Glyphs * recordSize, bytes))
        return FALSE;
    for (size_t i = 0; i < Glyphs; ++i) {
        const auto* record = reinterpret_cast<const unsigned char*>(bytes.data()) + i * recordSize;
        // Read as signed, so a byte of 0x80 or more turns negative and is rejected below.
        const int count = static_cast<signed char>(record[0]);
        if (count < 0 || count > maxSegments)
            continue;  // a damaged record: the glyph stays empty
        BYTE* entry = table[i];
        entry[0] = static_cast<BYTE>(count);
        // A packed point is one byte, x in the high four bits and y in the low four. Segment 1
        // thus takes record bytes 3 and 4 and fills entry bytes 5 to 8.
        for (int k = 0; k < count; ++k) {
            const BYTE from = record[1 + 2 * k];
            const BYTE to = record[2 + 2 * k];
            entry[1 + 4 * k] = toX(from);
            entry[2 + 4 * k] = toY(from);
            entry[3 + 4 * k] = toX(to);
            entry[4 + 4 * k] = toY(to);
        }
    }
    return TRUE;
}

}  // namespace

BOOL LoadHalfWidthStrokeFont(const CString& programFolder)
{
    return LoadGlyphTable(KvPathCombine(programFolder, L"ank.vfn"), g_halfWidthStrokes, kHalfWidthRecord,
                          [](BYTE b) { return static_cast<BYTE>((b & 0xF0) / 15); },
                          [](BYTE b) { return static_cast<BYTE>(9 - (b & 0x0F)); });
}

BOOL LoadFullWidthStrokeFont(const CString& programFolder)
{
    // The row is flipped: byte 0x35 gives x 3 and y 15 - 5 = 10.
    return LoadGlyphTable(KvPathCombine(programFolder, L"knj.vfn"), g_fullWidthStrokes, kFullWidthRecord,
                          [](BYTE b) { return static_cast<BYTE>(b >> 4); },
                          [](BYTE b) { return static_cast<BYTE>(15 - (b & 0x0F)); });
}

BOOL LoadStrokeFonts(const CString& programFolder)
{
    g_nVectorFontLoaded = 0;
    // A failed half-width load skips the full-width one, whose table then keeps what it held. If
    // only the second load fails, the half-width glyphs stay loaded with the flag at 0.
    if (LoadHalfWidthStrokeFont(programFolder) && LoadFullWidthStrokeFont(programFolder))
        g_nVectorFontLoaded = 1;
    return g_nVectorFontLoaded != 0 ? TRUE : FALSE;
}
