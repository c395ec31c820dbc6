// Batch alteration of coil and external device names: which references the
// coil list takes, the overlap check before a run, the collected device
// names, and the renames over the pages, which stop at the first page they
// cannot write and count (and log) only written pages.

#include "document/BatchPageHost.h"
#include "document/LentraxDoc.h"
#include "document/RefManager.h"
#include "exchange/BatchCoilNames.h"
#include "exchange/BatchDeviceNames.h"
#include "exchange/ChangeCoilNameDialog.h"
#include "exchange/tests/FailingWriteHost.h"
#include "files/tests/DrawingFixture.h"
#include "files/tests/FrameFixture.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "document/ChangeName.h"
#include "document/CoilRef.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>

namespace {

// Renames coils, contacts and external devices in drawings on disk, and checks the choice of names
// and overlaps that comes before. CoilCodes makes itself the page host for as long as it lives and
// tells the rename that *CS is a coil and *AD a contact, so it has to exist before KvRenameCoils
// is called. The tests write a small drawing, open it, run a rename and read the pages back from
// the file, so they see what was written and not what is in memory. FailingWriteHost breaks a
// chosen write to show where a run stops.
struct CoilCodes : CBatchPageHost {
    CoilCodes() { SetBatchPageHost(this); }
    ~CoilCodes() override { SetBatchPageHost(nullptr); }
    BOOL IsCoilCode(const wchar_t* code) override { return CString(code) == L"*CS" ? TRUE : FALSE; }
    BOOL IsContactCode(const wchar_t* code) override { return CString(code) == L"*AD" ? TRUE : FALSE; }
};

// The code decides what the symbol is: *CS gives a coil, *AD a contact, and *KP or *KN an external
// device.
CSymbol* Coil(const wchar_t* code, const wchar_t* name)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    symbol->m_ptOrigin = CDoublePoint(100, 100);
    symbol->m_AttList.AddTail(new CSymAttText(code, name));
    return symbol;
}

