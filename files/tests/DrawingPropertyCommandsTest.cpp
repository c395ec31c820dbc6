// Drawing File Property and Drawing Setting: on a closed file and on an
// open document, the authentication question only for a real change, the
// refresh a changed field asks for, and a header that cannot be written.

#include "document/FileInfomation.h"
#include "files/DrawingPropertyCommands.h"
#include "files/DrawingSettingDialogs.h"
#include "files/tests/FrameFixture.h"
#include "files/tests/ProjectBarFixture.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"

#include <cstring>
#include <filesystem>

namespace {

// Reads the header back from disk through a fresh reader, so a check on the result proves what was
// written, not what an open document holds in memory. A failed read is recorded with EXPECT,
// because the ASSERT macros cannot be used in a function that returns a value; the header is then
// returned regardless.
ZbnHeaderED FileHeader(const CString& path)
{
    CDLL_Rawfile reader;
    EXPECT_NE(reader.ZumenHeaderRead(path), 0);
    return reader.m_ZbnHeader;
}

// Gives the drawing the authentication stamp and the name that later checks look for. An ASSERT
// that fails here leaves just this function, so the caller carries on with an unstamped file.
void StampFile(const CString& path)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    CDLL_Rawfile rw;
    // The header is read before it is changed, so the fields not set below go back to the file as
    // they were.
    ASSERT_NE(rw.ZumenHeaderRead(file), 0);
    rw.m_ZbnHeader.authenticated = 1;
    ZbnSetText(rw.m_ZbnHeader.drawingName, L"Pumps");
    ASSERT_NE(rw.ZumenHeaderWrite(file), 0);
}

// A drawing listed at the top of the project bar, its item selected.
struct ListedDrawing {
    // Members are destroyed in reverse order: the host and the bar window go before the scratch
    // folder and the resources they were built on.
    ResourceScope resources;
    KvScratchFolder folder;
    CString path;
    ProjectBarWindow w;
    CTestFrameHost host;
    explicit ListedDrawing(const char* name = "Plant.PDW")
    {
        path = CString(folder.path.c_str()) + L"\\" + name;
        KvWriteTestDrawing(path, KvNamedPages(2));
        // The stamp comes before the listing, so that the item added to the bar already shows
        // "(Pumps)" after the file name.
        StampFile(path);
        host.bar = &w.bar;
        EXPECT_TRUE(w.bar.AddToProjectBar(path, FALSE));
        HTREEITEM item = w.bar.FindDrawingItem(w.bar.GetRootTreeItem(), path);
        EXPECT_NE(item, nullptr);
        // OnDrawingSetting takes no path. With no document in the host, this selection is what
        // names the drawing to work on.
        w.Tree().SelectItem(item);
    }
    // Looks the item up by path on each call instead of keeping its handle, so the text is right
    // even if the item was replaced.
    CString ItemText() { return w.Tree().GetItemText(w.bar.FindDrawingItem(w.bar.GetRootTreeItem(), path)); }
};

