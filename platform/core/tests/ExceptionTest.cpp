/*
 * Checks the MFC-style exception classes: what the throw functions raise, how texts are built and
 * cut, how OS error codes become causes, and how an error is reported. Exceptions travel as heap
 * pointers, so most tests run a throwing call through Caught, inspect the object and end with
 * Delete. MessageOf turns GetErrorMessage into a string for the text tests. The interface language
 * and the report hook outlive a single call, so the tests that change them save the old value and
 * put it back.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/ResourceTable.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <functional>
#include <string>

namespace {

// Runs call, which must throw; returns what was caught, still to be deleted.
CException* Caught(const std::function<void()>& call)
{
    // Only a CException pointer is caught; anything else thrown passes through to the test
    // framework.
    try {
        call();
    } catch (CException* e) {
        return e;
    }
    // Null means the call returned normally, so callers assert on the result before using it.
    return nullptr;
}

// A FALSE result and an empty text both come back as an empty string, and a text is held to 255
// characters plus the terminator.
std::wstring MessageOf(const CException& e)
{
    wchar_t buf[256];
    return e.GetErrorMessage(buf, 256) ? std::wstring(buf) : std::wstring();
}

} // namespace

TEST(ExceptionTest, ThrowFunctionsThrowHeapPointersOfTheirKind)
{
    // Each row pairs a throwing call with a dynamic_cast test, so the exact kind is checked
    // although Caught returns the base pointer.
    struct Case {
        std::function<void()> thrower;
        std::function<bool(CException*)> isKind;
    } const cases[] = {
        {[] { AfxThrowMemoryException(); }, [](CException* e) { return dynamic_cast<CMemoryException*>(e) != nullptr; }},
        {[] { AfxThrowNotSupportedException(); },
         [](CException* e) { return dynamic_cast<CNotSupportedException*>(e) != nullptr; }},
        {[] { AfxThrowInvalidArgException(); },
         [](CException* e) { return dynamic_cast<CInvalidArgException*>(e) != nullptr; }},
        {[] { AfxThrowUserException(); }, [](CException* e) { return dynamic_cast<CUserException*>(e) != nullptr; }},
        {[] { AfxThrowFileException(CFileException::diskFull, 112, L"a.txt"); },
         [](CException* e) { return dynamic_cast<CFileException*>(e) != nullptr; }},
        {[] { AfxThrowArchiveException(CArchiveException::badSchema); },
         [](CException* e) { return dynamic_cast<CArchiveException*>(e) != nullptr; }},
    };
    for (const Case& c : cases) {
        CException* e = Caught(c.thrower);
        // ASSERT rather than EXPECT, because the lines below dereference the pointer.
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(c.isKind(e));
        EXPECT_TRUE(e->m_bAutoDelete);
        e->Delete(); // the leak checker fails the run if this does not free it
    }

    // Thrown again outside the table to check that cause, OS error and file name all reach the
    // object. dynamic_cast of null is null, so the one assertion on fe covers both no throw and a
    // wrong kind.
    CException* e = Caught([] { AfxThrowFileException(CFileException::diskFull, 112, L"a.txt"); });
    auto* fe = dynamic_cast<CFileException*>(e);
    ASSERT_NE(fe, nullptr);
    EXPECT_EQ(fe->m_cause, CFileException::diskFull);
    EXPECT_EQ(fe->m_lOsError, 112);
    EXPECT_EQ(fe->m_strFileName, L"a.txt");
    e->Delete();
}

TEST(ExceptionTest, StackExceptionIsNotFreedByDelete)
{
    CFileException onStack(CFileException::fileNotFound, 2, L"x");
    // Clearing the flag is what makes Delete leave the object alone; an automatic object must
    // never reach operator delete.
    onStack.m_bAutoDelete = FALSE;
    onStack.Delete(); // ASan reports a bad free if it tries
    // Reading a member after Delete shows that the object is still alive.
    EXPECT_EQ(onStack.m_cause, CFileException::fileNotFound);
}

TEST(ExceptionTest, MessagesAreCutToCapacity)
{
    const CFileException e(CFileException::accessDenied, 5, L"C:\\data\\drawing.kvd");
    const std::wstring full = MessageOf(e);
    // Guarantees that capacities 1, 2 and 10 really cut the text; otherwise the loop could pass
    // without testing a cut.
    ASSERT_GT(full.size(), 10u);
    // Capacity counts the terminator: 1 leaves an empty string, 10 keeps nine characters,
    // full.size() loses the last one and full.size() + 1 is the first that holds everything.
    for (UINT capacity : {1u, 2u, 10u, static_cast<UINT>(full.size()), static_cast<UINT>(full.size() + 1)}) {
        wchar_t buf[300];
        // The fill makes a write past the capacity visible: buf[capacity] is the first element the
        // call may not touch. MessageOf yields at most 255 characters, so that index stays inside
        // the 300.
        std::wmemset(buf, L'#', 300);
        // Starts at a value other than 0 so that the check below proves the call wrote the help
        // context.
        UINT help = 99;
        EXPECT_TRUE(e.GetErrorMessage(buf, capacity, &help));
        EXPECT_EQ(help, 0u);
        const size_t expected = std::min<size_t>(full.size(), capacity - 1);
        EXPECT_EQ(std::wstring(buf), full.substr(0, expected)) << capacity;
        EXPECT_EQ(buf[capacity], L'#') << "overrun at capacity " << capacity;
    }
    // With capacity 0 there is no room even for a terminator, so the call must return FALSE and
    // write nothing.
    wchar_t untouched = L'#';
    EXPECT_FALSE(e.GetErrorMessage(&untouched, 0));
    EXPECT_EQ(untouched, L'#');
}

TEST(ExceptionTest, FileAndArchiveMessagesNameTheFile)
{
    // Walks the causes by number, so it relies on the enumerators from genericException to
    // endOfFile being consecutive.
    for (int cause = CFileException::genericException; cause <= CFileException::endOfFile; ++cause) {
        const std::wstring text = MessageOf(CFileException(cause, -1, L"plan.kvd"));
        EXPECT_NE(text.find(L"plan.kvd"), std::wstring::npos) << cause;
        // The generic cause is the reference text itself, so only the other causes must differ
        // from it.
        if (cause != CFileException::genericException) {
            EXPECT_NE(text, MessageOf(CFileException(CFileException::genericException, -1, L"plan.kvd"))) << cause;
        }
    }
    for (int cause = CArchiveException::genericException; cause <= CArchiveException::badSchema; ++cause)
        EXPECT_NE(MessageOf(CArchiveException(cause, L"page.dat")).find(L"page.dat"), std::wstring::npos) << cause;

    // An unknown cause reads as the generic one; no name still gives a text.
    EXPECT_EQ(MessageOf(CFileException(99, -1, L"f")), MessageOf(CFileException(CFileException::genericException, -1, L"f")));
    EXPECT_FALSE(MessageOf(CFileException(CFileException::fileNotFound)).empty());

    EXPECT_FALSE(MessageOf(CMemoryException()).empty());
    EXPECT_FALSE(MessageOf(CInvalidArgException()).empty());
    EXPECT_FALSE(MessageOf(CNotSupportedException()).empty());
    // A failed validation has already told the user.
    wchar_t buf[8] = L"junk";
    // FALSE still has to leave a terminated, empty buffer; the old "junk" must not survive for a
    // caller that ignores the result.
    EXPECT_FALSE(CUserException().GetErrorMessage(buf, 8));
    EXPECT_STREQ(buf, L"");
}

// The texts follow the interface language, as the system's own do.
TEST(ExceptionTest, MessagesAreInTheInterfaceLanguage)
{
    // All texts are fetched first and the old language is put back before the checks, so a failed
    // expectation can't leave later tests in the wrong language.
    const LANGID before = KvResourceLanguage();
    KvSetResourceLanguage(1033);
    const std::wstring english = MessageOf(CFileException(CFileException::accessDenied, -1, L"plan.kvd"));
    const std::wstring englishArchive = MessageOf(CArchiveException(CArchiveException::badSchema, L"plan.kvd"));
    const std::wstring englishMemory = MessageOf(CMemoryException());
    KvSetResourceLanguage(1041);
    const std::wstring japanese = MessageOf(CFileException(CFileException::accessDenied, -1, L"plan.kvd"));
    const std::wstring japaneseArchive = MessageOf(CArchiveException(CArchiveException::badSchema, L"plan.kvd"));
    const std::wstring japaneseMemory = MessageOf(CMemoryException());
    // Fetched while 1041 is still set: without a file name, a Japanese placeholder takes the
    // name's position in the sentence.
    const std::wstring unnamed = MessageOf(CFileException(CFileException::fileNotFound));
    KvSetResourceLanguage(before);

    EXPECT_EQ(english, L"Access to plan.kvd was denied.");
    EXPECT_EQ(japanese, L"plan.kvd へのアクセスが拒否されました。");
    EXPECT_NE(japaneseArchive, englishArchive);
    EXPECT_NE(japaneseArchive.find(L"plan.kvd"), std::wstring::npos);
    EXPECT_NE(japaneseMemory, englishMemory);
    EXPECT_EQ(unnamed, L"名前のないファイル が見つかりません。");
}

TEST(ExceptionTest, OsErrorsMapToCauses)
{
    // Several codes may share a cause, as 5, 80 and 183 do with accessDenied, and a code without a
    // mapping, here 9999, becomes genericException.
    struct Case {
        LONG osError;
        int cause;
    } const cases[] = {
        {0, CFileException::none},
        {2, CFileException::fileNotFound},
        {3, CFileException::badPath},
        {4, CFileException::tooManyOpenFiles},
        {5, CFileException::accessDenied},
        {6, CFileException::invalidFile},
        {16, CFileException::removeCurrentDir},
        {25, CFileException::badSeek},
        {23, CFileException::hardIO},
        {32, CFileException::sharingViolation},
        {33, CFileException::lockViolation},
        {38, CFileException::endOfFile},
        {80, CFileException::accessDenied},
        {82, CFileException::directoryFull},
        {112, CFileException::diskFull},
        {123, CFileException::badPath},
        {183, CFileException::accessDenied},
        {9999, CFileException::genericException},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFileException::OsErrorToException(c.osError), c.cause) << c.osError;

    // ThrowOsError derives the cause from the code, 32 giving sharingViolation, and keeps the
    // original code in m_lOsError.
    CException* e = Caught([] { CFileException::ThrowOsError(32, L"locked.kvd"); });
    auto* fe = dynamic_cast<CFileException*>(e);
    ASSERT_NE(fe, nullptr);
    EXPECT_EQ(fe->m_cause, CFileException::sharingViolation);
    EXPECT_EQ(fe->m_lOsError, 32);
    EXPECT_EQ(fe->m_strFileName, L"locked.kvd");
    e->Delete();
}

namespace {
std::wstring g_reported;
// Stands in for a message box. The odd result 7 lets the test see that ReportError passes on the
// hook's own return value.
int RecordReport(const wchar_t* text, UINT, UINT)
{
    g_reported = text;
    return 7;
}
} // namespace

TEST(ExceptionTest, ReportErrorGoesToTheHookElseStandardError)
{
    CFileException e(CFileException::fileNotFound, 2, L"missing.kvd");
    const ExceptionReportHook previous = AfxSetExceptionReportHook(&RecordReport);
    EXPECT_EQ(e.ReportError(), 7);
    EXPECT_EQ(g_reported, MessageOf(e));
    // Cleared so that the text of the first report can't satisfy the check on the second.
    g_reported.clear();
    // CUserException supplies no message of its own, so ReportError has to find a text elsewhere.
    CUserException user;
    user.ReportError();
    EXPECT_FALSE(g_reported.empty()); // a fallback text, never an empty box

    // With no hook (the window layer installs a message box) the text goes
    // to standard error.
    AfxSetExceptionReportHook(nullptr);
    testing::internal::CaptureStderr();
    e.ReportError();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("missing.kvd"), std::string::npos);
    // Puts back the hook found at the start, since the setting outlasts this test.
    AfxSetExceptionReportHook(previous);
}

TEST(ExceptionKindTest, ExceptionsCarryRunTimeClass)
{
    // The run-time class check must accept the object's own class and its base, but not a sibling
    // class.
    CException* e = new CFileException(CFileException::fileNotFound, 2, L"a.txt");
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_TRUE(e->IsKindOf(RUNTIME_CLASS(CFileException)));
    EXPECT_FALSE(e->IsKindOf(RUNTIME_CLASS(CArchiveException)));
    e->Delete();
}
