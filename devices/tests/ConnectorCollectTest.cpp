// The connector list built from connector symbols and wire terminals:
// gathering, duplicates, normalising and the unconnected pins.

#include "devices/connectors/ConnectorCollect.h"
#include "devices/connectors/ConnectorFiles.h"

#include "platform/core/WideCrt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Owns the records of one simulated build. The build structure holds pointers to the two member
// lists and a callback that captures this object, so a Lists must stay where it was constructed
// and not be copied.
struct Lists {
    CObList connectors;
    CObList symbolPins;
    ConnectorBuildLists build;
    std::vector<CString> mixed;
    Lists()
    {
        build.connectors = &connectors;
        build.symbolPins = &symbolPins;
        build.mixedNotation = [this](const CString& name) { mixed.push_back(name); };
    }
    ~Lists()
    {
        FreeConnectorRecords<CConnector>(connectors);
        FreeConnectorRecords<CZmnConnect>(symbolPins);
    }
    // Needs at least one connector in the list, so a test feeds a terminal that makes one before
    // calling it.
    CConnector* First() const { return static_cast<CConnector*>(connectors.GetHead()); }
    // Feeds one wire terminal through AddWireTerminalPins, as a drawing would. Page and row come
    // back joined as the pin's reference: page 1, row 2 reads 102.
    void Terminal(const wchar_t* text, const wchar_t* wire, int page, int row, double x = 0, double y = 0,
                  const wchar_t* code = L"*UA")
    {
        ConnectorTerminal t;
        t.text = text;
        t.code = code;
        t.wireNo = wire;
        t.page = page;
        t.row = row;
        t.position = CDoublePoint(x, y);
        AddWireTerminalPins(t, build);
    }
};

// Writes each pin as number:mark:wire and a space, in list order. One comparison thus covers
// order, numbering and blank fillers; a filler pin 4 reads "4:: ".
std::string Marks(const CConnector& c)
{
    std::string out;
    for (POSITION pos = c.m_Pins.GetHeadPosition(); pos != nullptr;) {
        const auto* pin = static_cast<const CPin_Wire*>(c.m_Pins.GetNext(pos));
        out += std::to_string(pin->m_nNumber) + ":" + CStringA(pin->m_strMark).GetString() + ":" +
               CStringA(pin->m_strWireNo).GetString() + " ";
    }
    return out;
}

}  // namespace

