/*
 * Edits the circuit grid, address and HH settings of a page record on three child dialogs inside a
 * tab control. LoadPages copies the record into the members of the pages before their windows
 * exist, and data exchange carries them to the controls. On OK each page is read and checked
 * before StoreRecord writes the members back. The pages reach the dialog by two messages: one
 * shows a picture for the focused field, the other asks for the method now chosen on the Address
 * page. The start edits and the HH page rely on that answer, so they follow a choice not yet
 * stored.
 */
#include "circuit/CircuitDetailDialog.h"

#include "controls/DialogItems.h"
#include "platform/afx/WinApp.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Help.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/WinApi.h"

#include <cwchar>
#include <cwctype>

namespace {

constexpr UINT IDS_DETAIL_TAB_FIRST = 24256;      // Circuit grid, Address, HH
constexpr UINT IDS_DETAIL_METHOD_FIRST = 28142;   // Alphabet, Number, Nothing
constexpr UINT_PTR kFocusTimer = 12;
constexpr UINT kFocusTimerMs = 10;
constexpr int kPageX = 2;
constexpr int kPageY = 30;
// Indexed by tab: the field that takes the focus when its page is shown.
constexpr int kFirstFieldOfTab[3] = {1073, 1087, 1096};
constexpr DWORD kHelpOfTab[3] = {0x10000 + 33216, 0x10000 + 33217, 0x10000 + 33218};

// Controls of the Address page, per axis (line, row).
constexpr int kMethodCombo[2] = {1089, 1093};
constexpr int kStartEdit[2] = {1087, 1091};
constexpr int kStartLabel[2] = {1099, 1100};
constexpr int kZeroCheck[2] = {1090, 1094};
constexpr int kItalicCheck = 1095;
// Pictures of the methods: Alphabet, Number, Nothing, per axis.
constexpr UINT kMethodPicture[2][3] = {{252, 253, 254}, {257, 258, 259}};

struct IdPicture {
    int id;
    UINT bitmap;
};
constexpr IdPicture kGridPictures[] = {{1073, 241}, {1078, 242}, {1074, 244}, {1080, 246},
                                       {1076, 247}, {1082, 248}, {1086, 249}, {1008, 250}};
constexpr IdPicture kAddressPictures[] = {{1087, 251}, {1091, 256}, {1090, 255}, {1094, 260}, {1095, 261},
                                          {1103, 266}, {1105, 267}, {1107, 268}, {1109, 269}, {1111, 270}};
// The ids 1087 and 1091 occur on the Address page and on the HH page with different pictures, so
// each page needs its own table.
constexpr IdPicture kHHPictures[] = {{1096, 262}, {1098, 263}, {1087, 264}, {1091, 265}};

// Gives 0 for a control without a picture; ShowPicture ignores 0, so the picture shown before
// stays.
template <size_t N>
UINT PictureIn(const IdPicture (&table)[N], int id)
{
    for (const IdPicture& p : table)
        if (p.id == id)
            return p.bitmap;
    return 0;
}

void EnableItem(CWnd* page, int id, bool on)
{
    KvEnableDlgItem(page, id, on ? TRUE : FALSE);
}

// A start text fit for the method, as the method change makes it.
void FitStartText(CString& text, int method)
{
    if (method == kCircuitAddressNumbers)
        MakeNumericText(text);
    else if (method == kCircuitAddressLetters)
        MakeLetterText(text);
}

} // namespace

// Looks at the first character only: "12" and "7x" stay, while "A" and an empty text become "0".
void MakeNumericText(CString& text)
{
    if (text.IsEmpty() || text[0] < L'0' || text[0] > L'9')
        text = L"0";
}

// Looks at the first character only and accepts capitals: "C" stays, while "c", "5" and an empty
// text become "A".
void MakeLetterText(CString& text)
{
    if (text.IsEmpty() || text[0] < L'A' || text[0] > L'Z')
        text = L"A";
}

