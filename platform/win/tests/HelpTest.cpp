// Help calls onto installed HTML pages, and the messages for a missing
// help file or page.
#include <gtest/gtest.h>

#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedAttendance.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/Help.h"
#include "platform/win/WinApi.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Builds a small installed help on disk and checks which page each help call ends on. SetUp writes
// three pages into Help\KVDudeviZ, the folder named like m_file without its extension, but writes
// no file at m_file itself. The calls therefore succeed or fail by the pages in that folder.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetResourceLanguage(1033);
        m_help = KvPathCombine(KvProgramFolder(), L"Help");
        // Cleared first, so that a page left by an earlier run cannot make a lookup succeed.
        fs::remove_all(KvNativePath(m_help));
        fs::create_directories(KvNativePath(KvPathCombine(m_help, L"KVDudeviZ")));
        m_file = KvPathCombine(m_help, L"KVDudeviZ.chm");
        for (const wchar_t* page : {L"98789.htm", L"index.html", L"colors.htm"})
            std::ofstream(KvNativePath(KvPathCombine(KvPathCombine(m_help, L"KVDudeviZ"), page))) << "<html/>";
    }
    // The resource language outlives the fixture, so it is put back for the tests that follow.
    void TearDown() override { KvSetResourceLanguage(0); }

    CString Page(const wchar_t* name) const { return KvPathCombine(KvPathCombine(m_help, L"KVDudeviZ"), name); }

    CScriptedUser user;
    CScriptedAttendance nobody{KvAttendance::Unattended};
    CString m_help, m_file;
};

TEST_F(HelpTest, ContextNumbersAndCommandsFindTheirPages)
{
    // data is a number for HH_HELP_CONTEXT and a string pointer or 0 for HH_DISPLAY_TOPIC. An
    // empty page means nothing was found: 98789 has its 98789.htm, 98790 has none. The "#top" is
    // dropped from the page's path, and the "../" topic is refused although it leads back to an
    // existing page.
    struct Case {
        UINT command;
        DWORD_PTR data;
        CString page;
    } cases[] = {
        {HH_HELP_CONTEXT, 98789, Page(L"98789.htm")},
        {HH_HELP_CONTEXT, 98790, CString()},
        {HH_DISPLAY_TOC, 0, Page(L"index.html")},
        {HH_DISPLAY_SEARCH, 0, Page(L"index.html")},
        {HH_DISPLAY_TOPIC, 0, Page(L"index.html")},
        {HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>(L"colors.htm#top"), Page(L"colors.htm")},
        // A topic never leads out of the help folder.
        {HH_DISPLAY_TOPIC, reinterpret_cast<DWORD_PTR>(L"../KVDudeviZ/colors.htm"), CString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(KvHelpPage(m_file, c.command, c.data), c.page);
    }
    ::testing::internal::CaptureStderr();
    EXPECT_NE(HtmlHelp(nullptr, m_file, HH_HELP_CONTEXT, 98789), nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("98789.htm"), std::string::npos);
    EXPECT_EQ(KvLastHelpPage(), Page(L"98789.htm"));
    // No 5.htm was written, so the call gives null.
    EXPECT_EQ(HtmlHelp(nullptr, m_file, HH_HELP_CONTEXT, 5), nullptr);
}

TEST_F(HelpTest, MissingFileOrPageIsSaidInAMessageBox)
{
    const CString gone = KvPathCombine(KvProgramFolder(), L"Nowhere\\Help.chm");
    EXPECT_FALSE(WinHelp(nullptr, gone, HELP_CONTEXT, 65537));
    EXPECT_EQ(user.LastMessageBoxText(), L"The help file could not be found.\n\n'" + gone + L"'");

    // The folder is there but holds no 70000.htm, so the message is about the topic and adds the
    // number to the file's name.
    EXPECT_FALSE(WinHelp(nullptr, m_file, HELP_CONTEXT, 70000));
    EXPECT_EQ(user.LastMessageBoxText(), L"This help topic does not exist.\n\n'" + m_file + L" (70000)'");
    EXPECT_EQ(user.MessageBoxes().back().caption, L"Help");

    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(WinHelp(nullptr, m_file, HELP_CONTEXT, 98789));
    EXPECT_TRUE(WinHelp(nullptr, m_file, HELP_FINDER, 0));
    ::testing::internal::GetCapturedStderr();
    // HELP_FINDER came last, so its index page has replaced 98789.htm.
    EXPECT_EQ(KvLastHelpPage(), Page(L"index.html"));
    // The two boxes are those of the failed calls above; the calls that found a page added none.
    EXPECT_EQ(user.MessageBoxes().size(), 2u);
}

}  // namespace
