// The format dialogs driven by the scripted user: the drawing information
// default dialog over DacInfo.dat, the format property sheet, and the
// reference-area dialog's lists, enabling and colours.

#include "formats/CreateFormatDialog.h"
#include "formats/FormatChangeFontDialog.h"
#include "files/LibraryFileCommands.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/testing/ScratchFolder.h"
#include "formats/FormatPropertySheet.h"
#include "formats/RefAreaDialog.h"
#include "formats/ZubanFuzuiDialogs.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "view/ViewDialogHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// DacInfo.dat is removed before and after each test, so no test finds rows that another one wrote.
// The English resources are chosen because a message text is compared below.
class FormatDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        KvSetApplicationModule(L"KorvaneG");
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvSetResourceLanguage(1033);
        m_dacInfo = KvDrawingInfoFilePath();
        DeleteFile(m_dacInfo);
    }
    void TearDown() override
    {
        DeleteFile(m_dacInfo);
        KvSetResourceLanguage(0);
    }
    // Sends what the grid sends for a typed cell and returns the dialog's verdict. The cell itself
    // does not change, so a test that wants the text in the grid has to set it as well.
    static BOOL Edit(CWnd* dialog, int column, int row, const wchar_t* text)
    {
        return dialog->SendMessage(CGridListCtrl::kCellEdited, MAKELONG(column, row), reinterpret_cast<LPARAM>(text)) !=
               0;
    }
    CString m_dacInfo;
};

TEST_F(FormatDialogs, DefaultDialogChecksKeysAndWritesTheFile)
{
    const std::string seed = "*AB,Maker,Pavix, Inc.\r\n*CD,\"Size, mm\",10\r\n";
    ASSERT_TRUE(KvWriteFileAtomic(KvNativePath(m_dacInfo), seed.data(), seed.size()));
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDOK);
    // The steps are only registered here; they run once the dialog with this template number
    // opens, inside the call that shows it further down.
    user.OnDialog(325, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CZubanFuzuiDefaultDialog*>(d.Dialog());
        // The two entries of the file are filled up with free rows to 32.
        ASSERT_EQ(dialog->m_list.GetItemCount(), 32);
        EXPECT_STREQ(dialog->m_list.GetItemText(1, 1).GetString(), L"Size, mm");
        EXPECT_STREQ(dialog->m_list.GetItemText(31, 0).GetString(), L"*");
        // A system keyword is refused with the message, a duplicate and a
        // bad shape without; a good key, and texts within the header's room.
        EXPECT_FALSE(Edit(dialog, 0, 2, L"*DN"));
        EXPECT_NE(user.LastMessageBoxText().Find(L"*DN"), -1);
        EXPECT_FALSE(Edit(dialog, 0, 2, L"*AB"));
        EXPECT_FALSE(Edit(dialog, 0, 2, L"*1A"));
        // Three keys were refused but only the system keyword raised a message, which used up the
        // single queued answer.
        EXPECT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_TRUE(Edit(dialog, 0, 2, L"*EF"));
        // This text has 31 characters, one more than a description may have; the next one has
        // exactly 30.
        EXPECT_FALSE(Edit(dialog, 1, 2, L"0123456789012345678901234567890"));
        EXPECT_TRUE(Edit(dialog, 1, 2, L"012345678901234567890123456789"));
        // The accepted edits gave only a verdict, so the texts are put into the grid by hand. The
        // description is left empty on purpose.
        dialog->m_list.SetItemText(2, 0, L"*EF");
        dialog->m_list.SetItemText(2, 2, L"new, value");
        d.Click(IDOK);
    });
    KvRunDrawingInfoDefaultDialog(nullptr);
    std::string bytes;
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(m_dacInfo), bytes));
    // The 29 free rows are not written. The empty description leaves two commas in a row, and the
    // comma inside the new value needs no quotes.
    EXPECT_EQ(bytes, "*AB,Maker,Pavix, Inc.\r\n*CD,\"Size, mm\",10\r\n*EF,,new, value\r\n");
}

