// The REF side file: its bytes, the check before it is taken, the reader,
// and the decision at open between loading it and reading every page.

#include "circuit/CircuitSideData.h"
#include "circuit/CrossReferenceModel.h"
#include "circuit/RefFile.h"
#include "circuit/tests/CircuitFixture.h"
#include "common/SystemHelpers.h"
#include "platform/core/files/FileSystem.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

namespace {

// A page record holding one entry per name.
CRefManager* RefRecord(WORD page, std::vector<std::wstring> names)
{
    auto* record = new CRefManager;
    record->m_nPage = page;
    for (const std::wstring& n : names) {
        auto* e = new CReference;
        e->Name = n.c_str();
        e->Page = page;
        record->m_RefList.AddTail(e);
    }
    return record;
}

struct RefRecords {
    CObList list;
    ~RefRecords()
    {
        while (!list.IsEmpty())
            delete static_cast<CRefManager*>(list.RemoveHead());
    }
};

struct RefSettingsScope {
    CProgramSettings::Reference saved = TheProgramSettings().reference;
    RefSettingsScope(int precreate, int file)
    {
        TheProgramSettings().reference.precreate = precreate;
        TheProgramSettings().reference.file = file;
    }
    ~RefSettingsScope() { TheProgramSettings().reference = saved; }
};

ULONGLONG WriteTicks(const CString& path)
{
    FILETIME t{};
    EXPECT_TRUE(KvGetFileTimes(path, nullptr, nullptr, &t));
    return (static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

void SetWriteTicks(const CString& path, ULONGLONG ticks)
{
    FILETIME t{};
    t.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
    t.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    ASSERT_TRUE(KvSetFileWriteTime(path, t));
}

constexpr ULONGLONG kSecond = 10'000'000;

// A drawing of three circuit pages, built once from its pages.
struct RefDrawing : KvOpenDrawing {
    RefDrawing()
        : KvOpenDrawing({{CircuitPage(1, 0, L"A1"),
                          {CircuitSymbol(10, 10, {{L"*CS", L"K1"}, {L"*GC", L"pump"}, {L"*GS", L"left"}}),
                           CircuitSymbol(50, 10, {{L"*ds", L"X1,Y2"}}),
                           CircuitSymbol(90, 10, {{L"*IS", L"SIG"}, {L"*IG", L"G1"}}),
                           CircuitSymbol(130, 10, {{L"*as", L"M1,K9"}})}},
                         {CircuitPage(1, 1, L"A1"),
                          {CircuitSymbol(10, 90, {{L"*AS", L"K1"}}), CircuitSymbol(10, 10, {{L"*ID", L"SIG"}}),
                           CircuitSymbol(30, 10, {{L"*CS", std::wstring(300, L'\x65e5').c_str()}})}},
                         {CircuitPage(8), {}}})
    {
    }
    void OpenFile()
    {
        ASSERT_TRUE(doc.m_File.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite));
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.ZumenHeaderRead(doc.m_File));
        doc.m_ZbnHeader = raw.m_ZbnHeader;
        doc.m_nDocKind = 1;
    }
    CString RefPath() const { return ReplaceExtWithRef(path); }
    // The REF file made newer than the drawing.
    void Freshen() { SetWriteTicks(RefPath(), WriteTicks(path) + kSecond); }
};

// Every key of the name map with its entries as "page:name".
std::map<std::wstring, std::vector<std::wstring>> RefNameMap(const CLentraxDoc& doc)
{
    std::map<std::wstring, std::vector<std::wstring>> out;
    if (doc.m_pRefNameMap == nullptr)
        return out;
    for (POSITION pos = doc.m_pRefNameMap->GetStartPosition(); pos;) {
        CString key;
        CObject* value = nullptr;
        doc.m_pRefNameMap->GetNextAssoc(pos, key, value);
        out[static_cast<const wchar_t*>(key)] = KeyEntries(doc, key);
    }
    return out;
}

} // namespace

