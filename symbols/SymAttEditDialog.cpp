/*
 * Runs the dialog that steps through a symbol's attribute texts and writes each typed value back,
 * redrawing the symbol on the view. OnInitDialog borrows the combo boxes, copies the attributes
 * for Cancel, works out which codes are skipped and shows the first asked one. From then on Show
 * and Commit alternate: Show moves a value into the input and blanks the attribute, Commit stores
 * the typed text, and the navigation handlers change m_nIndex between the two. Drawing goes
 * through a synchronous message to the view, steered by program-wide flags that are set just
 * around it. OnDestroy hands the combo boxes back.
 */
#include "symbols/SymAttEditDialog.h"

#include "commands/CommandMessages.h"
#include "common/AttributeCodes.h"
#include "common/AutoAttributes.h"
#include "common/LastEnteredComments.h"
#include "common/SymbolServices.h"
#include "common/TextSearch.h"
#include "controls/ComboBoxAc.h"
#include "controls/DialogItems.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttTable.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "render/PaintState.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymbolAttributes.h"

#include <algorithm>

namespace {

constexpr UINT_PTR kBlinkTimer = 1;
constexpr UINT kCmdCtrlEnter = 33689;
constexpr UINT kCmdEscape = 32985;
// The two draw modes travel as the message's lParam in SendDraw.
constexpr int kModeErase = 10;
constexpr int kModeDraw = 0;
// Stands for "no position stored" when the profile is read, so the window then stays where the
// system put it.
constexpr int kNoPosition = -10000;

// Null counts as not a user code, which lets the stepping loops pass on an AskedAt result that ran
// off the end.
bool IsUserCode(const CSymAttText* a) { return a != nullptr && CString(a->m_Code) == L"*UC"; }

}  // namespace

// The escape command is routed to an empty handler, so it is swallowed here and does not close the
// dialog; cancelling goes through OnCancel.
BEGIN_MESSAGE_MAP(CSymAttEditDialog, CDialog)
    ON_BN_CLICKED(IDC_PREVIOUS, OnPrevious)
    ON_BN_CLICKED(IDC_NEXT, OnNext)
    ON_WM_TIMER()
    ON_WM_DESTROY()
    ON_COMMAND(kCmdCtrlEnter, OnComplete)
    ON_COMMAND(kCmdEscape, OnIgnoredEscape)
END_MESSAGE_MAP()

CSymAttEditDialog::CSymAttEditDialog(CWnd* parent) : CDialog(IDD, parent) {}

// Whatever is still in the backup belongs to the dialog. After OnCancel the list is empty, because
// the copies have moved into the symbol.
CSymAttEditDialog::~CSymAttEditDialog()
{
    while (!m_backup.IsEmpty())
        delete static_cast<CSymAttText*>(m_backup.RemoveHead());
}

namespace {
// One lookup shared by all instances of the dialog; while it is null, Commit registers an empty
// sub comment.
CSymAttEditDialog::SubCommentLookup g_subCommentLookup = nullptr;
}  // namespace

void CSymAttEditDialog::SetSubCommentLookup(SubCommentLookup lookup) { g_subCommentLookup = lookup; }

CSymAttEditDialog::SubCommentLookup CSymAttEditDialog::GetSubCommentLookup() { return g_subCommentLookup; }

CString& CSymAttEditDialog::LastMainComment()
{
    return KvLastMainComment();
}

CString& CSymAttEditDialog::LastSubComment()
{
    return KvLastSubComment();
}

// The limit of 255 characters covers the dialog's own edit only. Text typed into a borrowed combo
// box is read by Commit straight from that window.
void CSymAttEditDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    CString value = m_strValue;
    DDX_Text(pDX, IDC_VALUE, value);
    DDV_MaxChars(pDX, value, 255);
    m_strValue = value;
}

// ---- which attributes are asked ----

BOOL CSymAttEditDialog::IsSkipped(const CSymAttText& att) const
{
    const CString code = att.m_Code;
    // This mode looks at nothing but the code: the skip list is not consulted, so a *KP or *KN
    // that is on it is still asked.
    if (m_bDeviceCodeOnly)
        return code != L"*KP" && code != L"*KN";
    if (m_skipList.Find(code) != nullptr)
        return TRUE;
    return code.GetLength() > 2 && code.Left(3) == L"*NT";
}

