// Drawings of both families written by the file libraries alone, opened in
// the started program and saved, with no edit and after deleting one
// figure: every record the user did not touch comes back with its values.
// The pages hold what the program's own reading, drawing and upkeep used to
// change: a group behind a record whose stray group code the reader
// clears, dimension definitions (type 12) of every kind with their text
// positions, one with a stray code, chains, a connect line whose horizontal
// flag its ends do not give, a symbol at a negative angle, an arc stored
// clockwise, and a page block with a negative pitch and its own number in
// the first page-number field.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingContainer.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/rawfile/FileRW.h"
#include "fileformats/rawfile/PdnRecordReader.h"
#include "outside/entcore/Circle.h"
#include "outside/flatten/SourceRecord.h"
#include "platform/afx/AfxRes.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "view/LentraxView.h"
#include "view/ViewClipboard.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace {

using RecordBytes = std::vector<std::vector<BYTE>>;

// ---- the drawings, written by the file libraries alone ----

template <class R>
R* Add(entity*& head, entity*& tail, DWORD& count, WORD type, short attr = 0)
{
    auto* r = static_cast<R*>(NewRecord(type));
    r->layer = 1;
    r->attr = attr;
    AppendToList(head, tail, count, r);
    return r;
}

wchar_t* Copied(const wchar_t* text)
{
    const std::size_t n = std::wcslen(text);
    auto* out = new wchar_t[n + 1];
    std::wmemcpy(out, text, n + 1);
    return out;
}

double* Points(std::initializer_list<double> values)
{
    auto* out = new double[values.size()];
    std::copy(values.begin(), values.end(), out);
    return out;
}

// A definition of the kind at row y of the page; its text position lies
// where no value text is put.
dimension2* AddDefinition(entity*& head, entity*& tail, DWORD& count, BYTE kind, double y, short attr)
{
    auto* d = Add<dimension2>(head, tail, count, kRecDimension2, attr);
    d->kind = kind;
    d->textPos[0] = 6689.91 + kind;
    d->textPos[1] = 2871.3 + y;
    d->pickPoint[0] = 1600;
    d->pickPoint[1] = y + 60;
    d->extGap = 5;
    d->lineOffset = 40;
    d->extOver = 10;
    d->minInside = 5;
    d->textHeight = 30;
    d->decimals = 1;
    d->arrowLength = 20;
    d->refPoint[0] = 1400;
    d->refPoint[1] = y;
    d->arcRadius = 80;
    d->arcStart = 0.25;
    d->arcSweep = 1.0;
    d->textWidthRatio = 1;
    d->scale = 1;
    if (kind == 5 || kind == 6) {
        d->pointCount = 3;
        d->points = kind == 5 ? Points({1300, y, 1500, y, 1800, y}) : Points({1300, y, 1300, y + 150, 1300, y + 400});
    } else {
        d->pointCount = 2;
        d->points = Points({1300, y, kind == 3 || kind == 4 ? 150.0 : 1700.0, kind == 2 ? y + 200 : y + (kind == 0 ? 90 : 0)});
    }
    return d;
}

