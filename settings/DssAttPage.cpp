/*
 * Edits layer, colour, style and width for five drawing functions, one function at a time. The row
 * selected in the function list is the index into m_att: selecting a row loads that record into
 * the combo boxes, and the combos' change handlers write straight back into it. The check marks
 * are different: they stay in the list box until OnApply reads them and stores the five records in
 * TheAppSettingValues(). Layers are looked up by index through the page services, and a layer that
 * is not found is skipped.
 */
#include "settings/DssAttPage.h"

#include "controls/DialogItems.h"
#include "platform/core/ObList.h"
#include "platform/win/DataExchange.h"
#include "settings/AppSettingValues.h"
#include "settings/DssPageServices.h"
#include "settings/LayerTable.h"

IMPLEMENT_DYNCREATE(CDssAttPage, CPropertyPage)

namespace {
constexpr int IDC_FUNCTION = 1412;
constexpr int IDC_LAYER_PLACE = 1543;
constexpr int IDC_COLOR = 1544;
constexpr int IDC_WIDTH = 1545;
constexpr int IDC_STYLE = 1546;
constexpr int IDC_LAYER_LABEL = 1548;
constexpr int IDC_COLOR_LABEL = 1549;
constexpr int IDC_STYLE_LABEL = 1550;
constexpr int IDC_WIDTH_LABEL = 1551;
constexpr UINT IDC_LAYER_COMBO = 32923;
// The order gives the row numbers, which also index m_att, so entry 3 has to stay the function
// meant by kCharacterFunction.
constexpr UINT kFunctionNames[CDssAttPage::kFunctionCount] = {24569, 24570, 24571, 24572, 25027};
}  // namespace

// The colour, style and width combos can report through CBN_SELCHANGE or through their own
// command. Both lead to one handler, which rereads the control, so a second report of the same
// choice stores the same values.
BEGIN_MESSAGE_MAP(CDssAttPage, CPropertyPage)
    ON_LBN_SELCHANGE(IDC_FUNCTION, OnSelchangeFunction)
    ON_CONTROL(CCheckListBoxEx::kCheckChanged, IDC_FUNCTION, OnCheckChangeFunction)
    ON_CBN_SELCHANGE(IDC_COLOR, OnColorChanged)
    ON_COMMAND(ID_COLOR_COMBO_CHANGED, OnColorChanged)
    ON_CBN_SELCHANGE(IDC_STYLE, OnStyleChanged)
    ON_COMMAND(ID_STYLE_COMBO_CHANGED, OnStyleChanged)
    ON_CBN_SELCHANGE(IDC_WIDTH, OnWidthChanged)
    ON_COMMAND(ID_WIDTH_COMBO_CHANGED, OnWidthChanged)
    ON_COMMAND(ID_LAYER_COMBO_CHANGED, OnLayerChanged)
END_MESSAGE_MAP()

CDssAttPage::CDssAttPage() : CPropertyPage(IDD), m_cbColor(TRUE), m_cbStyle(TRUE), m_cbWidth(TRUE) {}

CDssAttPage::~CDssAttPage() = default;

void CDssAttPage::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // These lines bind controls, not values, so the control members are usable once the base
    // OnInitDialog has run the first exchange.
    DDX_Control(pDX, IDC_FUNCTION, m_lbFunction);
    DDX_Control(pDX, IDC_COLOR, m_cbColor);
    DDX_Control(pDX, IDC_WIDTH, m_cbWidth);
    DDX_Control(pDX, IDC_STYLE, m_cbStyle);
}

// Answers null when the list is missing, the index is out of range or the entry is of another
// class. With 3 layers, 0 to 2 can be found while -1 and 3 give null. The pointer is to the list's
// own entry, not to a copy.
CLayerTable* CDssAttPage::LayerTableAt(int layer)
{
    const DssPageServices& services = GetDssPageServices();
    CObList* list = services.layerList ? services.layerList() : nullptr;
    if (list == nullptr || layer < 0 || layer >= list->GetCount())
        return nullptr;
    POSITION pos = list->FindIndex(layer);
    return pos != nullptr ? dynamic_cast<CLayerTable*>(list->GetAt(pos)) : nullptr;
}

BOOL CDssAttPage::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    for (int i = 0; i < kFunctionCount; ++i)
        m_att[i] = TheAppSettingValues().dssAtt[i];

    const DssPageServices& services = GetDssPageServices();
    if (m_cbLayer.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, RECT{0, 0, 220, 20}, this,
                         IDC_LAYER_COMBO)) {
        m_cbLayer.SetNotifyWindow(this);
        m_cbLayer.SetLayerList(services.layerList ? services.layerList() : nullptr);
        m_cbLayer.CreateDropList(0, 300);
        CComboBoxLayer::SetItemDrawOffsets(0, 2);
        if (CWnd* place = GetDlgItem(IDC_LAYER_PLACE)) {
            CRect rect;
            // GetWindowRect answers screen coordinates, while a child window is placed in its
            // parent's client coordinates. Just the corner is used: SWP_NOSIZE keeps the size
            // given at creation.
            place->GetWindowRect(&rect);
            ScreenToClient(&rect);
            m_cbLayer.SetWindowPos(nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        }
    }
    m_cbColor.SetNotifyWindow(this);
    m_cbColor.LoadColors();
    m_cbWidth.SetNotifyWindow(this);
    m_cbWidth.Initialize();
    m_cbStyle.SetNotifyWindow(this);
    m_cbStyle.Initialize();

    for (int i = 0; i < kFunctionCount; ++i) {
        CString name;
        name.LoadString(kFunctionNames[i]);
        const int index = m_lbFunction.AddString(name);
        if (index >= 0 && m_att[i].enable == 1)
            m_lbFunction.SetCheck(index, 1);
    }
    // Selecting a row from code sends no LBN_SELCHANGE, so the handler is called directly to load
    // record 0. It has to come after the combos are filled, because it selects entries in them.
    m_lbFunction.SetCurSel(0);
    OnSelchangeFunction();
    return TRUE;
}