TEST(DrawingPropertyCommands, ChangedFieldsAskForTheirRefresh)
{
    using C = CDrawingPropertyCommands;
    // Here rows is the argument passed to CompareHeaders and refresh is the mask expected back.
    // The same change can appear twice with different rows: "Stamp" gives a redraw with kRowsAll
    // and 0 with no rows, and dsOption asks for a redraw just with kRowsInputAddress.
    const struct {
        void (*change)(ZbnHeaderED&);
        int rows;
        int refresh;
    } cases[] = {
        {[](ZbnHeaderED& h) { ZbnSetText(h.drawingName, L"Other"); }, C::kRowsAll, 0},
        {[](ZbnHeaderED& h) { h.hidePunctuation = 1; }, 0, C::kRefreshTables | C::kRefreshRedraw},
        {[](ZbnHeaderED& h) { h.furtherWidth = 9; }, 0, C::kRefreshRedraw},
        {[](ZbnHeaderED& h) { h.processingMode = 2; }, 0, C::kRefreshRedraw},
        {[](ZbnHeaderED& h) { ZbnSetText(h.referenceDisplay, L"x"); }, 0, C::kRefreshCoils | C::kRefreshRedraw},
        {[](ZbnHeaderED& h) { ZbnSetText(h.signatureSymbolFile, L"SEAL"); }, C::kRowsAll, 0},  // case only
        {[](ZbnHeaderED& h) { ZbnSetText(h.signatureSymbolFile, L"Stamp"); }, C::kRowsAll, C::kRefreshRedraw},
        {[](ZbnHeaderED& h) { ZbnSetText(h.signatureSymbolFile, L"Stamp"); }, 0, 0},
        {[](ZbnHeaderED& h) { h.changingNumberKind = 1; }, C::kRowsAll, C::kRefreshRedraw},
        {[](ZbnHeaderED& h) { h.twoPhaseNormalise = 1; }, 0, C::kRefreshRedraw | C::kRefreshCoilsAtEnd},
        {[](ZbnHeaderED& h) { h.dsOption = 1; }, 0, 0},
        {[](ZbnHeaderED& h) { h.dsOption = 1; }, C::kRowsInputAddress, C::kRefreshRedraw},
        {[](ZbnHeaderED& h) { h.proportionalAlign = 1; }, 0, C::kRefreshRedraw | C::kRefreshProportional},
        {[](ZbnHeaderED& h) { ZbnSetText(h.addressFontFace, L"Arial"); }, 0, C::kRefreshRedraw},
    };
    int row = 0;
    for (const auto& c : cases) {
        ZbnHeaderED before{};
        CDLL_Rawfile::ZbnHeaderInitV70(&before);
        // The base value makes both symbol file cases meaningful: "SEAL" differs from it in case
        // alone and asks for nothing, while "Stamp" is a real change.
        ZbnSetText(before.signatureSymbolFile, L"Seal");
        // Copying the prepared header leaves the row's change as the sole difference between the
        // two.
        ZbnHeaderED after = before;
        c.change(after);
        EXPECT_EQ(C::CompareHeaders(before, after, c.rows), c.refresh) << "row " << row;
        ++row;
    }
}

// The three passes share one file, so their order matters. OK without a change keeps the stamp, a
// change answered with No keeps both the date form 0 and the stamp, and a change answered with Yes
// writes 7 and clears the stamp. With Yes first, the later passes would find no stamp to ask
// about.
TEST(DrawingPropertyCommands, SettingOfAClosedStampedDrawingAsksOnlyForAChange)
{
    ListedDrawing d;
    const struct {
        bool change;
        int answer;
        int dateForm;
        int stamp;
    } cases[] = {{false, 0, 0, 1}, {true, IDNO, 0, 1}, {true, IDYES, 7, 0}};
    for (const auto& c : cases) {
        CScriptedUser user;
        // An answer of 0 marks the pass in which no question may come, so nothing is queued and
        // the box count below must be 0.
        if (c.answer != 0)
            user.QueueMessageBoxAnswer(c.answer);
        user.OnDialog(691, [&](CDialogDriver& dd) {
            if (c.change)
                dd.Select(CCreateDrawingSettingDialog::IDC_DATE_FORM, 7);
            dd.Click(IDOK);
        });
        // OK without a change still counts as success; just the refused question makes the command
        // return false.
        EXPECT_EQ(CDrawingPropertyCommands::OnDrawingSetting(), c.answer != IDNO);
        EXPECT_EQ(user.MessageBoxes().size(), c.answer != 0 ? 1u : 0u);
        const ZbnHeaderED h = FileHeader(d.path);
        EXPECT_EQ(h.dateForm, c.dateForm);
        EXPECT_EQ(h.authenticated, c.stamp);
    }
    EXPECT_EQ(d.ItemText(), L"Plant.PDW (Pumps)");
}

TEST(DrawingPropertyCommands, PropertyOfAnOpenDrawingWritesItsHeaderAndRenamesItsItem)
{
    ListedDrawing d;
    CLentraxDoc doc;
    // The document lives on the stack, so MFC must not delete it when it is closed.
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnOpenDocument(d.path));
    doc.SetPathName(d.path, FALSE);
    // Listing the document in the host is what makes this drawing count as open.
    d.host.docs = {&doc};
    CFileInfomation* entry = d.w.bar.FindProjectEntry(d.path);
    ASSERT_NE(entry, nullptr);
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDYES);
    CString location, name;
    // The texts are copied out while the dialog exists and compared after it has closed.
    user.OnDialog(274, [&](CDialogDriver& dd) {
        location = dd.Text(1118);
        name = dd.Text(1119);
        dd.SetText(1020, L"Pump house");
        dd.Click(IDOK);
    });
    ASSERT_TRUE(CDrawingPropertyCommands::ShowDrawingProperty(*entry));
    EXPECT_EQ(name, L"Plant");
    EXPECT_EQ(location, CString(d.folder.path.c_str()));
    EXPECT_EQ(user.MessageBoxes().size(), 1u) << "the stamped drawing was asked about";
    // The new name has to arrive in four places: the document's header, the file, the tree item
    // and the project entry. The stamp is cleared in the first two.
    EXPECT_EQ(ZbnText(doc.m_ZbnHeader.drawingName), L"Pump house");
    EXPECT_EQ(doc.m_ZbnHeader.authenticated, 0);
    const ZbnHeaderED h = FileHeader(d.path);
    EXPECT_EQ(ZbnText(h.drawingName), L"Pump house");
    EXPECT_EQ(h.authenticated, 0);
    EXPECT_EQ(d.ItemText(), L"Plant.PDW (Pump house)");
    EXPECT_EQ(entry->m_strText, L"Pump house");
    doc.m_File.Close();
}