// Page 1's records. fullFamily: the first family (groups exist only there).
void PageRecordsToWrite(entity*& head, entity*& tail, DWORD& count, bool firstFamily)
{
    // The figure the edit deletes.
    auto* circle = Add<CircleRecord>(head, tail, count, kRecCircle);
    circle->x = 600;
    circle->y = 600;
    circle->radius = 100;
    // A stray group head the reader clears, right before the group.
    auto* stray = Add<PointRecord>(head, tail, count, kRecPoint, 1);
    stray->x = 50;
    stray->y = 50;
    if (firstFamily) {
        auto* group = Add<GroupRecord>(head, tail, count, kRecGroup, 57);
        group->x = 10;
        group->y = 20;
        entity* mHead = nullptr;
        entity* mTail = nullptr;
        DWORD members = 0;
        auto* pen = Add<LineRecord>(mHead, mTail, members, kRecPenMove, 40);
        pen->x = 300;
        pen->y = 1500;
        auto* line = Add<LineRecord>(mHead, mTail, members, kRecLine, 41);
        line->x = 700;
        line->y = 1500;
        auto* point = Add<PointRecord>(mHead, mTail, members, kRecPoint, 42);
        point->x = 800;
        point->y = 1500;
        group->memberHead = mHead;
        group->memberTail = mTail;
        group->memberCount = members;
        group->flags = 5;
        auto* flag0 = static_cast<PointRecord*>(NewRecord(kRecPoint));
        flag0->layer = 1;
        flag0->attr = 43;
        flag0->x = 1;
        flag0->y = 2;
        group->flagRecords[0] = flag0;
        auto* flag2 = static_cast<TextRecord*>(NewRecord(kRecText));
        flag2->layer = 1;
        flag2->attr = 44;
        flag2->x = 900;
        flag2->y = 1500;
        flag2->height = 30;
        flag2->textWidthRatio = 1;
        flag2->text = Copied(L"flag2");
        flag2->textLength = 5;
        group->flagRecords[2] = flag2;
    }
    // A connect line whose flag its oblique ends do not give.
    auto* connect = Add<PlacedItemARecord>(head, tail, count, kRecPlacedItemA);
    connect->values[0] = 200;
    connect->values[1] = 2000;
    connect->values[2] = 900;
    connect->values[3] = 2400;
    connect->bytes[0] = connect->bytes[1] = 1;
    connect->extra[2] = 10;
    connect->bytes3[0] = 21;
    connect->number = 1;
    connect->value5 = 1;
    // A symbol at a negative angle, an arc stored clockwise.
    auto* symbol = Add<SymbolRecord>(head, tail, count, kRecSymbol);
    symbol->x = 1200;
    symbol->y = 1200;
    symbol->symbolValue3 = -2.5;
    symbol->extra[3] = 1000;
    symbol->name = static_cast<char*>(std::malloc(5));
    std::memcpy(symbol->name, "SYM1", 5);
    symbol->nameLength = 4;
    auto* arc = Add<ArcRecord>(head, tail, count, kRecArc);
    arc->x = 1500;
    arc->y = 600;
    arc->radius = 100;
    arc->startAngle = 1.0;
    arc->sweepAngle = -1.5;
    // Definitions of every kind; two with stray group codes (a lone last
    // member, a head with no members).
    for (BYTE kind = 0; kind <= 11; ++kind)
        AddDefinition(head, tail, count, kind, 3000 + 250.0 * kind, kind == 1 ? 3 : kind == 5 ? 1 : 0);
}

void Blocks(DataInfo& info, DataApl& apl)
{
    std::wcscpy(info.pageText1, L"kept");
    info.paperKind = 2;
    info.gridValue1 = 10;
    info.gridValue2 = 8;
    info.rowPitch = -5;
    info.columnPitch = 300;
    info.originX = 100;
    info.originY = 200;
    info.pageNumbers[0] = 77;
    std::wcscpy(apl.pageDate, L"24/05/01");
    std::wcscpy(apl.pageUpdatedDate, L"24/05/02");
}

CString MakeDrawing(const KvScratchFolder& dir, const char* name)
{
    const CString path = dir.File(name);
    const bool firstFamily = CString(name).Right(4) == L".zmn";
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;
    PageRecordsToWrite(head, tail, count, firstFamily);
    DataInfo info{};
    DataApl apl{};
    Blocks(info, apl);
    ZbnHeader header{};
    int ok = 0;
    if (firstFamily) {
        CDLL_FileRw rw;
        rw.ZbnHeaderInit(&header);
        ok = rw.ZbnDataWrite(path, &header, 1, count, head, tail, &info, &apl);
        EXPECT_EQ(ok, 1) << CStringA(rw.FileError).GetString();
    } else {
        CFileRW writer;
        writer.DefaultFontSet();
        writer.LayerColorSet();
        ok = writer.BanDataWrite(path, &header, 1, count, head, tail, &info, &apl);
        EXPECT_EQ(ok, 1) << CStringA(writer.LastError()).GetString();
    }
    FreeRecordList(head);
    return path;
}

