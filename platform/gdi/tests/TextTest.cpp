// Fonts, metrics, text alignment and DrawText.
#include "platform/gdi/FontFaces.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"

#include "Canvas.h"

#include <gtest/gtest.h>

namespace {

// Builds the font request the tests share. LOGFONTW starts zeroed, so italic, underline and the
// other fields left alone are off. The sign of height matters: -16 asks for 16-pixel characters,
// while +16 asks for a 16-pixel cell that also holds the internal leading. Escapement is in tenths
// of a degree.
LOGFONTW Lf(const wchar_t* face, int height, int width = 0, int escapement = 0)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    // Without smoothing, glyph edges stay hard, which matters because tests below compare ink
    // boxes with limits a pixel or two wide.
    lf.lfQuality = NONANTIALIASED_QUALITY;
    SetLogFontFaceName(lf, face);
    return lf;
}

// A display DC for tests that only measure or enumerate and need no pixels to look at.
struct Screen {
    CDC dc;
    Screen() { dc.CreateDC(L"DISPLAY", nullptr, nullptr, nullptr); }
};

TEST(Fonts, FaceTableMapsWindowsNames)
{
    EXPECT_EQ(MapFontFace(L"ＭＳ Ｐゴシック"), L"Noto Sans CJK JP");
    EXPECT_EQ(MapFontFace(L"ms pgothic"), L"Noto Sans CJK JP");
    EXPECT_EQ(MapFontFace(L"MS Gothic"), L"Noto Sans Mono CJK JP");
    EXPECT_EQ(MapFontFace(L"ＭＳ 明朝"), L"Noto Serif CJK JP");
    EXPECT_EQ(MapFontFace(L"メイリオ"), L"Noto Sans CJK JP");
    EXPECT_EQ(MapFontFace(L"Courier New"), L"Noto Sans Mono CJK JP");
    // A name the table does not know is resolved by the pitch and family bits instead: FF_ROMAN
    // leads to the serif face, FIXED_PITCH to the monospaced one.
    EXPECT_EQ(MapFontFace(L"Unknown Face", FF_ROMAN | VARIABLE_PITCH), L"Noto Serif CJK JP");
    EXPECT_EQ(MapFontFace(L"Unknown Face", FIXED_PITCH), L"Noto Sans Mono CJK JP");
    EXPECT_TRUE(IsFontFaceInstalled(L"Calibri"));
    // In GDI names a leading @ asks for the variant of a face meant for vertical writing.
    EXPECT_FALSE(IsFontFaceInstalled(L"@ＭＳ ゴシック")) << "no vertical faces here";
}

TEST(Fonts, LogFontFaceIsUtf16AndCutAt31Units)
{
    LOGFONTW lf{};
    SetLogFontFaceName(lf, L"ＭＳ Ｐゴシック");
    EXPECT_EQ(lf.lfFaceName[0], u'Ｍ');
    EXPECT_EQ(GetLogFontFaceName(lf), L"ＭＳ Ｐゴシック");
    // lfFaceName holds 32 units and the last must be the terminator, so 40 letters are cut to 31.
    SetLogFontFaceName(lf, std::wstring(40, L'x').c_str());
    EXPECT_EQ(GetLogFontFaceName(lf).size(), 31u);
    // Never half of a surrogate pair.
    std::wstring longer(30, L'a');
    // This character is one wchar_t but two UTF-16 units. After 30 letters it would fill units 31
    // and 32, and only 31 are free, so the whole character has to go and 30 letters remain.
    longer += L'\U0001F600';
    SetLogFontFaceName(lf, longer.c_str());
    EXPECT_EQ(GetLogFontFaceName(lf), std::wstring(30, L'a'));
    CFont f;
    const LOGFONTW in = Lf(L"Arial", -14);
    ASSERT_TRUE(f.CreateFontIndirect(&in));
    LOGFONTW out{};
    EXPECT_EQ(f.GetLogFont(&out), static_cast<int>(sizeof(LOGFONTW)));
    EXPECT_TRUE(LogFontEqual(in, out));
    CFont p;
    // CreatePointFont takes tenths of a point: 120 is 12 pt, and 12 * 96 / 72 gives 16 pixels,
    // stored negative as a character height.
    p.CreatePointFont(120, L"Arial");
    p.GetLogFont(&out);
    EXPECT_EQ(out.lfHeight, -16) << "12 pt at 96 DPI";
}

