#include "view/ViewClipboard.h"

#include "common/EntityCopy.h"

KvViewClipboard& TheViewClipboard()
{
    static KvViewClipboard clipboard;
    return clipboard;
}

void KvEmptyViewClipboard()
{
    DeleteEntities(&TheViewClipboard().list);
}

#include "platform/win/WinApi.h"

namespace {
KvOldVersionPasteAsk g_oldVersionPasteAsk = nullptr;
} // namespace

void KvSetOldVersionPasteAsk(KvOldVersionPasteAsk ask)
{
    g_oldVersionPasteAsk = ask;
}

int KvConfirmOldVersionPaste(CWnd* view)
{
    if (g_oldVersionPasteAsk != nullptr)
        return g_oldVersionPasteAsk(view);
    CString text;
    text.LoadString(30944);
    return AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK ? IDOK : IDCANCEL;
}
