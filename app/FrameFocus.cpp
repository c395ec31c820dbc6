/*
 * Holds the main frame's tests of where the keyboard focus is, together with helpers for its bars:
 * popup positions, the circuit grid question and the filling of the parts combo. The focus tests
 * ask Windows for the focus window and compare handles with the bars' controls, so they depend on
 * m_pBars and on windows that may not exist yet. The parts combo is filled from the shared
 * classification list, whose parts it refers to by pointer.
 */
#include "app/FrameFocus.h"
#include "exchange/ComplexSearchDialog.h"

#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/MainFrameServices.h"
#include "view/SnapModes.h"
#include "commands/CommandHost.h"
#include "common/KubunParts.h"
#include "common/SymParts.h"
#include "common/SymPartsKubun.h"
#include "controls/ProgressDialog.h"
#include "platform/afx/View.h"
#include "platform/core/ObList.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"

namespace {

constexpr UINT kViewCircuitGridQuery = 33162;
constexpr UINT kDecideButton = 32909;
constexpr UINT IDS_LOADING_PARTS = 25564;

// The window itself or one of its direct children.
bool FocusInside(const CWnd& window, HWND focus)
{
    const HWND self = window.GetSafeHwnd();
    // Both handles must be non-null: GetParent of a top-level window can be null and would
    // otherwise equal a window not yet created. Deeper descendants do not count here, unlike with
    // IsChild.
    return self != nullptr && focus != nullptr && (focus == self || ::GetParent(focus) == self);
}

// Without the null test, no focus at all would match a control that has no window.
bool FocusIs(const CWnd& window, HWND focus) { return focus != nullptr && window.GetSafeHwnd() == focus; }

}  // namespace

CObList& KvPartsClassList()
{
    // Created on the first call and shared by all callers; the list holds pointers and does not
    // delete the objects behind them.
    static CObList list;
    return list;
}

BOOL CMainFrame::IsStyleBarControl(CWnd* window) const
{
    if (window == nullptr || m_pBars == nullptr)
        return FALSE;
    // Handles are compared, not CWnd addresses, so another wrapper object for the same window is
    // recognised too.
    const HWND h = window->GetSafeHwnd();
    for (const CWnd* bar : {static_cast<const CWnd*>(&m_pBars->m_wndStyleBar), static_cast<const CWnd*>(&m_pBars->m_wndPageBar),
                            static_cast<const CWnd*>(&m_pBars->m_wndLayerBar), static_cast<const CWnd*>(&m_pBars->m_wndCircuitBar),
                            static_cast<const CWnd*>(&m_pBars->m_wndFontBar)})
        if (h != nullptr && bar->GetSafeHwnd() == h)
            return TRUE;
    return FALSE;
}

BOOL CMainFrame::IsFocusInProjectTree() const
{
    const HWND focus = ::GetFocus();
    if (focus == nullptr || m_pBars == nullptr || m_pBars->m_wndProjectBar.GetSafeHwnd() == nullptr)
        return FALSE;
    // IsChild accepts any depth below the bar but not the bar itself.
    if (!::IsChild(m_pBars->m_wndProjectBar.GetSafeHwnd(), focus))
        return FALSE;
    wchar_t name[64] = {};
    ::GetClassName(focus, name, 64);
    // The class name narrows it to the tree control: the edit box open while a label is renamed is
    // of another class and gives FALSE.
    return CString(name).CompareNoCase(L"SysTreeView32") == 0 ? TRUE : FALSE;
}

BOOL CMainFrame::IsFocusInStatusInputs() const
{
    const HWND focus = ::GetFocus();
    for (const CNumEdit& field : m_wndStatusBar.m_wndInput.m_wndFields)
        if (FocusIs(field, focus))
            return TRUE;
    return FALSE;
}

