// The coil reference lists, the coil error check and its log, and the
// fitting of a coil's contacts to its model's contact groups.

#include "circuit/CoilReference.h"
#include "circuit/CoilReferenceSheet.h"
#include "common/ReferenceFormat.h"
#include "document/RefManager.h"
#include "document/Reference.h"
#include "document/tests/ResourceScope.h"
#include "platform/core/files/FileSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace coil_reference_test {

// One reference of a page. A form of 0 stands for a symbol without a contact form, whose code
// alone then decides whether it is a contact.
struct Entry {
    const wchar_t* code;
    const wchar_t* name;
    const wchar_t* display = nullptr;   // the name when null
    int form = 0;
    const wchar_t* comment = L"";
};

// Page records with their entries; the list owns nothing, the fixture does.
struct Records {
    // The list holds raw pointers to records that live on the heap, so neither those pointers nor
    // the references returned by Page are upset when the vector grows.
    CObList list;
    std::vector<std::unique_ptr<CRefManager>> owned;
    CRefManager& Page(int page, const wchar_t* deviceCode, int kind, std::initializer_list<Entry> entries)
    {
        auto record = std::make_unique<CRefManager>();
        record->m_nPage = static_cast<WORD>(page);
        record->m_PageInfo.m_strDeviceCode = deviceCode;
        record->m_PageInfo.pageKind = static_cast<WORD>(kind);
        for (const Entry& e : entries) {
            auto* ref = new CReference;
            ref->Code = e.code;
            ref->Name = e.name;
            ref->DisplayName = e.display != nullptr ? e.display : e.name;
            ref->ContactForm = e.form;
            ref->MainComment = e.comment;
            ref->Page = static_cast<WORD>(page);
            record->m_RefList.AddTail(ref);
        }
        // Must come before the move below, which leaves record null.
        list.AddTail(record.get());
        owned.push_back(std::move(record));
        return *owned.back();
    }
};

std::vector<CString> Names(const std::vector<CoilRefCoilRow>& rows)
{
    std::vector<CString> out;
    for (const auto& r : rows)
        out.push_back(r.name);
    return out;
}

// Writes each contact as its kind, its page text and a blank, so that "A1.[A] B1.[A] " is an
// a-contact followed by a b-contact, both on page 1 with device code A.
CString Kinds(const std::vector<CoilRefContactRow>& rows)
{
    CString out;
    for (const auto& r : rows)
        out += CString(r.aContact ? L"A" : L"B") + KvCoilRefPageText(*r.record) + L" ";
    return out;
}

