/*
 * Creates the controls that sit in the tool bars (count-up check boxes, layer, colour, line style
 * and width boxes, and the two cross-point shape boxes) and keeps them in step with the program's
 * current drawing attributes. The Create functions place each control on its slot and, where the
 * settings say so, restore the choice remembered in the profile; SaveRemembered writes those
 * choices back. Afterwards the rest of the program reaches the boxes through OnFrameMessage, which
 * sets or reads their selection. A changed shape box goes on to CrossPointChanged, which updates
 * either the picked lines or the stored shapes.
 */
#include "app/StyleBar.h"

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "commands/CommandHost.h"
#include "commands/PDFuncManager.h"
#include "common/AppShell.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/ToolBar.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/DeferredWrites.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/SubclassWnd.h"
#include "platform/win/WinApi.h"
#include "settings/LayerTable.h"

// These three arrays run in parallel: entry i gives the id, the bar slot and the text of check box
// i. Their length must match the loop in CreateCountupBarControls.
const UINT CToolBarControls::kCountupIds[7] = {33747, 33748, 33749, 33751, 33756, 33757, 33759};
const int CToolBarControls::kCountupSlots[7] = {0, 1, 2, 5, 8, 9, 11};
const UINT CToolBarControls::kCountupTexts[7] = {25457, 25458, 24427, 25459, 25460, 25461, 25462};

namespace {
// Held as a local static so that it is built at its first use, however early in start-up that
// comes.
std::function<void(int&, int&)>& CommandQuery()
{
    static std::function<void(int&, int&)> query;
    return query;
}

double ScreenScale() { return KvAppShell().GetScreenScale(); }

constexpr DWORD kOwnerDrawnList = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWNLIST |
                                  CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
}  // namespace


// The query is shared by the whole program, not kept per object. CrossPointChanged tests for an
// empty one, so it may be left unset.
void CToolBarControls::SetCommandQuery(std::function<void(int& type, int& kind)> query)
{
    CommandQuery() = std::move(query);
}

const std::function<void(int& type, int& kind)>& CToolBarControls::GetCommandQuery() { return CommandQuery(); }

CToolBarControls::CToolBarControls(CMainFrame& frame) : m_frame(frame) {}
CToolBarControls::~CToolBarControls() = default;

// Folds the indices 0 to 8 of the long style list onto the 0 to 5 of the short one: 0 to 3 stay, 4
// becomes 3, 5 and 6 become 4, 7 and 8 become 5. Other values, -1 among them, pass unchanged.
int CToolBarControls::ShortStyleIndex(int index)
{
    switch (index) {
    case 4:
        return 3;
    case 5:
    case 6:
        return 4;
    case 7:
    case 8:
        return 5;
    default:
        return index;
    }
}

// Tells the caller whether a saved choice must be applied. With keep off, remembered is not
// touched. A saved 0 is remembered but returns FALSE, so box and current attribute stay as they
// are; a saved 3 is remembered and returns TRUE.
BOOL CToolBarControls::RestoreIndex(BOOL keep, int saved, int& remembered)
{
    if (!keep)
        return FALSE;
    remembered = saved;
    return saved != 0;
}

int CToolBarControls::CrossPointGroup(int funcType, int funcKind)
{
    // The electric-circuit commands are of type 12; kind 1 draws power
    // lines, kinds 2 and 3 the OR branches.
    if (funcType != 12)
        return 0;
    if (funcKind == 1)
        return 1;
    if (funcKind == 2 || funcKind == 3)
        return 2;
    return 0;
}

void CToolBarControls::StoreCrossPointShape(CProgramSettings::PhaseLines& lines, int group, int phase, BOOL start,
                                            int shape)
{
    // Phases count from 1 and the arrays from 0, so phase 3 writes element 2, and any phase
    // outside 1 to 4 would miss the arrays. A shape of -1 means that the box has no selection or
    // no window.
    if (phase < 1 || phase > 4 || shape < 0)
        return;
    const int n = phase - 1;
    switch (group) {
    case 1:
        (start ? lines.powerSShape : lines.powerEShape)[n] = shape;
        break;
    case 2:
        (start ? lines.orSShape : lines.orEShape)[n] = shape;
        break;
    default:
        (start ? lines.sShape : lines.eShape)[n] = shape;
        break;
    }
}

