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

// One glyph record into its table entry; the point conversion differs
// between the two grids.
template <typename ConvertX, typename ConvertY>
void StoreGlyph(const unsigned char* record, int maxSegments, BYTE* entry, ConvertX toX, ConvertY toY)
{
    const int count = static_cast<signed char>(record[0]);
    if (count < 0 || count > maxSegments)
        return;  // a damaged record: the glyph stays empty
    entry[0] = static_cast<BYTE>(count);
    for (int k = 0; k < count; ++k) {
        const BYTE from = record[1 + 2 * k];
        const BYTE to = record[2 + 2 * k];
        entry[1 + 4 * k] = toX(from);
        entry[2 + 4 * k] = toY(from);
        entry[3 + 4 * k] = toX(to);
        entry[4 + 4 * k] = toY(to);
    }
}

}  // namespace

BOOL LoadHalfWidthStrokeFont(const CString& programFolder)
{
    CString path;
    path = KvPathCombine(programFolder, L"ank.vfn");
    std::memset(g_halfWidthStrokes, 0, sizeof g_halfWidthStrokes);
    std::string bytes;
    if (!ReadWholeGlyphFile(path, size_t{kHalfWidthGlyphs} * kHalfWidthRecord, bytes))
        return FALSE;
    for (int i = 0; i < kHalfWidthGlyphs; ++i)
        StoreGlyph(reinterpret_cast<const unsigned char*>(bytes.data()) + i * kHalfWidthRecord, 15,
                   g_halfWidthStrokes[i], [](BYTE b) { return static_cast<BYTE>((b & 0xF0) / 15); },
                   [](BYTE b) { return static_cast<BYTE>(9 - (b & 0x0F)); });
    return TRUE;
}

BOOL LoadFullWidthStrokeFont(const CString& programFolder)
{
    CString path;
    path = KvPathCombine(programFolder, L"knj.vfn");
    std::memset(g_fullWidthStrokes, 0, sizeof g_fullWidthStrokes);
    std::string bytes;
    if (!ReadWholeGlyphFile(path, size_t{kFullWidthGlyphs} * kFullWidthRecord, bytes))
        return FALSE;
    for (int i = 0; i < kFullWidthGlyphs; ++i)
        StoreGlyph(reinterpret_cast<const unsigned char*>(bytes.data()) + i * kFullWidthRecord, 31,
                   g_fullWidthStrokes[i], [](BYTE b) { return static_cast<BYTE>(b >> 4); },
                   [](BYTE b) { return static_cast<BYTE>(15 - (b & 0x0F)); });
    return TRUE;
}

BOOL LoadStrokeFonts(const CString& programFolder)
{
    g_nVectorFontLoaded = 0;
    if (LoadHalfWidthStrokeFont(programFolder) && LoadFullWidthStrokeFont(programFolder))
        g_nVectorFontLoaded = 1;
    return g_nVectorFontLoaded != 0 ? TRUE : FALSE;
}