// Walks the attribute list and counts only entries that are not skipped. With list A, B, C and B
// skipped, 0 gives A, 1 gives C and 2 gives null. The numbering depends on the skip list, so that
// list must not change once an index is in use.
CSymAttText* CSymAttEditDialog::AskedAt(int n) const
{
    if (m_pSymbol == nullptr || n < 0)
        return nullptr;
    for (POSITION pos = m_pSymbol->m_AttList.GetHeadPosition(); pos;) {
        auto* att = static_cast<CSymAttText*>(m_pSymbol->m_AttList.GetNext(pos));
        if (IsSkipped(*att))
            continue;
        if (n-- == 0)
            return att;
    }
    return nullptr;
}

// Position among all attributes, skipped ones included, found by comparing pointers. Unlike an
// asked index it does not depend on the skip list.
int CSymAttEditDialog::ListPosition(const CSymAttText* att) const
{
    int i = 0;
    for (POSITION pos = m_pSymbol->m_AttList.GetHeadPosition(); pos; ++i) {
        if (m_pSymbol->m_AttList.GetNext(pos) == att)
            return i;
    }
    return -1;
}

// Null for a negative position or one past the end, which is what ends the search loop in
// UpdateNavigation.
CSymAttText* CSymAttEditDialog::AttAt(int listPosition) const
{
    POSITION pos = listPosition >= 0 ? m_pSymbol->m_AttList.FindIndex(listPosition) : nullptr;
    return pos != nullptr ? static_cast<CSymAttText*>(m_pSymbol->m_AttList.GetAt(pos)) : nullptr;
}

// Scans the definition's texts for those that start with *UC and carry at least one more
// character. Texts "*UCA" and "*UCB" give "A" for k = 0, "B" for k = 1 and an empty string for k =
// 2. A bare "*UC" is passed over and does not use up a number.
CString CSymAttEditDialog::UserCodePrefix(int k) const
{
    if (m_pDefinition == nullptr)
        return CString();
    for (POSITION pos = m_pDefinition->GetHeadPosition(); pos;) {
        auto* e = dynamic_cast<CEntity*>(m_pDefinition->GetNext(pos));
        if (e == nullptr || e->m_nType != ENTITY_TEXT)
            continue;
        const CString text = static_cast<CText*>(e)->m_Text;
        if (text.GetLength() < 4 || text.Left(3) != L"*UC")
            continue;
        if (k-- == 0)
            return text.Mid(3);
    }
    return CString();
}