TEST(Fonts, WidthRatioEscapementAndFullWidth)
{
    Screen s;
    CFont normal, narrow;
    LOGFONTW lf = Lf(L"MS PGothic", -20);
    normal.CreateFontIndirect(&lf);
    CFont* old = s.dc.SelectObject(&normal);
    TEXTMETRIC tm{};
    s.dc.GetTextMetrics(&tm);
    const int full = s.dc.GetTextExtent(L"ABCDEFGHabcdefgh", 16).cx;
    // Asking for half the average width should squeeze the whole run to about half. Widths are
    // whole pixels, so the ratio is compared with a tolerance.
    lf.lfWidth = tm.tmAveCharWidth / 2;
    narrow.CreateFontIndirect(&lf);
    s.dc.SelectObject(&narrow);
    const int half = s.dc.GetTextExtent(L"ABCDEFGHabcdefgh", 16).cx;
    EXPECT_NEAR(static_cast<double>(half) / full, 0.5, 0.08);
    // A negative width counts by its magnitude.
    CFont negative;
    lf.lfWidth = -lf.lfWidth;
    negative.CreateFontIndirect(&lf);
    s.dc.SelectObject(&negative);
    EXPECT_EQ(s.dc.GetTextExtent(L"ABCDEFGHabcdefgh", 16).cx, half);

    CFont gothic;
    const LOGFONTW g = Lf(L"ＭＳ ゴシック", -16);
    gothic.CreateFontIndirect(&g);
    s.dc.SelectObject(&gothic);
    const int narrowChar = s.dc.GetTextExtent(L"A", 1).cx;
    // A kanji takes two columns of a fixed-pitch Japanese face, a Latin letter one.
    const int wideChar = s.dc.GetTextExtent(L"漢", 1).cx;
    EXPECT_NEAR(static_cast<double>(wideChar) / narrowChar, 2.0, 0.15);
    // The font to put back is the one returned by the first SelectObject; the later calls returned
    // this test's own fonts, which are destroyed before the DC is.
    s.dc.SelectObject(old);

    // Escapement 900 turns the text up: its ink is taller than wide, while
    // the extent stays measured along the baseline.
    Canvas c(120, 120);
    CFont up;
    // 900 tenths of a degree is a quarter turn anticlockwise, so text started near the bottom edge
    // at y = 110 runs up the canvas.
    const LOGFONTW u = Lf(L"Arial", -16, 0, 900);
    up.CreateFontIndirect(&u);
    c.dc.SelectObject(&up);
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.TextOut(40, 110, L"Turned text", 11);
    const RECT ink = c.InkBox();
    EXPECT_GT(ink.bottom - ink.top, 2 * (ink.right - ink.left));
    const CSize ext = c.dc.GetTextExtent(L"Turned text", 11);
    EXPECT_GT(ext.cx, ext.cy);
    // Nothing may hang below the starting point; one pixel is allowed for the edge.
    EXPECT_LE(ink.bottom, 111);
}

