// Drawings of both families written by an independent writer, driven through
// the started program: opening and saving, deleting one figure and saving,
// the Wire Number List on a drawing without wire numbers, Page Property
// confirmed unchanged, Optimize Drawing and the save that finds the data area
// full. Each compares every record of every page, and the page records and
// the header, before and after, and lists every difference; only what the
// user did and the header and page fields a save is meant to update (named
// below) may differ.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageBlock.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/rawfile/PdnRecordReader.h"
#include "files/ProjectBar.h"
#include "formats/PagePropertySheet.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/SourceRecord.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ByteWriter.h"
#include "outside/streamer/PageInfoCoder.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/files/File.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <cstdlib>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#ifndef KV_SOURCE_DIR
#define KV_SOURCE_DIR "."
#endif

namespace {

constexpr UINT kOptimizeDrawing = 33330;
constexpr UINT kSaveAll = 33008;
constexpr UINT kPageGeneralView = 32854;
constexpr UINT kWireNumberList = 33327;
constexpr UINT kWireListDialog = 409;
constexpr UINT kViewPageProperty = 33014;
constexpr UINT kPageSheet = 24237;
constexpr int kSheetPages = 7;
constexpr UINT kSymbolMissing = 24849;
constexpr int kEnvironmentPage = 4;
constexpr int kSymbolCombo = 1350;
constexpr UINT kAuthenticatedAsk = 24525;
constexpr UINT kDataAreaFullAsk = 25071;

using Bytes = std::vector<BYTE>;

// A named run of bytes that an action is meant to change.
struct Field {
    int at;
    int length;
    const char* name;
};

// What the user's drawing holds, as the families' own readers see it: the
// header block, the header record the library gives, and per page the page
// record's bytes and each record in the family's coding.
struct PageShot {
    bool present = false;
    Bytes block;
    std::vector<Bytes> records;
    // The records as a page read into the program and written back holds
    // them: group codes the read-time repair clears are cleared.
    std::vector<Bytes> repaired;
};

struct DrawingShot {
    bool ok = false;
    bool pdn = false;
    Bytes headerBlock;
    Bytes header;
    std::vector<PageShot> pages;
};

// Reading a page repairs group codes that make no group (a middle or last
// member outside a group, a group broken by a record of another code) by
// clearing them, which a save then writes. The records' codes as read, in
// page order (a negative code reads as none); group records (110) end an
// open group and keep their own; records of 200 and above are no figures of
// the page's list. The result: which records the repair clears.
std::vector<bool> RepairedCodes(const std::vector<int>& codes, const std::vector<int>& types)
{
    std::vector<bool> cleared(codes.size(), false);
    int head = -1;
    int last = -1;
    auto clear = [&](int from, int to) {
        for (int i = from; i <= to; ++i)
            if (types[i] != kRecGroup && types[i] < 200 && codes[i] > 0)
                cleared[i] = true;
    };
    for (int i = 0; i < static_cast<int>(codes.size()); ++i) {
        if (types[i] >= 200)
            continue;
        if (types[i] == kRecGroup) {
            if (head >= 0)
                clear(head, last);
            head = -1;
            continue;
        }
        last = i;
        const int code = std::max(codes[i], 0);
        if (head < 0) {
            if (code == 2 || code == 3)
                cleared[i] = true;
            else if (code == 1)
                head = i;
        } else if (code == 3) {
            head = -1;
        } else if (code != 2) {
            clear(head, i);
            head = -1;
        }
    }
    if (head >= 0)
        clear(head, static_cast<int>(codes.size()) - 1);
    return cleared;
}

// A record's coding with its group code cleared: the code byte (the third of
// the record) loses it, dimensions of the first family keep their kind in the
// high half; a record of the second family ends in a check byte, the sum of
// its bytes, that follows.
Bytes WithoutGroupCode(Bytes record, bool pdn)
{
    constexpr std::size_t kCodeByte = 9;
    if (record.size() <= kCodeByte)
        return record;
    const BYTE was = record[kCodeByte];
    const BYTE now = !pdn && record.front() == kRecDimension ? static_cast<BYTE>(was & 0xF0) : BYTE{0};
    record[kCodeByte] = now;
    if (pdn)
        record.back() = static_cast<BYTE>(record.back() - was + now);
    return record;
}

Bytes Encoded(const entity* r, BYTE family)
{
    const KvSourceBytes encoded = flatten::EncodeRecords({r}, family);
    Bytes bytes(encoded.begin(), encoded.end());
    bytes.insert(bytes.begin(), static_cast<BYTE>(r->type));
    return bytes;
}

DrawingShot Shoot(const CString& path)
{
    DrawingShot shot;
    shot.pdn = path.Right(4).CompareNoCase(L".pdn") == 0;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return shot;
    CDLL_Rawfile library;
    if (!library.ZumenHeaderRead(file))
        return shot;
    shot.header.resize(kZbnHeaderEDSize);
    EncodeZbnHeaderED(library.m_ZbnHeader, shot.header.data());
    const ZbnHeaderED& ed = library.m_ZbnHeader;

    CDrawingFile access(file);
    DrawingGeometry geometry;
    int recordSize = 0;
    if (shot.pdn) {
        shot.headerBlock.resize(8192);
        geometry = DrawingGeometry{ed.pageTableOffset, ed.fatOffset, ed.dataOffset, ed.pageCapacity, ed.fatCount,
                                   ed.clusterSize};
        recordSize = CPdnRecordReader::kInfoBlockSize;
    } else {
        shot.headerBlock.resize(kZbnHeaderSize);
        CDLL_FileRw rw;
        ZbnHeader zmn{};
        if (!rw.ZumenHeaderRead(file, &zmn))
            return shot;
        geometry = CDrawingContainer::GeometryOf(zmn);
        recordSize = kPageBlockSize;
    }
    if (access.ReadAt(0, shot.headerBlock.data(), static_cast<int>(shot.headerBlock.size())) !=
        static_cast<int>(shot.headerBlock.size()))
        return shot;
    CDrawingContainer container(access);
    container.SetClusterLimit(20480);
    container.SetGeometry(geometry);
    if (!container.UseFatOnDisk())
        return shot;
    for (int page = 1; page <= ed.pageCount; ++page) {
        PageShot p;
        std::vector<int> clusters;
        const long first = container.StartCluster(page);
        if (first >= 0 && container.Chain(first, clusters) && !clusters.empty()) {
            p.present = true;
            p.block.resize(static_cast<std::size_t>(recordSize));
            access.ReadAt(geometry.dataPos + static_cast<long long>(clusters[0]) * geometry.clusterLength,
                          p.block.data(), recordSize);
            entity* head = nullptr;
            if (shot.pdn) {
                CPageStream stream;
                BYTE block[CPdnRecordReader::kInfoBlockSize];
                if (stream.OpenChain(access, geometry.dataPos, geometry.clusterLength, clusters) &&
                    stream.Read(block, sizeof block)) {
                    DataInfo info{};
                    DataApl apl{};
                    CPdnRecordReader::InfoBlockRSet(block, info, apl);
                    CPdnRecordReader reader;
                    entity* tail = nullptr;
                    DWORD n = 0;
                    if (!reader.ReadRecords(stream, info.recordCount, head, tail, n))
                        p.records.push_back(Bytes{0xFF});
                }
            } else {
                CDLL_FileRw rw;
                DataInfo info{};
                DataApl apl{};
                if (rw.OpendZbnDataRead(file, page, &info, &apl))
                    head = rw.RecordHead;
                rw.RecordHead = rw.RecordTail = nullptr;
            }
            std::vector<int> codes;
            std::vector<int> types;
            for (const entity* r = head; r; r = r->next) {
                p.records.push_back(Encoded(r, shot.pdn ? flatten::kSourcePageFamily : flatten::kSourceFirstFamily));
                codes.push_back(r->attr);
                types.push_back(r->type);
            }
            FreeRecordList(head);
            p.repaired = p.records;
            const std::vector<bool> cleared = RepairedCodes(codes, types);
            for (std::size_t i = 0; i < cleared.size(); ++i)
                if (cleared[i])
                    p.repaired[i] = WithoutGroupCode(p.records[i], shot.pdn);
        }
        shot.pages.push_back(std::move(p));
    }
    shot.ok = true;
    return shot;
}

std::string Hex(const Bytes& bytes, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to && i < bytes.size(); ++i) {
        char t[4];
        std::snprintf(t, sizeof t, "%02X", bytes[i]);
        out += t;
    }
    return out;
}