// Collects the codes that are not to be asked, from the input settings and the automatic fill
// settings. The order of the blocks matters, since earlier ones change the shared state that later
// ones test. A code may be added twice without harm, because the list is only searched.
void CSymAttEditDialog::BuildSkipList()
{
    const auto& s = TheProgramSettings();
    AutoAttributeSettings& autoSet = TheAutoAttributeSettings();
    SymbolPlacementTexts& io = TheSymbolPlacementTexts();
    auto add = [this](const wchar_t* code) { m_skipList.AddTail(code); };
    if (s.attInput.pin == 0) {
        add(L"*JI");
        add(L"*JO");
        add(L"*JC");
    }
    if (s.attInput.capacity == 0) {
        add(L"*FC");
        add(L"*FN");
    }
    if (s.attInput.device == 0) {
        add(L"*KP");
        add(L"*KN");
    }
    if (!io.pendingDesignChangeNumber.IsEmpty())
        add(L"*CB");
    auto each = [this](auto f) {
        for (POSITION pos = m_pSymbol->m_AttList.GetHeadPosition(); pos;)
            f(*static_cast<CSymAttText*>(m_pSymbol->m_AttList.GetNext(pos)));
    };
    if (autoSet.deviceCountUp) {
        bool found = false;
        each([&](CSymAttText& a) {
            // Only a device name whose present value contains a hyphen is left to the count-up;
            // others are still asked.
            if (IsCoilOrDeviceNameAttribute(CString(a.m_Code)) && CString(a.m_Value).Find(L'-') >= 0) {
                m_skipList.AddTail(CString(a.m_Code));
                found = true;
            }
        });
        // With the matched name emptied, the hard-name block further down adds nothing: the
        // count-up takes precedence over the I/O match.
        if (found && autoSet.ioMatch)
            io.ioMatchDeviceName.Empty();
    }
    if (autoSet.ioMatch && !io.ioMatchAddress.IsEmpty()) {
        each([&](CSymAttText& a) {
            if (CString(a.m_Code) == L"*ES")
                add(L"*ES");
        });
        // Keeps the wire-number block below from adding its codes as well. OnInitDialog holds the
        // former setting.
        autoSet.wireNumber.countUp = FALSE;
    }
    if (autoSet.ioMatch && !io.ioMatchDeviceName.IsEmpty()) {
        each([&](CSymAttText& a) {
            if (IsHardNameAttribute(CString(a.m_Code)))
                m_skipList.AddTail(CString(a.m_Code));
        });
    }
    if (autoSet.address.countUp) {
        // Just the first of these codes that the symbol has is skipped; if it holds both *fw and
        // *es, *es is still asked.
        for (const wchar_t* code : {L"*fw", L"*ds", L"*es"}) {
            if (m_pSymbol->HaveAttribute(code)) {
                add(code);
                break;
            }
        }
    }
    if (autoSet.wireNumber.countUp) {
        const AutoAttributeSettings::WireNumber& w = autoSet.wireNumber;
        each([&](CSymAttText& a) {
            const CString code = a.m_Code;
            if ((code == L"*ES" && w.es) || (code == L"*EO" && w.eo) || (code == L"*EN" && w.en) ||
                (code == L"*IS" && w.is) || (code == L"*ID" && w.id))
                m_skipList.AddTail(code);
        });
    }
}

// ---- opening ----