TEST(DrawingPropertyCommands, AHeaderThatCannotBeWrittenIsReportedAndTheDocumentKeepsItsOwn)
{
    ListedDrawing d;
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    ASSERT_TRUE(doc.OnOpenDocument(d.path));
    doc.SetPathName(d.path, FALSE);
    d.host.docs = {&doc};
    // Clears the stamp in the document's copy, not in the file, so that no authentication question
    // comes before the failed write.
    doc.m_ZbnHeader.authenticated = 0;
    // The file goes away under the open document: it cannot be reopened for writing.
    ASSERT_TRUE(std::filesystem::remove(d.folder.Native("Plant.PDW")));
    CScriptedUser user;
    user.OnDialog(691, [&](CDialogDriver& dd) {
        dd.Select(CCreateDrawingSettingDialog::IDC_DATE_FORM, 9);
        dd.Click(IDOK);
    });
    EXPECT_FALSE(CDrawingPropertyCommands::OnDrawingSetting());
    ASSERT_FALSE(user.MessageBoxes().empty());
    EXPECT_NE(user.LastMessageBoxText().Find(L"could not be written"), -1);
    // The dialog chose 9, yet the document still has 0: a header that did not reach the file must
    // not replace the one in memory.
    EXPECT_EQ(doc.m_ZbnHeader.dateForm, 0);
    EXPECT_EQ(d.ItemText(), L"Plant.PDW (Pumps)");
    // The failed attempt may already have left the document without a file handle, so it is closed
    // only if there is one.
    if (doc.m_File.m_hFile != CFile::hFileNull)
        doc.m_File.Close();
}

TEST(DrawingPropertyCommands, OtherFilesGetTheFilePropertyAndUnlistedDrawingsNothing)
{
    ListedDrawing d;
    const CString text = CString(d.folder.path.c_str()) + L"\\notes.txt";
    KvWriteBytes(d.folder.File("notes.txt"), "n");
    CFileInfomation entry;
    entry.m_strPath = text;
    CScriptedUser user;
    user.AnswerDialog(350, IDOK);
    // A path that is no drawing opens dialog 350, and the result is FALSE even though that dialog
    // ends with OK.
    EXPECT_FALSE(CDrawingPropertyCommands::ShowDrawingProperty(entry));
    EXPECT_EQ(user.DialogsRun(), (std::vector<UINT>{350}));
    // File > Drawing Property without an active drawing, or on one the bar does not show: nothing.
    EXPECT_FALSE(CDrawingPropertyCommands::OnFileDrawingProperty());
    // The count is still 1 from the text file above, so the menu command opened no dialog of its
    // own.
    EXPECT_EQ(user.DialogsRun().size(), 1u);
}

// The choice depends on the header's format and on the old flag: a PDN header gives dialog 451
// with FALSE but 513 with TRUE.
TEST(DrawingPropertyCommands, TheSettingDialogFollowsTheDrawingsFormat)
{
    const struct {
        void (*init)(ZbnHeaderED*);
        BOOL old;
        UINT dialog;
    } cases[] = {
        {CDLL_Rawfile::ZbnHeaderInit, FALSE, 513},   {CDLL_Rawfile::ZbnHeaderInitV70, FALSE, 691},
        {CDLL_Rawfile::ZbnHeaderInitVX, FALSE, 691}, {CDLL_Rawfile::ZbnHeaderInitPDN, FALSE, 451},
        {CDLL_Rawfile::ZbnHeaderInitV50, FALSE, 451}, {CDLL_Rawfile::ZbnHeaderInitPDN, TRUE, 513},
    };
    for (const auto& c : cases) {
        ZbnHeaderED h{};
        c.init(&h);
        EXPECT_EQ(CDrawingPropertyCommands::SettingDialogOf(h, c.old), c.dialog) << CStringA(ZbnText(h.tag)).GetString();
    }
}

}  // namespace