// The tests run in turn and the first hit answers TRUE. Some do not look at the focus window
// itself: a dropped layer list counts wherever the focus is, and the tool window goes by its own
// flag.
BOOL CMainFrame::IsFocusInFrameControl() const
{
    const HWND focus = ::GetFocus();
    if (m_pBars == nullptr)
        return FALSE;
    const CToolBarControls& c = m_pBars->m_controls;
    // 1. the snap buttons, wherever they stand
    if (focus != nullptr) {
        const UINT id = static_cast<UINT>(::GetDlgCtrlID(focus));
        const HWND parent = ::GetParent(focus);
        const bool onSnapHost = parent != nullptr && (parent == m_pBars->m_wndSnapBar.GetSafeHwnd() ||
                                                      parent == m_wndStatusBar.GetSafeHwnd());
        // The decide button is tested apart from the snap modes' table, so it counts whether or
        // not the table lists it.
        bool snapButton = id == kDecideButton;
        for (const KvSnapModeSpec& spec : CSnapModes::kSpecs)
            snapButton = snapButton || spec.button == id;
        // The id alone is not enough, since another window could use the same number; the parent
        // must be the snap bar or the status bar.
        if (onSnapHost && snapButton)
            return TRUE;
    }
    // 2. the layer list dropped down
    if (m_bCreated && c.m_wndLayerCombo.GetSafeHwnd() != nullptr && c.m_wndLayerCombo.IsDropListVisible())
        return TRUE;
    // 3. the attribute combos
    if (FocusIs(c.m_wndColorCombo, focus) || FocusIs(c.m_wndStyleCombo, focus) || FocusIs(c.m_wndWidthCombo, focus) ||
        FocusIs(c.m_wndFontCombo, focus) || c.m_wndSizeCombo.HasFocus() || c.m_wndAngleCombo.HasFocus())
        return TRUE;
    // 4. the origin combo, and the symbol list's inputs, combos and buttons
    // (its cells carry no control id and never hold the keys)
    if (FocusIs(c.m_wndTextOrgCombo, focus))
        return TRUE;
    if (focus != nullptr && m_pBars->m_wndSymbolBar.GetSafeHwnd() != nullptr &&
        ::GetParent(focus) == m_pBars->m_wndSymbolBar.GetSafeHwnd() && ::GetDlgCtrlID(focus) != 0)
        return TRUE;
    // 5. phase, page combo and page input
    if (FocusIs(c.m_wndPhaseCombo, focus) || FocusIs(c.m_wndPageCombo, focus) || FocusIs(c.m_wndPageInput, focus))
        return TRUE;
    // 6, 7. the modeless tool dialogs
    for (const CWnd* dialog : m_pToolDialogs) {
        // Slots may be null and dialogs may be hidden; both are passed over before the focus is
        // compared.
        if (dialog != nullptr && dialog->GetSafeHwnd() != nullptr && dialog->IsWindowVisible() &&
            FocusInside(*dialog, focus))
            return TRUE;
    }
    // This dialog is asked itself, through IsFocusWithin, instead of by the direct-child test used
    // for the tool dialogs.
    if (const CComplexSearchDialog* search = KvComplexSearchDialog();
        search != nullptr && search->GetSafeHwnd() != nullptr && search->IsWindowVisible() && search->IsFocusWithin())
        return TRUE;
    // 8. the symbol preview
    if (m_pSymbolPreview != nullptr && m_pSymbolPreview->GetSafeHwnd() != nullptr &&
        m_pSymbolPreview->IsWindowVisible() && FocusIs(*m_pSymbolPreview, focus))
        return TRUE;
    // 9. the count-up check boxes (the symbol list's further controls are
    // answered with test 4)
    if (c.IsCountupBarControlFocused())
        return TRUE;
    // 10. the registered tool window while it keeps the focus
    return m_pToolWindow != nullptr && m_pToolWindow->GetSafeHwnd() != nullptr && m_pToolWindow->IsWindowVisible() &&
                   m_bToolWindowFocus
               ? TRUE
               : FALSE;
}

// Has three answers: -1 without an active view, otherwise 0 or 1 from the view's reply to the
// query message.
int CMainFrame::ActiveViewCircuitGridAnswer() const
{
    CView* view = GetActiveChildView();
    if (view == nullptr)
        return -1;
    return view->SendMessage(kViewCircuitGridQuery) != 0 ? 1 : 0;
}

BOOL CMainFrame::CanSnapToCircuitGrid() const
{
    // The compare with 0 matters, because -1 for a missing view would pass as true. With the
    // setting off, the view is not asked at all.
    return TheProgramSettings().detect.cgridOnly != 0 && ActiveViewCircuitGridAnswer() > 0 ? TRUE : FALSE;
}

namespace {

void BarButtonPopupPoint(const CToolBar& bar, int index, CRect& rect)
{
    // A bar without a window leaves rect as the caller set it.
    if (bar.GetSafeHwnd() == nullptr)
        return;
    // The button's rectangle is in client coordinates; adding the screen position of the client
    // origin makes it a screen rectangle. For a docked bar with its origin at (100, 50), a button
    // at (40, 2) gives a corner at (150, 54), the shift of (10, 2) included.
    bar.GetItemRect(index, &rect);
    CPoint origin(0, 0);
    bar.ClientToScreen(&origin);
    const CPoint shift = bar.IsFloating() ? CPoint(3, 11) : CPoint(10, 2);
    rect.OffsetRect(origin.x + shift.x, origin.y + shift.y);
}

}  // namespace