bool Allowed(const std::vector<Field>& fields, std::size_t at)
{
    return std::any_of(fields.begin(), fields.end(), [&](const Field& f) {
        return at >= static_cast<std::size_t>(f.at) && at < static_cast<std::size_t>(f.at + f.length);
    });
}

// Every run of differing bytes outside the allowed fields, one line each.
void CompareBytes(const std::string& what, const Bytes& before, const Bytes& after, const std::vector<Field>& allowed,
                  std::vector<std::string>& out)
{
    if (before.size() != after.size()) {
        out.push_back(what + ": " + std::to_string(before.size()) + " bytes became " + std::to_string(after.size()));
        return;
    }
    for (std::size_t i = 0; i < before.size();) {
        if (before[i] == after[i] || Allowed(allowed, i)) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < before.size() && before[end] != after[end] && !Allowed(allowed, end))
            ++end;
        out.push_back(what + " bytes " + std::to_string(i) + ".." + std::to_string(end - 1) + ": " +
                      Hex(before, i, std::min(end, i + 32)) + " -> " + Hex(after, i, std::min(end, i + 32)));
        i = end;
    }
}

// The records of a page, lined up so that one record gone or come does not
// make every later one differ: the longest run of equal records in order is
// kept, and what is left is paired by kind and compared field by field
// (byte by byte of the record's coding).
void CompareRecords(const std::string& where, const std::vector<Bytes>& wanted, const std::vector<Bytes>& got,
                    std::vector<std::string>& out)
{
    const std::size_t n = wanted.size();
    const std::size_t m = got.size();
    std::vector<std::vector<int>> common(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            common[i][j] = wanted[i] == got[j] ? common[i + 1][j + 1] + 1
                                               : std::max(common[i + 1][j], common[i][j + 1]);
    std::vector<std::size_t> lost;
    std::vector<std::size_t> found;
    auto settle = [&] {
        std::vector<bool> used(found.size(), false);
        for (std::size_t w : lost) {
            std::size_t k = 0;
            while (k < found.size() && (used[k] || got[found[k]].front() != wanted[w].front()))
                ++k;
            const std::string name = where + " record " + std::to_string(w) + " type " + std::to_string(wanted[w].front());
            if (k == found.size()) {
                out.push_back(name + " went");
                continue;
            }
            used[k] = true;
            CompareBytes(name, wanted[w], got[found[k]], {}, out);
        }
        for (std::size_t k = 0; k < found.size(); ++k)
            if (!used[k])
                out.push_back(where + " record " + std::to_string(found[k]) + " type " +
                              std::to_string(got[found[k]].front()) + " came");
        lost.clear();
        found.clear();
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m && wanted[i] == got[j]) {
            settle();
            ++i;
            ++j;
        } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
            lost.push_back(i++);
        } else {
            found.push_back(j++);
        }
    }
    settle();
}

