// The dictionary import dialog: the file sample, the column types and the
// remembered choices.
#include <gtest/gtest.h>

#include "platform/core/ResourceTable.h"
#include "platform/core/files/Path.h"
#include "platform/core/system/AppProfile.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "settings/ImportLangDicDialog.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
// Key under which scripts are registered for the import dialog; it has to match the id the dialog
// is shown with.
constexpr UINT kImportDialog = 138;
constexpr const wchar_t* kSection = L"IMPORT_LANGDIC";

using Rows = std::vector<std::vector<CString>>;

// Fixture with a folder for sample files and a cleared profile section. Some tests call ReadSample
// directly on a dialog that is never shown; the others show it modally and act on it from a script
// registered beforehand.
class ImportLangDicTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        // KORVANE_HOME must be set for the run, as its value goes straight into the path.
        m_root = fs::path(std::getenv("KORVANE_HOME")) / "langdic";
        fs::create_directories(m_root);
        // A null entry name deletes the whole section, so no remembered column types or skip count
        // reach the test.
        m_profile.WriteProfileString(kSection, nullptr, nullptr);
    }
    void TearDown() override
    {
        m_profile.WriteProfileString(kSection, nullptr, nullptr);
        fs::remove_all(m_root);
        KvSetResourceLanguage(0);
    }
    // Writes the bytes unchanged: binary mode keeps line ends and zero bytes as given. The stream
    // closes on return, so the caller gets the path of a finished file. Using a name again
    // replaces the old content.
    CString File(const char* name, const std::string& bytes)
    {
        std::ofstream out(m_root / name, std::ios::binary);
        out << bytes;
        return KvProgramPath((m_root / name).string());
    }
    // Copies just the first m_nSampleRows rows, each with its own number of fields, so rows of
    // different length can be compared exactly.
    static Rows Sample(const CImportLangDicDialog& d)
    {
        Rows rows;
        for (int r = 0; r < d.m_nSampleRows; ++r) {
            std::vector<CString> row;
            for (INT_PTR i = 0; i < d.m_sampleRows[r].GetSize(); ++i)
                row.push_back(d.m_sampleRows[r][i]);
            rows.push_back(row);
        }
        return rows;
    }
    // The cast is unchecked and holds only for scripts registered under the import dialog's id.
    static CImportLangDicDialog& Dlg(CDialogDriver& d) { return *static_cast<CImportLangDicDialog*>(d.Dialog()); }
    // Picks a type for a row of the row-order list as the user does.
    static void ChooseType(CImportDicList& list, int row, int type)
    {
        // The first click gives the list its own copy of the font, which
        // may change the row height: click once where nothing opens.
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        CRect r;
        // Measured after the first click, since a changed row height would move the target of the
        // next one.
        list.GetItemRect(row, &r, LVIR_BOUNDS);
        // Five pixels into the second column, where a click opens the type editor.
        const int x = r.left + list.GetColumnWidth(0) + 5;
        list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, r.top + 2));
        CComboBox* combo = list.GetEditor();
        ASSERT_NE(combo, nullptr);
        // The list index equals the type number. SetCurSel sends no notification of its own, so
        // the selection message has to be sent by hand for the list to act on it.
        combo->SetCurSel(type);
        list.SendMessage(WM_COMMAND, MAKEWPARAM(CImportDicList::kTypeCommand, CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(combo->m_hWnd));
    }
    // The type of a row is kept in its item data: 1 is main, 2 is sub and 0 is unassigned, shown
    // as dashes.
    static std::vector<int> Types(CImportDicList& list)
    {
        std::vector<int> types;
        for (int i = 0; i < list.GetItemCount(); ++i)
            types.push_back(static_cast<int>(list.GetItemData(i)));
        return types;
    }
    static std::vector<CString> Column(CListCtrl& list, int col)
    {
        std::vector<CString> texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.push_back(list.GetItemText(i, col));
        return texts;
    }

    fs::path m_root;
    // Separate from the dialog's own choice of profile; a test hands it over through m_pProfile
    // before DoModal.
    CAppProfile m_profile{L"KorvaneG"};
};

