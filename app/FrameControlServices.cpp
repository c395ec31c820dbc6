/*
 * Answers the style-bar combos from the application object and the main frame. Where the
 * application is not a CLentraxApp, the Windows class and the pen come from the settings' base
 * class instead.
 */
#include "app/FrameControlServices.h"

#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Pen.h"

KvWindowsClass CFrameControlServices::GetWindowsClass() const
{
    const auto* app = dynamic_cast<const CLentraxApp*>(AfxGetApp());
    if (app == nullptr)
        return CSettingsControlServices::GetWindowsClass();
    // The tests run in order and the first that holds decides; a system that none of them knows
    // becomes Other.
    if (app->IsWindowsVistaOr7())
        return KvWindowsClass::VistaOr7;
    if (app->IsWindows8To10())
        return KvWindowsClass::Windows8To10;
    if (app->IsWindows11())
        return KvWindowsClass::Windows11;
    return KvWindowsClass::Other;
}

BOOL CFrameControlServices::IsStyleBarControl(CWnd* window) const { return m_frame.IsStyleBarControl(window); }

CPen* CFrameControlServices::SelectLineStylePen(CDC* dc, int style, COLORREF color)
{
    auto* app = dynamic_cast<CLentraxApp*>(AfxGetApp());
    if (app == nullptr || dc == nullptr)
        return CSettingsControlServices::SelectLineStylePen(dc, style, color);
    // Styles run from 0 to 7; others, such as 8 or -1, are drawn as style 0, so the dash lookup
    // gets a valid index.
    if (style < 0 || style > 7)
        style = 0;
    int count = 0;
    // Sets count to go with the dashes; both are passed on together.
    const DWORD* dashes = CLentraxApp::GetLineStyleDashes(style, count, 1);
    const HGDIOBJ old = app->SelectDrawPen(dc->GetSafeHdc(), style, 1, count, dashes, color);
    return CPen::FromHandle(static_cast<HPEN>(old));
}
