/*
 * Checks how the seal of a drawing turns into a display ID, and how that ID is looked up in a list
 * file, ATC.txt, to name the authenticator. The fixture writes drawings with or without a seal,
 * the tests lay out lists and INIs in the home and Windows folders, and CDLL_FileRw then answers
 * by call or by dialog. Expected IDs come from IdOf, which takes the same code and ID texts past
 * the drawing file. Those folders outlive a test, so TearDown has to empty them of everything a
 * test may have put there.
 */
#include "fileformats/kvfile/AuthenticationSeal.h"
#include "LibraryTestFiles.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>

namespace {

namespace fs = std::filesystem;

// KORVANE_HOME must be set before the tests run, since the result of getenv goes straight into the
// path.
fs::path Home() { return fs::path(std::getenv("KORVANE_HOME")); }
// Where the installation INIs lie, as Windows keeps them in its own folder.
fs::path WindowsFolder() { return fs::path(KvNativePath(KvWindowsFolder())); }

void WriteText(const fs::path& path, const std::string& text)
{
    // An ofstream does not create folders, and the INIs and lists go into nested ones.
    fs::create_directories(path.parent_path());
    // Binary mode keeps the "\r\n" as given. Opening truncates, so a second call replaces the
    // file, and the temporary stream closes before the library reads it.
    std::ofstream(path, std::ios::binary) << text;
}

// Keeps the low byte of each character, which is enough for display IDs because they are plain
// ASCII.
std::string Narrow(const CString& text)
{
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i)
        out += static_cast<char>(text[i]);
    return out;
}

class AuthenticationTest : public ::testing::Test {
protected:
    ScratchFolder folder;
    // Built from folder, so it has to stay declared after it.
    CString path = folder.File("SEALED.ZMN");
    CDLL_FileRw rw;

    void TearDown() override
    {
        // A leftover "Dizu.exe", INI or list would change which list the next test finds. Names
        // that do not exist are skipped by remove_all without an error.
        for (const char* name : {"ATC.txt", "ZUDODO40.INI", "ZUDodoLt.INI", "Dizu.exe", "inst", "lists"}) {
            fs::remove_all(Home() / name);
            fs::remove_all(WindowsFolder() / name);
        }
    }

    // A drawing sealed with the code and ID; unsealed when id is null.
    void MakeDrawing(const wchar_t* code, const wchar_t* id)
    {
        ZbnHeader h = NewHeader(rw);
        SetFixed(h.drawingName, L"盤配線図");
        if (id) {
            h.authenticated = 1;
            SetFixed(h.authenticationCode, code);
            SetFixed(h.authenticationId, id);
        }
        ASSERT_EQ(rw.ZbnDataCreate(path, &h), 1);
    }
    static CString IdOf(const wchar_t* code, const wchar_t* id, const wchar_t* key = kDefaultSealKey)
    {
        // Only the two seal texts are filled in, so the expected ID cannot depend on the drawing
        // name or any other header field.
        ZbnHeader h{};
        SetFixed(h.authenticationCode, code);
        SetFixed(h.authenticationId, id);
        return DisplayIdOf(SealTextOf(h), key);
    }
};

TEST_F(AuthenticationTest, TheDisplayIdHasItsFormAndDependsOnlyOnTheSeal)
{
    const CString id = IdOf(L"0123456789", L"AB1234");
    ASSERT_EQ(id.GetLength(), 18);
    for (int i = 0; i < 18; ++i) {
        const int c = id[i];
        if (i == 6 || i == 11)
            EXPECT_TRUE(std::isxdigit(c) && !std::islower(c)) << i;
        else
            EXPECT_TRUE(std::isalnum(c)) << i;
    }
    EXPECT_EQ(IdOf(L"0123456789", L"AB1234"), id);
    EXPECT_NE(IdOf(L"0123456789", L"AB1235"), id);
    EXPECT_NE(IdOf(L"0123456789", L"AB1234", L"AnotherSealKey16"), id);
    EXPECT_EQ(IdOf(L"0123456789", L"AB999"), CString());  // 15 characters

    BYTE seal[10] = {0xF0, 1, 2, 3, 4, 5, 'A', '7', 0x0F, 0x27};  // 9999
    EXPECT_TRUE(IsSealBlock(seal));
    seal[8] = 0x10;  // 10000
    EXPECT_FALSE(IsSealBlock(seal));
    // The number is stored low byte first: 0x0F, 0x27 is 0x270F = 9999, and 0x10 made it 10000.
    // With 0 it is 0x2700 = 9984, in range again, so only the '-' can make the next check fail.
    seal[8] = 0;
    seal[7] = '-';
    EXPECT_FALSE(IsSealBlock(seal));
    EXPECT_TRUE(IsSealChar(L'z'));
    EXPECT_FALSE(IsSealChar(L'ｚ'));
}

