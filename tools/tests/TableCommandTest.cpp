// The table command: the layout it builds (margin 6, pens 3 and 1, integer
// halving of the title anchor), where its widths and codes come from, and
// its run through the command manager: dialog, paste buffer, paste start,
// and the report when there is no view to place the table in.

// The kits use gtest without including it.
#include <gtest/gtest.h>

#include "tools/tests/ToolTestKit.h"

#include "commands/CommandHost.h"
#include "common/EntityCopy.h"
#include "outside/entcore/Text.h"
#include "platform/afx/WinApp.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "tools/AnnotationTools.h"
#include "tools/PDTable.h"
#include "tools/TableData.h"
#include "tools/TableDataSetDialog.h"

#include <memory>

namespace {

struct TableLines {
    std::vector<std::pair<CDoublePoint, CDoublePoint>> pen3;
    std::vector<std::pair<CDoublePoint, CDoublePoint>> pen1;
    std::vector<CText*> texts;
};

TableLines Sort(CObList& list)
{
    TableLines out;
    CMovePen* start = nullptr;
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* e = static_cast<CEntity*>(list.GetNext(pos));
        if (auto* m = dynamic_cast<CMovePen*>(e)) {
            start = m;
        } else if (auto* l = dynamic_cast<CLine*>(e)) {
            auto& bucket = l->m_nPen == 3 ? out.pen3 : out.pen1;
            EXPECT_TRUE(l->m_nPen == 3 || l->m_nPen == 1);
            bucket.emplace_back(start->m_Point, l->m_Point);
        } else if (auto* t = dynamic_cast<CText*>(e)) {
            out.texts.push_back(t);
        }
    }
    return out;
}

KvTableCommandLayout Layout(int titleOn, int titleSize)
{
    KvTableCommandLayout t;
    t.titleOn = titleOn;
    t.title = L"T";
    t.titleSize = titleSize;
    t.dataSize = 40;
    t.widths = {100, 200};
    t.codes = {1, 2};
    t.cells = {{L"a", L"b"}, {L"c", L"d"}, {L"e", L"f"}};
    return t;
}

} // namespace

TEST(TableCommandLayout, FrameLinesTitleAndCellsFollowTheMargin)
{
    struct Case {
        int titleOn;
        int titleSize;
        int height;
        size_t pen3;
    };
    // H = R(d + 2m) (+ t + 2m), m = 6.
    for (const Case& c : {Case{0, 0, 3 * 52, 4}, Case{1, 15, 3 * 52 + 27, 5}}) {
        const KvTableCommandLayout table = Layout(c.titleOn, c.titleSize);
        EXPECT_EQ(KvTableCommandHeight(table), c.height);
        CObList list;
        ASSERT_TRUE(KvBuildTableCommandEntities(table, list));
        const TableLines lines = Sort(list);
        EXPECT_EQ(lines.pen3.size(), c.pen3);
        // Two row separators across, one column separator below the title.
        ASSERT_EQ(lines.pen1.size(), 3u);
        EXPECT_EQ(lines.pen1[0].first, CDoublePoint(0, c.height - (c.titleOn ? 27 : 0) - 52));
        EXPECT_EQ(lines.pen1[2].first, CDoublePoint(100, c.height - (c.titleOn ? 27 : 0)));
        EXPECT_EQ(lines.pen1[2].second, CDoublePoint(100, 0));
        ASSERT_EQ(lines.texts.size(), 6u + (c.titleOn ? 1 : 0));
        if (c.titleOn) {
            // 27 / 2 is 13: half a unit above the band's middle.
            const CText* title = lines.texts.front();
            EXPECT_EQ(title->m_nPosiH, 0);
            EXPECT_EQ(title->m_dHeight, 15);
            EXPECT_EQ(title->m_rcArea.y1, c.height);
        }
        // The first cell: left code, its box shrunk by 6 on every side.
        const CText* a = lines.texts[c.titleOn ? 1 : 0];
        EXPECT_EQ(a->m_nPosiH, 1);
        const double top = c.height - (c.titleOn ? 27 : 0);
        EXPECT_EQ(a->m_rcArea.x1, 6);
        EXPECT_EQ(a->m_rcArea.x2, 94);
        EXPECT_EQ(a->m_rcArea.y1, top - 6);
        EXPECT_EQ(a->m_rcArea.y2, top - 46);
        const CText* b = lines.texts[c.titleOn ? 2 : 1];
        EXPECT_EQ(b->m_nPosiH, 2);
        EXPECT_EQ(b->m_rcArea.x2, 294);
        DeleteEntities(&list);
    }
    KvTableCommandLayout none = Layout(0, 0);
    none.cells.clear();
    CObList list;
    EXPECT_FALSE(KvBuildTableCommandEntities(none, list));
    EXPECT_TRUE(list.IsEmpty());
}

