/*
 * Runs print jobs and previews of a recording view against a PDF pseudo-printer and checks which
 * pages were asked for, how large the drawing area was and what came out. The view notes each page
 * as the framework calls it, and the tests compare those notes with text taken from the finished
 * PDF or with pixels of the preview picture. Printer settings or a queued dialog answer must be in
 * place before the job starts, because preparing the job reads them. Files go to a temporary
 * folder whose name carries the process id, so runs side by side do not share output.
 */
#include "platform/afx/AfxRes.h"
#include "platform/afx/PreviewWnd.h"
#include "platform/afx/PrintInfo.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Gdi.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/WinApi.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Collects the command's standard output until end of file. The exit status is dropped and a
// failed popen gives an empty string, so a tool that is not installed shows up as a failed match
// in the caller.
std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The application's printer: the PDF pseudo-printer writing to output.
void HoldPdfPrinter(CWinApp& app, const std::u16string& output, short orientation)
{
    const std::u16string driver = u"", device = u"PDF";
    // The terminators are added by hand because joining strings does not copy them, and each name
    // in the block must end with one.
    const std::u16string tail = driver + u'\0' + device + u'\0' + output + u'\0';
    // DEVNAMES offsets count characters from the start of the block, not bytes: the four WORDs
    // take 8 bytes, so the first name starts at 4.
    const WORD first = sizeof(DEVNAMES) / 2;
    HGLOBAL names = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVNAMES) + tail.size() * 2);
    auto* p = static_cast<BYTE*>(GlobalLock(names));
    // "PDF" and its terminator take four characters, so the output name starts four after the
    // device name, at 9 against 5. Another device name would need another offset here.
    const DEVNAMES head{first, static_cast<WORD>(first + 1), static_cast<WORD>(first + 5), 0};
    std::memcpy(p, &head, sizeof head);
    std::memcpy(p + sizeof head, tail.data(), tail.size() * 2);
    GlobalUnlock(names);
    HGLOBAL mode = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW));
    auto* dm = static_cast<DEVMODEW*>(GlobalLock(mode));
    // Eight bytes are the three 16-bit characters and their terminator.
    std::memcpy(dm->dmDeviceName, u"PDF", 8);
    dm->dmSize = sizeof(DEVMODEW);
    // Only members flagged in dmFields count as set, so a new setting below needs its flag here
    // too.
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PRINTQUALITY;
    dm->dmOrientation = orientation;
    dm->dmPaperSize = DMPAPER_A4;
    dm->dmPrintQuality = 150;
    GlobalUnlock(mode);
    // Both blocks are unlocked by now and are not freed here, since the application keeps using
    // them.
    app.SelectPrinter(names, mode);
}

// Records what the framework asks of a view while printing. An m_from of 0 means that the view
// requests no page range of its own.
class PagesView : public CView {
public:
    UINT m_pages = 5, m_from = 0, m_to = 0;
    std::vector<UINT> m_printed;
    CRect m_lastDraw;
    int m_begins = 0, m_ends = 0;

    BOOL OnPreparePrinting(CPrintInfo* info) override
    {
        info->SetMaxPage(m_pages);
        if (m_from != 0) {
            // Without PD_PAGENUMS the from and to pages would not count as a selection.
            info->m_pPD->m_pd.Flags |= PD_PAGENUMS;
            info->m_pPD->m_pd.nFromPage = static_cast<WORD>(m_from);
            info->m_pPD->m_pd.nToPage = static_cast<WORD>(m_to);
        }
        return DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC*, CPrintInfo*) override { ++m_begins; }
    void OnEndPrinting(CDC*, CPrintInfo*) override { ++m_ends; }
    void OnPrint(CDC* dc, CPrintInfo* info) override
    {
        m_printed.push_back(info->m_nCurPage);
        m_lastDraw = info->m_rectDraw;
        // OnDraw gets no page number, so the page and the drawing area must be stored before the
        // base class calls it.
        m_page = info->m_nCurPage;
        CView::OnPrint(dc, info);
    }
    void OnDraw(CDC* dc) override
    {
        const std::wstring text = L"Sheet " + std::to_wstring(m_page);
        dc->TextOut(100, 100, text.c_str(), static_cast<int>(text.size()));
    }

private:
    UINT m_page = 0;
};