TEST_F(AuthenticationTest, TheListNamesTheAuthenticatorWhateverTheSeparator)
{
    MakeDrawing(L"0123456789", L"AB1234");
    const std::string id = Narrow(IdOf(L"0123456789", L"AB1234"));
    for (const char* separator : {"\t", ",", " "}) {
        // The line holding the ID alone must not end the search, as the name stands on the line
        // after it. The name has a space of its own, which must survive when the separator is a
        // space too.
        WriteText(Home() / "ATC.txt", "XXXXXXXXXXXXXXXXXX\tSomeone else\r\n" + id + "\r\n" + id + separator +
                                          "Ota Ichiro\r\n");
        CString shown = L"old";
        CString who = L"old";
        ASSERT_EQ(rw.GetAuthenticationInfomation(path, shown, who), 1);
        EXPECT_EQ(Narrow(shown), id);
        EXPECT_EQ(who, CString(L"Ota Ichiro")) << separator;
    }
    fs::remove(Home() / "ATC.txt");
    CString shown;
    CString who = L"old";
    // A missing list is no failure: the call still returns 1 and the old name is cleared.
    ASSERT_EQ(rw.GetAuthenticationInfomation(path, shown, who), 1);
    EXPECT_EQ(who, CString());
}

TEST_F(AuthenticationTest, UnsealedDrawingsAndShortSealsGiveNoId)
{
    MakeDrawing(nullptr, nullptr);
    CString shown = L"old";
    CString who = L"old";
    EXPECT_EQ(rw.GetAuthenticationInfomation(path, shown, who), 0);
    EXPECT_EQ(shown, CString(L"old"));
    EXPECT_EQ(rw.GetAuthenticationInfomation(folder.File("MISSING.ZMN"), shown, who), 0);

    // An empty ID matches no line, even though every line begins with it.
    MakeDrawing(L"0123456789", L"AB999");
    WriteText(Home() / "ATC.txt", "anything\tSomeone\r\n");
    // The result tells whether the drawing is sealed, not whether the seal yields an ID, so it is
    // 1 here with both texts empty.
    ASSERT_EQ(rw.GetAuthenticationInfomation(path, shown, who), 1);
    EXPECT_EQ(shown, CString());
    EXPECT_EQ(who, CString());
}

