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
#include "document/ChangeName.h"
#include "document/CoilRef.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScriptedUser.h"

#include <algorithm>

namespace {

struct CoilCodes : CBatchPageHost {
    CoilCodes() { SetBatchPageHost(this); }
    ~CoilCodes() override { SetBatchPageHost(nullptr); }
    BOOL IsCoilCode(const wchar_t* code) override { return CString(code) == L"*CS" ? TRUE : FALSE; }
    BOOL IsContactCode(const wchar_t* code) override { return CString(code) == L"*AD" ? TRUE : FALSE; }
};

CSymbol* Coil(const wchar_t* code, const wchar_t* name)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    symbol->m_ptOrigin = CDoublePoint(100, 100);
    symbol->m_AttList.AddTail(new CSymAttText(code, name));
    return symbol;
}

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
    for (int i = 0; i < 3; ++i) {
        refs[i] = new CReference;
        refs[i]->Code = L"*CS";
        refs[i]->Name = names[i];
        manager->m_RefList.AddTail(refs[i]);
    }
    managers.AddTail(manager);

    using Rows = std::vector<KvCoilRenameRow>;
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
    delete static_cast<CRefManager*>(managers.RemoveHead());
}

TEST(CoilNameChange, RenamesEveryPageAndStopsAtThePageItCannotWrite)
{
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
    names.AddTail(&row);
    const CString log = d.path + L".log";

    host.failAtStep = 2;
    KvCoilRenameRun stopped;
    EXPECT_EQ(KvRenameCoils(d.doc, &names, log, stopped), 1);
    ::chmod(std::string(CStringA(d.path)).c_str(), 0644);
    EXPECT_EQ(stopped.written, std::vector<int>{1});
    EXPECT_EQ(stopped.failedPage, 2);
    EXPECT_EQ(FileNames(d.path, 1), (std::vector<CString>{L"CR2", L"K9"}));
    EXPECT_EQ(FileNames(d.path, 2), std::vector<CString>{L"CR1"});
    std::string first;
    ASSERT_TRUE(KvReadWholeFile(KvNativePath(log), first));
    EXPECT_NE(first.find("Page.1\n"), std::string::npos) << first;
    EXPECT_EQ(first.find("Page.3"), std::string::npos) << first;
    EXPECT_NE(user.LastMessageBoxText().Find(L"Page 2"), -1);

    host.failAtStep = 0;
    KvCoilRenameRun rest;
    EXPECT_EQ(KvRenameCoils(d.doc, &names, log, rest), 2);
    EXPECT_EQ(rest.written, (std::vector<int>{2, 3}));
    EXPECT_EQ(FileNames(d.path, 3), std::vector<CString>{L"K9"});

    // Without a log nothing runs.
    KvCoilRenameRun noLog;
    EXPECT_EQ(KvRenameCoils(d.doc, &names, d.path + L".missing/x/log.txt", noLog), 0);
    EXPECT_TRUE(noLog.logFailed);
}

TEST(ExternalDeviceNames, CollectedOnceByExactTextAndRenamedUntilAPageCannotBeWritten)
{
    KvOpenDrawing d({KvTestPage{KvPageRecord(L"P1"), {Coil(L"*KP", L"M1"), Coil(L"*CS", L"M1")}},
                     KvTestPage{KvPageRecord(L"P2"), {Coil(L"*KN", L"m1"), Coil(L"*KN", L"M1"), Coil(L"*KP", L"")}},
                     KvTestPage{KvPageRecord(L"P3"), {Coil(L"*KP", L"M1"), Coil(L"*KP", L"M3")}}});
    ASSERT_TRUE(d.Open());
    FailingWriteHost host;
    host.path = d.path;
    CScriptedUser user;
    EXPECT_EQ(KvCollectExternalDeviceNames(d.doc), (std::vector<CString>{L"M1", L"m1", L"M3"}));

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
    EXPECT_EQ(FileNames(d.path, 3), (std::vector<CString>{L"M1", L"M3"}));
    EXPECT_NE(user.LastMessageBoxText().Find(L"1, 2"), -1);
}

TEST(CoilNameList, RowIconsFollowThePageKind)
{
    const std::pair<int, int> cases[] = {{0, 4}, {1, 7}, {2, 18}, {5, 19}, {9, 11}, {20, 3}, {-1, 3}};
    for (const auto& [kind, image] : cases)
        EXPECT_EQ(KvCoilRowImage(kind), image) << kind;
}