// Reading a page into the program puts its placed symbols (type 20) behind
// the other records, in the page's reading order, and a save writes the
// page in that order: symbols are compared without regard to their order,
// the other records in theirs.
std::vector<Bytes> SymbolsLast(std::vector<Bytes> records)
{
    auto symbols = std::stable_partition(records.begin(), records.end(),
                                         [](const Bytes& r) { return r.empty() || r.front() != kRecSymbol; });
    std::sort(symbols, records.end());
    return records;
}

// What an action may change besides nothing.
struct Expected {
    std::vector<Field> headerBlock;
    std::vector<Field> header;
    std::vector<Field> editedBlock;  // on the edited page only
    int editedPage = 0;
    int removedRecord = -1;          // a record of the edited page the user deleted
};

std::vector<std::string> Differences(const DrawingShot& before, const DrawingShot& after, const Expected& expected)
{
    std::vector<std::string> out;
    if (!before.ok || !after.ok) {
        out.push_back("a drawing could not be read");
        return out;
    }
    CompareBytes("header block", before.headerBlock, after.headerBlock, expected.headerBlock, out);
    CompareBytes("header record", before.header, after.header, expected.header, out);
    if (before.pages.size() != after.pages.size())
        out.push_back(std::to_string(before.pages.size()) + " pages became " + std::to_string(after.pages.size()));
    for (std::size_t n = 0; n < std::min(before.pages.size(), after.pages.size()); ++n) {
        const int page = static_cast<int>(n) + 1;
        const std::string where = "page " + std::to_string(page);
        const PageShot& b = before.pages[n];
        const PageShot& a = after.pages[n];
        if (b.present != a.present) {
            out.push_back(where + (b.present ? " went" : " came"));
            continue;
        }
        const bool edited = page == expected.editedPage;
        // Bytes 1008-1023 of a "#PDN" record mark our own trailer (its place and length).
        std::vector<Field> blockFields = edited ? expected.editedBlock : std::vector<Field>{};
        if (before.pdn)
            blockFields.push_back({1008, 16, "trailer marker"});
        CompareBytes(where + " record block", b.block, a.block, blockFields, out);
        // A page the program wrote went through its reading; others are as they were.
        std::vector<Bytes> wanted = SymbolsLast(edited ? b.repaired : b.records);
        if (edited && expected.removedRecord >= 0 && expected.removedRecord < static_cast<int>(wanted.size()))
            wanted.erase(wanted.begin() + expected.removedRecord);
        CompareRecords(where, wanted, SymbolsLast(a.records), out);
    }
    return out;
}

std::string Listed(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += "\n  " + line;
    return out;
}