// The archive string form: the Unicode tag, then a length of one byte below
// 255 units, 0xFF and a word below 65534, else 0xFF 0xFFFF and a dword.
TEST(RefFile, StringsTakeTheTaggedLengthForms)
{
    struct Case {
        int units;
        std::vector<BYTE> head;
    } cases[] = {
        {0, {0xFF, 0xFE, 0xFF, 0x00}},
        {254, {0xFF, 0xFE, 0xFF, 0xFE}},
        {255, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0x00}},
        {65533, {0xFF, 0xFE, 0xFF, 0xFF, 0xFD, 0xFF}},
        {65534, {0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units);
        RefRecords r;
        r.list.AddTail(RefRecord(1, {std::wstring(static_cast<size_t>(c.units), L'a')}));
        const std::vector<BYTE> bytes = FormatRefFile(r.list);
        ASSERT_GT(bytes.size(), 4 + c.head.size());
        EXPECT_EQ(std::vector<BYTE>(bytes.begin(), bytes.begin() + 4), (std::vector<BYTE>{1, 0, 0, 0}));
        EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 4, bytes.begin() + 4 + static_cast<long>(c.head.size())), c.head);
        // 7 texts, 5 empty; 2+8+8+4+2 and 4+4+4 bytes of numbers; 2 empty
        // reserved texts; the trailer.
        const size_t expected = 4 + c.head.size() + 2 * static_cast<size_t>(c.units) + 6 * 4 + 24 + 2 * 4 + 12 + 2;
        EXPECT_EQ(bytes.size(), expected);
        const size_t body = bytes.size() - 2;
        EXPECT_EQ(bytes[body] | (bytes[body + 1] << 8), RefFileSum(bytes.data(), body));
    }
}

// Pages without entries write a zero count each and a zero sum; no pages
// write the trailer alone: neither is ever taken.
TEST(RefFile, FilesWithoutEntriesAreNeverValid)
{
    RefRecords none;
    EXPECT_EQ(FormatRefFile(none.list), (std::vector<BYTE>{0, 0}));
    RefRecords empty;
    empty.list.AddTail(RefRecord(1, {}));
    empty.list.AddTail(RefRecord(2, {}));
    const std::vector<BYTE> bytes = FormatRefFile(empty.list);
    EXPECT_EQ(bytes, std::vector<BYTE>(10, 0));
    EXPECT_FALSE(IsRefFileImageValid(bytes.data(), bytes.size()));
    EXPECT_FALSE(IsRefFileImageValid(nullptr, 0));
}

// A file with more blocks than the document has pages loads the first
// ones; fewer blocks, a cut or a damaged string fail.
TEST(RefFile, TheReaderTakesOneBlockPerPageRecord)
{
    RefRecords written;
    written.list.AddTail(RefRecord(1, {L"K1", L"K2"}));
    written.list.AddTail(RefRecord(2, {L"K3"}));
    std::vector<BYTE> bytes = FormatRefFile(written.list);
    bytes.resize(bytes.size() - 2);

    RefRecords one;
    one.list.AddTail(RefRecord(1, {L"old"}));
    EXPECT_TRUE(ParseRefFile(bytes.data(), bytes.size(), one.list));
    EXPECT_EQ(EntryNames(static_cast<CRefManager*>(one.list.GetHead())), (std::vector<std::wstring>{L"K1", L"K2"}));

    RefRecords three;
    for (WORD p : {1, 2, 3})
        three.list.AddTail(RefRecord(p, {}));
    EXPECT_FALSE(ParseRefFile(bytes.data(), bytes.size(), three.list));

    for (size_t cut : {size_t{3}, bytes.size() / 2, bytes.size() - 1}) {
        RefRecords two;
        two.list.AddTail(RefRecord(1, {}));
        two.list.AddTail(RefRecord(2, {}));
        EXPECT_FALSE(ParseRefFile(bytes.data(), cut, two.list)) << cut;
    }
    std::vector<BYTE> damaged = bytes;
    damaged[4 + 1] = 0x00;   // the tag's word is no longer 0xFFFE: a length of 0xFF... follows
    damaged[4 + 3] = 0xFF;
    RefRecords two;
    two.list.AddTail(RefRecord(1, {}));
    two.list.AddTail(RefRecord(2, {}));
    EXPECT_FALSE(ParseRefFile(damaged.data(), damaged.size(), two.list));
}

