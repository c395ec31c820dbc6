/*
 * Holds the run's single paste buffer, empties it, gives it a view's scale and asks before a paste
 * into an older-version drawing.
 */
#include "view/ViewClipboard.h"

#include "commands/CommandMessages.h"
#include "common/EntityCopy.h"
#include "common/NumberText.h"
#include "platform/win/WinApi.h"
#include "view/ViewState.h"

KvViewClipboard& TheViewClipboard()
{
    static KvViewClipboard clipboard;
    return clipboard;
}

void KvEmptyViewClipboard()
{
    DeleteEntities(&TheViewClipboard().list);
}

void KvTakeClipboardScaleFromView(CWnd* view)
{
    KvViewState& state = TheViewState();
    wchar_t text[256] = {};
    const BOOL answered =
        view != nullptr && view->SendMessage(VM_SCALE_TEXT, reinterpret_cast<WPARAM>(text), 256) != 0;
    // Without a view, or when it answers 0, the current scale text of the view state is used. The
    // result goes to both records so that they agree.
    const double scale = ParseScaleValue(answered ? text : state.currentScaleText.GetString());
    TheViewClipboard().sourceScale = scale;
    state.sourceScale = scale;
}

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
    // Any answer other than OK, a failed message box included, counts as Cancel.
    return AfxMessageBox(text, MB_OKCANCEL | MB_ICONEXCLAMATION) == IDOK ? IDOK : IDCANCEL;
}