// Sorted, so a comparison does not depend on the order in which the page is read. It takes the
// first attribute only, and each symbol must have one.
std::vector<CString> FileNames(const CString& path, int page)
{
    std::vector<CString> names;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (auto* s = dynamic_cast<CSymbol*>(e))
            names.push_back(static_cast<CSymAttText*>(s->m_AttList.GetHead())->m_Value);
    });
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(CoilNameList, AttributeCodesAndPrefixMatchWithoutCase)
{
    // The search text has to start the key: XCR1 contains CR1 but not at its start, and CR is
    // shorter than the search. An empty search takes every key.
    const struct {
        const wchar_t* key;
        const wchar_t* search;
        BOOL taken;
    } cases[] = {
        {L"CR1", L"cr", TRUE}, {L"cr10", L"CR1", TRUE}, {L"XCR1", L"CR1", FALSE},
        {L"CR", L"CR1", FALSE}, {L"K5", L"", TRUE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvCoilNameMatches(c.key, c.search), c.taken) << c.key << " / " << c.search;
    // Case is not simply ignored for codes: *CS and *cs are both taken, but *ds is taken while *DS
    // below is not.
    for (const wchar_t* code : {L"*CS", L"*CN", L"*CZ", L"*ds", L"*cs"})
        EXPECT_TRUE(KvIsCoilListCode(code)) << code;
    for (const wchar_t* code : {L"*AD", L"*es", L"*KP", L"", L"*DS"})
        EXPECT_FALSE(KvIsCoilListCode(code)) << code;
}

TEST(CoilNameList, OverlapsAmongNewNamesAndWithCoilsThatStay)
{
    CObList managers;
    auto* manager = new CRefManager;
    manager->m_nPage = 1;
    manager->m_PageInfo.m_strDeviceCode = L"A";
    CReference* refs[3];
    const wchar_t* names[] = {L"K1", L"K2", L"K3"};
    // Three coils on one page of device A. The rows below point at these references, and a coil
    // that no row points at counts as one that stays.
    for (int i = 0; i < 3; ++i) {
        refs[i] = new CReference;
        refs[i]->Code = L"*CS";
        refs[i]->Name = names[i];
        manager->m_RefList.AddTail(refs[i]);
    }
    managers.AddTail(manager);

    using Rows = std::vector<KvCoilRenameRow>;
    // An overlap is reported as device code plus new name, so A and N1 give AN1, and an empty
    // string means none. In the swap, K1 and K2 are both being renamed, so their old names are
    // free. With the delimiter hidden, K-3 reads as K3 and meets the third coil, but is reported
    // as typed.
    const struct {
        const char* what;
        Rows rows;
        BOOL hide;
        const wchar_t* overlap;
    } cases[] = {
        {"line-feed marks ignored", {{1, L"N1", L"A", refs[0]}, {1, L"N^1", L"A", refs[1]}}, FALSE, L"AN1"},
        {"other device codes", {{1, L"N1", L"A", refs[0]}, {1, L"N1", L"B", nullptr}}, FALSE, L""},
        {"a coil that stays", {{1, L"K3", L"A", refs[0]}}, FALSE, L"AK3"},
        {"a swap", {{1, L"K2", L"A", refs[0]}, {1, L"K1", L"A", refs[1]}}, FALSE, L""},
        {"the hidden delimiter", {{1, L"K-3", L"A", refs[0]}}, TRUE, L"AK-3"},
        {"the delimiter kept", {{1, L"K-3", L"A", refs[0]}}, FALSE, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KvFindCoilOverlaps(c.rows, managers, L'-', c.hide), CString(c.overlap)) << c.what;
    // Only after the loop, since the rows still refer to the manager's references.
    delete static_cast<CRefManager*>(managers.RemoveHead());
}

TEST(CoilNameChange, RenamesEveryPageAndStopsAtThePageItCannotWrite)
{
    // One coil CR1 with its contacts on two later pages; CR2 must keep its name throughout.
    KvOpenDrawing d({KvTestPage{KvPageRecord(L"P1"), {Coil(L"*CS", L"CR1"), Coil(L"*CS", L"CR2")}},
                     KvTestPage{KvPageRecord(L"P2"), {Coil(L"*AD", L"CR1")}},
                     KvTestPage{KvPageRecord(L"P3"), {Coil(L"*AD", L"CR1")}}});
    ASSERT_TRUE(d.Open());
    CoilCodes codes;
    FailingWriteHost host;
    host.path = d.path;
    CScriptedUser user;
    CCoilRef coil(L"CR1", nullptr, nullptr);
    CChangeName row;
    row.m_strNewName = L"K9";
    row.m_pCoil = &coil;
    CObList names;
    // The list holds the address of a local, so its entries must not be deleted through it.
    names.AddTail(&row);
    const CString log = d.path + L".log";

    // The second step is the write of page 2. The file mode is set back after the run so that the
    // next run can write the drawing.
    host.failAtStep = 2;
    KvCoilRenameRun stopped;
    // Counts page 1 only; the contact on page 2 was found but never written.
    EXPECT_EQ(KvRenameCoils(d.doc, &names, log, stopped), 1);
    ::chmod(std::string(CStringA(d.path)).c_str(), 0644);
    EXPECT_EQ(stopped.written, std::vector<int>{1});
    EXPECT_EQ(stopped.failedPage, 2);
    EXPECT_EQ(FileNames(d.path, 1), (std::vector<CString>{L"CR2", L"K9"}));
    EXPECT_EQ(FileNames(d.path, 2), std::vector<CString>{L"CR1"});
    std::string first;
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(log), first));
    // Page 3 could have been written, but its absence from the log shows that the run ends at the
    // failed page and does not skip over it.
    EXPECT_NE(first.find("Page.1\n"), std::string::npos) << first;
    EXPECT_EQ(first.find("Page.3"), std::string::npos) << first;
    EXPECT_NE(user.LastMessageBoxText().Find(L"Page 2"), -1);

    host.failAtStep = 0;
    KvCoilRenameRun rest;
    // The same request picks up where the first run ended. Page 1 already has K9 and no CR1 left,
    // so it is not among the written pages, and the two contacts make the count 2.
    EXPECT_EQ(KvRenameCoils(d.doc, &names, log, rest), 2);
    EXPECT_EQ(rest.written, (std::vector<int>{2, 3}));
    EXPECT_EQ(FileNames(d.path, 3), std::vector<CString>{L"K9"});

    // Without a log nothing runs.
    KvCoilRenameRun noLog;
    // The folder for the log does not exist, so the run gives up before the first page and returns
    // 0.
    EXPECT_EQ(KvRenameCoils(d.doc, &names, d.path + L".missing/x/log.txt", noLog), 0);
    EXPECT_TRUE(noLog.logFailed);
}