// The fields a page save is meant to update: the header's edited date and,
// in the saved page's record, its record count and update date. Clearing the
// authentication (the question answered Yes) takes the seal.
Expected SaveFields(bool pdn, bool sealCleared)
{
    Expected e;
    if (pdn) {
        e.headerBlock = {{530, 8, "edited time"}};
        e.editedBlock = {{0, 4, "record count"}, {296, 4, "update date"}};
        if (sealCleared)
            e.headerBlock.push_back({512, 10, "seal"});
    } else {
        e.headerBlock = {{82, 6, "updated date"}};
        e.editedBlock = {{186, 4, "record count"}, {136, 6, "update date"}};
        if (sealCleared)
            e.headerBlock.push_back({66, 10, "seal"});
    }
    e.header = {{1368, 8, "editedTime"}};
    if (sealCleared) {
        e.header.push_back({1320, 1, "authenticated"});
        e.header.push_back({9048, 22, "zmnSealCode"});
        e.header.push_back({9070, 14, "zmnSealId"});
    }
    return e;
}

// The page record's fields that differ, by name; the coded record (every
// member, and the page blocks kept as read) is compared as well.
std::vector<std::string> ChangedPageFields(const CPageInfo& was, const CPageInfo& is)
{
    std::vector<std::string> out;
    const struct {
        const char* name;
        const CString CPageInfo::*field;
    } texts[] = {{"page name", &CPageInfo::m_strPageName},     {"symbol library", &CPageInfo::m_strSymbolLibrary},
                 {"format", &CPageInfo::m_strFormatName},      {"scale", &CPageInfo::m_strScale},
                 {"sheet name", &CPageInfo::m_strSheetName},   {"PLC label", &CPageInfo::m_strPlcLabel},
                 {"drafted by", &CPageInfo::m_strDrafter},     {"revised by", &CPageInfo::m_strReviser},
                 {"source", &CPageInfo::m_strSourceDrawing},   {"basic number", &CPageInfo::m_strBasicDrawingNo}};
    for (const auto& t : texts)
        if (was.*t.field != is.*t.field)
            out.push_back(std::string(t.name) + ": \"" + CStringA(was.*t.field).GetString() + "\" -> \"" +
                          CStringA(is.*t.field).GetString() + "\"");
    CByteWriter a;
    CByteWriter b;
    CPageInfoCoder::Write(a, was);
    CPageInfoCoder::Write(b, is);
    if (out.empty() && (was != is || a.Data() != b.Data()))
        CompareBytes("page record", a.Data(), b.Data(), {}, out);
    return out;
}

std::string FixtureFile(const char* name)
{
    return std::string(KV_SOURCE_DIR) + "/outside/streamer/tests/data/" + name;
}

std::string FileBytes(const std::string& path) { return KvReadTestBytes(path); }

class AppRoadUntouchedRecords : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;

    // A writable copy of the fixture.
    CString Copy(const char* name)
    {
        std::filesystem::copy_file(FixtureFile(name), dir.Native(name),
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::permissions(dir.Native(name), std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
        return dir.File(name);
    }
    CLentraxDoc* Doc() const { return ActiveView() != nullptr ? ActiveView()->GetDocument() : nullptr; }
    void Choose(UINT command)
    {
        ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), command)) << command;
        CScriptedUser::Pump();
    }
    void Save() { Choose(ID_FILE_SAVE); }
    // Every text the user was shown, for a failure's message.
    std::string Shown() const
    {
        std::string out;
        for (const auto& box : user.MessageBoxes())
            out += "\n  \"" + std::string(CStringA(box.text).GetString()) + "\"";
        return out;
    }
    // The question texts the user was shown, by their string number.
    bool Asked(UINT id) const
    {
        const CString head = MessageHead(id);
        for (const auto& box : user.MessageBoxes())
            if (box.text.Find(head) >= 0)
                return true;
        return false;
    }
    // The fixed head of a string-table text, up to the first value put in.
    static CString MessageHead(UINT id)
    {
        CString text;
        text.LoadString(id);
        const int value = text.Find(L'%');
        return text.Left(std::min(20, value >= 0 ? value : text.GetLength()));
    }
};

const char* const kDrawings[] = {"road-p3.pdn", "road-z3.zmn"};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadUntouchedRecords);