// Build, write, load into a second document, write again: the same bytes,
// the same records and the same name map.
TEST(RefFile, TheFileRoundTripsByteForByte)
{
    RefSettingsScope on(1, 1);
    RefDrawing d;
    d.OpenFile();
    CCrossReferenceModel(d.doc).BuildManagedTables(d.path, FALSE);
    ASSERT_TRUE(CRefFile(d.doc).Write(d.path));
    const std::string first = KvReadBytes(d.RefPath());
    ASSERT_GT(first.size(), 2u);

    CLentraxDoc loaded;
    loaded.m_bAutoDelete = FALSE;
    ASSERT_TRUE(loaded.m_File.Open(d.path, CFile::modeRead | CFile::shareDenyNone));
    loaded.m_ZbnHeader = d.doc.m_ZbnHeader;
    loaded.m_nDocKind = 1;
    ASSERT_TRUE(CRefFile(loaded).Load(d.path));
    EXPECT_EQ(loaded.m_RefManagers.GetCount(), 3);
    EXPECT_EQ(loaded.m_PageTable.GetCount(), 3);
    EXPECT_EQ(RefNameMap(loaded), RefNameMap(d.doc));
    EXPECT_FALSE(RefNameMap(loaded).empty());
    // A contact whose drawn name carries its own device code is filed
    // without the page's, loaded as built.
    EXPECT_EQ(KeyEntries(loaded, L"M1,K9"), std::vector<std::wstring>{L"1:M1,K9"});
    for (POSITION a = d.doc.m_RefManagers.GetHeadPosition(), b = loaded.m_RefManagers.GetHeadPosition(); a && b;) {
        auto* x = static_cast<CRefManager*>(d.doc.m_RefManagers.GetNext(a));
        auto* y = static_cast<CRefManager*>(loaded.m_RefManagers.GetNext(b));
        EXPECT_EQ(x->m_nPage, y->m_nPage);
        ASSERT_EQ(x->m_RefList.GetCount(), y->m_RefList.GetCount());
        for (POSITION p = x->m_RefList.GetHeadPosition(), q = y->m_RefList.GetHeadPosition(); p && q;)
            EXPECT_TRUE(*static_cast<CReference*>(x->m_RefList.GetNext(p)) ==
                        *static_cast<CReference*>(y->m_RefList.GetNext(q)));
    }
    ASSERT_TRUE(CRefFile(loaded).Write(d.path));
    EXPECT_EQ(KvReadBytes(d.RefPath()), first);
    loaded.m_File.Close();
}

// Time ties and damage are refused. A check that reaches the sum leaves the
// file 2 bytes shorter, valid or not, so a second check takes the last two
// record bytes for the sum; one that stops before leaves the file alone.
TEST(RefFile, TheCheckRefusesStaleOrDamagedFilesAndCutsTheTrailerOnceItSums)
{
    RefSettingsScope on(1, 1);
    RefDrawing d;
    d.OpenFile();
    CCrossReferenceModel(d.doc).BuildManagedTables(d.path, FALSE);
    ASSERT_TRUE(CRefFile(d.doc).Write(d.path));
    const std::string good = KvReadBytes(d.RefPath());
    const ULONGLONG drawn = WriteTicks(d.path);

    struct Case {
        const char* what;
        std::string bytes;   // empty: the file is removed
        long long offset;    // REF time against the drawing's
        bool valid;
        bool summed;         // the check reached the sum
    };
    std::string badSum = good;
    badSum[badSum.size() - 1] = static_cast<char>(badSum[badSum.size() - 1] ^ 1);
    const Case cases[] = {
        {"newer", good, static_cast<long long>(kSecond), true, true},
        {"a tick newer", good, 1, true, true},
        {"the same instant", good, 0, false, false},
        {"a second older", good, -static_cast<long long>(kSecond), false, false},
        {"wrong sum", badSum, static_cast<long long>(kSecond), false, true},
        {"all zero", std::string(good.size(), '\0'), static_cast<long long>(kSecond), false, false},
        {"one byte", std::string(1, '\x01'), static_cast<long long>(kSecond), false, false},
        {"missing", std::string(), 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.bytes.empty()) {
            CRefFile(d.doc).Delete(d.path);
        } else {
            KvWriteBytes(d.RefPath(), c.bytes);
            SetWriteTicks(d.RefPath(), drawn + c.offset);
        }
        EXPECT_EQ(CRefFile(d.doc).Check(d.path) != FALSE, c.valid);
        if (c.bytes.empty())
            continue;
        const std::string cut = c.summed ? c.bytes.substr(0, c.bytes.size() - 2) : c.bytes;
        EXPECT_EQ(KvReadBytes(d.RefPath()), cut);
        // Checked again: the last two record bytes are no sum of the rest.
        EXPECT_FALSE(CRefFile(d.doc).Check(d.path));
        EXPECT_EQ(KvReadBytes(d.RefPath()), c.summed ? cut.substr(0, cut.size() - 2) : cut);
    }
}

