// Face names shared between texts: equal names share one kept string, a
// text given another name changes alone, and names past the kept bounds are
// freed with their last holder (the leak and address checkers see both).
#include "outside/entcore/FaceName.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

TEST(FaceName, EqualNamesShareOneStringAndEachTextChangesAlone)
{
    struct Case {
        const char* what;
        std::wstring name;
        bool kept;
    };
    const Case cases[] = {
        {"short", L"Ab", true},
        {"a face", L"ＭＳ ゴシック", true},
        {"longest kept", std::wstring(64, L'k'), true},
        {"too long to keep", std::wstring(65, L'x') + L"face", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built apart, so a shared string can only come from the table.
        CText a;
        CText b;
        a.m_FontName = CString(c.name.c_str());
        b.m_FontName = c.name.c_str();
        EXPECT_EQ(a.m_FontName.IsKept(), c.kept);
        EXPECT_TRUE(a.m_FontName == b.m_FontName);
        EXPECT_EQ(a.m_FontName.str(), c.name);
        EXPECT_EQ(a.m_FontName.GetString() == b.m_FontName.GetString(), c.kept);

        // A copy of the text holds the name on after the original goes.
        auto* original = new CText(a);
        CText copy(*original);
        delete original;
        EXPECT_EQ(copy.m_FontName.str(), c.name);

        b.m_FontName = L"Other face";
        EXPECT_EQ(a.m_FontName.str(), c.name);
        EXPECT_EQ(copy.m_FontName.str(), c.name);
        EXPECT_TRUE(b.m_FontName == CString(L"Other face"));
        EXPECT_TRUE(a.m_FontName != b.m_FontName);
        copy = b;
        EXPECT_TRUE(copy.m_FontName == L"Other face");
    }
    CFaceName empty(L"");
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_TRUE(empty == CFaceName());
    EXPECT_TRUE(empty.Get().IsEmpty());
}

// The name a thread looked up last is answered without the table, but only
// when it is the name asked for.
TEST(FaceName, NamesTakenInTurnAndOnManyThreadsComeBackAsGiven)
{
    const std::vector<std::wstring> names = {L"Face one", L"Face two", L"Face one", L"Face", L"Face one x"};
    for (const std::wstring& name : names)
        EXPECT_EQ(CFaceName(std::wstring_view(name)).str(), name);

    std::vector<std::vector<const wchar_t*>> seen(4);
    std::vector<std::thread> threads;
    for (auto& out : seen) {
        threads.emplace_back([&names, &out] {
            for (int round = 0; round < 200; ++round)
                for (const std::wstring& name : names) {
                    CFaceName face{std::wstring_view(name)};
                    if (face.str() != name)
                        out.push_back(nullptr);
                    else if (round == 0)
                        out.push_back(face.GetString());
                }
        });
    }
    for (auto& t : threads)
        t.join();
    for (const auto& out : seen)
        EXPECT_EQ(out, seen.front());   // one string per name for every thread
}

TEST(FaceName, PastTheMostKeptNamesEachNameIsItsOwnAndFreed)
{
    int made = 0;
    while (CFaceName::KeptCount() < 1024 && made < 2048)
        CFaceName(std::wstring_view(L"Kept bound " + std::to_wstring(made++)));
    ASSERT_EQ(CFaceName::KeptCount(), 1024);
    std::vector<CFaceName> faces;
    for (int i = 0; i < 100; ++i)
        faces.emplace_back(std::wstring_view(L"Past the bound " + std::to_wstring(i)));
    EXPECT_EQ(CFaceName::KeptCount(), 1024);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FALSE(faces[i].IsKept());
        EXPECT_EQ(faces[i].str(), L"Past the bound " + std::to_wstring(i));
    }
    // Kept names still come back shared.
    EXPECT_TRUE(CFaceName(L"Kept bound 0").IsKept() || made == 0);
}

}  // namespace
