// Attribute texts of placed symbols, the packed attribute buffer and the
// attribute-code table.
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/SymAttTable.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Texts go in at the tail, so the order of the Add calls is the index that At takes. The list
// holds the raw pointer, and no test deletes it: freeing the texts is left to the symbol.
void Add(CSymbol& s, const wchar_t* code, const wchar_t* value)
{
    s.m_AttList.AddTail(new CSymAttText(code, value));
}

// The index counts from 0 and must name a stored text, since the position found is used without a
// check. Tests that depend on the count assert it first.
CSymAttText* At(CSymbol& s, int index)
{
    return static_cast<CSymAttText*>(s.m_AttList.GetAt(s.m_AttList.FindIndex(index)));
}

TEST(SymbolAttributes, LookupsMarkTheUsedFlagAndClearingResetsIt)
{
    CSymbol s;
    Add(s, L"*DN", L"CR1");
    Add(s, L"*fs", L"A");
    Add(s, L"*fs", L"B");

    // The starting values differ from what the lookup should give, so an output that the call
    // leaves alone shows up as a failure.
    CString value = L"untouched";
    int number = 99;
    wchar_t substitute[10] = L"xx";
    CSymAttText* att = s.GetAttText(L"*fs", value, &number, substitute);
    ASSERT_TRUE(att);
    EXPECT_EQ(value, CString(L"A"));
    // The first *fs entry gives 1 and the second gives 2 further down. In this list those are also
    // the list indexes, because *DN stands at 0.
    EXPECT_EQ(number, 1);
    // The buffer started as "xx", so a zero first character shows that the call itself emptied it.
    EXPECT_EQ(substitute[0], 0);
    EXPECT_TRUE(At(s, 1)->m_bUsed);
    EXPECT_FALSE(At(s, 2)->m_bUsed);

    // The next definition text of the same code takes the next entry.
    EXPECT_EQ(s.GetAttText(L"*fs", value, &number), At(s, 2));
    EXPECT_EQ(value, CString(L"B"));
    EXPECT_EQ(number, 2);
    // All used: the first one again.
    EXPECT_EQ(s.GetAttText(L"*fs", value, &number), At(s, 1));

    // A definition text with a default value after its code.
    EXPECT_EQ(s.GetAttText(L"*DN1", value), At(s, 0));
    // "*DN1" finds the entry stored as "*DN", and the value comes from that entry, not from the
    // "1" behind the code.
    EXPECT_EQ(value, CString(L"CR1"));

    // Unknown codes and other letter case find nothing and leave the value.
    value = L"keep";
    EXPECT_EQ(s.GetAttText(L"*dn", value, &number), nullptr);
    // A failed lookup reports -1 through number but leaves value alone, so a caller can tell
    // failure by the number or by the null result.
    EXPECT_EQ(number, -1);
    EXPECT_EQ(s.GetAttText(L"*DX", value), nullptr);
    EXPECT_EQ(value, CString(L"keep"));

    // The lookups above have returned all three entries, so the loop proves that the reset reaches
    // the whole list and not just the last entry found.
    s.ClearAttTextUsedFlag();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(At(s, i)->m_bUsed) << i;
}

TEST(SymbolAttributes, SeeCheckHasItsOwnFlagAndHaveAttributeChangesNone)
{
    CSymbol s;
    Add(s, L"*GC", L"main");
    EXPECT_EQ(s.GetAttTextSeeCheck(L"*GC"), At(s, 0));
    EXPECT_TRUE(At(s, 0)->m_bSeeChecked);
    // The two flags are independent: a see-check lookup must not use up an entry that GetAttText
    // has still to hand out.
    EXPECT_FALSE(At(s, 0)->m_bUsed);
    s.ClearAttTextSeeCheckedFlag();
    EXPECT_FALSE(At(s, 0)->m_bSeeChecked);

    CString value;
    EXPECT_TRUE(s.HaveAttribute(L"*GC", value));
    EXPECT_EQ(value, CString(L"main"));
    EXPECT_FALSE(s.HaveAttribute(L"*GS"));
    // Both flags were clear before HaveAttribute ran, so either one set here would mean that the
    // question had marked the entry.
    EXPECT_FALSE(At(s, 0)->m_bUsed || At(s, 0)->m_bSeeChecked);

    // A comment text alone does not count as an I/O attribute; adding *ID is what turns the
    // answer.
    EXPECT_FALSE(s.HaveIOAttribute());
    Add(s, L"*ID", L"X1");
    EXPECT_TRUE(s.HaveIOAttribute());
}