// The settings decide at open: PRECREATE 0 reads and writes nothing,
// FILE 0 deletes a valid file, a valid file is loaded (the pages are not
// read), anything else reads the pages.
TEST(RefFile, TheOpenTakesTheFileOnlyWhenTheSettingsAndTheCheckAllow)
{
    InstallCircuitSideData();
    struct Case {
        int precreate;
        int file;
        bool valid;
        bool loaded;      // the map holds the REF file's planted name
        bool refKept;
    } cases[] = {
        {0, 1, true, false, true},
        {1, 1, true, true, true},
        {1, 1, false, false, true},
        {1, 0, true, false, false},
        {1, 0, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.precreate << c.file << c.valid);
        RefDrawing d;
        // A REF file that names what the pages do not: loading it shows.
        RefRecords planted;
        planted.list.AddTail(RefRecord(1, {L"PLANTED"}));
        planted.list.AddTail(RefRecord(2, {}));
        planted.list.AddTail(RefRecord(3, {}));
        std::vector<BYTE> bytes = FormatRefFile(planted.list);
        if (!c.valid)
            bytes.back() ^= 1;
        KvWriteBytes(d.RefPath(), std::string(bytes.begin(), bytes.end()));
        d.Freshen();
        {
            RefSettingsScope settings(c.precreate, c.file);
            ASSERT_TRUE(d.Open());
        }
        EXPECT_EQ(!KeyEntries(d.doc, L"PLANTED").empty(), c.loaded);
        if (c.precreate != 0 && !c.loaded) {
            EXPECT_EQ(KeyEntries(d.doc, L"A1K1"), (std::vector<std::wstring>{L"1:K1", L"2:K1"}));
        }
        CFileStatus status;
        EXPECT_EQ(CFile::GetStatus(d.RefPath(), status) != FALSE, c.refKept);
        EXPECT_EQ(d.doc.m_PageTable.GetCount(), 3);
    }
    RemoveCircuitSideData();
}

// Switched off, the write does nothing and says it succeeded.
TEST(RefFile, WritingFollowsTheSettings)
{
    for (auto [precreate, file, written] : {std::tuple{1, 1, true}, {0, 1, false}, {1, 0, false}}) {
        RefDrawing d;
        d.OpenFile();
        RefSettingsScope settings(precreate, file);
        EXPECT_TRUE(CRefFile(d.doc).Write(d.path));
        CFileStatus status;
        EXPECT_EQ(CFile::GetStatus(d.RefPath(), status) != FALSE, written);
    }
}

// A drawing removed from under its open document (its folder gone): there
// is no drawing for a side file to describe, so none is written and nobody
// is asked; the write says so by its result.
TEST(RefFile, ADrawingThatIsGoneGetsNoSideFileAndNoMessage)
{
    RefDrawing d;
    d.OpenFile();
    RefSettingsScope settings(1, 1);
    std::filesystem::remove(d.folder.Native("drawing.PDW"));
    CScriptedUser user;
    EXPECT_FALSE(CRefFile(d.doc).Write(d.path));
    CFileStatus status;
    EXPECT_FALSE(CFile::GetStatus(d.RefPath(), status));
    EXPECT_TRUE(user.MessageBoxes().empty());
}
