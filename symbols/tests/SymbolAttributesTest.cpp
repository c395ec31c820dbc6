/*
 * Checks the functions that classify attribute codes and those that collect texts from a symbol's
 * attribute list. The predicates are run against one shared pool of codes, so a code accepted by
 * mistake shows up as well as one refused by mistake. The later tests build small symbols and
 * check which attribute wins, what is joined together and which outputs are touched when nothing
 * is found. The last test covers how a contact comment is broken into rows by byte length.
 */
#include "symbols/SymbolAttributes.h"

#include "common/AttText.h"
#include "document/tests/ResourceScope.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/core/StringList.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using Predicate = int (*)(const wchar_t*);

// accepts is the complete set for the predicate: a code from the pool that is not in it must be
// refused. name appears just in failure messages.
struct PredicateCase {
    const char* name;
    Predicate predicate;
    std::vector<const wchar_t*> accepts;
};

// These four fix the second argument, so that the two-argument functions fit the Predicate pointer
// type. A 1 adds *es to the accepted codes and changes nothing else.
int ContactPlain(const wchar_t* c) { return IsContactAttribute(c, 0); }
int ContactOut(const wchar_t* c) { return IsContactAttribute(c, 1); }
int CoilPlain(const wchar_t* c) { return IsCoilAttribute(c, 0); }
int CoilOut(const wchar_t* c) { return IsCoilAttribute(c, 1); }

// Case matters here: *AD and *ad are both listed, yet *ay has no upper-case partner. The 28 codes
// plus *es equal the 15 codes of ContactA and the 14 of ContactB taken together.
const std::vector<const wchar_t*> kContact = {L"*AD", L"*AP", L"*AS", L"*AZ", L"*BD", L"*BP", L"*BS",
                                              L"*BZ", L"*pa", L"*pb", L"*pe", L"*pf", L"*pi", L"*pj",
                                              L"*pm", L"*pn", L"*at", L"*ay", L"*ac", L"*ae", L"*bt",
                                              L"*by", L"*bc", L"*be", L"*ad", L"*as", L"*bd", L"*bs"};

// Takes the vector by value, so the shared kContact is not changed by the added code.
std::vector<const wchar_t*> With(std::vector<const wchar_t*> v, const wchar_t* extra)
{
    v.push_back(extra);
    return v;
}

// Every code any set names, plus near misses in other case or longer.
std::vector<CString> Universe(const std::vector<PredicateCase>& cases)
{
    std::vector<CString> all;
    for (const auto& c : cases)
        for (const wchar_t* code : c.accepts) {
            CString s(code);
            all.push_back(s);
            CString other = s;
            // Starts after the asterisk and flips the case letter by letter: *AD gives *ad, and
            // with the X added below also *ADX. A flipped code can be a valid one itself, which is
            // why the test looks it up instead of expecting a refusal.
            for (int i = 1; i < other.GetLength(); ++i) {
                wchar_t ch = other[i];
                other.SetAt(i, iswupper(ch) ? towlower(ch) : towupper(ch));
            }
            all.push_back(other);
            all.push_back(s + L"X");
        }
    // An empty text and a code without its asterisk belong to no set.
    all.push_back(L"");
    all.push_back(L"CS");
    return all;
}

} // namespace

