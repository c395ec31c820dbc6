// Every dialog template of the resource scripts, in both languages, built by
// the platform as the program builds it and drawn offscreen: each control's
// text fits the room its control draws it in (measured with the control's
// font and the wrapping its painting uses), and each control that has a text
// shows ink (platform/testing/ShownTexts.h). With KV_DIALOG_SCREENSHOTS
// naming a folder, the pictures are kept there as PNG files for people to
// look at.
#include <gtest/gtest.h>

#include <QImage>
#include <QWidget>

#include "platform/core/CodePage.h"
#include "platform/core/rc/RcScript.h"
#include "platform/testing/ShownTexts.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/Dialog.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef KV_SOURCE_DIR
#error KV_SOURCE_DIR names the source tree
#endif

namespace fs = std::filesystem;

namespace {

// One template built from its text, drawn offscreen and judged.
struct Shot {
    bool created = false;
    KvShownTexts shown;
};

Shot Render(CDialogTemplate t, const std::string& name)
{
    Shot shot;
    // The program registers its own control classes; here an empty frame of
    // the same place stands in for each, so the rest is laid out as shown.
    for (KvDialogItem& item : t.m_items) {
        if (kvwin::FindClass(item.className.str()) != nullptr)
            continue;
        item.className = L"Static";
        item.text.Empty();
        item.style = (item.style & (WS_VISIBLE | WS_DISABLED)) | SS_ETCHEDFRAME;
    }
    // A page of a sheet or a dialog bar is drawn as a window of its own.
    if ((t.m_style & (WS_CHILD | DS_CONTROL)) != 0)
        t.m_style = (t.m_style & ~(WS_CHILD | DS_CONTROL)) | WS_POPUP;
    t.m_style &= ~WS_VISIBLE;
    CDialog dlg;
    shot.created = dlg.CreateIndirect(t, nullptr) != FALSE;
    if (!shot.created)
        return shot;
    kvwin::WndData* d = kvwin::Data(dlg.m_hWnd);
    if (d != nullptr && d->widget != nullptr)
        d->widget->setAttribute(Qt::WA_DontShowOnScreen);
    dlg.ShowWindow(SW_SHOW);
    std::string path;
    if (const char* dir = std::getenv("KV_DIALOG_SCREENSHOTS"); dir != nullptr && *dir != '\0')
        path = std::string(dir) + "/" + name + ".png";
    shot.shown = KvCheckShownTexts(dlg.m_hWnd, path.c_str());
    dlg.DestroyWindow();
    return shot;
}

// The resource scripts of both languages ("ja/KorvaneG_print.rc" ...); each
// is one case, so that the suite's shards share them out.
std::vector<std::string> Scripts()
{
    std::vector<std::string> out;
    const fs::path root = fs::path(KV_SOURCE_DIR) / "resources";
    for (const char* lang : {"ja", "en"})
        for (const auto& entry : fs::directory_iterator(root / lang))
            if (entry.path().extension() == ".rc")
                out.push_back(std::string(lang) + "/" + entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The templates of one script, read whole with the headers it includes.
std::vector<CDialogTemplate> TemplatesOf(const std::string& script)
{
    const fs::path root = fs::path(KV_SOURCE_DIR) / "resources";
    std::string text, expandError;
    EXPECT_TRUE(kvrc::Expand(root / script, script, {root, root / "ids"}, text, expandError)) << expandError;
    std::vector<CDialogTemplate> read;
    std::wstring error;
    EXPECT_TRUE(CDialogTemplate::ParseAll(text, read, &error)) << script << ": " << WideToUtf8(error);
    return read;
}

class DialogTemplates : public testing::TestWithParam<std::string> {};

TEST_P(DialogTemplates, EveryTemplateShowsItsTextsWhole)
{
    const std::string& script = GetParam();
    const std::string lang = script.substr(0, 2);
    const std::string stem = fs::path(script).stem().string();
    for (const CDialogTemplate& t : TemplatesOf(script)) {
        const std::string where = script + " dialog " + std::to_string(t.m_id);
        const Shot shot = Render(t, stem + "-" + std::to_string(t.m_id) + "-" + lang);
        ASSERT_TRUE(shot.created) << where;
        for (const std::string& fault : shot.shown.faults)
            ADD_FAILURE() << where << ": " << fault;
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, DialogTemplates, testing::ValuesIn(Scripts()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(DialogScreenshot, TheScriptsOfBothLanguagesHoldTheirTemplates)
{
    // Every template is read (one named by a word would go unchecked), and
    // both languages have their scripts.
    size_t templates = 0, scripts = 0;
    const fs::path root = fs::path(KV_SOURCE_DIR) / "resources";
    for (const std::string& script : Scripts()) {
        std::string text, expandError;
        ASSERT_TRUE(kvrc::Expand(root / script, script, {root, root / "ids"}, text, expandError)) << expandError;
        kvrc::Script parsed;
        ASSERT_TRUE(kvrc::Parse(text, script, parsed));
        std::vector<CDialogTemplate> read;
        ASSERT_TRUE(CDialogTemplate::ParseAll(text, read));
        EXPECT_EQ(read.size(), parsed.dialogs.size()) << script;
        templates += read.size();
        ++scripts;
    }
    EXPECT_GE(scripts, 200u);
    EXPECT_GE(templates, 500u);
}

// A template of the controls the check must judge, with the font the
// program's dialogs use.
CDialogTemplate Fixture(std::vector<KvDialogItem> items)
{
    CDialogTemplate t;
    t.m_cx = 300;
    t.m_cy = 120;
    t.m_style |= DS_SETFONT;
    t.m_fontFace = L"Meiryo";
    t.m_fontSize = 9;
    t.m_caption = L"Check";
    t.m_items = std::move(items);
    return t;
}

KvDialogItem Item(int id, const wchar_t* cls, DWORD style, const wchar_t* text, int x, int y, int cx, int cy)
{
    KvDialogItem i;
    i.id = id;
    i.className = cls;
    i.style = style | WS_VISIBLE;
    i.text = text;
    i.x = x, i.y = y, i.cx = cx, i.cy = cy;
    return i;
}

TEST(DialogScreenshot, TheCheckSeesCutTextsAndControlsWithoutInk)
{
    const wchar_t* note = L"Do not suppress the zero for a number address";
    // Each case: the controls, then the beginnings of what the check must
    // say, in order.
    const struct {
        std::vector<KvDialogItem> items;
        std::vector<std::string> found;
    } cases[] = {
        // A button too narrow beside one that holds its caption.
        {{Item(10, L"Button", BS_PUSHBUTTON, L"ネットワーク(&W)...", 4, 4, 20, 14),
          Item(11, L"Button", BS_PUSHBUTTON, L"ネットワーク(&W)...", 4, 24, 120, 14)},
         {"control 10 \"ネットワーク(&W)...\" needs "}},
        // A one-line label too narrow, and one lower than its line.
        {{Item(12, L"Static", SS_LEFTNOWORDWRAP, L"A label much wider than its place", 4, 4, 30, 8),
          Item(13, L"Static", SS_LEFT, L"Low", 100, 4, 40, 4)},
         {"control 12 ", "control 13 "}},
        // A wrapping label needs its lines; Japanese wraps between any two
        // characters.
        {{Item(14, L"Static", SS_LEFT, L"alpha beta gamma delta epsilon", 4, 4, 50, 8),
          Item(15, L"Static", SS_LEFT, L"alpha beta gamma delta epsilon", 4, 20, 50, 40),
          Item(16, L"Static", SS_LEFT, L"ネットワークドライブの割り当て", 100, 4, 50, 40)},
         {"control 14 "}},
        // A check box whose style wraps shows its lines; without the style
        // its one line is cut; a wrapping radio button lower than its lines
        // cuts them.
        {{Item(17, L"Button", BS_AUTOCHECKBOX | BS_MULTILINE, note, 4, 4, 98, 26),
          Item(18, L"Button", BS_AUTOCHECKBOX, note, 4, 40, 98, 26),
          Item(19, L"Button", BS_AUTORADIOBUTTON | BS_MULTILINE, note, 120, 4, 98, 26),
          Item(20, L"Button", BS_AUTORADIOBUTTON | BS_MULTILINE, note, 120, 40, 98, 10)},
         {"control 18 ", "control 20 "}},
        // A control running out of the dialog is cut where the dialog ends.
        {{Item(21, L"Static", SS_LEFTNOWORDWRAP, L"Beyond the edge", 260, 4, 80, 8)}, {"control 21 "}},
        // A group box's caption needs its frame's ends beside it.
        {{Item(22, L"Button", BS_GROUPBOX, L"Output options", 4, 4, 40, 30),
          Item(23, L"Button", BS_GROUPBOX, L"Output options", 60, 4, 100, 30)},
         {"control 22 "}},
        // A label under a control drawn over it (a later sibling) shows
        // nothing.
        {{Item(25, L"Static", SS_LEFT, L"Hidden text", 8, 6, 60, 8), Item(24, L"Edit", WS_BORDER, L"", 4, 4, 100, 14)},
         {"control 25 \"Hidden text\" shows no ink"}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Shot shot = Render(Fixture(cases[i].items), "fixture-" + std::to_string(i));
        ASSERT_TRUE(shot.created) << i;
        std::string all;
        for (const auto& f : shot.shown.faults)
            all += f + "\n";
        ASSERT_EQ(shot.shown.faults.size(), cases[i].found.size()) << "case " << i << "\n" << all;
        for (size_t k = 0; k < shot.shown.faults.size(); ++k)
            EXPECT_EQ(shot.shown.faults[k].rfind(cases[i].found[k], 0), 0u) << "case " << i << "\n" << all;
    }
}

TEST(DialogScreenshot, TheCheckSeesColumnHeadsNarrowerThanTheirTexts)
{
    CDialogTemplate t = Fixture({Item(30, L"SysListView32", LVS_REPORT | WS_BORDER, L"", 4, 4, 200, 80)});
    CDialog dlg;
    ASSERT_TRUE(dlg.CreateIndirect(t, nullptr));
    kvwin::Data(dlg.m_hWnd)->widget->setAttribute(Qt::WA_DontShowOnScreen);
    dlg.ShowWindow(SW_SHOW);
    const HWND list = ::GetDlgItem(dlg.m_hWnd, 30);
    const struct {
        const wchar_t* text;
        int width;
    } columns[] = {{L"Device name", 30}, {L"Device name", 120}, {L"装置符号", 20}};
    for (int i = 0; i < static_cast<int>(std::size(columns)); ++i) {
        LVCOLUMN c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH;
        c.pszText = const_cast<wchar_t*>(columns[i].text);
        c.cx = columns[i].width;
        ASSERT_EQ(::SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c)), i);
    }
    const KvShownTexts shown = KvCheckShownTexts(dlg.m_hWnd);
    dlg.DestroyWindow();
    ASSERT_EQ(shown.faults.size(), 2u);
    EXPECT_EQ(shown.faults[0].rfind("list 30 column 0 \"Device name\" needs ", 0), 0u) << shown.faults[0];
    EXPECT_EQ(shown.faults[1].rfind("list 30 column 2 \"装置符号\" needs ", 0), 0u) << shown.faults[1];
}

}  // namespace