TEST(Fonts, MetricsAndPitchBit)
{
    Screen s;
    struct Case {
        const wchar_t* face;
        bool variable;
    };
    for (const Case& k : {Case{L"MS PGothic", true}, Case{L"Arial", true}, Case{L"MS Gothic", false}}) {
        CFont f;
        const LOGFONTW lf = Lf(k.face, -12);
        f.CreateFontIndirect(&lf);
        CFont* old = s.dc.SelectObject(&f);
        TEXTMETRIC tm{};
        ASSERT_TRUE(s.dc.GetTextMetrics(&tm));
        EXPECT_EQ((tm.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0, k.variable) << "the bit set means variable pitch";
        EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12) << "negative heights are the character height";
        EXPECT_GT(tm.tmAveCharWidth, 0);
        EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
        // The extent's height is that of the line, not of the glyph, so even a low letter such as
        // x reports the full tmHeight.
        EXPECT_EQ(s.dc.GetTextExtent(L"x", 1).cy, tm.tmHeight);
        // The font lives for one pass of the loop only, so it must leave the DC before it is
        // destroyed.
        s.dc.SelectObject(old);
    }
    // A positive height is the cell height.
    CFont cell;
    const LOGFONTW lf = Lf(L"Arial", 20);
    cell.CreateFontIndirect(&lf);
    s.dc.SelectObject(&cell);
    TEXTMETRIC tm{};
    s.dc.GetTextMetrics(&tm);
    EXPECT_NEAR(tm.tmHeight, 20, 1);
    EXPECT_EQ(s.dc.GetDeviceCaps(LOGPIXELSY), 96);
}

TEST(Text, AlignmentReferencePoint)
{
    // For each alignment, the sides of the reference point on which ink is expected. Centred text
    // has ink on both the left and the right.
    struct Case {
        UINT align;
        bool inkAboveY, inkBelowY, inkLeftOfX, inkRightOfX;
    };
    // Reference point at (60, 30).
    const Case cases[] = {
        {TA_LEFT | TA_TOP, false, true, false, true},
        {TA_LEFT | TA_BASELINE, true, false, false, true},
        {TA_LEFT | TA_BOTTOM, true, false, false, true},
        {TA_CENTER | TA_BASELINE, true, false, true, true},
        {TA_RIGHT | TA_BASELINE, true, false, true, false},
    };
    for (const Case& k : cases) {
        // A fresh canvas for each case, since ink left from the previous alignment would widen the
        // box.
        Canvas c(120, 60);
        CFont f;
        const LOGFONTW lf = Lf(L"Arial", -16);
        f.CreateFontIndirect(&lf);
        c.dc.SelectObject(&f);
        c.dc.SetBkMode(TRANSPARENT);
        c.dc.SetTextAlign(k.align);
        EXPECT_EQ(c.dc.GetTextAlign(), k.align);
        // H has no descender, so with TA_BASELINE no ink should fall below y.
        c.dc.TextOut(60, 30, L"HHHH", 4);
        const RECT ink = c.InkBox();
        EXPECT_EQ(ink.top < 30, k.inkAboveY) << k.align;
        // The limits here and for left and right leave one pixel of play, so a glyph edge that
        // lands on the reference point does not count as crossing it.
        EXPECT_EQ(ink.bottom > 31, k.inkBelowY) << k.align;
        EXPECT_EQ(ink.left < 59, k.inkLeftOfX) << k.align;
        EXPECT_EQ(ink.right > 61, k.inkRightOfX) << k.align;
        // TA_CENTER is 6 and contains the bit of TA_RIGHT, which is 2. A plain nonzero test would
        // take right-aligned text for centred; comparing the masked value with 6 does not.
        if ((k.align & TA_CENTER) == TA_CENTER) {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, 60, 2.0);
        }
    }
    // TA_BOTTOM puts the descent below the baseline above y.
    Canvas b(120, 60);
    CFont f;
    const LOGFONTW lf = Lf(L"Arial", -16);
    f.CreateFontIndirect(&lf);
    b.dc.SelectObject(&f);
    b.dc.SetBkMode(TRANSPARENT);
    b.dc.SetTextAlign(TA_BOTTOM);
    b.dc.TextOut(10, 40, L"H", 1);
    TEXTMETRIC tm{};
    b.dc.GetTextMetrics(&tm);
    // The H ends on the baseline, which lies tmDescent above y = 40. With a descent of 4, for
    // example, the ink may reach 37 at most, the extra pixel being play.
    EXPECT_LE(b.InkBox().bottom, 40 - tm.tmDescent + 1);
}

