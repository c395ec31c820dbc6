#pragma once
// CControlServices: what the style-bar combos ask of the program above
// controls/: the main window that receives their commands, the UI scale
// factor, the pen of a line style, and the layer records with their row
// drawing (the records and the row belong to the settings). The settings
// install their own at start-up; until then the defaults below answer and a
// layer record is only an opaque pointer that nothing can read.

#include "platform/core/Rect.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <map>
#include <memory>
#include <utility>

class CDC;
class CObject;
class CPen;
class CWnd;

// The Windows classes by which owner-drawn combos place their item texts.
enum class KvWindowsClass { Other, VistaOr7, Windows8To10, Windows11 };

class CControlServices {
public:
    CControlServices();
    virtual ~CControlServices();
    CControlServices(const CControlServices&) = delete;
    CControlServices& operator=(const CControlServices&) = delete;

    // The window that receives the combos' commands; by default the
    // application's main window.
    virtual HWND GetMainWindow() const;
    // Owner-drawn heights and control fonts are design sizes times this.
    virtual double GetUiScale() const;
    // Selects a one-pixel pen of the line style (0 to 7) and colour and
    // returns the previous pen; by default a cosmetic pen with the thin dash
    // pattern, kept here for later calls.
    virtual CPen* SelectLineStylePen(CDC* dc, int style, COLORREF color);

    // Layer records, as the host's list holds them.
    virtual CString GetLayerName(const CObject* record) const;
    virtual BOOL IsLayerDisplayed(const CObject* record) const;
    virtual COLORREF GetLayerColor(const CObject* record) const;
    virtual void SetLayerColor(CObject* record, COLORREF color);
    // Toggles switch 0 display, 1 lock or 2 print, telling the main window.
    virtual void ToggleLayerSwitch(CObject* record, int slot);
    // The process-wide offsets the row drawing adds to the row's top edge.
    virtual void SetLayerRowOffsets(int textOffset, int iconOffset);
    // One layer row; the caller has selected the font and set the
    // background colour.
    virtual void DrawLayerRow(CDC* dc, const CObject* record, const RECT& rect, BOOL highlighted, BOOL withText,
                              BOOL disabled);

    // The Windows class the program runs as; by default the one the
    // system's version gives.
    virtual KvWindowsClass GetWindowsClass() const;
    // Whether the window is one of the main frame's style-bar controls; by
    // default none is.
    virtual BOOL IsStyleBarControl(CWnd* window) const;

    // Design size times the scale, truncated toward zero.
    int Scale(int designSize) const;

private:
    std::map<std::pair<int, COLORREF>, std::unique_ptr<CPen>> m_pens;
};

// What places an owner-drawn combo's item text: the Windows class, whether
// the combo's font is one of the UI faces, and whether its parent is one of
// the frame's style-bar controls.
struct KvComboTextPlace {
    KvWindowsClass windows = KvWindowsClass::Other;
    bool uiFont = false;
    bool onStyleBar = false;
};
KvComboTextPlace KvComboTextPlaceOf(CWnd& combo);

// The services in force; null puts the defaults back. The caller keeps
// ownership of what it installs.
CControlServices& KvControlServices();
void KvSetControlServices(CControlServices* services);