int CDssAttPage::SelectedFunction() const
{
    if (m_lbFunction.GetSafeHwnd() == nullptr)
        return -1;
    const int i = m_lbFunction.GetCurSel();
    return i >= 0 && i < kFunctionCount ? i : -1;
}

void CDssAttPage::ShowLayerItems(const CLayerTable* layer)
{
    if (layer == nullptr)
        return;
    m_cbColor.SetLayerItemColor(layer->GetColor());
    m_cbStyle.SetLayerStyle(layer->GetStyle());
    m_cbWidth.SetLayerWidth(layer->GetWidth());
}

// Loads the selected record into the combos. Entry 0 of the colour and style lists stands for the
// layer's own value, so with colorByLayer 1 entry 0 is selected whatever att.color holds.
void CDssAttPage::OnSelchangeFunction()
{
    const int i = SelectedFunction();
    if (i < 0)
        return;
    const DssAttribute& att = m_att[i];
    m_cbLayer.SetCurSel(att.layer);
    ShowLayerItems(LayerTableAt(att.layer));
    if (att.colorByLayer == 1) {
        m_cbColor.SetCurSel(0);
    } else {
        m_cbColor.SelectColorOrOthers(static_cast<COLORREF>(att.color));
    }
    // Width has no by-layer flag: the record holds the list index itself, as OnWidthChanged stores
    // it.
    m_cbWidth.SetCurSel(att.width);
    if (att.styleByLayer == 1) {
        m_cbStyle.SetCurSel(0);
    } else {
        const int count = m_cbStyle.GetCount();
        for (int s = 1; s < count; ++s) {
            if (static_cast<int>(m_cbStyle.GetItemData(s)) == att.style) {
                m_cbStyle.SetCurSel(s);
                break;
            }
        }
    }
    EnableAttributeControls(i);
}

// Greys what does not apply to the function. Checked, function 0 has all the controls enabled,
// while function 3 has layer and colour but no style and width; unchecked, a function has them all
// greyed.
void CDssAttPage::EnableAttributeControls(int function)
{
    const BOOL checked = m_lbFunction.GetCheck(function) != 0;
    const BOOL lines = checked && function != kCharacterFunction;
    const int layerAndColor[] = {IDC_LAYER_LABEL, IDC_COLOR_LABEL, IDC_COLOR};
    for (int id : layerAndColor)
        KvEnableDlgItem(this, id, checked);
    if (m_cbLayer.GetSafeHwnd() != nullptr) {
        m_cbLayer.EnableWindow(checked);
        m_cbLayer.Invalidate();
    }
    const int styleAndWidth[] = {IDC_STYLE_LABEL, IDC_WIDTH_LABEL, IDC_WIDTH, IDC_STYLE};
    for (int id : styleAndWidth)
        KvEnableDlgItem(this, id, lines);
}

void CDssAttPage::OnCheckChangeFunction()
{
    const int i = SelectedFunction();
    if (i >= 0)
        EnableAttributeControls(i);
}

void CDssAttPage::OnColorChanged()
{
    const int i = SelectedFunction();
    if (i < 0)
        return;
    DssAttribute& att = m_att[i];
    if (m_cbColor.GetCurSel() != 0) {
        att.colorByLayer = 0;
        att.color = static_cast<int>(m_cbColor.GetSelectedColor());
    } else {
        att.colorByLayer = 1;
        if (const CLayerTable* layer = LayerTableAt(att.layer))
            att.color = static_cast<int>(layer->GetColor());
    }
}

void CDssAttPage::OnStyleChanged()
{
    const int i = SelectedFunction();
    if (i < 0)
        return;
    DssAttribute& att = m_att[i];
    const int s = m_cbStyle.GetCurSel();
    if (s != 0) {
        att.styleByLayer = 0;
        // With no selection s is -1 and there is no item data to read, so the stored style is
        // kept.
        att.style = s > 0 ? static_cast<int>(m_cbStyle.GetItemData(s)) : att.style;
    } else {
        // The last explicit style stays for when the layer's is given up.
        att.styleByLayer = 1;
    }
}

void CDssAttPage::OnWidthChanged()
{
    const int i = SelectedFunction();
    if (i < 0)
        return;
    m_att[i].width = m_cbWidth.GetCurSel();
}

void CDssAttPage::OnLayerChanged()
{
    const int i = SelectedFunction();
    if (i < 0)
        return;
    DssAttribute& att = m_att[i];
    att.layer = m_cbLayer.GetCurSel();
    if (const CLayerTable* layer = LayerTableAt(att.layer)) {
        ShowLayerItems(layer);
        // A by-layer colour follows the new layer; a colour chosen explicitly survives the change.
        if (att.colorByLayer == 1)
            att.color = static_cast<int>(layer->GetColor());
    }
}

// The change handlers have kept the other fields up to date, so just the check marks are collected
// here. A non-zero check state is stored as 1, the value OnInitDialog tests for.
BOOL CDssAttPage::OnApply()
{
    for (int i = 0; i < kFunctionCount; ++i)
        m_att[i].enable = m_lbFunction.GetCheck(i) != 0 ? 1 : 0;
    for (int i = 0; i < kFunctionCount; ++i)
        TheAppSettingValues().dssAtt[i] = m_att[i];
    return CPropertyPage::OnApply();
}
