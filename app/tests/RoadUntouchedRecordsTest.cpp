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
#include "outside/entcore/Circle.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/SourceRecord.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/files/File.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/UserInput.h"
#include "view/LentraxView.h"

#include <algorithm>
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
constexpr UINT kWireNumberList = 33327;
constexpr UINT kWireListDialog = 409;
constexpr UINT kViewPageProperty = 33014;
constexpr UINT kPageSheet = 24237;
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
};

struct DrawingShot {
    bool ok = false;
    bool pdn = false;
    Bytes headerBlock;
    Bytes header;
    std::vector<PageShot> pages;
};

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
            for (const entity* r = head; r; r = r->next)
                p.records.push_back(Encoded(r, shot.pdn ? flatten::kSourcePageFamily : flatten::kSourceFirstFamily));
            FreeRecordList(head);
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
        std::vector<Bytes> wanted = b.records;
        if (edited && expected.removedRecord >= 0 && expected.removedRecord < static_cast<int>(wanted.size()))
            wanted.erase(wanted.begin() + expected.removedRecord);
        if (wanted.size() != a.records.size())
            out.push_back(where + ": " + std::to_string(wanted.size()) + " records expected, " +
                          std::to_string(a.records.size()) + " found");
        for (std::size_t i = 0; i < std::min(wanted.size(), a.records.size()); ++i)
            if (wanted[i] != a.records[i])
                CompareBytes(where + " record " + std::to_string(i) + " type " + std::to_string(wanted[i].front()),
                             wanted[i], a.records[i], {}, out);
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
        CString text;
        text.LoadString(id);
        for (const auto& box : user.MessageBoxes())
            if (box.text.Find(text.Left(20)) >= 0)
                return true;
        return false;
    }
};

const char* const kDrawings[] = {"road-p3.pdn", "road-z3.zmn"};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadUntouchedRecords);

// Opened and saved with nothing edited, the file stays byte for byte; every
// page read and saved as after an edit taken back keeps every record.
TEST_P(AppRoadUntouchedRecords, OpenAndSaveKeepsEveryRecord)
{
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        const CString path = Copy(name);
        const std::string bytes = FileBytes(dir.Native(name));
        const DrawingShot before = Shoot(path);
        ASSERT_TRUE(before.ok);
        ASSERT_TRUE(StartProgram(path));
        CLentraxDoc* doc = Doc();
        ASSERT_NE(doc, nullptr);
        Save();
        EXPECT_TRUE(user.MessageBoxes().empty()) << Shown();
        EXPECT_EQ(FileBytes(dir.Native(name)), bytes) << "a save with nothing edited wrote";

        for (int page = 1; page <= doc->m_ZbnHeader.pageCount; ++page) {
            ASSERT_TRUE(doc->ReadPage(page)) << page;
            doc->GetPageData(page)->SetModified(TRUE);
        }
        user.QueueMessageBoxAnswer(IDYES);  // the drawing is authenticated
        Save();
        EXPECT_TRUE(Asked(kAuthenticatedAsk));
        EXPECT_EQ(user.MessageBoxes().size(), 1u) << Shown();
        for (int page = 1; page <= doc->m_ZbnHeader.pageCount; ++page)
            EXPECT_FALSE(doc->GetPageData(page)->IsModified()) << page;
        StopProgram();
        Expected expected = SaveFields(before.pdn, true);
        // Every page was saved.
        const std::vector<Field> pageFields = expected.editedBlock;
        std::vector<std::string> found;
        for (int page = 1; page <= static_cast<int>(before.pages.size()); ++page) {
            expected.editedPage = page;
            for (const std::string& line : Differences(before, Shoot(path), expected))
                if (line.rfind("page " + std::to_string(page) + " ", 0) == 0 || line.rfind("page ", 0) != 0)
                    found.push_back(line);
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        EXPECT_TRUE(found.empty()) << name << Listed(found);

        // The seal went with the Yes: the next save does not ask again.
        user.ClearMessageBoxes();
        ASSERT_TRUE(StartProgram(path));
        ASSERT_NE(Doc(), nullptr);
        EXPECT_EQ(Doc()->m_ZbnHeader.authenticated, 0);
        ASSERT_TRUE(Doc()->ReadPage(1));
        Doc()->GetPageData(1)->SetModified(TRUE);
        Save();
        EXPECT_TRUE(user.MessageBoxes().empty()) << Shown();
        StopProgram();
    }
}