BOOL CToolBarControls::CreateCountupBarControls(CToolBar& bar)
{
    LOGFONT lf{};
    CFont* barFont = bar.GetFont();
    // Takes a copy of the bar's font, or the stock GUI font when the bar has none or the copy
    // fails. It is a member because SetFont does not copy the font, which must live as long as the
    // boxes.
    if (barFont == nullptr || barFont->GetLogFont(&lf) == 0 || !m_fontCountup.CreateFontIndirect(&lf))
        m_fontCountup.CreateStockObject(DEFAULT_GUI_FONT);
    CClientDC dc(&m_frame);
    // The texts must be measured in the font the boxes will use, or the widths would not fit.
    CFont* old = dc.SelectObject(&m_fontCountup);
    BOOL ok = TRUE;
    for (int i = 0; i < 7 && ok; ++i) {
        CString text;
        text.LoadString(kCountupTexts[i]);
        const CSize extent = dc.GetTextExtent(text);
        // The text height is added as room for the check square: a text of 60 by 13 gives 60 + 13
        // + 5 = 78.
        const int width = extent.cx + extent.cy + 5;
        CButton& box = m_wndCountupChecks[i];
        // BS_CHECKBOX does not toggle by itself on a click; the program has to set the check mark.
        if (!box.Create(text, WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(0, 0, width, 22), &bar, kCountupIds[i])) {
            ok = FALSE;
            break;
        }
        box.SetFont(&m_fontCountup);
        PlaceOnSlot(bar, kCountupSlots[i], box, width, 0);
    }
    // A failed Create breaks out of the loop instead of returning, so this line is reached then
    // too and the member font never stays selected in the DC.
    dc.SelectObject(old);
    return ok;
}

BOOL CToolBarControls::IsCountupBarControlFocused() const
{
    const HWND focus = ::GetFocus();
    // A box not yet created has a null handle, which would equal a null focus without the first
    // test.
    for (const CButton& box : m_wndCountupChecks)
        if (focus != nullptr && box.GetSafeHwnd() == focus)
            return TRUE;
    return FALSE;
}

BOOL CToolBarControls::CreateLayerBarControls(CToolBar& bar, int slot)
{
    // The rows draw the display, lock and print switches from these
    // pictures; without them the switches are clickable but unseen.
    CLayerTable::LoadLayerStateBitmaps();
    if (!m_wndLayerCombo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE, CRect(0, 0, 220, 20),
                                &bar, IDC_LAYER_COMBO))
        return FALSE;
    // The layer table comes with the combo: from its file, or the defaults written out.
    if (m_frame.Layers().IsEmpty())
        m_frame.LoadOrCreateLayerTable();
    m_wndLayerCombo.SetNotifyWindow(&m_frame);
    m_wndLayerCombo.SetLayerList(&m_frame.Layers());
    CRect client;
    m_wndLayerCombo.GetClientRect(&client);
    m_wndLayerCombo.CreateDropList(client.Width(), 300);
    // Static, so the offsets hold for every box of this class and not just this one.
    CComboBoxLayer::SetItemDrawOffsets(0, 2);
    PlaceOnSlot(bar, slot, m_wndLayerCombo, client.Width() + 5, 1);

    const CProgramSettings& settings = TheProgramSettings();
    if (settings.layer.keep != 0) {
        // Without an application object or a stored value this yields 0, the same as nothing to
        // restore.
        const int saved = AfxGetApp() != nullptr ? AfxGetApp()->GetProfileInt(L"LAYER", L"INDEX", 0) : 0;
        m_frame.m_nCurrentLayerIndex = saved;
        // The list position doubles as the layer number given to the entities. For 0 the frame's
        // index is set, but the box and the entities' current layer are left alone.
        if (saved != 0) {
            m_wndLayerCombo.SetCurSel(saved);
            CEntity::SetCurrentLayer(static_cast<WORD>(saved));
        }
    }
    return TRUE;
}

