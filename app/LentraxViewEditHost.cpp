#include "app/LentraxViewEditHost.h"

#include "devices/DeviceNameChangeDialog.h"
#include "outside/entcore/Text.h"
#include "tools/TextInputDialog.h"
#include "tools/TextToolSupport.h"
#include "view/ViewEditHost.h"

#include <memory>

namespace {

class CLentraxViewEditHost : public CViewEditHost {
public:
    // The view hands a copy of the selected text; OK has written the values into it.
    BOOL EditText(CLentraxDoc&, CText& text) override
    {
        CTextInputDialog dialog;
        dialog.m_pEntity = &text;
        dialog.m_nWriting = text.m_bVertical != 0 ? 1 : 0;
        return dialog.DoModal() == IDOK ? TRUE : FALSE;
    }
    // External Device Name Change: the name for the selected symbols' *KP and *KN.
    BOOL EditDeviceName(CString& name) override
    {
        CDeviceNameChangeDialog dialog;
        if (dialog.DoModal() != IDOK)
            return FALSE;
        name = dialog.m_strName;
        return TRUE;
    }
};

// The text command's dialog input: the same Input String dialog for a new
// text, which takes the current text settings and writes them back on OK.
// The string change's Alter Character String dialog is not built: Cancel.
class CLentraxTextDialogRunner : public CTextDialogRunner {
public:
    int RunTextInput(int& vertical, CString& text) override
    {
        CTextInputDialog dialog;
        dialog.m_nWriting = vertical != 0 ? 1 : 0;
        text.Empty();
        if (dialog.DoModal() != IDOK)
            return IDCANCEL;
        vertical = dialog.m_nWriting;
        text = dialog.m_strText;
        return IDOK;
    }
};

CLentraxTextDialogRunner& TheTextDialogRunner()
{
    static CLentraxTextDialogRunner runner;
    return runner;
}

std::unique_ptr<CLentraxViewEditHost>& InstalledEditHost()
{
    static std::unique_ptr<CLentraxViewEditHost> host;
    return host;
}

} // namespace

void KvInstallLentraxViewEditHost()
{
    InstalledEditHost() = std::make_unique<CLentraxViewEditHost>();
    SetViewEditHost(InstalledEditHost().get());
    KvSetTextDialogRunner(&TheTextDialogRunner());
}

void KvRemoveLentraxViewEditHost()
{
    KvSetTextDialogRunner(nullptr);
    SetViewEditHost(nullptr);
    InstalledEditHost().reset();
}
