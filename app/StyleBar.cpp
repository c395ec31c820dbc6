#include "app/StyleBar.h"

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "commands/CommandHost.h"
#include "commands/PDFuncManager.h"
#include "common/AppShell.h"
#include "common/NumberText.h"
#include "outside/entcore/Entity.h"
#include "platform/afx/ToolBar.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/DeferredWrites.h"
#include "platform/gdi/DC.h"
#include "platform/win/ClientDC.h"
#include "platform/win/SubclassWnd.h"
#include "platform/win/WinApi.h"
#include "settings/LayerTable.h"

const UINT CToolBarControls::kCountupIds[7] = {33747, 33748, 33749, 33751, 33756, 33757, 33759};
const int CToolBarControls::kCountupSlots[7] = {0, 1, 2, 5, 8, 9, 11};
const UINT CToolBarControls::kCountupTexts[7] = {25457, 25458, 24427, 25459, 25460, 25461, 25462};

namespace {
std::function<void(int&, int&)>& CommandQuery()
{
    static std::function<void(int&, int&)> query;
    return query;
}

BOOL IsJapaneseResources() { return CLentraxApp::GetResourceLanguage() == 1; }

double ScreenScale() { return KvAppShell().GetScreenScale(); }

// The degree mark that follows an angle in the angle combo (half-width katakana ﾟ).
constexpr wchar_t kDegreeMark = L'\xFF9F';

constexpr DWORD kOwnerDrawnList = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWNLIST |
                                  CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
constexpr DWORD kOwnerDrawnEdit = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWN |
                                  CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
}  // namespace


void CToolBarControls::SetCommandQuery(std::function<void(int& type, int& kind)> query)
{
    CommandQuery() = std::move(query);
}

const std::function<void(int& type, int& kind)>& CToolBarControls::GetCommandQuery() { return CommandQuery(); }

CToolBarControls::CToolBarControls(CMainFrame& frame) : m_frame(frame) {}
CToolBarControls::~CToolBarControls() = default;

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

