// The comment table page against a drawing the test writes: where its rows
// come from, what it writes when it goes, the new-entry row and the relay
// files.
#include "circuit/EditCommentCoilDlg.h"
#include "circuit/tests/CommentFixture.h"
#include "circuit/tests/CommentPageFixture.h"
#include "circuit/tests/CircuitFixture.h"
#include "common/SpecialReray.h"
#include "controls/GridItem.h"
#include "document/Reference.h"
#include "files/SideFiles.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace {

// Expected texts are loaded from the program's own string resources by number, so the checks
// compare the page with the resource and not with wording copied into the test.
CString Loaded(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

TEST(EditCommentPage, WithoutSideFilesRowsComeFromTheDrawingAndAreWrittenAtClose)
{
    CommentPageDrawing d;
    auto general = d.Page(CommentTableKind::GeneralRelay);
    auto functions = d.Page(CommentTableKind::Function);
    // A Row lists the grid's text columns from column 1 on, because column 0 holds the row's mark.
    // An index here is therefore one less than in GetItemText: L"start^motor" is field 3 of the
    // row and column 4 of the grid.
    const CommentRows expected = {Row({L"X001", L"CR1", L"=A", L"start^motor", L""}),
                                  Row({L"QS R", L"", L"=A", L"soft", L""})};
    EXPECT_EQ(general->GetRows(), expected);
    EXPECT_EQ(general->m_grid.GetRowCount(), 4);  // header, two rows, new entry
    EXPECT_EQ(general->m_grid.GetItemText(3, 0), L"*");
    EXPECT_EQ(general->m_grid.GetItemText(0, 4), Loaded(24490));
    EXPECT_EQ(general->GetStatusText(), L"2" + Loaded(24681) + L" " + Loaded(24732));
    EXPECT_EQ(functions->GetRows(), CommentRows{Row({L"MOV", L"=A", L"move", L""})});

    // Destroying a page is what writes its side file, so both windows have to go before the bytes
    // are read.
    general->DestroyWindow();
    functions->DestroyWindow();
    // Each field is followed by a tab, the last one too, so an empty sub comment shows as a tab
    // right before the line end. The caret in the main comment is written as it stands.
    EXPECT_EQ(KvReadBytes(d.Side(L"CTB")), "X001\tCR1\t=A\tstart^motor\t\r\nQS R\t\t=A\tsoft\t\r\n");
    EXPECT_EQ(KvReadBytes(d.Side(L"FTB")), "MOV\t=A\tmove\t\r\n");

    // The next opening reads the side file, not the drawing.
    KvWriteBytes(d.Side(L"CTB"), "Y9\t\t\tfrom file\t\r\n");
    auto again = d.Page(CommentTableKind::GeneralRelay);
    EXPECT_EQ(again->GetRows(), CommentRows{Row({L"Y9", L"", L"", L"from file", L""})});
    CString format = Loaded(24733), message;
    message.Format(format, static_cast<const wchar_t*>(d.Side(L"CTB")));
    EXPECT_EQ(again->GetStatusText(), L"1" + Loaded(24681) + L" " + message);

    // Read from drawing with keep: rows the drawing does not hold stay, the
    // drawing's rows come after them, and a row of the same address is
    // overwritten.
    again->ReadFromDrawing(TRUE);
    EXPECT_EQ(again->GetRows(), (CommentRows{Row({L"Y9", L"", L"", L"from file", L""}), expected[0], expected[1]}));
    // The file changes while the second page is still open, and the third page reads it on
    // opening. Its X001 row is replaced as a whole, with "OLD" and "user" both gone, and QS R is
    // added after it.
    KvWriteBytes(d.Side(L"CTB"), "X001\tOLD\t\tuser\t\r\n");
    auto third = d.Page(CommentTableKind::GeneralRelay);
    third->ReadFromDrawing(TRUE);
    EXPECT_EQ(third->GetRows(), expected);
}

TEST(EditCommentPage, TypingIntoTheNewEntryRowAddsTheNextOne)
{
    CommentPageDrawing d;
    auto page = d.Page(CommentTableKind::Function);
    ASSERT_EQ(page->m_grid.GetRowCount(), 3);
    page->m_grid.SetItemText(2, 1, L"ADD");
    // SetItemText does not stand for a finished cell edit, so the test sends the grid's
    // end-of-edit notification itself. On it the page turns the row marked * into a data row and
    // appends a new one: 3 rows with the header become 4.
    NMHDR end{page->m_grid.GetSafeHwnd(), CEditCommentCoilDlg::IDC_GRID, static_cast<UINT>(GVN_ENDLABELEDIT)};
    page->SendMessage(WM_NOTIFY, CEditCommentCoilDlg::IDC_GRID, reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(page->m_grid.GetRowCount(), 4);
    EXPECT_EQ(page->m_grid.GetItemText(3, 0), L"*");
    EXPECT_EQ(page->GetStatusText(), L"2" + Loaded(24681));
}

TEST(EditCommentPage, RelayFilesAndTheirFailures)
{
    CommentPageDrawing d;
    auto* relay = new CSpecialReray;
    // The relay's fields do not come in column order: m_T2 fills the first column and m_T1 the
    // second.
    relay->m_T1 = L"ON";
    relay->m_T2 = L"SM400";
    relay->m_T3 = L"always";
    SrcList(d.doc).AddTail(relay);
    auto special = d.Page(CommentTableKind::SpecialRelay);
    EXPECT_EQ(special->GetRows(), CommentRows{Row({L"SM400", L"ON", L"always", L""})});

    const CString src = d.folder.File("out.src");
    // A quote inside a field is doubled on export. The text sub "q" therefore ends in three
    // quotes, two for its own last quote and one that closes the field. The import below has to
    // turn them back into the same text.
    special->m_grid.SetItemText(1, 4, L"sub \"q\"");
    ASSERT_TRUE(special->ExportSpecialRelays(src));
    EXPECT_EQ(KvReadBytes(src), "\"SM400\",\"ON\",\"always\",\"sub \"\"q\"\"\"\r\n");
    ASSERT_TRUE(special->ImportSpecialRelays(src));
    EXPECT_EQ(special->GetRows(), CommentRows{Row({L"SM400", L"ON", L"always", L"sub \"q\""})});
    {
        // The block ends this scripted user before the next one is created further down. The
        // failed import has to name the file in its message and leave the one row in place.
        CScriptedUser user;
        user.QueueMessageBoxAnswer(IDOK);
        EXPECT_FALSE(special->ImportSpecialRelays(d.folder.File("missing.src")));
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_NE(CString(user.LastMessageBoxText()).Find(L"missing.src"), -1);
        EXPECT_EQ(special->DataRowCount(), 1);
    }
    // An emptied table deletes the file it is exported to.
    special->SetRows({});
    ASSERT_TRUE(special->ExportSpecialRelays(src));
    EXPECT_FALSE(std::filesystem::exists(KvNativePath(src)));

    auto general = d.Page(CommentTableKind::GeneralRelay);
    const CString csv = d.folder.File("relays.csv");
    ASSERT_TRUE(general->ExportGeneralRelayCsv(csv));
    // The flag is set by hand so that the import has edits to ask about. No keeps the two rows of
    // the drawing, while Yes replaces them with the one row of the file.
    general->m_grid.SetModified(TRUE);
    KvWriteBytes(csv, "\"A1\",\"f\",\"d\",\"m, with comma\",\"s\"\r\n");
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDNO);
    EXPECT_FALSE(general->ImportGeneralRelayCsv(csv));
    EXPECT_EQ(general->DataRowCount(), 2);
    user.QueueMessageBoxAnswer(IDYES);
    ASSERT_TRUE(general->ImportGeneralRelayCsv(csv));
    EXPECT_EQ(general->GetRows(), CommentRows{Row({L"A1", L"f", L"d", L"m, with comma", L"s"})});
    EXPECT_EQ(user.MessageBoxes().size(), 2u);

    // The count of message boxes runs on from the two import questions, so the failed export
    // accounts for exactly the third.
    user.QueueMessageBoxAnswer(IDOK);
    EXPECT_FALSE(general->ExportGeneralRelayCsv(d.folder.File("no/such/folder.csv")));
    EXPECT_EQ(user.MessageBoxes().size(), 3u);
}

// A drawing with its own comment fonts shows the two comment columns in
// them, rows read later included; without the switch they keep the grid's.
TEST(EditCommentPage, CommentColumnsTakeTheDrawingsCommentFonts)
{
    CommentPageDrawing d;
    ZbnSetText(d.doc.m_ZbnHeader.commentFontFace[0], L"Main Face");
    ZbnSetText(d.doc.m_ZbnHeader.commentFontFace[1], L"Sub Face");
    // The two columns get different character sets as well as different faces, so mixing up index
    // 0 (main) and index 1 (sub) would fail the checks.
    d.doc.m_ZbnHeader.commentFontCharSet[0] = 128;
    d.doc.m_ZbnHeader.commentFontCharSet[1] = 1;
    for (const int on : {0, 1}) {
        SCOPED_TRACE(on);
        // The switch is set before the page is created, and each pass builds its own page, so both
        // settings are seen from opening on.
        d.doc.m_ZbnHeader.commentFontsOn = on;
        auto page = d.Page(CommentTableKind::Function);
        // Closing a page writes its side file, so the second pass may open with other rows than
        // the first. Setting the rows here gives both passes the same grid: MOV, ADD and the
        // new-entry row as rows 1 to 3.
        page->SetRows({Row({L"MOV"}), Row({L"ADD"})});
        for (const int row : {1, 2, 3}) {
            const std::wstring main = GetLogFontFaceName(*page->m_grid.GetItemFont(row, 3));
            const std::wstring sub = GetLogFontFaceName(*page->m_grid.GetItemFont(row, 4));
            // Both directions are checked in one line: with the switch on the face has to match,
            // with it off it must not. Column 2 stays clear of the main comment font in either
            // case.
            EXPECT_EQ(main == L"Main Face", on != 0) << row;
            EXPECT_EQ(sub == L"Sub Face", on != 0) << row;
            EXPECT_NE(GetLogFontFaceName(*page->m_grid.GetItemFont(row, 2)), L"Main Face");
            if (on != 0) {
                EXPECT_EQ(page->m_grid.GetItemFont(row, 3)->lfCharSet, 128);
                EXPECT_EQ(page->m_grid.GetItemFont(row, 4)->lfCharSet, 1);
            }
        }
        page->DestroyWindow();
    }
}

// The window's four commands reach the page's file dialog, each only on its
// own tab.
TEST(EditCommentPage, RelayCommandsAskForTheFileOnTheirOwnTab)
{
    CommentPageDrawing d;
    auto general = d.Page(CommentTableKind::GeneralRelay);
    auto special = d.Page(CommentTableKind::SpecialRelay);
    CScriptedUser user;
    // No file dialog answer is queued yet, because a command of the other tab has to be turned
    // down before a file is asked for.
    EXPECT_FALSE(general->RunRelayFileCommand(CEditCommentCoilDlg::ID_EXPORT_SPECIAL_RELAY));
    EXPECT_FALSE(special->RunRelayFileCommand(CEditCommentCoilDlg::ID_EXPORT_GENERAL_RELAY));

    const CString csv = d.folder.File("chosen.CSV");
    user.QueueFileDialogAnswer(csv);
    general->SendMessage(WM_COMMAND, CEditCommentCoilDlg::ID_EXPORT_GENERAL_RELAY, 0);
    EXPECT_EQ(KvReadBytes(csv), "\"X001\",\"CR1\",\"=A\",\"start^motor\",\"\"\r\n\"QS R\",\"\",\"=A\",\"soft\",\"\"\r\n");
    // Cancelling the file dialog makes the command return FALSE without a message. The empty
    // message box list at the end covers this step too.
    user.QueueFileDialogCancel();
    EXPECT_FALSE(general->RunRelayFileCommand(CEditCommentCoilDlg::ID_IMPORT_GENERAL_RELAY));

    KvWriteBytes(d.folder.File("in.src"), "\"SD1\",\"F\",\"m\",\"s\"\r\n");
    user.QueueFileDialogAnswer(d.folder.File("in.src"));
    EXPECT_TRUE(special->RunRelayFileCommand(CEditCommentCoilDlg::ID_IMPORT_SPECIAL_RELAY));
    EXPECT_EQ(special->GetRows(), CommentRows{Row({L"SD1", L"F", L"m", L"s"})});
    EXPECT_TRUE(user.MessageBoxes().empty());
}

}  // namespace