// The kind picks the reading of the stored number: 65 gives "65" for a nonzero kind and "A" for
// kind 0. With kind 0 a value of 0 gives an empty text, so no zero character gets into the string.
CString KvCircuitStartText(int value, int kind)
{
    CString text;
    if (kind != 0)
        text.Format(L"%d", value);
    else if (value != 0)
        text.Format(L"%c", static_cast<wchar_t>(value));
    return text;
}

// The way back from KvCircuitStartText. As a number, a text without leading digits gives 0, and
// the result keeps the low 16 bits, so "99999" becomes 99999 - 65536 = 34463. As a letter only the
// first character counts, "C" giving 67, and an empty text counts as "A".
WORD KvCircuitStartValue(const CString& text, int kind)
{
    if (kind != 0)
        return static_cast<WORD>(std::wcstol(text.GetString(), nullptr, 10));
    return static_cast<WORD>(text.IsEmpty() ? L'A' : text[0]);
}

// ---- start edits ----

LRESULT CCircuitStartEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The method is asked for at each character, because it can change on the Address page while
    // this edit exists. With no detail page as parent the method is -1, and the character is
    // handled as in a plain edit.
    if (message == WM_CHAR) {
        const auto* page = dynamic_cast<CCircuitDetailPage*>(GetParent());
        CWnd* dialog = page != nullptr ? page->DetailDialog() : nullptr;
        const int method =
            dialog != nullptr ? static_cast<int>(dialog->SendMessage(KV_CIRCUIT_DETAIL_METHOD, axis, 0)) : -1;
        const auto ch = static_cast<wchar_t>(wParam);
        if (method == kCircuitAddressLetters) {
            // A letter replaces the whole text in upper case, so typing c over "A" gives "C". All
            // other characters, Backspace included, are swallowed, and the text is selected again.
            if ((ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z'))
                SetWindowText(CString(static_cast<wchar_t>(std::towupper(ch)), 1));
            SetSel(0, -1);
            return 0;
        }
        // Backspace and Tab also arrive as characters and must pass, or typed digits could not be
        // deleted.
        if (method == kCircuitAddressNumbers && !(ch >= L'0' && ch <= L'9') && ch != VK_BACK && ch != VK_TAB)
            return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// ---- what the pages share ----

CWnd* CCircuitDetailPage::DetailDialog() const
{
    // The pages are created as children of the tab control, so the dialog is two levels up.
    // Creating them under another parent would break both messages.
    CWnd* tab = GetParent();
    return tab != nullptr ? tab->GetParent() : nullptr;
}

void CCircuitDetailPage::ShowPicture(UINT bitmap) const
{
    if (CWnd* dialog = DetailDialog(); dialog != nullptr && bitmap != 0)
        dialog->SendMessage(KV_CIRCUIT_DETAIL_PICTURE, bitmap, 0);
}

BOOL CCircuitDetailPage::PreTranslateMessage(MSG* pMsg)
{
    // Enter and Escape belong to the dialog: OK and Cancel.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        // Posted, so the key message is finished before the dialog starts to close. Returning TRUE
        // keeps the key from being handled a second time by the page.
        if (CWnd* dialog = DetailDialog())
            dialog->PostMessage(WM_COMMAND, pMsg->wParam == VK_RETURN ? IDOK : IDCANCEL, 0);
        return TRUE;
    }
    return CChangeBgDialog::PreTranslateMessage(pMsg);
}

LRESULT CCircuitDetailPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Edits and combo boxes report the focus through WM_COMMAND, and catching it here serves all
    // pages without a map entry for each field. The message still goes on to the base class, so
    // the message maps see it as well.
    if (message == WM_COMMAND) {
        const UINT code = HIWORD(wParam);
        if (code == EN_SETFOCUS || code == CBN_SETFOCUS)
            ShowPicture(PictureOfFocus(LOWORD(wParam)));
    }
    return CChangeBgDialog::WindowProc(message, wParam, lParam);
}

void CCircuitDetailPage::SwitchImeOff(std::initializer_list<int> ids)
{
    KvNoInputMethod(this, ids);
}

void CCircuitDetailPage::SetSpin(int id, int low, int high)
{
    // The range binds only the arrows; a typed value is limited by the page's data exchange where
    // that has a check.
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(id)))
        spin->SetRange(low, high);
}