// The default text has 46 characters, and a header with this tag counts as the old format, whose
// values hold 40. The cut shows in the grid right after the defaults are fetched and again in the
// header after OK.
TEST_F(FormatDialogs, InfoDialogCutsOldFormatDefaultsAndLeavesTheHeaderOnCancel)
{
    const std::string seed = "*AB,Maker,0123456789012345678901234567890123456789012345\r\n";
    ASSERT_TRUE(KvWriteFileAtomic(KvNativePath(m_dacInfo), seed.data(), seed.size()));
    ZbnHeaderED header{};
    std::memset(&header, 0, sizeof header);
    ZbnSetText(header.tag, L"#ZMN");
    CScriptedUser user;
    // Answers the question asked before the defaults replace the rows; with No the grid would keep
    // its free rows.
    user.QueueMessageBoxAnswer(IDYES);
    user.OnDialog(327, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CZubanFuzuiInfoDialog*>(d.Dialog());
        d.Click(1054);
        EXPECT_EQ(dialog->m_list.GetItemText(0, 2).GetLength(), 40);
        EXPECT_EQ(dialog->m_list.GetItemCount(), 32);
        d.Click(IDOK);
    });
    CZubanFuzuiInfoDialog dialog;
    dialog.m_pHeader = &header;
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_STREQ(ZbnText(header.userEntry[0].key).GetString(), L"*AB");
    EXPECT_EQ(ZbnText(header.userEntry[0].value).GetLength(), 40);

    // The second run shows what Cancel leaves behind. The key of entry 1 is emptied first and
    // still comes back as a lone asterisk, because opening the dialog marks the free entries in
    // the header. Entry 0 keeps what the first OK wrote.
    user.OnDialog(327, [&](CDialogDriver& d) { d.Click(IDCANCEL); });
    ZbnSetText(header.userEntry[1].key, L"");
    CZubanFuzuiInfoDialog again;
    again.m_pHeader = &header;
    EXPECT_EQ(again.DoModal(), IDCANCEL);
    EXPECT_STREQ(ZbnText(header.userEntry[1].key).GetString(), L"*");
    EXPECT_STREQ(ZbnText(header.userEntry[0].key).GetString(), L"*AB");
}

TEST_F(FormatDialogs, FormatPropertySheetEditsNameAndPaperAndRefusesLongNames)
{
    CScriptedUser user;
    // This answer is for the message that refuses the long name; the valid name raises none.
    user.QueueMessageBoxAnswer(IDOK);
    user.OnDialog(25549, [&](CDialogDriver& d) {
        EXPECT_STREQ(d.Text(1144).GetString(), L"Old");
        EXPECT_EQ(d.Selection(1042), 0);
        EXPECT_EQ(d.Items(1042).size(), 7u);
        d.SetText(1144, L"01234567890123456789012345678901234567890");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen()) << "a name of 41 characters is refused";
        d.SetText(1144, L"New format");
        // The position in the paper list is the paper code itself, so choosing entry 3 returns
        // code 3.
        d.Select(1042, 3);
        d.Click(IDOK);
    });
    KvFormatProperties properties;
    properties.name = L"Old";
    properties.paperCode = 0;
    ASSERT_TRUE(KvEditFormatProperties(25549, properties));
    EXPECT_STREQ(properties.name.GetString(), L"New format");
    EXPECT_EQ(properties.paperCode, 3);
}

TEST_F(FormatDialogs, RefAreaDialogEnablesByDivisionAndKeepsAnUnlistedColour)
{
    CRefArea area;
    area.columnsOn = 1;
    area.columnCount = 8;
    area.columnLabelKind = 0;
    area.columnFirstNumber = 1;
    area.columnDigits = 2;
    area.rowsOn = 0;
    area.rowLabelKind = 1;
    area.rowFirstLetter = L'C';
    area.rowCount = 0;  // never divided: the dialog starts it at 2
    area.lineColor = RGB(1, 2, 3);
    CScriptedUser user;
    user.OnDialog(334, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CRefAreaDialog*>(d.Dialog());
        EXPECT_EQ(dialog->m_lineColor.GetSelectedColor(), RGB(1, 2, 3));
        // A colour that is not in the list is added as its last entry and selected, so pressing OK
        // without touching it returns the same colour.
        EXPECT_EQ(dialog->m_lineColor.GetCurSel(), dialog->m_lineColor.GetCount() - 1);
        // Columns by number: start number on, start letter off; rows off.
        EXPECT_TRUE(d.IsEnabled(1273));
        EXPECT_FALSE(d.IsEnabled(1271));
        EXPECT_FALSE(d.IsEnabled(1283));
        EXPECT_TRUE(d.IsEnabled(1296));
        // Lower-case letters for the columns keep the position of the letter.
        d.Select(1269, 1);
        EXPECT_EQ(d.Items(1271).front(), L"A");
        // Position 4 is the letter E. Switching to lower case fills the list anew, and the
        // position must survive that or the start letter would jump.
        d.Select(1271, 4);
        d.Select(1269, 2);
        EXPECT_EQ(d.Items(1271).front(), L"a");
        EXPECT_EQ(d.Selection(1271), 4);
        EXPECT_TRUE(d.IsEnabled(1271));
        EXPECT_FALSE(d.IsEnabled(1273));
        // Rows on: their controls follow; both off: only the checks and the
        // skipped letters stay.
        d.Click(1279);
        EXPECT_TRUE(d.IsEnabled(1283));
        EXPECT_TRUE(d.IsEnabled(1288));
        d.Click(1279);
        d.Click(1261);
        EXPECT_FALSE(d.IsEnabled(1296));
        EXPECT_FALSE(d.IsEnabled(1299));
        EXPECT_TRUE(d.IsEnabled(2127));
        EXPECT_TRUE(d.IsEnabled(1261));
        // The columns are switched on again before their count is tried; the rows stay off until
        // OK.
        d.Click(1261);
        d.SetText(1266, L"300");
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen()) << "300 columns are refused";
        d.SetText(1266, L"12");
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvEditReferenceArea(area));
    EXPECT_EQ(area.columnCount, 12);
    EXPECT_EQ(area.columnLabelKind, 2);
    // The start letter comes back in upper case although lower case was chosen: the label kind 2
    // alone carries the case.
    EXPECT_EQ(area.columnFirstLetter, L'E');
    // The rows were off when OK was pressed, yet their values are written back too: the letter C
    // is kept, and the count of 0 returns as 2.
    EXPECT_EQ(area.rowFirstLetter, L'C');
    EXPECT_EQ(area.rowCount, 2);
    EXPECT_EQ(area.rowDigits, 2);
    EXPECT_EQ(area.lineColor, RGB(1, 2, 3));
}