TEST(Text, OpaqueBackgroundFillsTheCell)
{
    Canvas c(80, 40);
    c.dc.SetBkMode(OPAQUE);
    c.dc.SetBkColor(RGB(0, 0, 255));
    c.dc.TextOut(5, 5, L"ab", 2);
    const CSize ext = c.dc.GetTextExtent(L"ab", 2);
    EXPECT_EQ(c.At(5, 5), RGB(0, 0, 255));
    // The cell is half open: its last filled pixel is at start + extent - 1, and the column at
    // start + extent keeps the page's white. Both corners tested lie clear of the letters' ink.
    EXPECT_EQ(c.At(5 + ext.cx - 1, 5 + ext.cy - 1), RGB(0, 0, 255));
    EXPECT_EQ(c.At(5 + ext.cx, 5), RGB(255, 255, 255));
    // ETO_OPAQUE fills its rectangle even in transparent mode.
    Canvas e(40, 40);
    e.dc.SetBkMode(TRANSPARENT);
    e.dc.SetBkColor(RGB(0, 255, 0));
    const RECT r{2, 2, 30, 30};
    e.dc.ExtTextOut(4, 4, ETO_OPAQUE | ETO_CLIPPED, &r, L"x", 1, nullptr);
    // The right and bottom edges of the rectangle are exclusive, so 29 is the last pixel filled
    // and 30 stays white.
    EXPECT_EQ(e.At(29, 29), RGB(0, 255, 0));
    EXPECT_EQ(e.At(30, 30), RGB(255, 255, 255));
}

