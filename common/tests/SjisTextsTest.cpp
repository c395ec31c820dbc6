/*
 * Checks the search for characters that do not survive a trip through Shift-JIS, and their
 * replacement in the entities of a page. HasBadCharacter judges one string, HasBadCharacterTexts
 * walks a page and the definitions of its symbols, and ReplaceBadCharacterTexts changes only the
 * page's own texts. FakeSymbolServices supplies the definitions and counts loads, so no library
 * file is needed.
 */
#include "common/EntityCopy.h"
#include "common/SjisCheck.h"
#include "FakeSymbolServices.h"

#include "outside/entcore/Marking.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <initializer_list>
#include <utility>

namespace {

CText* NewText(const wchar_t* s)
{
    auto* t = new CText;
    t->SetText(s);
    return t;
}

CSymbol* NewSymbol(WORD number, std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> atts)
{
    auto* s = new CSymbol;
    s->m_nSymNo = number;
    for (const auto& [code, value] : atts)
        s->m_AttList.AddTail(new CSymAttText(code, value));
    return s;
}

// Owns the entities in the list and deletes them at the end of the test, also when an ASSERT or
// EXPECT fails. Entities added to it must not be deleted elsewhere.
struct OwnedEntities {
    CObList list;
    ~OwnedEntities() { DeleteEntities(&list); }
};

TEST(SjisTexts, BadCharacterTable)
{
    const struct {
        const wchar_t* text;
        int bad;
    } cases[] = {
        {L"", 0},
        {L"Motor 1", 0},
        {L"電動機　起動", 0},            // JIS X 0208 only
        {L"Fa\u00E7ade \u00C7", 1},      // converts, but does not come back
        {L"\u00C3", 1},
        {L"\u00CD", 1},
        {L"pump \U0001F600", 1},         // no Shift-JIS form at all
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasBadCharacter(c.text), c.bad) << CStringA(CString(c.text)).GetString();
    EXPECT_EQ(RepeatCharacter(L'?', 0), CString());
    // A zero or negative count gives an empty string.
    EXPECT_EQ(RepeatCharacter(L'?', -2), CString());
    EXPECT_EQ(RepeatCharacter(L'?', 3), CString(L"???"));
}

TEST(SjisTexts, ReplaceCoversEveryTextKindAndKeepsLengths)
{
    OwnedEntities page;
    page.list.AddTail(NewText(L"ok"));
    page.list.AddTail(NewText(L"\u00C7a\u00C7"));
    page.list.AddTail(NewSymbol(1, {{L"*DN", L"K\u00CD"}, {L"*GC", L"fine"}}));
    auto* marking = new CMarking;
    wcscpy(marking->m_szText, L"\u00C3\u00C3");
    page.list.AddTail(marking);
    auto* option = new COption;
    option->m_strName = L"opt\u00C7";
    page.list.AddTail(option);

    // One bad character replaces the whole text, so the good letter in the second text becomes a
    // question mark too. Four texts change but the result is 1: it is a flag, not a count.
    EXPECT_EQ(ReplaceBadCharacterTexts(&page.list, L'?'), 1);
    // GetNext returns the entities in the order they were added: the good text, the bad text, then
    // the symbol.
    POSITION pos = page.list.GetHeadPosition();
    EXPECT_EQ(CString(dynamic_cast<CText*>(page.list.GetNext(pos))->m_Text), CString(L"ok"));
    EXPECT_EQ(CString(dynamic_cast<CText*>(page.list.GetNext(pos))->m_Text), CString(L"???"));
    auto* symbol = dynamic_cast<CSymbol*>(page.list.GetNext(pos));
    CString value;
    symbol->HaveAttribute(L"*DN", value);
    // Each attribute is judged by itself: *DN is replaced while *GC on the same symbol stays.
    EXPECT_EQ(value, CString(L"??"));
    symbol->HaveAttribute(L"*GC", value);
    EXPECT_EQ(value, CString(L"fine"));
    EXPECT_STREQ(marking->m_szText, L"??");
    EXPECT_EQ(option->m_strName, CString(L"????"));

    // Nothing bad is left: a second pass replaces nothing.
    EXPECT_EQ(ReplaceBadCharacterTexts(&page.list, L'?'), 0);
}

TEST(SjisTexts, DefinitionsAreSearchedLoadedAndNested)
{
    FakeSymbolServices cache;
    // Symbol 7 is only on disk and holds a nested symbol 8 whose definition
    // carries the only bad text.
    auto& outer = cache.Add(L"lib.smb", 7, false);
    outer.list->AddTail(NewText(L"*DN"));
    outer.list->AddTail(NewSymbol(8, {}));
    auto& inner = cache.Add(L"lib.smb", 8);
    inner.list->AddTail(NewText(L"\u00C7"));

    CPageInfo info;
    // The page's library name has to match the one given to the cache, since symbols on the page
    // carry only a number.
    info.m_strSymbolLibrary = L"lib.smb";
    OwnedEntities page;
    page.list.AddTail(NewText(L"plain"));
    page.list.AddTail(NewSymbol(7, {{L"*DN", L"K1"}}));

    // The path is page, symbol 7, its definition, nested symbol 8, its definition, bad text. Only
    // 7 starts out unloaded, so exactly one load is expected.
    EXPECT_EQ(HasBadCharacterTexts(&page.list, info), 1);
    EXPECT_EQ(cache.loads, 1);
    // The page itself has nothing to replace.
    EXPECT_EQ(ReplaceBadCharacterTexts(&page.list, L'?'), 0);

    // A definition that places itself ends instead of recursing for ever.
    auto& self = cache.Add(L"lib.smb", 9);
    self.list->AddTail(NewSymbol(9, {}));
    OwnedEntities loop;
    loop.list.AddTail(NewSymbol(9, {}));
    EXPECT_EQ(HasBadCharacterTexts(&loop.list, info), 0);
}

}  // namespace
