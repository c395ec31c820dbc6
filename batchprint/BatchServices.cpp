/*
 * Reads two tab-separated text files into lookup tables and keeps GDI pens and fonts for reuse
 * while drawing. The page classes are filled on the calling thread, the comment dictionary on a
 * worker that fills m_pairs and then raises m_ready, which lookups test first.
 * FindDictionarySubText reaches the dictionary through a global pointer that owns nothing. Pens
 * and fonts are searched by their creation values, made on a miss and held until Clear deletes
 * them.
 */
#include "batchprint/BatchServices.h"

#include "common/DelimitedText.h"
#include "platform/core/StringList.h"

#include <cwchar>
#include <cwctype>

// ---- page classifications ----

void CBatchPageClasses::Free()
{
    for (auto& slot : m_slots)
        slot.reset();
}

// The slot keeps ownership: the pointer dies with the next Free or Load, or when Parse fills the
// same number again.
CUserSetClass* CBatchPageClasses::Get(int number) const
{
    return number >= 0 && number < kCount ? m_slots[number].get() : nullptr;
}

void CBatchPageClasses::Parse(const std::vector<CString>& lines)
{
    for (const CString& line : lines) {
        CStringList fields;
        if (SplitTextByChar(line, L'\t', fields) != 3)
            continue;
        POSITION pos = fields.GetHeadPosition();
        const CString number = fields.GetNext(pos);
        wchar_t* end = nullptr;
        const long n = std::wcstol(number.GetString(), &end, 10);
        // Text without digits gives 0 with end still at the start, which would otherwise overwrite
        // slot 0. Trailing text is accepted: "12x" fills slot 12.
        if (end == number.GetString() || n < 0 || n >= kCount)
            continue;
        const CString name = fields.GetNext(pos);
        const CString mark = fields.GetNext(pos);
        m_slots[n] = std::make_unique<CUserSetClass>(name.GetString(), mark.GetString());
    }
}

void CBatchPageClasses::Load(const CString& path)
{
    Free();
    CStringList lines;
    if (!ReadTextFileLines(path, lines))
        return;
    std::vector<CString> all;
    POSITION pos = lines.GetHeadPosition();
    while (pos)
        all.push_back(lines.GetNext(pos));
    Parse(all);
}

// ---- comment dictionary ----

namespace {
const CBatchCommentDictionary* g_dictionary = nullptr;
// The file's lines are read in pieces of this many characters.
constexpr int kMaxDictionaryLine = 2047;
}

CBatchCommentDictionary::~CBatchCommentDictionary() { Join(); }

void CBatchCommentDictionary::Join()
{
    if (m_thread.joinable())
        m_thread.join();
}

void CBatchCommentDictionary::ParseLines(const std::vector<CString>& lines, std::vector<CBatchLangDic>& pairs)
{
    for (const CString& raw : lines) {
        const CString line = raw.GetLength() > kMaxDictionaryLine ? raw.Left(kMaxDictionaryLine) : raw;
        const int tab = line.Find(L'\t');
        if (tab < 0)
            continue;
        CBatchLangDic pair;
        // Only the first tab divides: "A TAB B TAB C" gives main "A" and sub "B TAB C". Trailing
        // blanks are cut from the sub text alone.
        pair.m_strMain = line.Left(tab);
        pair.m_strSub = line.Mid(tab + 1);
        pair.m_strSub.TrimRight();
        pairs.push_back(pair);
    }
}

void CBatchCommentDictionary::Start(const CString& path, std::function<void()> notify)
{
    // Assigning to a thread that is still joinable ends the program, and the old worker may still
    // be writing m_pairs, so it is waited for first.
    Join();
    m_ready.store(false, std::memory_order_release);
    m_pairs.clear();
    // The worker holds its own path and notify, but this is a bare pointer, so the object must
    // stay until Join, which the destructor calls. notify must not call Start or Join, as a thread
    // cannot join itself.
    m_thread = std::thread([this, path, notify = std::move(notify)]() {
        CStringList lines;
        std::vector<CString> all;
        // A file that cannot be read still ends in a ready dictionary with no pairs, and notify
        // still runs.
        if (ReadTextFileLines(path, lines)) {
            POSITION pos = lines.GetHeadPosition();
            while (pos)
                all.push_back(lines.GetNext(pos));
        }
        ParseLines(all, m_pairs);
        // The list is complete before any reader may see it.
        m_ready.store(true, std::memory_order_release);
        if (notify)
            notify();
    });
}

CString CBatchCommentDictionary::FindSubText(const CString& mainText) const
{
    if (!IsReady())
        return CString();
    for (const CBatchLangDic& pair : m_pairs)
        if (pair.m_strMain == mainText)
            return pair.m_strSub;
    return CString();
}

