// The pin number allocation on small drawings described here: terminals as
// the wire data gives them, the pin master, and the symbols of a page.

#include "devices/pins/PinAllocation.h"
#include "devices/pins/PinMasterDlg.h"

#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace {

// The pins of one contact slot, in the order in which Master stores them: COM, A, B. An empty text
// means that the slot lacks that pin.
struct Slot {
    const wchar_t *com, *a, *b;
};

// Makes a model with set coil pins A1 and A2. The contact count is given apart from the slots, so
// a model can describe more slots than it has contacts. The rating is the one Rig::Coil gives its
// devices, so model and rating agree on both sides.
CPinMaster* Master(const wchar_t* spec, std::initializer_list<Slot> slots, int contacts)
{
    auto* m = new CPinMaster;
    m->m_strSpec = spec;
    m->m_strRating = L"DC24V";
    m->m_nContacts = static_cast<BYTE>(contacts);
    m->m_SetCoil[0] = PinNo::FromText(L"A1");
    m->m_SetCoil[1] = PinNo::FromText(L"A2");
    int s = 0;
    for (const Slot& slot : slots) {
        m->m_Pins[s][0] = PinNo::FromText(slot.com);
        m->m_Pins[s][1] = PinNo::FromText(slot.a);
        m->m_Pins[s][2] = PinNo::FromText(slot.b);
        ++s;
    }
    return m;
}

// Bundles one allocation run with the data it works on. The members are initialised in the order
// they are declared, so master and coils must stay above run, which is constructed from them.
struct Rig {
    CPinMasterList master;
    CPinData coils;
    CPinAllocation run{coils, master};

    // Registers a device with its model. An empty spec stands for a device whose model is not
    // known.
    void Coil(const wchar_t* name, const wchar_t* spec)
    {
        auto* c = new CCoilPin;
        c->m_strCoil = name;
        c->m_strSpec = spec;
        c->m_strRating = L"DC24V";
        coils.m_CoilPins.AddTail(c);
    }
    // A two-terminal symbol: horizontal from (x, y) to (x + 40, y), or
    // vertical from (x, y) down to (x, y - 40); its wires given.
    void Symbol(const wchar_t* device, const wchar_t* code, double x, double y, bool horizontal, int wire1,
                int wire2, int line = 1, int page = 1)
    {
        // y grows upwards, so the second end of a vertical symbol lies at y - 40.
        const CDoublePoint second = horizontal ? CDoublePoint{x + 40, y} : CDoublePoint{x, y - 40};
        // Both ends share device, code, page, direction and line, and differ in wire number and
        // point.
        run.AddTerminal(device, code, L"W", wire1, {x, y}, page, horizontal, line);
        run.AddTerminal(device, code, L"W", wire2, second, page, horizontal, line);
    }
    // The three steps build on each other and must run in this order. The check of existing pins
    // needs the first two but no allocation, so that test calls them itself.
    void Allocate()
    {
        run.SortTerminals();
        run.BuildGroups();
        run.AllocateAll();
    }
    // Returns "?" when no terminal lies at the point, which keeps a mistyped point apart from a
    // terminal that got no pin and returns an empty text. The coordinates are compared exactly, so
    // pass the same values that were given to Symbol.
    CString PinAt(const wchar_t* device, double x, double y) const
    {
        for (const auto& t : run.Terminals())
            if (t->device == device && t->pos.x == x && t->pos.y == y)
                return t->pin;
        return L"?";
    }
};

