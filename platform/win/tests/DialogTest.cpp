// Dialogs from the test resource script, driven by the scripted user.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/ResourceTable.h"
#include "platform/testing/ScriptedAttendance.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Dialog.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinImpl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace {

// The ids match the controls of the test templates. The group's other radio buttons are reached by
// adding to IDC_RADIO1, so 1008 and 1009 have no names here.
enum : UINT {
    IDD_SAMPLE = 100,
    IDC_NAME = 1001,
    IDC_COUNT = 1002,
    IDC_SCALE = 1003,
    IDC_ENABLE = 1004,
    IDC_KIND = 1005,
    IDC_LIST = 1006,
    IDC_RADIO1 = 1007,
    IDC_GRID = 1010,
};

// Points resource loading at the test module and at language 1033 before each test, and undoes
// both after it. The scripted user is a member, so each test starts with a fresh one that holds no
// queued scripts or recorded boxes.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AfxSetResourceHandle(KvModuleHandle(L"platformwintest"));
        KvSetResourceLanguage(1033);
    }
    void TearDown() override
    {
        KvSetResourceLanguage(0);
        AfxSetResourceHandle(AfxGetInstanceHandle());
        // Runs what is still queued while user exists, since members are destroyed after TearDown,
        // and keeps it out of the next test.
        KvPumpPendingMessages();
    }
    CScriptedUser user;
};

// The member values are what the controls first show. DoModal creates the window, OnInitDialog
// loads the controls through DoDataExchange, and OK runs the same exchange the other way; Cancel
// leaves the members as they were.
class CSampleDlg : public CDialog {
public:
    CSampleDlg() : CDialog(IDD_SAMPLE) {}
    CString m_name = L"first";
    int m_count = 5;
    double m_scale = 1.5;
    int m_enable = 1;
    // An index into the strings OnInitDialog adds: 1 is Timer.
    int m_kind = 1;
    // Zero-based place within the radio group: 2 stands for control 1009.
    int m_radio = 2;
    int initCalls = 0;

    BOOL OnInitDialog() override
    {
        ++initCalls;
        // The strings must be in the combo before the base class runs, because its OnInitDialog
        // loads the controls and DDX_CBIndex can select item 1 only in a filled list.
        auto* kind = static_cast<CComboBox*>(GetDlgItem(IDC_KIND));
        kind->AddString(L"Relay");
        kind->AddString(L"Timer");
        kind->AddString(L"Counter");
        return CDialog::OnInitDialog();
    }
    // pDX carries the direction, so one list of calls serves both loading and saving. Each DDV
    // call checks the control of the DDX call just above it. When saving, the first failure
    // abandons the exchange, and the fields below it are not read.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, IDC_NAME, m_name);
        DDV_MaxChars(pDX, m_name, 10);
        DDX_Text(pDX, IDC_COUNT, m_count);
        DDV_MinMaxInt(pDX, m_count, 1, 25600);
        DDX_Text(pDX, IDC_SCALE, m_scale);
        DDV_MinMaxDouble(pDX, m_scale, 0.5, 4.0);
        DDX_Check(pDX, IDC_ENABLE, m_enable);
        DDX_CBIndex(pDX, IDC_KIND, m_kind);
        DDX_Radio(pDX, IDC_RADIO1, m_radio);
    }
};

