// Page-wide edits: the circuit origin of a page list (entities moved by
// (dx, -dy), pages already there untouched), deleting all or the
// auxiliary data into one undo step, the drawing order of a line with its
// move pen, a page record from a template, and the circuit numbering of a
// page list.

#include "files/PageWideEdits.h"
#include "files/DocumentHeaderServices.h"
#include "files/tests/FrameFixture.h"

#include "document/DocumentFrameLink.h"
#include "platform/core/Time.h"

#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "platform/testing/ScriptedUser.h"

#include <filesystem>

namespace {

// Returns a heap object without an owner. The caller puts it in a page or list, and a plain
// CObList does not delete its elements.
CText* WideText(const wchar_t* text, double x, double y)
{
    auto* t = new CText;
    t->SetText(text);
    t->SetPoint(CDoublePoint(x, y));
    return t;
}

// A nonzero aux marks the pen as auxiliary data. In the lists below a pen stands directly before
// the line that starts at it.
CMovePen* WidePen(double x, double y, WORD aux = 0)
{
    auto* p = new CMovePen;
    p->SetPoint(CDoublePoint(x, y));
    p->m_nAux = aux;
    return p;
}

CLine* WideLine(double x, double y, WORD aux = 0)
{
    auto* l = new CLine;
    l->SetPoint(CDoublePoint(x, y));
    l->m_nAux = aux;
    return l;
}

// What the file holds for one page, as opposed to the copy in the document's memory. The start
// cluster is kept to show that a page was left where it was.
struct WidePageRead {
    CPageInfo info;
    std::vector<CDoublePoint> textPoints;
    long cluster = 0;
};

// Goes to the file twice, first for the record and the texts, then for the start cluster. The
// second open denies nothing to others, since the document under test may have the drawing open.
// EXPECT_TRUE is used because ASSERT_TRUE cannot stand in a function that returns a value.
WidePageRead ReadWidePage(const CString& path, int page)
{
    WidePageRead out;
    out.info = KvReadFilePage(path, page, [&](CEntity* e) {
        if (e->m_nType == ENTITY_TEXT)
            out.textPoints.push_back(static_cast<CText*>(e)->m_ptOrigin);
    });
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CDLL_Rawfile probe;
    out.cluster = probe.GetStartFat(file, static_cast<short>(page));
    return out;
}

// Lists the entity types in list order, which is also the drawing order. GetNext returns the
// current element and moves the position on, so the loop needs no step of its own.
std::vector<WORD> Kinds(CDataContainer* c)
{
    std::vector<WORD> out;
    for (POSITION p = c->m_pList->GetHeadPosition(); p;)
        out.push_back(c->m_pList->GetNext(p)->m_nType);
    return out;
}

// Becomes the frame link on construction and sets the link to null on destruction, so it hears
// only the calls made during its own lifetime.
struct TemplateFrame : CDocumentFrameLink {
    std::vector<std::pair<int, std::wstring>> pages;
    TemplateFrame() { SetDocumentFrameLink(this); }
    ~TemplateFrame() override { SetDocumentFrameLink(nullptr); }
    void UpdatePageInfo(const CString&, int page, const CPageInfo& info) override
    {
        pages.emplace_back(page, std::wstring(info.m_strPageName));
    }
};

} // namespace

