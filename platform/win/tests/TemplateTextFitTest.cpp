// Dialog units follow the face a template's font is drawn with here, and
// every caption of the resource scripts fits its control in that font.
#include <gtest/gtest.h>

#include "platform/core/rc/RcScript.h"
#include "platform/gdi/FontFaces.h"
#include "platform/win/tests/TextFit.h"

#include <cmath>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

#ifndef KV_SOURCE_DIR
#error KV_SOURCE_DIR names the source tree
#endif

namespace {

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
        ASSERT_TRUE(textfit::CreateTemplateFont(t, font));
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

// Width in dialog units of px pixels, rounded up.
int Dlu(int px, const CSize& base) { return (px * 4 + base.cx - 1) / base.cx; }

TEST(TemplateTextFit, TheCheckFindsCaptionsThatDoNotFitAndOnlyThose)
{
    CDialogTemplate t = WithFont(L"Meiryo", 9);
    const CSize base = t.GetBaseUnits();
    CFont font;
    CDC dc;
    ASSERT_TRUE(textfit::CreateTemplateFont(t, font));
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CFont* old = dc.SelectObject(&font);
    auto width = [&](const wchar_t* s) { return static_cast<int>(dc.GetTextExtent(s, static_cast<int>(wcslen(s))).cx); };
    const int line = base.cy;
    // Each control's width is the text's width plus room (in pixels); its
    // height is in lines.
    const struct {
        int id;
        const wchar_t* cls;
        DWORD style;
        const wchar_t* text;
        const wchar_t* measured;  // what is drawn of text
        int room;
        int lines;
        bool fits;
    } cases[] = {
        {1, L"Button", BS_PUSHBUTTON, L"ネットワーク(&W)...", L"ネットワーク(W)...", 2 * textfit::kPushInset + 2, 2, true},
        {2, L"Button", BS_PUSHBUTTON, L"ネットワーク(&W)...", L"ネットワーク(W)...", 0, 2, false},
        {3, L"Button", BS_AUTOCHECKBOX, L"Enable", L"Enable", textfit::kBoxSpace + 1, 1, true},
        {4, L"Button", BS_AUTORADIOBUTTON, L"Enable", L"Enable", 4, 1, false},
        {5, L"Button", BS_GROUPBOX, L"Options", L"Options", 2, 4, false},
        {6, L"Static", SS_LEFT, L"&Count:", L"Count:", 1, 1, true},
        // Without a mnemonic every ampersand is drawn.
        {7, L"Static", SS_LEFT | SS_NOPREFIX, L"&&&&&&", L"&&&", 1, 1, false},
        {8, L"Static", SS_LEFT, L"&&&&&&", L"&&&", 1, 1, true},
        // A text that wraps must keep its lines inside the control.
        {9, L"Static", SS_LEFT, L"alpha beta gamma delta", L"alpha beta", 1, 1, false},
        {10, L"Static", SS_LEFT, L"alpha beta gamma delta", L"alpha beta", 1, 3, true},
        {11, L"Static", SS_LEFTNOWORDWRAP, L"alpha beta gamma delta", L"alpha beta", 1, 3, false},
        // Japanese wraps between any two characters.
        {12, L"Static", SS_LEFT, L"ネットワークドライブの割り当て", L"ネットワーク", 1, 3, true},
        // Controls whose text is no caption, and texts cut short on purpose.
        {13, L"Static", SS_ICON, L"seal", L"", 0, 1, true},
        {14, L"Button", BS_OWNERDRAW, L"drawn by its owner", L"", 0, 1, true},
        {15, L"Static", SS_LEFT | SS_PATHELLIPSIS, L"C:\\a\\very\\long\\path\\file.kvg", L"", 0, 1, true},
        // Lower than a line (0 lines: 6 dialog units) cuts the text's foot.
        {16, L"Static", SS_LEFT, L"Name:", L"Name:", 1, 0, false},
        {17, L"Button", BS_AUTOCHECKBOX, L"Enable", L"Enable", textfit::kBoxSpace + 1, 0, false},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        KvDialogItem item;
        item.className = c.cls;
        item.style = c.style | WS_CHILD | WS_VISIBLE;
        item.text = c.text;
        item.id = c.id;
        item.x = 4;
        item.y = 4;
        item.cx = Dlu(width(c.measured) + c.room, base);
        item.cy = c.lines > 0 ? (c.lines * line * 8 + base.cy - 1) / base.cy : 6;
        t.m_items.push_back(item);
    }
    dc.SelectObject(old);
    const std::vector<std::string> found = textfit::Overflows(t, "fixture");
    std::string all;
    for (const auto& f : found)
        all += f + "\n";
    for (const auto& c : cases) {
        const std::string tag = "control " + std::to_string(c.id) + " \"";
        EXPECT_EQ(all.find(tag) == std::string::npos, c.fits) << "case " << c.id << "\n" << all;
    }
    // Each finding names where it is, the control and its caption.
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().rfind("fixture: control 2 \"ネットワーク(&W)...\" needs ", 0), 0u) << found.front();
}

TEST(TemplateTextFit, EveryCaptionOfTheResourceScriptsFitsItsControl)
{
    const fs::path root = fs::path(KV_SOURCE_DIR) / "resources";
    const std::vector<fs::path> includes{root, root / "ids"};
    size_t templates = 0, scripts = 0;
    for (const char* lang : {"ja", "en"}) {
        for (const auto& entry : fs::directory_iterator(root / lang)) {
            if (entry.path().extension() != ".rc")
                continue;
            const std::string name = std::string(lang) + "/" + entry.path().filename().string();
            std::string text, expandError;
            ASSERT_TRUE(kvrc::Expand(entry.path(), name, includes, text, expandError)) << expandError;
            ++scripts;
            kvrc::Script script;
            ASSERT_TRUE(kvrc::Parse(text, name, script));
            // A template named by a word would go unchecked.
            EXPECT_EQ(CDialogTemplate::ListIds(text).size(), script.dialogs.size()) << name;
            for (UINT id : CDialogTemplate::ListIds(text)) {
                CDialogTemplate t;
                std::wstring error;
                ASSERT_TRUE(CDialogTemplate::Parse(text, id, t, &error)) << name << ": " << WideToUtf8(error);
                ++templates;
                for (const std::string& overflow : textfit::Overflows(t, name + " dialog " + std::to_string(id)))
                    ADD_FAILURE() << overflow;
            }
        }
    }
    EXPECT_GE(scripts, 20u);
    EXPECT_GE(templates, 60u);
}

}  // namespace