TEST(SymbolAttributes, PredicatesAcceptExactlyTheirCodes)
{
    const std::vector<PredicateCase> cases = {
        {"DsOrDt", IsDsOrDtAttribute, {L"*DS", L"*DT"}},
        {"HardDeviceName", IsHardDeviceNameAttribute,
         {L"*AP", L"*AS", L"*BP", L"*BS", L"*CN", L"*CS", L"*DN", L"*DS", L"*DT", L"*LS"}},
        {"DeviceName", IsDeviceNameAttribute,
         {L"*AP", L"*AS", L"*BP", L"*BS", L"*CN", L"*CS", L"*DN", L"*DS", L"*DT", L"*LS", L"*as", L"*bs",
          L"*at", L"*bt", L"*ac", L"*bc", L"*cs", L"*cn", L"*pa", L"*pb", L"*pi", L"*pj", L"*ds", L"*es"}},
        {"DsOrEs", IsDsOrEsAttribute, {L"*ds", L"*es"}},
        {"Address", IsAddressAttribute,
         {L"*AD", L"*BD", L"*ad", L"*bd", L"*ay", L"*by", L"*ae", L"*be", L"*pe", L"*pf", L"*DZ", L"*DY"}},
        {"Contact", ContactPlain, kContact},
        {"ContactWithOutput", ContactOut, With(kContact, L"*es")},
        {"ContactA", IsContactAAttribute,
         {L"*AD", L"*AP", L"*AS", L"*AZ", L"*es", L"*pa", L"*pb", L"*pe", L"*pf", L"*at", L"*ay", L"*ac", L"*ae",
          L"*ad", L"*as"}},
        {"ContactB", IsContactBAttribute,
         {L"*BD", L"*BP", L"*BS", L"*BZ", L"*pi", L"*pj", L"*pm", L"*pn", L"*bt", L"*by", L"*bc", L"*be", L"*bd",
          L"*bs"}},
        {"ContactComment", IsContactCommentAttribute, {L"*IC"}},
        {"Comment", IsCommentAttribute, {L"*GC", L"*GS", L"*GE"}},
        {"MainSubComment", IsMainSubCommentAttribute, {L"*GC", L"*GS"}},
        {"Coil", CoilPlain, {L"*CS", L"*CN", L"*CZ", L"*cs", L"*cn", L"*ds"}},
        {"CoilWithOutput", CoilOut, {L"*CS", L"*CN", L"*CZ", L"*cs", L"*cn", L"*ds", L"*es"}},
        {"SoftCoilName", IsSoftCoilNameAttribute, {L"*cn"}},
        {"HardName", IsHardNameAttribute,
         {L"*CS", L"*CN", L"*CZ", L"*AS", L"*BS", L"*DS", L"*DN", L"*DT", L"*DZ", L"*LS"}},
        {"CoilOrDeviceName", IsCoilOrDeviceNameAttribute,
         {L"*CS", L"*CN", L"*CZ", L"*ds", L"*es", L"*MS", L"*MN", L"*DS", L"*DN", L"*DT", L"*DZ"}},
        {"IoReference", IsIoReferenceAttribute, {L"*IS", L"*ID"}},
        {"HardCoilOrContact", IsHardCoilOrContactAttribute,
         {L"*CS", L"*CN", L"*CR", L"*CZ", L"*AD", L"*AP", L"*AS", L"*AZ", L"*BD", L"*BP", L"*BS", L"*BZ"}},
        {"Ls", IsLsAttribute, {L"*LS"}},
    };
    const std::vector<CString> universe = Universe(cases);
    for (const auto& c : cases) {
        for (const CString& code : universe) {
            // Comparing a CString with a wide string compares the text, case included, so *AS and
            // *as count as different codes.
            bool listed = false;
            for (const wchar_t* a : c.accepts)
                listed = listed || code == a;
            EXPECT_EQ(c.predicate(code) != 0, listed) << c.name << " " << CStringA(code).GetString();
        }
        // A null pointer is a permitted argument and means "not in the set".
        EXPECT_EQ(c.predicate(nullptr), 0) << c.name;
    }
}

TEST(SymbolAttributes, CommentLineIndexAndKindLabels)
{
    // The digits 1 to 8 map to 0 to 7. Other digits, a lower-case letter or an extra character
    // give -1.
    const std::vector<std::pair<const wchar_t*, int>> lines = {
        {L"*I1", 0}, {L"*I8", 7}, {L"*I0", -1}, {L"*I9", -1}, {L"*i1", -1}, {L"*I1X", -1}, {L"*GC", -1}};
    for (const auto& [code, index] : lines)
        EXPECT_EQ(GetCommentLineIndex(code), index) << CStringA(code).GetString();

    // Codes without a label of their own fall back to 24233, as the mixed-case *Cs and the empty
    // text show. Several codes can share a label, such as *pa and *pm.
    const std::vector<std::pair<const wchar_t*, UINT>> labels = {
        {L"*AD", 24230}, {L"*as", 24230}, {L"*BZ", 24231}, {L"*bs", 24231}, {L"*CS", 24232}, {L"*cs", 24232},
        {L"*cn", 25536}, {L"*ds", 24234}, {L"*es", 24235}, {L"*pa", 24910}, {L"*pm", 24910}, {L"*pb", 24911},
        {L"*pn", 24911}, {L"*IS", 25396}, {L"*ID", 25396}, {L"*DS", 24233}, {L"*Cs", 24233}, {L"", 24233}};
    for (const auto& [code, id] : labels)
        EXPECT_EQ(GetAttributeKindLabelId(code), id) << CStringA(code).GetString();
    // The label texts come from resources, so the scope must exist before the first one is
    // fetched; the ids above need none.
    ResourceScope resources;
    EXPECT_EQ(GetAttributeKindLabel(L"*AD"), L"Contact A");
    EXPECT_EQ(GetAttributeKindLabel(L"*zz"), L"Apparatus");
    EXPECT_EQ(GetAttributeKindLabel(L"*pa"), L"Contact (↑)");
}

