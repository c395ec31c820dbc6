// What drawing keeps between calls (handle look-ups, glyphs of a run) follows
// the objects and fonts in use: a freed handle is no object, and a run drawn
// after other fonts inks what its own font's characters do.
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"

#include "Canvas.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(KeptState, AFreedHandleIsNoObjectOnAnyThread)
{
    Canvas c(8, 8);
    // Freed at once: looked up, deselected, deleted.
    {
        auto* pen = new CPen(PS_SOLID, 1, RGB(1, 2, 3));
        const HGDIOBJ h = pen->GetSafeHandle();
        HGDIOBJ old = c.dc.SelectObject(h);
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(::GetObjectType(h), static_cast<DWORD>(OBJ_PEN));
        c.dc.SelectObject(old);
        delete pen;
        EXPECT_EQ(::GetObjectType(h), 0u);
        EXPECT_EQ(c.dc.SelectObject(h), nullptr);
    }
    // Freed when the device lets go of it.
    {
        auto* pen = new CPen(PS_DASH, 1, RGB(4, 5, 6));
        const HGDIOBJ h = pen->GetSafeHandle();
        HGDIOBJ old = c.dc.SelectObject(h);
        delete pen;
        EXPECT_EQ(::GetObjectType(h), static_cast<DWORD>(OBJ_PEN)) << "still selected";
        c.dc.SelectObject(old);
        EXPECT_EQ(::GetObjectType(h), 0u);
    }
    // Looked up here, freed by another thread.
    {
        auto* pen = new CPen(PS_SOLID, 2, RGB(7, 8, 9));
        const HGDIOBJ h = pen->GetSafeHandle();
        EXPECT_EQ(::GetObjectType(h), static_cast<DWORD>(OBJ_PEN));
        std::thread([pen] { delete pen; }).join();
        EXPECT_EQ(::GetObjectType(h), 0u);
    }
}

LOGFONTW KeptLook(const wchar_t* face, int height, int weight)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    SetLogFontFaceName(lf, face);
    return lf;
}

// The characters at 22-pixel steps, drawn as one run with advances or each alone.
std::vector<BYTE> KeptDrawn(const LOGFONTW& lf, const std::wstring& s, bool asRun)
{
    Canvas c(200, 40);
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* old = c.dc.SelectObject(&font);
    c.dc.SetBkMode(TRANSPARENT);
    if (asRun) {
        std::vector<INT> dx(s.size(), 22);
        c.dc.ExtTextOut(4, 6, 0, nullptr, s.c_str(), static_cast<UINT>(s.size()), dx.data());
    } else {
        for (size_t i = 0; i < s.size(); ++i)
            c.dc.TextOut(4 + 22 * static_cast<int>(i), 6, &s[i], 1);
    }
    c.dc.SelectObject(old);
    return c.Bytes();
}

TEST(KeptState, ARunInksItsOwnFontsGlyphsAfterOtherFonts)
{
    // Faces whose glyphs of the same characters differ, the same characters
    // in each, drawn one font after another and back again.
    const LOGFONTW looks[] = {
        KeptLook(L"MS Gothic", -20, FW_NORMAL),
        KeptLook(L"MS Mincho", -20, FW_NORMAL),
        KeptLook(L"MS PGothic", -14, FW_BOLD),
        KeptLook(L"Arial", -18, FW_NORMAL),
    };
    const std::wstring text = L"AB\u96fb\u52d5g7";
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 4; ++i) {
            const LOGFONTW& lf = looks[round == 0 ? i : 3 - i];
            const std::vector<BYTE> alone = KeptDrawn(lf, text, false);
            EXPECT_EQ(KeptDrawn(lf, text, true), alone) << "round " << round << ", font " << (round == 0 ? i : 3 - i);
        }
    }
}

// What a device holds after drawing texts in turn: each text as plain text,
// as a run at advances, and its extent.
struct TextsDrawn {
    std::vector<std::vector<BYTE>> pictures;
    std::vector<int> widths;
    bool operator==(const TextsDrawn&) const = default;
};

TextsDrawn DrawInTurn(const std::vector<std::wstring>& texts, const std::vector<LOGFONTW>& looks)
{
    TextsDrawn out;
    for (size_t i = 0; i < texts.size(); ++i) {
        Canvas c(420, 40);
        CFont font;
        font.CreateFontIndirect(&looks[i % looks.size()]);
        CFont* old = c.dc.SelectObject(&font);
        c.dc.SetBkMode(TRANSPARENT);
        const std::wstring& s = texts[i];
        c.dc.TextOut(2, 2, s.c_str(), static_cast<int>(s.size()));
        std::vector<INT> dx(s.size(), 6);
        c.dc.ExtTextOut(2, 20, 0, nullptr, s.c_str(), static_cast<UINT>(s.size()), dx.data());
        out.widths.push_back(c.dc.GetTextExtent(s.c_str(), static_cast<int>(s.size())).cx);
        c.dc.SelectObject(old);
        out.pictures.push_back(c.Bytes());
    }
    return out;
}

TEST(KeptState, TextsInTurnDrawAsOnAThreadThatDrewNothing)
{
    // Long after short after long, past the short-text copy, a character
    // beyond the basic plane, nothing: the string and the run's glyphs a
    // thread keeps must hold this text's characters only. Fonts are made and
    // freed per text, so a new font may take a freed one's address.
    const std::vector<std::wstring> texts = {
        L"AB\u96fb\u52d5g7", L"x", std::wstring(70, L'W') + L"i", L"Wi", L"a\U0001F600b", L"", L"\u96fbq",
        std::wstring(64, L'm'), L"m",
    };
    const std::vector<LOGFONTW> looks = {
        KeptLook(L"MS Gothic", -20, FW_NORMAL),
        KeptLook(L"Arial", -9, FW_NORMAL),
        KeptLook(L"MS Mincho", -14, FW_BOLD),
    };
    const TextsDrawn here = DrawInTurn(texts, looks);
    for (size_t i = 0; i < texts.size(); ++i) {
        TextsDrawn fresh;
        std::thread([&] { fresh = DrawInTurn({texts[i]}, {looks[i % looks.size()]}); }).join();
        ASSERT_EQ(fresh.pictures.size(), 1u);
        EXPECT_EQ(here.pictures[i], fresh.pictures[0]) << "text " << i;
        EXPECT_EQ(here.widths[i], fresh.widths[0]) << "text " << i;
    }
}

}  // namespace
