// Dialog units follow the face a template's font is drawn with here. (That
// every text of the templates shows whole is checked on the drawn dialogs,
// DialogScreenshotTest.cpp.)
#include <gtest/gtest.h>

#include "platform/core/CodePage.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/FontFaces.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/WinApi.h"

#include <cmath>

namespace {

// The dialog font of a template, as the dialog creates it.
bool CreateTemplateFont(const CDialogTemplate& t, CFont& font)
{
    LOGFONTW lf{};
    lf.lfHeight = -MulDiv(t.m_fontSize > 0 ? t.m_fontSize : 9, 96, 72);
    lf.lfWeight = t.m_fontWeight > 0 ? t.m_fontWeight : FW_NORMAL;
    lf.lfItalic = t.m_fontItalic ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    const std::wstring face = t.m_fontFace.IsEmpty() ? std::wstring(L"MS Shell Dlg") : t.m_fontFace.str();
    for (size_t i = 0; i < face.size() && i + 1 < LF_FACESIZE; ++i)
        lf.lfFaceName[i] = static_cast<WCHAR>(face[i]);
    return font.CreateFontIndirect(&lf) != FALSE;
}

CDialogTemplate WithFont(const wchar_t* face, WORD size, WORD weight = FW_NORMAL)
{
    CDialogTemplate t;
    t.m_cx = 200;
    t.m_cy = 100;
    t.m_fontFace = face;
    t.m_fontSize = size;
    t.m_fontWeight = weight;
    return t;
}

TEST(TemplateTextFit, BaseUnitsAreThoseOfTheFaceTheFontIsDrawnWith)
{
    // A Windows face name measures as the installed face it maps to, not as
    // whatever face the toolkit would fall back to for an unknown name.
    const struct {
        const wchar_t* face;
        WORD size;
        WORD weight;
    } cases[] = {
        {L"Meiryo", 9, FW_NORMAL},      {L"メイリオ", 9, FW_NORMAL}, {L"MS UI Gothic", 9, FW_NORMAL},
        {L"Calibri", 9, FW_NORMAL},     {L"MS Gothic", 9, FW_NORMAL}, {L"MS Shell Dlg", 8, FW_NORMAL},
        {L"Calibri", 12, FW_BOLD},
    };
    for (const auto& c : cases) {
        const std::wstring installed = MapFontFace(c.face);
        const CSize asWritten = WithFont(c.face, c.size, c.weight).GetBaseUnits();
        const CSize asInstalled = WithFont(installed.c_str(), c.size, c.weight).GetBaseUnits();
        EXPECT_EQ(asWritten, asInstalled) << WideToUtf8(c.face) << " " << c.size;

        // Measured as the dialog manager measures: the cell height of the
        // font, the average Latin letter width rounded half up.
        CDialogTemplate t = WithFont(c.face, c.size, c.weight);
        CFont font;
        CDC dc;
        ASSERT_TRUE(CreateTemplateFont(t, font));
        ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
        CFont* old = dc.SelectObject(&font);
        TEXTMETRICW tm{};
        ASSERT_TRUE(dc.GetTextMetrics(&tm));
        const CSize letters = dc.GetTextExtent(L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", 52);
        dc.SelectObject(old);
        EXPECT_EQ(asWritten.cy, tm.tmHeight) << WideToUtf8(c.face);
        EXPECT_EQ(asWritten.cx, static_cast<int>(std::lround(letters.cx / 52.0)))
            << WideToUtf8(c.face) << ": " << letters.cx;
    }
    // A larger font has larger units.
    EXPECT_GT(WithFont(L"Meiryo", 12).GetBaseUnits().cy, WithFont(L"Meiryo", 9).GetBaseUnits().cy);
}

}  // namespace