// ---- Circuit grid ----

void CCircuitDetailGridDialog::DoDataExchange(CDataExchange* pDX)
{
    CCircuitDetailPage::DoDataExchange(pDX);
    const struct {
        int id;
        UINT* value;
    } numbers[] = {{1073, &m_nLines}, {1074, &m_nLineInterval}, {1076, &m_nLineStep},
                   {1078, &m_nRows},  {1080, &m_nRowInterval},  {1082, &m_nRowStep}};
    // Each of the six numbers must lie between 1 and 255, so the later cast to WORD loses nothing.
    // The two offsets below are exchanged without a range check.
    for (const auto& n : numbers) {
        DDX_Text(pDX, n.id, *n.value);
        DDV_MinMaxUInt(pDX, *n.value, 1, 255);
    }
    DDX_Text(pDX, 1086, m_nOffsetX);
    DDX_Text(pDX, 1008, m_nOffsetY);
}

BOOL CCircuitDetailGridDialog::OnInitDialog()
{
    CCircuitDetailPage::OnInitDialog();
    // Several of these ranges are narrower than the 1 to 255 accepted by the data exchange, so a
    // typed value may lie outside what the arrows reach.
    SetSpin(1201, 10, 255);
    SetSpin(1202, 50, 200);
    SetSpin(1203, 1, 10);
    SetSpin(1204, 5, 255);
    SetSpin(1205, 50, 200);
    SetSpin(1206, 1, 10);
    SetSpin(1207, 10, 500);
    SetSpin(1208, 10, 500);
    SwitchImeOff({1073, 1074, 1076, 1078, 1080, 1082, 1086, 1008});
    return TRUE;
}

UINT CCircuitDetailGridDialog::PictureOfFocus(int id) const
{
    return PictureIn(kGridPictures, id);
}

// ---- Address ----

BEGIN_MESSAGE_MAP(CCircuitDetailLineNbDialog, CCircuitDetailPage)
    ON_CBN_SELCHANGE(1089, OnLineMethod)
    ON_CBN_SELCHANGE(1093, OnRowMethod)
    ON_BN_CLICKED(1090, OnCheckClicked)
    ON_BN_CLICKED(1094, OnCheckClicked)
    ON_BN_CLICKED(1095, OnCheckClicked)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCircuitDetailLineNbDialog::~CCircuitDetailLineNbDialog() = default;

void CCircuitDetailLineNbDialog::DoDataExchange(CDataExchange* pDX)
{
    CCircuitDetailPage::DoDataExchange(pDX);
    // The combo index is itself the method, so the order of the strings must match the method
    // constants and the columns of kMethodPicture.
    DDX_CBIndex(pDX, kMethodCombo[0], m_nLineMethod);
    DDX_CBIndex(pDX, kMethodCombo[1], m_nRowMethod);
    DDX_Text(pDX, kStartEdit[0], m_strLineStart);
    DDV_MaxChars(pDX, m_strLineStart, 5);
    DDX_Text(pDX, kStartEdit[1], m_strRowStart);
    DDV_MaxChars(pDX, m_strRowStart, 5);
    DDX_Check(pDX, kZeroCheck[0], m_bLineZeroOff);
    DDX_Check(pDX, kZeroCheck[1], m_bRowZeroOff);
    DDX_Check(pDX, kItalicCheck, m_bItalic);
    DDX_Text(pDX, 1103, m_nLineOffsetX);
    DDX_Text(pDX, 1105, m_nLineOffsetY);
    DDX_Text(pDX, 1107, m_nRowOffsetX);
    DDX_Text(pDX, 1109, m_nRowOffsetY);
    DDX_Text(pDX, 1111, m_nSize);
}