// File > Save on a page opened and left as it was writes that page again,
// after the authentication question; Save All then writes the other pages
// marked for saving. Every record of every page, the page records and the
// header keep their values but for the fields a save updates; the seal went
// with the Yes, and the next save does not ask.
TEST_P(AppRoadUntouchedRecords, OpenAndSaveKeepsEveryRecord)
{
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        const CString path = Copy(name);
        const DrawingShot before = Shoot(path);
        ASSERT_TRUE(before.ok);
        ASSERT_TRUE(StartProgram(path));
        CLentraxDoc* doc = Doc();
        ASSERT_NE(doc, nullptr);
        // No keeps the file as it is.
        const std::string bytes = FileBytes(dir.Native(name));
        user.QueueMessageBoxAnswer(IDNO);
        Save();
        EXPECT_TRUE(Asked(kAuthenticatedAsk)) << Shown();
        EXPECT_EQ(FileBytes(dir.Native(name)), bytes) << "a declined save wrote";
        user.ClearMessageBoxes();
        user.QueueMessageBoxAnswer(IDYES);
        Save();
        EXPECT_EQ(user.MessageBoxes().size(), 1u) << Shown();
        user.ClearMessageBoxes();
        for (int page = 2; page <= doc->m_ZbnHeader.pageCount; ++page) {
            ASSERT_TRUE(doc->ReadPage(page)) << page;
            doc->GetPageData(page)->SetModified(TRUE);
        }
        Choose(kSaveAll);
        EXPECT_TRUE(user.MessageBoxes().empty()) << Shown();
        for (int page = 1; page <= doc->m_ZbnHeader.pageCount; ++page)
            EXPECT_FALSE(doc->GetPageData(page)->IsModified()) << page;
        StopProgram();

        Expected expected = SaveFields(before.pdn, true);
        const DrawingShot after = Shoot(path);
        std::vector<std::string> found;
        for (int page = 1; page <= static_cast<int>(before.pages.size()); ++page) {
            expected.editedPage = page;
            const std::string mine = "page " + std::to_string(page);
            for (const std::string& line : Differences(before, after, expected))
                if (line.rfind(mine + " ", 0) == 0 || line.rfind(mine + ":", 0) == 0 || line.rfind("page ", 0) != 0)
                    found.push_back(line);
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        EXPECT_TRUE(found.empty()) << name << Listed(found);

        ASSERT_TRUE(StartProgram(path));
        ASSERT_NE(Doc(), nullptr);
        EXPECT_EQ(Doc()->m_ZbnHeader.authenticated, 0);
        Save();
        EXPECT_TRUE(user.MessageBoxes().empty()) << Shown();
        StopProgram();
    }
}

// Texts that hold a null character (inside, at the end, at the start) in a
// drawing of either family: File > Save writes each of them whole, as the
// page holds it.
TEST_P(AppRoadUntouchedRecords, TextsHoldingNullsAreSavedWhole)
{
    const std::vector<std::wstring> texts = {std::wstring(L"NULA\0TAIL1", 10), std::wstring(L"END\0", 4),
                                             std::wstring(L"\0LEAD", 5)};
    // The page's texts that hold one of ours, as the file gives them.
    auto ours = [](const CString& path) {
        std::vector<std::wstring> found;
        CFile file;
        EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
        CObList list;
        CDLL_Rawfile reader(&list);
        ZbnHeaderED header;
        UINT count = 0;
        EXPECT_EQ(reader.OpenedZbnDataRead(file, &header, 1, count, nullptr, 0), 1);
        while (!list.IsEmpty()) {
            auto* e = static_cast<CEntity*>(list.RemoveHead());
            if (const auto* t = dynamic_cast<const CText*>(e)) {
                const std::wstring text = t->m_Text.str();
                if (text.find(L"LEAD") != std::wstring::npos || text.find(L"NULA") != std::wstring::npos ||
                    text.find(L"END") != std::wstring::npos)
                    found.push_back(text);
            }
            delete e;
        }
        return found;
    };
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        user.ClearMessageBoxes();
        const CString path = Copy(name);
        {
            CFile file;
            ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
            CObList list;
            CDLL_Rawfile reader(&list);
            ZbnHeaderED header;
            UINT count = 0;
            CPageInfo info;
            ASSERT_EQ(reader.OpenedZbnDataRead(file, &header, 1, count, &info, 0), 1);
            for (const std::wstring& text : texts) {
                auto* t = new CText;
                t->m_Text.str() = text;
                t->m_ptOrigin = CDoublePoint(500, 500);
                t->m_dHeight = 50;
                list.AddTail(t);
            }
            CDLL_Rawfile writer(&list);
            EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &info, 0), 1);
            while (!list.IsEmpty())
                delete static_cast<CEntity*>(list.RemoveHead());
        }
        ASSERT_EQ(ours(path), texts);
        ASSERT_TRUE(StartProgram(path));
        ASSERT_NE(Doc(), nullptr);
        // The page is written whatever the save thinks of it.
        ASSERT_NE(Doc()->GetPageData(1), nullptr);
        Doc()->GetPageData(1)->SetModified(TRUE);
        // Yes to the authentication question, when there is one.
        user.QueueMessageBoxAnswer(IDYES);
        Save();
        EXPECT_FALSE(Doc()->GetPageData(1)->IsModified()) << Shown();
        StopProgram();
        EXPECT_EQ(ours(path), texts);
    }
}