TEST_F(DialogTest, TemplateShowsItsControlsAtTheirDialogUnitPlaces)
{
    std::vector<int> ids;
    CString caption, okText, nameClass;
    CRect ok, cancel;
    // The script has to be queued before DoModal, which does not return until the dialog ends. It
    // copies what it sees into locals, because the controls are gone by the time the checks run.
    user.OnDialog(IDD_SAMPLE, [&](CDialogDriver& d) {
        ids = d.ControlIds();
        caption = d.Caption();
        okText = d.Text(IDOK);
        nameClass = d.ClassName(IDC_NAME);
        GetWindowRect(d.Control(IDOK), &ok);
        GetWindowRect(d.Control(IDCANCEL), &cancel);
        EXPECT_TRUE(d.IsVisible(IDC_NAME));
        d.Click(IDCANCEL);
    });
    CSampleDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // The order is that of the template. The two -1 entries are controls without an id of their
    // own, and 1007 to 1009 are the radio group.
    EXPECT_EQ(ids, (std::vector<int>{-1, 1001, -1, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, IDOK, IDCANCEL}));
    EXPECT_EQ(caption, L"Sample settings");
    EXPECT_EQ(okText, L"OK");
    EXPECT_EQ(nameClass, L"Edit");
    // Same size, 56 dialog units apart: the conversion follows the template font.
    EXPECT_EQ(ok.Width(), cancel.Width());
    EXPECT_EQ(ok.Height(), cancel.Height());
    // A horizontal dialog unit is a quarter of the base width. With a base width of 8, 163 and 107
    // units become 326 and 214, so the buttons stand 112 pixels apart, and each is 100 wide.
    const CSize base = dlg.GetTemplate().GetBaseUnits();
    EXPECT_EQ(cancel.left - ok.left, MulDiv(163, base.cx, 4) - MulDiv(107, base.cx, 4));
    EXPECT_EQ(ok.Width(), MulDiv(50, base.cx, 4));
    EXPECT_EQ(dlg.initCalls, 1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
}

TEST_F(DialogTest, DataExchangeMovesValuesBothWays)
{
    CString shownName, shownCount, shownScale;
    // Start values that differ from what is expected, so a script that never ran cannot pass the
    // checks.
    int shownCheck = -1, shownKind = -2, shownRadio = -1;
    user.OnDialog(IDD_SAMPLE, [&](CDialogDriver& d) {
        shownName = d.Text(IDC_NAME);
        shownCount = d.Text(IDC_COUNT);
        shownScale = d.Text(IDC_SCALE);
        shownCheck = d.CheckState(IDC_ENABLE);
        shownKind = d.Selection(IDC_KIND);
        shownRadio = d.CheckState(IDC_RADIO1 + 2);
        d.SetText(IDC_NAME, L"second");
        // The upper bound itself with blanks around it: parsing skips them, and the range includes
        // its ends.
        d.SetText(IDC_COUNT, L" 25600 ");
        d.SetText(IDC_SCALE, L"0.5");
        d.Check(IDC_ENABLE, BST_UNCHECKED);
        d.Select(IDC_KIND, L"counter");
        d.Click(IDC_RADIO1);
        d.Click(IDOK);
    });
    CSampleDlg dlg;
    ASSERT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(shownName, L"first");
    EXPECT_EQ(shownCount, L"5");
    EXPECT_EQ(shownScale, L"1.5");
    EXPECT_EQ(shownCheck, BST_CHECKED);
    EXPECT_EQ(shownKind, 1);
    EXPECT_EQ(shownRadio, BST_CHECKED);
    EXPECT_EQ(dlg.m_name, L"second");
    EXPECT_EQ(dlg.m_count, 25600);
    EXPECT_DOUBLE_EQ(dlg.m_scale, 0.5);
    EXPECT_EQ(dlg.m_enable, 0);
    EXPECT_EQ(dlg.m_kind, 2);
    EXPECT_EQ(dlg.m_radio, 0);
    EXPECT_TRUE(user.MessageBoxes().empty());
}

// A combo's text through DDX_CBString: a drop list selects the item the
// value begins, an editable combo's field shows the value itself, and an
// empty value selects nothing in either, so OK hands back what came in.
class CComboExchangeDlg : public CDialog {
public:
    // The editable combo is made in code and not by the template, so it takes an id none of the
    // template's controls has.
    static constexpr UINT kField = 1020;
    CComboExchangeDlg() : CDialog(IDD_SAMPLE) {}
    CString m_list;
    CString m_field;
    CComboBox m_edit;

    BOOL OnInitDialog() override
    {
        auto* kind = static_cast<CComboBox*>(GetDlgItem(IDC_KIND));
        // Must exist before the base class's OnInitDialog, because DoDataExchange looks up kField
        // as soon as that runs.
        m_edit.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | WS_TABSTOP, CRect(10, 10, 150, 120), this, kField);
        for (const wchar_t* item : {L"Relay", L"Timer", L"Counter"}) {
            kind->AddString(item);
            m_edit.AddString(item);
        }
        return CDialog::OnInitDialog();
    }
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_CBString(pDX, IDC_KIND, m_list);
        DDX_CBString(pDX, kField, m_field);
    }
};

