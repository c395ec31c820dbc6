// A drawing file opened through the document template: the view reads its
// page from the file and paints its entities where its transform puts them.

#include "view/tests/ViewTestKit.h"

#include "common/AppShell.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/gdi/DC.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/win/ClientDC.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

// A drawing whose page 1 holds a rectangle of lines and a diagonal.
CString MakeDrawingFile(const KvScratchFolder& folder)
{
    const CString path = folder.File("Plant.PDW");
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    CDataContainer* page = MakeTestPage(1);
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CDLL_Rawfile writer(page->m_pList);
    UINT none = 0;
    EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    CPageInfo record;
    record.m_strScale = L"1/1";
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 1), 1) << writer.GetLastErrorString().GetString();
    file.Close();
    delete page;
    return path;
}

// The view's client area as a PPM picture, for a look at it.
void WritePicture(CWnd* view, const char* path)
{
    CRect client;
    view->GetClientRect(&client);
    CClientDC dc(view);
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << client.Width() << " " << client.Height() << "\n255\n";
    for (int y = 0; y < client.Height(); ++y)
        for (int x = 0; x < client.Width(); ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            out.put(static_cast<char>(GetRValue(c))).put(static_cast<char>(GetGValue(c))).put(static_cast<char>(GetBValue(c)));
        }
}

// Whether a pixel near the point differs from the background.
bool InkNear(CDC& dc, CPoint p, COLORREF background)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dc.GetPixel(p.x + dx, p.y + dy) != background)
                return true;
    return false;
}

} // namespace

TEST(ViewDrawingFile, PageReadFromTheFileIsPaintedWhereTheTransformPutsIt)
{
    ViewHarness h;
    KvScratchFolder folder;
    const CString path = MakeDrawingFile(folder);
    CLentraxDoc* doc = h.OpenFile(path);
    ASSERT_NE(doc, nullptr);
    CFrameWnd* child = h.frame->GetActiveFrame();
    ASSERT_NE(child, nullptr);
    auto* view = dynamic_cast<CNotingView*>(child->GetActiveView());
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pPage, nullptr);
    ASSERT_NE(view->m_pPage->m_pList, nullptr);
    EXPECT_EQ(view->m_pPage->m_pList->GetCount(), 6);
    EXPECT_FALSE(view->m_bCloseRequest);
    EXPECT_EQ(h.Caption(view), std::wstring(doc->GetTitle().GetString()) + L"-1");

    view->Invalidate();
    view->UpdateWindow();
    CClientDC dc(view);
    const COLORREF background = KvAppShell().GetBackgroundColor();
    // Midpoints of the rectangle's sides and of the diagonal carry ink; the
    // middle of a quarter of the rectangle does not.
    const CDoublePoint inked[] = {{1050, 100}, {2000, 1485}, {1050, 2870}, {100, 1485}, {1050, 1485}};
    for (const CDoublePoint& p : inked) {
        SCOPED_TRACE(p.x + p.y);
        EXPECT_TRUE(InkNear(dc, view->ScrolledToClient(view->WorldToDevice(p)), background));
    }
    EXPECT_FALSE(InkNear(dc, view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 800))), background));
    EXPECT_EQ(dc.GetPixel(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 800)))), background);

    if (const char* picture = std::getenv("KV_VIEW_PICTURE"))
        WritePicture(view, picture);
}
