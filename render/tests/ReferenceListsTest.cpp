// The reference lists beside the coils and the address table's rows.

#include "render/EntityRenderer.h"
#include "render/ReferenceTables.h"
#include "render/tests/RenderTestFixture.h"
#include "render/tests/RenderTestView.h"

#include "document/LentraxDoc.h"
#include "document/MapIndex.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "platform/gdi/RecordingDC.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ReferenceLists = KvRenderTest;

KvReferenceTableDefinition ListTable()
{
    KvReferenceTableDefinition def;
    def.coilTable = 1;
    def.tableType = 1;
    def.listTextHeight = 30;
    def.listColumnWidth = 100;
    def.listEntriesPerRow = 2;
    def.originX = 50;
    def.originY = 20;
    return def;
}

std::vector<std::wstring> Texts(const CRecordingDC& dc)
{
    std::vector<std::wstring> out;
    for (const GdiCall& call : dc.GetCalls(true))
        if (!call.text.empty())
            out.push_back(call.text);
    return out;
}

// One pixel a world unit, so the table texts are large enough to be drawn.
void FullSize(KvRenderTestView& view)
{
    view.wofp.cx = view.wofp.vx = 4200;
    view.wofp.cy = view.wofp.vy = 2970;
    view.client = CRect(0, 0, 4200, 2970);
}

// Narrowed texts go out a character at a time: the run of all of them.
int Occurrences(const std::vector<std::wstring>& texts, const wchar_t* text)
{
    std::wstring all;
    for (const std::wstring& t : texts)
        all += t;
    int n = 0;
    for (size_t at = all.find(text); at != std::wstring::npos; at = all.find(text, at + 1))
        ++n;
    return n;
}

int Count(const std::vector<std::wstring>& texts, const wchar_t* text)
{
    return static_cast<int>(std::count(texts.begin(), texts.end(), std::wstring(text)));
}

TEST_F(ReferenceLists, EachListedCoilGetsABarPerRowWithItsAAndBContacts)
{
    KvRenderTestView view;
    FullSize(view);
    view.page.pageKind = 1;
    view.page.gridOriginX = 100;
    view.page.gridOriginY = 100;
    view.page.rowCount = 10;
    view.page.columnCount = 20;
    view.page.rowPitch = 100;
    view.page.columnPitch = 150;
    std::vector<KvCoilContact> contacts{{L"1A", 0}, {L"2A", 0}, {L"3A", 0}, {L"4B", 1}};
    std::vector<KvCoilReference> coils(4);
    coils[0] = {L"CR1", L"Motor", L"*cs", 0, 0, contacts.data(), 4, CDoublePoint(1500, 1900)};
    coils[1] = {L"CR2", L"Pump", L"*cs", 1, 0, contacts.data(), 4, CDoublePoint(1500, 1800)};  // no-list
    coils[2] = {L"CR3", L"", L"*cs", 0, 0, contacts.data(), 4, CDoublePoint(1500, 1700)};      // no comment
    coils[3] = {L"DS1", L"Lamp", L"*ds", 0, 0, nullptr, 0, CDoublePoint(1500, 1600)};
    const KvReferenceTableDefinition def = ListTable();
    for (BOOL hide : {FALSE, TRUE}) {
        CEntityRenderer r(&view);
        CRecordingDC dc;
        r.DrawReferenceLists(&dc, &def, coils.data(), static_cast<int>(coils.size()), hide);
        const std::vector<std::wstring> texts = Texts(dc);
        // Three a contacts at two to a row need a second bar; the "*ds"
        // coil without contacts gets its own bar unless the drawing hides it.
        EXPECT_EQ(Count(texts, L"a"), hide ? 2 : 3) << hide;
        EXPECT_EQ(Count(texts, L"b"), hide ? 2 : 3) << hide;
        for (const wchar_t* c : {L"1A", L"2A", L"3A", L"4B"})
            EXPECT_EQ(Occurrences(texts, c), 1) << c;
        EXPECT_EQ(dc.GetCalls("LineTo", true).size(), static_cast<size_t>(hide ? 4 : 6)) << hide;
    }

    // The list hangs at the last grid column, moved by the table's origin:
    // (20 - 1) x 150 + 100 + 50 = 3000 world units, 0.1 pixel a unit.
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawReferenceLists(&dc, &def, coils.data(), 1, FALSE);
    const std::vector<GdiCall> moves = dc.GetCalls("MoveTo", true);
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.front().args[0], 3000, 1);

    // Without entries per row, or on a page without a grid, nothing is drawn.
    for (int which = 0; which < 2; ++which) {
        KvReferenceTableDefinition off = def;
        KvRenderTestView bare;
        FullSize(bare);
        bare.page = view.page;
        if (which == 0)
            off.listEntriesPerRow = 0;
        else
            bare.page.rowCount = 0;
        CEntityRenderer none(&bare);
        CRecordingDC empty;
        none.DrawReferenceLists(&empty, &off, coils.data(), 1, FALSE);
        EXPECT_TRUE(Texts(empty).empty()) << which;
    }
}

