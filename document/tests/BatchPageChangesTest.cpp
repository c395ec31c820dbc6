// Batch changes of page data, the new page cut from a row, and what a
// changed page record asks for: each on small drawings made here.

#include "common/PageGrid.h"
#include "document/BatchPageHost.h"
#include "document/ChangeName.h"
#include "document/CoilRef.h"
#include "document/LentraxDoc.h"
#include "document/PageInfoEdits.h"
#include "document/tests/ResourceScope.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// The frame as the batch changes see it: two layers with colours, the coil
// and contact codes of the tests, and the page services it was asked for.
struct BatchHost : CBatchPageHost {
    // Layers 1 and 2 are the ones with a colour; another number, such as the 7 of the colour test,
    // is unknown to the frame.
    std::map<int, COLORREF> layers{{1, RGB(255, 0, 0)}, {2, RGB(0, 0, 255)}};
    std::vector<CString> calls;
    // The host registers itself for its own lifetime and the destructor puts nullptr back, so a
    // later test cannot call into a destroyed host. Declare it before the first call that asks the
    // frame for something.
    BatchHost() { SetBatchPageHost(this); }
    ~BatchHost() override { SetBatchPageHost(nullptr); }
    // An unknown layer gives FALSE and leaves color as it was, so the caller has to look at the
    // result before using the colour.
    BOOL GetLayerColor(int layer, COLORREF& color) override
    {
        auto it = layers.find(layer);
        if (it == layers.end())
            return FALSE;
        color = it->second;
        return TRUE;
    }
    // The codes are compared as CString values, by content and with case: "*CS" matches while
    // "*cs" does not.
    BOOL IsCoilCode(const wchar_t* code) override { return CString(code) == L"*CS" || CString(code) == L"*es"; }
    BOOL IsContactCode(const wchar_t* code) override { return CString(code) == L"*AD"; }
    // Service calls are noted as text with the page number, for example "tree 2", in the order
    // they arrive. A test can then compare names, pages and order in one step.
    void Note(const wchar_t* what, int page)
    {
        CString line;
        line.Format(L"%s %d", what, page);
        calls.push_back(line);
    }
    // The status bar's progress: its text and steps, then the steps taken.
    CString progressText;
    // -1 means that BeginProgress was not called, which a start with 0 steps could not show.
    int progressSteps = -1;
    int progressTaken = 0;
    int progressEnded = 0;
    void BeginProgress(const CString& text, int steps) override
    {
        progressText = text;
        progressSteps = steps;
    }
    void StepProgress() override { ++progressTaken; }
    void EndProgress() override { ++progressEnded; }
    void AddPageToProjectTree(const CString&, int page) override { Note(L"tree", page); }
    void UpdatePageInfo(const CString&, int page, const CPageInfo&) override { Note(L"info", page); }
    void SelectProjectTreeItem(const CString&, int page) override { Note(L"select", page); }
    BOOL OpenDrawingAtPage(const CString&, int page) override
    {
        // Nothing is opened here. TRUE tells the caller that the page is on show, so the run goes
        // on to its end.
        Note(L"open", page);
        return TRUE;
    }
};

// Builds a symbol with its attributes in the given order. The caller owns it until a list takes it
// over; the tests empty those lists with delete.
CSymbol* NewSymbol(WORD number, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> atts,
                   CDoublePoint at = CDoublePoint(0, 0))
{
    auto* s = new CSymbol;
    s->m_nSymNo = number;
    s->m_ptOrigin = at;
    for (const auto& a : atts)
        s->m_AttList.AddTail(new CSymAttText(a.first, a.second));
    return s;
}

CString AttValue(CEntity* e, const wchar_t* code)
{
    auto* s = static_cast<CSymbol*>(e);
    for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
        auto* a = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
        if (CString(a->m_Code) == code)
            return a->m_Value;
    }
    return L"<none>";
}