// A device code is put before the plain names of its page, so K1 on page 1 and AK1 on page 2,
// which has no device code, are the same coil. The coil list keeps one row per coil symbol, hence
// AK1 three times.
TEST(CoilReferenceLists, HardCoilsContactsAndCountsFollowTheNameRules)
{
    Records d;
    d.Page(1, L"A", 1,
           {{L"*CS", L"K1"},
            {L"*CS", L"K2", L"K,2"},          // a comma: listed without the device code
            {L"*CZ", L"K3"},
            {L"*AS", L"K1"},
            {L"*BP", L"K1"},
            {L"*AS", L"K2"},                  // matched as "AK2": not a contact of K2
            {L"*AD", L"K2"},                  // address code: "K2"
            {L"*AZ", L"K3"},
            {L"*cs", L"K1"}});                // soft: never on the Hard page
    // Forms add contacts of the symbol's own name: form 3 gives three a-contacts, form 2 two
    // b-contacts and form 1 two a-contacts. These symbols are therefore listed as coils and
    // counted as contacts as well.
    d.Page(2, L"", 0, {{L"*CS", L"AK1", nullptr, 3}, {L"*CN", L"M5", nullptr, 2}, {L"*GC", L"AK1", nullptr, 1}});
    // This page has kind 2, and its K1 must not show up although the code and name would match
    // AK1.
    d.Page(3, L"A", 2, {{L"*CS", L"K1"}});

    const auto coils = KvCollectCoilRefCoils(d.list, FALSE);
    EXPECT_EQ(Names(coils), (std::vector<CString>{L"AK1", L"K2", L"K3", L"AK1", L"M5", L"AK1"}));
    EXPECT_EQ(KvCoilRefPageText(*coils[0].record), L"1.[A]");
    EXPECT_EQ(KvCoilRefPageText(*coils[3].record), L"2");
    EXPECT_EQ(KvCoilRefPageIcon(*coils[0].record), CoilRefKindToCode(1));

    // AK1: the two contacts of page 1, three a-contacts of its own symbol on
    // page 2 and two more of a "*GC" symbol with a contact form (no code test).
    EXPECT_EQ(CCoilRefHard::CountCoilContacts(d.list, L"AK1"), 1 + 1 + 3 + 2);
    EXPECT_EQ(Kinds(KvCollectCoilRefContacts(d.list, L"AK1", FALSE)), L"A1.[A] B1.[A] A2 A2 A2 A2 A2 ");
    EXPECT_EQ(Kinds(KvCollectCoilRefContacts(d.list, L"K2", FALSE)), L"A1.[A] ");
    EXPECT_EQ(CCoilRefHard::CountCoilContacts(d.list, L"K2"), 1);
    EXPECT_EQ(Kinds(KvCollectCoilRefContacts(d.list, L"K3", FALSE)), L"A1.[A] ");
    EXPECT_EQ(Kinds(KvCollectCoilRefContacts(d.list, L"M5", FALSE)), L"B2 B2 ");
    EXPECT_EQ(CCoilRefHard::CountCoilContacts(d.list, L"nothing"), 0);
}

// The soft lists are the mirror image for codes in lower case: "*CS" and "*AS" are passed over
// here. The "*cn" symbol has form 1, which would give two contacts on the Hard page but gives none
// here.
TEST(CoilReferenceLists, SoftPageListsLowerCaseCodesOnlyAndNoFormContacts)
{
    Records d;
    d.Page(1, L"P", 1,
           {{L"*cs", L"M1"}, {L"*ds", L"D1"}, {L"*CS", L"K1"}, {L"*ad", L"M1"}, {L"*bs", L"M1"}, {L"*AS", L"M1"},
            {L"*cn", L"M1", nullptr, 1}});
    const auto coils = KvCollectCoilRefCoils(d.list, TRUE);
    EXPECT_EQ(Names(coils), (std::vector<CString>{L"PM1", L"PD1"}));
    // "*ad" carries no device name, "*bs" does.
    EXPECT_EQ(Kinds(KvCollectCoilRefContacts(d.list, L"PM1", TRUE)), L"B1.[P] ");
    EXPECT_EQ(Kinds(KvCollectCoilRefContacts(d.list, L"M1", TRUE)), L"A1.[P] ");
}

TEST(CoilReferenceLists, EmptyDrawingGivesNothing)
{
    CObList none;
    EXPECT_TRUE(KvCollectCoilRefCoils(none, FALSE).empty());
    EXPECT_TRUE(KvCollectCoilRefContacts(none, L"K1", FALSE).empty());
    EXPECT_EQ(CCoilRefHard::CountCoilContacts(none, L"K1"), 0);
}

// ---- contact pins ----

struct ContactText {
    // One contact with the wire numbers at its two ends; an empty string means that the end has no
    // wire.
    const wchar_t* code;
    const wchar_t* w1;
    const wchar_t* w2;
};

CContactorPinList Contacts(const std::vector<ContactText>& texts)
{
    CContactorPinList list;
    for (const ContactText& t : texts) {
        // The constructor takes the first wire, and the second is filled in afterwards. The
        // contacts start without assigned pins, which is why Pins prints "free" for those that
        // AssignContactPins leaves alone.
        list.push_back(std::make_unique<CContactorPinSet>(0, 1, CDoublePoint(), t.code, t.w1));
        list.back()->wires[1] = t.w2;
    }
    return list;
}