// ---- reading the pages back with the file libraries ----

// Each record of page 1 in its family's coding, alone, its type in front;
// the group codes the program's reader clears (1 to 3 outside a group, on
// this page's records) are cleared in what is expected.
struct Page {
    RecordBytes records;
    DataInfo info{};
    DataApl apl{};
};

RecordBytes Encoded(entity* head, BYTE family, bool clearStrayCodes)
{
    for (entity* r = head; clearStrayCodes && r && r != ListHeadMark(); r = r->next) {
        if (r->attr < 1 || r->attr > 3)
            continue;
        r->attr = 0;
        if (r->type == kRecDimension) {
            auto* d = static_cast<DimensionRecord*>(r);
            if (d->text)
                d->text->attr = 0;
            if (d->chainDefinition)
                d->chainDefinition->attr = 0;
        }
    }
    RecordBytes out;
    for (entity* r = head; r && r != ListHeadMark(); r = r->next) {
        const KvSourceBytes encoded = flatten::EncodeRecords({r}, family);
        std::vector<BYTE> bytes(encoded.begin(), encoded.end());
        bytes.insert(bytes.begin(), static_cast<BYTE>(r->type));
        out.push_back(std::move(bytes));
    }
    return out;
}

Page ReadPage(const CString& path, bool clearStrayCodes = false)
{
    Page page;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return page;
    if (path.Right(4) == L".pdn") {
        CDrawingFile access(file);
        CDrawingContainer container(access);
        container.SetGeometry(DrawingGeometry{8192, 17192, 148258, 3000, 65533, 2048});
        std::vector<int> clusters;
        CPageStream stream;
        BYTE block[CPdnRecordReader::kInfoBlockSize];
        if (!container.UseFatOnDisk() || !container.Chain(container.StartCluster(1), clusters) ||
            !stream.OpenChain(access, 148258, 2048, clusters) || !stream.Read(block, sizeof block))
            return page;
        CPdnRecordReader::InfoBlockRSet(block, page.info, page.apl);
        CPdnRecordReader reader;
        entity* head = nullptr;
        entity* tail = nullptr;
        DWORD n = 0;
        if (reader.ReadRecords(stream, page.info.recordCount, head, tail, n))
            page.records = Encoded(head, flatten::kSourcePageFamily, clearStrayCodes);
        FreeRecordList(head);
        return page;
    }
    CDLL_FileRw rw;
    if (rw.OpendZbnDataRead(file, 1, &page.info, &page.apl))
        page.records = Encoded(rw.RecordHead, flatten::kSourceFirstFamily, clearStrayCodes);
    FreeRecordList(rw.RecordHead);
    rw.RecordHead = rw.RecordTail = nullptr;
    return page;
}

std::string Hex(const RecordBytes& records, std::size_t i)
{
    std::string out = "\n";
    if (i < records.size())
        for (BYTE b : records[i]) {
            char t[4];
            std::snprintf(t, sizeof t, "%02X ", b);
            out += t;
        }
    return out;
}

// The same records, whatever their order: reading a page puts its
// symbols behind its other entities.
void ExpectSameRecords(RecordBytes expected, RecordBytes after)
{
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(after.size(), expected.size());
    std::sort(expected.begin(), expected.end());
    std::sort(after.begin(), after.end());
    RecordBytes lost;
    RecordBytes gained;
    std::set_difference(expected.begin(), expected.end(), after.begin(), after.end(), std::back_inserter(lost));
    std::set_difference(after.begin(), after.end(), expected.begin(), expected.end(), std::back_inserter(gained));
    for (std::size_t i = 0; i < lost.size(); ++i)
        ADD_FAILURE() << "a record of type " << int(lost[i].front()) << " is not written back:" << Hex(lost, i);
    for (std::size_t i = 0; i < gained.size(); ++i)
        ADD_FAILURE() << "a record of type " << int(gained[i].front()) << " was not read:" << Hex(gained, i);
}