TEST(Text, DrawTextEllipsesAndLayout)
{
    Screen s;
    CFont f;
    const LOGFONTW lf = Lf(L"MS Gothic", -12);
    f.CreateFontIndirect(&lf);
    Canvas c(200, 100);
    c.dc.SelectObject(&f);
    // The face is fixed pitch, so every width below can be given as a multiple of this one; a
    // full-width character counts as two.
    const int charW = c.dc.GetTextExtent(L"x", 1).cx;

    // DT_MODIFYSTRING hands back what was shown, in a rectangle 20
    // characters wide.
    const std::wstring path = L"C:\\Data\\Projects\\Long folder name\\drawing.kvg";
    // The extra half character absorbs rounding without letting a 21st character fit. The expected
    // result uses all 20: five for the start of the path, three dots and twelve for the last part
    // with its backslash.
    RECT r{0, 0, 20 * charW + charW / 2, 20};
    std::wstring buffer = path;
    c.dc.DrawText(buffer.data(), -1, &r, DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_NOPREFIX | DT_MODIFYSTRING);
    // Copied through c_str() to stop at the terminator, because the buffer still has the length of
    // the full path.
    const std::wstring shown(buffer.c_str());
    EXPECT_EQ(shown, L"C:\\Da...\\drawing.kvg") << "the last part stays whole";

    RECT r2{0, 0, 10 * charW + charW / 2, 20};
    std::wstring text = L"abcdefghijklmnopqrstuvwxyz";
    c.dc.DrawText(text.data(), -1, &r2, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    // Ten characters fit, and the dots take three of them, leaving seven letters.
    EXPECT_EQ(std::wstring(text.c_str()), L"abcdefg...");

    // Short enough texts are left alone.
    RECT r3{0, 0, 190, 20};
    std::wstring fits = L"short";
    c.dc.DrawText(fits.data(), -1, &r3, DT_SINGLELINE | DT_END_ELLIPSIS | DT_MODIFYSTRING);
    EXPECT_EQ(std::wstring(fits.c_str()), L"short");

    // DT_CALCRECT: lines and width; word breaks at spaces.
    TEXTMETRIC tm{};
    c.dc.GetTextMetrics(&tm);
    // Two words with their space need seven characters and only six fit, so each word gets its own
    // line. The right edge then shrinks to the longest line, three characters.
    RECT calc{0, 0, 6 * charW, 0};
    const int h = c.dc.DrawText(L"aaa bbb ccc", -1, &calc, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(h, 3 * tm.tmHeight);
    EXPECT_EQ(calc.right, 3 * charW);
    // Without DT_WORDBREAK the empty rectangle forces no breaks; only the line end does, and \r\n
    // counts as one. The width grows to fit "bb".
    RECT one{0, 0, 0, 0};
    c.dc.DrawText(L"a\r\nbb", -1, &one, DT_CALCRECT);
    EXPECT_EQ(one.bottom, 2 * tm.tmHeight);
    EXPECT_EQ(one.right, 2 * charW);
    // Full-width text breaks between characters unless told not to.
    RECT jp{0, 0, 5 * charW, 0};
    // Two full-width characters take four columns and a third would need six of the five
    // available, so six characters make three lines.
    EXPECT_EQ(c.dc.DrawText(L"漢字漢字漢字", -1, &jp, DT_WORDBREAK | DT_CALCRECT), 3 * tm.tmHeight);
    RECT jp2{0, 0, 5 * charW, 0};
    EXPECT_EQ(c.dc.DrawText(L"漢字漢字漢字", -1, &jp2, DT_WORDBREAK | DT_NOFULLWIDTHCHARBREAK | DT_CALCRECT),
              tm.tmHeight);
    // A prefix character is not shown; && shows one &.
    RECT pre{0, 0, 0, 0};
    // What remains is "File & more", eleven characters.
    c.dc.DrawText(L"&File && more", -1, &pre, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(pre.right, 11 * charW);

    // Drawn and clipped to the rectangle, centred vertically.
    Canvas d(100, 40);
    d.dc.SelectObject(&f);
    d.dc.SetBkMode(TRANSPARENT);
    RECT box{10, 0, 60, 40};
    // The line is wider than the 50-pixel box, and without DT_NOCLIP whatever passes x = 60 is cut
    // off.
    d.dc.DrawText(L"WWWWWWWWWWWWWWWWWWWW", -1, &box, DT_SINGLELINE | DT_VCENTER);
    const RECT ink = d.InkBox();
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 60);
    EXPECT_GT(ink.top, 8);
    EXPECT_LT(ink.bottom, 32);
}

// Enumeration callback that collects rather than counts: param carries the address of the caller's
// vector, and each face is appended with its font type. The vector must outlive the enumeration
// call.
int CountFace(const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM param)
{
    auto* faces = reinterpret_cast<std::vector<std::pair<std::wstring, DWORD>>*>(param);
    faces->emplace_back(GetLogFontFaceName(*lf), type);
    EXPECT_NE(tm, nullptr);
    // Any nonzero value asks for the next face; zero would end the enumeration early.
    return 1;
}

TEST(Fonts, EnumerationListsTableFacesAsTrueType)
{
    Screen s;
    LOGFONTW want{};
    // With the face name left zeroed, DEFAULT_CHARSET puts no limit on names or character sets.
    want.lfCharSet = DEFAULT_CHARSET;
    std::vector<std::pair<std::wstring, DWORD>> faces;
    EnumFontFamiliesExW(s.dc, &want, CountFace, reinterpret_cast<LPARAM>(&faces), 0);
    bool pgothic = false;
    for (const auto& [name, type] : faces) {
        EXPECT_EQ(type, static_cast<DWORD>(TRUETYPE_FONTTYPE));
        EXPECT_NE(name.substr(0, 1), L"@");
        // Accumulated with or, so the face may turn up at any place in the list.
        pgothic = pgothic || name == L"ＭＳ Ｐゴシック";
    }
    EXPECT_TRUE(pgothic);
}

}  // namespace
