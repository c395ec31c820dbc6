// The corner join's pattern dialogs.

#include "commands/CornerPatternDialogs.h"

#include "commands/CornerJoin.h"
#include "common/TextSearch.h"
#include "platform/core/WideCrt.h"
#include "platform/win/DataExchange.h"
#include "platform/win/ListBox.h"
#include "platform/win/SpinButtonCtrl.h"
#include "platform/win/WinApi.h"
#include "platform/afx/View.h"

// The template decides which message the view gets. Any template other than the radius and length
// ones previews as a plain connection.
CCombinePatternDialog::CCombinePatternDialog(int count, CView* view, CWnd* parent, UINT templateId)
    : CDialog(templateId, parent), m_nCount(count), m_pTarget(view)
{
    m_nMessage = templateId == IDD_COMBINE_R_PATTERN   ? kJoinArcPatternMessage
                 : templateId == IDD_COMBINE_C_PATTERN ? kJoinCutPatternMessage
                                                       : kJoinConnectPatternMessage;
}

BOOL CCombinePatternDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString word;
    word.LoadString(IDS_COMBINE_PATTERN);
    // The position in the list is used as the pattern index, so the items must stay in this order.
    // The shown numbers start at 1: the item ending in 1 is pattern 0.
    for (int i = 1; i <= m_nCount; ++i) {
        CString item;
        item.Format(L"%s%d", static_cast<const wchar_t*>(word), i);
        SendDlgItemMessage(IDC_COMBINE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(item)));
    }
    // Selecting by message raises no LBN_SELCHANGE, so this alone starts no preview.
    SendDlgItemMessage(IDC_COMBINE_LIST, LB_SETCURSEL, 0);
    return TRUE;
}

// LB_GETCURSEL answers LB_ERR, which is -1, when nothing is selected, so a missing list and an
// empty selection look alike to callers.
int CCombinePatternDialog::CurrentPattern() const
{
    if (GetDlgItem(IDC_COMBINE_LIST) == nullptr) {
        return -1;
    }
    return static_cast<int>(SendDlgItemMessage(IDC_COMBINE_LIST, LB_GETCURSEL));
}

// SendMessage returns only after the view has handled the pattern. Without a view window the join
// is changed directly and nothing is redrawn from here.
void CCombinePatternDialog::PreviewPattern(int index)
{
    // The view takes the shown pattern off the screen before it changes the
    // pieces: changed here first, the old pieces would stay painted.
    if (m_pTarget != nullptr && m_pTarget->GetSafeHwnd() != nullptr) {
        m_pTarget->SendMessage(m_nMessage, static_cast<WPARAM>(index), 0);
    } else {
        TheCornerJoin().Preview(index);
    }
}

BOOL CCombinePatternDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_COMBINE_LIST && HIWORD(wParam) == LBN_SELCHANGE) {
        const int index = CurrentPattern();
        if (index >= 0) {
            PreviewPattern(index);
        }
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

CCombineValuePatternDialog::CCombineValuePatternDialog(UINT templateId, int count, CView* view, double value,
                                                       CWnd* parent)
    : CCombinePatternDialog(count, view, parent, templateId), m_dValue(value)
{
    const bool radius = templateId == IDD_COMBINE_R_PATTERN;
    m_nEdit = radius ? IDC_COMBINE_RADIUS : IDC_COMBINE_LENGTH;
    m_nSpin = radius ? IDC_COMBINE_RADIUS_SPIN : IDC_COMBINE_LENGTH_SPIN;
}

// The range check follows the exchange of the same control, since a failed check returns the focus
// to the control exchanged last. It is narrower than the preview's: 0.5 is previewed while typing
// but refused here.
void CCombineValuePatternDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, static_cast<int>(m_nEdit), m_dValue);
    DDV_MinMaxDouble(pDX, m_dValue, kJoinValueMin, kJoinValueMax);
}

BOOL CCombineValuePatternDialog::OnInitDialog()
{
    CCombinePatternDialog::OnInitDialog();
    SendDlgItemMessage(static_cast<int>(m_nSpin), UDM_SETRANGE32, static_cast<WPARAM>(kJoinValueMin),
                       static_cast<LPARAM>(kJoinValueMax));
    // With no pattern to choose from, the list is disabled, but the value can still be typed and
    // goes out with index 0.
    if (m_nCount == 0) {
        if (CWnd* list = GetDlgItem(IDC_COMBINE_LIST)) {
            list->EnableWindow(FALSE);
        }
    }
    // Shows the first pattern with the starting value as soon as the dialog opens, as no
    // notification has asked for it.
    OnValueChange();
    return TRUE;
}

BOOL CCombineValuePatternDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // EN_UPDATE arrives when the edit's text has already changed, so the new text can be read at
    // once. A new list choice takes the same path, not the base class's, so the value is read
    // again with it.
    if ((LOWORD(wParam) == m_nEdit && HIWORD(wParam) == EN_UPDATE) ||
        (LOWORD(wParam) == IDC_COMBINE_LIST && HIWORD(wParam) == LBN_SELCHANGE)) {
        OnValueChange();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

void CCombineValuePatternDialog::OnValueChange()
{
    const int index = CurrentPattern();
    CString text;
    GetDlgItemText(static_cast<int>(m_nEdit), text);
    if (CWnd* spin = GetDlgItem(static_cast<int>(m_nSpin))) {
        spin->EnableWindow(IsNumericText(text, FALSE) ? TRUE : FALSE);
    }
    // _wtof reads a leading number and gives 0 when there is none. An empty edit therefore stops
    // at the check below and leaves the last preview standing, while "12abc" counts as 12.
    const double value = _wtof(text);
    if (!IsJoinValueValid(value)) {
        return;
    }
    m_dValue = value;
    // The value must be stored before the preview is asked for, because CCornerJoin::Preview takes
    // the radius or length from these shared values and not from the dialog.
    if (m_nMessage == kJoinArcPatternMessage) {
        TheCornerJoinValues().lastRadius = value;
    } else {
        TheCornerJoinValues().lastLength = value;
    }
    PreviewPattern(index < 0 ? 0 : index);
}

namespace {

// The join was asked for in the view: when the dialog leaves the keyboard
// with no window, it goes back to the view, so that Undo and ESC reach it.
int GiveKeysBackToView(CView* view, INT_PTR result)
{
    if (::GetFocus() == nullptr && view != nullptr && view->GetSafeHwnd() != nullptr) {
        view->SetFocus();
    }
    return static_cast<int>(result);
}

}   // namespace

// The view is both the parent and the preview target. The value dialogs open with the last radius
// or length, and any kind other than arc or cut gets the plain list.
int RunCornerJoinDialogs(CView* view, int kind, int patterns)
{
    if (kind == kJoinArc) {
        CCombineRPatternDialog dialog(patterns, view, TheCornerJoinValues().lastRadius, view);
        return GiveKeysBackToView(view, dialog.DoModal());
    }
    if (kind == kJoinCut) {
        CCombineCPatternDialog dialog(patterns, view, TheCornerJoinValues().lastLength, view);
        return GiveKeysBackToView(view, dialog.DoModal());
    }
    CCombinePatternDialog dialog(patterns, view, view);
    return GiveKeysBackToView(view, dialog.DoModal());
}
