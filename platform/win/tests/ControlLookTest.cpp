// How controls look on screen: a static's mnemonic ampersand, a template's
// icon, a read-only edit.
#include <gtest/gtest.h>

#include "platform/core/CodePage.h"
#include "platform/testing/DialogDriver.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/ResourceImage.h"
#include "platform/win/Button.h"
#include "platform/win/WinApi.h"

namespace {

// Creates real static, button and edit windows and checks them from two sides: what they answer to
// messages, and what CDialogDriver reports as shown. Each test first makes a host window without
// WS_VISIBLE and hangs its controls under it, so destroying the host takes the remaining children
// with it. The picture tests point the resource handle at the test module before they create a
// control, since the number in a static's text is looked up there, and set the earlier handle back
// at the end.
TEST(StaticText, MnemonicIsUnderlinedUnlessNoPrefixAndDoubledAmpersandIsOne)
{
    HWND host = CreateWindowEx(0, L"Static", L"", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    struct Case {
        const wchar_t* text;
        DWORD style;
        // Looked for as a fragment, so whatever surrounds it in the shown string does not matter.
        // A mnemonic comes back as underline markup, so other special characters must be escaped:
        // in the third row the doubled ampersand first becomes one and is then written as an
        // entity, as are the angle brackets. With SS_NOPREFIX the text is expected exactly as it
        // was set.
        const wchar_t* shown;
    } cases[] = {
        {L"名前(&N):", 0, L"名前(<u>N</u>):"},
        {L"&Count:", 0, L"<u>C</u>ount:"},
        {L"A && B <x>", 0, L"A &amp; B &lt;x&gt;"},
        {L"&Count:", SS_NOPREFIX, L"&Count:"},
        {L"plain", 0, L"plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.text));
        HWND s = CreateWindowEx(0, L"Static", c.text, WS_CHILD | WS_VISIBLE | c.style, 0, 0, 200, 20, host, nullptr,
                                nullptr, nullptr);
        ASSERT_NE(s, nullptr);
        const CString shown = CDialogDriver::ShownText(s);
        EXPECT_NE(shown.Find(c.shown), -1) << WideToUtf8(shown.GetString());
        // Bites on the first row, the one text holding this sequence: the raw mnemonic must not
        // remain beside the underlined one.
        EXPECT_EQ(shown.Find(L"(&N)"), -1);
        // The window's text stays what the program set; only the drawing changes.
        wchar_t back[64] = {};
        GetWindowText(s, back, 64);
        EXPECT_STREQ(back, c.text);
        // Setting the text again keeps the same drawing.
        SetWindowText(s, c.text);
        // The earlier string was read before the text was set again, so equality means a second
        // pass neither escapes twice nor loses the underline.
        EXPECT_EQ(CDialogDriver::ShownText(s), shown);
        DestroyWindow(s);
    }
    DestroyWindow(host);
}

TEST(StaticIcon, IconLineOfATemplateShowsItsIconAndSetIconReplacesIt)
{
    HWND host = CreateWindowEx(0, L"Static", L"", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(KvModuleHandle(L"platformwintest"));
    HICON mark = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(110));
    ASSERT_NE(mark, nullptr);
    // The text "110" is taken as a resource number, not as a caption. It names the icon loaded
    // above, and the check below relies on both loads giving the same handle.
    HWND icon = CreateWindowEx(0, L"Static", L"110", WS_CHILD | WS_VISIBLE | SS_ICON, 0, 0, 32, 32, host, nullptr,
                               nullptr, nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(icon, STM_GETICON, 0, 0)), mark);
    // No such icon: the static stays empty rather than failing its creation.
    HWND none = CreateWindowEx(0, L"Static", L"4711", WS_CHILD | WS_VISIBLE | SS_ICON, 40, 0, 32, 32, host, nullptr,
                               nullptr, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(SendMessage(none, STM_GETICON, 0, 0), 0);
    // STM_SETICON answers the icon it displaces; this static never found one, so the answer is
    // null.
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(none, STM_SETICON, reinterpret_cast<WPARAM>(mark), 0)), nullptr);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(none, STM_GETICON, 0, 0)), mark);
    DestroyWindow(host);
    AfxSetResourceHandle(previous);
}

// An icon button takes its picture by BM_SETIMAGE and answers it by type;
// setting another answers the one it replaces.
TEST(ButtonImage, AnIconButtonKeepsTheIconItWasGiven)
{
    HWND host = CreateWindowEx(0, L"Static", L"", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(KvModuleHandle(L"platformwintest"));
    HICON mark = LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(110));
    ASSERT_NE(mark, nullptr);
    HWND button = CreateWindowEx(0, L"Button", L"", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON | BS_ICON, 0, 0, 40, 28,
                                 host, nullptr, nullptr, nullptr);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(SendMessage(button, BM_GETIMAGE, IMAGE_ICON, 0), 0);
    EXPECT_EQ(SendMessage(button, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(mark)), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessage(button, BM_GETIMAGE, IMAGE_ICON, 0)), mark);
    // The type in wParam matters: asked for a bitmap while it holds an icon, the button answers 0
    // rather than a handle of the wrong kind.
    EXPECT_EQ(SendMessage(button, BM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    CButton wrapped;
    wrapped.Attach(button);
    EXPECT_EQ(wrapped.GetIcon(), mark);
    // Gives the window up before the wrapper goes out of scope, since a CWnd destroys the window
    // it is still attached to and the button is needed below.
    wrapped.Detach();
    HBITMAP own = CreateBitmap(8, 8, 1, 32, nullptr);
    // Answers 0 although an icon was set, as there is no earlier bitmap to hand back. The icon is
    // gone all the same, as the last check shows: the button holds one picture at a time.
    EXPECT_EQ(SendMessage(button, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(own)), 0);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessage(button, BM_GETIMAGE, IMAGE_BITMAP, 0)), own);
    EXPECT_EQ(SendMessage(button, BM_GETIMAGE, IMAGE_ICON, 0), 0);
    DestroyWindow(host);
    // The test made this bitmap and has to delete it, after the host and its button are gone so
    // that no living control still refers to it.
    DeleteObject(own);
    AfxSetResourceHandle(previous);
}