TEST(SymbolAttributes, ReleaseEmptiesTheList)
{
    CSymbol s;
    Add(s, L"*DN", L"CR1");
    Add(s, L"*GC", L"c");
    s.ReleaseAttText();
    EXPECT_TRUE(s.m_AttList.IsEmpty());
    CString value;
    EXPECT_EQ(s.GetAttText(L"*DN", value), nullptr);
    // Releasing a list that is already empty must do nothing, so the call may be repeated.
    s.ReleaseAttText();
    EXPECT_TRUE(s.m_AttList.IsEmpty());
}

TEST(SymbolAttributes, PackedBufferRoundTrips)
{
    CSymbol s;
    Add(s, L"*DN", L"CR1");
    Add(s, L"*GC", L"");                               // empty value
    Add(s, L"*GS", L"\u30E2\u30FC\u30BF\r\nM1");       // full-width and a line break
    // The star stands inside the code here, so an unpacking that looked for stars to find where
    // entries begin would break this one.
    Add(s, L"ABC*NTDEF", L"ABCDEF");                  // a whole text as its code
    EXPECT_EQ(s.AttTextPuttingTogether(), 4);
    EXPECT_EQ(s.m_nAttCount, 4);

    // The buffer travels alone into another symbol (as the device lists do).
    CSymbol t;
    // m_nAttBufferLen counts wchar_t elements, not bytes: it serves as it is for the allocation
    // and for the copy. The array is handed over to t.
    t.m_pAttBuffer = new wchar_t[s.m_nAttBufferLen];
    std::copy(s.m_pAttBuffer, s.m_pAttBuffer + s.m_nAttBufferLen, t.m_pAttBuffer);
    t.m_nAttBufferLen = s.m_nAttBufferLen;
    t.m_nAttCount = s.m_nAttCount;
    // This entry must be gone after the roll-out. If unpacking appended to the list, the count
    // below would be 5 instead of 4.
    Add(t, L"*XX", L"replaced");
    EXPECT_EQ(t.AttTextRollOut(), 4);
    ASSERT_EQ(t.m_AttList.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(At(t, i)->m_Code, At(s, i)->m_Code) << i;
        EXPECT_EQ(At(t, i)->m_Value, At(s, i)->m_Value) << i;
    }

    // An empty list packs to an empty buffer and unpacks to nothing.
    CSymbol e;
    EXPECT_EQ(e.AttTextPuttingTogether(), 0);
    // With nothing to pack, the pointer stays null, and the roll-out on the next line has to
    // accept that.
    EXPECT_EQ(e.m_pAttBuffer, nullptr);
    EXPECT_EQ(e.AttTextRollOut(), 0);
}

TEST(SymbolAttributes, DamagedBufferGivesTheEntriesBeforeTheDamage)
{
    CSymbol s;
    Add(s, L"*DN", L"CR1");
    Add(s, L"*GC", L"comment");
    s.AttTextPuttingTogether();
    s.m_nAttCount = 9;            // more entries claimed than stored
    // The stored count is only an upper limit. With 9 claimed and 2 stored, the roll-out stops at
    // the end of the buffer and returns what it really read.
    EXPECT_EQ(s.AttTextRollOut(), 2);
    s.m_nAttBufferLen -= 1;       // the last value loses its closing NUL
    // "comment" no longer ends inside the buffer, so the whole *GC entry is dropped rather than
    // returned cut. The two entries of the earlier roll-out are replaced as well, leaving one.
    EXPECT_EQ(s.AttTextRollOut(), 1);
    ASSERT_EQ(s.m_AttList.GetCount(), 1);
    EXPECT_EQ(At(s, 0)->m_Value, CString(L"CR1"));
}