// A box that cannot be created is passed over and the result is still TRUE, so the restoring part
// below has to test each window before using it.
BOOL CToolBarControls::CreateStyleBarControls(CToolBar& bar)
{
    const double s = ScreenScale();
    const int colorWidth = ColorComboWidth(s);
    const int styleWidth = StyleComboWidth(s);
    const int widthWidth = WidthComboWidth(s, IsJapaneseResources());
    if (m_wndColorCombo.Create(kOwnerDrawnList, CRect(0, 0, colorWidth, 320), &bar, IDC_COLOR_COMBO)) {
        m_wndColorCombo.LoadColors();
        // Index -1 addresses the closed box's own field, not the rows of the list.
        m_wndColorCombo.SetItemHeight(-1, static_cast<UINT>(Scaled(14, s)));
        PlaceOnSlot(bar, 2, m_wndColorCombo, colorWidth + 3, 1);
    }
    if (m_wndStyleCombo.Create(kOwnerDrawnList, CRect(0, 0, styleWidth, 320), &bar, IDC_STYLE_COMBO)) {
        m_wndStyleCombo.Initialize();
        PlaceOnSlot(bar, 3, m_wndStyleCombo, styleWidth + 3, 1);
    }
    if (m_wndWidthCombo.Create(kOwnerDrawnList, CRect(0, 0, widthWidth, 320), &bar, IDC_WIDTH_COMBO)) {
        m_wndWidthCombo.Initialize();
        PlaceOnSlot(bar, 4, m_wndWidthCombo, widthWidth + 3, 1);
    }

    const BOOL keep = TheProgramSettings().style.keep != 0;
    CWinApp* app = AfxGetApp();
    const auto saved = [app](LPCTSTR key) { return app != nullptr ? app->GetProfileInt(L"STYLE", key, 0) : 0; };
    // RestoreIndex stands first on purpose: the remembered index is taken over even when the box
    // is missing, so SaveRemembered writes it back and does not lose it.
    if (RestoreIndex(keep, saved(L"COLOR"), m_nColorIndex) && m_wndColorCombo.GetSafeHwnd() != nullptr) {
        m_wndColorCombo.SetCurSel(m_nColorIndex);
        CEntity::SetCurrentColor(m_wndColorCombo.GetSelectedColor());
        CEntity::SetCurrentColorByLayer(FALSE);
    }
    if (RestoreIndex(keep, saved(L"STYLE"), m_nStyleIndex) && m_wndStyleCombo.GetSafeHwnd() != nullptr) {
        m_wndStyleCombo.SetCurSel(m_nStyleIndex);
        // The entities take the style value stored as item data, not the position in the list. The
        // width box below works the same way.
        CEntity::SetCurrentLst(static_cast<WORD>(m_wndStyleCombo.GetItemData(m_nStyleIndex)));
        CEntity::SetCurrentLstByLayer(FALSE);
    }
    if (RestoreIndex(keep, saved(L"WIDTH"), m_nWidthIndex) && m_wndWidthCombo.GetSafeHwnd() != nullptr) {
        m_wndWidthCombo.SetCurSel(m_nWidthIndex);
        CEntity::SetCurrentPen(static_cast<WORD>(m_wndWidthCombo.GetItemData(m_nWidthIndex)));
        CEntity::SetCurrentPenByLayer(FALSE);
    }
    return TRUE;
}