BOOL CCircuitDetailLineNbDialog::OnInitDialog()
{
    // The combos are filled before the base call, because the data exchange made there selects an
    // entry by index and an empty combo has none to select.
    for (int axis = 0; axis < 2; ++axis) {
        KvFillComboWithStrings(this, kMethodCombo[axis], IDS_DETAIL_METHOD_FIRST, 3);
        // Set before the edit is subclassed, since its window procedure sends the axis along when
        // it asks for the method.
        m_startEdits[axis].axis = axis;
        m_startEdits[axis].SubclassDlgItem(static_cast<UINT>(kStartEdit[axis]), this);
    }
    CCircuitDetailPage::OnInitDialog();
    // Records what the combos show at the start, so that MethodChanged adapts a start text only
    // after a real change.
    m_shownMethod[0] = m_nLineMethod;
    m_shownMethod[1] = m_nRowMethod;
    for (int id : {1104, 1106, 1108, 1110})
        SetSpin(id, -300, 300);
    SetSpin(1112, 10, 100);
    SwitchImeOff({1087, 1091, 1103, 1105, 1107, 1109, 1111});
    UpdateEnabling();
    // Check boxes tell nothing when they take the focus.
    SetTimer(kFocusTimer, kFocusTimerMs);
    return TRUE;
}

void CCircuitDetailLineNbDialog::OnDestroy()
{
    KillTimer(kFocusTimer);
    CCircuitDetailPage::OnDestroy();
}

// Prefers the live choice in the combo. The stored member answers while the page has no window,
// for example when its creation failed. The result is -1 when the combo has no selection.
int CCircuitDetailLineNbDialog::CurrentMethod(int axis) const
{
    const auto* combo = static_cast<const CComboBox*>(GetDlgItem(kMethodCombo[axis]));
    return combo != nullptr ? combo->GetCurSel() : (axis == 0 ? m_nLineMethod : m_nRowMethod);
}

void CCircuitDetailLineNbDialog::UpdateEnabling()
{
    const int line = CurrentMethod(0);
    const int row = CurrentMethod(1);
    // One italic box serves both axes, so it stays usable while at least one of them shows
    // addresses.
    EnableItem(this, kItalicCheck, line != kCircuitAddressNothing || row != kCircuitAddressNothing);
    const int methods[2] = {line, row};
    for (int axis = 0; axis < 2; ++axis) {
        EnableItem(this, kStartLabel[axis], methods[axis] != kCircuitAddressNothing);
        EnableItem(this, kStartEdit[axis], methods[axis] != kCircuitAddressNothing);
        // The zero box applies to numbers alone, while the start field serves letters as well.
        EnableItem(this, kZeroCheck[axis], methods[axis] == kCircuitAddressNumbers);
    }
}

void CCircuitDetailLineNbDialog::MethodChanged(int axis)
{
    const int method = CurrentMethod(axis);
    // A notice for the method already shown leaves the start text untouched. Going from letters to
    // numbers turns "C" into "0", and going back gives "A", because the former letter is not kept.
    if (method != m_shownMethod[axis]) {
        m_shownMethod[axis] = method;
        CString text;
        GetDlgItemText(kStartEdit[axis], text);
        FitStartText(text, method);
        SetDlgItemText(kStartEdit[axis], text);
        UpdateEnabling();
    }
    // Guards the table index, as CurrentMethod can return -1.
    if (method >= 0 && method <= 2)
        ShowPicture(kMethodPicture[axis][method]);
}

void CCircuitDetailLineNbDialog::OnLineMethod()
{
    MethodChanged(0);
}

void CCircuitDetailLineNbDialog::OnRowMethod()
{
    MethodChanged(1);
}

void CCircuitDetailLineNbDialog::OnCheckClicked()
{
    // One handler serves three boxes, so the id of the clicked one is taken from the message in
    // progress. Without a message the id is 0, which has no picture.
    const MSG* msg = GetCurrentMessage();
    ShowPicture(PictureOfFocus(msg != nullptr ? LOWORD(msg->wParam) : 0));
}