// Each group is a triple of the common pin, the a-side pin and the b-side pin. With {11, 14, 12}
// an a-contact gets 11-14 and a b-contact 11-12; an empty third pin makes a group that takes no
// b-contact.
CoilPinSpec Spec(std::initializer_list<std::array<const wchar_t*, 3>> groups, int symbol = 0)
{
    CoilPinSpec s;
    s.name = L"SPEC";
    s.symbol = symbol;
    for (const auto& g : groups) {
        // The group count doubles as the index of the group being filled, so it is raised after
        // the three pins are stored.
        for (int k = 0; k < 3; ++k)
            s.pins[s.groups][k] = g[static_cast<size_t>(k)];
        ++s.groups;
    }
    return s;
}

CString Pins(const CContactorPinList& contacts)
{
    CString out;
    for (const auto& c : contacts)
        out += (c->assigned[0] ? c->pins[0] + L"-" + c->pins[1] : CString(L"free")) + L" ";
    return out;
}

TEST(CoilContactPins, FittingResultsAndGroups)
{
    const CoilPinSpec twoA = Spec({{L"11", L"14", L""}, {L"21", L"24", L""}});
    const CoilPinSpec changeover = Spec({{L"11", L"14", L"12"}, {L"21", L"24", L"22"}});
    // The results are 0 when all contacts fit, 1 for a missing wire, 2 for the same wire on both
    // ends and 3 for too many contacts. Results 1 and 2 leave all contacts free, even those that
    // would fit, while result 3 keeps the pins already given out.
    struct Case {
        const char* what;
        std::vector<ContactText> contacts;
        CoilPinSpec spec;
        int result;
        const wchar_t* pins;
    } cases[] = {
        {"two a-groups, two a-contacts", {{L"*AS", L"1", L"2"}, {L"*AP", L"3", L"4"}}, twoA, 0,
         L"11-14 21-24 "},
        {"a third a-contact overflows", {{L"*AS", L"1", L"2"}, {L"*AS", L"3", L"4"}, {L"*AS", L"5", L"6"}},
         twoA, 3, L"11-14 21-24 free "},
        {"a b-contact finds no b-group", {{L"*BS", L"1", L"2"}}, twoA, 3, L"free "},
        {"a missing wire stops first", {{L"*AS", L"1", L"2"}, {L"*AS", L"3", L""}, {L"*AS", L"4", L"4"}},
         twoA, 1, L"free free free "},
        {"the same wire on both ends", {{L"*AS", L"1", L"2"}, {L"*AS", L"7", L"7"}}, twoA, 2,
         L"free free "},
        // The b-contact shares wire 5 with the second a-contact: they make group 1.
        {"changeover pair shares a wire",
         {{L"*AS", L"1", L"2"}, {L"*AS", L"5", L"6"}, {L"*BS", L"5", L"8"}}, changeover, 0,
         L"21-24 11-14 11-12 "},
        // No shared wire: the first free contact alone takes each group.
        {"changeover without a pair", {{L"*BS", L"1", L"2"}, {L"*AS", L"3", L"4"}}, changeover, 0,
         L"11-12 21-24 "},
        {"no contacts fit trivially", {}, twoA, 0, L""},
    };
    for (Case& c : cases) {
        // AssignContactPins writes the pins into the contacts, so each case builds its own.
        CContactorPinList contacts = Contacts(c.contacts);
        EXPECT_EQ(CCoilRefHard::AssignContactPins(contacts, c.spec), c.result) << c.what;
        EXPECT_EQ(Pins(contacts), c.pins) << c.what;
    }
    // An overflow has a message of its own, while a full fit gives 0, meaning no message.
    EXPECT_EQ(KvCoilPinsMessage(3), 24699u);
    EXPECT_EQ(KvCoilPinsMessage(0), 0u);
}