// The rename as the log shows it: coils and contacts by the device name
// without the separator the drawing hides, the original drawing's copy left
// alone, the log written whole (UTF-16 when a name has no CP932 code), and
// nothing changed when the log cannot be made.
TEST(CoilNameChange, RenamesWithTheirLogAndLeavesTheOriginalDrawingsCopy)
{
    // Makes a symbol with several attributes; its number also sets its place on the page.
    auto symbol = [](short number, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> texts) {
        auto* s = new CSymbol;
        s->m_nSymNo = number;
        // Apart, so the page's reading order is the list's.
        s->m_ptOrigin = CDoublePoint(100.0 * number, 100);
        for (const auto& [code, value] : texts)
            s->m_AttList.AddTail(new CSymAttText(code, value));
        return s;
    };
    CSymbol* original = symbol(7, {{L"*CS", L"CR1"}});
    // Its name matches CR1 exactly, so only this mark keeps it from being renamed.
    original->m_bOriginal = 1;
    KvOpenDrawing d({KvTestPage{KvPageRecord(L"P1"), {symbol(5, {{L"*CS", L"CR-1"}}),
                                                      symbol(6, {{L"*GC", L"note"}, {L"*AD", L"CR1"}}), original}},
                     KvTestPage{KvPageRecord(L"P2"), {symbol(9, {{L"*CS", L"X1"}})}}});
    ASSERT_TRUE(d.Open());
    CoilCodes codes;
    // With the separator hidden, the coil stored as CR-1 is known as CR1 and matches the request.
    // Both header fields must be set before the rename runs.
    d.doc.m_ZbnHeader.hidePunctuation = 1;
    d.doc.m_ZbnHeader.deviceSeparator = u'-';
    CCoilRef coil(L"CR1", nullptr, nullptr);
    CChangeName row;
    row.m_strNewName = L"CR9";
    row.m_pCoil = &coil;
    CObList names;
    names.AddTail(&row);
    const auto folderFiles = [&] {
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(d.folder.path))
            files.push_back(entry.path().filename().string());
        std::sort(files.begin(), files.end());
        return files;
    };
    // Taken before the run and extended by the log alone, so any other file the run leaves in the
    // folder fails the comparison.
    std::vector<std::string> expectedFiles = folderFiles();
    const CString log = d.folder.File("coils.log");
    expectedFiles.push_back("coils.log");
    std::sort(expectedFiles.begin(), expectedFiles.end());

    KvCoilRenameRun run;
    EXPECT_EQ(KvRenameCoils(d.doc, &names, log, run), 2);
    // Reads the last attribute where FileNames reads the first: symbol 6 has a note in front of
    // its contact name. The order is left as read.
    const auto values = [&](int page) {
        std::vector<CString> out;
        KvReadFilePage(d.path, page, [&](CEntity* e) {
            if (auto* s = dynamic_cast<CSymbol*>(e))
                out.push_back(static_cast<CSymAttText*>(s->m_AttList.GetTail())->m_Value);
        });
        return out;
    };
    EXPECT_EQ(values(1), (std::vector<CString>{L"CR9", L"CR9", L"CR1"}));
    EXPECT_EQ(values(2), std::vector<CString>{L"X1"});
    // Before shows the name as stored, CR-1 with its separator. Page 2 is logged with a count of 0
    // although nothing on it changed, and the marked copy, symbol 7, has no line.
    const std::string expected = "// " + std::string(CStringA(d.doc.GetPathName())) + "\n\n"
                                 "Page.1\n"
                                 "Place:****,Symbol#:5,Attribute:*CS,Before:CR-1,After:CR9\n"
                                 "Place:****,Symbol#:6,Attribute:*AD,Before:CR1,After:CR9\n"
                                 "Changed quantity (2)\n\n"
                                 "Page.2\n"
                                 "Changed quantity (0)\n\n"
                                 "Total changed quantity (2)\n\n";
    std::string text;
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(log), text));
    EXPECT_EQ(text, expected);
    // No working copy is left beside the log.
    EXPECT_EQ(folderFiles(), expectedFiles);
    // Pages are not left loaded, and the drawing is shared for reading again.
    EXPECT_EQ(d.doc.GetPageData(1), nullptr);
    {
        CFile other;
        EXPECT_TRUE(other.Open(d.path, CFile::modeReadWrite | CFile::shareDenyNone));
    }

    // A new name CP932 has no code for: the log keeps it, in UTF-16.
    coil.m_strName = L"CR9";
    // The coil is now looked up as CR9, the name the first run wrote, so both symbols match again.
    row.m_strNewName = L"K\u00e4";
    KvCoilRenameRun wide;
    EXPECT_EQ(KvRenameCoils(d.doc, &names, log, wide), 2);
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(log), text));
    ASSERT_GE(text.size(), 2u);
    EXPECT_EQ(text.substr(0, 2), std::string("\xFF\xFE", 2));
    // Skips the two-byte mark and reads the rest as 16-bit units, hence the size less 2, halved.
    const std::u16string units(reinterpret_cast<const char16_t*>(text.data() + 2), (text.size() - 2) / 2);
    EXPECT_NE(units.find(u"After:K\u00e4"), std::u16string::npos);

    // A log that cannot be made: nothing changes and the user is told.
    std::string drawing;
    // The whole file is kept byte for byte, so even a rewrite that left the names alone would show
    // if it altered anything.
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(d.path), drawing));
    row.m_strNewName = L"CR5";
    // The name both symbols have by now. The request would find something to change, so an
    // untouched file can only be due to the log.
    coil.m_strName = L"K\u00e4";
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDOK);
    KvCoilRenameRun noLog;
    EXPECT_EQ(KvRenameCoils(d.doc, &names, d.folder.File("missing/coils.log"), noLog), 0);
    EXPECT_EQ(user.LastMessageBoxText(), L"Log file open failed !!");
    std::string after;
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(d.path), after));
    EXPECT_EQ(after, drawing);
    // Empties the list without deleting the entry, which is a local.
    names.RemoveAll();
}