// A circle (or, where none can be picked alone, a text) of page 1 picked and
// deleted with the Delete key, then File > Save: only its record goes; every
// other record, page record and header field stays.
TEST_P(AppRoadUntouchedRecords, DeletingOneFigureChangesOnlyItsRecord)
{
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        const CString path = Copy(name);
        const DrawingShot before = Shoot(path);
        ASSERT_TRUE(before.ok);
        ASSERT_FALSE(before.pages.empty());
        ASSERT_TRUE(StartProgram(path));
        CLentraxView* view = ActiveView();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->GetViewPageNo(), 1);
        CDataContainer* page = Doc()->GetPageData(1);
        ASSERT_NE(page, nullptr);
        // The whole page in the window, so every figure can be clicked.
        view->SendMessage(WM_COMMAND, kPageGeneralView, 0);
        CScriptedUser::Pump();
        KvWaitUntilTheViewTakesClicks();

        // Places to click on each candidate: four points of a circle's rim, a text's origin.
        struct Candidate {
            CEntity* entity;
            std::vector<CDoublePoint> at;
            BYTE record;
        };
        std::vector<Candidate> candidates;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
            if (auto* c = dynamic_cast<CCircle*>(e); c != nullptr && e->m_nType == ENTITY_CIRCLE) {
                const CDoublePoint o = c->m_ptCenter;
                const double r = c->m_dRadius;
                candidates.push_back({e, {{o.x + r, o.y}, {o.x, o.y + r}, {o.x - r, o.y}, {o.x, o.y - r}}, kRecCircle});
            }
        }
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(page->m_pList->GetNext(pos));
            if (auto* t = dynamic_cast<CText*>(e); t != nullptr && e->m_nType == ENTITY_TEXT && !t->m_Text.IsEmpty())
                candidates.push_back({e, {t->m_ptOrigin}, kRecText});
        }
        CRect client;
        view->GetClientRect(&client);
        const Candidate* picked = nullptr;
        for (const Candidate& c : candidates) {
            for (const CDoublePoint& on : c.at) {
                const CPoint at = view->ScrolledToClient(view->WorldToDevice(on));
                if (at.x < 10 || at.y < 10 || at.x > client.right - 10 || at.y > client.bottom - 10)
                    continue;
                CScriptedMouse mouse(view);
                mouse.Click(at);
                CScriptedUser::Pump();
                CObList* selection = CPDFuncManager::GetSelectionList();
                if (CPDFuncManager::HasSelection() && selection != nullptr && selection->GetCount() == 1 &&
                    selection->GetHead() == c.entity) {
                    picked = &c;
                    break;
                }
                KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
                CScriptedUser::Pump();
            }
            if (picked != nullptr)
                break;
        }
        // Where no click picks one alone (a page of figures lying over one
        // another), the first is selected as a search hit selects it.
        if (picked == nullptr && !candidates.empty() && CPDFuncManager::SelectEntity(candidates.front().entity)) {
            CScriptedUser::Pump();
            CObList* selection = CPDFuncManager::GetSelectionList();
            if (selection != nullptr && selection->GetCount() == 1 && selection->GetHead() == candidates.front().entity)
                picked = &candidates.front();
            view->SetFocus();
        }
        ASSERT_NE(picked, nullptr) << "nothing could be picked alone among " << candidates.size();
        const INT_PTR count = page->m_pList->GetCount();
        KvUserKey(::GetFocus() != nullptr ? ::GetFocus() : view->GetSafeHwnd(), VK_DELETE);
        CScriptedUser::Pump();
        ASSERT_EQ(page->m_pList->GetCount(), count - 1);
        user.QueueMessageBoxAnswer(IDYES);
        Save();
        EXPECT_FALSE(page->IsModified());
        const BYTE kind = picked->record;
        StopProgram();

        // The deleted record is the first of page 1 that does not come back,
        // and it must be of the picked kind; all others must match.
        const DrawingShot after = Shoot(path);
        ASSERT_TRUE(after.ok);
        Expected expected = SaveFields(before.pdn, true);
        expected.editedPage = 1;
        const std::vector<Bytes> was = SymbolsLast(before.pages[0].repaired);
        const std::vector<Bytes> is = SymbolsLast(after.pages[0].records);
        std::size_t first = 0;
        while (first < was.size() && first < is.size() && was[first] == is[first])
            ++first;
        ASSERT_LT(first, was.size());
        EXPECT_EQ(was[first].front(), kind) << "record " << first;
        expected.removedRecord = static_cast<int>(first);
        const std::vector<std::string> found = Differences(before, after, expected);
        EXPECT_TRUE(found.empty()) << name << Listed(found);
    }
}

