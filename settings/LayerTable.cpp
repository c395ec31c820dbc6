/*
 * Holds the data of one layer and draws it as a row, with state pictures shared by all records.
 * The switch setters go through SetSwitch, which stores the value and, if asked, tells the main
 * window about a real change. The pictures must be loaded before DrawItem can show them, and a
 * missing one is left out. The drawing takes its colours from the background colour of the device
 * it is given.
 */
#include "settings/LayerTable.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"
#include "settings/SettingsHost.h"

int CLayerTable::s_nTextOffset = 0;
int CLayerTable::s_nIconOffset = 0;
// Owned by the class, not by a record; an entry is null until it is loaded and again after
// FreeLayerStateBitmaps.
CBitmap* CLayerTable::s_stateBitmaps[3][2] = {};

CLayerTable::CLayerTable() = default;

CLayerTable::CLayerTable(WORD layerNo, const wchar_t* name) : m_wLayerNo(layerNo), m_strName(name) {}

CLayerTable::~CLayerTable() = default;

// Takes over the number as well as the contents, and sends no message even when a switch changes.
void CLayerTable::Copy(const CLayerTable& other)
{
    m_wLayerNo = other.m_wLayerNo;
    m_strName = other.m_strName;
    m_color = other.m_color;
    m_wStyle = other.m_wStyle;
    m_wWidth = other.m_wWidth;
    m_bDisplay = other.m_bDisplay;
    m_bLock = other.m_bLock;
    m_bPrint = other.m_bPrint;
}

BOOL CLayerTable::SetSwitch(BOOL& field, BOOL value, BOOL notify, UINT message)
{
    const BOOL old = field;
    // Stored before the message goes out: SendMessage returns only after the main window has
    // handled it, and the handler must find the new value in the record.
    field = value;
    if (old != value && notify) {
        const HWND main = GetSettingsMainWindow();
        if (main != nullptr)
            ::SendMessage(main, message, reinterpret_cast<WPARAM>(this), 0);
    }
    return old;
}

BOOL CLayerTable::SetDisplay(BOOL value, BOOL notify)
{
    return SetSwitch(m_bDisplay, value, notify, WM_LAYER_DISPLAY_CHANGED);
}

BOOL CLayerTable::SetLock(BOOL value, BOOL notify)
{
    return SetSwitch(m_bLock, value, notify, WM_LAYER_LOCK_CHANGED);
}

BOOL CLayerTable::SetPrint(BOOL value, BOOL notify)
{
    return SetSwitch(m_bPrint, value, notify, WM_LAYER_PRINT_CHANGED);
}

// Loads only the entries still null, so a repeated call tries just those that failed. FALSE means
// at least one is missing; the others stay usable.
BOOL CLayerTable::LoadLayerStateBitmaps()
{
    BOOL all = TRUE;
    for (int kind = 0; kind < 3; ++kind)
        for (int value = 0; value < 2; ++value) {
            if (s_stateBitmaps[kind][value] != nullptr)
                continue;
            auto* bitmap = new CBitmap;
            // The lock picture for value 1 is 744 + 1 * 2 + 1 = 747.
            if (!bitmap->LoadBitmap(static_cast<UINT>(744 + kind * 2 + value))) {
                delete bitmap;
                all = FALSE;
                continue;
            }
            s_stateBitmaps[kind][value] = bitmap;
        }
    return all;
}

void CLayerTable::FreeLayerStateBitmaps()
{
    for (auto& pair : s_stateBitmaps)
        for (CBitmap*& bitmap : pair) {
            delete bitmap;
            // Null again, so a later load or a second free works correctly.
            bitmap = nullptr;
        }
}

void CLayerTable::DrawItem(CDC* dc, const RECT& rect, BOOL highlighted, BOOL withText, BOOL disabled) const
{
    const int left = rect.left;
    const int top = rect.top;
    // Brushes, not FillSolidRect: the row is drawn against the device's
    // background colour, which must stay as the caller set it.
    const COLORREF background = dc->GetBkColor();
    CBrush window(GetSysColor(COLOR_WINDOW));
    dc->FillRect(&rect, &window);

    // On a black background the text turns white and a highlighted row inverts to black on white,
    // instead of using the system highlight.
    const bool black = background == RGB(0, 0, 0);
    COLORREF textColor = 0;
    COLORREF brushColor = background;
    if (disabled) {
        textColor = GetSysColor(COLOR_BTNSHADOW);
    } else if (highlighted) {
        brushColor = black ? RGB(255, 255, 255) : GetSysColor(COLOR_HIGHLIGHT);
        textColor = black ? RGB(0, 0, 0) : RGB(255, 255, 255);
    } else {
        textColor = black ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    CBrush brush(brushColor);
    // The text starts behind four slots of 16 pixels, so a highlight leaves the pictures on the
    // window colour. A disabled row is filled over its full width and shows no pictures.
    const RECT textArea{left + 64, rect.top, rect.right, rect.bottom};
    dc->FillRect(&textArea, &brush);
    if (disabled)
        dc->FillRect(&rect, &brush);

    if (withText) {
        CString text;
        text.Format(L"%d.%s", static_cast<int>(m_wLayerNo), static_cast<const wchar_t*>(m_strName));
        const COLORREF oldText = dc->SetTextColor(textColor);
        const int oldMode = dc->SetBkMode(TRANSPARENT);
        dc->TextOut(left + 66, top + s_nTextOffset + 1, text, text.GetLength());
        dc->SetTextColor(oldText);
        dc->SetBkMode(oldMode);
    }
    if (disabled)
        return;

    const BOOL values[3] = {m_bDisplay, m_bLock, m_bPrint};
    const int xs[3] = {left + 1, left + 16, left + 32};
    const int ys[3] = {top + s_nIconOffset, top + s_nIconOffset + 1, top + s_nIconOffset + 1};
    CDC memory;
    if (memory.CreateCompatibleDC(dc)) {
        for (int kind = 0; kind < 3; ++kind) {
            CBitmap* picture = s_stateBitmaps[kind][values[kind] != 0 ? 1 : 0];
            if (picture == nullptr)
                continue;
            CBitmap* old = memory.SelectObject(picture);
            dc->BitBlt(xs[kind], ys[kind], 14, 14, &memory, 0, 0, SRCCOPY);
            // The shared picture must leave the memory device, since a bitmap can be selected into
            // only one device at a time.
            memory.SelectObject(old);
        }
    }
    CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
    CBrush swatch(m_color);
    CBrush* oldBrush = dc->SelectObject(&swatch);
    // Rectangle leaves out the right and bottom edges, so the swatch is 9 by 9 pixels with its
    // border.
    dc->Rectangle(left + 51, top + s_nIconOffset + 4, left + 60, top + s_nIconOffset + 13);
    dc->SelectObject(oldPen);
    // The swatch brush must be out of the device before it is destroyed at the end of the method.
    dc->SelectObject(oldBrush);
}
