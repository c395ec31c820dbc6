// The file-open dialog with preview: file-kind marks, listings by
// extension, the list width, library indexes read from small files made
// here, and the panel listing a drawing's pages and a library's symbols.

#include "view/tests/ViewTestKit.h"

#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "document/PageList.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "view/FileOpenDialog.h"
#include "view/PagePreview.h"
#include "symbols/SymbolWnd.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <fstream>
#include <string>

namespace {

// The number counts from 1 and picks the index entry; the record counts from 0 and picks the place
// in the record table.
struct LibrarySymbol {
    int number;
    int record;
    std::string nameBytes;  // as stored in the name field
};

// A library: 64-byte header with the tag and table positions, the index
// of 10000 three-byte entries, then records of 128 bytes.
void WriteLibrary(const std::string& path, const char* tag, const std::vector<LibrarySymbol>& symbols,
                  int nameOffset, bool cutIndex = false)
{
    // Builds the whole file in memory and writes it once. The name offset is counted from the
    // start of a record, and cutIndex leaves a file whose header points past its end.
    constexpr unsigned indexAt = 64;
    constexpr unsigned recordsAt = 64 + 30000;
    constexpr unsigned recordSize = 128;
    // Room for 300 records, all zero, so a name shorter than its field is followed by zero bytes.
    std::string bytes(recordsAt + 300 * recordSize, '\0');
    std::memcpy(bytes.data(), tag, 4);
    // Stores a 32-bit value with the low byte first, whatever the byte order of the machine
    // running the test.
    auto le32 = [&](size_t at, unsigned v) {
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    le32(6, indexAt);
    le32(14, recordsAt);
    le32(24, recordSize);
    // Entries start out as 0xFF in all three bytes; a symbol that exists gets a first byte of 0
    // below. Numbers left at 0xFF are expected to be missing from the listing.
    for (size_t i = 0; i < 30000; ++i)
        bytes[indexAt + i] = static_cast<char>(0xFF);
    for (const LibrarySymbol& s : symbols) {
        // Number 77 lands at 64 + 3 x 76 = 292. Number 10000 takes the last entry, at 30061.
        const size_t entry = indexAt + 3 * static_cast<size_t>(s.number - 1);
        bytes[entry] = 0;
        // Low byte first: record 258 is stored as 2, then 1.
        bytes[entry + 1] = static_cast<char>(s.record & 0xFF);
        bytes[entry + 2] = static_cast<char>(s.record >> 8);
        const size_t at = recordsAt + static_cast<size_t>(s.record) * recordSize + static_cast<size_t>(nameOffset);
        // Grows the file when a high record number or a long name would end past the prepared
        // space, so the copy below stays inside the buffer.
        if (at + s.nameBytes.size() > bytes.size())
            bytes.resize(at + s.nameBytes.size() + recordSize, '\0');
        std::memcpy(bytes.data() + at, s.nameBytes.data(), s.nameBytes.size());
    }
    // Keeps the header and the first 1000 index bytes only. Number 1 still has its entry, but the
    // index is incomplete and the records are gone.
    if (cutIndex)
        bytes.resize(indexAt + 1000);
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Two bytes per character, low byte first, without a terminator. Only the low 16 bits of a wchar_t
// are kept, which is enough for the plain names used here.
std::string Utf16(const wchar_t* text)
{
    std::string out;
    for (const wchar_t* p = text; *p; ++p) {
        out.push_back(static_cast<char>(*p & 0xFF));
        out.push_back(static_cast<char>((*p >> 8) & 0xFF));
    }
    return out;
}

// A two-page drawing named "Pump room".
CString MakeListedDrawing(const KvScratchFolder& folder)
{
    // Creates the file with its header, then reopens it to write the pages. The checks are EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    const CString path = folder.File("Pumps.PDW");
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    CDataContainer* page = MakeTestPage(1);
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    // The writer works on the test page's own entity list, so that page must outlive the writes
    // below.
    CDLL_Rawfile writer(page->m_pList);
    UINT none = 0;
    EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    CPageInfo record;
    record.m_strScale = L"1/1";
    // The same entities and page record are written as page 1 and again as page 2, which gives the
    // two rows the tests count.
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 1), 1);
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 2, &record, 1), 1);
    // Closed before the path is handed out, so that the dialog meets a finished file.
    file.Close();
    page->DeleteEntities();
    delete page;
    return path;
}

