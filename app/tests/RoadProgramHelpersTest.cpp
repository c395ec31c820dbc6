// The program-wide helpers where the user meets them in the started
// program: a menu item shows the user's shortcut key behind its text; a
// drawing written by a newer program is refused with the version message;
// "Use the present setting as an initial value for a new drawing" seeds the
// next new drawing; a layer file is imported with the fields the user picks.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/PcTable.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownTexts.h"
#include "platform/win/Menu.h"
#include "platform/win/WinApi.h"
#include "settings/LayerTable.h"
#include "view/LentraxView.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

constexpr UINT kRoadHelpersSearchCharacter = 33384;
constexpr UINT kRoadHelpersSearchReplace = 33734;
constexpr UINT kRoadHelpersFileNew = 57600;
constexpr UINT kRoadHelpersVersionMessage = 24548;
const wchar_t kRoadHelpersSeparator[] = L"   \t";

class AppRoadProgramHelpers : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;

    // The text of the item of `command` after its popup of the main bar was
    // opened as the user opens it (the update handlers run then).
    std::wstring ShownMenuText(UINT command)
    {
        const HWND window = Frame()->GetSafeHwnd();
        const HMENU bar = ::GetMenu(window);
        for (int i = 0; i < ::GetMenuItemCount(bar); ++i) {
            const HMENU popup = ::GetSubMenu(bar, i);
            if (popup == nullptr || !KvMenuHoldsCommand(popup, command))
                continue;
            EXPECT_TRUE(KvScriptedMenuHighlight(window, i, 0));
            CScriptedUser::Pump();
            // A nested popup (Edit > Search) tells its owner when it opens,
            // as the user's pointer on its item opens it.
            HMENU holder = popup;
            for (bool deeper = true; deeper;) {
                deeper = false;
                for (int k = 0; k < ::GetMenuItemCount(holder); ++k)
                    if (HMENU sub = ::GetSubMenu(holder, k); sub != nullptr && KvMenuHoldsCommand(sub, command)) {
                        ::SendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(k, FALSE));
                        holder = sub;
                        deeper = true;
                        break;
                    }
            }
            CScriptedUser::Pump();
            wchar_t text[256] = {};
            ::GetMenuString(popup, command, text, 255, MF_BYCOMMAND);
            KvScriptedMenuClose(window);
            CScriptedUser::Pump();
            return text;
        }
        ADD_FAILURE() << "no popup of the bar holds command " << command;
        return {};
    }
    static size_t Count(const std::wstring& text, const std::wstring& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::wstring::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    static CString Loaded(UINT id)
    {
        CString text;
        text.LoadString(id);
        return text;
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadProgramHelpers);

// Search Character carries its default Ctrl+F behind its text; Search and
// Replace Character, which Ctrl+F does not run, shows no key.
// A key the user gives a command replaces the old one in the item's text
// the next time the menu opens; it is never written twice.
TEST_P(AppRoadProgramHelpers, MenuItemsShowTheUsersShortcutKeyOnce)
{
    ASSERT_TRUE(StartProgram(KvMakeThreePageRoadDrawing(dir, "keys.pdn")));
    ASSERT_NE(ActiveView(), nullptr);

    const std::wstring search = ShownMenuText(kRoadHelpersSearchCharacter);
    EXPECT_TRUE(search.ends_with(std::wstring(kRoadHelpersSeparator) + L"Ctrl+F")) << CString(search.c_str()).GetString();
    EXPECT_GT(search.size(), std::wstring(L"   \tCtrl+F").size());
    const std::wstring replace = ShownMenuText(kRoadHelpersSearchReplace);
    EXPECT_EQ(replace.find(L'\t'), std::wstring::npos) << CString(replace.c_str()).GetString();
    EXPECT_FALSE(replace.empty());

    struct Case {
        UINT command;
        WORD key;
        BYTE modifiers;
        const wchar_t* shown;  // behind the separator; null: no key shown
    };
    const Case cases[] = {
        {kRoadHelpersSearchCharacter, 'G', 3, L"Shift+Ctrl+G"},
        {kRoadHelpersSearchCharacter, 0x74, 0, L"F5"},
        {kRoadHelpersSearchReplace, 0x6B, 1, L"Shift++"},
        // Numbering Setting shows the key the user gave it too.
        {33829, 'J', 2, L"Ctrl+J"},
        // A key without a name shows no key, and the item keeps its text.
        {kRoadHelpersSearchReplace, 0x6C, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " key " << c.key);
        const std::wstring before = ShownMenuText(c.command);
        program->m_shortcuts.Assign(static_cast<int>(c.command), c.key, c.modifiers);
        const std::wstring shown = ShownMenuText(c.command);
        if (c.shown == nullptr) {
            EXPECT_EQ(shown, before.substr(0, before.find(kRoadHelpersSeparator)));
            EXPECT_FALSE(shown.empty());
            continue;
        }
        EXPECT_TRUE(shown.ends_with(std::wstring(kRoadHelpersSeparator) + c.shown)) << CString(shown.c_str()).GetString();
        EXPECT_EQ(Count(shown, kRoadHelpersSeparator), 1u) << CString(shown.c_str()).GetString();
        EXPECT_EQ(shown.substr(0, shown.find(kRoadHelpersSeparator)), before.substr(0, before.find(kRoadHelpersSeparator)));
    }
}

// A drawing whose header names a file version newer than the program reads
// is refused with the version message naming that version, and no window
// opens; the newest version that is read opens.
TEST_P(AppRoadProgramHelpers, ADrawingOfANewerFileVersionIsRefusedWithItsVersion)
{
    struct Case {
        const char* name;
        BYTE major, minor;
        bool opens;
    };
    const Case cases[] = {{"newer.pdn", 1, 3, false}, {"newest.pdn", 1, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CString path = KvMakeThreePageRoadDrawing(dir, c.name);
        {
            CFile file;
            ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
            CDLL_Rawfile raw;
            ASSERT_TRUE(raw.ZumenHeaderRead(file));
            raw.m_ZbnHeader.majorVersion = c.major;
            raw.m_ZbnHeader.minorVersion = c.minor;
            ASSERT_TRUE(raw.ZumenHeaderWrite(file));
        }
        user.ClearMessageBoxes();
        ASSERT_TRUE(StartProgram(path));
        if (c.opens) {
            EXPECT_EQ(program->GetOpenDocumentCount(), 1);
            EXPECT_TRUE(user.MessageBoxes().empty()) << user.LastMessageBoxText().GetString();
        } else {
            EXPECT_EQ(program->GetOpenDocumentCount(), 0);
            // Tried at page 1 and again as the command line's last token.
            ASSERT_EQ(user.MessageBoxes().size(), 2u);
            CString expected;
            expected.Format(Loaded(kRoadHelpersVersionMessage), c.major, c.minor);
            for (const auto& box : user.MessageBoxes())
                EXPECT_EQ(box.text, expected);
            EXPECT_NE(expected.Find(L"1.3"), -1) << expected.GetString();
        }
        StopProgram();
    }
}

// File > New > Create New Drawing file > Setting with the box "Use the
// present setting as an initial value for a new drawing" keeps the settings
// in default.zhw of the program folder; the next new drawing starts with
// them, but not with the *DE form, which is no initial value.
TEST_P(AppRoadProgramHelpers, TheSettingsOfANewDrawingSeedTheNextOne)
{
    // The program folder's PLC table, whose models the dialog offers.
    std::filesystem::create_directories(home.Native("PLC"));
    std::filesystem::copy_file(std::filesystem::path(KV_SOURCE_DATA_DIR) / "PLC" / "PcTable.txt",
                               home.Native("PLC") + "/PcTable.txt", std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(CPcTable::Load(CString(home.Native("PLC").c_str())));
    ASSERT_NE(Frame(), nullptr);
    const std::filesystem::path defaults = home.Native("default.zhw");
    ASSERT_FALSE(std::filesystem::exists(defaults));

    auto newDrawing = [&](const wchar_t* name, const std::function<void(CDialogDriver&)>& settings) {
        user.OnDialog(310, [](CDialogDriver& d) {
            d.Check(1031);
            d.Click(IDOK);
        });
        if (settings)
            user.OnDialog(451, settings);
        user.OnDialog(274, [&](CDialogDriver& d) {
            // A drawing without a PLC names its model in the run's language,
            // and every text of the dialog is shown whole.
            wchar_t model[64] = {};
            ::SendMessage(d.Control(1120), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(model));
            EXPECT_STREQ(model, RoadLanguage() == 1033 ? L"None" : L"なし");
            for (const std::string& fault : KvCheckShownTexts(d.Dialog()->GetSafeHwnd()).faults)
                ADD_FAILURE() << fault;
            d.SetText(1119, name);
            d.SetText(1118, CString(dir.path.c_str()));
            if (settings)
                d.Click(1654);
            d.Click(IDOK);
        });
        Frame()->SendMessage(WM_COMMAND, kRoadHelpersFileNew, 0);
        CScriptedUser::Pump();
        CScriptedUser::Pump();
        EXPECT_TRUE(user.UnscriptedDialogs().empty());
        CLentraxView* view = ActiveView();
        return view != nullptr ? view->GetDocument() : nullptr;
    };

    CLentraxDoc* first = newDrawing(L"first", [](CDialogDriver& d) {
        EXPECT_TRUE(d.Select(1177, 5));
        EXPECT_TRUE(d.SetText(1657, L"R-%p"));
        EXPECT_TRUE(d.SetText(2355, L"DE-own"));
        EXPECT_TRUE(d.Check(1516));
        EXPECT_TRUE(d.Check(1658));
        d.Click(IDOK);
    });
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_ZbnHeader.dateForm, 5);
    EXPECT_STREQ(ZbnText(first->m_ZbnHeader.formDE), L"DE-own");
    ASSERT_TRUE(std::filesystem::exists(defaults));
    EXPECT_EQ(std::filesystem::file_size(defaults), 16384u);

    CLentraxDoc* second = newDrawing(L"second", nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    const ZbnHeaderED& seeded = second->m_ZbnHeader;
    EXPECT_EQ(seeded.dateForm, 5);
    EXPECT_STREQ(ZbnText(seeded.referenceDisplay), L"R-%p");
    EXPECT_NE(seeded.hidePunctuation, 0);
    EXPECT_STRNE(ZbnText(seeded.formDE), L"DE-own");
}

// Settings > Layer > Import: a file that defines the colour of all layers
// but the last is no layer file and is refused with its message; a file of
// the current layout gives the layers the fields chosen (here the colours
// alone), and OK hands them to the program's layer table.
TEST_P(AppRoadProgramHelpers, LayerImportRefusesAPartialFileAndTakesTheChosenFields)
{
    ASSERT_TRUE(StartProgram());
    ASSERT_NE(Frame(), nullptr);
    auto layerFile = [&](const char* name, int layers) {
        std::string text;
        for (int n = 0; n < layers; ++n) {
            char section[96];
            std::snprintf(section, sizeof section, "[LAYER_%03d]\r\nCOLOR=%d\r\nNAME=Imported%d\r\nSTYLE=2\r\n", n,
                          5000 + n, n);
            text += section;
        }
        KvWriteTestBytes(dir.Native(name), text);
        return dir.File(name);
    };
    const CString partial = layerFile("partial.ini", 255);
    const CString whole = layerFile("whole.ini", 256);
    const CLayerTable* four = Frame()->GetLayerTableAt(4);
    ASSERT_NE(four, nullptr);
    const CString nameBefore = four->GetName();
    const int styleBefore = four->GetStyle();

    user.QueueFileDialogAnswer(partial);
    user.QueueFileDialogAnswer(whole);
    bool chosen = false;
    user.OnDialog(535, [&](CDialogDriver& d) {
        chosen = true;
        for (int box : {1020, 1940, 1941})
            d.Check(box, BST_UNCHECKED);
        d.Check(1019);
        d.Click(IDOK);
    });
    user.OnDialog(214, [](CDialogDriver& d) {
        d.Click(1656);
        d.Click(IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, 32921, 0);
    CScriptedUser::Pump();
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
    ASSERT_GE(user.MessageBoxes().size(), 2u);
    EXPECT_EQ(user.MessageBoxes()[0].text, Loaded(24843));
    EXPECT_EQ(user.LastMessageBoxText(), Loaded(24845));
    four = Frame()->GetLayerTableAt(4);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->GetColor(), 5004u);
    ASSERT_NE(Frame()->GetLayerTableAt(255), nullptr);
    EXPECT_EQ(Frame()->GetLayerTableAt(255)->GetColor(), 5255u);
    EXPECT_EQ(four->GetName(), nameBefore);
    EXPECT_EQ(four->GetStyle(), styleBefore);
}
