/*
 * Drives a modal dialog that writes one set of line and row address settings into the circuit
 * pages selected in a list. The settings start from the profile, can be replaced by those of one
 * selected page, and move through DDX between the controls and m_settings. Execute validates them,
 * asks, turns them into a CPageInfo record, hands it over with the page list, then saves them in
 * the profile. KvLineRowRecord and KvLineRowSettingsOf are the two directions of one conversion
 * and must change together. Between exchanges the controls hold the newer state, so enabling and
 * key filtering read the method combos, not m_settings.
 */
#include "plc/CircuitChgBanti.h"

#include "common/AppShell.h"
#include "controls/DialogItems.h"
#include "document/LentraxDoc.h"
#include "document/PageDialogLink.h"
#include "document/RefManager.h"
#include "outside/flatten/PageInfo.h"
#include "platform/afx/WinApp.h"
#include "platform/core/system/AppProfile.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DataExchange.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "platform/core/WordArray.h"
#include "view/ViewServiceMessages.h"

#include <cwchar>
#include <cwctype>
#include <vector>

namespace {
constexpr UINT IDS_CHANGE_QUESTION = 24809;
constexpr UINT IDS_COMPLETED = 24810;
constexpr UINT IDS_METHOD_FIRST = 28142;  // Alphabet, Number, Nothing
constexpr UINT kMsgSetPagesGrid = 33515;
constexpr UINT kPreviewCommand = 0x7F10;
constexpr DWORD kHelpContext = 0x10000 + 33514;
// These values serve both as combo indexes and as the numbers stored in the profile, so their
// order must match the three strings from IDS_METHOD_FIRST.
constexpr int kLetters = 0;
constexpr int kNumbers = 1;
constexpr int kNothing = 2;
const wchar_t kSection[] = L"CCBANTI";

// Profile keys and defaults: line address (rows), row address (columns).
struct AxisKeys {
    const wchar_t* method;
    const wchar_t* start;
    const wchar_t* rightStart;
    const wchar_t* step;
    const wchar_t* offsetX;
    const wchar_t* offsetY;
    const wchar_t* zeroPad;
};
// Indexed like KvLineRowSettings::axis: 0 is the line address, 1 the row address.
const AxisKeys kKeys[2] = {
    {L"METHOD_ROW", L"START_ROW", L"START_ROW_HH", L"INTERVAL_ROW", L"OFSX_ROW", L"OFSY_ROW", L"ZEROSUPRES_ROW"},
    {L"METHOD_COL", L"START_COL", L"START_COL_HH", L"INTERVAL_COL", L"OFSX_COL", L"OFSY_COL", L"ZEROSUPRES_COL"}};
// Fields not set here keep their member initialisers: step 1, zero padding on, the other offset 0.
// The row address starts hidden, with empty start texts.
KvAddressAxisSettings DefaultAxis(int axis)
{
    KvAddressAxisSettings a;
    if (axis == 0) {
        a.method = kNumbers;
        a.start = L"0";
        a.rightStart = L"20";
        a.offsetX = -75;
    } else {
        a.method = kNothing;
        a.offsetY = -50;
    }
    return a;
}

int ProfileInt(const wchar_t* key, int fallback)
{
    return static_cast<int>(KvAppShell().GetProfile().GetProfileInt(kSection, key, fallback));
}

// The 16-bit start of a text: the decimal number, or the letter's code.
WORD StartValue(const CString& text, int method)
{
    // Letters use the first character alone, so "A" gives 65 and an empty text 0. Otherwise wcstol
    // stops at the first non-digit: "0020" gives 20, and an empty text 0.
    if (method == kLetters)
        return text.IsEmpty() ? 0 : static_cast<WORD>(text[0]);
    return static_cast<WORD>(std::wcstol(text, nullptr, 10));
}

// Reverses StartValue: 66 becomes "B" for letters and "66" for numbers. A hidden axis gets an
// empty text, whatever value was stored.
CString StartText(int value, int method)
{
    CString text;
    if (method == kLetters)
        text = CString(static_cast<wchar_t>(value), 1);
    else if (method == kNumbers)
        text.Format(L"%d", value);
    return text;
}

// Reads the combo itself, because m_settings.axis[].method lags behind until the next
// UpdateData(TRUE). Also serves as the callback of the start edits; a missing combo counts as
// numbers.
int DialogMethod(const CWnd* dialog, int axis)
{
    auto* combo = static_cast<CComboBox*>(dialog->GetDlgItem(CCircuitChgBanti::kAxisIds[axis][0]));
    return combo != nullptr ? combo->GetCurSel() : kNumbers;
}
}  // namespace