TEST(CoilContactPins, CollectMergesTheTwoEndsOfOneContact)
{
    // K1's contact on page 2 (second 4) reaches wires 10 and 11; another
    // contact at the same place but another second number stays apart; the
    // separator is cut once from the device name; coils are not contacts.
    std::vector<CoilRefWire> wires = {
        {L"10", {{L"K-1", L"*AS", L"13", 2, 4, CDoublePoint(5, 5)}, {L"K-1", L"*CS", L"A1", 2, 1, CDoublePoint(1, 1)}}},
        {L"11", {{L"K-1", L"*AS", L"14", 2, 4, CDoublePoint(5, 5)}, {L"K-1", L"*BS", L"21", 2, 5, CDoublePoint(5, 5)}}},
        {L"12", {{L"K2", L"*AS", L"13", 3, 1, CDoublePoint(5, 5)}, {L"K-1", L"*BS", L"22", 2, 5, CDoublePoint(5, 5)}}},
    };
    CContactorPinList out;
    // The two entries of one contact agree in page, second number and position, so wires 10 and 11
    // end up in one set. The first entry found fills index 0 and the next fills index 1, for the
    // pins as for the wires.
    CCoilRefHard::CollectContactWires(L"K1", wires, out, TRUE, L'-');
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->wires[0] + L"/" + out[0]->wires[1], L"10/11");
    EXPECT_EQ(out[0]->pins[0] + L"/" + out[0]->pins[1], L"13/14");
    EXPECT_EQ(out[1]->code, L"*BS");
    EXPECT_EQ(out[1]->wires[0] + L"/" + out[1]->wires[1], L"11/12");

    // Without pins the pin numbers stay empty; without the separator
    // setting "K-1" is no "K1".
    out.clear();
    // The separator 0 turns the cutting off, so the stored name "K-1" is compared as it stands.
    CCoilRefHard::CollectContactWires(L"K1", wires, out, FALSE, 0);
    EXPECT_TRUE(out.empty());
    CCoilRefHard::CollectContactWires(L"K-1", wires, out, FALSE, 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(out[0]->pins[0].IsEmpty());
}

// Each "*RC" moves on to the next pin group, and the texts after it take their values from that
// group. The spec has two groups, so the third "*RC" ends the walk and the "*RD" behind it gets
// nothing.
TEST(CoilContactPins, ReferenceSymbolWalk)
{
    const CoilPinSpec spec = Spec({{L"11", L"14", L"12"}, {L"21", L"24", L""}});
    CContactorPinList contacts = Contacts({{L"*AS", L"1", L"2"}});
    // Page and pins are set by hand, in place of a run of AssignContactPins. This contact joins 11
    // and 14 on page 3, so the first "*NA" reads "3**"; no contact joins 11 and 12 or 21 and 24,
    // and their texts stay empty.
    contacts[0]->page = 3;
    contacts[0]->pins[0] = L"14";   // either order
    contacts[0]->pins[1] = L"11";
    CoilRefTextSource source;      // no page record: outside any grid
    const std::vector<CString> texts = {L"*RA", L"*RD", L"*RK", L"*RC", L"*RA", L"*NA", L"*RB", L"*NB", L"title",
                                        L"*RC", L"*RA", L"*NA", L"*RC", L"*RD", L"*NA"};
    const auto out = KvWalkReferenceSymbol(texts, L"K1", L"SPEC", spec, contacts, source);
    CString joined;
    for (const auto& [code, value] : out)
        joined += code + L"=" + value + L";";
    // The "*RA" before any "*RC" gives nothing; the third "*RC" ends the walk.
    EXPECT_EQ(joined, L"*RD=K1;*RK=SPEC;*RC=11;*RA=14;*NA=3**;*RB=12;*NB=;*RC=21;*RA=24;*NA=;");
    EXPECT_TRUE(KvIsReferenceSymbolText(L"*NB"));
    // The walk does fill "*RD" with the coil's name, yet that text does not mark a symbol as a
    // reference symbol.
    EXPECT_FALSE(KvIsReferenceSymbolText(L"*RD"));
}