void CMainFrame::GetBarButtonPopupPoint(int index, CRect& rect) const
{
    if (m_pBars != nullptr)
        BarButtonPopupPoint(m_pBars->m_wndCommandBar, index, rect);
}

void CMainFrame::GetCircuitBarButtonPopupPoint(int index, CRect& rect) const
{
    if (m_pBars != nullptr)
        BarButtonPopupPoint(m_pBars->m_wndCircuitBar, index, rect);
}

void CMainFrame::RestoreBarComboSelections()
{
    // The shapes the select command took from its picked connect lines,
    // while its flag says they are the selection's.
    const CommandViewState& picked = TheCommandViewState();
    // While the flag is 0 the shapes do not belong to the selection, and the combos keep what they
    // show.
    if (picked.endShapeActsOnSelection == 0 || m_pBars == nullptr)
        return;
    m_pBars->m_controls.m_wndCrossPointCombo1.SetCurSel(picked.lineStartShape);
    m_pBars->m_controls.m_wndCrossPointCombo2.SetCurSel(picked.lineEndShape);
}

int CMainFrame::FillPartsCombo(CWnd* owner)
{
    // The part count only sizes the progress bar; which parts are added follows from the list.
    return FillPartsComboFrom(m_wndPartsCombo, KvPartsClassList(), TheKubunPartCounters().parts, owner);
}

int CMainFrame::FillPartsComboFrom(CComboBox& combo, const CObList& classes, long partCount, CWnd* owner,
                                   BOOL withProgress)
{
    // Emptied before the setting is read, so switching the setting off leaves an empty combo, and
    // the result is still 1.
    combo.ResetContent();
    if (TheProgramSettings().config.speccombo == 0)
        return 1;
    // Stops a repaint for each added name. It must be paired with the SetRedraw(TRUE) at the end,
    // so a new early return in between would leave the combo frozen.
    combo.SetRedraw(FALSE);
    CWaitCursor wait;
    CProgressDialog progress;
    // The window is optional: when it is not wanted or cannot be created, the filling goes on
    // without it.
    const BOOL shown = withProgress && progress.Create(owner);
    if (shown) {
        progress.SetRange(0, static_cast<int>(partCount));
        progress.SetStep(1);
        progress.HideCancelButton();
        CString status;
        status.LoadString(IDS_LOADING_PARTS);
        progress.SetStatus(status);
    }
    for (POSITION pos = classes.GetHeadPosition(); pos != nullptr;) {
        // Objects of another class give null and are skipped, here and for the members below.
        auto* kubun = dynamic_cast<CSymPartsKubun*>(classes.GetNext(pos));
        if (kubun == nullptr)
            continue;
        for (POSITION p = kubun->m_Members.GetHeadPosition(); p != nullptr;) {
            auto* part = dynamic_cast<CSymParts*>(kubun->m_Members.GetNext(p));
            if (part == nullptr)
                continue;
            // Stepped before the test for repeats, because the range counts parts and not the
            // names that end up in the combo.
            if (shown)
                progress.StepIt();
            // A quick first test: without a match in any case the name is new and the slow loop is
            // spared. With AB1 listed, ab1 is found here but differs in the loop and is added; a
            // second AB1 is dropped.
            if (combo.FindStringExact(-1, part->m_strName) != CB_ERR) {
                // The combo's exact search ignores case: only the same text is a repeat.
                bool same = false;
                for (int i = 0, n = combo.GetCount(); i < n && !same; ++i) {
                    CString text;
                    combo.GetLBText(i, text);
                    same = text == part->m_strName;
                }
                if (same)
                    continue;
            }
            const int at = combo.AddString(part->m_strName);
            // Uses the index AddString returned, since a sorted combo may insert anywhere. The
            // combo keeps a bare pointer to the first part of that name, so parts must not be
            // deleted while their entries are in use.
            combo.SetItemDataPtr(at, part);
        }
    }
    if (shown)
        progress.DestroyWindow();
    combo.SetRedraw(TRUE);
    return 1;
}

// Gives other windows the dropped-down state of the layer list by message, with 0 as long as the
// bars or the combo do not exist.
LRESULT CMainFrame::OnIsLayerListOpen(WPARAM, LPARAM)
{
    if (!m_bCreated || m_pBars == nullptr)
        return 0;
    const CComboBoxLayer& combo = m_pBars->m_controls.m_wndLayerCombo;
    return combo.GetSafeHwnd() != nullptr && combo.IsDropListVisible() ? 1 : 0;
}