// Three contacts compete for two slots. The check does not fix which contact gets which slot: the
// pairs are sorted, and the one left over reads "/" because both its pins are empty.
TEST(PinAllocation, ContactsTakeTheSlotsInTurnAndTheRestOverflow)
{
    Rig rig;
    rig.master.AddTail(Master(L"MY2", {{L"13", L"14", L""}, {L"23", L"24", L""}}, 2));
    rig.Coil(L"K1", L"MY2");
    rig.Symbol(L"K1", L"*AS", 100, 100, true, 3, 4, 1);
    rig.Symbol(L"K1", L"*AS", 100, 200, true, 5, 6, 2);
    rig.Symbol(L"K1", L"*AS", 100, 300, true, 7, 8, 3);
    rig.Allocate();
    // Each contact that got a slot has COM on its left end; one is left over.
    std::vector<std::wstring> pairs;
    for (double y : {100.0, 200.0, 300.0})
        pairs.push_back((rig.PinAt(L"K1", 100, y) + L"/" + rig.PinAt(L"K1", 140, y)).GetString());
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(pairs, (std::vector<std::wstring>{L"/", L"13/14", L"23/24"}));
    const auto overflow = rig.run.SortedOverflow();
    ASSERT_EQ(overflow.size(), 1u);
    // Line n was placed at y = 100 * n, so the line of the overflowed contact leads back to its
    // terminal.
    EXPECT_EQ(rig.PinAt(L"K1", 100, 100 * overflow[0]->line), L"");
}

// The symbol runs from y = 200 down to 160, so COM pin 13 belongs at 200 and pin 14 at 160.
TEST(PinAllocation, VerticalContactGivesComToTheUpperEnd)
{
    Rig rig;
    rig.master.AddTail(Master(L"MY1", {{L"13", L"14", L""}}, 1));
    rig.Coil(L"K1", L"MY1");
    rig.Symbol(L"K1", L"*AS", 300, 200, false, 1, 2);
    rig.Allocate();
    EXPECT_EQ(rig.PinAt(L"K1", 300, 200), L"13");
    EXPECT_EQ(rig.PinAt(L"K1", 300, 160), L"14");
}

// An *AS and a *BS contact with a common wire form one changeover contact. Both left ends get COM
// 11, and the right ends get A (14) and B (12) of the same slot, so the second slot stays unused.
TEST(PinAllocation, ChangeoverContactsShareTheComOfOneSlot)
{
    Rig rig;
    rig.master.AddTail(Master(L"MY4", {{L"11", L"14", L"12"}, {L"21", L"24", L"22"}}, 2));
    rig.Coil(L"K2", L"MY4");
    // The common ends (left) share wire 10.
    rig.Symbol(L"K2", L"*AS", 100, 100, true, 10, 11, 1);
    rig.Symbol(L"K2", L"*BS", 100, 200, true, 10, 12, 2);
    rig.Allocate();
    EXPECT_EQ(rig.PinAt(L"K2", 100, 100), L"11");
    EXPECT_EQ(rig.PinAt(L"K2", 140, 100), L"14");
    EXPECT_EQ(rig.PinAt(L"K2", 100, 200), L"11");
    EXPECT_EQ(rig.PinAt(L"K2", 140, 200), L"12");
}

TEST(PinAllocation, SecondCoilFarAwayOverflowsAndDevicesWithoutModelGetNothing)
{
    Rig rig;
    rig.master.AddTail(Master(L"MY1", {{L"13", L"14", L""}}, 1));
    rig.Coil(L"K3", L"MY1");
    rig.Coil(L"K4", L"");
    rig.Symbol(L"K3", L"*CS", 500, 100, false, 1, 2, 1);
    rig.Symbol(L"K3", L"*CS", 900, 100, false, 3, 4, 5);
    rig.Symbol(L"K4", L"*AS", 100, 100, true, 5, 6);
    rig.Allocate();
    const auto overflow = rig.run.SortedOverflow();
    ASSERT_EQ(overflow.size(), 1u);
    EXPECT_EQ(overflow[0]->device, L"K3");
    EXPECT_EQ(overflow[0]->line, 5);
    EXPECT_EQ(rig.PinAt(L"K4", 100, 100), L"");
}