void CCircuitDetailLineNbDialog::OnTimer(UINT_PTR id)
{
    if (id != kFocusTimer)
        return;
    HWND focus = ::GetFocus();
    // The timer runs every 10 ms. Acting only on a change of focus keeps it from sending the same
    // picture again and from replacing one shown by a click in the meantime.
    if (focus == m_lastFocus)
        return;
    m_lastFocus = focus;
    for (int check : {kZeroCheck[0], kZeroCheck[1], kItalicCheck}) {
        CWnd* w = GetDlgItem(check);
        if (w != nullptr && w->GetSafeHwnd() == focus)
            ShowPicture(PictureOfFocus(check));
    }
}

UINT CCircuitDetailLineNbDialog::PictureOfFocus(int id) const
{
    // The picture of a combo depends on its current method and is looked up first; the other
    // fields have one fixed picture each. A combo without a selection falls through to the table,
    // which does not list it, and gives 0.
    for (int axis = 0; axis < 2; ++axis) {
        const int method = CurrentMethod(axis);
        if (id == kMethodCombo[axis] && method >= 0 && method <= 2)
            return kMethodPicture[axis][method];
    }
    return PictureIn(kAddressPictures, id);
}

// ---- HH ----

BEGIN_MESSAGE_MAP(CCircuitDetailHHDialog, CCircuitDetailPage)
    ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

void CCircuitDetailHHDialog::DoDataExchange(CDataExchange* pDX)
{
    CCircuitDetailPage::DoDataExchange(pDX);
    DDX_Text(pDX, 1096, m_nLeftLines);
    DDX_Text(pDX, 1098, m_nRightOffset);
    DDX_Text(pDX, kStartEdit[0], m_strLineStart);
    DDV_MaxChars(pDX, m_strLineStart, 5);
    DDX_Text(pDX, kStartEdit[1], m_strRowStart);
    DDV_MaxChars(pDX, m_strRowStart, 5);
}

BOOL CCircuitDetailHHDialog::OnInitDialog()
{
    for (int axis = 0; axis < 2; ++axis) {
        // The axis has to be known before the edit takes messages, as on the Address page.
        m_startEdits[axis].axis = axis;
        m_startEdits[axis].SubclassDlgItem(static_cast<UINT>(kStartEdit[axis]), this);
    }
    CCircuitDetailPage::OnInitDialog();
    SetSpin(1097, 1, 255);
    SetSpin(1113, 10, 5000);
    SwitchImeOff({1087, 1091});
    return TRUE;
}

void CCircuitDetailHHDialog::OnShowWindow(BOOL show, UINT status)
{
    CCircuitDetailPage::OnShowWindow(show, status);
    CWnd* dialog = DetailDialog();
    // Hiding the page changes nothing. Since the work is done at each showing, a method changed on
    // the Address page takes effect when the user turns to this page.
    if (!show || dialog == nullptr)
        return;
    // The start texts follow the methods chosen on the Address page.
    const int labels[2] = {1101, 1102};
    for (int axis = 0; axis < 2; ++axis) {
        const int method = static_cast<int>(dialog->SendMessage(KV_CIRCUIT_DETAIL_METHOD, axis, 0));
        EnableItem(this, kStartEdit[axis], method != kCircuitAddressNothing);
        EnableItem(this, labels[axis], method != kCircuitAddressNothing);
        CString text;
        GetDlgItemText(kStartEdit[axis], text);
        // Adapts the text to the method: with numbers chosen "A" becomes "0", while "25" stays.
        FitStartText(text, method);
        SetDlgItemText(kStartEdit[axis], text);
    }
}

UINT CCircuitDetailHHDialog::PictureOfFocus(int id) const
{
    return PictureIn(kHHPictures, id);
}

// ---- the dialog ----

BEGIN_MESSAGE_MAP(CCircuitDetailDialog, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, CCircuitDetailDialog::IDC_TAB, OnTabChange)
    ON_WM_SHOWWINDOW()
    ON_WM_DESTROY()
    ON_BN_CLICKED(CCircuitDetailDialog::IDC_HELP_BUTTON, OnHelpButton)
    ON_MESSAGE(KV_CIRCUIT_DETAIL_PICTURE, OnPicture)
    ON_MESSAGE(KV_CIRCUIT_DETAIL_METHOD, OnMethodQuery)