TEST_F(DialogTest, ComboTextExchangeKeepsAnEmptyValueAndTheFieldsOwnText)
{
    struct Case {
        const wchar_t* list;
        const wchar_t* field;
        const wchar_t* listBack;
        const wchar_t* fieldBack;
    };
    // "Tim" begins Timer: the drop list selects that item and hands back "Timer", while the
    // editable field keeps "Tim". "Lamp" begins no item, so the drop list hands back an empty
    // string and the field still returns "Lamp".
    for (const Case& c : {Case{L"", L"", L"", L""}, Case{L"Timer", L"Tim", L"Timer", L"Tim"},
                          Case{L"Tim", L"Counter", L"Timer", L"Counter"}, Case{L"Lamp", L"Lamp", L"", L"Lamp"}}) {
        SCOPED_TRACE(CStringA(c.list).GetString());
        user.OnDialog(IDD_SAMPLE, [](CDialogDriver& d) { d.Click(IDOK); });
        CComboExchangeDlg dlg;
        dlg.m_list = c.list;
        dlg.m_field = c.field;
        ASSERT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_list, c.listBack);
        EXPECT_EQ(dlg.m_field, c.fieldBack);
    }
}

TEST_F(DialogTest, ValidationErrorKeepsTheDialogOpenWithTheStandardMessageAndFocusOnTheField)
{
    struct Case {
        int control;
        const wchar_t* text;
        const wchar_t* message;
    };
    // 0 and 25601 lie just outside the range, and 4.01 just above its own. "12x" and the empty
    // text fail earlier, in parsing, so their messages name no bounds.
    const Case cases[] = {
        {IDC_COUNT, L"0", L"Please enter an integer between 1 and 25600."},
        {IDC_COUNT, L"25601", L"Please enter an integer between 1 and 25600."},
        {IDC_COUNT, L"12x", L"Please enter an integer."},
        {IDC_SCALE, L"4.01", L"Please enter a number between 0.5 and 4."},
        {IDC_SCALE, L"", L"Please enter a number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << " case " << (&c - cases));
        // The fixture's user lasts through all the cases, and the check below expects exactly one
        // box.
        user.ClearMessageBoxes();
        bool stayedOpen = false;
        int focus = 0;
        user.OnDialog(IDD_SAMPLE, [&](CDialogDriver& d) {
            d.SetText(c.control, c.text);
            d.Click(IDC_LIST);  // focus elsewhere first
            // With the focus moved away from the field, finding it there after OK shows that the
            // failed check put it back.
            SetFocus(d.Control(IDC_LIST));
            // The failed check raises a message box with no queued answer, which takes its default
            // button, and the dialog then stays open.
            d.Click(IDOK);
            stayedOpen = d.IsOpen();
            focus = d.FocusId();
            // Cancel runs no exchange, so it closes the dialog although the bad text is still
            // there.
            d.Click(IDCANCEL);
        });
        CSampleDlg dlg;
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(focus, c.control);
        ASSERT_EQ(user.MessageBoxes().size(), 1u);
        EXPECT_EQ(user.LastMessageBoxText(), c.message);
        EXPECT_EQ(user.MessageBoxes().back().type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    }
}

TEST_F(DialogTest, TextLongerThanTheLimitIsRefusedWithTheStandardMessage)
{
    CString typed;
    user.OnDialog(IDD_SAMPLE, [&](CDialogDriver& d) {
        // Typing stops at the limit DDV_MaxChars set...
        d.SetText(IDC_NAME, L"elevenchars");
        // "elevenchars" has 11 characters and the limit is 10, so the last one is dropped.
        typed = d.Text(IDC_NAME);
        // ...but the program may put a longer text there itself.
        SetWindowText(d.Control(IDC_NAME), L"elevenchars");
        // The control's limit does not apply to SetWindowText, so all 11 characters reach
        // DDV_MaxChars, which refuses them.
        d.Click(IDOK);
        EXPECT_TRUE(d.IsOpen());
        EXPECT_EQ(d.FocusId(), static_cast<int>(IDC_NAME));
        d.Click(IDCANCEL);
    });
    CSampleDlg dlg;
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(typed, CString(L"elevenchar"));
    EXPECT_EQ(user.LastMessageBoxText(), CString(L"Please enter no more than 10 characters."));
}

TEST_F(DialogTest, ValidationMessagesFollowTheResourceLanguage)
{
    // Overrides the 1033 from SetUp, and TearDown resets it. The dialog still comes up under the
    // same template number, so the script finds it.
    KvSetResourceLanguage(1041);
    user.OnDialog(IDD_SAMPLE, [&](CDialogDriver& d) {
        d.SetText(IDC_COUNT, L"0");
        d.Click(IDOK);
        d.Click(IDCANCEL);
    });
    CSampleDlg dlg;
    dlg.DoModal();
    EXPECT_EQ(user.LastMessageBoxText(), L"1 から 25600 までの整数を入力してください。");
}

TEST_F(DialogTest, EnterPressesTheDefaultButtonAndEscapeCancels)
{
    // Two scripts for one template are taken in the order queued: Enter for the first dialog,
    // Escape for the second.
    user.OnDialog(IDD_SAMPLE, [](CDialogDriver& d) {
        // From an edit control Enter goes to the default button; on a focused push button it would
        // press that button instead.
        SetFocus(d.Control(IDC_NAME));
        d.Key(VK_RETURN);
    });
    user.OnDialog(IDD_SAMPLE, [](CDialogDriver& d) { d.Key(VK_ESCAPE); });
    CSampleDlg first, second;
    EXPECT_EQ(first.DoModal(), IDOK);
    EXPECT_EQ(second.DoModal(), IDCANCEL);
    EXPECT_TRUE(user.DialogsLeftOpen().empty());
}

// A modal dialog is centred, unless it placed itself while it initialised
// (a place kept from its last use).
TEST_F(DialogTest, ModalDialogIsCentredUnlessItPlacedItself)
{
    class CPlacedDlg : public CSampleDlg {
    public:
        CPoint at{-1, -1};
        BOOL OnInitDialog() override
        {
            // The base class runs first and its result is handed on, so the move changes nothing
            // about the initial focus.
            const BOOL focus = CSampleDlg::OnInitDialog();
            if (at.x >= 0)
                SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            return focus;
        }
    };
    for (const CPoint at : {CPoint(-1, -1), CPoint(23, 37)}) {
        SCOPED_TRACE(at.x);
        CRect shown;
        user.OnDialog(IDD_SAMPLE, [&](CDialogDriver& d) {
            d.Dialog()->GetWindowRect(&shown);
            d.Click(IDCANCEL);
        });
        CPlacedDlg dlg;
        dlg.at = at;
        dlg.DoModal();
        if (at.x >= 0) {
            EXPECT_EQ(shown.TopLeft(), at);
        } else {
            RECT screen{};
            ::SystemParametersInfo(SPI_GETWORKAREA, 0, &screen, 0);
            EXPECT_NE(shown.TopLeft(), CPoint(0, 0));
            EXPECT_LE(std::abs(shown.CenterPoint().x - CRect(screen).CenterPoint().x), 1);
        }
    }
}

TEST_F(DialogTest, UnscriptedDialogIsRecordedNotShown)
{
    CSampleDlg dlg;
    // With no script queued DoModal gives -1 without initialising a window, so the test does not
    // hang waiting for a person.
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(user.UnscriptedDialogs(), std::vector<UINT>{IDD_SAMPLE});
    EXPECT_EQ(dlg.initCalls, 0);
}

TEST_F(DialogTest, ScriptThatLeavesTheDialogOpenIsCancelledAndReported)
{
    user.OnDialog(IDD_SAMPLE, [](CDialogDriver& d) { d.SetText(IDC_NAME, L"x"); });
    CSampleDlg dlg;
    // The script returns with the dialog still open, and the scripted user then cancels it. "x"
    // stays in the control and never reaches m_name.
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(user.DialogsLeftOpen(), std::vector<UINT>{IDD_SAMPLE});
    EXPECT_EQ(dlg.m_name, L"first");
}

TEST_F(DialogTest, ModelessDialogIsDrivenDirectly)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, nullptr, nullptr));
    CSampleDlg dlg;
    ASSERT_TRUE(dlg.Create(IDD_SAMPLE, &owner));
    // Create returns at once and needs no queued script; the driver is put on the dialog directly.
    CDialogDriver d(&dlg);
    EXPECT_EQ(d.Text(IDC_COUNT), L"5");
    d.SetText(IDC_COUNT, L"7");
    // OK on a modeless dialog saves the values and hides the window but does not destroy it, hence
    // the DestroyWindow below.
    d.Click(IDOK);
    EXPECT_EQ(dlg.m_count, 7);
    EXPECT_FALSE(dlg.IsWindowVisible());
    dlg.DestroyWindow();
    owner.DestroyWindow();
}