class AppRoadKeptRecords : public KvRoadProgramTest {
protected:
    CDataContainer* PageOne() { return ActiveView()->GetDocument()->GetPageData(1); }
    void Save()
    {
        Frame()->SendMessage(WM_COMMAND, ID_FILE_SAVE, 0);
        CScriptedUser::Pump();
    }
    CPoint Client(CDoublePoint p)
    {
        CLentraxView* view = ActiveView();
        return view->ScrolledToClient(view->WorldToDevice(p));
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadKeptRecords);

// Opened, shown and saved with no edit: the page comes back record for
// record, the page block with the values it was read with.
TEST_P(AppRoadKeptRecords, AnUneditedPageIsSavedAsItWasRead)
{
    for (const char* name : {"kept.zmn", "kept.pdn"}) {
        SCOPED_TRACE(name);
        KvScratchFolder dir;
        const CString path = MakeDrawing(dir, name);
        const Page before = ReadPage(path, true);
        ASSERT_FALSE(before.records.empty());
        ASSERT_TRUE(StartProgram(path));
        ASSERT_NE(ActiveView(), nullptr);
        CScriptedUser::Pump();
        // The page is drawn (what drawing notes of the entities is in them).
        ActiveView()->UpdateWindow();
        ASSERT_NE(PageOne(), nullptr);
        PageOne()->SetModified(TRUE);
        Save();
        EXPECT_FALSE(PageOne()->IsModified());
        StopProgram();
        const Page after = ReadPage(path);
        ExpectSameRecords(before.records, after.records);
        EXPECT_EQ(after.info.rowPitch, -5);
        EXPECT_EQ(after.info.columnPitch, 300);
        EXPECT_EQ(after.info.pageNumbers[0], 77);
        EXPECT_EQ(after.info.paperKind, 2);
        EXPECT_EQ(std::wstring(after.info.pageText1), L"kept");
    }
}

// The circle picked and deleted: it alone leaves the page.
TEST_P(AppRoadKeptRecords, DeletingOneFigureLeavesEveryOtherRecordAsItWasRead)
{
    for (const char* name : {"kept.zmn", "kept.pdn"}) {
        SCOPED_TRACE(name);
        KvScratchFolder dir;
        const CString path = MakeDrawing(dir, name);
        Page before = ReadPage(path, true);
        ASSERT_FALSE(before.records.empty());
        ASSERT_EQ(before.records.front().front(), kRecCircle);
        ASSERT_TRUE(StartProgram(path));
        ASSERT_NE(ActiveView(), nullptr);
        // A click right after the page became active belongs to the activation.
        KvWaitUntilTheViewTakesClicks();
        CScriptedMouse mouse(ActiveView());
        mouse.Click(Client(CDoublePoint(700, 600)));
        CScriptedUser::Pump();
        ASSERT_NE(CPDFuncManager::HasSelection(), 0);
        CObList* selection = CPDFuncManager::GetSelectionList();
        ASSERT_TRUE(selection != nullptr && selection->GetCount() == 1);
        ASSERT_NE(dynamic_cast<CCircle*>(static_cast<CEntity*>(selection->GetHead())), nullptr);
        EXPECT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_VIEW_EDIT_DELETE));
        CScriptedUser::Pump();
        EXPECT_TRUE(PageOne()->IsModified());
        Save();
        StopProgram();
        before.records.erase(before.records.begin());
        const Page after = ReadPage(path);
        ExpectSameRecords(before.records, after.records);
        EXPECT_EQ(after.info.rowPitch, -5);
        EXPECT_EQ(after.info.pageNumbers[0], 77);
    }
}

}  // namespace