void CToolBarControls::PlaceOnSlot(CToolBar& bar, int slot, CWnd& control, int width, int dy)
{
    bar.SetButtonInfo(slot, static_cast<UINT>(control.GetDlgCtrlID()), TBBS_SEPARATOR, width);
    CRect item;
    bar.GetItemRect(slot, &item);
    control.SetWindowPos(nullptr, item.left, item.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL CToolBarControls::CreateCountupBarControls(CToolBar& bar)
{
    LOGFONT lf{};
    CFont* barFont = bar.GetFont();
    if (barFont == nullptr || barFont->GetLogFont(&lf) == 0 || !m_fontCountup.CreateFontIndirect(&lf))
        m_fontCountup.CreateStockObject(DEFAULT_GUI_FONT);
    CClientDC dc(&m_frame);
    CFont* old = dc.SelectObject(&m_fontCountup);
    BOOL ok = TRUE;
    for (int i = 0; i < 7 && ok; ++i) {
        CString text;
        text.LoadString(kCountupTexts[i]);
        const CSize extent = dc.GetTextExtent(text);
        const int width = extent.cx + extent.cy + 5;
        CButton& box = m_wndCountupChecks[i];
        if (!box.Create(text, WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(0, 0, width, 22), &bar, kCountupIds[i])) {
            ok = FALSE;
            break;
        }
        box.SetFont(&m_fontCountup);
        PlaceOnSlot(bar, kCountupSlots[i], box, width, 0);
    }
    dc.SelectObject(old);
    return ok;
}

BOOL CToolBarControls::IsCountupBarControlFocused() const
{
    const HWND focus = ::GetFocus();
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
    CComboBoxLayer::SetItemDrawOffsets(0, 2);
    PlaceOnSlot(bar, slot, m_wndLayerCombo, client.Width() + 5, 1);

    const CProgramSettings& settings = TheProgramSettings();
    if (settings.layer.keep != 0) {
        const int saved = AfxGetApp() != nullptr ? AfxGetApp()->GetProfileInt(L"LAYER", L"INDEX", 0) : 0;
        m_frame.m_nCurrentLayerIndex = saved;
        if (saved != 0) {
            m_wndLayerCombo.SetCurSel(saved);
            CEntity::SetCurrentLayer(static_cast<WORD>(saved));
        }
    }
    return TRUE;
}

BOOL CToolBarControls::CreateCircuitBarControls(CToolBar& bar)
{
    const double s = ScreenScale();
    const int width = PhaseComboWidth(s, IsJapaneseResources());
    if (!m_wndPhaseCombo.Create(kOwnerDrawnList, CRect(0, 0, width, 320), &bar, IDC_PHASE_COMBO))
        return FALSE;
    m_wndPhaseCombo.Initialize();
    static const UINT names[4] = {24319, 24320, 24321, 24886};
    for (UINT id : names) {
        CString text;
        text.LoadString(id);
        m_wndPhaseCombo.AddString(text);
    }
    const int phase = TheProgramSettings().circuit.phase;
    m_wndPhaseCombo.SetCurSel(phase >= 1 && phase <= 4 ? phase - 1 : 0);
    m_wndPhaseCombo.SetItemHeight(-1, static_cast<UINT>(Scaled(14, s)));
    PlaceOnSlot(bar, 4, m_wndPhaseCombo, width + 3, 1);
    return TRUE;
}

BOOL CToolBarControls::CreateStyleBarControls(CToolBar& bar)
{
    const double s = ScreenScale();
    const int colorWidth = ColorComboWidth(s);
    const int styleWidth = StyleComboWidth(s);
    const int widthWidth = WidthComboWidth(s, IsJapaneseResources());
    if (m_wndColorCombo.Create(kOwnerDrawnList, CRect(0, 0, colorWidth, 320), &bar, IDC_COLOR_COMBO)) {
        m_wndColorCombo.LoadColors();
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
    if (RestoreIndex(keep, saved(L"COLOR"), m_nColorIndex) && m_wndColorCombo.GetSafeHwnd() != nullptr) {
        m_wndColorCombo.SetCurSel(m_nColorIndex);
        CEntity::SetCurrentColor(m_wndColorCombo.GetSelectedColor());
        CEntity::SetCurrentColorByLayer(FALSE);
    }
    if (RestoreIndex(keep, saved(L"STYLE"), m_nStyleIndex) && m_wndStyleCombo.GetSafeHwnd() != nullptr) {
        m_wndStyleCombo.SetCurSel(m_nStyleIndex);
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

BOOL CToolBarControls::CreateFontBarControls(CToolBar& bar)
{
    const double s = ScreenScale();
    const int fontWidth = Scaled(130, s);
    const int valueWidth = Scaled(50, s);
    const int originWidth = Scaled(56, s);
    if (m_wndFontCombo.Create(kOwnerDrawnList, CRect(0, 0, fontWidth, 300), &bar, IDC_FONT_COMBO)) {
        m_wndFontCombo.Initialize(TRUE);
        // The font combos of the dialogs copy this one's list.
        CFontComboBox::SetFrameFontCombo(&m_wndFontCombo);
        PlaceOnSlot(bar, 0, m_wndFontCombo, fontWidth + 3, 1);
        m_wndFontCombo.SelectString(-1, CEntity::GetCurrentTextFontName());
    }
    if (m_wndSizeCombo.Create(kOwnerDrawnEdit, CRect(0, 0, valueWidth, 200), &bar, IDC_SIZE_COMBO)) {
        m_wndSizeCombo.Initialize();
        PlaceOnSlot(bar, 1, m_wndSizeCombo, valueWidth + 3, 1);
        m_wndSizeCombo.DisableIme();
    }
    if (m_wndAngleCombo.Create(kOwnerDrawnEdit, CRect(0, 0, valueWidth, 200), &bar, IDC_ANGLE_COMBO)) {
        m_wndAngleCombo.Initialize();
        PlaceOnSlot(bar, 2, m_wndAngleCombo, valueWidth + 3, 1);
        m_wndAngleCombo.DisableIme();
    }
    if (m_wndTextOrgCombo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_BORDER | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED,
                                 CRect(0, 0, originWidth, 200), &bar, IDC_TEXTORG_COMBO)) {
        m_wndTextOrgCombo.Initialize();
        PlaceOnSlot(bar, 3, m_wndTextOrgCombo, originWidth + 3, 1);
    }
    return TRUE;
}

BOOL CToolBarControls::CreatePageBarControls(CToolBar& bar)
{
    const BOOL large = ScreenScale() > 1.0;
    const CSize inputSize = large ? CSize(48, 27) : CSize(40, 21);
    if (!m_wndPageInput.CreateEx(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_NUMBER | ES_RIGHT,
                                 CRect(0, 0, inputSize.cx, inputSize.cy), &bar, IDC_PAGE_INPUT))
        return FALSE;
    m_wndPageInput.LimitText(4);
    const int comboWidth = Scaled(200, ScreenScale());
    // The active drawing's pages with their icons; a choice shows that page.
    if (m_wndPageCombo.Create(WS_CHILD | WS_VSCROLL | WS_BORDER | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                              CRect(0, 0, comboWidth, 400), &bar, IDC_PAGE_COMBO))
        m_wndPageCombo.InitControl();
    m_rcPageInput = CRect(0, 0, inputSize.cx, inputSize.cy);
    m_rcPageCombo = CRect(0, 0, comboWidth, 400);
    ShowPageControl(bar, TheProgramSettings().disp.pageSelCombo != 0);
    return TRUE;
}

void CToolBarControls::ShowPageControl(CToolBar& bar, BOOL combo)
{
    if (combo && m_wndPageCombo.GetSafeHwnd() != nullptr) {
        m_wndPageInput.ShowWindow(SW_HIDE);
        PlaceOnSlot(bar, 2, m_wndPageCombo, m_rcPageCombo.Width() + 3, 1);
        m_wndPageCombo.ShowWindow(SW_SHOW);
    } else {
        if (m_wndPageCombo.GetSafeHwnd() != nullptr)
            m_wndPageCombo.ShowWindow(SW_HIDE);
        PlaceOnSlot(bar, 2, m_wndPageInput, m_rcPageInput.Width(), 0);
        m_wndPageInput.ShowWindow(SW_SHOW);
    }
}

BOOL CToolBarControls::CreateIntersectionBarControls(CToolBar& bar)
{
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
        CPDFuncManager::SetEndPointState(picked.lineStartState, picked.lineEndState, s1, s2);
        return;
    }
    int type = 0, kind = 0;
    if (CommandQuery())
        CommandQuery()(type, kind);
    CProgramSettings& settings = TheProgramSettings();
    StoreCrossPointShape(settings.phaseLines, CrossPointGroup(type, kind), settings.circuit.phase, start,
                         start ? s1 : s2);
}

LRESULT CToolBarControls::SetTextValue(CComboBox& combo, WPARAM wParam, LPARAM lParam, BOOL angle)
{
    if (combo.GetSafeHwnd() == nullptr)
        return -2;
    if (lParam == 0)
        return combo.SetCurSel(static_cast<int>(wParam)) == CB_ERR ? -2 : -1;
    const double* value = reinterpret_cast<const double*>(wParam);
    if (value == nullptr)
        return -2;
    CString text;
    if (FormatDecimalMinDigits(*value, text, 0) == 0)
        return -2;
    if (angle)
        text += kDegreeMark;
    const int found = combo.FindStringExact(-1, text);
    if (found >= 0)
        return combo.SetCurSel(found) == CB_ERR ? -2 : -1;
    const int inserted = angle ? static_cast<CAngleComboBox&>(combo).FindOrInsertAngle(text)
                               : static_cast<CSizeComboBox&>(combo).FindOrInsertSize(text);
    if (inserted < 0 || combo.SetCurSel(inserted) == CB_ERR)
        return -2;
    return inserted;
}

BOOL CToolBarControls::OnFrameMessage(UINT msg, WPARAM w, LPARAM l, LRESULT& result)
{
    result = 0;
    switch (msg) {
    case FM_SETLAYERINDEX:
        m_wndLayerCombo.SetCurSel(static_cast<int>(w));
        m_frame.SendMessage(WM_COMMAND, MAKEWPARAM(ID_LAYER_CHANGED, 0), 0);
        m_frame.m_nCurrentLayerIndex = m_wndLayerCombo.GetCurSel();
        result = 1;
        return TRUE;
    case FM_SETCOLOR:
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
    case FM_SETSTYLEINDEX: {
        m_nStyleIndex = static_cast<int>(w);
        const CLentraxApp* app = dynamic_cast<const CLentraxApp*>(AfxGetApp());
        if (app != nullptr && app->m_nPlatformClass != 0)
            m_nStyleIndex = ShortStyleIndex(m_nStyleIndex);
        m_wndStyleCombo.SetCurSel(m_nStyleIndex);
        result = 1;
        return TRUE;
    }
    case FM_APPLYSTYLEINDEX:
        m_nStyleIndex = static_cast<int>(w);
        m_wndStyleCombo.SetCurSel(m_nStyleIndex);
        if (m_nStyleIndex >= 0 && m_nStyleIndex < m_wndStyleCombo.GetCount())
            CEntity::SetCurrentLst(static_cast<WORD>(m_wndStyleCombo.GetItemData(m_nStyleIndex)));
        result = 1;
        return TRUE;
    case FM_SETWIDTHINDEX:
        m_nWidthIndex = static_cast<int>(w);
        m_wndWidthCombo.SetCurSel(m_nWidthIndex);
        result = 1;
        return TRUE;
    case FM_SETFONT: {
        int index = static_cast<int>(w);
        if (l != 0) {
            const wchar_t* face = reinterpret_cast<const wchar_t*>(w);
            index = face != nullptr ? m_wndFontCombo.FindStringExact(-1, face) : -1;
            if (index < 0)
                return (result = 0), TRUE;
        }
        result = m_wndFontCombo.SetCurSel(index) == CB_ERR ? 0 : 1;
        return TRUE;
    }
    case FM_SETTEXTSIZE:
        result = SetTextValue(m_wndSizeCombo, w, l, FALSE);
        return TRUE;
    case FM_SETTEXTANGLE:
        result = SetTextValue(m_wndAngleCombo, w, l, TRUE);
        return TRUE;
    case FM_SETTEXTORIGIN:
        m_wndTextOrgCombo.SetCurSel(static_cast<int>(w));
        result = 1;
        return TRUE;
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
    case FM_GETFONTINDEX:
        result = m_wndFontCombo.GetCurSel();
        return TRUE;
    case FM_GETSIZEINDEX:
        result = m_wndSizeCombo.GetCurSel();
        return TRUE;
    case FM_GETANGLEINDEX:
        result = m_wndAngleCombo.GetCurSel();
        return TRUE;
    case FM_GETORIGININDEX:
        result = m_wndTextOrgCombo.GetCurSel();
        return TRUE;
    case FM_HASFONTFACE: {
        const wchar_t* face = reinterpret_cast<const wchar_t*>(w);
        result = face != nullptr && m_wndFontCombo.FindStringExact(-1, face) >= 0 ? 1 : 0;
        return TRUE;
    }
    case FM_CROSSPOINTCHANGED: {
        // The bar's shape combos name themselves; a window handle is taken too.
        HWND combo = reinterpret_cast<HWND>(w);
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
        if (m_pIntersectionBar != nullptr)
            m_frame.ShowControlBar(m_pIntersectionBar, w != 0, TRUE);
        return TRUE;
    default:
        return FALSE;
    }
}