TEST(CoilContactPins, ReferenceTextFallsBackToPageAndStars)
{
    CContactorPinList contacts = Contacts({{L"*AS", L"1", L"2"}});
    contacts[0]->page = 7;
    contacts[0]->pins[0] = L"11";
    contacts[0]->pins[1] = L"14";
    CPageInfo named;
    named.m_strPageName = L"P7";
    CoilRefTextSource source;
    // Without page info the text starts with the page number; once the info has a page name, that
    // name takes its place. The two stars stand where a position in the grid would be.
    EXPECT_EQ(CCoilRefHard::MakeContactReferenceText(contacts, L"11", L"14", source), L"7**");
    source.pageInfo = [&named](int) -> const CPageInfo* { return &named; };
    EXPECT_EQ(CCoilRefHard::MakeContactReferenceText(contacts, L"11", L"14", source), L"P7**");
    // No contact joins these two pins, so the result is empty rather than a page with stars.
    EXPECT_EQ(CCoilRefHard::MakeContactReferenceText(contacts, L"11", L"12", source), L"");
}

// ---- the error check ----

struct CheckRun {
    // A copy of the error's data, because the error objects belong to the page object, which is
    // gone when RunChecks returns.
    struct Error {
        CString name;
        int kind;
        CString text;
    };
    std::vector<Error> errors;
    std::vector<CString> log;
};

// Runs the chosen checks on a fresh page object with one shared log, the duplicate check first, so
// its lines stand above those of the overflow check. With wiresBuilt false, the wire list is
// reported as failed.
CheckRun RunChecks(const std::vector<CoilRefCheckRow>& rows, BOOL duplicates, BOOL overflow,
             const std::vector<CoilRefWire>& wires, bool wiresBuilt = true)
{
    CheckRun run;
    CoilRefCheckSource source;
    source.buildWires = [&](std::vector<CoilRefWire>& out) {
        out = wires;
        return wiresBuilt ? TRUE : FALSE;
    };
    // The master holds a single model, SPEC, with one a-group and no b-side. The loader is global,
    // so it is reset after the checks to keep it from reaching later tests.
    KvSetCoilPinSpecLoader([] { return std::vector<CoilPinSpec>{Spec({{L"11", L"14", L""}})}; });
    CCoilRefHard page;
    if (duplicates)
        page.CheckDuplicateCoils(rows, run.log);
    if (overflow)
        page.CheckContactOverflow(rows, source, run.log);
    KvSetCoilPinSpecLoader(nullptr);
    for (POSITION pos = page.m_Errors.GetHeadPosition(); pos != nullptr;) {
        const auto* error = static_cast<const CCoilRefError*>(page.m_Errors.GetNext(pos));
        run.errors.push_back({error->name, error->kind, error->GetKindText()});
    }
    return run;
}

// Ends each line with a bar, so an empty log line shows up as two bars in a row.
CString Joined(const std::vector<CString>& lines)
{
    CString out;
    for (const auto& l : lines)
        out += l + L"|";
    return out;
}