TEST(ExternalDeviceNames, CollectedOnceByExactTextAndRenamedUntilAPageCannotBeWritten)
{
    // M1 appears under *KP, *KN and *CS. The *CS one is a coil and must survive the rename, and
    // the empty *KP name must not be collected.
    KvOpenDrawing d({KvTestPage{KvPageRecord(L"P1"), {Coil(L"*KP", L"M1"), Coil(L"*CS", L"M1")}},
                     KvTestPage{KvPageRecord(L"P2"), {Coil(L"*KN", L"m1"), Coil(L"*KN", L"M1"), Coil(L"*KP", L"")}},
                     KvTestPage{KvPageRecord(L"P3"), {Coil(L"*KP", L"M1"), Coil(L"*KP", L"M3")}}});
    ASSERT_TRUE(d.Open());
    FailingWriteHost host;
    host.path = d.path;
    CScriptedUser user;
    // In order of first appearance: M1 once for all three pages, m1 as a name of its own, and M3
    // last.
    EXPECT_EQ(KvCollectExternalDeviceNames(d.doc), (std::vector<CString>{L"M1", L"m1", L"M3"}));

    // Starts the count afresh, so that step 3 is counted from the rename and falls on page 3.
    host.steps = 0;
    host.failAtStep = 3;
    KvDeviceRenameRun stopped;
    EXPECT_EQ(KvRenameExternalDevices(d.doc, {{L"M1", L"M2"}}, stopped), 2);
    ::chmod(std::string(CStringA(d.path)).c_str(), 0644);
    EXPECT_EQ(stopped.written, (std::vector<int>{1, 2}));
    EXPECT_EQ(stopped.failedPage, 3);
    // Exact text only: the lower-case name and the coil stay.
    EXPECT_EQ(FileNames(d.path, 1), (std::vector<CString>{L"M1", L"M2"}));
    EXPECT_EQ(FileNames(d.path, 2), (std::vector<CString>{L"", L"M2", L"m1"}));
    // M1 on this page matched too, but the failed write leaves the page as it was.
    EXPECT_EQ(FileNames(d.path, 3), (std::vector<CString>{L"M1", L"M3"}));
    // The message tells the user which pages already have the new name.
    EXPECT_NE(user.LastMessageBoxText().Find(L"1, 2"), -1);
}

