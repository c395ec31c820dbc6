// The property sheet base: the interface font forced on the sheet and its
// pages with the Japanese resources, and nothing touched with the English.
#include <gtest/gtest.h>

#include "controls/CBPropertySheet.h"
#include "controls/tests/GridHost.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/DialogTemplate.h"
#include "platform/win/PropertyPage.h"
#include "platform/win/WinApi.h"

namespace {

// Stands in for the main frame: answers the font question as told.
class CAnsweringFrame : public CGridHost {
public:
    LRESULT answer = 0;
    int asked = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CCBPropertySheet::kQueryJapaneseFont) {
            ++asked;
            return answer;
        }
        return CGridHost::WindowProc(message, wParam, lParam);
    }
};

CDialogTemplate PageTemplate(const wchar_t* face, WORD size)
{
    CDialogTemplate t;
    t.m_style = WS_CHILD | WS_CAPTION;
    t.m_cx = 120;
    t.m_cy = 80;
    t.m_caption = L"Page";
    t.m_fontFace = face;
    t.m_fontSize = size;
    return t;
}

CString FaceOf(HWND h)
{
    LOGFONTW lf{};
    HFONT f = reinterpret_cast<HFONT>(::SendMessage(h, WM_GETFONT, 0, 0));
    if (f == nullptr || ::GetObject(f, sizeof lf, &lf) != sizeof lf)
        return L"";
    CString face;
    for (WCHAR c : lf.lfFaceName) {
        if (c == 0)
            break;
        face += static_cast<wchar_t>(c);
    }
    return face;
}

struct FontCase {
    const char* name;
    LRESULT japanese;
    CString face1, face2;
    WORD size1, size2;
};

TEST(CBPropertySheetTest, PagesTakeTheInterfaceFontOnlyWithJapanese)
{
    CWinApp app(L"SheetTest");
    CAnsweringFrame frame;
    ASSERT_TRUE(frame.CreateTop());
    app.m_pMainWnd = &frame;

    const FontCase cases[] = {
        {"japanese", 1, L"メイリオ", L"メイリオ", 9, 9},
        {"english", 0, L"Calibri", L"MS Shell Dlg", 9, 8},
        {"japanese again", 1, L"メイリオ", L"メイリオ", 9, 9},
    };
    for (const FontCase& c : cases) {
        frame.answer = c.japanese;
        const int askedBefore = frame.asked;
        CPropertyPage page1, page2;
        page1.m_pageTemplate = PageTemplate(L"Calibri", 9);
        page2.m_pageTemplate = PageTemplate(L"MS Shell Dlg", 8);
        page1.m_bTemplateLoaded = page2.m_bTemplateLoaded = true;
        CCBPropertySheet sheet(L"Settings", &frame);
        sheet.AddPage(&page1);
        sheet.AddPage(&page2);
        ASSERT_TRUE(sheet.Create(&frame, WS_POPUP | WS_CAPTION | WS_SYSMENU)) << c.name;
        // Asked anew for every sheet.
        EXPECT_EQ(frame.asked, askedBefore + 1) << c.name;
        CString face;
        WORD size = 0;
        page1.m_pageTemplate.GetFont(face, size);
        EXPECT_EQ(face, c.face1) << c.name;
        EXPECT_EQ(size, c.size1) << c.name;
        page2.m_pageTemplate.GetFont(face, size);
        EXPECT_EQ(face, c.face2) << c.name;
        EXPECT_EQ(size, c.size2) << c.name;
        EXPECT_EQ((sheet.m_psh.dwFlags & PSH_USECALLBACK) != 0, c.japanese != 0) << c.name;
        // What shows: the frame with its tabs and buttons, and the page.
        EXPECT_EQ(FaceOf(sheet.m_hWnd), c.face1) << c.name;
        EXPECT_EQ(FaceOf(sheet.GetTabControl()->m_hWnd), c.face1) << c.name;
        EXPECT_EQ(FaceOf(::GetDlgItem(sheet.m_hWnd, IDOK)), c.face1) << c.name;
        ASSERT_NE(page1.m_hWnd, nullptr) << c.name;
        EXPECT_EQ(FaceOf(page1.m_hWnd), c.face1) << c.name;
        LOGFONTW lf{};
        ::GetObject(reinterpret_cast<HFONT>(page1.SendMessage(WM_GETFONT)), sizeof lf, &lf);
        EXPECT_EQ(lf.lfHeight, -12) << c.name;  // 9 points at 96 dots an inch

        // The frame's own template goes through the creation callback.
        CDialogTemplate frameTemplate = PageTemplate(L"Calibri", 10);
        CCBPropertySheet::PropSheetProc(nullptr, PSCB_PRECREATE, reinterpret_cast<LPARAM>(&frameTemplate));
        frameTemplate.GetFont(face, size);
        EXPECT_EQ(face, c.japanese != 0 ? CString(L"メイリオ") : CString(L"Calibri")) << c.name;
        sheet.DestroyWindow();
    }

    // Other notifications leave the template alone.
    CDialogTemplate t = PageTemplate(L"Calibri", 10);
    CCBPropertySheet::PropSheetProc(nullptr, 1, reinterpret_cast<LPARAM>(&t));
    EXPECT_EQ(t.m_fontFace, CString(L"Calibri"));

    // Without a main window there is nothing to ask: no change.
    app.m_pMainWnd = nullptr;
    CPropertyPage page;
    page.m_pageTemplate = PageTemplate(L"Calibri", 9);
    page.m_bTemplateLoaded = true;
    CCBPropertySheet sheet(L"Settings", &frame);
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create(&frame, WS_POPUP | WS_CAPTION));
    EXPECT_EQ(page.m_pageTemplate.m_fontFace, CString(L"Calibri"));
    sheet.DestroyWindow();
    frame.DestroyWindow();
}

}  // namespace