void KvMakeNumericText(CString& text)
{
    // Looks at the first character alone: "12" stays, while "A" left over from the letter method
    // becomes "0".
    if (text.IsEmpty() || !std::iswdigit(text[0]))
        text = L"0";
}

void KvMakeLetterText(CString& text)
{
    if (text.IsEmpty() || text[0] < L'A' || text[0] > L'Z')
        text = L"A";
}

KvLineRowSettings KvReadLineRowProfile()
{
    CAppProfile& profile = KvAppShell().GetProfile();
    KvLineRowSettings s;
    for (int i = 0; i < 2; ++i) {
        const KvAddressAxisSettings d = DefaultAxis(i);
        KvAddressAxisSettings& a = s.axis[i];
        a.method = ProfileInt(kKeys[i].method, d.method);
        // The method becomes a combo index and selects branches, so a stored value outside 0 to 2
        // falls back to the axis default. The other numbers are taken as stored; DoDataExchange
        // checks their ranges when the dialog is read.
        if (a.method < kLetters || a.method > kNothing)
            a.method = d.method;
        a.start = profile.GetProfileString(kSection, kKeys[i].start, d.start);
        a.rightStart = profile.GetProfileString(kSection, kKeys[i].rightStart, d.rightStart);
        a.step = ProfileInt(kKeys[i].step, d.step);
        a.offsetX = ProfileInt(kKeys[i].offsetX, d.offsetX);
        a.offsetY = ProfileInt(kKeys[i].offsetY, d.offsetY);
        a.zeroPad = ProfileInt(kKeys[i].zeroPad, d.zeroPad);
    }
    s.size = ProfileInt(L"SIZE", 30);
    s.italic = ProfileInt(L"ITALIC", 0);
    return s;
}

void KvWriteLineRowProfile(const KvLineRowSettings& s)
{
    CAppProfile& profile = KvAppShell().GetProfile();
    for (int i = 0; i < 2; ++i) {
        const KvAddressAxisSettings& a = s.axis[i];
        profile.WriteProfileInt(kSection, kKeys[i].method, a.method);
        profile.WriteProfileString(kSection, kKeys[i].start, a.start);
        profile.WriteProfileString(kSection, kKeys[i].rightStart, a.rightStart);
        profile.WriteProfileInt(kSection, kKeys[i].step, a.step);
        profile.WriteProfileInt(kSection, kKeys[i].offsetX, a.offsetX);
        profile.WriteProfileInt(kSection, kKeys[i].offsetY, a.offsetY);
        profile.WriteProfileInt(kSection, kKeys[i].zeroPad, a.zeroPad);
    }
    profile.WriteProfileInt(kSection, L"SIZE", s.size);
    profile.WriteProfileInt(kSection, L"ITALIC", s.italic);
}