BOOL CSymAttEditDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pSymbol == nullptr) {
        EndDialog(IDCANCEL);
        return TRUE;
    }
    BorrowCombos();
    // Deep copies, taken before any automatic fill, so that Cancel also undoes values the user
    // never typed.
    for (POSITION pos = m_pSymbol->m_AttList.GetHeadPosition(); pos;)
        m_backup.AddTail(new CSymAttText(*static_cast<CSymAttText*>(m_pSymbol->m_AttList.GetNext(pos))));

    int total = 0;
    for (POSITION pos = m_pSymbol->m_AttList.GetHeadPosition(); pos;) {
        if (CString(static_cast<CSymAttText*>(m_pSymbol->m_AttList.GetNext(pos))->m_Code) != L"*NT")
            ++total;
    }
    m_nAsked = m_bDeviceCodeOnly ? 1 : total;

    AutoAttributeSettings& autoSet = TheAutoAttributeSettings();
    // Remembered because BuildSkipList can switch this program-wide setting off for the length of
    // the fill.
    const BOOL wireCountUp = autoSet.wireNumber.countUp;
    // With a start index given, the caller wants one particular attribute edited, so no automatic
    // skipping is set up.
    if (m_nStartIndex < 0)
        BuildSkipList();
    if (!m_skipList.IsEmpty()) {
        const int selected = m_pSymbol->m_nSelect;
        // The erase has to come before the fill, while the symbol still holds the values that are
        // on the view.
        m_pSymbol->m_nSelect = 0;
        SendDraw(kModeErase);
        // In information mode the symbol stays selected: a former 3 comes back as 3, and 0 becomes
        // 1.
        if (m_bInformation)
            m_pSymbol->m_nSelect = selected != 0 ? selected : 1;
        CObList one;
        one.AddTail(m_pSymbol);
        CPageInfo* info = m_pPageInfo;
        if (info != nullptr)
            FillSymbolAutoAttributes(&one, m_nPage, *info, m_bInformation);
        SendDraw(kModeDraw);
        // Counts attributes, not list entries, so a code listed twice is not subtracted twice, and
        // two attributes with the same code both count. With five attributes and two skipped,
        // three remain to be asked.
        int skipped = 0;
        for (POSITION pos = m_pSymbol->m_AttList.GetHeadPosition(); pos;) {
            auto* a = static_cast<CSymAttText*>(m_pSymbol->m_AttList.GetNext(pos));
            if (m_skipList.Find(CString(a->m_Code)) != nullptr)
                ++skipped;
        }
        if (skipped == m_nAsked) {
            autoSet.wireNumber.countUp = wireCountUp;
            EndDialog(IDOK);
            return TRUE;
        }
        m_nAsked -= skipped;
    } else if (m_nAsked == 0) {
        EndDialog(IDOK);
        return TRUE;
    }
    autoSet.wireNumber.countUp = wireCountUp;
    for (POSITION pos = m_pSymbol->m_AttList.GetHeadPosition(); pos;) {
        auto* a = static_cast<CSymAttText*>(m_pSymbol->m_AttList.GetNext(pos));
        if (IsUserCode(a)) {
            m_nFirstUserCode = ListPosition(a);
            break;
        }
    }
    // Editing a single attribute makes Enter close the dialog instead of moving on. It holds until
    // the first step to a neighbour, and also when the start index is out of range and 0 is used.
    m_bSingle = m_nStartIndex >= 0;
    m_nIndex = m_nStartIndex >= 0 && m_nStartIndex < m_nAsked ? m_nStartIndex : 0;
    Show(m_nIndex);
    UpdateNavigation();
    SetTimer(kBlinkTimer, 250);
    // Reached only when the dialog really opens; the early exits above leave it false, and
    // OnDestroy then stores no position.
    m_bOpened = true;
    CWinApp* app = AfxGetApp();
    const int x = app != nullptr ? static_cast<int>(app->GetProfileInt(L"SYMATTEDITDLG", L"POS_X", kNoPosition))
                                 : kNoPosition;
    const int y = app != nullptr ? static_cast<int>(app->GetProfileInt(L"SYMATTEDITDLG", L"POS_Y", kNoPosition))
                                 : kNoPosition;
    if (x != kNoPosition)
        SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    if (m_bInformation) {
        CString caption;
        caption.LoadString(24907);
        SetWindowText(caption);
    }
    // FALSE tells the dialog manager that the focus is already set; TRUE would move it away from
    // the input that ShowInput chose.
    return FALSE;
}

// ---- the borrowed combo boxes ----

void CSymAttEditDialog::BorrowCombos()
{
    CWnd* place = GetDlgItem(IDC_COMBO_PLACE);
    CWnd* cancel = GetDlgItem(IDCANCEL);
    if (place == nullptr)
        return;
    CRect at, end;
    place->GetWindowRect(&at);
    ScreenToClient(&at);
    if (cancel != nullptr) {
        cancel->GetWindowRect(&end);
        ScreenToClient(&end);
    }
    for (int k = 0; k < ComboCount; ++k) {
        CComboBoxAc* box = m_pCombo[k];
        if (box == nullptr || box->GetSafeHwnd() == nullptr) {
            // Nulling a box without a window lets the rest of the class take a non-null entry as
            // usable; ShowInput falls back to the own edit for it.
            m_pCombo[k] = nullptr;
            continue;
        }
        // Windows needs the length filled in before the call. The placement is relative to the
        // parent, so it is read before SetParent and put back after the old parent is restored.
        m_comboPlace[k].length = sizeof(WINDOWPLACEMENT);
        box->GetWindowPlacement(&m_comboPlace[k]);
        m_comboParent[k] = box->SetParent(this);
        box->ModifyStyle(0, WS_TABSTOP);
        box->m_nDialogHosted = 1;
        // Its own height closed: the one line of its selection field, not
        // the dropped list a combo box is made with.
        CRect own;
        box->GetWindowRect(&own);
        // Index -1 asks for the height of the selection field. With 16 for it, a frame of 3 and a
        // placeholder 20 high, closed is 22, and a box 200 high is shrunk to 22.
        const int closed = box->GetItemHeight(-1) + 2 * ::GetSystemMetrics(SM_CYFIXEDFRAME);
        const int height = std::min(own.Height(), std::max(closed, at.Height()));
        // The box runs from the placeholder's left edge to the right edge of the Cancel button.
        const int width = cancel != nullptr ? end.right - at.left : at.Width();
        box->SetWindowPos(nullptr, at.left, at.top, width, height, SWP_NOZORDER);
        box->ShowWindow(SW_HIDE);
        box->SetClearSelectionOnFocus(m_bInformation ? FALSE : TRUE);
        if (k == Specification)
            box->SetMinVisibleItems(15);
    }
    m_borrowed = true;
}

