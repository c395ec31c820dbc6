/*
 * Supplies the controls with the main window, scale, pens, layer data and Windows class.
 * KvControlServices returns the installed object or else a shared default one, whose layer methods
 * give fixed answers or do nothing. Callers go through that function, so an installed override
 * also decides the results of Scale and KvComboTextPlaceOf.
 */
#include "controls/ControlServices.h"

#include "common/ShortcutText.h"
#include "controls/LineStyleDashes.h"
#include "platform/core/Locale.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Pen.h"
#include "platform/win/WinApi.h"
#include "platform/win/Wnd.h"

namespace {

CControlServices* g_services = nullptr;

}  // namespace

CControlServices::CControlServices() = default;

CControlServices::~CControlServices() = default;

HWND CControlServices::GetMainWindow() const
{
    CWnd* main = AfxGetMainWnd();
    return main != nullptr ? main->GetSafeHwnd() : nullptr;
}

double CControlServices::GetUiScale() const
{
    return 1.0;
}

int CControlServices::Scale(int designSize) const
{
    // At a scale of 1.25, 15 becomes 18 and -15 becomes -18.
    return static_cast<int>(designSize * GetUiScale());
}

CPen* CControlServices::SelectLineStylePen(CDC* dc, int style, COLORREF color)
{
    // A style out of range becomes 0 before the lookup, so it shares the solid pen's entry.
    if (style < 0 || style > 7)
        style = 0;
    // Looking up a new key inserts an empty pointer, so a null here means first use; the reference
    // lets the new pen go straight into the map.
    std::unique_ptr<CPen>& pen = m_pens[{style, color}];
    if (!pen) {
        pen = std::make_unique<CPen>();
        LOGBRUSH brush{BS_SOLID, color, 0};
        // The thin pattern the renderer draws such a line with.
        int count = 0;
        const DWORD* dashes = KvLineStyleDashes(style, count, 1);
        if (style == 0)
            pen->CreatePen(PS_COSMETIC | PS_SOLID | PS_ENDCAP_FLAT, 1, &brush);
        else
            pen->CreatePen(PS_COSMETIC | PS_USERSTYLE | PS_ENDCAP_FLAT, 1, &brush, count, dashes);
    }
    // m_pens keeps owning the selected pen. The caller puts the returned one back and deletes
    // neither.
    return dc->SelectObject(pen.get());
}

CString CControlServices::GetLayerName(const CObject*) const
{
    return CString();
}

BOOL CControlServices::IsLayerDisplayed(const CObject*) const
{
    return TRUE;
}

COLORREF CControlServices::GetLayerColor(const CObject*) const
{
    return 0;
}

void CControlServices::SetLayerColor(CObject*, COLORREF) {}

void CControlServices::ToggleLayerSwitch(CObject*, int) {}

void CControlServices::SetLayerRowOffsets(int, int) {}

void CControlServices::DrawLayerRow(CDC*, const CObject*, const RECT&, BOOL, BOOL, BOOL) {}

KvWindowsClass CControlServices::GetWindowsClass() const
{
    OSVERSIONINFO info{};
    // GetVersionEx fails unless the structure size is filled in first.
    info.dwOSVersionInfoSize = sizeof(info);
    if (!GetVersionEx(&info) || info.dwPlatformId != VER_PLATFORM_WIN32_NT)
        return KvWindowsClass::Other;
    if (info.dwMajorVersion == 6 && info.dwMinorVersion <= 1)
        return KvWindowsClass::VistaOr7;
    // Versions 6.0 and 6.1 have already returned. Build 22000 counts as Windows11, 21999 still as
    // Windows8To10.
    if (info.dwMajorVersion > 6 || (info.dwMajorVersion == 6 && info.dwMinorVersion >= 2))
        return info.dwBuildNumber >= 22000 ? KvWindowsClass::Windows11 : KvWindowsClass::Windows8To10;
    return KvWindowsClass::Other;
}

BOOL CControlServices::IsStyleBarControl(CWnd*) const
{
    return FALSE;
}

KvComboTextPlace KvComboTextPlaceOf(CWnd& combo)
{
    const CControlServices& services = KvControlServices();
    KvComboTextPlace place;
    place.windows = services.GetWindowsClass();
    place.uiFont = IsUiFontFace(&combo) != 0;
    // The question is about the combo's parent, not the combo itself.
    place.onStyleBar = services.IsStyleBarControl(combo.GetParent()) != FALSE;
    return place;
}

CControlServices& KvControlServices()
{
    static CControlServices defaults;
    return g_services != nullptr ? *g_services : defaults;
}

void KvSetControlServices(CControlServices* services)
{
    // Only the pointer is kept, so the object must outlive its time in force.
    g_services = services;
}