BOOL CToolBarControls::CreateIntersectionBarControls(CToolBar& bar)
{
    // Stored before the boxes are made, so the messages that show or query the bar work even if a
    // box fails.
    m_pIntersectionBar = &bar;
    const int width = CrossPointComboWidth(IsJapaneseResources());
    CCrossPointCombo* combos[2] = {&m_wndCrossPointCombo1, &m_wndCrossPointCombo2};
    const UINT ids[2] = {IDC_CROSSPOINT_START, IDC_CROSSPOINT_END};
    const int slots[2] = {1, 3};
    for (int k = 0; k < 2; ++k) {
        CCrossPointCombo& combo = *combos[k];
        if (!combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWNLIST, CRect(0, 0, width, 320),
                          &bar, ids[k]))
            return FALSE;
        combo.Fill();
        combo.SetNotify(1);
        PlaceOnSlot(bar, slots[k], combo, width + 3, 1);
    }
    return TRUE;
}

// Uses the same sections and keys that the Create functions read. The values are written whatever
// the keep settings say; those matter only when reading.
void CToolBarControls::SaveRemembered() const
{
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return;
    CDeferredWrites batch;  // one replacement of the profile for the four values
    app->WriteProfileInt(L"STYLE", L"COLOR", m_nColorIndex);
    app->WriteProfileInt(L"STYLE", L"STYLE", m_nStyleIndex);
    app->WriteProfileInt(L"STYLE", L"WIDTH", m_nWidthIndex);
    app->WriteProfileInt(L"LAYER", L"INDEX", m_frame.m_nCurrentLayerIndex);
}

void CToolBarControls::CrossPointChanged(HWND combo)
{
    // A box without a window counts as -1, which StoreCrossPointShape ignores.
    const int s1 = m_wndCrossPointCombo1.GetSafeHwnd() != nullptr ? m_wndCrossPointCombo1.GetCurSel() : -1;
    const int s2 = m_wndCrossPointCombo2.GetSafeHwnd() != nullptr ? m_wndCrossPointCombo2.GetCurSel() : -1;
    const BOOL start = combo == m_wndCrossPointCombo1.GetSafeHwnd();
    if (!start && combo != m_wndCrossPointCombo2.GetSafeHwnd())
        return;
    // While the boxes show the picked connect lines' shapes, a choice goes
    // to those lines.
    const CommandViewState& picked = TheCommandViewState();
    if (picked.endShapeActsOnSelection != 0 && m_frame.GetActiveChildView() != nullptr &&
        (CPDFuncManager::GetFuncType() == 0 || CPDFuncManager::GetInterruptType() == 1) &&
        CPDFuncManager::HasSelection() != 0) {
        // Both shapes are handed over, whichever box changed, and the stored settings stay
        // untouched.
        CPDFuncManager::SetEndPointState(picked.lineStartState, picked.lineEndState, s1, s2);
        return;
    }
    // Without a query both stay 0, which leads to the ordinary line shapes.
    int type = 0, kind = 0;
    if (CommandQuery())
        CommandQuery()(type, kind);
    CProgramSettings& settings = TheProgramSettings();
    // With type 12, kind 1, phase 3 and shape 2 chosen in the start box, powerSShape[2] becomes 2.
    StoreCrossPointShape(settings.phaseLines, CrossPointGroup(type, kind), settings.circuit.phase, start,
                         start ? s1 : s2);
}