END_MESSAGE_MAP()

CCircuitDetailDialog::CCircuitDetailDialog(CWnd* parent) : CDialog(IDD, parent) {}

CCircuitDetailDialog::~CCircuitDetailDialog() = default;

// Hands out a reference to a static, so OnDestroy can assign to it and the next dialog of the same
// program run opens on that tab.
int& CCircuitDetailDialog::LastTab()
{
    static int tab = 0;
    return tab;
}

void CCircuitDetailDialog::LoadPages()
{
    const CPageInfo& r = m_PageInfo;
    // The two sides use different words: the lines of the page are the rows of the record, and the
    // rows of the page are its columns. Index 0 of the label arrays belongs to the lines and index
    // 1 to the rows; StoreRecord has to use the same pairing.
    m_gridPage.m_nLines = r.rowCount;
    m_gridPage.m_nLineInterval = r.rowPitch;
    m_gridPage.m_nLineStep = r.labelStep[0];
    m_gridPage.m_nRows = r.columnCount;
    m_gridPage.m_nRowInterval = r.columnPitch;
    m_gridPage.m_nRowStep = r.labelStep[1];
    m_gridPage.m_nOffsetX = static_cast<UINT>(r.gridOriginX);
    m_gridPage.m_nOffsetY = static_cast<UINT>(r.gridOriginY);

    CCircuitDetailLineNbDialog& a = m_addressPage;
    // Two flags of the record become one method: not shown gives "Nothing" whatever the kind,
    // otherwise a nonzero kind gives 1 for numbers and zero gives 0 for letters.
    a.m_nLineMethod = r.labelShown[0] == 0 ? kCircuitAddressNothing : (r.labelNumeric[0] != 0 ? 1 : 0);
    a.m_nRowMethod = r.labelShown[1] == 0 ? kCircuitAddressNothing : (r.labelNumeric[1] != 0 ? 1 : 0);
    a.m_strLineStart = KvCircuitStartText(r.labelStart[0], r.labelNumeric[0]);
    a.m_strRowStart = KvCircuitStartText(r.labelStart[1], r.labelNumeric[1]);
    a.m_nLineOffsetX = r.m_nAddrOffsetX[0];
    a.m_nLineOffsetY = r.m_nAddrOffsetY[0];
    a.m_bLineZeroOff = r.m_bAddrZeros[0] != 0 ? 1 : 0;
    a.m_nRowOffsetX = r.m_nAddrOffsetX[1];
    a.m_nRowOffsetY = r.m_nAddrOffsetY[1];
    a.m_bRowZeroOff = r.m_bAddrZeros[1] != 0 ? 1 : 0;
    a.m_bItalic = r.m_bAddrItalic != 0 ? 1 : 0;
    a.m_nSize = static_cast<UINT>(r.m_dAddrSize);

    m_hhPage.m_nLeftLines = r.leftRows;
    m_hhPage.m_nRightOffset = r.rightOffset;
    // The HH starts have no kind of their own and are read with that of their axis; the line start
    // sits in the third element of labelStart.
    m_hhPage.m_strLineStart = KvCircuitStartText(r.labelStart[2], r.labelNumeric[0]);
    m_hhPage.m_strRowStart = KvCircuitStartText(static_cast<WORD>(r.m_nAddrRightStart), r.labelNumeric[1]);
}