TEST_F(FormatDialogs, CreateFormatRefusesBadNamesAndAsksBeforeOverwriting)
{
    const CString folder = KvProgramFolder();
    const std::string taken = "x";
    // One byte is enough, as the file only has to exist for the question about overwriting to
    // appear.
    ASSERT_TRUE(KvWriteFileAtomic(KvNativePath(folder + L"\\Taken.FTL"), taken.data(), taken.size()));
    CScriptedUser user;
    user.OnDialog(312, [&](CDialogDriver& d) {
        EXPECT_EQ(d.Items(1042).size(), 7u);
        // Each bad name uses up one queued answer for its message, leaves the dialog open and puts
        // the focus back on the name. The list covers the empty name, both path separators, the
        // parent folder, a colon and a wildcard.
        for (const wchar_t* bad : {L"", L"a/b", L"..", L"sub\\name", L"a:b", L"a*b"}) {
            user.QueueMessageBoxAnswer(IDOK);
            d.SetText(1119, bad);
            d.Click(IDOK);
            EXPECT_TRUE(d.IsOpen()) << CStringA(bad).GetString();
            EXPECT_EQ(d.FocusId(), 1119);
        }
        // An existing file is overwritten only after Yes.
        d.SetText(1119, L"Taken");
        d.SetText(1020, L"Title block");
        d.Select(1042, 1);
        // The name was typed without an extension, so the question shows that the dialog adds it
        // before looking for the file. It also stays out of the name returned at the end.
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    CString location = folder, name = L"Untitled", formatName;
    int paper = 0;
    ASSERT_TRUE(KvAskFormatFile(location, name, formatName, paper));
    EXPECT_STREQ(name.GetString(), L"Taken");
    EXPECT_STREQ(formatName.GetString(), L"Title block");
    EXPECT_EQ(paper, 1);
    // The file was placed in the program folder, and the fixture removes only DacInfo.dat.
    DeleteFile(folder + L"\\Taken.FTL");
}

// A format file holding the figures; texts get the face "Old Face".
CString MakeFormatWith(const KvScratchFolder& folder, const char* name, bool withText)
{
    const CString path = folder.File(name);
    // An empty format is created and read back first, so that the headers and the reference area
    // handed to the writer below come from a real file.
    EXPECT_NE(CLibraryFileCommands::CreateFormatFile(path, L"F", 0), 0);
    CObList list;
    CDLL_Rawfile reader(&list);
    SymbolHeader header{};
    SymHeader info{};
    reference ref{};
    CRefArea area;
    UINT count = 0;
    EXPECT_NE(reader.FmtDataRead(path, &header, count, &info, &ref, &area), 0);
    // The line is given a single point, its end; the pen move before it sets the start.
    list.AddTail(new CMovePen(CDoublePoint(0, 0)));
    list.AddTail(new CLine(CDoublePoint(100, 100)));
    if (withText) {
        auto* t = new CText;
        t->SetText(L"T");
        t->m_FontName = L"Old Face";
        list.AddTail(t);
    }
    CDLL_Rawfile writer(&list);
    writer.m_nDrawingType = 1;
    EXPECT_NE(writer.FmtDataWrite(path, &info, &ref, &area, kDrawingTypeV70), 0);
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    return path;
}

// Returns the first face name found among the texts, or an empty string when the format has no
// text with one. The list also holds lines and pen moves, so each figure is tested with a dynamic
// cast.
CString FirstTextFace(const CString& path)
{
    CObList list;
    CDLL_Rawfile reader(&list);
    SymbolHeader header{};
    SymHeader info{};
    reference ref{};
    CRefArea area;
    UINT count = 0;
    reader.FmtDataRead(path, &header, count, &info, &ref, &area);
    CString face;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        auto* t = dynamic_cast<CText*>(static_cast<CObject*>(list.GetNext(pos)));
        if (t != nullptr && face.IsEmpty())
            face = t->m_FontName;
    }
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    return face;
}

// Two formats are listed but only the one with a text is rewritten. The host is told once for each
// rewritten file and once more at the end of the run, which is why the two callbacks are recorded
// separately.
TEST_F(FormatDialogs, BatchFontChangeRewritesOnlyFormatsWithTexts)
{
    KvScratchFolder dir;
    const CString texts = MakeFormatWith(dir, "TEXTS.FTL", true);
    const CString lines = MakeFormatWith(dir, "LINES.FTL", false);
    std::string linesBefore;
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(lines), linesBefore));
    std::vector<CString> changed;
    int allChanged = 0;
    KvFormatFontChangeHost host;
    host.formatChanged = [&](const CString& path) { changed.push_back(path); };
    host.allChanged = [&] { ++allChanged; };

    CScriptedUser user;
    CString face;
    user.OnDialog(677, [&](CDialogDriver& d) {
        EXPECT_FALSE(d.IsEnabled(IDOK));
        // Upper-casing the whole path gives a third answer that differs from the first by case
        // alone, so three chosen files make two entries.
        CString upper = texts;
        upper.MakeUpper();
        // Has to be queued before the click, which opens the file dialog at once.
        user.QueueFileDialogAnswer(std::vector<CString>{texts, lines, upper});
        d.Click(1300);
        EXPECT_EQ(d.Items(2326).size(), 2u) << "the same file in another case is listed once";
        EXPECT_TRUE(d.IsEnabled(IDOK));
        auto* dialog = static_cast<CFormatChangeFontDialog*>(d.Dialog());
        // Without a main frame the font list is empty: the test brings one.
        if (dialog->m_font.GetCount() == 0)
            dialog->m_font.SetItemData(dialog->m_font.AddString(L"Test Face"), 128);
        dialog->m_font.SetCurSel(0);
        // The face is read from the list and not fixed, because the fonts on offer depend on
        // whether a main frame supplied them.
        dialog->m_font.GetLBText(0, face);
        EXPECT_EQ(dialog->m_list.GetCount(), 2);
        EXPECT_EQ(dialog->m_font.GetCurSel(), 0);
        EXPECT_FALSE(face.IsEmpty());
        user.QueueMessageBoxAnswer(IDNO);
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen()) << "No keeps the dialog";
        // A confirmed run needs two answers: Yes to the question, then OK for the message that
        // reports the number of changed files.
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
    });
    CFormatChangeFontDialog dialog(nullptr, host);
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The number in the message counts the rewritten files, not the two in the list.
    EXPECT_NE(user.LastMessageBoxText().Find(L"Changed the 1 files."), -1) << CStringA(user.LastMessageBoxText()).GetString();
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0], texts);
    EXPECT_EQ(allChanged, 1);
    // The face is checked in the file itself, where it replaces the one written by MakeFormatWith.
    EXPECT_EQ(FirstTextFace(texts), face);
    std::string linesAfter;
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(lines), linesAfter));
    EXPECT_EQ(linesAfter, linesBefore) << "a format without texts is not rewritten";

    // Execute with an empty list closes without a question.
    user.ClearMessageBoxes();
    // With an empty list the OK button is disabled, as checked above, so the command is sent to
    // the dialog directly instead of clicking the button.
    user.OnDialog(677, [](CDialogDriver& d) { d.Dialog()->SendMessage(WM_COMMAND, IDOK, 0); });
    CFormatChangeFontDialog empty(nullptr, host);
    EXPECT_EQ(empty.DoModal(), IDOK);
    EXPECT_TRUE(user.MessageBoxes().empty());
}

}  // namespace
