#include "app/LentraxViewEditHost.h"

#include "outside/entcore/Text.h"
#include "tools/TextInputDialog.h"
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
};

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
}

void KvRemoveLentraxViewEditHost()
{
    SetViewEditHost(nullptr);
    InstalledEditHost().reset();
}
