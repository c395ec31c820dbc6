// Property sheets: lazy pages, leaving a page, applying in tab order.
#include <gtest/gtest.h>

#include "platform/core/ResourceTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/DataExchange.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/PropertySheet.h"
#include "platform/win/WinApi.h"

#include <string>
#include <vector>

namespace {

// Shared by all pages so that calls on different pages land in one sequence. SetUp empties it,
// since it outlives each test.
std::vector<std::string> g_log;

// Records each page callback in g_log and lets a test refuse leaving or applying through m_leave
// and m_apply. Entries are written before the answer is decided, so refused calls are logged too.
class CLogPage : public CPropertyPage {
public:
    CLogPage(UINT id, const char* name) : CPropertyPage(id), m_name(name) {}
    std::string m_name;
    BOOL m_apply = TRUE;
    BOOL m_leave = TRUE;
    int m_created = 0;

    BOOL OnInitDialog() override
    {
        ++m_created;
        g_log.push_back(m_name + " created");
        return CPropertyPage::OnInitDialog();
    }
    BOOL OnSetActive() override
    {
        g_log.push_back(m_name + " active");
        return CPropertyPage::OnSetActive();
    }
    BOOL OnKillActive() override
    {
        g_log.push_back(m_name + " leave");
        return m_leave && CPropertyPage::OnKillActive();
    }
    // Answers with m_apply alone and does not call the base class.
    BOOL OnApply() override
    {
        g_log.push_back(m_name + " apply");
        return m_apply;
    }
};

class PropertySheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetResourceHandle(KvModuleHandle(L"platformwintest"));
        KvSetResourceLanguage(1033);
        g_log.clear();
    }
    void TearDown() override
    {
        KvSetResourceLanguage(0);
        AfxSetResourceHandle(AfxGetInstanceHandle());
        KvPumpPendingMessages();
    }
    CScriptedUser user;
    CLogPage first{101, "first"}, second{102, "second"}, third{103, "third"};
    // Declared after the pages, so it is destroyed before them and never holds pointers to pages
    // that are already gone.
    CPropertySheet sheet{L"Options"};
};

TEST_F(PropertySheetTest, PagesAreCreatedWhenFirstShownAndApplyInTabOrder)
{
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&third);
    // Starts as true, so the check after DoModal fails if the script never ran.
    bool thirdMadeEarly = true;
    user.OnDialog(0, [&](CDialogDriver& d) {
        thirdMadeEarly = third.m_hWnd != nullptr;
        EXPECT_TRUE(d.SelectPage(2));
        EXPECT_TRUE(d.SelectPage(1));
        g_log.push_back("ok");
        d.Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(thirdMadeEarly);
    // The pages are visited in the order first, third, second, yet applied as first, second,
    // third. Pressing OK first asks the active page to let go, hence "second leave" right after
    // "ok" and before the first apply.
    EXPECT_EQ(g_log, (std::vector<std::string>{"first created", "first active", "first leave", "third created",
                                               "third active", "third leave", "second created", "second active", "ok",
                                               "second leave", "first apply", "second apply", "third apply"}));
}

TEST_F(PropertySheetTest, ApplyStopsAtTheFirstPageThatRefusesAndTheSheetStaysOpen)
{
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    sheet.AddPage(&third);
    second.m_apply = FALSE;
    bool open = false;
    int active = -1;
    user.OnDialog(0, [&](CDialogDriver& d) {
        d.SelectPage(1);
        d.SelectPage(2);
        // Drops the entries from creating and visiting the pages, so the log begins with what OK
        // causes.
        g_log.clear();
        d.Click(IDOK);
        open = d.IsOpen();
        active = d.ActivePage();
        d.Click(IDCANCEL);
    });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    EXPECT_TRUE(open);
    // OK was pressed on page 2; the sheet has moved back to page 1, the one that refused.
    EXPECT_EQ(active, 1);
    const std::vector<std::string> expected{"third leave", "first apply", "second apply"};
    // Guards the begin() + 3 below. Only the first three entries are compared, because going back
    // to the refusing page and cancelling may log more. "third apply" cannot be among those three.
    ASSERT_GE(g_log.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(g_log.begin(), g_log.begin() + 3), expected);
}

TEST_F(PropertySheetTest, KillActiveFalseKeepsThePage)
{
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    first.m_leave = FALSE;
    int active = -1;
    bool moved = true;
    // SelectPage reports whether the page changed: with first refusing, it returns false and the
    // active index stays 0.
    user.OnDialog(0, [&](CDialogDriver& d) {
        moved = d.SelectPage(1);
        active = d.ActivePage();
        d.Click(IDOK);  // the page still refuses: the sheet stays
        EXPECT_TRUE(d.IsOpen());
        first.m_leave = TRUE;
        d.Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_FALSE(moved);
    EXPECT_EQ(active, 0);
    EXPECT_EQ(second.m_created, 0);  // never shown, never made, never applied
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "second apply"), 0);
}

TEST_F(PropertySheetTest, KillActiveNoticeAsksThePage)
{
    sheet.AddPage(&first);
    // Each result starts at the opposite of what is expected, so a send that never happened would
    // fail the checks.
    LRESULT refused = 0, allowed = 1, stranger = 1;
    user.OnDialog(0, [&](CDialogDriver& d) {
        NMHDR nm{};
        nm.hwndFrom = sheet.m_hWnd;
        nm.code = PSN_KILLACTIVE;
        first.m_leave = FALSE;
        refused = first.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
        // Only the page's own sheet may ask.
        nm.hwndFrom = ::GetDlgItem(sheet.m_hWnd, IDOK);
        // Sent while the page would still refuse, so a result of 0 means that the page was not
        // asked, not that it agreed.
        stranger = first.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
        first.m_leave = TRUE;
        nm.hwndFrom = sheet.m_hWnd;
        allowed = first.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm));
        d.Click(IDCANCEL);
    });
    sheet.DoModal();
    EXPECT_NE(refused, 0);
    EXPECT_EQ(allowed, 0);
    EXPECT_EQ(stranger, 0);
    // One entry for the refused notice and one for the allowed one. The notice from the OK button
    // adds none, and neither does cancelling.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "first leave"), 2);
}