// Wire Number List on a drawing without wire numbers adds nothing and so
// writes nothing; Page Property confirmed without a change writes nothing,
// asks nothing and leaves the page record the program holds as it was, also
// where the page names no symbol library and the Symbol folder holds one.
TEST_P(AppRoadUntouchedRecords, CommandsThatChangeNothingWriteNothing)
{
    ASSERT_TRUE(KvInstallRoadStarterData(home)) << KvRoadStarterFolder().string();
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        user.ClearMessageBoxes();
        const CString path = Copy(name);
        const std::string bytes = FileBytes(dir.Native(name));
        const DrawingShot before = Shoot(path);
        ASSERT_TRUE(before.ok);
        ASSERT_TRUE(StartProgram(path));
        ASSERT_NE(Doc(), nullptr);
        user.AnswerDialog(kWireListDialog, IDOK);
        Choose(kWireNumberList);
        EXPECT_EQ(FileBytes(dir.Native(name)), bytes) << "Wire Number List wrote";
        EXPECT_TRUE(user.MessageBoxes().empty()) << "after Wire Number List" << Shown();
        CDataContainer* page = Doc()->GetPageData(1);
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->IsModified()) << "the page counts as changed";
        const CPageInfo record = page->m_PageInfo;
        // The user looks at every page of the sheet (the Circuit page may be
        // unavailable) and confirms.
        std::vector<CString> libraries;
        user.OnDialog(kPageSheet, [&libraries](CDialogDriver& d) {
            for (int sheetPage = 0; sheetPage < kSheetPages; ++sheetPage) {
                d.SelectPage(sheetPage);
                if (sheetPage == kEnvironmentPage)
                    libraries = d.Items(kSymbolCombo);
            }
            d.Click(IDOK);
        });
        Choose(kViewPageProperty);
        // Again, the sheet opening on the Environment page where the user
        // left it last time, and OK at once.
        CPagePropertySheet::SetRememberedPage(kEnvironmentPage);
        user.OnDialog(kPageSheet, [](CDialogDriver& d) { d.Click(IDOK); });
        Choose(kViewPageProperty);
        // The Environment page names a page's symbol library that the Symbol
        // folder does not hold (an empty name too); nothing else is said.
        EXPECT_FALSE(Asked(kAuthenticatedAsk)) << Shown();
        for (const auto& box : user.MessageBoxes())
            EXPECT_NE(box.text.Find(MessageHead(kSymbolMissing)), -1) << Shown();
        EXPECT_EQ(FileBytes(dir.Native(name)), bytes) << "Page Property wrote";
        // The starter library is offered, so a combo that chose by itself would show.
        EXPECT_FALSE(libraries.empty());
        ASSERT_EQ(Doc()->GetPageData(1), page);
        const std::vector<std::string> changed = ChangedPageFields(record, page->m_PageInfo);
        EXPECT_TRUE(changed.empty()) << Listed(changed);
        StopProgram();
        const std::vector<std::string> found = Differences(before, Shoot(path), Expected{});
        EXPECT_TRUE(found.empty()) << Listed(found);
    }
}