// A custom control named by its class in a template.
int g_gridCreated = 0;
LRESULT GridProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_CREATE)
        ++g_gridCreated;
    return DefWindowProc(h, msg, w, l);
}

TEST_F(DialogTest, CustomControlClassNamedInTheTemplate)
{
    CString cls;
    user.OnDialog(105, [&](CDialogDriver& d) {
        cls = d.ClassName(IDC_GRID);
        d.Click(IDOK);
    });
    CDialog missing(105);
    EXPECT_EQ(missing.DoModal(), -1);  // the class is not registered yet; the script waits

    WNDCLASS wc{};
    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = GridProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = L"KvTestGrid";
    ASSERT_TRUE(AfxRegisterClass(&wc));
    // The class is known now, so the same template opens and takes the script left over from the
    // failed attempt.
    CDialog dlg(105);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(cls, CString(L"KvTestGrid"));
    EXPECT_EQ(g_gridCreated, 1);
}

TEST_F(DialogTest, MessageBoxTakesTheQueuedAnswerAndKeepsItsText)
{
    user.QueueMessageBoxAnswer(IDNO);
    EXPECT_EQ(AfxMessageBox(L"Overwrite the file?", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), IDNO);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.LastMessageBoxText(), L"Overwrite the file?");
    // IDNO is also the default button here, so the flag is what shows that the queued answer was
    // used.
    EXPECT_TRUE(user.MessageBoxes().back().scripted);
    // Nothing queued: the box's default button, recorded as unanswered.
    EXPECT_EQ(AfxMessageBox(L"Again?", MB_YESNO | MB_DEFBUTTON2), IDNO);
    // Without an MB_DEFBUTTON flag the first button is the default, which is Abort.
    EXPECT_EQ(AfxMessageBox(L"Stop?", MB_ABORTRETRYIGNORE | MB_SYSTEMMODAL), IDABORT);
    EXPECT_FALSE(user.MessageBoxes().back().scripted);
    // A string-table number.
    user.QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(AfxMessageBox(AFX_IDP_PARSE_INT, MB_OK), IDOK);
    EXPECT_EQ(user.LastMessageBoxText(), L"Please enter an integer.");
}