// Keeps offsets, step and zero padding per axis. A start text is reduced to a 16-bit value whose
// meaning, letter code or number, depends on labelNumeric.
CPageInfo KvLineRowRecord(const KvLineRowSettings& s)
{
    CPageInfo r;
    r.m_dAddrSize = s.size;
    r.m_bAddrItalic = s.italic;
    WORD right[2] = {};
    for (int i = 0; i < 2; ++i) {
        const KvAddressAxisSettings& a = s.axis[i];
        r.labelShown[i] = r.m_bAddrShown[i] = a.method != kNothing ? 1 : 0;
        // A hidden axis is marked numeric too, which is harmless to the way back because
        // KvLineRowSettingsOf tests labelShown first.
        r.labelNumeric[i] = a.method == kLetters ? 0 : 1;
        r.labelStep[i] = static_cast<WORD>(a.step);
        r.m_nAddrOffsetX[i] = a.offsetX;
        r.m_nAddrOffsetY[i] = a.offsetY;
        r.m_bAddrZeros[i] = a.zeroPad;
        // An empty start text also drops the right start: with start "" and right start "20",
        // right[i] stays 0 and labelStart[i] keeps the value CPageInfo was constructed with.
        if (!a.start.IsEmpty()) {
            r.labelStart[i] = StartValue(a.start, a.method);
            right[i] = StartValue(a.rightStart, a.method);
        }
    }
    // labelStart holds the line start, the row start and the line's right start in that order; the
    // row's right start goes to a field of its own. KvLineRowSettingsOf picks them up from the
    // same places.
    r.labelStart[2] = right[0];
    r.m_nAddrRightStart = right[1];
    // The line address is repeated in these single fields, taken from the values just stored, so
    // this must follow the loop.
    r.m_nAddrMethod = s.axis[0].method;
    r.m_nAddrStart = r.labelStart[0];
    r.m_nAddrStep = r.labelStep[0];
    return r;
}

KvLineRowSettings KvLineRowSettingsOf(const CPageInfo& page)
{
    KvLineRowSettings s;
    s.size = static_cast<int>(page.m_dAddrSize);
    s.italic = page.m_bAddrItalic != 0 ? 1 : 0;
    // The right starts in axis order, the row's cut to 16 bits like the others.
    const int rightStarts[2] = {page.labelStart[2], static_cast<WORD>(page.m_nAddrRightStart)};
    for (int i = 0; i < 2; ++i) {
        KvAddressAxisSettings& a = s.axis[i];
        // The method must be settled before the start texts below, since StartText formats by it.
        // For example, shown 1, numeric 0 and start 66 give letters and "B".
        a.method = page.labelShown[i] == 0 ? kNothing : (page.labelNumeric[i] != 0 ? kNumbers : kLetters);
        // A stored step of 0 means one, as the grid counts it.
        a.step = page.labelStep[i] > 1 ? page.labelStep[i] : 1;
        a.offsetX = page.m_nAddrOffsetX[i];
        a.offsetY = page.m_nAddrOffsetY[i];
        a.zeroPad = page.m_bAddrZeros[i] != 0 ? 1 : 0;
        a.start = StartText(page.labelStart[i], a.method);
        a.rightStart = StartText(rightStarts[i], a.method);
    }
    return s;
}

LRESULT CLineRowStartEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Typed characters arrive as WM_CHAR, so filtering here catches them before the edit inserts
    // them. Without a callback or a parent the edit behaves as a plain one.
    if (message == WM_CHAR && method != nullptr && GetParent() != nullptr) {
        const auto ch = static_cast<wchar_t>(wParam);
        const int m = method(GetParent(), axis);
        if (m == kLetters) {
            // The ASCII test comes first because iswalpha may also accept letters of other
            // scripts, which KvMakeLetterText would reject.
            if (ch < 0x80 && std::iswalpha(ch)) {
                SetWindowText(CString(static_cast<wchar_t>(std::towupper(ch)), 1));
                // Selecting the letter leaves it marked as the entry. Typing c and then d shows
                // "C", then "D", never "CD".
                SetSel(0, -1);
            }
            return 0;
        }
        // Backspace also arrives as WM_CHAR and has to pass, or digits could not be erased with
        // it.
        if (m == kNumbers && !(ch >= L'0' && ch <= L'9') && ch != VK_BACK && ch != VK_TAB)
            return 0;
    }
    return CEdit::WindowProc(message, wParam, lParam);
}