TEST(PageWideEdits, OriginMovesEntitiesByDxAndMinusDyOnlyWhereItDiffers)
{
    KvTestPage moved{KvPageRecord(L"one"), {WideText(L"a", 10, 10)}};
    KvTestPage kept{KvPageRecord(L"two"), {WideText(L"b", 10, 10)}};
    // Page two already has the origin that is asked for. It is listed like page one, and only this
    // value keeps it from being moved.
    kept.info.gridOriginX = 100;
    kept.info.gridOriginY = 50;
    KvOpenDrawing d({moved, kept, {KvPageRecord(L"three"), {WideText(L"c", 1, 1)}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    // Only page one is loaded, so the run has to deal with a page in memory and with one that is
    // just in the file.
    ASSERT_TRUE(d.doc.ReadPage(1));
    const std::string before = KvReadBytes(d.path);
    const long keptCluster = ReadWidePage(d.path, 2).cluster;
    const WORD pages[] = {1, 2, 0, 3};  // ends at the 0
    EXPECT_EQ(CPageWideEdits::SetPagesOrigin(d.doc, pages, 100, 50), 1);

    CDataContainer* one = d.doc.GetPageData(1);
    ASSERT_NE(one, nullptr);
    auto* t = static_cast<CText*>(one->m_pList->GetHead());
    // The origin goes from (0, 0) to (100, 50), so dx is 100 and dy is 50. The y difference is
    // subtracted: x is 10 + 100 = 110 and y is 10 - 50 = -40. Memory and file must agree on this.
    EXPECT_EQ(t->m_ptOrigin, CDoublePoint(110, -40));
    EXPECT_EQ(ReadWidePage(d.path, 1).textPoints, std::vector<CDoublePoint>{CDoublePoint(110, -40)});
    EXPECT_EQ(ReadWidePage(d.path, 1).info.gridOriginX, 100);
    const WidePageRead two = ReadWidePage(d.path, 2);
    EXPECT_EQ(two.textPoints, std::vector<CDoublePoint>{CDoublePoint(10, 10)});
    // The page still starts at the same cluster, and the next check shows that looking at it did
    // not leave it loaded in the document.
    EXPECT_EQ(two.cluster, keptCluster);
    EXPECT_EQ(d.doc.GetPageData(2), nullptr);
    // Page three stands after the terminating 0 in the list, so it keeps the origin 0.
    EXPECT_EQ(ReadWidePage(d.path, 3).info.gridOriginX, 0);
    EXPECT_NE(KvReadBytes(d.path), before);
}

// The origin and the circuit numbering of pages ask before they change an
// authenticated drawing; on No its pages stay as they were.
TEST(PageWideEdits, AnAuthenticatedDrawingKeepsItsPagesOnNo)
{
    for (const bool numbering : {false, true}) {
        KvOpenDrawing d({{KvPageRecord(L"one"), {WideText(L"a", 10, 10)}}});
        {
            // The inner block closes this file before the document opens the drawing, so the flag
            // is on disk by then.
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
        user.QueueMessageBoxAnswer(IDNO);
        const WORD pages[] = {1, 0};
        if (numbering) {
            CPageInfo source;
            source.labelStep[0] = 4;
            // Kept by the user: nothing failed, nothing to report.
            EXPECT_TRUE(ApplyCircuitNumbering(d.doc, pages, source));
        } else {
            // The two functions answer a No differently: the origin gives 0, as nothing was
            // changed, while the numbering above gives TRUE, as nothing failed.
            EXPECT_EQ(CPageWideEdits::SetPagesOrigin(d.doc, pages, 5, 5), 0);
        }
        // One question for the run; a second box would mean that the refusal was also reported as
        // an error.
        EXPECT_EQ(user.MessageBoxes().size(), 1u) << numbering;
        const WidePageRead read = ReadWidePage(d.path, 1);
        EXPECT_EQ(read.textPoints, std::vector<CDoublePoint>{CDoublePoint(10, 10)}) << numbering;
        EXPECT_EQ(read.info.gridOriginX, 0) << numbering;
        EXPECT_NE(read.info.labelStep[0], 4) << numbering;
    }
}

TEST(PageWideEdits, AnOriginRunStopsAtAPageThatCannotBeWrittenAndKeepsItAsTheFileHasIt)
{
    KvOpenDrawing d({{KvPageRecord(L"one"), {WideText(L"a", 10, 10)}}, {KvPageRecord(L"two"), {WideText(L"b", 10, 10)}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    // Page one is loaded beforehand, so that the test can also see whether its copy in memory is
    // put back after the failed write.
    ASSERT_TRUE(d.doc.ReadPage(1));
    const std::string before = KvReadBytes(d.path);
    CScriptedUser user;
    // More answers are queued than the test insists on, because it does not fix how many boxes the
    // failure brings up. It only looks for one that names the page.
    for (int i = 0; i < 4; ++i)
        user.QueueMessageBoxAnswer(IDOK);
    // Without write permission the file can still be read, so the run gets as far as storing page
    // 1 and fails there.
    std::filesystem::permissions(KvNativePath(d.path), std::filesystem::perms::owner_read);
    const WORD pages[] = {1, 2, 0};
    const int answer = CPageWideEdits::SetPagesOrigin(d.doc, pages, 100, 50);
    // Write access comes back before the first check, so an ASSERT that leaves the test early
    // cannot leave a read-only file behind in the scratch folder.
    std::filesystem::permissions(KvNativePath(d.path),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Not reported as done: the run stopped at page 1 and named it.
    EXPECT_EQ(answer, 0);
    bool named = false;
    for (const auto& box : user.MessageBoxes())
        named = named || box.text.Find(L"Page 1 could not be written") >= 0;
    EXPECT_TRUE(named);
    EXPECT_EQ(KvReadBytes(d.path), before);
    // The page in memory is as its file still has it; page 2 was not tried.
    CDataContainer* one = d.doc.GetPageData(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->m_PageInfo.gridOriginX, 0);
    EXPECT_EQ(static_cast<CText*>(one->m_pList->GetHead())->m_ptOrigin, CDoublePoint(10, 10));
    // The document may have no reference record for page 2, and that is fine too; if there is one,
    // it must not have taken the new origin.
    if (const CPageInfo* ref = d.doc.GetRefPageInfo(2)) {
        EXPECT_EQ(ref->gridOriginX, 0);
    }
}

TEST(PageWideEdits, AuxiliaryDataGoesUngroupedOnlyAndUndoBringsItBack)
{
    auto* circle = new CCircle;
    circle->m_nAux = 1;
    KvOpenDrawing d({{KvPageRecord(L"one"),
                      {WidePen(0, 0, 1), WideLine(10, 0, 1), WidePen(0, 5), WideLine(10, 5), new CAssistLine, circle,
                       WideText(L"t", 0, 0)}}});
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.doc.ReadPage(1));
    CDataContainer* c = d.doc.GetPageData(1);
    // A grouped auxiliary line stays.
    auto* grouped = WideLine(20, 0, 1);
    grouped->m_nGroup = 3;
    d.doc.AddEntity(1, grouped, TRUE, FALSE);
    // Eight entities: the seven from the file and the grouped line, which was added at the tail.
    const std::vector<WORD> all = Kinds(c);

    // The four that go are the auxiliary pen, its line, the CAssistLine and the auxiliary circle.
    // The plain pen and line, the text and the grouped line stay in their order. The CAssistLine
    // goes although no aux mark was set on it here.
    EXPECT_EQ(CPageWideEdits::DeleteAuxiliaryData(d.doc, 1, TRUE), 4);
    EXPECT_EQ(Kinds(c), (std::vector<WORD>{ENTITY_MOVEPEN, ENTITY_LINE, ENTITY_TEXT, ENTITY_LINE}));
    // A single undo has to bring back all four, so the deletion must have been recorded as one
    // step.
    EXPECT_TRUE(d.doc.UndoPage(1));
    EXPECT_EQ(Kinds(c).size(), all.size());

    EXPECT_EQ(CPageWideEdits::DeleteAllPageData(d.doc, 1, TRUE), static_cast<int>(all.size()));
    EXPECT_TRUE(c->m_pList->IsEmpty());
    EXPECT_TRUE(d.doc.UndoPage(1));
    EXPECT_EQ(Kinds(c).size(), all.size());
    EXPECT_EQ(CPageWideEdits::DeleteAllPageData(d.doc, 2, TRUE), 0);  // not loaded
}

TEST(PageWideEdits, ALineGoesToTheBackWithItsMovePen)
{
    KvOpenDrawing d({{KvPageRecord(L"one"), {WideText(L"t", 0, 0), WidePen(0, 0), WideLine(10, 0), WideText(L"u", 0, 0)}}});
    ASSERT_TRUE(d.Open());
    ASSERT_TRUE(d.doc.ReadPage(1));
    CDataContainer* c = d.doc.GetPageData(1);
    CEntity* line = c->m_pList->GetAt(c->m_pList->FindIndex(2));
    CPageWideEdits::MoveEntityToBack(d.doc, 1, line);
    // The list was text, pen, line, text. Pen and line move to the head as a pair, with the pen
    // still in front, and the two texts keep their order.
    EXPECT_EQ(Kinds(c), (std::vector<WORD>{ENTITY_MOVEPEN, ENTITY_LINE, ENTITY_TEXT, ENTITY_TEXT}));
    // The line refers to its pen by pointer, so the move has to keep the same pen object and not
    // put a new one in its place.
    EXPECT_EQ(static_cast<CLine*>(line)->m_pStart, c->m_pList->GetHead());
    // Already first: moved alone.
    CPageWideEdits::MoveEntityToBack(d.doc, 1, c->m_pList->GetHead());
    EXPECT_EQ(Kinds(c), (std::vector<WORD>{ENTITY_MOVEPEN, ENTITY_LINE, ENTITY_TEXT, ENTITY_TEXT}));
    CEntity* last = c->m_pList->GetTail();
    CPageWideEdits::MoveEntityToBack(d.doc, 1, last);
    EXPECT_EQ(c->m_pList->GetHead(), last);

    // Construction entities from a place on go to the head in their order.
    auto* g1 = new CAssistLine;
    auto* g2 = new CAssistLine;
    c->m_pList->AddTail(g1);
    // Taken while g1 is the tail, so it is the place of g1. A CObList position stays valid when
    // more elements are added behind it, as the next two lines do.
    const POSITION from = c->m_pList->GetTailPosition();
    c->m_pList->AddTail(WideText(L"v", 0, 0));
    c->m_pList->AddTail(g2);
    // The tail is now g1, text, g2. Only the two construction entities move, and the text between
    // them is passed over. Putting each one at the head in turn would give g2, g1, so the order
    // needs care.
    CPageWideEdits::MoveBackEntitiesToHead(d.doc, 1, from);
    EXPECT_EQ(c->m_pList->GetHead(), g1);
    EXPECT_EQ(c->m_pList->GetAt(c->m_pList->FindIndex(1)), g2);
}

TEST(PageWideEdits, ATemplateReplacesOnlyThePageRecord)
{
    KvOpenDrawing d({{KvPageRecord(L"page"), {WideText(L"keep", 1, 2)}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    const CString tpl = d.folder.File("form.TLW");
    {
        // The list does not own its elements and the writer only gets a pointer to it. It must
        // therefore outlive the write, and the text is deleted by hand afterwards.
        CObList list;
        list.AddTail(WideText(L"template text", 0, 0));
        CDLL_Rawfile writer(&list);
        CPageInfo info = KvPageRecord(L"from template", 7);
        ASSERT_TRUE(writer.WriteTemplate(tpl, info));
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    CScriptedUser user;
    EXPECT_EQ(CPageWideEdits::ApplyPageTemplate(d.doc, tpl, 1), 0);  // not loaded
    ASSERT_TRUE(d.doc.ReadPage(1));
    user.QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(CPageWideEdits::ApplyPageTemplate(d.doc, d.folder.File("missing.TLW"), 1), 0);
    // This counts the call before it as well: an unloaded page is refused without a box, and only
    // the missing template brings one up.
    EXPECT_EQ(user.MessageBoxes().size(), 1u);
    // Set up after the two refused calls, so the single entry checked below belongs to the call
    // that succeeds.
    TemplateFrame frame;
    // CTime counts whole seconds, so the stamp may equal this value; that is why the checks use
    // greater or equal.
    const std::int64_t before = CTime::GetCurrentTime().GetTime();
    EXPECT_EQ(CPageWideEdits::ApplyPageTemplate(d.doc, tpl, 1), 1);
    const WidePageRead read = ReadWidePage(d.path, 1);
    EXPECT_EQ(read.info.m_strPageName, L"from template");
    EXPECT_EQ(read.info.pageKind, 7);
    // The page keeps its own text at (1, 2); the template's text at (0, 0) must not come along.
    EXPECT_EQ(read.textPoints, std::vector<CDoublePoint>{CDoublePoint(1, 2)});
    // Stamped now, and the frame learns the page's new record.
    EXPECT_GE(d.doc.GetPageData(1)->m_PageInfo.m_tmUpdate, before);
    EXPECT_GE(read.info.m_tmUpdate, before);
    ASSERT_EQ(frame.pages.size(), 1u);
    EXPECT_EQ(frame.pages[0].first, 1);
    EXPECT_EQ(frame.pages[0].second, L"from template");
}

TEST(PageWideEdits, ATemplateOfAnExpandedDrawingBringsItsPageFormat)
{
    KvOpenDrawing d({{KvPageRecord(L"page"), {WideText(L"keep", 1, 2)}}}, true);
    ASSERT_TRUE(d.Open());
    ASSERT_EQ(d.doc.m_nVersion, 9);
    CTestFrameHost host;
    const CString tpl = d.folder.File("form.TPX");
    {
        // The page list stays empty and only the format list has entities, so the three found
        // later can only come from the format.
        CObList page, format;
        format.AddTail(WideText(L"frame a", 0, 0));
        format.AddTail(WideText(L"frame b", 0, 0));
        format.AddTail(WideText(L"frame c", 0, 0));
        CDLL_Rawfile writer(&page);
        BYTE symHeader[232] = {};
        symHeader[138] = 3;  // paper kind
        BYTE ref[136] = {};
        CRefArea area;
        // The format has to be set before WriteTemplate, which has no parameter for it. The writer
        // is given the address of the list and of the area, so both stay in scope until the
        // template is written.
        writer.SetWriterFormatData(&format, symHeader, ref, &area);
        CPageInfo info = KvPageRecord(L"from template", 7);
        ASSERT_TRUE(writer.WriteTemplate(tpl, info));
        while (!format.IsEmpty())
            delete static_cast<CEntity*>(format.RemoveHead());
    }
    ASSERT_TRUE(d.doc.ReadPage(1));
    EXPECT_EQ(CPageWideEdits::ApplyPageTemplate(d.doc, tpl, 1), 1);
    CDataContainer* extra = d.doc.FindExtraPageData(1);
    ASSERT_NE(extra, nullptr);
    EXPECT_EQ(extra->m_pList->GetCount(), 3);
    // The value 3 set at byte 138 of the header comes back as the paper kind of the format's own
    // record.
    EXPECT_EQ(extra->m_PageInfo.paperKind, 3);
    // Saved with the page: read again, the page carries the template's format.
    d.doc.UnloadPage(1);
    // The format is held apart from the page, so it is dropped separately. If it stayed, the find
    // below could return the copy made by ApplyPageTemplate instead of what the file holds.
    RemoveExtraPageData(d.doc, 1);
    ASSERT_TRUE(d.doc.ReadPage(1));
    ASSERT_NE(d.doc.FindExtraPageData(1), nullptr);
    EXPECT_EQ(d.doc.FindExtraPageData(1)->m_pList->GetCount(), 3);
}

// The batch alteration of PLC addresses (message 33515): the circuit
// numbering into the records of the listed pages, a loaded page's copy and
// its cross-reference record included; entities and other fields stay.
TEST(PageWideEdits, CircuitNumberingGoesIntoThePageRecordsOnly)
{
    KvOpenDrawing d({{KvPageRecord(L"one"), {WideText(L"a", 1, 1)}}, {KvPageRecord(L"two"), {}}, {KvPageRecord(L"three"), {}}});
    ASSERT_TRUE(d.Open());
    CTestFrameHost host;
    ASSERT_TRUE(d.doc.ReadPage(1));
    CPageInfo source;
    // The source sets a size, a step, an offset and a zeros flag, the arrays at different indexes,
    // so a copy that misses one kind of field or an element is noticed. The page name is set too,
    // as a field that must not be copied.
    source.m_dAddrSize = 35.0;
    source.labelStep[1] = 3;
    source.m_nAddrOffsetX[0] = -12;
    source.m_bAddrZeros[1] = 1;
    source.m_strPageName = L"not taken";
    const WORD pages[] = {1, 2, 0};
    EXPECT_TRUE(ApplyCircuitNumbering(d.doc, pages, source));
    for (int page : {1, 2}) {
        const WidePageRead read = ReadWidePage(d.path, page);
        EXPECT_EQ(read.info.m_dAddrSize, 35.0) << page;
        EXPECT_EQ(read.info.labelStep[1], 3) << page;
        EXPECT_EQ(read.info.m_nAddrOffsetX[0], -12) << page;
        EXPECT_EQ(read.info.m_bAddrZeros[1], 1) << page;
        EXPECT_NE(read.info.m_strPageName, L"not taken") << page;
        // A page may be without a reference record, so its numbering is checked only when there is
        // one.
        if (const CPageInfo* ref = d.doc.GetRefPageInfo(page)) {
            EXPECT_EQ(ref->labelStep[1], 3) << page;
        }
    }
    EXPECT_EQ(d.doc.GetPageData(1)->m_PageInfo.labelStep[1], 3);
    // Page three was not listed and shows that the numbering does not spread over the whole
    // drawing.
    EXPECT_NE(ReadWidePage(d.path, 3).info.labelStep[1], 3);
    EXPECT_EQ(ReadWidePage(d.path, 1).textPoints.size(), 1u);
}
