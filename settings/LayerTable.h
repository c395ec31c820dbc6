#pragma once
// CLayerTable: one layer of the layer table: its number (0 to 255), name,
// colour, line style and line width, and the display, lock and print
// switches of the active page. The main frame keeps 256 of them in layer
// order; the layer combo box, its list and the layer dialog draw them as
// rows of four 16-pixel slots (display, lock, print, colour) and the text.

#include "platform/core/Object.h"
#include "platform/core/Rect.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDC;
class CBitmap;


// Messages the record sends the main window when a control changes a switch
// (wParam: the record).
constexpr UINT WM_LAYER_DISPLAY_CHANGED = 32929;
constexpr UINT WM_LAYER_LOCK_CHANGED = 32983;
constexpr UINT WM_LAYER_PRINT_CHANGED = 32984;

class CLayerTable : public CObject {
public:
    CLayerTable();
    CLayerTable(WORD layerNo, const wchar_t* name);
    ~CLayerTable() override;

    void Copy(const CLayerTable& other);

    WORD GetLayerNo() const { return m_wLayerNo; }
    CString GetName() const { return m_strName; }
    COLORREF GetColor() const { return m_color; }
    WORD GetStyle() const { return m_wStyle; }
    WORD GetWidth() const { return m_wWidth; }
    BOOL IsDisplayed() const { return m_bDisplay; }
    BOOL IsLocked() const { return m_bLock; }
    BOOL IsPrinted() const { return m_bPrint; }

    void SetName(const wchar_t* name) { m_strName = name; }
    void SetColor(COLORREF color) { m_color = color; }
    void SetStyle(int style) { m_wStyle = static_cast<WORD>(style); }
    void SetWidth(int width) { m_wWidth = static_cast<WORD>(width); }

    // Each returns the old value. With notify set, a change is sent to the
    // main window, which writes it into the active page.
    BOOL SetDisplay(BOOL value, BOOL notify);
    BOOL SetLock(BOOL value, BOOL notify);
    BOOL SetPrint(BOOL value, BOOL notify);

    // The caller has selected the font and set the background colour.
    void DrawItem(CDC* dc, const RECT& rect, BOOL highlighted, BOOL withText, BOOL disabled) const;

    // Row offsets added to the top edge: set by the layer combo box.
    static int s_nTextOffset;
    static int s_nIconOffset;
    // The six 14 x 14 state pictures, [display, lock, print][switch value];
    // loaded once by the main frame (LoadLayerStateBitmaps).
    static CBitmap* s_stateBitmaps[3][2];
    static BOOL LoadLayerStateBitmaps();
    static void FreeLayerStateBitmaps();

private:
    BOOL SetSwitch(BOOL& field, BOOL value, BOOL notify, UINT message);

    WORD m_wLayerNo = 0;
    CString m_strName;
    COLORREF m_color = 0;
    WORD m_wStyle = 0;
    WORD m_wWidth = 0;
    BOOL m_bDisplay = TRUE;
    BOOL m_bLock = FALSE;
    BOOL m_bPrint = TRUE;
};