// 1089 and 1093 are the method combos, kAxisIds[0][0] and kAxisIds[1][0]; a change of those IDs
// must be made here as well.
BEGIN_MESSAGE_MAP(CCircuitChgBanti, CDialog)
    ON_WM_DESTROY()
    ON_NOTIFY(NM_CLICK, CCircuitChgBanti::IDC_PAGE_LIST, OnListClick)
    ON_NOTIFY(NM_DBLCLK, CCircuitChgBanti::IDC_PAGE_LIST, OnListDoubleClick)
    ON_NOTIFY(LVN_KEYDOWN, CCircuitChgBanti::IDC_PAGE_LIST, OnListKeyDown)
    ON_COMMAND(kPreviewCommand, OnPreviewCommand)
    ON_BN_CLICKED(CCircuitChgBanti::IDC_SELECT_ALL, OnSelectAll)
    ON_CBN_SELCHANGE(1089, OnLineMethod)
    ON_CBN_SELCHANGE(1093, OnRowMethod)
    ON_BN_CLICKED(CCircuitChgBanti::IDC_COPY_PAGE, OnCopyPage)
    ON_BN_CLICKED(CCircuitChgBanti::IDC_EXECUTE, OnExecute)
    ON_BN_CLICKED(CCircuitChgBanti::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CCircuitChgBanti::CCircuitChgBanti(CLentraxDoc& doc, CWnd* view, CWnd* parent)
    : CDialog(IDD, parent), m_settings(KvReadLineRowProfile()), m_doc(doc), m_pView(view)
{
}

// Defined here rather than in the header because the unique_ptr member needs the full IPagePreview
// type to delete it, and the header only declares that class.
CCircuitChgBanti::~CCircuitChgBanti() = default;

// IDs 4, 6 and 8 of each axis are spin buttons and carry no data. Each DDV call has to follow the
// DDX call of its own field, as it reports on the control exchanged last. When a check fails, the
// fields read before it have already been changed in m_settings.
void CCircuitChgBanti::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_PAGE_LIST, m_PageList);
    for (int i = 0; i < 2; ++i) {
        const UINT* id = kAxisIds[i];
        KvAddressAxisSettings& a = m_settings.axis[i];
        DDX_CBIndex(pDX, static_cast<int>(id[0]), a.method);
        DDX_Text(pDX, static_cast<int>(id[1]), a.start);
        DDX_Text(pDX, static_cast<int>(id[2]), a.rightStart);
        DDX_Text(pDX, static_cast<int>(id[3]), a.step);
        DDV_MinMaxInt(pDX, a.step, 1, 10);
        DDX_Text(pDX, static_cast<int>(id[5]), a.offsetX);
        DDV_MinMaxInt(pDX, a.offsetX, -300, 300);
        DDX_Text(pDX, static_cast<int>(id[7]), a.offsetY);
        DDV_MinMaxInt(pDX, a.offsetY, -300, 300);
        DDX_Check(pDX, static_cast<int>(id[9]), a.zeroPad);
    }
    DDX_Text(pDX, IDC_SIZE, m_settings.size);
    DDV_MinMaxInt(pDX, m_settings.size, 10, 100);
    DDX_Check(pDX, IDC_ITALIC, m_settings.italic);
}

