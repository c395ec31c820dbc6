/*
 * Fills an owner-drawn combo from the colour table file, creating that file with default colours
 * when it is absent. Each item's data holds its colour, which drawing, searching and
 * GetSelectedColor all read. The layer item and "Others" are recognised by position alone, first
 * and last, so LoadColors' order of adding is what the other methods rely on. A user's choice
 * arrives in OnSelchange, which may ask for a custom colour and then tells the owner.
 */
#include "settings/ColorComboBox.h"

#include "controls/ControlServices.h"
#include "platform/core/files/FileSystem.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/win/ColorDialog.h"
#include "platform/win/WinApi.h"
#include "settings/ColorIni.h"
#include "settings/ColorItemDrawing.h"
#include "settings/IniFileUpdate.h"
#include "settings/LayerIni.h"
#include "settings/SettingsHost.h"

namespace {

constexpr UINT IDS_LAYER_ITEM = 24200;
constexpr UINT IDS_OTHERS = 24218;
constexpr UINT IDS_FIRST_COLOR_NAME = 24193;
constexpr COLORREF kOthersInitial = 0xFFFFFF;

// COLORREF keeps blue in the high byte and red in the low one: 0xC00000 is a blue, 0x0000C0 a red.
constexpr COLORREF kDefaultColors[7] = {0x000000, 0xC00000, 0x00C000, 0x0000C0, 0xC0C000, 0x00C0C0, 0xC000C0};

// The UI faces stand taller in the item: 2 pixels up, on Vista or 7 only on
// a style bar.
int NameTop(CWnd& combo)
{
    const KvComboTextPlace place = KvComboTextPlaceOf(combo);
    if (place.windows == KvWindowsClass::Other || !place.uiFont)
        return 2;
    if (place.windows == KvWindowsClass::VistaOr7)
        return place.onStyleBar ? -2 : 0;
    return -2;
}

}  // namespace

BEGIN_MESSAGE_MAP(CColorComboBox, CLayerItemComboBox)
    ON_CONTROL_REFLECT(CBN_SELCHANGE, OnSelchange)
END_MESSAGE_MAP()

CColorComboBox::CColorComboBox(BOOL withLayerItem)
    : CLayerItemComboBox(withLayerItem, ID_COLOR_COMBO_CHANGED, ID_STYLE_COMBO_KILLFOCUS)
{
}

CColorComboBox::~CColorComboBox() = default;

void CColorComboBox::WriteDefaultColors()
{
    CIniFileUpdate update(GetColorIniPath(), false);
    for (int i = 0; i < 7; ++i) {
        CString section;
        section.Format(L"COLOR_%d", i);
        CString name;
        // The seven names must stay consecutive strings in the order of kDefaultColors: 24193 for
        // COLOR_0 up to 24199 for COLOR_6.
        name.LoadString(IDS_FIRST_COLOR_NAME + static_cast<UINT>(i));
        update.Write(section, L"NAME", name);
        update.WriteInt(section, L"COLOR", static_cast<int>(kDefaultColors[i]));
    }
    update.Commit();
}

// Appends without clearing, so a combo that already has items must be emptied first, as Reload
// does. It ends with the first item selected; callers set their own choice afterwards.
void CColorComboBox::LoadColors()
{
    CWnd* parent = GetParent();
    CFont* parentFont = parent != nullptr ? parent->GetFont() : nullptr;
    if (parentFont != nullptr) {
        LOGFONTW lf{};
        if (parentFont->GetLogFont(&lf) != 0) {
            // Only the height departs from the parent's font. A negative lfHeight asks for a
            // character height instead of a cell height, and a result of 0 keeps the parent's
            // height.
            const int height = ScaleSettingsSize(-12);
            if (height != 0)
                lf.lfHeight = height;
            m_font.DeleteObject();
            if (m_font.CreateFontIndirect(&lf))
                SetFont(&m_font, TRUE);
        }
    }

    const CString path = GetColorIniPath();
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
        WriteDefaultColors();

    if (m_bWithLayerItem) {
        CString layer;
        layer.LoadString(IDS_LAYER_ITEM);
        SetItemData(AddString(layer), 0);
    }
    for (const ColorEntry& entry : ReadColorTable(path))
        SetItemData(AddString(entry.name), entry.color);
    CString others;
    others.LoadString(IDS_OTHERS);
    // "Others" has to be added last, since SetLastItemData, SelectLastItem and OnSelchange take
    // the last item for it. A sorting style on the combo would break this.
    SetItemData(AddString(others), kOthersInitial);

    SetItemHeight(-1, static_cast<UINT>(ScaleSettingsSize(14)));
    SetCurSel(0);
}

// Keeps the selection by index, not by colour, so another entry may be selected if the table's
// order changed. With item 8 selected and 7 items after loading, item 6 is chosen. No selection
// stays no selection, and a custom colour on "Others" returns to the initial one.
void CColorComboBox::Reload()
{
    const int selected = GetCurSel();
    ResetContent();
    LoadColors();
    if (selected < 0) {
        SetCurSel(-1);
        return;
    }
    const int count = GetCount();
    SetCurSel(selected < count ? selected : count - 1);
}