TEST(CoilReferenceErrorCheck, DuplicatesAndOverflowInShownOrder)
{
    ResourceScope resources;
    // K1 three times, K2 with two a-contacts for one a-group, K3 without a
    // model in the master, K4 without a model, K5 with a contact
    // missing a wire.
    const std::vector<CoilRefWire> wires = {
        {L"1", {{L"K2", L"*AS", L"", 1, 1, CDoublePoint(0, 0)}, {L"K2", L"*AS", L"", 1, 2, CDoublePoint(1, 0)}}},
        {L"2", {{L"K2", L"*AS", L"", 1, 1, CDoublePoint(0, 0)}, {L"K2", L"*AS", L"", 1, 2, CDoublePoint(1, 0)},
                {L"K5", L"*AS", L"", 1, 3, CDoublePoint(2, 0)}}},
    };
    const std::vector<CoilRefCheckRow> rows = {{L"K1", L"SPEC"}, {L"K2", L"SPEC"}, {L"K1", L""},
                                               {L"K3", L"OTHER"}, {L"K1", L"SPEC"}, {L"K4", L""},
                                               {L"K5", L"SPEC"}};
    const CheckRun run = RunChecks(rows, TRUE, TRUE, wires);
    // Three K1 rows give two errors, as the first is not a duplicate. A missing model, an unknown
    // model or a missing wire goes to the log alone, so K2 is the one error of the overflow check.
    ASSERT_EQ(run.errors.size(), 3u);
    EXPECT_EQ(run.errors[0].name + run.errors[1].name + run.errors[2].name, L"K1K1K2");
    EXPECT_EQ(run.errors[2].kind, 2);
    EXPECT_EQ(run.errors[0].text, L"Duplication coil");
    EXPECT_EQ(run.errors[2].text, L"Contact over");
    EXPECT_EQ(Joined(run.log),
              L"<The overlapping coils>|K1|K1||"
              L"<The overflowing contacts>|"
              L"K2|* The number of contacts overflowed.|"
              L"K1|* Specification has not been set up.|"
              L"K3|* OTHER has not been registered into a master.|"
              L"K4|* Specification has not been set up.|"
              L"K5|* Because there is a contact without a wire number, it cannot process.|");

    // The duplicate check alone; nothing found says so.
    const CheckRun plain = RunChecks({{L"K1", L""}, {L"K2", L""}}, TRUE, FALSE, wires);
    EXPECT_TRUE(plain.errors.empty());
    EXPECT_EQ(Joined(plain.log), L"<The overlapping coils>|Nothing||");

    // No wire list: one line, no error.
    const CheckRun noWires = RunChecks(rows, FALSE, TRUE, wires, false);
    EXPECT_TRUE(noWires.errors.empty());
    EXPECT_EQ(Joined(noWires.log),
              L"<The overflowing contacts>|* Because creation of the wire number list failed, it stopped processing.|");
}

TEST(CoilReferenceErrorCheck, LogPathAndFile)
{
    // The extension is replaced by ".txt", or added when there is none. The dot in "/tmp/a.b/log"
    // belongs to the folder and must not be taken for an extension.
    const struct {
        const wchar_t* typed;
        const wchar_t* used;
    } paths[] = {{L"C:\\x\\coilerr.txt", L"C:\\x\\coilerr.txt"},
                 {L"/tmp/log.bat", L"/tmp/log.txt"},
                 {L"/tmp/a.b/log", L"/tmp/a.b/log.txt"},
                 {L"run.TXT", L"run.txt"},
                 // no file name: no log path at all
                 {L"", L""},
                 {L"  ", L""},
                 {L"C:\\x\\", L""},
                 {L"/tmp/", L""}};
    for (const auto& p : paths)
        EXPECT_EQ(KvCoilRefLogPath(p.typed), p.used) << CStringA(p.typed).GetString();

    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("coilerr-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const CString path = CString((dir / "coilerr.txt").wstring().c_str());
    ASSERT_TRUE(KvWriteCoilRefLog(path, L"C:\\d\\図面.pdn", L"2026/01/02 03:04:05", {L"<a>", L"コイル", L""}));
    // Opened as binary so that the line ends are compared as the bytes in the file.
    std::ifstream in(dir / "coilerr.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file starts with the drawing's path, the time and an empty line, and the log lines
    // follow, each ended by CR LF. The text is Shift-JIS with two bytes for each Japanese
    // character, so the three characters of the second log line take six bytes.
    EXPECT_EQ(bytes, "C:\\d\\\x90\x7d\x96\xca.pdn\r\n2026/01/02 03:04:05\r\n\r\n<a>\r\n\x83\x52\x83\x43\x83\x8b\r\n\r\n");

    // A folder that is not there: refused, nothing written.
    const CString missing = CString((dir / "gone" / "coilerr.txt").wstring().c_str());
    EXPECT_FALSE(KvWriteCoilRefLog(missing, L"d", L"t", {}));
    EXPECT_FALSE(KvWriteCoilRefLog(CString(), L"d", L"t", {}));
    // The writer must not create the missing folder on its way to failing.
    EXPECT_FALSE(std::filesystem::exists(dir / "gone"));
    std::filesystem::remove_all(dir);
}

}  // namespace coil_reference_test
