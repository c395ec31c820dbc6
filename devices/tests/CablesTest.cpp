// Cables put together from a selection and measured: lines from the entity
// before them at the page's scale, the up/down marks they cross counted once
// each, a cable whose closing member is not selected left out; the
// length texts, the CSV rows and the arranged table's widths.

#include "devices/Cables.h"

#include "document/DataContainer.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "platform/core/ObList.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct CablePage {
    std::unique_ptr<CDataContainer> page = std::make_unique<CDataContainer>();
    CObList selection;
    std::vector<std::unique_ptr<CTachiage>> marks;
    CObList markList;

    CablePage()
    {
        page->m_PageInfo.m_strScale = L"1/1";
        page->m_pList = new CEntityList(10);
    }
    template <class E>
    E* Put(E* e, bool select = true)
    {
        page->m_pList->AddTail(e);
        e->m_Pos = page->m_pList->GetTailPosition();
        if (select)
            selection.AddTail(e);
        return e;
    }
    CLine* Member(const CDoublePoint& end, WORD group)
    {
        auto* line = Put(new CLine(end));
        line->m_bCable = 1;
        line->m_nGroup = group;
        return line;
    }
    CText* Text(const wchar_t* text, WORD group)
    {
        auto* t = Put(new CText);
        t->SetText(text);
        t->m_bCable = 1;
        t->m_nGroup = group;
        return t;
    }
    void Mark(double x1, double y1, double x2, double y2, const wchar_t* height)
    {
        auto mark = std::make_unique<CTachiage>();
        mark->m_rcBox = CDoubleRect(x1, y1, x2, y2);
        mark->m_strLabel = height;
        markList.AddTail(mark.get());
        marks.push_back(std::move(mark));
    }
    // An L-shaped cable: 1000 along x, then 500 up (drawing units, scale 1/1).
    void LCable(const wchar_t* name, bool closed = true)
    {
        Put(new CMovePen(CDoublePoint(0, 0)), false);
        if (name != nullptr)
            Text(name, 1);
        Text(L"panel feed", 2);
        Member(CDoublePoint(1000, 0), 2);
        CLine* last = Member(CDoublePoint(1000, 500), 3);
        if (!closed)
            selection.RemoveAt(selection.Find(last));
    }
};

CString Loaded(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

}  // namespace

TEST(Cables, LengthIsTheLinesAtThePageScaleAndEachCrossedMarkOnce)
{
    CablePage p;
    p.LCable(L"W1");
    p.Mark(950, -50, 1050, 50, L"300");    // the corner: both lines cross it, counted once
    p.Mark(400, -50, 600, 50, L"200");     // the first line only
    p.Mark(2000, 2000, 2100, 2100, L"999");  // crossed by nothing
    const KvCableList cables = KvAssembleCables(p.page.get(), &p.selection, &p.markList, KvCableScaleFactor(p.page.get()));
    ASSERT_EQ(cables.size(), 1u);
    EXPECT_STREQ(cables[0]->m_strName, L"W1");
    EXPECT_STREQ(cables[0]->m_strComment, L"panel feed");
    EXPECT_DOUBLE_EQ(cables[0]->m_dLength, 150.0 + 300.0 + 200.0);

    // Without marks: the lines alone; at 1/2 the page's lengths count double.
    EXPECT_DOUBLE_EQ(KvAssembleCables(p.page.get(), &p.selection, nullptr, 10.0)[0]->m_dLength, 150.0);
    p.page->m_PageInfo.m_strScale = L"1/2";
    EXPECT_DOUBLE_EQ(KvAssembleCables(p.page.get(), &p.selection, nullptr, KvCableScaleFactor(p.page.get()))[0]->m_dLength,
                     300.0);
}

TEST(Cables, AMissingNameIsUntitledAndAnUnclosedCableIsLeftOut)
{
    CablePage p;
    p.LCable(nullptr);
    p.LCable(L"W2", false);
    const KvCableList cables = KvAssembleCables(p.page.get(), &p.selection, nullptr, 10.0);
    ASSERT_EQ(cables.size(), 1u);
    EXPECT_STREQ(cables[0]->m_strName, Loaded(24282));

    // Nothing of a cable selected: no cable.
    CObList none;
    EXPECT_TRUE(KvAssembleCables(p.page.get(), &none, nullptr, 10.0).empty());
}

TEST(Cables, LengthTextsCsvRowsAndTableWidths)
{
    struct Case {
        double mm;
        int unit, decimals;
        const wchar_t* text;
    } cases[] = {{1500, 2, 2, L"1.50"}, {1234, 1, 1, L"123.4"}, {1234, 0, 0, L"1234"}, {5, 0, 3, L"5.000"}};
    for (const Case& c : cases)
        EXPECT_STREQ(KvFormatCableLength(c.mm, c.unit, c.decimals), c.text) << c.mm;

    EXPECT_STREQ(KvCableCsvLine(L"A\"B", L"c,d", L"1.50"), L"\"A\"B\",\"c,d\",1.50\r\n");

    // Twenty double-byte characters: 40 bytes, 40 * 40 / 2 * 1.3 = 1040 wide.
    CObList list;
    KvBuildCableTable({{CString(std::wstring(20, L'\x96FB').c_str()), L"c", L"1.50"}}, list);
    // Rectangle (5: pen and four sides), heading line, two verticals, three
    // headings and three texts; the first vertical stands at the name width.
    std::vector<CEntity*> all;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        all.push_back(static_cast<CEntity*>(list.GetNext(pos)));
    int texts = 0;
    bool verticalAt1040 = false;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->m_nType == ENTITY_TEXT)
            ++texts;
        if (auto* pen = dynamic_cast<CMovePen*>(all[i]); pen != nullptr && pen->m_Point.x == 1040.0 &&
                                                      pen->m_Point.y == 0.0)
            verticalAt1040 = true;
    }
    EXPECT_EQ(texts, 6);
    EXPECT_TRUE(verticalAt1040);
    for (CEntity* e : all)
        delete e;
}