// Undoes BorrowCombos. The flag makes a second call, or one after a borrow that found no
// placeholder, do nothing.
void CSymAttEditDialog::ReturnCombos()
{
    if (!m_borrowed)
        return;
    m_borrowed = false;
    for (int k = 0; k < ComboCount; ++k) {
        CComboBoxAc* box = m_pCombo[k];
        if (box == nullptr || box->GetSafeHwnd() == nullptr)
            continue;
        box->m_nDialogHosted = 0;
        box->ModifyStyle(WS_TABSTOP, 0);
        if (m_comboParent[k] != nullptr)
            box->SetParent(m_comboParent[k]);
        box->SetWindowPlacement(&m_comboPlace[k]);
        box->ShowWindow(SW_HIDE);
        box->SetClearSelectionOnFocus(FALSE);
    }
}

// The window that holds the text being typed: the shown combo box, or the dialog's own edit when
// none is shown.
CWnd* CSymAttEditDialog::ShownInput() const
{
    if (m_nShown >= 0 && m_pCombo[m_nShown] != nullptr)
        return m_pCombo[m_nShown];
    return GetDlgItem(IDC_VALUE);
}

// Shows one input and hides the others, then loads it from m_strValue, which must be set
// beforehand. The text goes in before the focus, and keepSelection must be applied before that
// too, since it governs what the box does on receiving focus.
void CSymAttEditDialog::ShowInput(int kind, const CString& face, BYTE charSet, BOOL keepSelection)
{
    m_nShown = m_pCombo[kind] != nullptr ? kind : -1;
    for (int k = 0; k < ComboCount; ++k) {
        if (m_pCombo[k] != nullptr)
            m_pCombo[k]->ShowWindow(k == m_nShown ? SW_SHOW : SW_HIDE);
    }
    CWnd* own = GetDlgItem(IDC_VALUE);
    if (own != nullptr)
        own->ShowWindow(m_nShown < 0 ? SW_SHOW : SW_HIDE);
    CWnd* input = ShownInput();
    if (input == nullptr)
        return;
    if (m_nShown >= 0) {
        if (!face.IsEmpty())
            m_pCombo[m_nShown]->SetControlFont(face, charSet);
        if (keepSelection)
            m_pCombo[m_nShown]->SetClearSelectionOnFocus(FALSE);
    }
    input->SetWindowText(CString(m_strValue));
    input->SetFocus();
}

// ---- drawing on the view ----

void CSymAttEditDialog::SendDraw(int mode)
{
    // SendMessage returns only after the view has handled the request. Callers rely on this when
    // they set flags or a colour before the call and restore them after it.
    if (m_pView != nullptr && m_pView->GetSafeHwnd() != nullptr)
        m_pView->SendMessage(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(m_pSymbol), mode);
}

// Sets the highlight, the edit marks and colour 0 for one request, then restores the colour and
// clears the marks. The highlight is left as given, so callers reset it when they need to.
void CSymAttEditDialog::Draw(CSymAttText* att, int highlight, int mode)
{
    if (att == nullptr)
        return;
    int& colour = TheProgramSettings().disp.seldataChangecoloer;
    const int saved = colour;
    att->m_nHighlight = highlight;
    att->m_bEdit = 1;
    // Only the edited attribute's text is drawn or erased by this request.
    KvAttributeEdit().second = TRUE;
    colour = 0;
    SendDraw(mode);
    colour = saved;
    KvAttributeEdit().second = FALSE;
    att->m_bEdit = 0;
}

