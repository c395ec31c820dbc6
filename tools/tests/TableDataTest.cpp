// The Create Table dialog's table: its keys in the profile and in TBL
// files, the CSV import, the pick-up of a drawn table, and the dialog's
// buttons, Cancel and Create as a user meets them.

#include "commands/tests/CommandTestKit.h"

#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "tools/TableData.h"
#include "tools/TableDataSetDialog.h"
#include "tools/TableImportDialog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// Drives the table data from its free functions up to the dialog that edits it. The profile is the
// state they share: the dialog loads its table from there and stores it there when it closes, so
// many tests run the dialog and then read the profile or open it again. Grid positions count three
// heading rows (column numbers, text origins, item names) and one heading column, so the first
// data cell is (3, 1), and 8 rows by 5 columns make a grid of 11 by 6. Text keys in files and
// profile use the same grid numbers.
class TableDataTest : public ::testing::Test {
protected:
    // Makes an application object only when the process has none, since the profile calls go
    // through it. Passing null for the key removes a whole section, so each test starts from the
    // defaults even if an earlier run stopped before its TearDown.
    void SetUp() override
    {
        if (AfxGetApp() == nullptr) {
            m_own = std::make_unique<CWinApp>(L"KvTableTest");
            m_own->SetRegistryKey(L"KvToolTests");
        }
        app = AfxGetApp();
        app->WriteProfileString(kTableDataSection, nullptr, nullptr);
        app->WriteProfileString(kTableSection, nullptr, nullptr);
        app->WriteProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", 1);
    }
    void TearDown() override
    {
        app->WriteProfileString(kTableDataSection, nullptr, nullptr);
        app->WriteProfileString(kTableSection, nullptr, nullptr);
    }
    // Binary mode keeps the bytes exactly as given: line ends are not translated, and a UTF-16
    // text with its mark reaches the file unchanged.
    static void WriteBytes(const CString& path, const std::string& bytes)
    {
        std::ofstream out(std::string(CStringA(path)), std::ios::binary);
        out << bytes;
    }
    static std::string ReadBytes(const CString& path)
    {
        std::ifstream in(std::string(CStringA(path)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    CommandResourceScope resources;
    // Owns the application only if SetUp had to make it; app below points to whichever one is in
    // use and owns nothing. Members outlive TearDown, so the sections can still be cleared there.
    std::unique_ptr<CWinApp> m_own;
    CWinApp* app = nullptr;
    KvScratchFolder dir;
};

// The same load has two sets of text sizes: 100 and 75 for a file whose section lacks the keys, 60
// and 40 for an empty profile, which a null file name selects. The other defaults are the same for
// both.
TEST_F(TableDataTest, DefaultsDependOnTheSource)
{
    const CString empty = dir.File("empty.tbl");
    WriteBytes(empty, "[TABLE_DATAS]\r\n");
    struct Case {
        const wchar_t* file;
        int titleSize;
        int dataSize;
    };
    for (const Case& c : {Case{empty, 100, 75}, Case{nullptr, 60, 40}}) {
        KvTableDataSet data;
        // Must be set before the load, since missing row heights take this value. Index 10 checked
        // below is the last grid row: 8 data rows after the three heading rows 0 to 2.
        data.minRowHeight = 17;
        KvLoadTableData(c.file, data);
        EXPECT_EQ(data.titleSize, c.titleSize);
        EXPECT_EQ(data.dataSize, c.dataSize);
        EXPECT_EQ(data.titleOn, 1);
        EXPECT_EQ(data.itemNamesOn, 1);
        EXPECT_EQ(data.rows, 8);
        EXPECT_EQ(data.cols, 5);
        EXPECT_EQ(data.widths[5], 100);
        EXPECT_EQ(data.heights[10], 17);
        EXPECT_EQ(data.origins[1], 3);
    }
}

// Saves one table to both targets and reads both back. In the file a line break inside a cell
// becomes a caret and turns into a line break again on loading; in the profile it stays CR LF.
// Widths and heights out of range are replaced on saving: widths 0 and 1000 become 100 and height
// 1000 becomes the minimum of 20, while 40 and 35 are kept.
TEST_F(TableDataTest, AFileKeepsLineBreaksAsMarksAndTheProfileAsTheyAre)
{
    KvTableDataSet data;
    data.Shape(2, 2);
    data.title = L"A^B";
    data.SetText(3, 2, L"first\r\nsecond");
    data.widths[1] = 0;
    data.widths[2] = 1000;
    data.widths[0] = 40;
    data.minRowHeight = 20;
    data.heights[3] = 20;   // not above the minimum
    data.heights[4] = 1000; // too high
    data.heights[2] = 35;
    const CString file = dir.File("table.tbl");
    ASSERT_TRUE(KvSaveTableData(file, data));
    ASSERT_TRUE(KvSaveTableData(nullptr, data));

    // The raw bytes are searched rather than the loaded values, because loading turns the caret
    // back and would hide how the text is stored.
    const std::string bytes = ReadBytes(file);
    EXPECT_NE(bytes.find("TABLE_TEXT_3.2=first^second"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("TABLE_DISP_WIDHT_1=100"), std::string::npos);
    EXPECT_NE(bytes.find("TABLE_DISP_WIDHT_2=100"), std::string::npos);
    EXPECT_NE(bytes.find("TABLE_DISP_WIDHT_0=40"), std::string::npos);
    EXPECT_NE(bytes.find("TABLE_DISP_HEIGHT_2=35"), std::string::npos);
    EXPECT_NE(bytes.find("TABLE_DISP_HEIGHT_3=20"), std::string::npos);
    EXPECT_NE(bytes.find("TABLE_DISP_HEIGHT_4=20"), std::string::npos);
    EXPECT_NE(bytes.find("TITLE=A^B"), std::string::npos);
    // Keys in the order a save writes them.
    EXPECT_LT(bytes.find("TITLE="), bytes.find("ENABLE_TITLE="));
    EXPECT_LT(bytes.find("COLS="), bytes.find("TABLE_DISP_WIDHT_0="));
    EXPECT_LT(bytes.find("TABLE_LMR_2="), bytes.find("TABLE_TEXT_2.1="));
    EXPECT_EQ(app->GetProfileString(kTableDataSection, L"TABLE_TEXT_3.2"), CString(L"first\r\nsecond"));

    for (const wchar_t* source : {static_cast<const wchar_t*>(file), static_cast<const wchar_t*>(nullptr)}) {
        KvTableDataSet back;
        KvLoadTableData(source, back);
        EXPECT_EQ(back.Text(3, 2), CString(L"first\r\nsecond"));
        // The title is never converted.
        EXPECT_EQ(back.title, CString(L"A^B"));
        EXPECT_EQ(back.rows, 2);
        EXPECT_EQ(back.cols, 2);
    }
}

// Loading repairs bad values one by one instead of refusing the file: 80 rows become 50, origin
// code 12 lies outside 0 to 8 and becomes 0, and width -5 becomes 100. The 8 columns are within
// the limit and stay.
TEST_F(TableDataTest, CountsAreLimitedAndOlderWiderCellsStayUnread)
{
    const CString file = dir.File("wide.tbl");
    std::string text = "[TABLE_DATAS]\r\nROWS=80\r\nCOLS=8\r\nTABLE_TEXT_2.8=old\r\nTABLE_TEXT_2.2=kept\r\n"
                       "TABLE_LMR_2=12\r\nTABLE_DISP_WIDHT_3=-5\r\nOTHER=1\r\n";
    WriteBytes(file, text);
    KvTableDataSet data;
    KvLoadTableData(file, data);
    EXPECT_EQ(data.rows, 50);
    EXPECT_EQ(data.cols, 8);
    EXPECT_EQ(data.origins[2], 0);
    EXPECT_EQ(data.widths[3], 100);

    // Narrowing to 5 columns leaves cell 2.8 outside the table. The save writes only the keys of
    // the new shape into the existing file, so the old key survives there, but a later load stops
    // at column 5 and Text(2, 8) is empty.
    data.Shape(3, 5);
    ASSERT_TRUE(KvSaveTableData(file, data));
    // The file keeps what the save does not write.
    EXPECT_EQ(KvGetPrivateProfileString(kTableDataSection, L"TABLE_TEXT_2.8", L"", file), CString(L"old"));
    EXPECT_EQ(KvGetPrivateProfileString(kTableDataSection, L"OTHER", L"", file), CString(L"1"));
    KvTableDataSet back;
    KvLoadTableData(file, back);
    EXPECT_EQ(back.cols, 5);
    EXPECT_EQ(back.rows, 3);
    EXPECT_EQ(back.Text(2, 2), CString(L"kept"));
    EXPECT_EQ(back.Text(2, 8), CString());

    // The lower limits differ: rows may fall to 0, columns only to 1. With no data rows the grid
    // still has its three heading rows. The load goes into a table already filled, so the old
    // counts must be replaced.
    WriteBytes(file, "[TABLE_DATAS]\r\nROWS=-3\r\nCOLS=0\r\n");
    KvLoadTableData(file, back);
    EXPECT_EQ(back.rows, 0);
    EXPECT_EQ(back.cols, 1);
    EXPECT_EQ(back.GridRows(), 3);

    WriteBytes(file, "just text\r\n");
    EXPECT_FALSE(KvIsTableFile(file));
    EXPECT_FALSE(KvIsTableFile(dir.File("missing.tbl")));
}

// A line with an odd number of quotes is continued by the next one. The first input line has one
// quote and takes in the second, giving four cells with CR LF inside the second cell; the last
// line has four quotes and stands alone, its doubled quote read as one. The column count is that
// of the widest line, and shorter lines are not padded: the line with x keeps a single cell.
TEST_F(TableDataTest, CsvLinesJoinAtOddQuotesAndSplitAtCommas)
{
    KvTableCsv csv;
    KvParseTableCsv({L"a,\"two", L"lines\",c,d", L"x", L"\"q\"\"uote\",y"}, csv);
    ASSERT_EQ(csv.lines.size(), 3u);
    EXPECT_EQ(csv.columns, 4);
    ASSERT_EQ(csv.lines[0].size(), 4u);
    EXPECT_EQ(csv.lines[0][1], CString(L"two\r\nlines"));
    EXPECT_EQ(csv.lines[1].size(), 1u);
    EXPECT_EQ(csv.lines[2][0], CString(L"q\"uote"));
    // The preview holds the first three cells of the first line, already without their quotes; the
    // fourth, d, is left out.
    EXPECT_EQ(csv.preview, CString(L"a,two\r\nlines,c"));

    // The same cells from a UTF-16 file with its mark and an 8-bit one.
    const CString wide = dir.File("wide.csv");
    const CString narrow = dir.File("narrow.csv");
    // The first cell is not ASCII, so the two files agree only if each is decoded by its own
    // encoding.
    const std::wstring text = L"\x8868,b\r\n1,2\r\n";
    std::string utf16 = "\xFF\xFE";
    // Each character goes out as two bytes, low byte first, to match the FF FE mark, whatever the
    // size of wchar_t.
    for (wchar_t ch : text) {
        utf16 += static_cast<char>(ch & 0xFF);
        utf16 += static_cast<char>((ch >> 8) & 0xFF);
    }
    WriteBytes(wide, utf16);
    WriteBytes(narrow, WideToCp932(text));
    KvTableCsv a;
    KvTableCsv b;
    ASSERT_TRUE(KvReadTableCsv(wide, a));
    ASSERT_TRUE(KvReadTableCsv(narrow, b));
    ASSERT_EQ(a.lines.size(), 2u);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.lines[0][0], CString(L"\x8868"));
    EXPECT_FALSE(KvReadTableCsv(dir.File("none.csv"), a));
}

TEST_F(TableDataTest, DrawnTextsClusterIntoRowsAndColumns)
{
    struct Case {
        const char* what;
        std::vector<KvPickedText> texts;
        std::vector<std::vector<CString>> cells;
    };
    // In the first case y 108 and 100 differ by 8 and x 109 and 100 by 9, so each pair shares a
    // row or column. In the second, (5, 95) falls on the cell of (0, 100) and moves to the next
    // row, the one found at y 40. In the third, (3, 45) shares the cell of (0, 40), already in the
    // last row, and is lost.
    const Case cases[] = {
        {"rows from the top, columns from the left, 10 units join",
         {{{100, 50}, L"b1"}, {{0, 100}, L"a0"}, {{109, 108}, L"a1"}, {{0, 49.5}, L"b0"}},
         {{L"a0", L"a1"}, {L"b0", L"b1"}}},
        {"a taken cell pushes the text down",
         {{{0, 100}, L"top"}, {{5, 95}, L"pushed"}, {{100, 40}, L"other"}},
         {{L"top", L""}, {L"pushed", L"other"}}},
        {"no free cell below drops it",
         {{{0, 100}, L"one"}, {{0, 40}, L"two"}, {{3, 45}, L"dropped"}},
         {{L"one"}, {L"two"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvClusterTableTexts(c.texts), c.cells) << c.what;

    // Steps of 20 units are too far apart to join, so the 60 texts would give 60 rows; the result
    // stops at the table's limit of 50.
    std::vector<KvPickedText> many;
    for (int i = 0; i < 60; ++i)
        many.push_back({{0, 1000.0 - i * 20}, L"r"});
    EXPECT_EQ(KvClusterTableTexts(many).size(), 50u);
}

// A code packs both directions: code / 3 is bottom, middle or top, and code % 3 is left, center or
// right. R/C is 3 * 1 + 2 = 5 and C/T is 3 * 2 + 1 = 7. An unknown label gives code 0, while a
// code below the range gets the centered format.
TEST_F(TableDataTest, OriginsGiveTheirCellFormats)
{
    EXPECT_EQ(KvTableOriginLabel(5), CString(L"R/C"));
    EXPECT_EQ(KvTableOriginCode(L"C/T"), 7);
    EXPECT_EQ(KvTableOriginCode(L"nonsense"), 0);
    // DT_LEFT and DT_TOP are zero, so left alignment adds no flag, and the top rows differ from
    // plain word-breaking only by DT_NOFULLWIDTHCHARBREAK.
    const UINT expected[9] = {DT_BOTTOM,
                              DT_BOTTOM | DT_CENTER,
                              DT_BOTTOM | DT_RIGHT,
                              DT_VCENTER,
                              DT_VCENTER | DT_CENTER,
                              DT_VCENTER | DT_RIGHT,
                              DT_TOP | DT_NOFULLWIDTHCHARBREAK,
                              DT_TOP | DT_CENTER | DT_NOFULLWIDTHCHARBREAK,
                              DT_TOP | DT_RIGHT | DT_NOFULLWIDTHCHARBREAK};
    for (int code = 0; code < 9; ++code)
        EXPECT_EQ(KvTableOriginFormat(code), expected[code] | DT_WORDBREAK) << code;
    EXPECT_EQ(KvTableOriginFormat(-1), static_cast<UINT>(DT_VCENTER | DT_CENTER | DT_WORDBREAK));
}

// ---- the dialog ----

TEST_F(TableDataTest, CancelKeepsTheEditsForTheNextOpening)
{
    {
        CScriptedUser user;
        user.OnDialog(CTableDataSetDialog::IDD, [](CDialogDriver& d) {
            auto* dlg = static_cast<CTableDataSetDialog*>(d.Dialog());
            EXPECT_EQ(dlg->m_grid.GetRowCount(), 11);
            EXPECT_EQ(dlg->m_grid.GetColumnCount(), 6);
            EXPECT_EQ(d.Text(CTableDataSetDialog::IDC_DATA_SIZE), CString(L"40"));
            d.Check(CTableDataSetDialog::IDC_TITLE_ON);
            d.SetText(CTableDataSetDialog::IDC_TITLE, L"Parts");
            dlg->m_grid.SetItemText(3, 1, L"cell");
            EXPECT_TRUE(dlg->m_grid.IsCellEditable(2, 1));
            // Item names are on by default, so this click turns them off and locks grid row 2,
            // which holds them.
            d.Click(CTableDataSetDialog::IDC_ITEM_NAMES);
            EXPECT_FALSE(dlg->m_grid.IsCellEditable(2, 1));
            d.Click(CTableDataSetDialog::IDC_COL_MINUS);
            d.Click(CTableDataSetDialog::IDC_ROW_MINUS);
            // Sizes out of range do not matter to Cancel.
            d.SetText(CTableDataSetDialog::IDC_DATA_SIZE, L"999");
            d.Click(IDCANCEL);
        });
        CTableDataSetDialog dialog;
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    CScriptedUser user;
    user.OnDialog(CTableDataSetDialog::IDD, [](CDialogDriver& d) {
        auto* dlg = static_cast<CTableDataSetDialog*>(d.Dialog());
        EXPECT_EQ(d.Text(CTableDataSetDialog::IDC_TITLE), CString(L"Parts"));
        EXPECT_TRUE(d.IsEnabled(CTableDataSetDialog::IDC_TITLE));
        EXPECT_EQ(d.Text(CTableDataSetDialog::IDC_DATA_SIZE), CString(L"999"));
        EXPECT_EQ(dlg->m_grid.GetRowCount(), 10);
        EXPECT_EQ(dlg->m_grid.GetColumnCount(), 5);
        EXPECT_EQ(dlg->m_grid.GetItemText(3, 1), CString(L"cell"));
        EXPECT_FALSE(dlg->m_grid.IsCellEditable(2, 3));
        // Create validates the sizes: the dialog stays.
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        d.Click(IDCANCEL);
    });
    // Answers the message that Create raises over the size 999. It has to be queued before
    // DoModal, which does not return until the callback has clicked Cancel.
    user.QueueMessageBoxAnswer(IDOK);
    CTableDataSetDialog dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
}

// Clicks more often than the limits allow in both directions. From 8 rows, 45 clicks would reach
// 53 but stop at 50, a grid of 53 rows with the headings; from 1 column, 52 clicks stop at 50, a
// grid of 51 columns. The 60 removals then stop at one row and one column, a grid of 4 by 2.
TEST_F(TableDataTest, RowAndColumnButtonsKeepToTheirLimits)
{
    CScriptedUser user;
    user.OnDialog(CTableDataSetDialog::IDD, [](CDialogDriver& d) {
        auto* dlg = static_cast<CTableDataSetDialog*>(d.Dialog());
        // One column while the rows grow: each row "+" saves the table first.
        for (int i = 0; i < 5; ++i)
            d.Click(CTableDataSetDialog::IDC_COL_MINUS);
        for (int i = 0; i < 45; ++i)
            d.Click(CTableDataSetDialog::IDC_ROW_PLUS);
        for (int i = 0; i < 52; ++i)
            d.Click(CTableDataSetDialog::IDC_COL_PLUS);
        EXPECT_EQ(dlg->m_grid.GetRowCount(), 53);
        EXPECT_EQ(dlg->m_grid.GetColumnCount(), 51);
        EXPECT_EQ(dlg->m_grid.GetItemText(0, 50), CString(L"50"));
        EXPECT_EQ(dlg->m_grid.GetItemText(1, 50), CString(L"L/C"));
        for (int i = 0; i < 60; ++i) {
            d.Click(CTableDataSetDialog::IDC_ROW_MINUS);
            d.Click(CTableDataSetDialog::IDC_COL_MINUS);
        }
        EXPECT_EQ(dlg->m_grid.GetRowCount(), 4);
        EXPECT_EQ(dlg->m_grid.GetColumnCount(), 2);
        d.Click(IDCANCEL);
    });
    CTableDataSetDialog dialog;
    dialog.DoModal();
    EXPECT_EQ(app->GetProfileInt(kTableDataSection, L"ROWS", 0), 1u);
    EXPECT_EQ(app->GetProfileInt(kTableDataSection, L"COLS", 0), 1u);
}

// A stored table with its own title and size gives the dialog something to forget. Initialize
// brings back the profile defaults, size 40 and a grid of 11 by 6, but carries over the font
// choice ticked just before, which Cancel then stores.
TEST_F(TableDataTest, InitializeForgetsTheTableButNotTheDrawingFontChoice)
{
    KvTableDataSet stored;
    stored.Shape(2, 2);
    stored.title = L"old";
    stored.dataSize = 99;
    ASSERT_TRUE(KvSaveTableData(nullptr, stored));
    CScriptedUser user;
    user.OnDialog(CTableDataSetDialog::IDD, [](CDialogDriver& d) {
        auto* dlg = static_cast<CTableDataSetDialog*>(d.Dialog());
        EXPECT_EQ(d.Text(CTableDataSetDialog::IDC_TITLE), CString(L"old"));
        d.Check(CTableDataSetDialog::IDC_DRAW_FONT);
        d.Click(CTableDataSetDialog::IDC_INITIALIZE);
        EXPECT_EQ(d.Text(CTableDataSetDialog::IDC_TITLE), CString());
        EXPECT_EQ(d.Text(CTableDataSetDialog::IDC_DATA_SIZE), CString(L"40"));
        EXPECT_EQ(dlg->m_grid.GetRowCount(), 11);
        EXPECT_EQ(dlg->m_grid.GetColumnCount(), 6);
        EXPECT_EQ(dlg->m_data.drawFont, 1);
        d.Click(IDCANCEL);
    });
    CTableDataSetDialog dialog;
    dialog.DoModal();
    EXPECT_EQ(app->GetProfileInt(kTableDataSection, L"USE_DRAWFONT", 0), 1u);
}

TEST_F(TableDataTest, ImportAsksThenReplacesTheTable)
{
    const CString big = dir.File("big.csv");
    std::string lines;
    for (int i = 0; i < 51; ++i)
        lines += "a,b\r\n";
    WriteBytes(big, lines);
    const CString parts = dir.File("Parts List.csv");
    // Three lines after joining, since the quoted break keeps the last two physical lines
    // together. The second line has three cells, so the table gets three columns and the shorter
    // lines leave empty cells.
    WriteBytes(parts, "Name,Count\r\nRelay,2,extra\r\n\"Two\r\nlines\",1\r\n");

    CScriptedUser user;
    user.OnDialog(CTableDataSetDialog::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CTableDataSetDialog*>(d.Dialog());
        d.Check(CTableDataSetDialog::IDC_TITLE_ON);
        // 51 lines are refused even with the first as item names.
        dlg->ImportFile(big);
        EXPECT_EQ(user.LastMessageBoxText(),
                  CString(L"Rows=51\nColumns=2\n\nExceeds importable size! \nMax rows=50\nMax columns=50"));
        EXPECT_EQ(dlg->m_grid.GetRowCount(), 11);

        // "No" changes nothing.
        user.OnDialog(CTableImportDialog::IDD, [](CDialogDriver& q) { q.Click(IDCANCEL); });
        dlg->ImportFile(parts);
        EXPECT_EQ(dlg->m_grid.GetColumnCount(), 6);

        user.OnDialog(CTableImportDialog::IDD, [](CDialogDriver& q) {
            EXPECT_EQ(q.Text(CTableImportDialog::IDC_MESSAGE),
                      CString(L"Rows=3\nColumns=3\n\nName,Count\n\nCurrent contents will be replaced with the "
                              L"contents of the file. Is it OK?"));
            q.Check(CTableImportDialog::IDC_FIRST_LINE_NAMES);
            q.Click(IDOK);
        });
        dlg->ImportFile(parts);
        // With the first line taken as item names two data rows remain: 2 + 3 headings make 5 grid
        // rows, and 3 + 1 make 4 columns. The names go to grid row 2, and the title is the file
        // name without its extension.
        EXPECT_EQ(dlg->m_grid.GetRowCount(), 5);
        EXPECT_EQ(dlg->m_grid.GetColumnCount(), 4);
        EXPECT_EQ(dlg->m_grid.GetItemText(2, 1), CString(L"Name"));
        EXPECT_EQ(dlg->m_grid.GetItemText(3, 3), CString(L"extra"));
        EXPECT_EQ(dlg->m_grid.GetItemText(4, 1), CString(L"Two\r\nlines"));
        EXPECT_EQ(dlg->m_grid.GetItemText(4, 3), CString());
        EXPECT_EQ(dlg->m_grid.GetItemText(1, 2), CString(L"L/C"));
        EXPECT_EQ(d.Text(CTableDataSetDialog::IDC_TITLE), CString(L"Parts List"));
        d.Click(IDCANCEL);
    });
    CTableDataSetDialog dialog;
    dialog.DoModal();
    // A result of 0 means the remembered path begins with the scratch folder; -1 would mean it is
    // not in there at all.
    EXPECT_EQ(app->GetProfileString(kTableSection, L"IMPORT_PATH").Find(CString(dir.path.c_str())), 0);
    EXPECT_EQ(app->GetProfileInt(kTableDataSection, L"ROWS", 0), 2u);
}

// The cell is changed between saving and loading, so its old text can only come back from the
// file. The refused file in between must leave the changed text alone. Each file dialog answer is
// queued before the click that opens the dialog.
TEST_F(TableDataTest, SaveAndLoadGoThroughTableFiles)
{
    const CString file = dir.File("kept.TBL");
    const CString other = dir.File("other.txt");
    WriteBytes(other, "nothing of a table\r\n");
    CScriptedUser user;
    user.OnDialog(CTableDataSetDialog::IDD, [&](CDialogDriver& d) {
        auto* dlg = static_cast<CTableDataSetDialog*>(d.Dialog());
        dlg->m_grid.SetItemText(3, 2, L"two\r\nlines");
        user.QueueFileDialogAnswer(file);
        d.Click(CTableDataSetDialog::IDC_SAVE);
        EXPECT_NE(ReadBytes(file).find("TABLE_TEXT_3.2=two^lines"), std::string::npos);
        dlg->m_grid.SetItemText(3, 2, L"changed");
        // A file without a table is refused and names the file.
        user.QueueFileDialogAnswer(other);
        d.Click(CTableDataSetDialog::IDC_LOAD);
        EXPECT_NE(user.LastMessageBoxText().Find(L"other.txt"), -1);
        EXPECT_EQ(dlg->m_grid.GetItemText(3, 2), CString(L"changed"));
        user.QueueFileDialogAnswer(file);
        d.Click(CTableDataSetDialog::IDC_LOAD);
        EXPECT_EQ(dlg->m_grid.GetItemText(3, 2), CString(L"two\r\nlines"));
        d.Click(IDCANCEL);
    });
    CTableDataSetDialog dialog;
    dialog.DoModal();
    EXPECT_EQ(app->GetProfileString(kTableSection, L"DATA_PATH").Find(CString(dir.path.c_str())), 0);
}

// Create closes the dialog with measurements for both directions. m_widestRow is indexed by grid
// column and names the row with the widest text; m_tallestColumn is indexed by grid row and names
// the column with the tallest. The results count differently from the grid: grid row 5 is reported
// as 3, and grid column 3 as 2.
TEST_F(TableDataTest, CreateMeasuresEveryColumnAndRow)
{
    CScriptedUser user;
    user.OnDialog(CTableDataSetDialog::IDD, [](CDialogDriver& d) {
        auto* dlg = static_cast<CTableDataSetDialog*>(d.Dialog());
        dlg->m_grid.SetItemText(5, 2, L"a much wider text");
        dlg->m_grid.SetItemText(4, 3, L"one\r\ntwo\r\nthree");
        dlg->m_grid.SetItemText(1, 3, L"R/T");
        d.Click(IDOK);
    });
    CTableDataSetDialog dialog;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_EQ(dialog.m_widestRow.size(), 6u);
    // Grid row 5 is data row 3.
    EXPECT_EQ(dialog.m_widestRow[2], 3);
    EXPECT_GT(dialog.m_columnRatio[2], 0.0);
    EXPECT_EQ(dialog.m_tallestColumn[4], 2);
    EXPECT_GT(dialog.m_rowRatio[4], 0.0);
    // The text-origin row's label reached the profile as its code.
    EXPECT_EQ(app->GetProfileInt(kTableDataSection, L"TABLE_LMR_3", 0), 8u);
    EXPECT_EQ(app->GetProfileString(kTableDataSection, L"TABLE_TEXT_5.2"), CString(L"a much wider text"));
}

} // namespace