BOOL CCircuitChgBanti::OnInitDialog()
{
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            CLineRowStartEdit& edit = m_startEdits[i][j];
            edit.method = DialogMethod;
            edit.axis = i;
            edit.SubclassDlgItem(kAxisIds[i][1 + j], this);
            // Four characters keep a typed number at 9999 or less, which fits the 16-bit start
            // value.
            edit.LimitText(4);
        }
    // The combos need their strings before CDialog::OnInitDialog, whose data exchange selects the
    // entry at index a.method; in an empty combo that selection would fail.
    for (int i = 0; i < 2; ++i)
        KvFillComboWithStrings(this, kAxisIds[i][0], IDS_METHOD_FIRST, 3);
    // Also attaches m_PageList through DDX_Control, so the list can be set up only after this
    // call.
    CDialog::OnInitDialog();
    const UINT noIme[] = {kAxisIds[0][1], kAxisIds[0][2], kAxisIds[0][5], kAxisIds[0][7], kAxisIds[1][1],
                          kAxisIds[1][2], kAxisIds[1][5], kAxisIds[1][7], IDC_SIZE};
    for (UINT id : noIme)
        KvNoInputMethod(this, id);
    // The spin ranges repeat the DDV limits in DoDataExchange; change both together.
    for (int i = 0; i < 2; ++i) {
        if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kAxisIds[i][4])))
            spin->SetRange(1, 10);
        for (int k : {6, 8})
            if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(kAxisIds[i][k])))
                spin->SetRange(-300, 300);
    }
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SIZE_SPIN)))
        spin->SetRange(10, 100);
    m_pPreview = PageDialogLink().CreatePagePreview(this, IDC_PREVIEW_FRAME);
    m_PageList.Init(&m_doc.m_RefManagers, 9, FALSE);
    m_PageList.SetHighlightType(1);
    UpdateEnabling();
    return TRUE;
}

void CCircuitChgBanti::OnDestroy()
{
    // The preview was created with this dialog as its parent, so it is released while the window
    // still exists rather than in the destructor.
    m_pPreview.reset();
    CDialog::OnDestroy();
}