BOOL CCircuitDetailDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The tab must be attached before the loop below, which creates the pages as its children.
    m_picture.SubclassDlgItem(IDC_PICTURE, this);
    m_tab.SubclassDlgItem(IDC_TAB, this);
    // Has to come before the pages are created, because each one fills its controls from its
    // members at that moment.
    LoadPages();
    CCircuitDetailPage* pages[3] = {&m_gridPage, &m_addressPage, &m_hhPage};
    const UINT templates[3] = {CCircuitDetailGridDialog::IDD, CCircuitDetailLineNbDialog::IDD,
                               CCircuitDetailHHDialog::IDD};
    for (int i = 0; i < 3; ++i) {
        CString title;
        title.LoadString(IDS_DETAIL_TAB_FIRST + static_cast<UINT>(i));
        m_tab.InsertItem(i, title);
        pages[i]->SetBkColor(RGB(255, 255, 255));
        // A page that cannot be created leaves its tab in place. SelectTab and OnOK test for the
        // missing window, and its members keep the values loaded from the record.
        if (!pages[i]->Create(templates[i], &m_tab))
            continue;
        pages[i]->SetWindowPos(nullptr, kPageX, kPageY, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        pages[i]->ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
    }
    m_tab.SetCurSel(0);
    if (CWnd* first = m_gridPage.GetDlgItem(kFirstFieldOfTab[0]))
        first->SetFocus();
    // FALSE tells the system that the focus has been set here; TRUE would move it to the first
    // control of the dialog.
    return FALSE;
}

void CCircuitDetailDialog::SelectTab(int index)
{
    // Also catches the -1 that GetCurSel gives when no tab is selected.
    if (index < 0 || index > 2)
        index = 0;
    // Setting the selection from code sends no TCN_SELCHANGE, so this does not call itself again
    // through OnTabChange.
    m_tab.SetCurSel(index);
    CCircuitDetailPage* pages[3] = {&m_gridPage, &m_addressPage, &m_hhPage};
    for (int i = 0; i < 3; ++i)
        if (i != index && pages[i]->GetSafeHwnd() != nullptr)
            pages[i]->ShowWindow(SW_HIDE);
    if (pages[index]->GetSafeHwnd() == nullptr)
        return;
    pages[index]->ShowWindow(SW_SHOW);
    if (CWnd* first = pages[index]->GetDlgItem(kFirstFieldOfTab[index]))
        first->SetFocus();
}

void CCircuitDetailDialog::OnTabChange(NMHDR*, LRESULT* result)
{
    SelectTab(m_tab.GetCurSel());
    *result = 0;
}

void CCircuitDetailDialog::OnShowWindow(BOOL show, UINT status)
{
    CDialog::OnShowWindow(show, status);
    // The remembered tab is restored at the first showing only, so hiding and showing the dialog
    // again keeps the user's place.
    if (show && !m_bShownOnce) {
        m_bShownOnce = TRUE;
        SelectTab(LastTab());
    }
}

void CCircuitDetailDialog::OnDestroy()
{
    // The tab control still exists at this point and can be asked. This runs after Cancel as well
    // as after OK, so the tab is remembered either way.
    if (m_tab.GetSafeHwnd() != nullptr)
        LastTab() = m_tab.GetCurSel() >= 0 ? m_tab.GetCurSel() : 0;
    CDialog::OnDestroy();
}

void CCircuitDetailDialog::OnHelpButton()
{
    const int tab = m_tab.GetCurSel();
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kHelpOfTab[tab >= 0 && tab <= 2 ? tab : 0], HELP_CONTEXT);
}

LRESULT CCircuitDetailDialog::OnPicture(WPARAM wParam, LPARAM)
{
    // The id is kept even while the control has no window, so a later painting can use it.
    m_picture.m_nPictureId = static_cast<UINT>(wParam);
    if (m_picture.GetSafeHwnd() != nullptr)
        m_picture.Invalidate();
    return 0;
}

LRESULT CCircuitDetailDialog::OnMethodQuery(WPARAM wParam, LPARAM)
{
    // Zero asks for the lines, any other value for the rows. The answer comes from the combo and
    // not from the record, which holds the old method until OK.
    return m_addressPage.CurrentMethod(wParam == 0 ? 0 : 1);
}

