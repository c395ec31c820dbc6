// Group records of a page become their members, as ordinary entities with a
// group number, and are written back as the same group record.
#include "fileformats/kvfile/PageStream.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordReader.h"
#include "fileformats/kvfile/RecordWriter.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/KeptRecord.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/DataMemConv.h"

#include "RecordChain.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <vector>

namespace {


template <class T>
T* Make(WORD type, unsigned layer, short attr = 0)
{
    auto* r = static_cast<T*>(NewRecord(type));
    r->layer = layer;
    r->attr = attr;
    return r;
}

LineRecord* Line(WORD type, double x, double y, short attr)
{
    auto* r = Make<LineRecord>(type, 4, attr);
    r->x = x;
    r->y = y;
    return r;
}

TextRecord* Text(const wchar_t* text, double x, short attr)
{
    auto* t = Make<TextRecord>(kRecText, 6, attr);
    t->style = 10;
    t->x = x;
    t->y = 40;
    t->height = 30;
    t->textWidthRatio = 1;
    t->textPitchRatio = 1;
    t->textLength = static_cast<int>(std::wcslen(text));
    t->text = new wchar_t[static_cast<std::size_t>(t->textLength) + 1];
    std::wmemcpy(t->text, text, static_cast<std::size_t>(t->textLength) + 1);
    return t;
}

CircleRecord* Circle(double radius, short attr)
{
    auto* c = Make<CircleRecord>(kRecCircle, 2, attr);
    c->x = 70;
    c->y = 80;
    c->radius = radius;
    return c;
}

GroupRecord* Group(std::vector<entity*> members, double x)
{
    auto* g = Make<GroupRecord>(kRecGroup, 9, 5);
    g->x = x;
    g->y = -3;
    g->extra[1] = 4;
    for (entity* m : members)
        AppendToList(g->memberHead, g->memberTail, g->memberCount, m);
    return g;
}

// A group of a pen move with two segments, a text and a circle, its members'
// codes not the 1/2/3 a list uses, with two flag records; a second group of
// two texts; drawing records around them.
void FillPage(RecordChain& c)
{
    c.Add(Line(kRecPenMove, 0, 0, 0));
    c.Add(Line(kRecLine, 10, 0, 0));
    auto* mixed = Group({Line(kRecPenMove, 1, 1, 7), Line(kRecLine, 20, 1, 0), Line(kRecLine, 20, 30, 2),
                         Text(L"RY1", 5, 9), Circle(12, 3)},
                        11);
    mixed->flags = 0x05;
    mixed->flagRecords[0] = Make<RectangleRecord>(kRecRectangle, 3);
    static_cast<RectangleRecord*>(mixed->flagRecords[0])->values[2] = 40;
    mixed->flagRecords[2] = Text(L"flag", 0, 0);
    c.Add(mixed);
    c.Add(Circle(50, 0));
    c.Add(Group({Text(L"A", 1, 1), Text(L"B", 2, 3)}, 22));
    c.Add(Line(kRecPenMove, 5, 5, 0));
    c.Add(Line(kRecLine, 6, 6, 0));
}

std::vector<BYTE> Encode(const entity* head)
{
    std::vector<BYTE> out;
    CRecordWriter writer(out);
    DWORD n = 0;
    EXPECT_TRUE(writer.DataWriteLoop(head, n)) << writer.LastError().GetString();
    return out;
}

struct EntityList {
    CObList list;
    ~EntityList() { Clear(); }
    void Clear()
    {
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    std::vector<CEntity*> Items() const
    {
        std::vector<CEntity*> out;
        for (POSITION pos = list.GetHeadPosition(); pos;)
            out.push_back(static_cast<CEntity*>(list.GetNext(pos)));
        return out;
    }
    void Remove(CEntity* e)
    {
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            if (list.GetNext(pos) == e) {
                list.RemoveAt(at);
                delete e;
                return;
            }
        }
    }
};

// The written records of a list, owned.
struct Written {
    CDataMemConv conv;
    entity* head = nullptr;
    UINT count = 0;
    explicit Written(CObList& list) { head = conv.DataStructConvert(&list, nullptr, nullptr, nullptr, count, 1, L"", 0); }
    ~Written() { conv.FreeStructMemory(head, count); }
    std::vector<const GroupRecord*> Groups() const
    {
        std::vector<const GroupRecord*> out;
        for (const entity* r = head; r; r = r->next)
            if (r->type == kRecGroup)
                out.push_back(static_cast<const GroupRecord*>(r));
        return out;
    }
    std::vector<WORD> Types() const
    {
        std::vector<WORD> out;
        for (const entity* r = head; r; r = r->next)
            out.push_back(r->type);
        return out;
    }
};

std::vector<WORD> MemberTypes(const GroupRecord& g)
{
    std::vector<WORD> out;
    for (const entity* m = g.memberHead; m; m = m->next)
        out.push_back(m->type);
    return out;
}

std::vector<short> MemberCodes(const GroupRecord& g)
{
    std::vector<short> out;
    for (const entity* m = g.memberHead; m; m = m->next)
        out.push_back(m->attr);
    return out;
}

}  // namespace