// The frame's own template font (the first page's, or what the creation
// callback made of it) reaches the frame, its tab strip and its buttons.
int FrameCallback(HWND, UINT message, LPARAM lParam)
{
    // At this point lParam is used as a CDialogTemplate pointer, so the font can be changed before
    // the frame is created from it.
    if (message == PSCB_PRECREATE)
        reinterpret_cast<CDialogTemplate*>(lParam)->SetFont(L"MS Gothic", 10);
    return 0;
}

// Gives an empty string when the window reports no font or its LOGFONTW cannot be read, so a
// missing font fails the comparison with the expected face.
CString FaceOf(HWND h)
{
    LOGFONTW lf{};
    HFONT f = reinterpret_cast<HFONT>(::SendMessage(h, WM_GETFONT, 0, 0));
    if (f == nullptr || ::GetObject(f, sizeof lf, &lf) != sizeof lf)
        return L"";
    CString face;
    // Bounded by the array, so a face name that fills it without a terminator is still read
    // correctly.
    for (WCHAR c : lf.lfFaceName) {
        if (c == 0)
            break;
        face += static_cast<wchar_t>(c);
    }
    return face;
}

TEST_F(PropertySheetTest, TheFrameShowsItsTemplateFont)
{
    struct Case {
        const char* name;
        bool callback;
        const wchar_t* face;
    } cases[] = {{"first page's font", false, L"Calibri"}, {"rewritten by the callback", true, L"MS Gothic"}};
    for (const Case& c : cases) {
        // Each case builds its own page and frame, leaving the fixture's sheet unused, so the
        // callback set for one case cannot affect the other.
        CLogPage page{101, "page"};
        CPropertySheet frame{L"Options"};
        frame.AddPage(&page);
        if (c.callback) {
            frame.m_psh.pfnCallback = &FrameCallback;
            // The flag is set along with the pointer: pfnCallback counts only when PSH_USECALLBACK
            // is present.
            frame.m_psh.dwFlags |= PSH_USECALLBACK;
        }
        // The faces are copied out while the windows exist and compared after DoModal, when the
        // handles are no longer valid.
        CString sheetFace, tabFace, okFace;
        user.OnDialog(0, [&](CDialogDriver& d) {
            sheetFace = FaceOf(frame.m_hWnd);
            tabFace = FaceOf(frame.GetTabControl()->m_hWnd);
            okFace = FaceOf(::GetDlgItem(frame.m_hWnd, IDOK));
            d.Click(IDCANCEL);
        });
        EXPECT_EQ(frame.DoModal(), IDCANCEL) << c.name;
        EXPECT_EQ(sheetFace, CString(c.face)) << c.name;
        EXPECT_EQ(tabFace, CString(c.face)) << c.name;
        EXPECT_EQ(okFace, CString(c.face)) << c.name;
    }
}

}  // namespace

// The third page's template is drawn disabled, as resource editors make page templates: the sheet
// still shows it enabled, so its controls take input.
TEST_F(PropertySheetTest, APageDrawnDisabledIsEnabledInTheSheet)
{
    // With second left out, third sits at index 1, which is the index the script selects.
    sheet.AddPage(&first);
    sheet.AddPage(&third);
    bool enabled = false;
    user.OnDialog(0, [&](CDialogDriver& d) {
        EXPECT_TRUE(d.SelectPage(1));
        // Read inside the script because the page's window lives only while the sheet is open. The
        // null test keeps a page that was never created from being asked.
        enabled = third.m_hWnd != nullptr && ::IsWindowEnabled(third.m_hWnd);
        d.Click(IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_TRUE(enabled);
}