void CCircuitDetailDialog::StoreRecord()
{
    CPageInfo& r = m_PageInfo;
    const CCircuitDetailGridDialog& g = m_gridPage;
    r.rowCount = static_cast<WORD>(g.m_nLines);
    r.rowPitch = static_cast<WORD>(g.m_nLineInterval);
    r.labelStep[0] = static_cast<WORD>(g.m_nLineStep);
    r.columnCount = static_cast<WORD>(g.m_nRows);
    r.columnPitch = static_cast<WORD>(g.m_nRowInterval);
    r.labelStep[1] = static_cast<WORD>(g.m_nRowStep);
    r.gridOriginX = static_cast<std::int32_t>(g.m_nOffsetX);
    r.gridOriginY = static_cast<std::int32_t>(g.m_nOffsetY);

    const CCircuitDetailLineNbDialog& a = m_addressPage;
    const int methods[2] = {a.m_nLineMethod, a.m_nRowMethod};
    const CString* starts[2] = {&a.m_strLineStart, &a.m_strRowStart};
    for (int axis = 0; axis < 2; ++axis) {
        // "Nothing" keeps the kind and start, for a later switch back.
        if (methods[axis] == kCircuitAddressNothing || methods[axis] < 0) {
            r.labelShown[axis] = r.m_bAddrShown[axis] = 0;
            continue;
        }
        // The shown state is held in two fields, which are written together here and in the branch
        // above so that they agree.
        r.labelShown[axis] = r.m_bAddrShown[axis] = 1;
        r.labelNumeric[axis] = methods[axis];
        // The method tells how to read the text: "12" as a number stores 12, and "C" as a letter
        // stores 67.
        r.labelStart[axis] = KvCircuitStartValue(*starts[axis], methods[axis]);
    }
    r.m_nAddrOffsetX[0] = a.m_nLineOffsetX;
    r.m_nAddrOffsetY[0] = a.m_nLineOffsetY;
    r.m_bAddrZeros[0] = a.m_bLineZeroOff;
    r.m_nAddrOffsetX[1] = a.m_nRowOffsetX;
    r.m_nAddrOffsetY[1] = a.m_nRowOffsetY;
    r.m_bAddrZeros[1] = a.m_bRowZeroOff;
    r.m_dAddrSize = a.m_nSize;
    r.m_bAddrItalic = a.m_bItalic;
    // This field takes "Nothing" too, unlike labelNumeric; only a missing selection keeps the old
    // value.
    r.m_nAddrMethod = methods[0] >= 0 ? methods[0] : r.m_nAddrMethod;
    // Copies of the line start and step, taken after the loop so that they hold the new start.
    r.m_nAddrStart = r.labelStart[0];
    r.m_nAddrStep = r.labelStep[0];

    r.leftRows = static_cast<WORD>(m_hhPage.m_nLeftLines);
    r.rightOffset = static_cast<WORD>(m_hhPage.m_nRightOffset);
    // The loop above must have run, because the kind set there decides how the text is read. An
    // axis that is not shown keeps its former HH start.
    if (r.labelShown[0] != 0)
        r.labelStart[2] = KvCircuitStartValue(m_hhPage.m_strLineStart, r.labelNumeric[0]);
    if (r.labelShown[1] != 0)
        r.m_nAddrRightStart = KvCircuitStartValue(m_hhPage.m_strRowStart, r.labelNumeric[1]);
}

void CCircuitDetailDialog::OnOK()
{
    CDialog* pages[3] = {&m_gridPage, &m_addressPage, &m_hhPage};
    for (CDialog* page : pages) {
        // UpdateData fills only the members of the page. A field that fails on a later page
        // therefore leaves the record unchanged, as StoreRecord runs after all pages have passed.
        // A page without a window is skipped.
        if (page->GetSafeHwnd() != nullptr && !page->UpdateData(TRUE)) {
            // The message has been shown; the page with the field stays.
            m_tab.SetCurSel(0);
            return;
        }
    }
    StoreRecord();
    CDialog::OnOK();
}

INT_PTR KvRunCircuitDetailDialog(CWnd* parent, CPageInfo& record)
{
    CCircuitDetailDialog dialog(parent);
    // The dialog works on a copy, so Cancel leaves the caller's record as it was; only IDOK copies
    // the edited one back.
    dialog.m_PageInfo = record;
    const INT_PTR result = dialog.DoModal();
    if (result == IDOK)
        record = dialog.m_PageInfo;
    return result;
}
