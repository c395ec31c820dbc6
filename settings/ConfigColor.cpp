/*
 * Lets the user pick a colour for each of a fixed set of view elements and writes the choices to
 * the shared program settings. One table ties a combo box to its setting and its initial colour,
 * and loading, resetting and applying all walk that table by the same index. Edits stay in the
 * controls until OnApply, which stores what differs and then has the main window redraw.
 */
#include "settings/ConfigColor.h"

#include "controls/DialogItems.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingsHost.h"

IMPLEMENT_DYNCREATE(CConfigColor, CPropertyPage)

namespace {
constexpr int IDC_NONPRINTING_USE = 1727;
constexpr int IDC_NONPRINTING_COLOR = 1417;
constexpr int IDC_INITIAL_VALUE = 1411;
constexpr int IDC_SELECTED_LABEL = 2245;
constexpr int IDC_SELECTED_COLOR = 1419;
constexpr int IDC_ONMOUSE_LABEL = 2246;
constexpr int IDC_ONMOUSE_COLOR = 1420;
constexpr UINT ID_REDRAW_ALL = 32866;
constexpr UINT ID_SYMBOLBAR_BACKGROUND = 33280;
constexpr int kFieldHeight = 14;

// The value function answers a reference into the settings passed to it, so one row serves both
// for reading in OnInitDialog and for writing in OnApply. The initial colours are COLORREF values,
// blue in the high byte: 0x0000FF is pure red, and 0xF0FBFF is red 255, green 251, blue 240.
struct ColorBoxRow {
    int id;
    int& (*value)(CProgramSettings&);
    int initial;
};

// Box i of the page edits row i.
const ColorBoxRow kRows[CConfigColor::kBoxCount] = {
    {1408, [](CProgramSettings& s) -> int& { return s.color.orgmark; }, 0x0000FF},
    {1406, [](CProgramSettings& s) -> int& { return s.color.kasou; }, 0xA0DCA0},
    {1407, [](CProgramSettings& s) -> int& { return s.color.kasoup; }, 0x008080},
    {1417, [](CProgramSettings& s) -> int& { return s.color.npelement; }, 0xC0C0C0},
    {1409, [](CProgramSettings& s) -> int& { return s.color.circuitgrid; }, 0xC0C0C0},
    {1410, [](CProgramSettings& s) -> int& { return s.color.linenb; }, 0x008000},
    {1412, [](CProgramSettings& s) -> int& { return s.color.background; }, 0xF0FBFF},
    {1413, [](CProgramSettings& s) -> int& { return s.color.paperframe; }, 0x000000},
    {1414, [](CProgramSettings& s) -> int& { return s.color.sympos; }, 0x0000FF},
    {1415, [](CProgramSettings& s) -> int& { return s.color.symarea; }, 0xFF0000},
    {1416, [](CProgramSettings& s) -> int& { return s.color.symcp; }, 0x008080},
    {1418, [](CProgramSettings& s) -> int& { return s.color.symattchg; }, 0x000000},
    {1405, [](CProgramSettings& s) -> int& { return s.color.gridline; }, 0xBFBF00},
    {IDC_SELECTED_COLOR, [](CProgramSettings& s) -> int& { return s.objectColors.selected; }, 0x0000FF},
    {IDC_ONMOUSE_COLOR, [](CProgramSettings& s) -> int& { return s.objectColors.onMouse; }, 0xC0C0C0},
};
// Counted from 0 in kRows, the row of s.color.background. It must move with that row, or OnApply
// sends the symbol bar command for the wrong colour.
constexpr int kBackgroundRow = 6;
}  // namespace

BEGIN_MESSAGE_MAP(CConfigColor, CPropertyPage)
    ON_BN_CLICKED(IDC_NONPRINTING_USE, OnNonPrintingCheck)
    ON_BN_CLICKED(IDC_INITIAL_VALUE, OnInitialValue)
END_MESSAGE_MAP()