// Just the first separator goes: "AK-1-2" becomes "AK1-2". The side of a code follows from the
// letter after the asterisk, A, B or C giving 0, 1 or 2 and E giving -1; the cases vary the last
// letter.
TEST(PinAllocation, DeviceNamesLoseTheSeparatorOnce)
{
    CPinMasterList master;
    CPinData coils;
    CPinAllocation run(coils, master);
    run.SetSeparator(L'-');
    EXPECT_EQ(run.CleanName(L"AK-1-2"), L"AK1-2");
    EXPECT_EQ(PinSideOfCode(L"*AD"), 0);
    EXPECT_EQ(PinSideOfCode(L"*BZ"), 1);
    EXPECT_EQ(PinSideOfCode(L"*CR"), 2);
    EXPECT_EQ(PinSideOfCode(L"*ES"), -1);
}

TEST(PinAllocation, ExistingPinsAreCheckedAgainstTheModel)
{
    Rig rig;
    rig.master.AddTail(Master(L"MY2", {{L"13", L"14", L""}, {L"23", L"24", L""}}, 2));
    rig.Coil(L"K1", L"MY2");
    rig.Coil(L"K5", L"");
    rig.Symbol(L"K1", L"*AS", 100, 100, true, 1, 2);
    rig.Symbol(L"K5", L"*AS", 100, 500, true, 3, 4);
    // AllocateAll is left out on purpose: the pins to check are given below and not handed out by
    // the run.
    rig.run.SortTerminals();
    rig.run.BuildGroups();
    struct Case {
        const wchar_t* device;
        const wchar_t *pin1, *pin2;
        BYTE kind;
        int page, line;
        WORD error;
    } cases[] = {
        {L"K1", L"13", L"", 0, 3, 1, 1},      // one side missing
        {L"ZZ", L"13", L"14", 0, 1, 9, 3},    // no such device
        {L"K5", L"13", L"14", 0, 2, 2, 3},    // no model
        {L"K1", L"14", L"23", 0, 1, 5, 2},    // A of one slot, COM of another
        {L"K1", L"13", L"14", 0, 1, 2, 0},
        {L"K1", L"14", L"13", 0, 1, 3, 4},    // the same slot again
        {L"K1", L"A2", L"A1", 2, 1, 1, 0},    // coil pins compare as a pair
        {L"K1", L"A1", L"A3", 2, 1, 4, 2},
    };
    for (const Case& c : cases) {
        auto r = std::make_unique<CDevicePinJoho>();
        r->device = c.device;
        r->pin1 = c.pin1;
        r->pin2 = c.pin2;
        r->kind = c.kind;
        r->page = c.page;
        r->line = static_cast<WORD>(c.line);
        // The run takes ownership of the record, and CheckExisting then answers with plain
        // pointers that must not be deleted here.
        rig.run.AddExisting(std::move(r));
    }
    const std::vector<CDevicePinJoho*> wrong = rig.run.CheckExisting();
    std::vector<std::pair<std::wstring, WORD>> seen;
    for (const CDevicePinJoho* r : wrong)
        seen.emplace_back(std::to_wstring(r->page) + L"/" + std::to_wstring(r->line), r->error);
    // The wrong records come back sorted by page and then line, not in the order they were added;
    // the two without error are left out.
    const std::vector<std::pair<std::wstring, WORD>> expected = {
        {L"1/3", 4}, {L"1/4", 2}, {L"1/5", 2}, {L"1/9", 3}, {L"2/2", 3}, {L"3/1", 1}};
    EXPECT_EQ(seen, expected);
}

// A symbol of a page with its attribute texts.
CSymbol* PageSymbol(double x, double y, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> atts)
{
    // The caller owns the symbol. Its attributes keep the order given here.
    auto* s = new CSymbol;
    s->m_ptOrigin = CDoublePoint(x, y);
    for (const auto& [code, value] : atts)
        s->m_AttList.AddTail(new CSymAttText(code, value));
    return s;
}