// A drawing of the header-image family whose pages hold what make() gives.
CString MakeDrawing(const KvScratchFolder& folder, const char* name, int pages,
                    const std::function<void(int, CObList&, CPageInfo&)>& make)
{
    const CString path = folder.File(name);
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    // The file is created by name with no page content; the pages are written below through one
    // handle that stays open.
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1);
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    // Page numbers start at 1. Page 0 in the read below stands for no page: that call is made for
    // the header, which the write of the page then takes.
    for (short page = 1; page <= pages; ++page) {
        CObList list;
        CPageInfo info;
        // make() fills the list and the page info before the writer is set up on that same list,
        // so what it adds is what goes into the file.
        make(page, list, info);
        CDLL_Rawfile writer(&list);
        UINT none = 0;
        EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, page, &info, 0), 1);
        // The list holds bare pointers, so the entities are deleted here, after the write has
        // taken their data.
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    return path;
}

// A page as the file holds it.
struct FileEntities {
    CObList list;
    CPageInfo info;
    ZbnHeaderED header{};
    // Stays false when the file cannot be opened or the page cannot be read. Tests check it before
    // they rely on the list or the info.
    bool ok = false;
    FileEntities(const CString& path, short page)
    {
        CFile file;
        // The drawing is usually still open in an OpenDoc at this point, so the file is opened
        // without denying others access.
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
            return;
        CDLL_Rawfile reader(&list);
        UINT count = 0;
        ok = reader.OpenedZbnDataRead(file, &header, page, count, &info) != 0;
    }
    // The entities belong to this object. A pointer from First() is valid as long as the
    // FileEntities it came from lives, which is why the tests keep it in a named variable.
    ~FileEntities()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
    // The first entity of the kind in list order, or nullptr. The kind is taken from m_nType, and
    // callers cast the result by it.
    CEntity* First(WORD kind) const
    {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            auto* e = static_cast<CEntity*>(list.GetNext(pos));
            if (e->m_nType == kind)
                return e;
        }
        return nullptr;
    }
    int Count(WORD kind) const
    {
        int n = 0;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            n += static_cast<CEntity*>(list.GetNext(pos))->m_nType == kind ? 1 : 0;
        return n;
    }
};

int FilePageCount(const CString& path)
{
    // The count is read from the file by a fresh reader, not from a document's header in memory,
    // so a test can see the two differ. -1 stands for a header that could not be read.
    CDLL_Rawfile reader;
    return reader.ZumenHeaderRead(static_cast<const wchar_t*>(path)) ? reader.m_ZbnHeader.pageCount : -1;
}

// A drawing document opened as the program opens one (shared reading).
struct OpenDoc {
    CLentraxDoc doc;
    explicit OpenDoc(const CString& path)
    {
        // The document is a member here, not a heap object, so it must not delete itself when it
        // is closed.
        doc.m_bAutoDelete = FALSE;
        doc.m_nDocKind = 1;
        doc.m_nVersion = 5;
        doc.SetPathName(path, FALSE);
        // Sharing is left open to others because the tests read the same path through FileEntities
        // and FileText while this handle is held.
        EXPECT_TRUE(doc.m_File.Open(path, CFile::modeRead | CFile::shareDenyNone));
        CDLL_Rawfile reader;
        UINT none = 0;
        // Reading page 0 fills the document's header, and with it the page count that the page
        // calls go by. No page is loaded yet; tests call ReadPage for that.
        EXPECT_EQ(reader.OpenedZbnDataRead(doc.m_File, &doc.m_ZbnHeader, 0, none, nullptr), 1);
    }
    ~OpenDoc()
    {
        // EXPECT_TRUE does not stop the constructor, so the destructor may meet a file that was
        // not opened.
        if (doc.m_File.m_hFile != CFile::hFileNull)
            doc.m_File.Close();
    }
};