TEST(TableCommandLayout, WidthsComeFromTheDisplayWidthsAndCodesFromTheTextOrigins)
{
    KvTableDataSet data;
    data.minRowHeight = 20;
    data.dataSize = 40;
    data.Shape(2, 3);
    data.widths[1] = 100;
    data.widths[2] = 50;
    data.widths[3] = 0;  // stored as 100
    data.origins[1] = 3; // L/C
    data.origins[2] = 7; // C/T
    data.origins[3] = 2; // R/B
    data.SetText(2, 1, L"item names are not drawn");
    data.SetText(3, 2, L"x");
    const KvTableCommandLayout table = KvTableCommandLayoutFrom(data);
    // A grid row of 20 pixels stands for 40 + 12 units.
    EXPECT_EQ(table.widths, (std::vector<int>{260, 130, 260}));
    EXPECT_EQ(table.codes, (std::vector<int>{1, 0, 2}));
    ASSERT_EQ(table.cells.size(), 2u);
    EXPECT_EQ(table.cells[0][1], CString(L"x"));
}

namespace {

struct TablePasteHost : CCommandHost {
    CObList buffer;
    ~TablePasteHost() override { DeleteEntities(&buffer); }
    CObList* GetPasteBuffer(CView*, CDoublePoint*) override { return &buffer; }
};

int g_started = 0;
CDoublePoint g_base;

BOOL RecordPaste(CView*, const CDoublePoint& base)
{
    ++g_started;
    g_base = base;
    return TRUE;
}

class TableCommandFixture : public ToolFixture {
protected:
    void SetUp() override
    {
        ToolFixture::SetUp();
        RegisterAnnotationTools();
        KvSetCommandHost(&host);
        KvSetTablePasteStarter(&RecordPaste);
        g_started = 0;
        if (AfxGetApp() == nullptr) {
            own = std::make_unique<CWinApp>(L"KvTableCommandTest");
            own->SetRegistryKey(L"KvToolTests");
        }
        AfxGetApp()->WriteProfileString(kTableDataSection, nullptr, nullptr);
        AfxGetApp()->WriteProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", 1);
    }
    void TearDown() override
    {
        AfxGetApp()->WriteProfileString(kTableDataSection, nullptr, nullptr);
        KvSetCommandHost(nullptr);
        KvSetTablePasteStarter(nullptr);
        ToolFixture::TearDown();
    }
    TablePasteHost host;
    CommandResourceScope resources;
    std::unique_ptr<CWinApp> own;
};

} // namespace

TEST_F(TableCommandFixture, TheDialogsTableGoesToThePasteByItsTopLeftCorner)
{
    // What the buffer held before: told apart by its layer, since a new
    // entity may take its freed address.
    constexpr WORD kMarkerLayer = 251;
    auto* marker = new CMovePen(CDoublePoint(1, 1));
    marker->m_nLayer = kMarkerLayer;
    host.buffer.AddTail(marker);
    const auto holdsMarker = [this] {
        for (POSITION pos = host.buffer.GetHeadPosition(); pos != nullptr;)
            if (static_cast<CEntity*>(host.buffer.GetNext(pos))->m_nLayer == kMarkerLayer)
                return true;
        return false;
    };
    CPDFunc* f = nullptr;
    {
        // Chosen, the command asks at once; cancelled, the buffer stays and
        // Back returns to the first state.
        CScriptedUser user;
        user.OnDialog(CTableDataSetDialog::IDD, [](CDialogDriver& d) { d.Click(IDCANCEL); });
        f = Begin(11, 9);
        ASSERT_NE(dynamic_cast<CPDTable*>(f), nullptr);
        CString name;
        EXPECT_EQ(f->GetName(name), CString(L"Create table"));
        EXPECT_EQ(host.buffer.GetCount(), 1);
        EXPECT_TRUE(holdsMarker());
        EXPECT_EQ(g_started, 0);
        EXPECT_EQ(f->HasInput(), 1);
        EXPECT_EQ(f->Back(), 1);
        EXPECT_EQ(f->HasInput(), 0);
        EXPECT_EQ(f->Back(), 0);
    }

    CScriptedUser user;
    user.OnDialog(CTableDataSetDialog::IDD, [](CDialogDriver& d) {
        d.Check(CTableDataSetDialog::IDC_TITLE_ON, BST_UNCHECKED);
        d.SetText(CTableDataSetDialog::IDC_DATA_SIZE, L"40");
        d.Click(IDOK);
    });
    f->Activate();
    EXPECT_EQ(g_started, 1);
    // The old content went; 8 rows of 40 + 12 without a title.
    EXPECT_EQ(g_base, CDoublePoint(0, 8 * 52));
    EXPECT_FALSE(holdsMarker());
    EXPECT_GT(host.buffer.GetCount(), 8);
    EXPECT_EQ(f->HasInput(), 1);
    // A second activation while placing does nothing.
    f->Activate();
    EXPECT_EQ(g_started, 1);
}

TEST_F(TableCommandFixture, WithoutAViewTheBuildSaysSo)
{
    CPDFunc* f = nullptr;
    {
        CScriptedUser user;
        user.OnDialog(CTableDataSetDialog::IDD, [](CDialogDriver& d) { d.Click(IDCANCEL); });
        f = Begin(11, 9);
    }
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(f->Back(), 1);
    f->SetView(nullptr);
    CScriptedUser user;
    user.OnDialog(CTableDataSetDialog::IDD, [](CDialogDriver& d) { d.Click(IDOK); });
    f->Activate();
    EXPECT_EQ(user.LastMessageBoxText(), CString(L"There is no drawing to place the table in."));
    EXPECT_EQ(g_started, 0);
    EXPECT_TRUE(host.buffer.IsEmpty());
    EXPECT_EQ(f->HasInput(), 0);
}