TEST_F(ImportLangDicTest, TheSampleFollowsTheFilesSeparatorsAndEncoding)
{
    std::string sixLines;
    for (int i = 1; i <= 6; ++i)
        sixLines += "l" + std::to_string(i) + ",v\r\n";
    std::string twenty;
    // Four rows more than a sample may hold, numbered from 0 so that the last one kept can be
    // recognised.
    for (int i = 0; i < 20; ++i)
        twenty += "r" + std::to_string(i) + "\n";
    // UTF-16LE with its mark: "a<TAB>b" and "c".
    const std::string utf16("\xFF\xFE" "a\0\t\0b\0\r\0\n\0c\0\r\0\n\0", 18);
    struct Case {
        const char* name;
        std::string bytes;
        int skip;
        Rows expected;
    };
    // An empty last field survives after a comma but not after a tab, so "x," gives two fields and
    // "x" with a tab gives one. Doubled quotes inside a quoted field become one. Skipping 5 of 6
    // lines leaves only l6.
    const Case cases[] = {
        {"csv quoting", "\"a,b\",c\r\nx,\r\n\"say \"\"hi\"\"\",z\r\n", 0,
         {{L"a,b", L"c"}, {L"x", L""}, {L"say \"hi\"", L"z"}}},
        {"tabs drop an empty last field", "x\t\r\na\tb\r\n", 0, {{L"x"}, {L"a", L"b"}}},
        {"skip", sixLines, 5, {{L"l6", L"v"}}},
        {"sixteen rows at most", twenty, 0, {}},
        {"utf-16 with tabs", utf16, 0, {{L"a", L"b"}, {L"c"}}},
        {"system code page", "\x93\xFA\x96\x7B,\x8E\xE5\r\n", 0, {{L"\u65E5\u672C", L"\u4E3B"}}},
    };
    for (const Case& c : cases) {
        CImportLangDicDialog dialog;
        dialog.m_strFilePath = File("sample.txt", c.bytes);
        dialog.m_nSkipRows = c.skip;
        dialog.ReadSample();
        // This case has no expected rows in the table; it is judged by the count and by the last
        // row, where index 15 must hold r15.
        if (std::string(c.name) == "sixteen rows at most") {
            ASSERT_EQ(dialog.m_nSampleRows, 16) << c.name;
            EXPECT_EQ(dialog.m_sampleRows[15][0], CString(L"r15"));
        } else {
            EXPECT_EQ(Sample(dialog), c.expected) << c.name;
        }
    }
    // A file that cannot be found yields an empty sample, not a failure the caller has to handle.
    CImportLangDicDialog missing;
    missing.m_strFilePath = KvProgramPath((m_root / "none.txt").string());
    missing.ReadSample();
    EXPECT_EQ(missing.m_nSampleRows, 0);
}

TEST_F(ImportLangDicTest, TheRowOrderListHasTwoToTenRows)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<CString> contents;
    };
    // The first line is skipped by default, so the second one decides the rows. Their number is
    // held between two and ten: one field is filled up with an empty row, twelve are cut after the
    // tenth, and no file still gives two.
    const Case cases[] = {
        {"one field", "head\r\nonly\r\n", {L"only", L""}},
        {"twelve fields", "head\r\n1,2,3,4,5,6,7,8,9,10,11,12\r\n",
         {L"1", L"2", L"3", L"4", L"5", L"6", L"7", L"8", L"9", L"10"}},
        {"no file", "", {L"", L""}},
    };
    for (const Case& c : cases) {
        CScriptedUser user;
        user.OnDialog(kImportDialog, [&](CDialogDriver& d) {
            CImportDicList& list = Dlg(d).m_listRowOrder;
            EXPECT_EQ(Column(list, 2), c.contents) << c.name;
            EXPECT_EQ(Column(list, 0)[0], CString(L"1")) << c.name;
            EXPECT_EQ(Column(list, 1)[0], CString(L"Main")) << c.name;
            EXPECT_EQ(Column(list, 1)[1], CString(L"Sub")) << c.name;
            d.Click(IDCANCEL);
        });
        CImportLangDicDialog dialog;
        // Set before DoModal, because the dialog reads its remembered choices when it opens.
        dialog.m_pProfile = &m_profile;
        // Empty bytes stand for a path with no file behind it, not for an empty file.
        dialog.m_strFilePath = c.bytes.empty() ? KvProgramPath((m_root / "none.txt").string()) : File("rows.csv", c.bytes);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL) << c.name;
    }
}