TEST_F(AuthenticationTest, TheListIsFoundThroughTheInstallationInis)
{
    MakeDrawing(L"ABCDEF0123", L"Q71000");
    const std::string id = Narrow(IdOf(L"ABCDEF0123", L"Q71000"));
    const std::string inst = (Home() / "inst").string() + "/";
    // The three lists give the same ID different names, so the name that comes back tells which
    // list was read.
    WriteText(Home() / "lists" / "light" / "ATC.txt", id + "\tLight List\r\n");
    WriteText(Home() / "lists" / "main" / "ATC.txt", id + "\tMain List\r\n");
    WriteText(Home() / "ATC.txt", id + "\tProgram Folder\r\n");
    CString shown;
    CString who;

    // An installation INI in the program folder is not the one Windows keeps.
    WriteText(Home() / "ZUDodoLt.INI", "[SourceDir]\r\nPath=" + inst + "\r\n");
    WriteText(Home() / "inst" / "korvanelt" / "korvane.ini",
              "[SystemDir]\r\nATC_PATH=" + (Home() / "lists" / "light").string() + "\r\n");
    ASSERT_EQ(rw.GetAuthenticationInfomation(path, shown, who), 1);
    EXPECT_EQ(who, CString(L"Program Folder"));
    fs::remove(Home() / "ZUDodoLt.INI");

    // No "Dizu.exe": the light installation; without entries, the program folder.
    WriteText(WindowsFolder() / "ZUDodoLt.INI", "[SourceDir]\r\nPath=\r\n");
    ASSERT_EQ(rw.GetAuthenticationInfomation(path, shown, who), 1);
    EXPECT_EQ(who, CString(L"Program Folder"));
    // Path now leads to inst/korvanelt/korvane.ini, and the ATC_PATH in it to the light list,
    // which wins over the one in the program folder.
    WriteText(WindowsFolder() / "ZUDodoLt.INI", "[SourceDir]\r\nPath=" + inst + "\r\n");
    ASSERT_EQ(rw.GetAuthenticationInfomation(path, shown, who), 1);
    EXPECT_EQ(who, CString(L"Light List"));

    // The empty file is enough to switch the lookup to ZUDODO40.INI and the Korvane folder,
    // although ZUDodoLt.INI is still there.
    WriteText(Home() / "Dizu.exe", "");
    WriteText(WindowsFolder() / "ZUDODO40.INI", "[SourceDir]\r\nPath=" + inst + "\r\n");
    WriteText(Home() / "inst" / "Korvane" / "Korvane.ini",
              "[SystemDir]\r\nATC_PATH=" + (Home() / "lists" / "main").string() + "/\r\n");
    ASSERT_EQ(rw.GetAuthenticationInfomation(path, shown, who), 1);
    EXPECT_EQ(who, CString(L"Main List"));

    // The key is a setting of the product INI.
    WriteText(Home() / "inst" / "Korvane" / "Korvane.ini",
              "[SystemDir]\r\nATC_KEY=AnotherSealKey16\r\n");
    // The lists hold the ID made with the default key. With the new key the ID differs, matches no
    // line, and the name comes back empty.
    ASSERT_EQ(rw.GetAuthenticationInfomation(path, shown, who), 1);
    EXPECT_EQ(shown, IdOf(L"ABCDEF0123", L"Q71000", L"AnotherSealKey16"));
    EXPECT_EQ(who, CString());
}

TEST_F(AuthenticationTest, TheDialogShowsTheSealAndHidesAnUnknownAuthenticator)
{
    MakeDrawing(L"0123456789", L"AB1234");
    const CString id = IdOf(L"0123456789", L"AB1234");
    WriteText(Home() / "ATC.txt", Narrow(id) + "\tOta Ichiro\r\n");
    const HINSTANCE callers = AfxGetResourceHandle();
    struct Shown {
        CString caption, file, drawing, id, who;
        bool whoVisible = false;
    } shown;
    CScriptedUser user;
    // Runs while the dialog is open and copies the texts out, since its controls are gone once
    // Authentication returns. The click on OK ends the dialog.
    auto capture = [&](CDialogDriver& d) {
        shown.caption = d.Caption();
        shown.file = d.Text(1009);
        shown.drawing = d.Text(1011);
        shown.id = d.Text(1013);
        shown.who = d.Text(1015);
        shown.whoVisible = d.IsVisible(1015);
        EXPECT_EQ(AfxGetResourceHandle(), KvModuleHandle(L"KVFILE"));
        d.Click(IDOK);
    };
    user.OnDialog(132, capture);
    rw.Authentication(path, 1);
    EXPECT_EQ(shown.caption, CString(L"Authentication ID confirmation"));
    EXPECT_EQ(shown.file, path);
    EXPECT_EQ(shown.drawing, CString(L"盤配線図"));
    EXPECT_EQ(shown.id, id);
    EXPECT_EQ(shown.who, CString(L"Ota Ichiro"));
    EXPECT_TRUE(shown.whoVisible);
    EXPECT_EQ(AfxGetResourceHandle(), callers);

    MakeDrawing(nullptr, nullptr);
    // whoVisible is still true from the sealed drawing, so the check for false also shows that
    // capture ran again.
    for (int english : {1, 0}) {
        user.OnDialog(132, capture);
        rw.Authentication(path, english);
        EXPECT_EQ(shown.id, CString(english ? L"Un-authentication" : L"認証されていません"));
        EXPECT_FALSE(shown.whoVisible);
    }
    EXPECT_EQ(user.DialogsRun().size(), 3u);
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}

}  // namespace