TEST(GroupRecords, MembersAreEntitiesAndThePageComesBackByteForByte)
{
    RecordChain page;
    FillPage(page);
    const std::vector<BYTE> before = Encode(page.head);

    // A group number already in the list is not given again.
    EntityList read;
    auto* earlier = new CCircle;
    earlier->m_nGroup = 1;
    earlier->m_nGroupNo = 7;
    read.list.AddTail(earlier);
    CDataMemConv conv;
    ASSERT_NE(conv.DataConv(&read.list, nullptr, nullptr, nullptr, page.head, page.count), 0);
    read.list.RemoveHead();
    delete earlier;

    const auto items = read.Items();
    // pen, segment; shell, pen, segment, segment, text, circle; circle;
    // shell, text, text; pen, segment.
    ASSERT_EQ(items.size(), 14u);
    std::vector<WORD> kinds;
    std::vector<WORD> codes;
    std::vector<DWORD> numbers;
    for (CEntity* e : items) {
        kinds.push_back(e->m_nType);
        codes.push_back(e->m_nGroup);
        numbers.push_back(e->m_nGroupNo);
    }
    EXPECT_EQ(kinds, (std::vector<WORD>{ENTITY_MOVEPEN, ENTITY_LINE, ENTITY_KEPTRECORD, ENTITY_MOVEPEN, ENTITY_LINE,
                                        ENTITY_LINE, ENTITY_TEXT, ENTITY_CIRCLE, ENTITY_CIRCLE, ENTITY_KEPTRECORD,
                                        ENTITY_TEXT, ENTITY_TEXT, ENTITY_MOVEPEN, ENTITY_LINE}));
    EXPECT_EQ(codes, (std::vector<WORD>{0, 0, 0, 1, 2, 2, 2, 3, 0, 0, 1, 3, 0, 0}));
    EXPECT_EQ(numbers, (std::vector<DWORD>{0, 0, 8, 8, 8, 8, 8, 8, 0, 9, 9, 9, 0, 0}));
    // The members are what they look like: the run is linked, the text
    // and circle carry their values.
    EXPECT_EQ(static_cast<CLine*>(items[4])->m_pStart, items[3]);
    EXPECT_EQ(static_cast<CLine*>(items[5])->m_pStart, items[4]);
    EXPECT_EQ(static_cast<CText*>(items[6])->m_Text, CString(L"RY1"));
    EXPECT_EQ(static_cast<CCircle*>(items[7])->m_dRadius, 12);
    EXPECT_EQ(static_cast<CKeptRecord*>(items[2])->m_nRecordType, kRecGroup);

    Written again(read.list);
    ASSERT_NE(again.head, nullptr);
    const std::vector<BYTE> after = Encode(again.head);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], before[i]) << "first difference at byte " << i;
}