TEST_F(ImportLangDicTest, TypesStayUniqueAndTheSampleShowsTheTypedColumns)
{
    const CString path = File("three.csv", "skip me\r\nm,s,n\r\nm2,s2,n2\r\n");
    CScriptedUser user;
    user.OnDialog(kImportDialog, [&](CDialogDriver& d) {
        CImportLangDicDialog& dlg = Dlg(d);
        CImportDicList& list = dlg.m_listRowOrder;
        // With nothing remembered, the first column is main, the second sub and the rest
        // unassigned. One of the three lines is skipped, which leaves two sample rows.
        EXPECT_EQ(Types(list), (std::vector<int>{1, 2, 0}));
        EXPECT_EQ(dlg.m_listSample.GetItemCount(), 2);
        EXPECT_EQ(Column(dlg.m_listSample, 0), (std::vector<CString>{L"m", L"m2"}));
        EXPECT_EQ(Column(dlg.m_listSample, 1), (std::vector<CString>{L"s", L"s2"}));
        EXPECT_EQ(d.Text(1023), CString(L"The following are some data in the CSV file (2 rows)"));

        // "Sub" for the third column takes it from the second.
        ChooseType(list, 2, 2);
        // A type belongs to one column at a time, so the second column falls back to 0 when the
        // third takes sub.
        EXPECT_EQ(Types(list), (std::vector<int>{1, 0, 2}));
        EXPECT_EQ(Column(list, 1)[1], CString(L"-----"));
        EXPECT_EQ(Column(dlg.m_listSample, 1), (std::vector<CString>{L"n", L"n2"}));
        // "Sub" for the main column swaps the two.
        ChooseType(list, 0, 2);
        // The main column took sub from the third, which receives main in exchange: 1, 0, 2
        // becomes 2, 0, 1.
        EXPECT_EQ(Types(list), (std::vector<int>{2, 0, 1}));
        // The sample lists the typed columns in file order, not main first, so m stays in front
        // although it is now the sub column.
        EXPECT_EQ(Column(dlg.m_listSample, 0), (std::vector<CString>{L"m", L"m2"}));
        // "-----" for the main column leaves no main column.
        ChooseType(list, 2, 0);
        EXPECT_EQ(Types(list), (std::vector<int>{2, 0, 0}));
        // The dialog's own array follows the list at once, without waiting for OK.
        EXPECT_EQ(dlg.m_nColTypes[2], 0);

        // Fewer lines skipped: the sample grows, the row order stays.
        d.Select(1025, 0);
        EXPECT_EQ(dlg.m_nSampleRows, 3);
        // Reading the sample again must not reset the types the user has chosen.
        EXPECT_EQ(Types(list), (std::vector<int>{2, 0, 0}));
        d.Click(IDCANCEL);
    });
    CImportLangDicDialog dialog;
    dialog.m_pProfile = &m_profile;
    dialog.m_strFilePath = path;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // Nothing is remembered without a confirmed import.
    EXPECT_EQ(m_profile.GetProfileInt(kSection, L"COLTYPE0", -1), static_cast<UINT>(-1));
}

TEST_F(ImportLangDicTest, DefaultAndImportAskFirstAndOnlyImportRemembers)
{
    // Remembered choices that differ from the defaults in the skip count and in all three types,
    // so that loading them and resetting them can be told apart.
    m_profile.WriteProfileInt(kSection, L"SKIPROWS", 2);
    m_profile.WriteProfileInt(kSection, L"COLTYPE0", 0);
    m_profile.WriteProfileInt(kSection, L"COLTYPE1", 1);
    m_profile.WriteProfileInt(kSection, L"COLTYPE2", 2);
    const CString path = File("d.csv", "a,b,c\r\nd,e,f\r\ng,h,i\r\n");
    CScriptedUser user;
    user.OnDialog(kImportDialog, [&](CDialogDriver& d) {
        CImportLangDicDialog& dlg = Dlg(d);
        EXPECT_EQ(d.Selection(1025), 2);
        EXPECT_EQ(Types(dlg.m_listRowOrder), (std::vector<int>{0, 1, 2}));
        // Answered with No first: the same button must then change nothing.
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(1789);
        EXPECT_EQ(d.Selection(1025), 2);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(1789);
        EXPECT_EQ(user.LastMessageBoxText(), CString(L"Are all the settings returned to the default value?"));
        // The button sets no skipped lines, whereas a dialog with nothing remembered starts with
        // one, so all three lines now appear in the sample.
        EXPECT_EQ(d.Selection(1025), 0);
        EXPECT_EQ(dlg.m_nSampleRows, 3);
        EXPECT_EQ(Types(dlg.m_listRowOrder), (std::vector<int>{1, 2, 0}));
        // The reset affects the open dialog only; the profile keeps the old 2 until the import is
        // confirmed.
        EXPECT_EQ(m_profile.GetProfileInt(kSection, L"SKIPROWS", -1), 2u);

        // With this box cleared, the import replaces the existing data instead of adding to it, so
        // OK asks first.
        d.Check(1016, BST_UNCHECKED);
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        // Declining the question keeps the dialog open, and the remembered types are still the old
        // ones.
        EXPECT_TRUE(d.Dialog()->ContinueModal());
        EXPECT_EQ(user.LastMessageBoxText(), CString(L"All existing data is switched. Is it all right?"));
        EXPECT_EQ(m_profile.GetProfileInt(kSection, L"COLTYPE0", -1), 0u);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    CImportLangDicDialog dialog;
    dialog.m_pProfile = &m_profile;
    dialog.m_strFilePath = path;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_FALSE(dialog.m_bAdd);
    EXPECT_EQ(dialog.m_nSkipRows, 0);
    EXPECT_EQ(m_profile.GetProfileInt(kSection, L"SKIPROWS", -1), 0u);
    // All ten keys are written, not just those of the three columns in the file; columns without a
    // type are stored as 0.
    const UINT expected[10] = {1, 2, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 10; ++i) {
        CString key;
        key.Format(L"COLTYPE%d", i);
        EXPECT_EQ(m_profile.GetProfileInt(kSection, key, -1), expected[i]) << i;
    }
}

}  // namespace