// A circle of page 1 picked and deleted with the Delete key, then File >
// Save: only its record goes; every other record, page record and header
// field stays.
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
        std::this_thread::sleep_for(std::chrono::milliseconds(250));

        // The circles of the page in list order; the one picked alone is deleted.
        std::vector<CCircle*> circles;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            auto* c = dynamic_cast<CCircle*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)));
            if (c != nullptr && c->m_nType == ENTITY_CIRCLE)
                circles.push_back(c);
        }
        ASSERT_FALSE(circles.empty());
        CRect client;
        view->GetClientRect(&client);
        int picked = -1;
        // Each circle is tried at four points of its rim.
        for (std::size_t i = 0; i < circles.size() * 4 && picked < 0; ++i) {
            const CCircle* circle = circles[i / 4];
            const double dx[] = {1, 0, -1, 0};
            const CDoublePoint on(circle->m_ptCenter.x + dx[i % 4] * circle->m_dRadius,
                                  circle->m_ptCenter.y + dx[(i + 1) % 4] * circle->m_dRadius);
            const CPoint at = view->ScrolledToClient(view->WorldToDevice(on));
            if (at.x < 10 || at.y < 10 || at.x > client.right - 10 || at.y > client.bottom - 10)
                continue;
            CScriptedMouse mouse(view);
            mouse.Click(at);
            CScriptedUser::Pump();
            CObList* selection = CPDFuncManager::GetSelectionList();
            if (CPDFuncManager::HasSelection() && selection != nullptr && selection->GetCount() == 1 &&
                selection->GetHead() == circle) {
                picked = static_cast<int>(i / 4);
                break;
            }
            KvUserKey(view->GetSafeHwnd(), VK_ESCAPE);
            CScriptedUser::Pump();
        }
        ASSERT_GE(picked, 0) << "no circle could be picked alone among " << circles.size();
        const INT_PTR count = page->m_pList->GetCount();
        KvUserKey(::GetFocus() != nullptr ? ::GetFocus() : view->GetSafeHwnd(), VK_DELETE);
        CScriptedUser::Pump();
        ASSERT_EQ(page->m_pList->GetCount(), count - 1);
        user.QueueMessageBoxAnswer(IDYES);
        Save();
        EXPECT_FALSE(page->IsModified());
        StopProgram();

        // The picked circle's record: the circle records of page 1 in order.
        Expected expected = SaveFields(before.pdn, true);
        expected.editedPage = 1;
        int seen = -1;
        for (std::size_t i = 0; i < before.pages[0].records.size(); ++i)
            if (before.pages[0].records[i].front() == kRecCircle && ++seen == picked) {
                expected.removedRecord = static_cast<int>(i);
                break;
            }
        ASSERT_GE(expected.removedRecord, 0);
        const std::vector<std::string> found = Differences(before, Shoot(path), expected);
        EXPECT_TRUE(found.empty()) << name << Listed(found);
    }
}

// Wire Number List on a drawing without wire numbers adds nothing and so
// writes nothing; Page Property confirmed without a change writes nothing.
TEST_P(AppRoadUntouchedRecords, CommandsThatChangeNothingWriteNothing)
{
    for (const char* name : kDrawings) {
        SCOPED_TRACE(name);
        const CString path = Copy(name);
        const std::string bytes = FileBytes(dir.Native(name));
        ASSERT_TRUE(StartProgram(path));
        ASSERT_NE(Doc(), nullptr);
        user.AnswerDialog(kWireListDialog, IDOK);
        Choose(kWireNumberList);
        EXPECT_EQ(FileBytes(dir.Native(name)), bytes) << "Wire Number List wrote";
        user.OnDialog(kPageSheet, [](CDialogDriver& d) { d.Click(IDOK); });
        Choose(kViewPageProperty);
        EXPECT_EQ(FileBytes(dir.Native(name)), bytes) << "Page Property wrote";
        EXPECT_TRUE(user.MessageBoxes().empty()) << Shown();
        StopProgram();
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

    ASSERT_TRUE(StartProgram());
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
    ASSERT_TRUE(doc->ReadPage(2));
    const int added = 400;
    for (int i = 0; i < added; ++i) {
        auto* text = new CText;
        text->SetText(L"Added so that the page needs more room than it has");
        text->SetPoint(CDoublePoint(100 + i, 200));
        doc->AddEntity(2, text, TRUE, FALSE);
    }
    const INT_PTR count = doc->GetPageData(2)->m_pList->GetCount();
    user.QueueMessageBoxAnswer(IDYES);  // the authentication goes
    user.QueueMessageBoxAnswer(IDYES);  // optimise
    user.QueueMessageBoxAnswer(IDOK);   // done
    Save();
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    EXPECT_TRUE(Asked(kDataAreaFullAsk));
    EXPECT_FALSE(doc->GetPageData(2)->IsModified()) << Shown();
    EXPECT_TRUE(std::filesystem::exists(dir.Native("road-p3.pd_")));
    StopProgram();

    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CObList list;
    CDLL_Rawfile reader(&list);
    UINT n = 0;
    ASSERT_TRUE(reader.OpenedZbnDataRead(file, nullptr, 2, n, nullptr));
    EXPECT_EQ(static_cast<INT_PTR>(list.GetCount()), count);
    while (!list.IsEmpty())
        delete list.RemoveHead();
    file.Close();
    // Pages 1 and 3 went through the optimiser only.
    DrawingShot after = Shoot(path);
    ASSERT_TRUE(after.ok);
    std::vector<std::string> found;
    for (const std::string& line : Differences(before, after, SaveFields(true, true)))
        if (line.rfind("page 2 ", 0) != 0 && line.rfind("page 2:", 0) != 0)
            found.push_back(line);
    EXPECT_TRUE(found.empty()) << Listed(found);
}