// Reads the control's own style bit. IsWindowVisible would also depend on the parent windows being
// shown.
bool MarkShown(CPreviewFileDialog& dlg, UINT mark)
{
    CWnd* w = dlg.m_pPanel->GetDlgItem(mark);
    return w != nullptr && (w->GetStyle() & WS_VISIBLE) != 0;
}

// The panel must already exist, so call this only after OnInitDone.
CString NameLine(CPreviewFileDialog& dlg)
{
    CString text;
    dlg.m_pPanel->GetDlgItem(IDC_PREVIEW_DRAWING_NAME)->GetWindowText(text);
    return text;
}

} // namespace

TEST(FileOpenDialog, FileTagsAndTheirMarks)
{
    struct Case {
        const char* head;
        int tag;
        UINT mark;
    };
    // The mark does not follow from the tag number alone: tag 1 stands with the old-format mark
    // for "#FMT" and "#SMB", but with the other mark for "#V70" and "ABCD".
    const Case cases[] = {
        {"#ZMN", 3, IDC_MARK_OLD_FORMAT}, {"#FMT", 1, IDC_MARK_OLD_FORMAT}, {"#SMB", 1, IDC_MARK_OLD_FORMAT},
        {"#CLP", 6, IDC_MARK_CLIP},       {"#CL2", 6, IDC_MARK_CLIP},       {"#C50", 5, IDC_MARK_CLIP},
        {"#C70", 4, IDC_MARK_CLIP},       {"#C71", 8, IDC_MARK_CLIP},       {"#V71", 7, IDC_MARK_V71},
        {"#V50", 2, IDC_MARK_OTHER},      {"#V70", 1, IDC_MARK_OTHER},      {"ABCD", 1, IDC_MARK_OTHER},
    };
    for (const Case& c : cases) {
        const auto* head = reinterpret_cast<const BYTE*>(c.head);
        EXPECT_EQ(KvDrawingFileTag(head, 4), c.tag) << c.head;
        EXPECT_EQ(KvFileKindMark(head, 4), c.mark) << c.head;
    }
    // A file too short for a tag, and one that cannot be opened.
    EXPECT_EQ(KvFileKindMark(reinterpret_cast<const BYTE*>("#V7"), 3), IDC_MARK_OTHER);
    KvScratchFolder folder;
    EXPECT_EQ(KvFileKindMarkOf(folder.File("missing.ZMW")), IDC_MARK_OTHER);
    // The bytes after the first four play no part: "#C71rest" is marked just like "#C71".
    std::ofstream(folder.Native("clip.CLP"), std::ios::binary) << "#C71rest";
    EXPECT_EQ(KvFileKindMarkOf(folder.File("clip.CLP")), IDC_MARK_CLIP);
}