// The old name matches with its case, the first pair wins; an
// authenticated drawing asks first and stays as it was on No; the command
// that was running starts again.
TEST(ExternalDeviceNames, MatchWithCaseAndAskForAnAuthenticatedDrawing)
{
    for (int answer : {IDNO, IDYES}) {
        // Of the three attributes only *KP with TB1 may change: tb1 differs in case, and *GC has
        // the right text but is no device code.
        auto* both = new CSymbol;
        both->m_nSymNo = 1;
        both->m_ptOrigin = CDoublePoint(100, 100);
        for (const auto& [code, value] :
             std::vector<std::pair<const wchar_t*, const wchar_t*>>{{L"*KP", L"TB1"}, {L"*KN", L"tb1"}, {L"*GC", L"TB1"}})
            both->m_AttList.AddTail(new CSymAttText(code, value));
        KvOpenDrawing d({KvTestPage{KvPageRecord(L"one"), {both}}, KvTestPage{KvPageRecord(L"two"), {Coil(L"*KN", L"TB2")}}});
        {
            // The mark is put into the file itself before the drawing is opened, so that Open
            // reads it. The block closes the file first.
            CFile file;
            ASSERT_TRUE(file.Open(d.path, CFile::modeReadWrite));
            CDLL_Rawfile raw;
            ASSERT_TRUE(raw.ZumenHeaderRead(file));
            raw.m_ZbnHeader.authenticated = 1;
            ASSERT_TRUE(raw.ZumenHeaderWrite(file));
        }
        ASSERT_TRUE(d.Open());
        CTestFrameHost host;
        CScriptedUser user;
        user.QueueMessageBoxAnswer(answer);
        KvDeviceRenameRun run;
        // Both pairs have the same old name, so a result of X9 would mean that the second pair had
        // overridden the first.
        const int changed = KvRenameExternalDevices(d.doc, {{L"TB1", L"X1"}, {L"TB1", L"X9"}}, run);
        // One question for the whole run, although the drawing has two pages.
        ASSERT_EQ(user.MessageBoxes().size(), 1u) << answer;
        EXPECT_EQ(changed, answer == IDYES ? 1 : 0);
        std::vector<std::pair<CString, CString>> texts;
        KvReadFilePage(d.path, 1, [&](CEntity* e) {
            if (auto* s = dynamic_cast<CSymbol*>(e))
                for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
                    auto* a = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
                    texts.emplace_back(CString(a->m_Code), CString(a->m_Value));
                }
        });
        EXPECT_EQ(texts, (std::vector<std::pair<CString, CString>>{
                             {L"*KP", answer == IDYES ? L"X1" : L"TB1"}, {L"*KN", L"tb1"}, {L"*GC", L"TB1"}}));
        // Yes also takes the authentication off the open drawing; No leaves it on.
        EXPECT_EQ(d.doc.m_ZbnHeader.authenticated, answer == IDYES ? 0 : 1);
        // The restart is due after a refused run as well, and once only.
        EXPECT_EQ(host.commandRestarts, 1);
    }
}

TEST(CoilNameList, RowIconsFollowThePageKind)
{
    // The images follow no formula: kinds 0, 1 and 2 give 4, 7 and 18. Both 20 and -1 give 3, so a
    // negative kind must not be used as an index.
    const std::pair<int, int> cases[] = {{0, 4}, {1, 7}, {2, 18}, {5, 19}, {9, 11}, {20, 3}, {-1, 3}};
    for (const auto& [kind, image] : cases)
        EXPECT_EQ(KvCoilRowImage(kind), image) << kind;
}