// ---- showing and committing ----

void CSymAttEditDialog::Show(int n)
{
    CSymAttText* att = AskedAt(n);
    if (att == nullptr)
        return;
    const CString code = att->m_Code;
    const CSymAttTable& table = TheSymAttTable();
    SetDlgItemText(IDC_REMARK, table.GetInputRemarks(code));
    if (!IsUserCode(att)) {
        m_strValue = att->m_Value;
    } else if (m_pDefinition != nullptr) {
        const CString prefix = UserCodePrefix(0);
        const CString value = att->m_Value;
        // The prefix is cut by length alone: with prefix "AB" the value "AB12" is shown as "12". A
        // value shorter than the prefix shows as empty.
        m_strValue = value.GetLength() >= prefix.GetLength() ? value.Mid(prefix.GetLength()) : CString();
    } else {
        m_strValue = L"";
    }
    m_strValue.ConvertLfCode(0);
    Draw(att, 1, kModeErase);
    // From here the value lives only in the input. Leaving the attribute without Commit would lose
    // it, unless Cancel restores the backup.
    att->m_Value = L"";

    m_bSpec = FALSE;
    m_nAttType = table.GetAttributeType(code);
    const auto& s = TheProgramSettings();
    BYTE charSet = att->m_nCharSet;
    CString face;
    if (m_nAttType == 2) {
        if (code == L"*GE")
            face = GetActiveDocFont4(att->m_FontName, att->m_nCharSet, charSet);
        else if (code == L"*MC")
            face = GetActiveDocFont5(att->m_FontName, att->m_nCharSet, charSet);
        else
            face = GetActiveDocFont2(att->m_FontName, att->m_nCharSet, charSet);
        BOOL keep = FALSE;
        if (CString(m_strValue).IsEmpty() && s.comment.keepLastEntered) {
            m_strValue = LastMainComment();
            // The proposed old text keeps its selection when the box gets the focus.
            keep = TRUE;
        }
        ShowInput(MainComment, face, charSet, keep);
    } else if (m_nAttType == 3) {
        // The text registered by the main comment replaces the sub comment's own value, except in
        // information mode, where it only fills an empty one. The last entered text comes into
        // play after that, if the field is still empty.
        if (!m_strRegisteredSub.IsEmpty() && (!m_bInformation || CString(m_strValue).IsEmpty()))
            m_strValue = m_strRegisteredSub;
        BOOL keep = FALSE;
        if (CString(m_strValue).IsEmpty() && s.comment.keepLastEntered) {
            m_strValue = LastSubComment();
            keep = TRUE;
        }
        face = GetActiveDocFont3(att->m_FontName, att->m_nCharSet, charSet);
        ShowInput(SubComment, face, charSet, keep);
    } else if ((code == L"*SP" || code == L"*SN") && s.config.speccombo) {
        m_bSpec = TRUE;
        ShowInput(Specification, att->m_FontName, att->m_nCharSet, FALSE);
    } else {
        ShowInput(TextInput, att->m_FontName, att->m_nCharSet, FALSE);
    }
}