TEST(FileOpenDialog, ListingByExtensionAndListWidthByScreenScale)
{
    struct Case {
        const wchar_t* path;
        KvPreviewListing listing;
    };
    // Upper and lower case count the same. The last case has its dot in the folder name, which
    // must not be taken for an extension.
    const Case cases[] = {
        {L"/d/a.zmw", KvPreviewListing::Drawing},     {L"/d/a.PDG", KvPreviewListing::Drawing},
        {L"/d/a.Clp", KvPreviewListing::Drawing},     {L"/d/a.fmw", KvPreviewListing::Format},
        {L"/d/a.FMT", KvPreviewListing::Format},      {L"/d/a.stw", KvPreviewListing::Symbols},
        {L"/d/a.SMB", KvPreviewListing::Symbols},     {L"/d/a.ssg", KvPreviewListing::SignSymbols},
        {L"/d/a.SSW", KvPreviewListing::SignSymbols}, {L"/d/a.prw", KvPreviewListing::Other},
        {L"/d.zmw/a", KvPreviewListing::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvPreviewListingOf(c.path), c.listing) << CStringA(c.path).GetString();
    // The width does not grow in one fixed proportion: 615 and 820 are 410 times the scale, while
    // 328 and 468 are not.
    EXPECT_EQ(KvPreviewListWidth(1.0), 328);
    EXPECT_EQ(KvPreviewListWidth(1.25), 468);
    EXPECT_EQ(KvPreviewListWidth(1.5), 615);
    EXPECT_EQ(KvPreviewListWidth(2.0), 820);
}

TEST(FileOpenDialog, LibraryIndexListsNumbersOneTo9999WithNamesByTag)
{
    KvScratchFolder folder;
    // "部品" in Shift-JIS.
    const std::string sjis("\x95\x94\x95\x69", 4);
    struct Case {
        const char* file;
        const char* tag;
        bool sign;
        int offset;
        std::string first;
        const wchar_t* firstName;
    };
    // The tag tells how names are stored: "#S70" and "#SSW" use two-byte characters, "#SMB" and
    // "#SSG" Shift-JIS. Sign libraries also keep the name at a different offset, 74 or 64 instead
    // of 54.
    const Case cases[] = {
        {"new.SMW", "#S70", false, 54, Utf16(L"Relay coil"), L"Relay coil"},
        {"old.SMB", "#SMB", false, 54, sjis, L"部品"},
        {"new.SSW", "#SSW", true, 74, Utf16(L"Earth"), L"Earth"},
        {"old.SSG", "#SSG", true, 64, sjis, L"部品"},
    };
    for (const Case& c : cases) {
        const std::string path = folder.Native(c.file);
        // Record 258 needs both bytes of the little-endian record number;
        // number 10000 is never listed.
        WriteLibrary(path, c.tag, {{1, 3, c.first}, {77, 258, c.first}, {10000, 4, c.first}}, c.offset);
        std::vector<std::pair<int, CString>> rows;
        // Starts as false, so the true checked below has to come from the call.
        bool opened = false;
        KvListLibrarySymbols(folder.File(c.file), c.sign, rows, opened);
        EXPECT_TRUE(opened) << c.file;
        ASSERT_EQ(rows.size(), 2u) << c.file;
        EXPECT_EQ(rows[0].first, 1);
        EXPECT_EQ(rows[1].first, 77);
        EXPECT_STREQ(rows[0].second.GetString(), c.firstName) << c.file;
        EXPECT_STREQ(rows[1].second.GetString(), c.firstName) << c.file;
    }
    // A damaged index lists nothing; a missing file is told apart.
    WriteLibrary(folder.Native("cut.SMW"), "#S70", {{1, 3, Utf16(L"X")}}, 54, true);
    std::vector<std::pair<int, CString>> rows;
    bool opened = false;
    KvListLibrarySymbols(folder.File("cut.SMW"), false, rows, opened);
    EXPECT_TRUE(opened);
    EXPECT_TRUE(rows.empty());
    // The flag is still true from the damaged file, so this shows that the call resets it when the
    // file cannot be opened.
    KvListLibrarySymbols(folder.File("none.SMW"), false, rows, opened);
    EXPECT_FALSE(opened);
}

TEST(FileOpenDialog, PanelListsPagesOpensAtTheChosenPageAndSwitchesToSymbols)
{
    ViewHarness h;
    KvScratchFolder folder;
    const CString drawing = MakeListedDrawing(folder);
    WriteLibrary(folder.Native("lib.SMW"), "#S70", {{5, 1, Utf16(L"Lamp")}, {6, 2, Utf16(L"Switch")}}, 54);

    // The template and sizing flags are not passed in; the checks below show that the constructor
    // adds them.
    CPreviewFileDialog dlg(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY);
    EXPECT_NE(dlg.m_ofn.Flags & OFN_ENABLETEMPLATE, 0u);
    EXPECT_NE(dlg.m_ofn.Flags & OFN_ENABLESIZING, 0u);
    // Sets up the panel directly under the test frame at scale 1.25, without running the dialog,
    // so the handlers can be called by hand.
    ASSERT_TRUE(dlg.OnInitDone(h.frame, 1.25));
    ASSERT_NE(dlg.m_pList, nullptr);
    ASSERT_NE(dlg.m_pPreview, nullptr);
    EXPECT_EQ(dlg.m_nListWidth, 468);
    CRect client;
    dlg.m_pPanel->GetClientRect(&client);
    EXPECT_EQ(dlg.m_nHeightRest, client.Height() - dlg.m_nListHeight);

    dlg.OnFileNameChange(drawing);
    EXPECT_EQ(dlg.m_pList->GetItemCount(), 2);
    EXPECT_EQ(dlg.m_strListedPath, drawing);
    EXPECT_EQ(NameLine(dlg).Find(L"Drawing name : "), 0) << CStringA(NameLine(dlg)).GetString();
    EXPECT_TRUE(MarkShown(dlg, IDC_MARK_OTHER));
    EXPECT_FALSE(MarkShown(dlg, IDC_MARK_CLIP));

    // A double click before a row was chosen does nothing.
    dlg.OnListDoubleClick();
    // Closing may arrive as a posted message, so the queue is emptied before looking whether the
    // dialog ended.
    KvPumpPendingMessages();
    EXPECT_FALSE(dlg.IsEnded());

    // The same drawing again keeps its pages and empties the name line.
    dlg.OnFileNameChange(drawing);
    EXPECT_EQ(dlg.m_pList->GetItemCount(), 2);
    EXPECT_TRUE(NameLine(dlg).IsEmpty());

    dlg.m_pList->SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    dlg.OnChooseRow();
    // The selection is the page number counted from 1, not the row index: row 1 is page 2.
    EXPECT_EQ(dlg.m_nSelected, 2);
    EXPECT_EQ(dlg.m_pPreview->m_nPreviewPage, 2);
    EXPECT_EQ(dlg.m_pPreview->m_strPath, drawing);

    // To a symbol library: Number and Name, one row per symbol.
    dlg.OnFileNameChange(folder.File("lib.SMW"));
    EXPECT_EQ(dlg.m_bSymbolMode, 1);
    // The page chosen before must not be carried over as a symbol number, so the selection returns
    // to 0 on the switch.
    EXPECT_EQ(dlg.m_nSelected, 0);
    ASSERT_EQ(dlg.m_pList->GetItemCount(), 2);
    EXPECT_STREQ(dlg.m_pList->GetItemText(0, 0).GetString(), L"5");
    EXPECT_STREQ(dlg.m_pList->GetItemText(1, 1).GetString(), L"Switch");
    // The row's item data carries the symbol number, so row 1 holds 6. Choosing row 0 below
    // therefore selects 5, not 1.
    EXPECT_EQ(dlg.m_pList->GetItemData(1), 6u);
    dlg.m_pList->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dlg.OnChooseRow();
    EXPECT_EQ(dlg.m_nSelected, 5);
    // The symbol picture stands in the page picture's place.
    ASSERT_NE(dlg.m_pSymbolWnd, nullptr);
    EXPECT_TRUE(dlg.m_pSymbolWnd->IsWindowVisible());
    EXPECT_FALSE(dlg.m_pPreview->IsWindowVisible());
    EXPECT_EQ(dlg.m_pSymbolWnd->m_nSymbolNo, 5);
    EXPECT_EQ(*dlg.m_pSymbolWnd->m_pLibraryName, folder.File("lib.SMW"));

    // Back to the drawing: the page columns again, the chosen page opens.
    dlg.OnFileNameChange(drawing);
    EXPECT_EQ(dlg.m_bSymbolMode, 0);
    EXPECT_EQ(dlg.m_pList->GetItemCount(), 2);
    dlg.m_pList->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dlg.OnChooseRow();
    EXPECT_EQ(dlg.m_nSelected, 1);
    // The symbol window is only hidden when pages return; the pointer stays valid and the two
    // pictures swap places.
    EXPECT_FALSE(dlg.m_pSymbolWnd->IsWindowVisible());
    EXPECT_TRUE(dlg.m_pPreview->IsWindowVisible());
    // With a page chosen, the same double click that did nothing earlier now ends the dialog and
    // keeps the drawing's path.
    dlg.OnListDoubleClick();
    KvPumpPendingMessages();
    EXPECT_TRUE(dlg.IsEnded());
    EXPECT_EQ(dlg.GetSelectedPath(), drawing);

    // Any other file forgets the listing.
    dlg.OnFileNameChange(folder.File("notes.txt"));
    // A file that cannot be listed still becomes the selected path, although the rows and the
    // remembered listing are cleared.
    EXPECT_TRUE(dlg.m_strListedPath.IsEmpty());
    EXPECT_EQ(dlg.m_pList->GetItemCount(), 0);
    EXPECT_EQ(dlg.GetSelectedPath(), folder.File("notes.txt"));

    // Back on the drawing, the page it showed before is read again, not
    // left blank.
    dlg.OnFileNameChange(drawing);
    EXPECT_EQ(dlg.m_pPreview->m_bPreviewContent, 0);
    // Counts the page-read requests recorded by the frame. Comparing with the count taken just
    // before the choice leaves out the earlier reads.
    const auto reads = [&] {
        return std::count(h.frame->messages.begin(), h.frame->messages.end(), FM_READ_PREVIEW_PAGE);
    };
    const auto before = reads();
    dlg.m_pList->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    dlg.OnChooseRow();
    EXPECT_EQ(dlg.m_pPreview->m_nPreviewPage, 1);
    // Page 1 was also the last page shown before the switch. An equal path and page number must
    // not be enough to skip the read once the content has been dropped.
    EXPECT_EQ(reads(), before + 1);
}

TEST(FileOpenDialog, ALibraryThatCannotBeOpenedIsReportedAndListsNothing)
{
    ViewHarness h;
    // Collects the message boxes, so the test can count them without anyone closing them.
    CScriptedUser user;
    KvScratchFolder folder;
    CPreviewFileDialog dlg(TRUE);
    ASSERT_TRUE(dlg.OnInitDone(h.frame, 1.0));
    EXPECT_EQ(dlg.m_nListWidth, 328);
    dlg.OnFileNameChange(folder.File("gone.SSW"));
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(dlg.m_pList->GetItemCount(), 0);
    EXPECT_TRUE(MarkShown(dlg, IDC_MARK_OTHER));
    // A damaged header lists nothing and says nothing.
    std::ofstream(folder.Native("bad.SMW"), std::ios::binary) << "#S70";
    dlg.OnFileNameChange(folder.File("bad.SMW"));
    // Still one box in total, the one for the missing file. This file opens but ends after its
    // tag, so it stays silent.
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(dlg.m_pList->GetItemCount(), 0);
}

TEST(FileOpenDialog, TheRunningDialogHostsThePanelAndListsTheSelection)
{
    ViewHarness h;
    KvScratchFolder folder;
    const CString drawing = MakeListedDrawing(folder);

    // What the panel showed while the dialog ran.
    struct WatchedDialog : CPreviewFileDialog {
        WatchedDialog() : CPreviewFileDialog(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY) {}
        bool hosted = false;
        // Stays at -1 if the callback never ran or there was no list, which keeps both apart from
        // a list with 0 rows.
        int rows = -1;
        CRect panel;
        void OnFileNameChange() override
        {
            // The base class goes first, since it fills the list that is counted below.
            CPreviewFileDialog::OnFileNameChange();
            hosted = GetPanelHost() != nullptr && m_pPanel != nullptr && m_pPanel->GetParent() == GetPanelHost();
            rows = m_pList != nullptr ? m_pList->GetItemCount() : -1;
            if (m_pPanel != nullptr)
                m_pPanel->GetClientRect(&panel);
        }
    } dlg;
    CScriptedUser user;
    // The answer has to be queued before DoModal, which takes it as the user's choice and returns
    // IDOK.
    user.QueueFileDialogAnswer(drawing);
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(dlg.hosted);
    EXPECT_EQ(dlg.rows, 2);
    // The host took the panel's own size.
    EXPECT_GT(dlg.panel.Width(), 0);
    EXPECT_GT(dlg.panel.Height(), 0);
    EXPECT_EQ(dlg.GetPathName(), drawing);
    // The host exists only while the dialog runs, and without a running dialog AcceptPath must
    // refuse even a path that was valid a moment ago.
    EXPECT_EQ(dlg.GetPanelHost(), nullptr);
    // Nothing runs now: nothing to accept.
    EXPECT_FALSE(dlg.AcceptPath(drawing));
}