TEST(SymbolAttributes, CamSwitchLabelsFollowTheCount)
{
    CSymbol s;
    Add(s, L"*DN", L"SW1");
    Add(s, L"*LC", L"1");
    // One label grows to three, so the list holds *DN and three *LC texts, four in all. The label
    // that was there keeps its place and its value "1".
    s.ChangeAttTextCumSwitchLC(3);
    ASSERT_EQ(s.m_AttList.GetCount(), 4);
    EXPECT_EQ(At(s, 1)->m_Value, CString(L"1"));
    EXPECT_EQ(At(s, 3)->m_Code, CString(L"*LC"));
    s.ChangeAttTextCumSwitchLC(1);
    ASSERT_EQ(s.m_AttList.GetCount(), 2);
    EXPECT_EQ(At(s, 1)->m_Value, CString(L"1"));
    // A count of zero removes the last label too, while texts of other codes stay.
    s.ChangeAttTextCumSwitchLC(0);
    ASSERT_EQ(s.m_AttList.GetCount(), 1);
    EXPECT_EQ(At(s, 0)->m_Code, CString(L"*DN"));
}

// Counts its living instances in an int owned by the test, which makes deletions visible. That int
// must outlive all the points.
class ConnectionPoint : public CObject {
public:
    explicit ConnectionPoint(int* alive) : m_alive(alive) { ++*m_alive; }
    ~ConnectionPoint() override { --*m_alive; }
    int* m_alive;
};

TEST(SymbolAttributes, ReleaseConnectDeletesTheConnectionPoints)
{
    int alive = 0;
    {
        CSymbol s;
        s.m_ConnectList.AddTail(new ConnectionPoint(&alive));
        s.m_ConnectList.AddTail(new ConnectionPoint(&alive));
        std::unique_ptr<CEntity> copy(s.Duplicate());
        // The copy starts without connection points. If it shared the pointers, both symbols would
        // delete the same objects.
        EXPECT_TRUE(static_cast<CSymbol*>(copy.get())->m_ConnectList.IsEmpty());
        s.ReleaseConnect();
        EXPECT_EQ(alive, 0);
        EXPECT_TRUE(s.m_ConnectList.IsEmpty());
        // One more point is added after the release, so the destructor has something to delete
        // when the block ends.
        s.m_ConnectList.AddTail(new ConnectionPoint(&alive));
    }
    EXPECT_EQ(alive, 0) << "the symbol's destructor takes its connection points with it";
}

// The expected answers for one code text. A type of 0 means that the text is no attribute code,
// and text may be null.
struct CodeCase {
    const wchar_t* text;
    int type;
    BOOL input;
    BOOL device;
    BOOL function;
};

TEST(SymAttTable, AnswersTheCodesOfTheAttributeParts)
{
    // Letter case matters: *ES is type 7 and no device, while *es is type 1 and a device. A shared
    // type does not settle the other answers either: *fo and *fs are both 11, but only *fo is a
    // function attribute.
    const CodeCase cases[] = {
        {L"*CS", 1, TRUE, TRUE, FALSE},   {L"*cs", 1, TRUE, TRUE, FALSE},  {L"*DN", 1, TRUE, TRUE, FALSE},
        {L"*ds", 1, TRUE, TRUE, FALSE},   {L"*es", 1, TRUE, TRUE, FALSE},  {L"*GC", 2, TRUE, FALSE, FALSE},
        {L"*GS", 3, TRUE, FALSE, FALSE},  {L"*GE", 4, TRUE, FALSE, FALSE}, {L"*AD", 5, TRUE, FALSE, FALSE},
        {L"*fw", 6, TRUE, FALSE, FALSE},  {L"*ES", 7, TRUE, FALSE, FALSE}, {L"*IS", 8, TRUE, FALSE, FALSE},
        {L"*SP", 9, TRUE, FALSE, FALSE},  {L"*CB", 10, TRUE, FALSE, FALSE}, {L"*fo", 11, TRUE, FALSE, TRUE},
        {L"*fs", 11, TRUE, FALSE, FALSE}, {L"*KP", 12, TRUE, FALSE, FALSE}, {L"*LC", 20, FALSE, FALSE, FALSE},
        {L"*NT", 20, FALSE, FALSE, FALSE},
        // A definition text with a default value is typed by its code;
        // the device and function questions take exact codes.
        {L"*DN1", 1, TRUE, FALSE, FALSE}, {L"*SPABC", 9, TRUE, FALSE, FALSE},
        // Not attribute codes.
        {L"*Cs", 0, FALSE, FALSE, FALSE}, {L"*PG", 0, FALSE, FALSE, FALSE}, {L"CS", 0, FALSE, FALSE, FALSE},
        {L"*", 0, FALSE, FALSE, FALSE},   {L"", 0, FALSE, FALSE, FALSE},    {nullptr, 0, FALSE, FALSE, FALSE},
    };
    const CSymAttTable table;
    for (const CodeCase& c : cases) {
        // A std::wstring must not be built from a null pointer, so the null case gets a name of
        // its own for the failure text.
        const std::wstring name = c.text ? c.text : L"(null)";
        EXPECT_EQ(table.GetAttributeType(c.text), c.type) << name;
        EXPECT_EQ(table.IsCanInputAttribute(c.text), c.input) << name;
        EXPECT_EQ(table.IsDeviceAttribute(c.text), c.device) << name;
        EXPECT_EQ(table.IsFunctionAttribute(c.text), c.function) << name;
    }
}