TEST(ViewPrinting, DirectJobPrintsTheSelectedPages)
{
    const fs::path dir = fs::temp_directory_path() / ("kvviewprint-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "pages.pdf";
    CWinApp app(L"PrintTest");
    HoldPdfPrinter(app, file.u16string(), DMORIENT_LANDSCAPE);

    struct Case {
        UINT pages, from, to;
        std::vector<UINT> want;
    };
    // The last case sets 0xFFFF as the highest page and expects a single page, not a run up to
    // that number.
    for (const Case& c : {Case{5, 2, 4, {2, 3, 4}}, Case{3, 0, 0, {1, 2, 3}}, Case{0xFFFF, 0, 0, {1}}}) {
        // Removes the previous case's output, so the checks below cannot pass on an old file.
        fs::remove(file);
        PagesView view;
        view.m_pages = c.pages;
        view.m_from = c.from;
        view.m_to = c.to;
        CPrintInfo info;
        // A direct job skips the print dialog and uses the printer the application holds.
        info.m_bDirect = TRUE;
        ASSERT_TRUE(view.DoPrint(&info)) << c.pages;
        EXPECT_EQ(view.m_printed, c.want);
        EXPECT_EQ(view.m_begins, 1);
        EXPECT_EQ(view.m_ends, 1);
        // The printable area of A4 landscape at 150 DPI.
        EXPECT_NEAR(view.m_lastDraw.Width(), 297 * 150 / 25.4, 2);
        // 210 mm at 150 DPI is about 1240 units and 297 mm about 1754; the margin of 2 allows for
        // rounding.
        EXPECT_NEAR(view.m_lastDraw.Height(), 210 * 150 / 25.4, 2);
        const std::string info2 = Shell("pdfinfo '" + file.string() + "' 2>/dev/null");
        // The newline in the pattern ends the number, so that an expected 1 does not match 12.
        EXPECT_TRUE(std::regex_search(info2, std::regex("Pages:\\s+" + std::to_string(c.want.size()) + "\n"))) << info2;
        const std::string text = Shell("pdftotext '" + file.string() + "' - 2>/dev/null");
        for (UINT page : c.want)
            EXPECT_NE(text.find("Sheet " + std::to_string(page)), std::string::npos) << text;
    }

    fs::remove_all(dir);
}

// What the user picks in the print dialog is what the job does: the typed
// PDF file, the page range, the copies; a file that cannot be written is
// said, never passed over.
TEST(ViewPrinting, TheDialogsChoiceReachesTheJob)
{
    const fs::path dir = fs::temp_directory_path() / ("kvdlgprint-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "typed.pdf";
    CWinApp app(L"PrintTest");
    CScriptedUser user;
    KvPrintDialogAnswer choice;
    choice.file = CString(file.wstring().c_str());
    choice.fromPage = 2;
    choice.toPage = 3;
    choice.copies = 2;
    // The answer must be queued before DoPrint, which shows the dialog and waits for it.
    user.QueuePrintDialogChoice(choice);
    PagesView view;
    CPrintInfo info;
    ASSERT_TRUE(view.DoPrint(&info));
    // The view has five pages and sets no range, so pages 2 and 3 can only come from the dialog.
    // Two copies do not make the view draw a page twice, and the file below also has just two
    // pages.
    EXPECT_EQ(view.m_printed, (std::vector<UINT>{2, 3}));
    EXPECT_EQ(info.m_pPD->GetCopies(), 2);
    EXPECT_NE(info.m_pPD->m_pd.Flags & PD_PRINTTOFILE, 0u);
    const std::string pdf = Shell("pdfinfo '" + file.string() + "' 2>/dev/null");
    EXPECT_TRUE(std::regex_search(pdf, std::regex("Pages:\\s+2\n"))) << pdf;
    EXPECT_NE(Shell("pdftotext '" + file.string() + "' - 2>/dev/null").find("Sheet 3"), std::string::npos);

    // A folder that is not there: the user hears of it and nothing is written.
    choice.file = CString((dir / "missing" / "x.pdf").wstring().c_str());
    // The choice object is reused, so the first job's range is cleared.
    choice.fromPage = choice.toPage = 0;
    user.QueuePrintDialogChoice(choice);
    PagesView failing;
    CPrintInfo again;
    EXPECT_FALSE(failing.DoPrint(&again));
    EXPECT_FALSE(user.LastMessageBoxText().IsEmpty());
    EXPECT_FALSE(fs::exists(dir / "missing"));
    fs::remove_all(dir);
}

// A view whose pages are a black box in the page's upper left quarter.
class BoxesView : public PagesView {
public:
    void OnDraw(CDC* dc) override
    {
        // OnPrint has stored this page's area in m_lastDraw by the time this runs.
        CRect box(0, 0, m_lastDraw.Width() / 2, m_lastDraw.Height() / 2);
        dc->FillSolidRect(&box, RGB(0, 0, 0));
    }
};

TEST(ViewPrinting, PreviewShowsThePagesPrintingGivesAndDrawsThemScaled)
{
    const fs::path dir = fs::temp_directory_path() / ("kvpreview-" + std::to_string(getpid()));
    fs::create_directories(dir);
    CWinApp app(L"PreviewTest");
    HoldPdfPrinter(app, (dir / "never.pdf").u16string(), DMORIENT_PORTRAIT);

    struct Case {
        UINT pages, from, to, count;
    };
    for (const Case& c : {Case{5, 0, 0, 5}, Case{5, 2, 4, 3}, Case{0xFFFF, 0, 0, 1}}) {
        auto* view = new BoxesView();  // a view belongs to its window
        view->m_pages = c.pages;
        view->m_from = c.from;
        view->m_to = c.to;
        ASSERT_TRUE(view->CreateEx(0, AfxRegisterWndClass(0), L"pages", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200,
                                   nullptr, nullptr));
        CPreviewWnd* preview = CPreviewWnd::Open(view);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->GetPageCount(), c.count);
        const UINT first = c.from != 0 ? c.from : 1;
        EXPECT_EQ(preview->GetCurrentPage(), first);
        EXPECT_EQ(view->m_begins, 1);
        // Stepping stops at both ends.
        for (UINT i = 1; i < c.count + 2; ++i)
            preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_NEXT);
        // The loop sends count + 1 steps, more than are needed: for pages 2 to 4 it sends four,
        // and the preview stays on 4.
        EXPECT_EQ(preview->GetCurrentPage(), first + c.count - 1);
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_PREV);
        // One step back from page 4 gives 3, while a single page has nowhere to go.
        EXPECT_EQ(preview->GetCurrentPage(), c.count > 1 ? first + c.count - 2 : first);
        // Every page shown was drawn by the view, with the printer's area.
        EXPECT_EQ(view->m_printed.back(), preview->GetCurrentPage());
        EXPECT_NEAR(view->m_lastDraw.Width(), 210 * 150 / 25.4, 2);

        // The picture holds the page scaled: the box fills its upper left quarter.
        const SIZE size = KvPreviewPageSize(preview->GetPreviewDC()->GetSafeHdc());
        ASSERT_GT(size.cx, 20);
        CDC screen;
        screen.CreateCompatibleDC(nullptr);
        CBitmap bitmap;
        bitmap.CreateBitmap(size.cx, size.cy, 1, 32, nullptr);
        CBitmap* old = screen.SelectObject(&bitmap);
        ASSERT_TRUE(KvPreviewDrawPage(preview->GetPreviewDC()->GetSafeHdc(), screen.GetSafeHdc(), 0, 0, size.cx,
                                      size.cy));
        // The samples lie at one and three quarters, far from the box's edge at one half, so
        // rounding in the scaling cannot change them.
        EXPECT_EQ(screen.GetPixel(size.cx / 4, size.cy / 4), RGB(0, 0, 0));
        EXPECT_EQ(screen.GetPixel(size.cx * 3 / 4, size.cy * 3 / 4), RGB(255, 255, 255));
        // The bitmap must leave the device context before either is destroyed.
        screen.SelectObject(old);

        // Zoom doubles the picture, up to four times.
        EXPECT_TRUE(preview->SetZoom(1));
        EXPECT_NEAR(KvPreviewPageSize(preview->GetPreviewDC()->GetSafeHdc()).cx, size.cx * 2, 2);
        // The argument is a step and not a factor: step 1 doubles the width, and step 3 is
        // refused.
        EXPECT_FALSE(preview->SetZoom(3));

        // Closing the preview ends the print job, which is when OnEndPrinting runs. The view is
        // destroyed only after m_ends has been read, because it goes with its window.
        preview->SendMessage(WM_COMMAND, AFX_ID_PREVIEW_CLOSE);
        EXPECT_EQ(view->m_ends, 1);
        view->DestroyWindow();
    }
    // A preview prints nothing.
    EXPECT_FALSE(fs::exists(dir / "never.pdf"));
    fs::remove_all(dir);
}

}  // namespace