// TRUE means the message was handled, and result then carries the answer; it is cleared first, so
// cases that do not set it answer 0.
BOOL CToolBarControls::OnFrameMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    result = 0;
    switch (msg) {
    case FM_SETLAYERINDEX:
        m_wndLayerCombo.SetCurSel(static_cast<int>(w));
        // SetCurSel sends no change notice of its own, so the command is sent by hand. SendMessage
        // returns only after its handler has run, and the handler already sees the new selection.
        m_frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_LAYER_CHANGED, 0), 0);
        // Read back from the box instead of copied from w, because an index outside the list
        // leaves nothing selected.
        m_frame.m_nCurrentLayerIndex = m_wndLayerCombo.GetCurSel();
        result = 1;
        return TRUE;
    case FM_SETCOLOR:
        // lParam tells how to read wParam: nonzero means a list index, zero means a colour value,
        // with -1 clearing the selection.
        if (l != 0) {
            m_wndColorCombo.SetCurSel(static_cast<int>(w));
        } else if (static_cast<int>(w) == -1) {
            m_wndColorCombo.SetCurSel(-1);
        } else {
            // A colour the list lacks: "Others" carries it.
            m_wndColorCombo.SelectColorOrOthers(static_cast<COLORREF>(w));
        }
        m_nColorIndex = m_wndColorCombo.GetCurSel();
        result = 1;
        return TRUE;
    // Changes the box and the remembered index only; the entities' current style is left to
    // FM_APPLYSTYLEINDEX.
    case FM_SETSTYLEINDEX: {
        m_nStyleIndex = static_cast<int>(w);
        const CLentraxApp* app = dynamic_cast<const CLentraxApp*>(AfxGetApp());
        // Here the sender counts in the long list, so the index is folded before use.
        if (app != nullptr && app->m_nPlatformClass != 0)
            m_nStyleIndex = ShortStyleIndex(m_nStyleIndex);
        m_wndStyleCombo.SetCurSel(m_nStyleIndex);
        result = 1;
        return TRUE;
    }
    case FM_APPLYSTYLEINDEX:
        m_nStyleIndex = static_cast<int>(w);
        m_wndStyleCombo.SetCurSel(m_nStyleIndex);
        // GetItemData needs an existing row. An index outside the list is still remembered, but
        // the current style does not change.
        if (m_nStyleIndex >= 0 && m_nStyleIndex < m_wndStyleCombo.GetCount())
            CEntity::SetCurrentLst(static_cast<WORD>(m_wndStyleCombo.GetItemData(m_nStyleIndex)));
        result = 1;
        return TRUE;
    case FM_SETWIDTHINDEX:
        m_nWidthIndex = static_cast<int>(w);
        m_wndWidthCombo.SetCurSel(m_nWidthIndex);
        result = 1;
        return TRUE;
    // This and the next three queries answer -1 when nothing is selected.
    case FM_GETLAYERINDEX:
        result = m_wndLayerCombo.GetCurSel();
        return TRUE;
    case FM_GETCOLORINDEX:
        result = m_wndColorCombo.GetCurSel();
        return TRUE;
    case FM_GETSTYLEINDEX:
        result = m_wndStyleCombo.GetCurSel();
        return TRUE;
    case FM_GETWIDTHINDEX:
        result = m_wndWidthCombo.GetCurSel();
        return TRUE;
    case FM_CROSSPOINTCHANGED: {
        // The bar's shape combos name themselves; a window handle is taken too.
        HWND combo = reinterpret_cast<HWND>(w);
        // The object address is only compared, never followed, so a plain window handle in w does
        // no harm.
        if (w == reinterpret_cast<WPARAM>(&m_wndCrossPointCombo1))
            combo = m_wndCrossPointCombo1.GetSafeHwnd();
        else if (w == reinterpret_cast<WPARAM>(&m_wndCrossPointCombo2))
            combo = m_wndCrossPointCombo2.GetSafeHwnd();
        CrossPointChanged(combo);
        return TRUE;
    }
    case FM_ISINTERSECTIONBARVISIBLE:
        result = m_pIntersectionBar != nullptr && m_pIntersectionBar->IsVisible() ? 1 : 0;
        return TRUE;
    case FM_SHOWINTERSECTIONBAR:
        // Before the bar has been created the request is simply taken as handled. The last
        // argument lets the frame delay the new layout.
        if (m_pIntersectionBar != nullptr)
            m_frame.ShowControlBar(m_pIntersectionBar, w != 0, TRUE);
        return TRUE;
    default:
        // Messages not listed here go to the base class, whose return value and result are passed
        // on.
        return CBarSlotControls::OnFrameMessage(msg, w, l, result);
    }
}