CConfigColor::CConfigColor() : CPropertyPage(IDD)
{
    // Every box is built as one with the layer item and loses it before it
    // is filled: none of these colours can follow the layer.
    for (CColorComboBox& box : m_boxes)
        box.m_bWithLayerItem = TRUE;
    m_bNonPrinting = 0;
}

CConfigColor::~CConfigColor() = default;

void CConfigColor::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    // Ties each box object to its control. Until this has run from the base OnInitDialog, the
    // boxes have no window to fill.
    for (int i = 0; i < kBoxCount; ++i)
        DDX_Control(pDX, kRows[i].id, m_boxes[i]);
    DDX_Check(pDX, IDC_NONPRINTING_USE, m_bNonPrinting);
}

void CConfigColor::FillColorBox(CColorComboBox& box, COLORREF color)
{
    // Index -1 means the closed box's own field, not the rows of the dropped list.
    box.SetItemHeight(-1, kFieldHeight);
    // Cleared before LoadColors, so that the list is built without the layer item.
    box.m_bWithLayerItem = FALSE;
    box.LoadColors();
    box.SelectColorOrOthers(color);
}

BOOL CConfigColor::OnInitDialog()
{
    // Comes first because it runs the data exchange that attaches the boxes filled below.
    CPropertyPage::OnInitDialog();
    CProgramSettings& settings = TheProgramSettings();
    for (int i = 0; i < kBoxCount; ++i)
        FillColorBox(m_boxes[i], static_cast<COLORREF>(kRows[i].value(settings)));
    m_bNonPrinting = settings.color.npelementUse;
    // The exchange above ran while the member was still 0, so the button is set here from the
    // stored value.
    CheckDlgButton(IDC_NONPRINTING_USE, m_bNonPrinting != 0 ? BST_CHECKED : BST_UNCHECKED);
    KvEnableDlgItem(this, IDC_NONPRINTING_COLOR, m_bNonPrinting != 0);
    KvShowDlgItems(this, {IDC_SELECTED_LABEL, IDC_SELECTED_COLOR, IDC_ONMOUSE_LABEL, IDC_ONMOUSE_COLOR}, SW_HIDE);
    return TRUE;
}

void CConfigColor::OnNonPrintingCheck()
{
    // Brings the new check state into m_bNonPrinting, which both the enabling below and OnApply
    // rely on.
    UpdateData(TRUE);
    KvEnableDlgItem(this, IDC_NONPRINTING_COLOR, m_bNonPrinting != 0);
}

// Changes only the selections in the boxes. The settings keep their colours until OnApply, and the
// non-printing check box is left as it is.
void CConfigColor::OnInitialValue()
{
    for (int i = 0; i < kBoxCount; ++i)
        m_boxes[i].SelectColorOrOthers(static_cast<COLORREF>(kRows[i].initial));
}

BOOL CConfigColor::OnApply()
{
    CProgramSettings& settings = TheProgramSettings();
    bool changed = false;
    bool background = false;
    for (int i = 0; i < kBoxCount; ++i) {
        const int color = static_cast<int>(m_boxes[i].GetSelectedColor());
        int& value = kRows[i].value(settings);
        // Only a real difference is stored and noted, so applying an untouched page sends no
        // redraw.
        if (color != value) {
            value = color;
            changed = true;
            if (i == kBackgroundRow)
                background = true;
        }
    }
    if (m_bNonPrinting != settings.color.npelementUse) {
        settings.color.npelementUse = m_bNonPrinting;
        changed = true;
    }
    // All values are in the settings by now. SendMessage waits for the main window to finish, so
    // its handlers already find the new colours. Without a main window the values are stored and
    // nothing is sent.
    if (changed) {
        if (HWND main = GetSettingsMainWindow()) {
            ::SendMessage(main, WM_COMMAND, ID_REDRAW_ALL, 0);
            // The symbol bar's pictures are drawn on the background colour.
            if (background)
                ::SendMessage(main, WM_COMMAND, ID_SYMBOLBAR_BACKGROUND, 0);
        }
    }
    return CPropertyPage::OnApply();
}