// Reads the shown input, stores the text in the attribute at m_nIndex and redraws it. It must run
// before m_nIndex changes, because both the attribute and the input are looked up from the current
// state.
void CSymAttEditDialog::Commit()
{
    UpdateData(TRUE);
    CSymAttText* att = AskedAt(m_nIndex);
    if (att == nullptr)
        return;
    CString text;
    if (CWnd* input = ShownInput())
        input->GetWindowText(text);
    if (m_nAttType == 2)
        LastMainComment() = text;
    else if (m_nAttType == 3)
        LastSubComment() = text;
    // Texts of two or more characters join the box's list unless an identical one is there.
    if (m_nShown >= 0 && text.GetLength() >= 2) {
        CComboBoxAc* box = m_pCombo[m_nShown];
        bool listed = false;
        CString item;
        for (int i = 0; i < box->GetCount() && !listed; ++i) {
            box->GetLBText(i, item);
            listed = item == text;
        }
        if (!listed)
            box->AddString(text);
    }
    CStringEx value(text);
    value.ConvertLfCode(1);

    int& colour = TheProgramSettings().disp.seldataChangecoloer;
    const int saved = colour;
    // An ordinary attribute is marked alone; for a user code all *UC attributes are marked,
    // because one entry changes them all.
    auto setEdit = [&](int on) {
        KvAttributeEdit().second = on;
        if (!IsUserCode(att)) {
            att->m_bEdit = on;
            return;
        }
        for (POSITION pos = m_pSymbol->m_AttList.GetHeadPosition(); pos;) {
            auto* a = static_cast<CSymAttText*>(m_pSymbol->m_AttList.GetNext(pos));
            if (IsUserCode(a))
                a->m_bEdit = on;
        }
    };
    setEdit(1);
    att->m_nHighlight = 2;
    colour = 0;
    SendDraw(kModeErase);
    // The colour returns before the new value is drawn, so only the erase uses 0.
    colour = saved;
    att->m_nHighlight = 0;
    if (!IsUserCode(att)) {
        att->m_Value = value;
    } else {
        // One typed text serves each *UC attribute with its own prefix, matched by order: prefixes
        // "A" and "B" and the text "12" give "A12" and "B12".
        int k = 0;
        for (POSITION pos = m_pSymbol->m_AttList.GetHeadPosition(); pos;) {
            auto* a = static_cast<CSymAttText*>(m_pSymbol->m_AttList.GetNext(pos));
            if (!IsUserCode(a))
                continue;
            CString joined;
            joined.Format(L"%s%s", static_cast<const wchar_t*>(UserCodePrefix(k++)),
                          static_cast<const wchar_t*>(CString(value)));
            a->m_Value = joined;
        }
    }
    SendDraw(kModeDraw);
    // The marks limit the redraw to the edited texts, so they are cleared only after it.
    setEdit(0);
    m_nBlink = 0;
    // A main comment registers the dictionary's sub text for the sub comment
    // asked after it.
    if (m_nAttType == 2)
        m_strRegisteredSub = g_subCommentLookup != nullptr ? g_subCommentLookup(text) : CString();
}

// ---- navigation ----

void CSymAttEditDialog::UpdateNavigation()
{
    KvEnableDlgItem(this, IDC_PREVIOUS, m_nIndex > 0);
    BOOL next = FALSE;
    // Without user codes the index decides. With them, the attributes left may all be *UC ones
    // that were entered already, so Next needs a later attribute that is neither skipped nor a
    // user code.
    if (!HasUserCodes()) {
        next = m_nIndex < m_nAsked - 1;
    } else if (CSymAttText* current = AskedAt(m_nIndex)) {
        for (int p = ListPosition(current) + 1; CSymAttText* a = AttAt(p); ++p) {
            if (!IsUserCode(a) && !IsSkipped(*a)) {
                next = TRUE;
                break;
            }
        }
    }
    KvEnableDlgItem(this, IDC_NEXT, next);
    KvShowDlgItem(this, IDC_CTRL_ENTER_HINT, m_bSingle ? SW_HIDE : SW_SHOW);
    KvShowDlgItem(this, IDC_ENTER_HINT, m_bSingle ? SW_SHOW : SW_HIDE);
}

void CSymAttEditDialog::OnNext()
{
    // With Ctrl held nothing is committed and the index stays.
    if (GetKeyState(VK_CONTROL) < 0)
        return;
    Commit();
    ++m_nIndex;
    if (HasUserCodes()) {
        // All *UC attributes are entered at the first of them.
        while (CSymAttText* a = AskedAt(m_nIndex)) {
            if (!IsUserCode(a) || ListPosition(a) <= m_nFirstUserCode)
                break;
            // For the list A, *UC, *UC, B with nothing skipped, Next from index 1 passes 2 and
            // stops at 3.
            ++m_nIndex;
        }
    }
    Show(m_nIndex);
    m_bSingle = FALSE;
    UpdateNavigation();
}