TEST_F(DialogTest, AnExceptionsReportIsAMessageBox)
{
    CFileException e(CFileException::accessDenied, 13, L"locked.ref");
    user.QueueMessageBoxAnswer(IDOK);
    EXPECT_EQ(e.ReportError(MB_OK | MB_ICONSTOP), IDOK);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_NE(user.LastMessageBoxText().Find(L"locked.ref"), -1) << CStringA(user.LastMessageBoxText()).GetString();
}

TEST(MessageBoxUnattended, WithoutAnyoneOrScriptTheTextGoesToStandardErrorAndTheDefaultIsReturned)
{
    CScriptedAttendance nobody(KvAttendance::Unattended);
    testing::internal::CaptureStderr();
    // The second of Abort, Retry, Ignore is Retry, the answer expected below.
    const int answer = MessageBox(nullptr, L"Printer not ready", L"KVPTR", MB_ABORTRETRYIGNORE | MB_DEFBUTTON2);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(answer, IDRETRY);
    EXPECT_NE(err.find("Printer not ready"), std::string::npos);
}

TEST(MessageBoxShown, ShowsItsIconAndTheSystemsButtonOrderAndAnswersThePressedButton)
{
    CScriptedAttendance someone(KvAttendance::Attended);
    struct Case {
        UINT type;
        // Zero-based place in buttons: 1 in the first case presses Retry.
        int press;
        std::vector<CString> buttons;
        int answer;
        bool icon;
    } cases[] = {
        {MB_ABORTRETRYIGNORE | MB_ICONHAND, 1, {L"&Abort", L"&Retry", L"&Ignore"}, IDRETRY, true},
        {MB_YESNOCANCEL | MB_ICONQUESTION, 2, {L"&Yes", L"&No", L"Cancel"}, IDCANCEL, true},
        {MB_RETRYCANCEL | MB_ICONASTERISK, 0, {L"&Retry", L"Cancel"}, IDRETRY, true},
        {MB_OK | MB_ICONEXCLAMATION, 0, {L"OK"}, IDOK, true},
        {MB_YESNO, 1, {L"&Yes", L"&No"}, IDNO, false},
    };
    KvSetResourceLanguage(1033);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        KvRealBoxSeen seen;
        // Armed beforehand, because MessageBox does not return until a button is pressed.
        CScriptedAttendance::PressInNextRealBox(c.press, seen);
        EXPECT_EQ(MessageBox(nullptr, L"Printer not ready", L"KVPTR", c.type), c.answer);
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.icon, c.icon);
    }
    KvSetResourceLanguage(1041);
    KvRealBoxSeen seen;
    CScriptedAttendance::PressInNextRealBox(0, seen);
    EXPECT_EQ(MessageBox(nullptr, L"x", L"KVPTR", MB_ABORTRETRYIGNORE), IDABORT);
    EXPECT_EQ(seen.buttons, (std::vector<CString>{L"中止(&A)", L"再試行(&R)", L"無視(&I)"}));
    KvSetResourceLanguage(0);
}