// Only the pointer is kept: pass null before the dictionary is destroyed.
void SetBatchCommentDictionary(const CBatchCommentDictionary* dictionary) { g_dictionary = dictionary; }

CString FindDictionarySubText(const CString& mainText)
{
    return g_dictionary ? g_dictionary->FindSubText(mainText) : CString();
}

// ---- pens and fonts ----

int GetBatchStockPenStyle(int lineStyle)
{
    static const int kStyles[8] = {PS_SOLID, PS_DOT, PS_DASH, PS_DASH, PS_DASHDOT, PS_DASHDOT, PS_DASHDOTDOT,
                                   PS_DASHDOTDOT};
    return lineStyle >= 0 && lineStyle < 8 ? kStyles[lineStyle] : PS_SOLID;
}

HPEN CBatchDrawingCache::GetCachedPen(DWORD penStyle, DWORD width, const LOGBRUSH& brush, int dashCount,
                                      const DWORD* dashes)
{
    std::vector<DWORD> pattern;
    if (dashes != nullptr && dashCount > 0)
        pattern.assign(dashes, dashes + dashCount);
    for (const UsePen& e : m_pens)
        if (e.style == penStyle && e.width == width && e.brushStyle == brush.lbStyle && e.color == brush.lbColor &&
            e.dashes == pattern)
            return e.pen;
    HPEN pen = ExtCreatePen(penStyle, width, &brush, static_cast<DWORD>(pattern.size()),
                            pattern.empty() ? nullptr : pattern.data());
    if (pen == nullptr)
        return nullptr;
    m_pens.push_back({penStyle, width, brush.lbStyle, brush.lbColor, std::move(pattern), pen});
    return pen;
}

HFONT CBatchDrawingCache::GetCachedFont(int height, int width, int escapement, int orientation, BOOL bold,
                                        BYTE charSet, const CString& face)
{
    // Any non-zero bold counts as TRUE, so 1 and 5 find the same entry.
    const BOOL heavy = bold ? TRUE : FALSE;
    for (const UseFont& e : m_fonts)
        if (e.height == height && e.width == width && e.escapement == escapement && e.orientation == orientation &&
            e.bold == heavy && e.charSet == charSet && e.face == face)
            return e.font;
    HFONT font = CreateFontW(height, width, escapement, orientation, heavy ? 700 : 0, orientation != 0 ? TRUE : FALSE,
                             FALSE, FALSE, charSet, 0, 0, 0, 0, face);
    if (font == nullptr)
        return nullptr;
    m_fonts.push_back({height, width, escapement, orientation, heavy, charSet, face, font});
    return font;
}

DWORD CBatchDrawingCache::DrawPenStyle(int lineStyle, int width, int platformClass)
{
    const DWORD kind = width >= 2 ? PS_GEOMETRIC : PS_COSMETIC;
    if (lineStyle == 0)
        return kind | PS_ENDCAP_FLAT | PS_SOLID;
    // Width 1 with line style 2 gives a cosmetic PS_DASH pen on class 1, but a geometric user-dash
    // pen on any other class.
    if (platformClass == 1)
        return kind | PS_ENDCAP_FLAT | static_cast<DWORD>(GetBatchStockPenStyle(lineStyle));
    return PS_GEOMETRIC | PS_ENDCAP_FLAT | PS_USERSTYLE;
}

HGDIOBJ CBatchDrawingCache::SelectDrawPen(HDC dc, int lineStyle, int width, int dashCount, const DWORD* dashes,
                                          COLORREF color, int platformClass)
{
    const DWORD style = DrawPenStyle(lineStyle, width, platformClass);
    // PS_USERSTYLE is 7, several bits wide: PS_DASH, 1, shares a bit with it, so the masked value
    // must equal the whole.
    const bool user = (style & PS_USERSTYLE) == PS_USERSTYLE;
    const LOGBRUSH brush{BS_SOLID, color, 0};
    // Dashes are dropped for the other styles: ExtCreatePen takes none there, and they would split
    // the cache into needless entries.
    HPEN pen = GetCachedPen(style, static_cast<DWORD>(width), brush, user ? dashCount : 0, user ? dashes : nullptr);
    return SelectObject(dc, pen);
}

// Select the cached pens and fonts out of their devices first; handles handed out earlier are
// invalid afterwards.
void CBatchDrawingCache::Clear()
{
    for (UsePen& e : m_pens)
        DeleteObject(e.pen);
    for (UseFont& e : m_fonts)
        DeleteObject(e.font);
    m_pens.clear();
    m_fonts.clear();
}