std::string FileText(const CString& path)
{
    // Binary mode keeps line ends as they are, so two results compare byte for byte.
    std::ifstream in(std::string(CStringA(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// Each row changes one thing in a copy of the same record and states which consequences
// KvComparePageInfo must report. A new field of the record that has a consequence needs a row of
// its own here.
TEST(PageInfoEdits, TheChangedFieldsDecideWhatFollows)
{
    struct Case {
        const char* what;
        std::function<void(CPageInfo&)> edit;
        KvPageInfoChanges want;
    };
    // The arguments are positional: names, redraw, device code, grid, symbol, origin. Keep this
    // order when adding rows, as a swapped pair of booleans still compiles.
    auto flags = [](bool names, bool redraw, bool device, bool grid, bool symbol, bool origin) {
        KvPageInfoChanges c;
        c.names = names;
        c.redraw = redraw;
        c.deviceCode = device;
        c.grid = grid;
        c.symbol = symbol;
        c.origin = origin;
        return c;
    };
    // Format and symbol library names that differ just in case count as unchanged: "a3.fmt"
    // against "A3.FMT" sets no flag, "B4.FMT" asks for a redraw. Showing or hiding the grid
    // redraws the page but does not set grid, while a changed pitch or label step sets both.
    const Case cases[] = {
        {"nothing", [](CPageInfo&) {}, flags(false, false, false, false, false, false)},
        {"comment 3", [](CPageInfo& i) { i.m_strComment[2] = L"c3"; }, flags(true, true, false, false, false, false)},
        {"name", [](CPageInfo& i) { i.m_strPageName = L"N"; }, flags(true, true, false, false, false, false)},
        {"page kind", [](CPageInfo& i) { i.pageKind = 3; }, flags(true, true, false, false, false, false)},
        {"sheet name", [](CPageInfo& i) { i.m_strSheetName = L"S"; }, flags(true, true, false, true, false, false)},
        {"device code", [](CPageInfo& i) { i.m_strDeviceCode = L"=A"; }, flags(true, true, true, true, false, false)},
        {"paper", [](CPageInfo& i) { i.paperKind = 2; }, flags(false, true, false, false, false, false)},
        {"format case", [](CPageInfo& i) { i.m_strFormatName = L"a3.fmt"; }, flags(false, false, false, false, false, false)},
        {"format", [](CPageInfo& i) { i.m_strFormatName = L"B4.FMT"; }, flags(false, true, false, false, false, false)},
        {"grid shown", [](CPageInfo& i) { i.m_bGridShow = 0; }, flags(false, true, false, false, false, false)},
        {"row pitch", [](CPageInfo& i) { i.rowPitch = 90; }, flags(false, true, false, true, false, false)},
        {"labels", [](CPageInfo& i) { i.labelStep[1] = 2; }, flags(false, true, false, true, false, false)},
        {"symbol case", [](CPageInfo& i) { i.m_strSymbolLibrary = L"std.smw"; }, flags(false, false, false, false, false, false)},
        {"symbol", [](CPageInfo& i) { i.m_strSymbolLibrary = L"OTHER.SMW"; }, flags(false, true, false, false, true, false)},
        {"origin", [](CPageInfo& i) { i.gridOriginY += 5; }, flags(false, true, false, true, false, true)},
    };
    // The format and library names are set in capitals so that the two "case" rows differ from
    // them in nothing else. The row pitch of 100 is what the "row pitch" row changes to 90.
    CPageInfo before;
    before.m_strFormatName = L"A3.FMT";
    before.m_strSymbolLibrary = L"STD.SMW";
    before.rowPitch = 100;
    for (const Case& k : cases) {
        // A fresh copy for each row keeps the edits from adding up.
        CPageInfo after = before;
        k.edit(after);
        const KvPageInfoChanges got = KvComparePageInfo(before, after);
        EXPECT_EQ(got.names, k.want.names) << k.what;
        EXPECT_EQ(got.redraw, k.want.redraw) << k.what;
        EXPECT_EQ(got.deviceCode, k.want.deviceCode) << k.what;
        EXPECT_EQ(got.grid, k.want.grid) << k.what;
        EXPECT_EQ(got.symbol, k.want.symbol) << k.what;
        EXPECT_EQ(got.origin, k.want.origin) << k.what;
    }

    // The origin counts from the top of the sheet: +5 there is 5 down on the page.
    CPageInfo after = before;
    after.gridOriginX += 10;
    after.gridOriginY += 5;
    int dx = 0;
    int dy = 0;
    KvPageOriginShift(before, after, dx, dy);
    EXPECT_EQ(dx, 10);
    EXPECT_EQ(dy, -5);

    // Without the formats' sheet every edit counts as cancelled.
    CPageInfo info;
    EXPECT_EQ(PagePropertySheetLink().RunPageProperties(nullptr, L"", info, nullptr, nullptr, 0), IDCANCEL);
}

// The colour of an entity comes from its layer through the host. Entities on a layer the host does
// not know are left alone, and texts inside a dimension or an arrow follow the layer of their
// entity.
TEST(BatchPageChanges, ColoursFollowTheLayersTheFrameKnows)
{
    BatchHost host;
    CLentraxDoc doc;
    CEntityList list(10);
    auto* line = new CLine;
    line->m_nLayer = 1;
    auto* stray = new CLine;
    // Layer 7 is missing in the host's table. The odd colour makes a change visible, whichever
    // known layer colour would have been written.
    stray->m_nLayer = 7;
    stray->m_Color = RGB(1, 2, 3);
    auto* dimension = new CMeasurement;
    dimension->m_nType = ENTITY_MEASUREMENT;
    dimension->m_nLayer = 2;
    auto* arrow = new CArrow;
    arrow->m_nLayer = 2;
    auto* symbol = NewSymbol(3, {});
    symbol->m_nLayer = 1;
    // The symbol brings its own definition. Symbol and inner line lie on different layers, so red
    // on the one and blue on the other show that the inner line goes by its own layer.
    symbol->m_bOwn = 1;
    symbol->m_pOwnList = new CEntityList(10);
    auto* inner = new CLine;
    inner->m_nLayer = 2;
    symbol->m_pOwnList->AddTail(inner);
    for (CEntity* e : std::initializer_list<CEntity*>{line, stray, dimension, arrow, symbol})
        list.AddTail(e);

    doc.SetColorsByLayer(nullptr, &list, FALSE, FALSE);
    EXPECT_EQ(line->m_Color, RGB(255, 0, 0));
    EXPECT_TRUE(line->m_bColorByLayer);
    EXPECT_EQ(stray->m_Color, RGB(1, 2, 3));
    EXPECT_FALSE(stray->m_bColorByLayer);
    // The dimension is on layer 2, so its inner text must turn blue too; the same goes for the
    // arrow.
    EXPECT_EQ(dimension->m_Text.m_Color, RGB(0, 0, 255));
    EXPECT_EQ(arrow->m_Text.m_Color, RGB(0, 0, 255));
    EXPECT_EQ(symbol->m_Color, RGB(255, 0, 0));
    // The symbol's own definition only with intoSymbols.
    EXPECT_NE(inner->m_Color, RGB(0, 0, 255));
    doc.SetColorsByLayer(nullptr, &list, TRUE, FALSE);
    EXPECT_EQ(inner->m_Color, RGB(0, 0, 255));

    // The document did not take these entities over, so the test deletes them.
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// Two changes that go over a plain list: the size of dots and marks, then the exchange of two
// comment attributes. Both return how many entities they changed.
TEST(BatchPageChanges, DotAndMarkSizesAndCommentExchange)
{
    CLentraxDoc doc;
    CEntityList list(10);
    auto* dot = new CCircle;
    // The painted circle counts as a dot. The ring has the same radius but is not painted, so it
    // must keep its 3.0.
    dot->m_bPaint = 1;
    dot->m_dRadius = dot->m_dRadius2 = 3.0;
    auto* ring = new CCircle;
    ring->m_dRadius = ring->m_dRadius2 = 3.0;
    auto* wire = new CElecLine;
    auto* branch = new COR;
    for (CEntity* e : std::initializer_list<CEntity*>{dot, ring, wire, branch, new CText})
        list.AddTail(e);
    // The size is a diameter for dots and is stored as it stands for marks: 8 gives the dot a
    // radius of 4.0 and the wire and the branch a mark size of 8. These are the 3 counted; the
    // ring and the text are passed over.
    EXPECT_EQ(doc.SetDotAndMarkSize(nullptr, &list, 8), 3);
    EXPECT_DOUBLE_EQ(dot->m_dRadius, 4.0);
    EXPECT_DOUBLE_EQ(dot->m_dRadius2, 4.0);
    EXPECT_DOUBLE_EQ(ring->m_dRadius, 3.0);
    EXPECT_EQ(wire->m_nMarkSize, 8);
    EXPECT_EQ(branch->m_nMarkSize, 8);
    EXPECT_EQ(doc.SetDotAndMarkSize(nullptr, nullptr, 8), 0);
    while (!list.IsEmpty())
        delete list.RemoveHead();

    // Both comments: exchanged. One of them: only when the definition has both.
    auto ownDefinition = [](CSymbol* s, std::initializer_list<const wchar_t*> texts) {
        // Gives a symbol its own definition, in which the texts carry the attribute codes. The
        // exchange looks there to learn which of the two comments the symbol can hold.
        s->m_bOwn = 1;
        s->m_pOwnList = new CEntityList(10);
        for (const wchar_t* t : texts) {
            auto* text = new CText;
            text->SetText(t);
            s->m_pOwnList->AddTail(text);
        }
    };
    CSymbol* both = NewSymbol(1, {{L"*GC", L"main"}, {L"*GS", L"sub"}});
    CSymbol* mainOnly = NewSymbol(2, {{L"*GC", L"main"}});
    ownDefinition(mainOnly, {L"*GC", L"*GS"});
    CSymbol* lonely = NewSymbol(3, {{L"*GC", L"main"}});
    ownDefinition(lonely, {L"*GC"});
    for (CEntity* e : std::initializer_list<CEntity*>{both, mainOnly, lonely})
        list.AddTail(e);
    CPageInfo info;
    // The two changed symbols are both and mainOnly. For mainOnly the value moves to a newly made
    // "*GS" and "*GC" stays with an empty value. The definition of lonely has no place for "*GS",
    // so nothing is moved and no attribute is added.
    EXPECT_EQ(doc.SwapMainSubComments(&list, info), 2);
    EXPECT_EQ(AttValue(both, L"*GC"), L"sub");
    EXPECT_EQ(AttValue(both, L"*GS"), L"main");
    EXPECT_EQ(AttValue(mainOnly, L"*GC"), L"");
    EXPECT_EQ(AttValue(mainOnly, L"*GS"), L"main");
    EXPECT_EQ(AttValue(lonely, L"*GC"), L"main");
    EXPECT_EQ(AttValue(lonely, L"*GS"), L"<none>");
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

// The run works on the file and on loaded pages alike. The test covers refusal, a loaded page with
// history and unsaved work, and a page that is not loaded.
TEST(BatchPageChanges, PinNumbersLeaveEveryPageAndALoadedPageIsReadAgain)
{
    ResourceScope resources;
    BatchHost host;
    KvScratchFolder folder;
    // Both pages hold the two codes to be emptied and a "*CS" that has to survive, which shows
    // that the run does not clear attributes in general.
    const CString path = MakeDrawing(folder, "P.PDW", 2, [](int page, CObList& list, CPageInfo&) {
        list.AddTail(NewSymbol(static_cast<WORD>(page), {{L"*JI", L"1"}, {L"*JO", L"2"}, {L"*CS", L"K1"}}));
    });
    OpenDoc open(path);
    CLentraxDoc& doc = open.doc;

    // An authenticated drawing whose stamp is kept: nothing changes.
    doc.m_ZbnHeader.authenticated = 1;
    const std::string before = FileText(path);
    {
        CScriptedUser user;
        // The answer is queued before the call, since the message box comes up inside it. IDNO
        // refuses the change, and exactly one question may be asked.
        user.QueueMessageBoxAnswer(IDNO);
        EXPECT_FALSE(doc.DeleteAllPinNumbers());
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
    }
    EXPECT_EQ(FileText(path), before);

    // Page 1 is loaded with an edit undone (a redo record) and an unsaved edit.
    ASSERT_TRUE(doc.ReadPage(1));
    // The pointer is kept to check later that the run refills this same container. A view or
    // caller holding it would otherwise be left with a stale one.
    CDataContainer* one = doc.GetPageData(1);
    // Two texts are added as two undo steps and the second is undone. One unsaved edit stands, and
    // the undo list still holds 2 records, one of them for redo.
    doc.AddEntity(1, new CText, TRUE, FALSE);
    doc.AddEntity(1, new CText, TRUE, FALSE);
    ASSERT_TRUE(doc.UndoPage(1));
    ASSERT_EQ(one->m_UndoList.GetCount(), 2);
    {
        CScriptedUser user;
        // IDYES accepts the loss of the stamp, so the header must come back with authenticated at
        // 0.
        user.QueueMessageBoxAnswer(IDYES);
        EXPECT_TRUE(doc.DeleteAllPinNumbers());
    }
    EXPECT_EQ(doc.m_ZbnHeader.authenticated, 0);
    // Read from the file, not from the document, so this also covers page 2, which was not loaded
    // before the run.
    for (short page = 1; page <= 2; ++page) {
        FileEntities file(path, page);
        ASSERT_TRUE(file.ok);
        CEntity* s = file.First(ENTITY_SYMBOL);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(AttValue(s, L"*JI"), L"") << page;
        EXPECT_EQ(AttValue(s, L"*JO"), L"") << page;
        EXPECT_EQ(AttValue(s, L"*CS"), L"K1") << page;
    }
    // The saved edit is in the file; the loaded page reads what the file holds, with no history.
    EXPECT_EQ(FileEntities(path, 1).Count(ENTITY_TEXT), 1);
    ASSERT_EQ(doc.GetPageData(1), one);
    EXPECT_TRUE(one->m_UndoList.IsEmpty());
    EXPECT_EQ(one->m_nUndoPos, 0);
    EXPECT_FALSE(one->IsModified());
    // The symbol and the one text that was not undone. The undone text is in neither the file nor
    // the list.
    EXPECT_EQ(one->m_pList->GetCount(), 2);
    CEntity* symbol = nullptr;
    // The loop ends at the first symbol because the condition also looks at the result.
    for (POSITION pos = one->m_pList->GetHeadPosition(); pos && symbol == nullptr;) {
        CEntity* e = one->m_pList->GetNext(pos);
        symbol = e->m_nType == ENTITY_SYMBOL ? e : nullptr;
    }
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(AttValue(symbol, L"*JI"), L"");
    // The redo record belonged to the entities from before the new reading, so there must be
    // nothing left to redo.
    EXPECT_FALSE(doc.RedoPage(1));
    // Page 2 was loaded for the run only.
    EXPECT_EQ(doc.GetPageData(2), nullptr);
}

// Cutting at a row sends that row and what lies below it to a new page at the end, moved up so
// that the cut row becomes the first. The test follows the entities, the undo step, the file and
// the calls to the frame.
TEST(NewPageFromRow, TheRowsFromTheCutMoveToANewLastPage)
{
    ResourceScope resources;
    BatchHost host;
    KvScratchFolder folder;
    int paper[2] = {0, 0};
    GetPaperSize(0, paper);
    // Grid origins count from the top of the sheet while y on the page grows upwards. An origin of
    // 100 is therefore at paper height minus 100, and row n lies at top - n * 100.
    const double top = paper[1] - 100.0;
    auto ladder = [](CPageInfo& info) {
        info.pageKind = 1;
        info.gridOriginX = 100;
        info.gridOriginY = 100;
        info.rowCount = 10;
        info.columnCount = 5;
        info.rowPitch = 100;
        info.columnPitch = 200;
    };
    const CString path = MakeDrawing(folder, "L.PDW", 1, [&](int, CObList& list, CPageInfo& info) {
        ladder(info);
        // With the cut at row 3, the symbol in row 1 stays. The symbol in row 4 and the text in
        // row 6 move up by 3 - 1 = 2 rows, or 200, to rows 2 and 4.
        list.AddTail(NewSymbol(1, {}, CDoublePoint(300, top - 100)));  // row 1
        list.AddTail(NewSymbol(2, {}, CDoublePoint(300, top - 400)));  // row 4
        auto* text = new CText;
        text->SetPoint(CDoublePoint(500, top - 600));                   // row 6
        list.AddTail(text);
    });
    OpenDoc open(path);
    CLentraxDoc& doc = open.doc;
    EXPECT_FALSE(doc.NewPageFromRow(1, 3));  // not loaded
    ASSERT_TRUE(doc.ReadPage(1));
    CDataContainer* page = doc.GetPageData(1);

    ASSERT_TRUE(doc.NewPageFromRow(1, 3));
    EXPECT_EQ(doc.m_ZbnHeader.pageCount, 2);
    EXPECT_EQ(FilePageCount(path), 2);
    EXPECT_EQ(page->m_pList->GetCount(), 1);
    // The whole cut is a single undo step, however many entities it takes away.
    EXPECT_EQ(page->m_UndoList.GetCount(), 1);
    {
        FileEntities two(path, 2);
        ASSERT_TRUE(two.ok);
        // The two wires are added by the new page itself; none of the entities moved was one.
        EXPECT_EQ(two.Count(ENTITY_ELECLINE), 2);  // the power lines
        auto* moved = static_cast<CSymbol*>(two.First(ENTITY_SYMBOL));
        ASSERT_NE(moved, nullptr);
        EXPECT_DOUBLE_EQ(moved->m_ptOrigin.y, top - 200);  // up two row pitches
        auto* text = static_cast<CText*>(two.First(ENTITY_TEXT));
        ASSERT_NE(text, nullptr);
        EXPECT_DOUBLE_EQ(text->m_ptOrigin.y, top - 400);
        // The new page takes over the grid of the page it was cut from.
        EXPECT_EQ(two.info.rowCount, 10);
    }
    // The whole vector is compared, so an extra call or another order fails too. The page is
    // entered in the tree before it is selected there, and it is opened last.
    const std::vector<CString> calls{L"tree 2", L"select 2", L"info 2", L"open 2"};
    EXPECT_EQ(host.calls, calls);
    // The old page's undo brings the moved entities back.
    ASSERT_TRUE(doc.UndoPage(1));
    // One entity that had stayed and two brought back.
    EXPECT_EQ(page->m_pList->GetCount(), 3);

    // A page without a grid moves nothing but still gets its new page.
    ASSERT_TRUE(doc.ReadPage(2));
    CDataContainer* second = doc.GetPageData(2);
    const INT_PTR kept = second->m_pList->GetCount();
    // A row count of 0 leaves no grid to find the cut row with. It is changed in memory after the
    // page was read, and the count kept above shows whether something was moved all the same.
    second->m_PageInfo.rowCount = 0;
    ASSERT_TRUE(doc.NewPageFromRow(2, 3));
    EXPECT_EQ(second->m_pList->GetCount(), kept);
    EXPECT_TRUE(second->m_UndoList.IsEmpty());
    FileEntities three(path, 3);
    ASSERT_TRUE(three.ok);
    // Without a grid the new page gets no power lines either.
    EXPECT_TRUE(three.list.IsEmpty());
    EXPECT_EQ(FilePageCount(path), 3);
}

// Two ways to fail, at creating the page and at the page limit. Either must return FALSE before
// entities are taken from the old page or the page count goes up.
TEST(NewPageFromRow, ThePageLimitAndAFailedCreateLeaveTheCountAlone)
{
    ResourceScope resources;
    BatchHost host;
    KvScratchFolder folder;
    const CString path = MakeDrawing(folder, "M.PDW", 2, [](int, CObList& list, CPageInfo&) {
        list.AddTail(new CText);
    });
    OpenDoc open(path);
    CLentraxDoc& doc = open.doc;
    ASSERT_TRUE(doc.ReadPage(1));
    // Page 1 counts as the last page while page 2 already stands in the file:
    // the create is refused, and neither count moves.
    doc.m_ZbnHeader.pageCount = 1;
    EXPECT_FALSE(doc.NewPageFromRow(1, 0));
    EXPECT_EQ(doc.m_ZbnHeader.pageCount, 1);
    EXPECT_EQ(FilePageCount(path), 2);
    // The frame must not be told of a page that was not created.
    EXPECT_TRUE(host.calls.empty());

    // At the largest number of pages: the message, and nothing done.
    doc.m_ZbnHeader.pageCount = static_cast<std::int16_t>(doc.m_ZbnHeader.pageCapacity - 1);
    ASSERT_TRUE(doc.ReadPage(2));
    const int last = doc.m_ZbnHeader.pageCount;
    CDataContainer* two = doc.GetPageData(2);
    // The loaded page is renumbered so that the document finds it under the last number. A page
    // that is not loaded also gives FALSE, and the limit would then not be reached.
    two->m_nPageNo = last;
    CScriptedUser user;
    user.QueueMessageBoxAnswer(IDOK);
    EXPECT_FALSE(doc.NewPageFromRow(last, 0));
    EXPECT_EQ(user.LastMessageBoxText(), L"I can not handle more than the maximum number of pages!");
    EXPECT_EQ(FilePageCount(path), 2);
    EXPECT_TRUE(two->m_UndoList.IsEmpty());
}

// Symbols are written to a small library, coloured by layer through the document, and read back
// from the file. The last step tries the same with the file locked.
TEST(BatchPageChanges, ALibraryIsColouredThroughItsOneOpenFile)
{
    ResourceScope resources;
    BatchHost host;
    KvScratchFolder folder;
    const CString library = folder.File("LIB.SMW");
    CDLL_Rawfile maker;
    maker.m_nDrawingType = 7;
    ASSERT_EQ(maker.CreateSybmolFile(library), 1);
    // Numbers 2 and 5 leave gaps before and between them, so the run has to step over free numbers
    // without stopping or counting them.
    for (short number : {2, 5}) {
        CObList list;
        auto* line = new CLine;
        line->m_nLayer = 1;
        list.AddTail(line);
        CDLL_Rawfile writer(&list);
        SymbolHeader header{};
        SymHeader info{};
        // The record count must match the one line in the list.
        info.recordCount = 1;
        ASSERT_EQ(writer.SymDataWrite(library, &header, number, 1, nullptr, nullptr, &info, 0), 1);
        delete list.RemoveHead();
    }
    CLentraxDoc doc;
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 4;
    doc.SetPathName(library, FALSE);
    // The free numbers are passed over; both symbols are read and written
    // through the file the run holds.
    EXPECT_EQ(doc.SetLibraryColorsByLayer(), 2);
    // A fresh reader on the path shows that the colours reached the file.
    for (short number : {2, 5}) {
        CObList list;
        CDLL_Rawfile reader(&list);
        SymbolHeader header{};
        SymHeader info{};
        UINT count = 0;
        ASSERT_EQ(reader.SymDataRead(library, &header, number, count, &info), 1);
        ASSERT_EQ(list.GetCount(), 1);
        EXPECT_EQ(static_cast<CEntity*>(list.GetHead())->m_Color, RGB(255, 0, 0)) << number;
        delete list.RemoveHead();
    }

    // A library another program holds cannot be changed: nothing happens.
    CFile held;
    // The exclusive handle stays open during the next call. -1 then reports that the library could
    // not be opened for the change, unlike 0, which would mean that no symbol was coloured.
    ASSERT_TRUE(held.Open(library, CFile::modeReadWrite | CFile::shareExclusive));
    EXPECT_EQ(doc.SetLibraryColorsByLayer(), -1);
}

// Dropping a drawing's comment table says so in the status bar, one step per
// key; a record reached under several keys goes once.
TEST(BatchPageChanges, DroppingTheCommentTableShowsItsProgress)
{
    ResourceScope resources;
    BatchHost host;
    KvScratchFolder folder;
    // Three keys, two records: "X1" and "AB" lead to the first.
    std::ofstream(folder.Native("D.CTB"), std::ios::binary) << "X1\tAB\t\tmain1\tsub1\r\n"
                                                              "Y\t\t\tmain2\tsub2\r\n";
    CLentraxDoc doc;
    doc.m_nDocKind = 1;
    // The drawing's path is given, not the table's: the table has the drawing's name with the
    // extension CTB, so "D.pdn" leads to the "D.CTB" written above.
    doc.LoadCommentTable(folder.File("D.pdn"));
    // Looking up the second key first shows that the table was really loaded, as the checks after
    // the drop would also hold for an empty one.
    ASSERT_TRUE(doc.LookupCommentTable(L"AB", nullptr, nullptr));
    doc.DeleteCommentTable();
    EXPECT_EQ(host.progressText, CString(L"The work table is open"));
    // "X1", "AB" and "Y" make 3 steps, although "X1" and "AB" share a record.
    EXPECT_EQ(host.progressSteps, 3);
    EXPECT_EQ(host.progressTaken, 3);
    EXPECT_EQ(host.progressEnded, 1);
    EXPECT_FALSE(doc.LookupCommentTable(L"X1", nullptr, nullptr));

    // An empty table has nothing to show.
    host.progressSteps = -1;
    doc.LoadCommentTable(folder.File("none.pdn"));
    doc.DeleteCommentTable();
    EXPECT_EQ(host.progressSteps, -1);
}