// A dialog box a person uses comes up with the keyboard, and its owner has
// the keyboard again once it ends (with no window manager to hand it on, a
// Ctrl+Enter that closed the dialog would leave the keys going nowhere).
TEST(ModalDialogShown, TakesTheKeyboardAndGivesItBackToItsOwner)
{
    CScriptedAttendance someone(KvAttendance::Attended);
    AfxSetResourceHandle(KvModuleHandle(L"platformwintest"));
    KvSetResourceLanguage(1033);
    const auto widgetOf = [](HWND h) {
        kvwin::WndData* d = kvwin::Data(h);
        return d != nullptr ? d->widget.data() : nullptr;
    };
    // Pumps until the window is the active one, for at most 3 s.
    const auto becomesActive = [&](HWND h) {
        QElapsedTimer clock;
        clock.start();
        while (QApplication::activeWindow() != widgetOf(h) && clock.elapsed() < 3000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        // Asked again after the loop, so running out of time gives false.
        return QApplication::activeWindow() == widgetOf(h);
    };
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxRegisterWndClass(0), L"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300,
                               nullptr, nullptr));
    ::SetForegroundWindow(owner.GetSafeHwnd());
    ASSERT_TRUE(becomesActive(owner.GetSafeHwnd()));

    CSampleDlg dlg;
    // CSampleDlg's constructor takes no parent, so the owner is set directly before DoModal reads
    // it.
    dlg.m_pParentWnd = &owner;
    bool dialogHadTheKeyboard = false;
    // The timer fires from the event loop that DoModal runs, when the dialog's window exists. The
    // captured locals outlive it because DoModal returns only after EndDialog.
    QTimer::singleShot(0, [&] {
        dialogHadTheKeyboard = becomesActive(dlg.GetSafeHwnd());
        dlg.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialogHadTheKeyboard);
    EXPECT_TRUE(becomesActive(owner.GetSafeHwnd())) << "the owner has the keyboard again";
    owner.DestroyWindow();
    KvSetResourceLanguage(0);
    AfxSetResourceHandle(AfxGetInstanceHandle());
}

}  // namespace