// Returns the value of the nth attribute with this code, counted from 0, or "?" if there is none.
// nth is lowered after a code match alone, because && skips the right side otherwise.
CString Att(const CSymbol& s, const wchar_t* code, int nth = 0)
{
    for (POSITION pos = s.m_AttList.GetHeadPosition(); pos;) {
        const auto* a = static_cast<const CSymAttText*>(s.m_AttList.GetNext(pos));
        if (CString(a->m_Code) == code && nth-- == 0)
            return a->m_Value;
    }
    return L"?";
}

// The symbols carry "K1" while the run knows "AK1": the "A" passed to ApplyToPage is put in front
// to find the device. The model has two slots but one contact, so the second *AS symbol overflows,
// and its old texts are cleared rather than left standing.
TEST(PinAllocation, PinTextsAreWrittenIntoTheSymbolsOfThePage)
{
    Rig rig;
    rig.master.AddTail(Master(L"MY2", {{L"13", L"14", L""}, {L"23", L"24", L""}}, 1));
    rig.Coil(L"AK1", L"MY2");
    rig.Coil(L"AK9", L"");
    rig.Symbol(L"AK1", L"*AS", 100, 100, true, 3, 4);
    rig.Symbol(L"AK1", L"*AS", 100, 200, true, 5, 6, 2);
    rig.Symbol(L"AK9", L"*CS", 500, 100, false, 7, 8);
    rig.Allocate();

    CObList page;
    CSymbol* contact = PageSymbol(100, 100, {{L"*AS", L"K1"}, {L"*JI", L"x"}, {L"*JO", L"x"}});
    CSymbol* overflowed = PageSymbol(100, 200, {{L"*AS", L"K1"}, {L"*JI", L"x"}, {L"*JO", L"x"}});
    // AK1 has no coil terminal in the rig, so A1 and A2 must come from the model's set coil pins
    // and not from the allocation.
    CSymbol* coil = PageSymbol(500, 100, {{L"*CS", L"K1"}, {L"*jc", L"x"}, {L"*JC", L"x"}});
    // AK9 is known but has no model, so its text is emptied. AK7, the next one, is not among the
    // coils at all, and its text is kept.
    CSymbol* unknownSpec = PageSymbol(500, 100, {{L"*CS", L"K9"}, {L"*JC", L"x"}});
    CSymbol* other = PageSymbol(700, 100, {{L"*CS", L"K7"}, {L"*JC", L"keep"}});
    for (CSymbol* s : {contact, overflowed, coil, unknownSpec, other})
        page.AddTail(s);
    // The first symbol's points are given right end first, to show that *JI goes to the smaller x
    // and not to the first point. For a symbol not in the map, points[&s] yields an empty list.
    std::map<const CSymbol*, std::vector<CDoublePoint>> points = {
        {contact, {{140, 100}, {100, 100}}}, {overflowed, {{100, 200}, {140, 200}}}};
    const bool changed = rig.run.ApplyToPage(page, 1, L"A", [&](const CSymbol& s) { return points[&s]; });
    EXPECT_TRUE(changed);
    EXPECT_EQ(Att(*contact, L"*JI"), L"13");   // the point with the smaller x
    EXPECT_EQ(Att(*contact, L"*JO"), L"14");
    EXPECT_EQ(Att(*overflowed, L"*JI"), L"");
    EXPECT_EQ(Att(*overflowed, L"*JO"), L"");
    EXPECT_EQ(Att(*coil, L"*jc"), L"A1");
    EXPECT_EQ(Att(*coil, L"*JC"), L"A2");
    EXPECT_EQ(Att(*unknownSpec, L"*JC"), L"");
    EXPECT_EQ(Att(*other, L"*JC"), L"keep");
    // The list does not own the symbols, so they are deleted here, after the last check that reads
    // them.
    while (!page.IsEmpty())
        delete page.RemoveHead();
}

// ---- the pin master fields ----

