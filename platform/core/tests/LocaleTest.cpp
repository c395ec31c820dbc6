/*
 * Checks the emulated Windows locale functions: locale names recorded per category, the language
 * taken from environment variables, the thread locale, and the reported system version. Recorded
 * names are kept apart from the C library's own locale, which stays at "C". This state outlives a
 * test, so the fixture resets it, and ScopedEnv does the same for environment variables.
 */
#include "platform/core/LastError.h"
#include "platform/core/Locale.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Puts the locale back after each test; the state is process-wide.
class LocaleTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        _wsetlocale(LC_ALL, L"C");
        SetThreadLocale(LOCALE_SYSTEM_DEFAULT);
    }
};

// Sets one environment variable for the scope of a test.
class ScopedEnv {
public:
    // A null value removes the variable, which is not the same as setting it to an empty string.
    ScopedEnv(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            m_had = true;
            // Copied into a string, because the pointer from getenv may stop being valid once the
            // variable is changed.
            m_old = old;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv()
    {
        // m_had tells a variable that was empty from one that didn't exist, so each goes back to
        // its former state.
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* m_name;
    bool m_had = false;
    std::string m_old;
};

}  // namespace

TEST_F(LocaleTest, SetLocaleRecordsNamesOnly)
{
    EXPECT_STREQ(_wsetlocale(LC_ALL, nullptr), L"C");
    EXPECT_STREQ(_wsetlocale(LC_ALL, L"Japanese"), L"Japanese_Japan.932");
    EXPECT_EQ(KvCurrentLocale(LC_CTYPE), KvLocaleKind::Japanese);
    // The C library's own locale is untouched: numbers keep the decimal point.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");

    EXPECT_FALSE(IsEnglishTimeLocale());
    // Changes a single category: LC_CTYPE stays Japanese, and the combined query below then lists
    // the categories by name instead of giving one locale.
    EXPECT_STREQ(_wsetlocale(LC_TIME, L"English"), L"English_United States.1252");
    EXPECT_TRUE(IsEnglishTimeLocale());
    EXPECT_EQ(KvCurrentLocale(LC_CTYPE), KvLocaleKind::Japanese);
    const std::wstring all = _wsetlocale(LC_ALL, nullptr);
    EXPECT_NE(all.find(L"LC_CTYPE=Japanese_Japan.932"), std::wstring::npos);
    EXPECT_NE(all.find(L"LC_TIME=English_United States.1252"), std::wstring::npos);

    EXPECT_STREQ(_wsetlocale(LC_TIME, L"C"), L"C");
    EXPECT_FALSE(IsEnglishTimeLocale());
    EXPECT_STREQ(KvSetLocale(LC_CTYPE, "japanese"), "Japanese_Japan.932");

    // An unknown name fails and changes nothing.
    EXPECT_EQ(_wsetlocale(LC_ALL, L"Klingon"), nullptr);
    // LC_MESSAGES is refused even with a known language name.
    EXPECT_EQ(_wsetlocale(LC_MESSAGES, L"English"), nullptr);
    EXPECT_EQ(KvCurrentLocale(LC_CTYPE), KvLocaleKind::Japanese);
}

TEST_F(LocaleTest, LanguageFromEnvironment)
{
    struct Case {
        const char *lcAll, *lcMessages, *lang;
        LCID expected;
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG. In the fourth row LC_ALL is English, so
    // the result is 1033 although both others are Japanese. Other languages, or none at all, also
    // give 1033.
    const Case cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", 1041},
        {nullptr, nullptr, "de_DE.UTF-8", 1033},
        {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", 1041},
        {"en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", 1033},
        {"", nullptr, "ja_JP", 1041},  // an empty variable does not count
        {nullptr, nullptr, nullptr, 1033},
    };
    for (const Case& c : cases) {
        // The old values return at the end of every pass, so no row sees the variables of the one
        // before.
        ScopedEnv a("LC_ALL", c.lcAll), m("LC_MESSAGES", c.lcMessages), l("LANG", c.lang);
        EXPECT_EQ(KvLanguageFromEnvironment(), c.expected) << (c.lang ? c.lang : "(none)");
    }
}

TEST_F(LocaleTest, ThreadLocaleSwitchesRecordedLanguage)
{
    EXPECT_EQ(GetThreadLocale(), GetSystemDefaultLCID());
    EXPECT_TRUE(SetThreadLocale(1033));
    EXPECT_EQ(GetThreadLocale(), 1033u);
    EXPECT_TRUE(SetThreadLocale(1041));
    EXPECT_EQ(KvThreadLocale(), 1041u);
    // Cleared first so that the code checked below must come from the refused call, which also has
    // to leave 1041 in place.
    SetLastError(0);
    EXPECT_FALSE(SetThreadLocale(1031));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(GetThreadLocale(), 1041u);
    EXPECT_EQ(GetACP(), 932u);
}

TEST_F(LocaleTest, VersionIsWindows11OnNt)
{
    OSVERSIONINFO v{};
    // The size must be set before the call, since it tells the function which structure it was
    // given.
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(GetVersionEx(&v));
    EXPECT_EQ(v.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    EXPECT_EQ(v.dwMajorVersion, 10u);
    EXPECT_GE(v.dwBuildNumber, 22000u);

    OSVERSIONINFOEX x{};
    x.dwOSVersionInfoSize = sizeof x;
    // A preset other than the expected value shows that the field beyond the basic structure was
    // really filled in.
    x.wProductType = 0xFF;
    ASSERT_TRUE(GetVersionEx(static_cast<OSVERSIONINFO*>(&x)));  // the extended size is honoured
    EXPECT_EQ(x.wProductType, VER_NT_WORKSTATION);
    EXPECT_EQ(x.dwBuildNumber, v.dwBuildNumber);

    OSVERSIONINFO bad{};
    // 12 is the size of neither structure, so the call must fail rather than fill in part of it.
    bad.dwOSVersionInfoSize = 12;
    SetLastError(0);
    EXPECT_FALSE(GetVersionEx(&bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
}