BOOL CCircuitChgBanti::PreTranslateMessage(MSG* pMsg)
{
    // Enter does not end the dialog; its parent takes the key.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        if (CWnd* parent = GetParent())
            parent->PostMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// Must run after any change of a method or of the list selection. The method combos themselves are
// left alone, so a hidden axis can be switched on again.
void CCircuitChgBanti::UpdateEnabling()
{
    const int methods[2] = {DialogMethod(this, 0), DialogMethod(this, 1)};
    auto enable = [this](UINT id, bool on) {
        KvEnableDlgItem(this, id, on ? TRUE : FALSE);
    };
    enable(IDC_ITALIC, methods[0] != kNothing || methods[1] != kNothing);
    for (int i = 0; i < 2; ++i) {
        for (int k = 1; k <= 8; ++k)
            enable(kAxisIds[i][k], methods[i] != kNothing);
        // Zero padding applies to numbers, so letters disable it although the other fields of the
        // axis stay enabled.
        enable(kAxisIds[i][9], methods[i] == kNumbers);
    }
    const UINT selected = m_PageList.GetSafeHwnd() != nullptr ? m_PageList.GetSelectedCount() : 0;
    enable(IDC_EXECUTE, selected > 0);
    // Copying needs one source page, while Execute takes one or more.
    enable(IDC_COPY_PAGE, selected == 1);
}

void CCircuitChgBanti::ShowPreview()
{
    KvPreviewSelectedPage(m_pPreview.get(), m_PageList, m_doc.GetPathName());
}

void CCircuitChgBanti::OnListClick(NMHDR*, LRESULT* result)
{
    UpdateEnabling();
    ShowPreview();
    *result = 0;
}

void CCircuitChgBanti::OnListKeyDown(NMHDR*, LRESULT* result)
{
    // The selection moves after this notice; look once it has.
    PostMessage(WM_COMMAND, kPreviewCommand, 0);
    *result = 0;
}

void CCircuitChgBanti::OnPreviewCommand() { ShowPreview(); }

void CCircuitChgBanti::OnListDoubleClick(NMHDR*, LRESULT* result)
{
    OnCopyPage();
    *result = 0;
}

void CCircuitChgBanti::OnSelectAll()
{
    for (int row = 0; row < m_PageList.GetItemCount(); ++row)
        m_PageList.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
    // Selecting rows from code sends no click notice, so the buttons are updated here. With two or
    // more pages Execute is enabled and the copy button disabled.
    UpdateEnabling();
}

// Makes both start texts of the axis fit the new method: "20" becomes "A" on a change to letters,
// and "A" becomes "0" on a change to numbers. Choosing nothing leaves them as they are. The new
// texts reach m_settings at the next UpdateData(TRUE).
void CCircuitChgBanti::MethodChanged(int axis)
{
    const int method = DialogMethod(this, axis);
    for (int j = 0; j < 2; ++j) {
        const UINT id = kAxisIds[axis][1 + j];
        CString text;
        GetDlgItemText(static_cast<int>(id), text);
        if (method == kNumbers)
            KvMakeNumericText(text);
        else if (method == kLetters)
            KvMakeLetterText(text);
        SetDlgItemText(static_cast<int>(id), text);
    }
    UpdateEnabling();
}

void CCircuitChgBanti::OnLineMethod() { MethodChanged(0); }
void CCircuitChgBanti::OnRowMethod() { MethodChanged(1); }

void CCircuitChgBanti::OnCopyPage()
{
    // A double click comes here without passing the button, so its enabled state cannot be relied
    // on.
    if (m_PageList.GetSelectedCount() != 1)
        return;
    POSITION pos = m_PageList.GetFirstSelectedItemPosition();
    // The item data of a row is its page number, which looks up the page's manager in the
    // document.
    const int page = static_cast<int>(m_PageList.GetItemData(m_PageList.GetNextSelectedItem(pos)));
    POSITION at = m_doc.FindRefManagerPos(page);
    if (at == nullptr)
        return;
    // Replaces all settings, including edits not yet executed; the pages and the profile stay
    // unchanged until Execute.
    m_settings = KvLineRowSettingsOf(static_cast<CRefManager*>(m_doc.m_RefManagers.GetAt(at))->m_PageInfo);
    UpdateData(FALSE);
    // Setting the combos through UpdateData sends no CBN_SELCHANGE, so the enabling has to follow
    // explicitly.
    UpdateEnabling();
}

void CCircuitChgBanti::OnExecute()
{
    // A value out of range ends the run before the question is asked; MFC has then already told
    // the user.
    if (!UpdateData(TRUE))
        return;
    if (AfxMessageBox(IDS_CHANGE_QUESTION, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::unique_ptr<CWordArray> selected(m_PageList.GetSelectedPages());
    if (selected == nullptr)
        return;
    std::vector<WORD> pages(selected->GetData(), selected->GetData() + selected->GetSize());
    // The page numbers go out as a bare pointer without a count, so a 0 closes the list: pages 3
    // and 7 are passed as 3, 7, 0.
    pages.push_back(0);
    const CPageInfo record = KvLineRowRecord(m_settings);
    {
        CWaitCursor wait;
        // SendMessage returns after the view has handled the message, which matters because pages
        // and record are locals; a posted message would carry pointers that outlive them. The
        // enclosing block ends the wait cursor before the closing message box.
        if (m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr)
            m_pView->SendMessage(kMsgSetPagesGrid, reinterpret_cast<WPARAM>(pages.data()),
                                 reinterpret_cast<LPARAM>(&record));
        else
            TheViewServiceHost().SetPagesCircuitGrid(m_doc, pages.data(), &record);
    }
    // Saved once the pages have been handed over, so a declined question leaves the profile alone.
    // The dialog stays open for another run.
    KvWriteLineRowProfile(m_settings);
    AfxMessageBox(IDS_COMPLETED, MB_OK | MB_ICONINFORMATION);
}

void CCircuitChgBanti::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kHelpContext);
}

void KvOnBatchLineRowAddresses(CLentraxDoc& doc, CWnd* view)
{
    // Documents of another kind ignore the command without a message.
    if (doc.m_nDocKind != 1)
        return;
    // The view is both the parent window and the target of the page message. The DoModal result is
    // not needed, since Execute does its work while the dialog is open.
    CCircuitChgBanti dialog(doc, view, view);
    dialog.DoModal();
}