void CSymAttEditDialog::OnPrevious()
{
    Commit();
    --m_nIndex;
    if (HasUserCodes()) {
        while (m_nIndex > 0) {
            CSymAttText* a = AskedAt(m_nIndex);
            if (!IsUserCode(a) || ListPosition(a) <= m_nFirstUserCode)
                break;
            // Going back from the attribute after a group of *UC ones, this runs down to the first
            // of them, the one where they are entered.
            --m_nIndex;
        }
    }
    if (m_nIndex < 0)
        m_nIndex = 0;
    Show(m_nIndex);
    m_bSingle = FALSE;
    UpdateNavigation();
}

BOOL CSymAttEditDialog::PreTranslateMessage(MSG* msg)
{
    // Plain Enter steps on while Next is available and otherwise completes the dialog. Enter on OK
    // or Cancel, and Ctrl+Enter, are left to the base class.
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && GetKeyState(VK_CONTROL) >= 0) {
        CWnd* focus = CWnd::GetFocus();
        const bool onButton = focus != nullptr && (focus == GetDlgItem(IDOK) || focus == GetDlgItem(IDCANCEL));
        bool dropped = false;
        for (CComboBoxAc* box : m_pCombo)
            dropped = dropped || (box != nullptr && box->GetSafeHwnd() != nullptr && box->GetDroppedState());
        CWnd* next = GetDlgItem(IDC_NEXT);
        if (!onButton && !dropped && next != nullptr && next->IsWindowEnabled() && !m_bSingle) {
            OnNext();
            return TRUE;
        }
        if (!onButton) {
            OnOK();
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(msg);
}

// ---- blinking, closing ----

void CSymAttEditDialog::OnTimer(UINT_PTR id)
{
    if (id != kBlinkTimer) {
        CDialog::OnTimer(id);
        return;
    }
    // Four ticks of 250 ms make one cycle: nothing happens in phases 0 and 1, phase 2 draws with
    // highlight 2, and phase 3 draws with highlight 1 and starts over.
    const int phase = m_nBlink++;
    CSymAttText* att = AskedAt(m_nIndex);
    if (phase == 2) {
        Draw(att, 2, kModeErase);
        if (att != nullptr)
            att->m_nHighlight = 0;
    } else if (phase == 3) {
        m_nBlink = 0;
        Draw(att, 1, kModeErase);
    }
}

// Closes with IDOK from whichever attribute is current, without visiting those after it.
void CSymAttEditDialog::OnComplete()
{
    OnOK();
}

void CSymAttEditDialog::OnOK()
{
    Commit();
    EndDialog(IDOK);
}

void CSymAttEditDialog::OnCancel()
{
    if (m_pSymbol != nullptr) {
        if (CSymAttText* att = AskedAt(m_nIndex)) {
            // Takes the highlight off the view while the edited attribute still exists; the loop
            // below deletes it.
            Draw(att, 2, kModeErase);
            att->m_nHighlight = 0;
        }
        int& colour = TheProgramSettings().disp.seldataChangecoloer;
        const int saved = colour;
        colour = 0;
        SendDraw(kModeErase);
        colour = saved;
        // The symbol's attribute objects are replaced, not rewritten, so pointers to the old ones
        // are invalid afterwards. Ownership of the copies passes to the symbol.
        while (!m_pSymbol->m_AttList.IsEmpty())
            delete static_cast<CSymAttText*>(m_pSymbol->m_AttList.RemoveHead());
        while (!m_backup.IsEmpty())
            m_pSymbol->m_AttList.AddTail(m_backup.RemoveHead());
        SendDraw(kModeDraw);
    }
    EndDialog(IDCANCEL);
}

void CSymAttEditDialog::OnDestroy()
{
    // The combo boxes must leave before the base handler and the destruction of child windows, or
    // they would be destroyed along with the dialog.
    KillTimer(kBlinkTimer);
    ReturnCombos();
    CRect r;
    GetWindowRect(&r);
    if (CWinApp* app = AfxGetApp(); app != nullptr && m_bOpened) {
        app->WriteProfileInt(L"SYMATTEDITDLG", L"POS_X", r.left);
        app->WriteProfileInt(L"SYMATTEDITDLG", L"POS_Y", r.top);
    }
    CDialog::OnDestroy();
}