// The order of the attributes matters: a pin list belongs to the name before it, so a list that
// comes first yields no pins. A leading point in the list is only a separator, and in CN-3 the
// hyphen parts name and pin. Letters count from A = 1, so token B gives pin 2.
TEST(ConnectorCollect, SymbolAttributesGatherNameAndPins)
{
    using A = std::vector<std::pair<CString, CString>>;
    const struct {
        const char* name;
        A attributes;
        const char* pins;   // name:number:token per pin
    } cases[] = {
        {"name then pin list", {{L"*UN", L"CN1"}, {L"*UP", L"1,2,3"}}, "CN1:1:1 CN1:2:2 CN1:3:3 "},
        {"point separator", {{L"*UN", L"CN1"}, {L"*UP", L".1,2"}}, "CN1:1:1 CN1:2:2 "},
        {"pin list before name", {{L"*UP", L"1,2"}, {L"*UN", L"CN1"}}, ""},
        {"name with its pin", {{L"*UN", L"CN-3"}}, "CN:3:3 "},
        {"whole in *UA, invalid token passed over", {{L"*UA", L"X-1,#,B"}}, "X:1:1 X:2:B "},
        {"no separator", {{L"*UA", L"CN1"}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CObList pins;
        ScanConnectorAttributes(c.attributes, L"312", pins);
        std::string got;
        for (POSITION pos = pins.GetHeadPosition(); pos != nullptr;) {
            const auto* p = static_cast<const CZmnConnect*>(pins.GetNext(pos));
            got += std::string(CStringA(p->m_strName).GetString()) + ":" + std::to_string(p->m_nPin) + ":" +
                   CStringA(p->m_strToken).GetString() + " ";
            // The location passed to the scan is stored in every pin it makes.
            EXPECT_STREQ(p->m_strLocation, L"312");
        }
        EXPECT_EQ(got, c.pins);
        FreeConnectorRecords<CZmnConnect>(pins);
    }
    CObList pins;
    // With both *ES and *EN present, the pin holds the *EN value, W9.
    ScanConnectorAttributes({{L"*UN", L"CN"}, {L"*UP", L"1"}, {L"*ES", L"W1"}, {L"*EN", L"W9"}}, L"101", pins);
    ASSERT_EQ(pins.GetCount(), 1);
    EXPECT_STREQ(static_cast<CZmnConnect*>(pins.GetHead())->m_strWireNo, L"W9");
    FreeConnectorRecords<CZmnConnect>(pins);
}

// Unlike the symbol scan, which passes over an invalid token, a terminal stops at it: pin 1 is
// added, 3 is not. A text without a separator and a terminal with the code *CS make no connector,
// so the count stays 1.
TEST(ConnectorCollect, AnInvalidTokenEndsTheTerminal)
{
    Lists l;
    l.Terminal(L"CN1-1,#,3", L"W1", 1, 2);
    l.Terminal(L"NOPINS", L"W2", 1, 2);
    l.Terminal(L"CN9-1", L"W3", 1, 2, 0, 0, L"*CS");
    ASSERT_EQ(l.connectors.GetCount(), 1);
    EXPECT_EQ(Marks(*l.First()), "1:1:W1 ");
    EXPECT_STREQ(l.First()->PinAt(0)->m_strReference, L"102");
}

// Two places of one pin make a duplicate record, and further places extend it.
TEST(ConnectorCollect, FourPlacesOfOnePinMakeOneDuplicateRecord)
{
    Lists l;
    l.Terminal(L"CN1-2", L"W1", 1, 1);
    l.Terminal(L"CN1-2", L"W2", 1, 2);
    ASSERT_EQ(l.build.duplicates.GetCount(), 1);
    // The pointer is kept across the later calls, so the fourth terminal must extend this record
    // in place for the last text check to see 104.
    const auto* d = static_cast<CDuplPin*>(l.build.duplicates.GetHead());
    // The later place stands first: the second terminal at 102, then the first at 101.
    EXPECT_STREQ(d->m_strText, L"102,101");
    EXPECT_EQ(l.First()->m_Pins.GetCount(), 1);   // the second is not added
    l.Terminal(L"CN1-2", L"W3", 1, 3);
    EXPECT_EQ(l.First()->m_Pins.GetCount(), 2);   // the first is matched already
    l.Terminal(L"CN1-2", L"W4", 1, 4);
    EXPECT_EQ(l.build.duplicates.GetCount(), 1);
    // Only the fourth terminal's place is appended; the third, at 103, was added as a pin without
    // entering the text.
    EXPECT_STREQ(d->m_strText, L"102,101,104");
    EXPECT_EQ(l.First()->m_Pins.GetCount(), 3);
    // A ground pin beside a numbered pin of the same number is no duplicate.
    l.Terminal(L"CN2-5", L"G1", 2, 1);
    // E is the fifth letter, so as a plain letter it would also be pin 5.
    l.Terminal(L"CN2-E", L"G2", 2, 2);
    EXPECT_EQ(l.build.duplicates.GetCount(), 1);
}

// Normalising turns the pins as gathered into a gapless run from 1 and settles the connector's
// notation, ground flag and pin count.
TEST(ConnectorCollect, NormalisingNumbersGroundAndLetters)
{
    {
        SCOPED_TRACE("numbered pins with a ground pin E");
        Lists l;
        l.Terminal(L"CN-1", L"W1", 1, 1);
        l.Terminal(L"CN-2", L"W2", 1, 2);
        l.Terminal(L"CN-3", L"W3", 1, 3);
        l.Terminal(L"CN-E", L"WE", 1, 4);
        NormaliseConnectorPins(l.connectors, l.build.mixedNotation);
        // The ground pin goes last, at 6 and no longer at its letter's 5, and blank pins 4 and 5
        // fill the gap up to it.
        EXPECT_EQ(Marks(*l.First()), "1:1:W1 2:2:W2 3:3:W3 4:: 5:: 6:E:WE ");
        EXPECT_EQ(l.First()->m_nGround, 1);
        EXPECT_EQ(l.First()->m_nPinCount, 6);
        EXPECT_EQ(l.First()->m_nNotation, 0);
        EXPECT_TRUE(l.mixed.empty());
    }
    // Letter marks are numbered by their sorted place, not by their value: AA follows B as 3, and
    // B1 follows A2 as 3.
    const struct {
        const char* name;
        std::vector<const wchar_t*> terminals;
        const char* marks;
    } letters[] = {
        {"A, B and AA", {L"CN-A", L"CN-B", L"CN-AA"}, "1:A:W0 2:B:W1 3:AA:W2 "},
        {"A1, A2 and B1", {L"CN-A1", L"CN-A2", L"CN-B1"}, "1:A1:W0 2:A2:W1 3:B1:W2 "},
    };
    for (const auto& c : letters) {
        SCOPED_TRACE(c.name);
        Lists l;
        for (size_t i = 0; i < c.terminals.size(); ++i) {
            CString wire;
            wire.Format(L"W%d", static_cast<int>(i));
            // Rows count from 1 while the wire names count from W0, so the expected marks start at
            // W0.
            l.Terminal(c.terminals[i], wire, 1, static_cast<int>(i) + 1);
        }
        NormaliseConnectorPins(l.connectors, l.build.mixedNotation);
        EXPECT_EQ(Marks(*l.First()), c.marks);
        EXPECT_EQ(l.First()->m_nNotation, 1);
    }
    {
        SCOPED_TRACE("mixed notation");
        Lists l;
        l.Terminal(L"MX-1", L"W1", 1, 1);
        l.Terminal(L"MX-B", L"W2", 1, 2);
        NormaliseConnectorPins(l.connectors, l.build.mixedNotation);
        // Digits and letters in one connector are reported once through the callback, by connector
        // name, and the notation stays 0, for numbers.
        ASSERT_EQ(l.mixed.size(), 1u);
        EXPECT_STREQ(l.mixed[0], L"MX");
        EXPECT_EQ(l.First()->m_nNotation, 0);
    }
}

// Two rules for choosing between rivals: which of two pins with one mark survives, and which of
// two terminals lies nearer to the connector.
TEST(ConnectorCollect, SameMarksMergeAndNearerTerminalWins)
{
    CObList pins;
    auto add = [&pins](const wchar_t* mark, const wchar_t* wire) {
        auto* p = new CPin_Wire;
        p->m_strMark = mark;
        p->m_strWireNo = wire;
        // The number is set by hand because these pins do not come through a terminal, which would
        // derive it from the mark.
        p->m_nNumber = _wtoi(mark);
        pins.AddTail(p);
    };
    add(L"1", L"W1");
    add(L"1", L"W1");   // same wire: one pin left
    add(L"2", L"A");
    add(L"2", L"B");    // another wire: the first takes it, the second goes
    MergeSameMarkPins(pins);
    ASSERT_EQ(pins.GetCount(), 2);
    EXPECT_STREQ(static_cast<CPin_Wire*>(pins.GetHead())->m_strWireNo, L"W1");
    EXPECT_STREQ(static_cast<CPin_Wire*>(pins.GetTail())->m_strWireNo, L"B");
    FreeConnectorRecords<CPin_Wire>(pins);

    // The connector is at the origin. Offsets of 3 in y and 4 in x still count as the same row and
    // the same column; a candidate off both axes does not win, even when it is closer in a
    // straight line.
    const struct {
        CDoublePoint held, candidate;
        BOOL nearer;
    } cases[] = {
        {CDoublePoint(100, 0), CDoublePoint(50, 3), TRUE},     // one row, nearer in x
        {CDoublePoint(50, 0), CDoublePoint(100, 3), FALSE},
        {CDoublePoint(0, 100), CDoublePoint(4, 50), TRUE},     // one column, nearer in y
        {CDoublePoint(100, 100), CDoublePoint(10, 10), FALSE}, // neither: the held one stays
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsNearerToConnector(CDoublePoint(0, 0), c.held, c.candidate), c.nearer);
}

// Compares what the symbols declare with what the wires reach, first to list the missing pins and
// then to hand a symbol's wire number over to a pin.
TEST(ConnectorCollect, SymbolPinsWithoutWireAreUnconnected)
{
    Lists l;
    l.Terminal(L"CN-1", L"W1", 1, 1);
    // This terminal has an empty wire number, yet it still makes a pin B.
    l.Terminal(L"CN-B", L"", 1, 2);
    ScanConnectorAttributes({{L"*UN", L"CN"}, {L"*UP", L"1,B,3"}}, L"105", l.symbolPins);
    CObList unconnected;
    CollectUnconnectedPins(l.connectors, l.symbolPins, unconnected);
    // Pin 1 has a wire; B is there by its mark; 3 is not.
    ASSERT_EQ(unconnected.GetCount(), 1);
    const auto* u = static_cast<CNotWire*>(unconnected.GetHead());
    EXPECT_EQ(u->m_nPin, 3);
    // The record names the symbol's location, as no terminal exists that could give one.
    EXPECT_STREQ(u->m_strText, L"105");
    FreeConnectorRecords<CNotWire>(unconnected);

    // A symbol's wire number goes to the pin with its token.
    FreeConnectorRecords<CZmnConnect>(l.symbolPins);
    // The scan appends to its list, so the pins of the first symbol had to be freed before this
    // one is read.
    ScanConnectorAttributes({{L"*UN", L"CN"}, {L"*UP", L"B"}, {L"*ES", L"WB"}}, L"106", l.symbolPins);
    ApplySymbolWireNumbers(l.connectors, l.symbolPins);
    // PinAt counts from 0: index 1 is B, which had no wire number until now.
    EXPECT_STREQ(l.First()->PinAt(1)->m_strWireNo, L"WB");
}

// Comments typed earlier survive a rebuild of the list, and pins on letters that the connector
// skips are reported.
TEST(ConnectorCollect, HeldCommentsAndSkippedLetters)
{
    Lists now, before;
    now.Terminal(L"CN-1", L"W1", 1, 1);
    now.Terminal(L"CN-2", L"W2", 1, 2);
    before.Terminal(L"CN-2", L"W2", 1, 2);
    before.First()->m_strComment = L"panel";
    before.First()->PinAt(0)->m_strComment = L"motor";
    now.First()->PinAt(0)->m_strComment = L"kept";
    // Pins are matched by what they are, not by place: CN-2 is at index 0 in the old list and at
    // index 1 in the new one. Pin 1 has no partner in the old list and keeps its own comment.
    HoldConnectorComments(now.connectors, before.connectors);
    EXPECT_STREQ(now.First()->m_strComment, L"panel");
    EXPECT_STREQ(now.First()->PinAt(0)->m_strComment, L"kept");
    EXPECT_STREQ(now.First()->PinAt(1)->m_strComment, L"motor");

    Lists l;
    l.Terminal(L"CN-Q", L"W1", 1, 1);
    l.Terminal(L"CN-R", L"W2", 1, 2);
    // Q is now a skipped letter although a wire uses it; R is not skipped and must not be
    // reported.
    l.First()->m_strSkip = L"Q";
    CObList skipped;
    CollectSkippedLetterPins(*l.First(), skipped);
    CollectSkippedLetterPins(*l.First(), skipped);   // no second record
    ASSERT_EQ(skipped.GetCount(), 1);
    const auto* s = static_cast<CSkipNumber*>(skipped.GetHead());
    // Counted from A = 1, Q is letter 17.
    EXPECT_EQ(s->m_nPin, 17);
    EXPECT_STREQ(s->m_strMark, L"Q");
    EXPECT_EQ(s->m_nLetter, 1);
    FreeConnectorRecords<CSkipNumber>(skipped);
}