namespace {

// The caller owns the returned symbol; the tests put it into a unique_ptr at once.
CSymbol* MakeSymbol(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> texts)
{
    auto* symbol = new CSymbol;
    for (const auto& [code, value] : texts)
        symbol->m_AttList.AddTail(new CSymAttText(code, value));
    return symbol;
}

// The list holds bare pointers and the lookups leave their results to the caller, so the test
// deletes them.
void FreeAttTexts(CObList& list)
{
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

} // namespace

TEST(SymbolAttributes, DeviceTextsFirstDeviceWinsOthersListed)
{
    // Device texts and comments follow opposite rules: the first device text, CR1, is kept and CR2
    // goes to the list, while the later *GC replaces the earlier one.
    std::unique_ptr<CSymbol> symbol(
        MakeSymbol({{L"*GC", L"main"}, {L"*CS", L"CR1"}, {L"*GS", L"sub"}, {L"*AS", L"CR2"}, {L"*GC", L"main2"}}));
    // The x values would survive if an output were skipped, so the empty fw proves that it was
    // cleared.
    CString name = L"x", code = L"x", fw = L"x", main, sub;
    CObList others;
    ASSERT_TRUE(GetSymbolDeviceTexts(symbol.get(), name, code, fw, main, sub, &others));
    EXPECT_EQ(name, L"CR1");
    EXPECT_EQ(code, L"*CS");
    EXPECT_TRUE(fw.IsEmpty());
    EXPECT_EQ(main, L"main2");
    EXPECT_EQ(sub, L"sub");
    ASSERT_EQ(others.GetCount(), 1);
    auto* other = static_cast<CAttText*>(others.GetHead());
    EXPECT_EQ(other->m_Value, L"CR2");
    EXPECT_EQ(other->m_Code, L"*AS");
    FreeAttTexts(others);

    // Only "*fw": success with an empty name.
    std::unique_ptr<CSymbol> fwOnly(MakeSymbol({{L"*fw", L"F"}}));
    // name still holds CR1 from the call above, so finding it empty shows the reset on success.
    // Passing null for the list of other devices is allowed.
    EXPECT_TRUE(GetSymbolDeviceTexts(fwOnly.get(), name, code, fw, main, sub, nullptr));
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(fw, L"F");

    // Not a symbol, or no texts: false and outputs untouched.
    CLine line;
    std::unique_ptr<CSymbol> empty(MakeSymbol({}));
    // The casts bring a line, a symbol without texts and a null pointer to one type, so a single
    // loop covers the three failures.
    for (CEntity* e : {static_cast<CEntity*>(&line), static_cast<CEntity*>(empty.get()),
                       static_cast<CEntity*>(nullptr)}) {
        name = L"keep";
        EXPECT_FALSE(GetSymbolDeviceName(e, name, code));
        EXPECT_EQ(name, L"keep");
    }
}

TEST(SymbolAttributes, CommentsFunctionAndIoReference)
{
    // Carries comments, a function with two arguments and two references at once, so each lookup
    // has to pick out its own codes. The *IS value contains a line break on purpose.
    std::unique_ptr<CSymbol> symbol(MakeSymbol({{L"*GC", L"M"}, {L"*GS", L""}, {L"*fo", L"TMR"}, {L"*fs", L"1"},
                                                {L"*fs", L"K2"}, {L"*GE", L"E"}, {L"*IS", L"W\r\n1"},
                                                {L"*ID", L"W2"}, {L"*IG", L"G"}}));
    CString main, sub = L"x";
    EXPECT_TRUE(GetSymbolComments(symbol.get(), main, &sub));
    EXPECT_EQ(main, L"M");
    EXPECT_TRUE(sub.IsEmpty());

    CString fn, fcode, m2, s2;
    ASSERT_TRUE(GetSymbolFunctionTexts(symbol.get(), fn, fcode, m2, s2));
    // The *fo text is the name and the *fs texts follow in list order as arguments. Without
    // arguments the brackets remain, as CNT() shows below.
    EXPECT_EQ(fn, L"TMR(1,K2)");
    EXPECT_EQ(fcode, L"*fo");
    // The function's comment comes from *GE, although the symbol also has a *GC with M.
    EXPECT_EQ(m2, L"E");

    std::unique_ptr<CSymbol> bare(MakeSymbol({{L"*cf", L"CNT"}}));
    ASSERT_TRUE(GetSymbolFunctionTexts(bare.get(), fn, fcode, m2, s2));
    EXPECT_EQ(fn, L"CNT()");

    CString ref, refCode, group = L"old";
    CStringList more;
    ASSERT_TRUE(GetSymbolIoReference(symbol.get(), ref, refCode, group, &more));
    // The line break inside the value is removed, so W and 1 join to W1. The second reference, W2,
    // goes to the list.
    EXPECT_EQ(ref, L"W1");
    EXPECT_EQ(refCode, L"*IS");
    EXPECT_EQ(group, L"G");
    ASSERT_EQ(more.GetCount(), 1);
    EXPECT_EQ(more.GetHead(), L"W2");
    EXPECT_TRUE(HasIoStartAttribute(symbol.get()));
    EXPECT_FALSE(HasIoStartAttribute(bare.get()));

    CLine line;
    group = L"old";
    EXPECT_FALSE(GetSymbolIoReference(&line, ref, refCode, group, nullptr));
    // Unlike the device name lookup, which leaves its outputs alone on failure, this one clears
    // the group even when it returns false.
    EXPECT_TRUE(group.IsEmpty());
}

TEST(SymbolAttributes, KeyBuilders)
{
    EXPECT_EQ(MakeIoReferenceKey(L"X10", L""), L"X10");
    // Five x letters stand between the reference and the group. With an empty group the separator
    // is dropped too, so the key is the plain reference.
    EXPECT_EQ(MakeIoReferenceKey(L"X10", L"G1"), L"X10xxxxxG1");
    EXPECT_EQ(MakeDottedName(L"A", L""), L"A");
    EXPECT_EQ(MakeDottedName(L"A", L"B"), L"A.B");
}

TEST(SymbolAttributes, WrapContactCommentRows)
{
    // The variants differ from the default in one setting each, so a changed result can be traced
    // to that setting.
    ContactCommentLayout def;
    ContactCommentLayout after = def;
    after.turn2bAfter = 1;
    ContactCommentLayout flat = def;
    flat.stepLowered = 0;
    ContactCommentLayout oneRow = def;
    oneRow.rows = 1;
    struct Case {
        const char* name;
        const wchar_t* text;
        BOOL keep;
        ContactCommentLayout layout;
        const wchar_t* expected;
    };
    // Rows hold 14 bytes by default and text beyond the last row is cut: of 30 bytes, a to n and o
    // to 1 remain and "23" is lost. A text that fits one row is pushed down by a leading line
    // break. Full-width characters count two bytes, so "a" and six of them make 13, and
    // turn2bAfter decides whether the seventh starts the next row or stretches this one to 15.
    const Case cases[] = {
        {"ten bytes move to row 2", L"0123456789", FALSE, def, L"\r\n0123456789"},
        {"thirty bytes keep 14+14", L"abcdefghijklmnopqrstuvwxyz0123", FALSE, def,
         L"abcdefghijklmn\r\nopqrstuvwxyz01"},
        {"no step lowered", L"0123456789", FALSE, flat, L"0123456789"},
        {"one row always lowered", L"abcdefghijklmnopq", FALSE, oneRow, L"\r\nabcdefghijklmn"},
        {"keep unbroken", L"abcdefghijklmnopqrst", TRUE, def, L"abcdefghijklmnopqrst"},
        // "a" + full-width: byte 14 falls inside the seventh wide character.
        {"double-byte moves earlier", L"aアイウエオカキクケ", FALSE, def, L"aアイウエオカ\r\nキクケ"},
        {"double-byte moves later", L"aアイウエオカキクケ", FALSE, after, L"aアイウエオカキ\r\nクケ"},
        {"full-width exact", L"アイウエオカキクケコサシスセソタ", FALSE, def, L"アイウエオカキ\r\nクケコサシスセ"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapContactComment(c.text, c.keep, c.layout), CString(c.expected)) << c.name;

    // Ten- and thirty-byte cases with a 10-byte row.
    ContactCommentLayout ten = def;
    // Ten bytes now fill a row exactly and still count as one row, so the text is lowered, not
    // split. Of the thirty bytes, the last ten are cut.
    ten.turnBytes = 10;
    EXPECT_EQ(WrapContactComment(L"0123456789", FALSE, ten), CString(L"\r\n0123456789"));
    EXPECT_EQ(WrapContactComment(L"abcdefghijklmnopqrstuvwxyz0123", FALSE, ten),
              CString(L"abcdefghij\r\nklmnopqrst"));
}