// File > Optimize Drawing on a drawing whose pages were rewritten several
// times: after its question the file is rewritten smaller, with every page's
// records and page record as they were.
TEST_P(AppRoadUntouchedRecords, OptimizeDrawingShrinksTheFileAndKeepsItsContent)
{
    const CString path = Copy("road-p3.pdn");
    // Saves leave freed clusters behind the pages: the optimiser's work.
    for (int round = 0; round < 3; ++round)
        for (short page = 1; page <= 3; ++page) {
            CFile file;
            ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
            CObList list;
            CDLL_Rawfile reader(&list);
            ZbnHeaderED header;
            UINT count = 0;
            CPageInfo info;
            ASSERT_TRUE(reader.OpenedZbnDataRead(file, &header, page, count, &info, 0));
            CDLL_Rawfile writer(&list);
            ASSERT_TRUE(writer.OpenedZbnDataWrite(file, &header, page, &info, 0));
            while (!list.IsEmpty())
                delete list.RemoveHead();
        }
    const DrawingShot before = Shoot(path);
    ASSERT_TRUE(before.ok);
    const auto sizeBefore = std::filesystem::file_size(dir.Native("road-p3.pdn"));

    // The command is on the menu of a drawing window: another drawing is open.
    ASSERT_TRUE(StartProgram(Copy("road-z3.zmn")));
    CProjectBar& bar = Frame()->Bars()->m_wndProjectBar;
    if (bar.FindDrawingItem(bar.GetRootTreeItem(), path) == nullptr) {
        ASSERT_TRUE(bar.AddToProjectBar(path, TRUE));
    }
    HTREEITEM item = bar.FindDrawingItem(bar.GetRootTreeItem(), path);
    ASSERT_NE(item, nullptr);
    bar.m_wndTree.ClearSelection();
    bar.m_wndTree.SelectItem(item);
    CScriptedUser::Pump();
    ASSERT_EQ(bar.m_wndTree.GetSelectedItem(), item);
    ASSERT_EQ(bar.m_wndTree.GetSelectedCount(), 1u);
    ASSERT_NE(bar.GetItemEntry(item), nullptr);

    user.QueueMessageBoxAnswer(IDNO);
    Choose(kOptimizeDrawing);
    EXPECT_EQ(std::filesystem::file_size(dir.Native("road-p3.pdn")), sizeBefore);
    user.QueueMessageBoxAnswer(IDYES);
    user.QueueMessageBoxAnswer(IDOK);
    Choose(kOptimizeDrawing);
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    EXPECT_TRUE(std::filesystem::exists(dir.Native("road-p3.pd_")));
    EXPECT_LT(std::filesystem::file_size(dir.Native("road-p3.pdn")), sizeBefore);
    const std::vector<std::string> found = Differences(before, Shoot(path), Expected{});
    EXPECT_TRUE(found.empty()) << Listed(found);
}

// A save that finds the data area full asks to optimise; on Yes the drawing
// is optimised and the page written: it holds the added texts, and every
// other page is as it was.
TEST_P(AppRoadUntouchedRecords, AFullDataAreaIsOptimisedOnYesAndThePageSaved)
{
    const CString path = Copy("road-p3.pdn");
    const DrawingShot before = Shoot(path);
    ASSERT_TRUE(before.ok);
    // Every free cluster becomes a chain no page owns: nothing is left to write into.
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.ZumenHeaderRead(file));
        const ZbnHeaderED& h = raw.m_ZbnHeader;
        std::vector<BYTE> fat(static_cast<std::size_t>(h.fatCount) * 2);
        file.Seek(h.fatOffset, CFile::begin);
        ASSERT_EQ(file.Read(fat.data(), static_cast<UINT>(fat.size())), fat.size());
        for (std::size_t i = 0; i + 1 < fat.size(); i += 2)
            if (fat[i] == 0xFF && fat[i + 1] == 0xFF)
                fat[i] = 0xFE;
        file.Seek(h.fatOffset, CFile::begin);
        file.Write(fat.data(), static_cast<UINT>(fat.size()));
    }
    ASSERT_TRUE(StartProgram(path));
    CLentraxDoc* doc = Doc();
    ASSERT_NE(doc, nullptr);
    // The shown page, which File > Save writes, grows.
    const int added = 400;
    for (int i = 0; i < added; ++i) {
        auto* text = new CText;
        text->SetText(L"Added so that the page needs more room than it has");
        text->SetPoint(CDoublePoint(100 + i, 200));
        doc->AddEntity(1, text, TRUE, FALSE);
    }
    const INT_PTR count = doc->GetPageData(1)->m_pList->GetCount();
    user.QueueMessageBoxAnswer(IDYES);  // the authentication goes
    user.QueueMessageBoxAnswer(IDYES);  // optimise
    user.QueueMessageBoxAnswer(IDOK);   // done
    Save();
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    EXPECT_TRUE(Asked(kDataAreaFullAsk));
    EXPECT_FALSE(doc->GetPageData(1)->IsModified()) << Shown();
    EXPECT_TRUE(std::filesystem::exists(dir.Native("road-p3.pd_")));
    StopProgram();

    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CObList list;
    CDLL_Rawfile reader(&list);
    UINT n = 0;
    ASSERT_TRUE(reader.OpenedZbnDataRead(file, nullptr, 1, n, nullptr));
    EXPECT_EQ(static_cast<INT_PTR>(list.GetCount()), count);

    while (!list.IsEmpty())
        delete list.RemoveHead();
    file.Close();
    // Pages 2 and 3 went through the optimiser only.
    DrawingShot after = Shoot(path);
    ASSERT_TRUE(after.ok);
    std::vector<std::string> found;
    for (const std::string& line : Differences(before, after, SaveFields(true, true)))
        if (line.rfind("page 1 ", 0) != 0 && line.rfind("page 1:", 0) != 0)
            found.push_back(line);
    EXPECT_TRUE(found.empty()) << Listed(found);
}