TEST_F(ReferenceLists, VerticalCircuitsHangTheListBelowTheLastRow)
{
    KvRenderTestView view;
    FullSize(view);
    view.page.pageKind = 1;
    view.page.gridLayout = 1;
    view.page.gridOriginX = 100;
    view.page.gridOriginY = 100;
    view.page.rowCount = 10;
    view.page.columnCount = 20;
    view.page.rowPitch = 100;
    view.page.columnPitch = 150;
    std::vector<KvCoilContact> contacts{{L"1A", 0}, {L"2B", 1}};
    KvCoilReference coil{L"CR1", L"Motor", L"*cs", 0, 0, contacts.data(), 2, CDoublePoint(700, 1900)};
    const KvReferenceTableDefinition def = ListTable();
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawReferenceLists(&dc, &def, &coil, 1, FALSE);
    const std::vector<std::wstring> texts = Texts(dc);
    EXPECT_EQ(Occurrences(texts, L"1A"), 1);
    EXPECT_EQ(Occurrences(texts, L"2B"), 1);
    // The bar starts at the coil's x plus the origin, at the paper height
    // less the grid: 2970 - 900 - 100 - 20 = 1950, i.e. pixel row 2970 - 1950.
    const std::vector<GdiCall> moves = dc.GetCalls("MoveTo", true);
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.front().args[0], 750, 1);
    EXPECT_NEAR(moves.front().args[1], 2970 - 1950, 1);
}

CReference* Ref(const wchar_t* name, const wchar_t* code, int page, const wchar_t* comment = L"",
                const wchar_t* address = L"")
{
    auto* r = new CReference;
    r->Name = name;
    r->DisplayName = name;
    r->Code = code;
    r->Page = static_cast<WORD>(page);
    r->MainComment = comment;
    r->Address = address;
    return r;
}

TEST_F(ReferenceLists, AddressRowsComeOncePerAddressWithTheDevicesCommentAndPage)
{
    CLentraxDoc doc;
    if (doc.m_pRefNameMap == nullptr)
        doc.m_pRefNameMap = new CMapStringToOb;
    auto* m1 = new CRefManager;
    m1->m_nPage = 1;
    auto* m3 = new CRefManager;
    m3->m_nPage = 3;
    m3->m_PageInfo.m_strPageName = L"PUMPS";
    doc.m_RefManagers.AddTail(m1);
    doc.m_RefManagers.AddTail(m3);
    // The devices the addresses name stand on page 3 (named) and page 1.
    CReference* x0 = Ref(L"X0", L"*DS", 3, L"START");
    CReference* x1 = Ref(L"X1", L"*DS", 1, L"STOP");
    m3->m_RefList.AddTail(x0);
    m1->m_RefList.AddTail(x1);
    for (CReference* device : {x0, x1}) {
        auto* index = new CMapIndex(CString(device->Name));
        index->m_RefList.AddTail(device);
        doc.m_pRefNameMap->SetAt(CString(device->Name), index);
    }
    m1->m_RefList.AddTail(Ref(L"X0", L"*AD", 1));
    m1->m_RefList.AddTail(Ref(L"X0", L"*BD", 1));          // the same address again
    m1->m_RefList.AddTail(Ref(L"X1", L"*ad", 1));
    m1->m_RefList.AddTail(Ref(L"Y7", L"*DZ", 1));          // no PLC address: not used
    m1->m_RefList.AddTail(Ref(L"Y8", L"*DY", 1, L"", L"Y8"));  // no device: page "0"
    m1->m_RefList.AddTail(Ref(L"K1", L"*cs", 1, L"COIL"));  // no address code
    const std::vector<KvAddressTableRow> rows = KvAddressTableRowsOf(doc, 1);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_STREQ(rows[0].address.GetString(), L"X0");
    EXPECT_STREQ(rows[0].comment.GetString(), L"START");
    EXPECT_STREQ(rows[0].page.GetString(), L"PUMPS");
    EXPECT_STREQ(rows[1].address.GetString(), L"X1");
    EXPECT_STREQ(rows[1].page.GetString(), L"1");
    EXPECT_STREQ(rows[2].address.GetString(), L"Y8");
    EXPECT_STREQ(rows[2].page.GetString(), L"0");
    EXPECT_TRUE(KvAddressTableRowsOf(doc, 2).empty());

    // Drawn block after block: two rows to a block, two blocks, so the
    // fourth row and after find no room.
    KvRenderTestView view;
    FullSize(view);
    KvReferenceTableDefinition def;
    def.addressTable = 1;
    def.addressOriginX = 100;
    def.addressOriginY = 100;
    def.addressBlockCount = 2;
    def.addressRows = 2;
    def.addressRowHeight = 80;
    def.addressColumn1Width = 200;
    def.addressColumn2Width = 400;
    def.addressColumn3Width = 150;
    std::vector<KvAddressTableRow> many(rows);
    many.push_back({L"Z9", L"LAST", L"9"});
    many.push_back({L"Z10", L"NONE", L"10"});
    CEntityRenderer r(&view);
    CRecordingDC dc;
    r.DrawAddressTableTexts(&dc, &def, many.data(), static_cast<int>(many.size()));
    const std::vector<std::wstring> texts = Texts(dc);
    for (const wchar_t* t : {L"X0", L"START", L"PUMPS", L"X1", L"Y8", L"Z9", L"LAST"})
        EXPECT_EQ(Occurrences(texts, t), 1) << t;
    EXPECT_EQ(Occurrences(texts, L"Z10"), 0);
}

}  // namespace
