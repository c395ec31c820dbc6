// Restore Deleted Pages through the started program: greyed while the
// drawing is held read-only; otherwise the found pages are listed, the
// chosen ones come back as the last pages, the open document and the
// project tree follow, and the restored items are brought into view.
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/tests/AppTestSupport.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "document/RevivePageDialog.h"
#include "files/ProjectBar.h"
#include "files/tests/DrawingFixture.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"

namespace {

constexpr UINT kRestoreDeletedPages = 33700;

// Pages from `from` on leave the page table; their data stays in the file.
void ForgetPagesFrom(const CString& path, int from)
{
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    CDLL_Rawfile raw;
    ASSERT_TRUE(raw.ZumenHeaderRead(file));
    for (int n = from; n <= raw.m_ZbnHeader.pageCount; ++n) {
        const BYTE gone[3] = {0xFF, 0xFF, 0xFF};
        file.Seek(raw.m_ZbnHeader.pageTableOffset + 3LL * n, CFile::begin);
        file.Write(gone, 3);
    }
    raw.m_ZbnHeader.pageCount = static_cast<std::int16_t>(from - 1);
    ASSERT_TRUE(raw.ZumenHeaderWrite(file));
}

class AppRoadRestorePages : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadRestorePages);

TEST_P(AppRoadRestorePages, ChosenPagesComeBackLastAndTheTreeShowsThem)
{
    // Six hard-circuit pages, of which 3 to 6 were deleted.
    std::vector<KvTestPage> pages;
    for (const wchar_t* name : {L"P1", L"P2", L"P3", L"P4", L"P5", L"P6"})
        pages.push_back({KvPageRecord(name, 0), {}});
    const CString path = dir.File("restore.PDW");
    KvWriteTestDrawing(path, std::move(pages));
    ForgetPagesFrom(path, 3);
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    auto* doc = dynamic_cast<CLentraxDoc*>(ActiveView()->GetDocument());
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_ZbnHeader.pageCount, 2);

    CProjectBar& bar = Frame()->Bars()->m_wndProjectBar;
    if (bar.FindDrawingItem(bar.GetRootTreeItem(), path) == nullptr) {
        ASSERT_TRUE(bar.AddToProjectBar(path, TRUE));
    }
    HTREEITEM drawing = bar.FindDrawingItem(bar.GetRootTreeItem(), path);
    ASSERT_NE(drawing, nullptr);
    bar.m_wndTree.Expand(drawing, TVE_COLLAPSE);
    bar.m_wndTree.ClearSelection();
    bar.m_wndTree.SelectItem(drawing);

    // Held read-only, the drawing takes no pages back: the item is grey.
    doc->m_bReadOnly = 1;
    EXPECT_FALSE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kRestoreDeletedPages));
    doc->m_bReadOnly = 0;

    // The found pages are listed as pages 3 to 6; the second and third come back.
    user.OnDialog(IDD_REVIVE_PAGE, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CRevivePageDialog*>(d.Dialog());
        CListCtrlEx& list = dialog->m_List;
        ASSERT_EQ(list.GetItemCount(), 4);
        EXPECT_EQ(list.GetItemData(0), 3u);
        for (int row = 0; row < 4; ++row)
            list.SetItemState(row, row == 1 || row == 2 ? LVIS_SELECTED : 0, LVIS_SELECTED);
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kRestoreDeletedPages));
    CScriptedUser::Pump();
    EXPECT_EQ(user.PendingMessageBoxAnswers(), 0u);
    EXPECT_NE(user.LastMessageBoxText().Find(L"2"), -1);

    // The open document reads the new count and pages; its file stays open.
    EXPECT_EQ(doc->m_ZbnHeader.pageCount, 4);
    EXPECT_TRUE(doc->m_File.IsOpen());
    EXPECT_EQ(KvReadFilePage(path, 3, [](CEntity*) {}).m_strPageName, L"P4");
    EXPECT_EQ(KvReadFilePage(path, 4, [](CEntity*) {}).m_strPageName, L"P5");

    // The tree lists the restored pages with their page picture, in view.
    for (int page : {3, 4}) {
        HTREEITEM item = bar.FindPageItem(bar.GetRootTreeItem(), path, page);
        ASSERT_NE(item, nullptr) << page;
        int image = -1, selected = -1;
        bar.m_wndTree.GetItemImage(item, image, selected);
        EXPECT_EQ(image, 4) << page;
    }
    EXPECT_NE(bar.m_wndTree.GetItemState(drawing, TVIS_EXPANDED) & TVIS_EXPANDED, 0u);
}