// Takes the expected width from the loaded bitmap itself, so replacing resource 111 with a picture
// of another size does not break the test.
TEST(StaticBitmap, BitmapLineOfATemplateShowsItsPictureAndSetImageReplacesIt)
{
    HWND host = CreateWindowEx(0, L"Static", L"", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    const HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(KvModuleHandle(L"platformwintest"));
    HWND pic = CreateWindowEx(0, L"Static", L"111", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, 64, 64, host, nullptr,
                              nullptr, nullptr);
    const auto shown = reinterpret_cast<HBITMAP>(SendMessage(pic, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(shown, nullptr);
    BITMAP bm{};
    // GetObject answers the number of bytes it stored, so 0 means the handle is not a usable
    // bitmap and bmWidth would be meaningless.
    ASSERT_NE(GetObject(shown, sizeof bm, &bm), 0);
    EXPECT_GT(bm.bmWidth, 0);
    // It is on screen, and a new text does not take its place.
    EXPECT_EQ(CDialogDriver::ShownPicture(pic).cx, bm.bmWidth);
    SetWindowText(pic, L"111");
    EXPECT_EQ(CDialogDriver::ShownPicture(pic).cx, bm.bmWidth);
    // The same picture again for a second static: loaded once.
    HWND again = CreateWindowEx(0, L"Static", L"111", WS_CHILD | WS_VISIBLE | SS_BITMAP, 70, 0, 64, 64, host, nullptr,
                                nullptr, nullptr);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessage(again, STM_GETIMAGE, IMAGE_BITMAP, 0)), shown);
    // No such picture: an empty static, not a failed one; STM_SETIMAGE gives it one and answers the old.
    HWND none = CreateWindowEx(0, L"Static", L"4711", WS_CHILD | WS_VISIBLE | SS_BITMAP, 140, 0, 64, 64, host,
                               nullptr, nullptr, nullptr);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(SendMessage(none, STM_GETIMAGE, IMAGE_BITMAP, 0), 0);
    HBITMAP own = CreateBitmap(8, 8, 1, 32, nullptr);
    EXPECT_EQ(SendMessage(none, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(own)), 0);
    EXPECT_EQ(reinterpret_cast<HBITMAP>(SendMessage(none, STM_GETIMAGE, IMAGE_BITMAP, 0)), own);
    DestroyWindow(host);
    DeleteObject(own);
    AfxSetResourceHandle(previous);
}

// Compares a read-only and a writable edit by their drawn background, once as single-line and once
// as multi-line controls, since both kinds must follow the same rule.
TEST(EditLook, ReadOnlyEditSitsOnTheFaceColourAndFollowsSetReadOnly)
{
    HWND host = CreateWindowEx(0, L"Static", L"", WS_OVERLAPPED, 0, 0, 300, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(host, nullptr);
    for (DWORD multi : {DWORD(0), DWORD(ES_MULTILINE)}) {
        SCOPED_TRACE(multi);
        HWND ro = CreateWindowEx(WS_EX_CLIENTEDGE, L"Edit", L"12", WS_CHILD | WS_VISIBLE | ES_READONLY | multi, 0, 0,
                                 100, 20, host, nullptr, nullptr, nullptr);
        HWND rw = CreateWindowEx(WS_EX_CLIENTEDGE, L"Edit", L"12", WS_CHILD | WS_VISIBLE | multi, 0, 30, 100, 20, host,
                                 nullptr, nullptr, nullptr);
        ASSERT_TRUE(ro != nullptr && rw != nullptr);
        EXPECT_EQ(CDialogDriver::ShownBackground(ro), GetSysColor(COLOR_3DFACE));
        EXPECT_EQ(CDialogDriver::ShownBackground(rw), GetSysColor(COLOR_WINDOW));
        // Swaps the two states on the living windows. The expected colours swap with them, which
        // covers both directions and shows that the colour is not fixed by the style given at
        // creation.
        SendMessage(ro, EM_SETREADONLY, FALSE, 0);
        SendMessage(rw, EM_SETREADONLY, TRUE, 0);
        EXPECT_EQ(CDialogDriver::ShownBackground(ro), GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(CDialogDriver::ShownBackground(rw), GetSysColor(COLOR_3DFACE));
        DestroyWindow(ro);
        DestroyWindow(rw);
    }
    DestroyWindow(host);
}

}  // namespace
