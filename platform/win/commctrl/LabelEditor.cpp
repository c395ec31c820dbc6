// The in-place label editor shared by the list and tree controls.

#include "platform/win/commctrl/CommonImpl.h"
#include "platform/win/WinApi.h"

namespace kvwin {

namespace {

LRESULT EditorProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    // Owner and callback are read before anything else, because the callback may destroy this
    // window.
    WndData* ed = Data(h);
    const HWND owner = ed != nullptr ? ed->parent : nullptr;
    const auto end = reinterpret_cast<LabelEditEnd>(GetWindowLongPtr(h, GWL_USERDATA));
    // Keeps a surrounding dialog from taking Return and Escape for its own buttons.
    if (msg == WM_GETDLGCODE)
        return DLGC_WANTALLKEYS;
    if (msg == WM_KEYDOWN && (w == VK_RETURN || w == VK_ESCAPE)) {
        if (end != nullptr)
            end(owner, w == VK_ESCAPE);
        return 0;
    }
    if (msg == WM_KILLFOCUS) {
        // The default handling runs first, while the editor still exists.
        const LRESULT r = CallWindowProc(::DefWindowProc, h, msg, w, l);
        if (end != nullptr)
            end(owner, false);
        return r;
    }
    return CallWindowProc(::DefWindowProc, h, msg, w, l);
}

}  // namespace

HWND CreateLabelEditor(HWND owner, const std::wstring& text, int x, int y, int width, int height)
{
    return CreateWindowEx(0, L"Edit", text.c_str(), WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, x, y, width,
                          height, owner, nullptr, nullptr, nullptr);
}

void StartLabelEditor(HWND editor, LabelEditEnd end)
{
    // The callback is stored before the procedure is replaced, so EditorProc finds it from its
    // first message on.
    SetWindowLongPtr(editor, GWL_USERDATA, reinterpret_cast<LONG_PTR>(end));
    SetWindowLongPtr(editor, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&EditorProc));
    SendMessage(editor, EM_SETSEL, 0, -1);
    SetFocus(editor);
}

void CloseLabelEditor(HWND owner, HWND editor)
{
    if (!IsWindow(editor))
        return;
    // Moving the focus sends WM_KILLFOCUS to the editor and so calls the end callback again;
    // EndLabelEdit has cleared its edit field by then and returns at once.
    if (GetFocus() == editor)
        SetFocus(owner);
    DestroyWindow(editor);
}

}  // namespace kvwin