TEST(SymAttTable, EveryDeviceNameCodeIsADeviceAttribute)
{
    // The device-name codes the symbol readers know.
    const wchar_t* names[] = {L"*AP", L"*AS", L"*BP", L"*BS", L"*CN", L"*CS", L"*DN", L"*DS",
                              L"*DT", L"*LS", L"*as", L"*bs", L"*at", L"*bt", L"*ac", L"*bc",
                              L"*cs", L"*cn", L"*pa", L"*pb", L"*pi", L"*pj", L"*ds", L"*es"};
    const CSymAttTable table;
    for (const wchar_t* code : names) {
        EXPECT_TRUE(table.IsDeviceAttribute(code)) << std::wstring(code);
        // A device code must also be open to input, which agrees with the table above, where no
        // row has device TRUE and input FALSE.
        EXPECT_TRUE(table.IsCanInputAttribute(code)) << std::wstring(code);
    }
}

TEST(EntityLists, DeletingListsOfEveryKindIsClean)
{
    // Under the sanitizers a leak or a double free fails the run.
    auto fill = [](CEntityList& list) {
        auto* pen = new CMovePen(CDoublePoint(0, 0));
        auto* line = new CLine(CDoublePoint(1, 1));
        // The line refers to a pen that is an entry of the same list. Deletion runs from the head,
        // so the pen goes first, and the line's destructor must neither delete nor use it.
        line->m_pStart = pen;
        list.AddTail(pen);
        list.AddTail(line);
        auto* s = new CSymbol;
        s->m_AttList.AddTail(new CSymAttText(L"*DN", L"CR1"));
        // Packing gives the symbol a buffer besides its text list, so both must be freed with it.
        // The own list below adds nested entities.
        s->AttTextPuttingTogether();
        s->m_pOwnList = new CEntityList;
        s->m_pOwnList->AddTail(new CCircle);
        s->m_pOwnList->AddTail(new CText);
        list.AddTail(s);
    };
    CEntityList page;
    fill(page);
    for (const char* name : {"CCircle", "CArc", "CPlLine", "CSpLine", "CIPoint", "CEllipse", "CPaint", "CBlock",
                             "CText", "CCircumStr", "CMeasurement", "CAssistLine", "COption", "CContPoint",
                             "CArrow", "CFlow", "CMarking", "CElecLine", "COR", "CTachiage", "COleObject"}) {
        CObject* obj = CRuntimeClass::CreateObject(name);
        ASSERT_TRUE(obj) << name;
        // The cast is unchecked and holds only for names of classes derived from CEntity; keep
        // that in mind when adding one.
        page.AddTail(static_cast<CEntity*>(obj));
    }
    CEntityList copy;
    for (POSITION pos = page.GetHeadPosition(); pos;)
        copy.AddTail(page.GetNext(pos)->Duplicate());
    EXPECT_EQ(copy.GetCount(), page.GetCount());
    // The originals are deleted before the copies. A Duplicate that shared an owned pointer would
    // therefore be caught as a double free in the second pass.
    for (CEntityList* list : {&page, &copy}) {
        while (!list->IsEmpty())
            delete list->RemoveHead();
    }
}

} // namespace