int CColorComboBox::FindColor(COLORREF color, BOOL select)
{
    const int count = GetCount();
    // Starting at 1 skips the layer item, whose colour may equal a table entry's. "Others" is
    // included, so the colour it currently carries is found there when no earlier item has it.
    for (int i = m_bWithLayerItem ? 1 : 0; i < count; ++i) {
        if (static_cast<COLORREF>(GetItemData(i)) != color)
            continue;
        if (select)
            SetCurSel(i);
        return i;
    }
    return -1;
}

void CColorComboBox::SetLastItemData(COLORREF color)
{
    const int count = GetCount();
    if (count > 0)
        SetItemData(count - 1, color);
}

void CColorComboBox::SelectLastItem()
{
    const int count = GetCount();
    if (count > 0)
        SetCurSel(count - 1);
}

void CColorComboBox::SelectColorOrOthers(COLORREF color)
{
    if (FindColor(color, TRUE) < 0) {
        SetLastItemData(color);
        SelectLastItem();
    }
}

void CColorComboBox::LoadAndSelect(COLORREF color, int fieldHeight)
{
    SetItemHeight(-1, fieldHeight);
    LoadColors();
    SelectColorOrOthers(color);
}

// Without a selection the result is 0, the same value as black; a caller that must tell them apart
// has to check GetCurSel.
COLORREF CColorComboBox::GetSelectedColor() const
{
    const int selected = GetCurSel();
    return selected < 0 ? 0 : static_cast<COLORREF>(GetItemData(selected));
}

// Meant for a combo built with the layer item: item 0 is written without a check, and in a plain
// combo that is the first table colour. The repaint is needed only while item 0 is the one
// showing.
void CColorComboBox::SetLayerItemColor(COLORREF color)
{
    if (GetCount() == 0)
        return;
    SetItemData(0, color);
    if (GetCurSel() == 0)
        Invalidate();
}

void CColorComboBox::MeasureItem(LPMEASUREITEMSTRUCT mis)
{
    mis->itemHeight = static_cast<UINT>(ScaleSettingsSize(14));
}

void CColorComboBox::DrawItem(LPDRAWITEMSTRUCT dis)
{
    // An owner-draw combo with nothing to show passes an itemID of -1; the cast makes the unsigned
    // value testable.
    if (static_cast<int>(dis->itemID) < 0)
        return;
    const ColorItemPlace at = ColorItemPlaceOf(*dis);
    const bool disabled = (dis->itemState & ODS_DISABLED) != 0;
    const bool selected = (dis->itemState & ODS_SELECTED) != 0;
    COLORREF textColor;
    if (disabled) {
        textColor = GetSysColor(COLOR_GRAYTEXT);
        FillColorItem(at.dc, at.item, at.background);
    } else if (selected) {
        textColor = FillSelectedColorItem(at.dc, at.item, at.black);
    } else {
        FillColorItem(at.dc, at.item, at.background);
        textColor = at.black ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }

    CString text;
    GetLBText(static_cast<int>(dis->itemID), text);
    DrawColorItemName(at.dc, at.item, text, textColor, NameTop(*this));

    CPen grayPen(PS_SOLID, 1, GetSysColor(COLOR_GRAYTEXT));
    // A disabled item hides its own colour: both the swatch's fill and its outline turn grey.
    CBrush brush(disabled ? GetSysColor(COLOR_GRAYTEXT) : static_cast<COLORREF>(dis->itemData));
    CPen* oldPen = nullptr;
    CGdiObject* oldStock = nullptr;
    if (disabled)
        oldPen = at.dc->SelectObject(&grayPen);
    else
        oldStock = at.dc->SelectStockObject(at.black ? WHITE_PEN : BLACK_PEN);
    CBrush* oldBrush = at.dc->SelectObject(&brush);
    at.dc->Rectangle(&at.swatch);
    // Just one of oldPen and oldStock was set above, depending on the disabled state. The old
    // objects go back before grayPen and brush are destroyed at the end of the function.
    if (oldPen != nullptr)
        at.dc->SelectObject(oldPen);
    if (oldStock != nullptr)
        at.dc->SelectObject(oldStock);
    at.dc->SelectObject(oldBrush);
}

// Runs for choices made by the user; SetCurSel sends no CBN_SELCHANGE, so selecting from code
// neither opens the colour dialog nor notifies anyone.
void CColorComboBox::OnSelchange()
{
    const int selected = GetCurSel();
    if (selected < 0)
        return;
    // Choosing "Others" opens the colour dialog on the colour it carries. Cancelling keeps that
    // colour and leaves "Others" selected, and the notification below is still sent.
    if (selected == GetCount() - 1) {
        CWnd* owner = CWnd::FromHandle(GetSettingsMainWindow());
        CColorDialog dialog(static_cast<COLORREF>(GetItemData(selected)), CC_FULLOPEN, owner);
        if (dialog.DoModal() == IDOK) {
            SetItemData(selected, dialog.GetColor());
            Invalidate();
        }
    }
    if (m_bWithLayerItem) {
        // The main window stands in when no notify window is set. The command carries no colour,
        // so the receiver has to ask the combo for it.
        const HWND target = m_pNotifyWnd != nullptr ? m_pNotifyWnd->GetSafeHwnd() : GetSettingsMainWindow();
        if (target != nullptr)
            ::PostMessage(target, WM_COMMAND, ID_COLOR_COMBO_CHANGED, 0);
    }
}
