#include "app/FrameControlServices.h"

#include "app/LentraxApp.h"
#include "app/MainFrame.h"

KvWindowsClass CFrameControlServices::GetWindowsClass() const
{
    const auto* app = dynamic_cast<const CLentraxApp*>(AfxGetApp());
    if (app == nullptr)
        return CSettingsControlServices::GetWindowsClass();
    if (app->IsWindowsVistaOr7())
        return KvWindowsClass::VistaOr7;
    if (app->IsWindows8To10())
        return KvWindowsClass::Windows8To10;
    if (app->IsWindows11())
        return KvWindowsClass::Windows11;
    return KvWindowsClass::Other;
}

BOOL CFrameControlServices::IsStyleBarControl(CWnd* window) const { return m_frame.IsStyleBarControl(window); }