TEST(GroupRecords, EditedGroupsAreWrittenWithWhatIsLeft)
{
    struct Case {
        const char* what;
        std::function<void(EntityList&)> edit;
        std::vector<WORD> firstGroup;  // member types; empty: no such group
        std::vector<short> firstCodes;
        std::vector<WORD> page;  // every written record's type
    };
    const auto member = [](EntityList& l, std::size_t i) { return l.Items()[i]; };
    const std::vector<Case> cases = {
        {"nothing changed", [](EntityList&) {}, {0, 1, 1, 10, 2}, {7, 0, 2, 9, 3},
         {0, 1, 110, 2, 110, 0, 1}},
        // Same count: the codes as read stay with the members.
        {"circle made larger",
         [&](EntityList& l) { static_cast<CCircle*>(member(l, 7))->m_dRadius = 99; },
         {0, 1, 1, 10, 2},
         {7, 0, 2, 9, 3},
         {0, 1, 110, 2, 110, 0, 1}},
        // One fewer: the codes are the list's.
        {"text deleted", [&](EntityList& l) { l.Remove(member(l, 6)); }, {0, 1, 1, 2}, {1, 2, 2, 3},
         {0, 1, 110, 2, 110, 0, 1}},
        {"every member deleted",
         [&](EntityList& l) {
             for (int i = 0; i < 5; ++i)
                 l.Remove(member(l, 3));
         },
         {},
         {},
         {0, 1, 2, 110, 0, 1}},
        // A shell whose number was cleared holds nothing; its members are
        // written where they stand.
        {"group dissolved",
         [&](EntityList& l) {
             for (std::size_t i = 2; i < 8; ++i)
                 member(l, i)->m_nGroupNo = 0;
         },
         {},
         {},
         {0, 1, 0, 1, 1, 10, 2, 2, 110, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordChain page;
        FillPage(page);
        EntityList read;
        CDataMemConv conv;
        ASSERT_NE(conv.DataConv(&read.list, nullptr, nullptr, nullptr, page.head, page.count), 0);
        c.edit(read);
        Written out(read.list);
        ASSERT_NE(out.head, nullptr);
        EXPECT_EQ(out.Types(), c.page);
        const auto groups = out.Groups();
        const GroupRecord* first = nullptr;
        for (const GroupRecord* g : groups)
            if (g->x == 11)
                first = g;
        if (c.firstGroup.empty()) {
            EXPECT_EQ(first, nullptr);
            continue;
        }
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(MemberTypes(*first), c.firstGroup);
        EXPECT_EQ(MemberCodes(*first), c.firstCodes);
        // The group's own part is kept whatever happens to the members.
        EXPECT_EQ(first->y, -3);
        EXPECT_EQ(first->attr, 5);
        EXPECT_EQ(first->extra[1], 4);
        EXPECT_EQ(first->layer, 9u);
        EXPECT_EQ(first->flags, 0x05);
        ASSERT_NE(first->flagRecords[0], nullptr);
        EXPECT_EQ(first->flagRecords[0]->type, kRecRectangle);
        ASSERT_NE(first->flagRecords[2], nullptr);
        EXPECT_EQ(first->flagRecords[2]->type, kRecText);
        // What is written reads back as the same group.
        const std::vector<BYTE> bytes = Encode(out.head);
        CPageStream stream;
        stream.OpenBytes(bytes.data(), bytes.size());
        CRecordReader reader(stream, 0);
        RecordChain back;
        ASSERT_EQ(reader.ReadRecords(static_cast<unsigned>(c.page.size()), back.head, back.tail, back.count), 1);
        EXPECT_EQ(Encode(back.head), bytes);
    }
}

// Groups that cannot be a shell with two or more member entities giving back
// the same record stay one kept record, with no group number.
TEST(GroupRecords, GroupsThatCannotBeSplitStayWhole)
{
    struct Case {
        const char* what;
        std::function<GroupRecord*()> make;
    };
    const std::vector<Case> cases = {
        {"nested", [] { return Group({Circle(1, 1), Group({Circle(2, 1), Circle(3, 3)}, 2)}, 1); }},
        {"one member", [] { return Group({Circle(4, 0)}, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordChain page;
        page.Add(c.make());
        page.Add(Circle(6, 0));
        const std::vector<BYTE> before = Encode(page.head);
        EntityList read;
        CDataMemConv conv;
        ASSERT_NE(conv.DataConv(&read.list, nullptr, nullptr, nullptr, page.head, page.count), 0);
        const auto items = read.Items();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[0]->m_nType, ENTITY_KEPTRECORD);
        EXPECT_EQ(items[0]->m_nGroupNo, 0u);
        Written out(read.list);
        EXPECT_EQ(Encode(out.head), before);
    }
}

// A member value no entity member holds (a connection dot of 5, kept as on
// or off) rides with the member's record: the group splits and is written
// back byte for byte.
TEST(GroupRecords, AMemberValueTheEntityCannotHoldIsWrittenBack)
{
    RecordChain page;
    auto* dot = Circle(5, 1);
    dot->extra[0] = 5;
    page.Add(Group({dot, Circle(5, 3)}, 1));
    page.Add(Circle(6, 0));
    const std::vector<BYTE> before = Encode(page.head);
    EntityList read;
    CDataMemConv conv;
    ASSERT_NE(conv.DataConv(&read.list, nullptr, nullptr, nullptr, page.head, page.count), 0);
    EXPECT_EQ(read.Items().size(), 4u);
    Written out(read.list);
    EXPECT_EQ(Encode(out.head), before);
}

// A group copied onto the same page keeps its number; each shell holds the
// members that follow it, so the copy is saved as a group of its own and
// neither loses its own part.
TEST(GroupRecords, ACopiedGroupIsSavedAsAGroupOfItsOwn)
{
    RecordChain page;
    auto* group = Group({Text(L"A", 1, 1), Circle(4, 3)}, 11);
    group->flags = 0x01;
    group->flagRecords[0] = Make<RectangleRecord>(kRecRectangle, 3);
    page.Add(group);
    const std::vector<BYTE> one = Encode(page.head);
    EntityList read;
    CDataMemConv conv;
    ASSERT_NE(conv.DataConv(&read.list, nullptr, nullptr, nullptr, page.head, page.count), 0);
    const std::vector<CEntity*> items = read.Items();
    ASSERT_EQ(items.size(), 3u);
    for (CEntity* e : items)
        read.list.AddTail(e->Duplicate());
    ASSERT_EQ(read.Items().size(), 6u);

    Written out(read.list);
    ASSERT_EQ(out.Groups().size(), 2u);
    std::vector<BYTE> twice = one;
    twice.insert(twice.end(), one.begin(), one.end());
    EXPECT_EQ(Encode(out.head), twice);
}

TEST(GroupRecords, DamagedShellBytesFailTheWrite)
{
    RecordChain page;
    FillPage(page);
    EntityList read;
    CDataMemConv conv;
    ASSERT_NE(conv.DataConv(&read.list, nullptr, nullptr, nullptr, page.head, page.count), 0);
    auto* shell = static_cast<CKeptRecord*>(read.Items()[2]);
    ASSERT_EQ(shell->m_nRecordType, kRecGroup);
    // A trailer that promises more codes than it holds.
    shell->m_Bytes.pop_back();
    Written out(read.list);
    EXPECT_EQ(out.head, nullptr);
    EXPECT_EQ(out.count, 0u);
}