PinMasterFields Fields(int contacts, std::initializer_list<std::array<const wchar_t*, 3>> rows)
{
    // Fills in a valid model name and coil pair, so a case need change just the part it is about.
    // Rows not given stay empty, and the contact count is independent of the number of rows.
    PinMasterFields f;
    f.spec = L"MY2";
    f.setCoil[0] = L"A1";
    f.setCoil[1] = L"A2";
    f.contacts = contacts;
    size_t r = 0;
    for (const auto& row : rows) {
        for (size_t k = 0; k < 3; ++k)
            f.cells[r][k] = row[k];
        ++r;
    }
    return f;
}

// Validate returns 0 when the fields are fine and otherwise a code, naming the pin when it is used
// twice. A slot needs COM and at least one of A and B, so 23 with 22 alone passes. Pin 55 is
// refused in the third row although the count is 1, so repeats are looked for beyond the count.
// "131" is cut to "13" before comparing and so clashes with A.
TEST(PinMasterFields, ValidationRefusesMissingAndRepeatedPins)
{
    struct Case {
        const char* name;
        PinMasterFields fields;
        UINT expected;
        const wchar_t* pin;
    };
    PinMasterFields noSpec = Fields(1, {{L"13", L"14", L""}});
    noSpec.spec.Empty();
    PinMasterFields noCoil = Fields(1, {{L"13", L"14", L""}});
    noCoil.setCoil[1].Empty();
    PinMasterFields coilAsContact = Fields(1, {{L"A1", L"14", L""}});
    const Case cases[] = {
        {"fine", Fields(2, {{L"13", L"14", L""}, {L"23", L"", L"22"}}), 0, L""},
        {"no model", noSpec, 25105, L""},
        {"set coil missing", noCoil, 25106, L""},
        {"no COM", Fields(1, {{L"", L"14", L""}}), 25106, L""},
        {"neither A nor B", Fields(2, {{L"13", L"14", L""}, {L"23", L"", L""}}), 25106, L""},
        {"coil pin as contact pin", coilAsContact, 25107, L"A1"},
        {"repeat beyond the count", Fields(1, {{L"13", L"14", L""}, {L"", L"", L""}, {L"55", L"", L"55"}}), 25107,
         L"55"},
        {"cut to two bytes", Fields(1, {{L"131", L"13", L""}}), 25107, L"13"},
    };
    for (const Case& c : cases) {
        CString pin;
        EXPECT_EQ(CPinMasterDlg::Validate(c.fields, pin), c.expected) << c.name;
        EXPECT_EQ(pin, c.pin) << c.name;
    }
}

// The second store passes all three rows again but a count of 1, so it is the count and not the
// empty cells that clears slots.
TEST(PinMasterFields, StoringFewerContactsClearsTheLaterSlots)
{
    CPinMaster record;
    CPinMasterDlg::StoreFields(Fields(3, {{L"13", L"14", L""}, {L"23", L"24", L""}, {L"33", L"34", L""}}), record);
    // Set by hand in a slot that the first store did not fill, to show that clearing runs to the
    // end of the table and not just over the slots used before.
    record.m_Pins[8][0] = PinNo::FromText(L"99");
    EXPECT_EQ(record.m_Pins[2][0].Text(), L"33");
    CPinMasterDlg::StoreFields(Fields(1, {{L"13", L"14", L""}, {L"23", L"24", L""}, {L"33", L"34", L""}}), record);
    EXPECT_EQ(record.m_nContacts, 1);
    EXPECT_EQ(record.m_Pins[0][1].Text(), L"14");
    for (int s = 1; s < kPinSlots; ++s)
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(record.m_Pins[s][k].IsEmpty()) << s << "/" << k;
    PinMasterFields back;
    // Loading is the way back from record to fields; what the second store kept must reappear in
    // the same cells.
    CPinMasterDlg::LoadFields(record, back);
    EXPECT_EQ(back.cells[0][0], L"13");
    EXPECT_EQ(back.setCoil[1], L"A2");
}

}  // namespace
