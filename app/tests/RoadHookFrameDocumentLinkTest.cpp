// The page operations the frame passes to the drawing, reached as a user
// reaches them: Page Display of Option Area State Setting shows the area's
// page; the environment sheet's Ver4.0 device-name separator is taken by the
// open old-format drawings and their page tables are built again; a changed
// picture setting reads every shown page's OLE items back.
#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "circuit/OptionSetDialog.h"
#include "document/DataContainer.h"
#include "document/DrawingSideData.h"
#include "document/LentraxDoc.h"
#include "document/RectItem.h"
#include "outside/entcore/OleObject.h"
#include "outside/entcore/Option.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "settings/ConfigSheet.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr UINT kOptionAreaState = 33631;
constexpr int kPlaces = 2092, kPageDisplay = 1601;
constexpr int kV40Page = 4, kCutDeviceSeparator = 1516;

COption* PlacedOptionArea(const wchar_t* name, double x, double y)
{
    auto* o = new COption;
    o->m_rcArea = CDoubleRect(x, y, x + 400, y + 300);
    o->m_strName = name;
    o->m_bOn = 1;
    return o;
}

void MarkOptionDataPage(CPageInfo& info) { info.m_bOptionData = 1; }

// The OLE items pass through files in the temporary folder: the test's own.
class OleTempScope {
public:
    explicit OleTempScope(const std::string& folder)
    {
        if (const char* v = std::getenv("TMP"))
            m_old = v;
        setenv("TMP", folder.c_str(), 1);
    }
    ~OleTempScope()
    {
        if (m_old)
            setenv("TMP", m_old->c_str(), 1);
        else
            unsetenv("TMP");
    }
    OleTempScope(const OleTempScope&) = delete;
    OleTempScope& operator=(const OleTempScope&) = delete;

private:
    std::optional<std::string> m_old;
};

std::vector<std::vector<BYTE>> OleItemBytes(const CRectItemList& items)
{
    std::vector<std::vector<BYTE>> bytes;
    for (POSITION pos = items.GetHeadPosition(); pos;)
        bytes.push_back(static_cast<CRectItem*>(items.GetNext(pos))->GetItemData());
    return bytes;
}

class AppRoadHookFrameDocumentLink : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;

    CLentraxDoc* Open(const CString& path)
    {
        link.reallyOpen = true;
        if (!StartProgram(path) || ActiveView() == nullptr)
            return nullptr;
        return ActiveView()->GetDocument();
    }
    // The environment sheet, with the work done on its pages before OK.
    void RunEnvironment(const std::function<void(CDialogDriver&)>& onPages)
    {
        bool shown = false;
        user.OnDialog(IDS_ENVIRONMENT_CONFIGURATION, [&](CDialogDriver& d) {
            shown = true;
            onPages(d);
            d.Click(IDOK);
        });
        ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_ENVIRONMENT_SETTINGS));
        CScriptedUser::Pump();
        EXPECT_TRUE(shown);
    }
};

} // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadHookFrameDocumentLink);

TEST_P(AppRoadHookFrameDocumentLink, PageDisplayShowsTheChosenAreaOnItsPage)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "options.pdn", 3);
    KvRoadAddToPage(path, 1, {PlacedOptionArea(L"OP1", 500, 500)}, MarkOptionDataPage);
    KvRoadAddToPage(path, 3, {PlacedOptionArea(L"OP3", 1200, 1600)}, MarkOptionDataPage);
    ASSERT_NE(Open(path), nullptr);
    ASSERT_EQ(ActiveView()->GetViewPageNo(), 1);
    int shownPage = 0;
    CDoubleRect shown;
    bool enabledBefore = true, enabledAfter = false;
    user.OnDialog(COptionSetDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<COptionSetDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        // The second row is OP3; its one place goes into the list box.
        ASSERT_EQ(dialog->m_List.GetItemText(1, 1), L"OP3");
        dialog->m_List.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ASSERT_EQ(d.Items(kPlaces).size(), 1u);
        enabledBefore = d.IsEnabled(kPageDisplay);
        ASSERT_TRUE(d.Select(kPlaces, 0));
        enabledAfter = d.IsEnabled(kPageDisplay);
        ASSERT_TRUE(d.Click(kPageDisplay));
        CScriptedUser::Pump();
        if (CLentraxView* view = ActiveView()) {
            shownPage = view->GetViewPageNo();
            view->GetVisibleWorldRect(shown);
        }
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), kOptionAreaState));
    CScriptedUser::Pump();
    EXPECT_FALSE(enabledBefore);
    EXPECT_TRUE(enabledAfter);
    // Page 3 came up around the area (1200, 1600) - (1600, 1900).
    EXPECT_EQ(shownPage, 3);
        EXPECT_LE(std::min(shown.x1, shown.x2), 1200.0);
    EXPECT_GE(std::max(shown.x1, shown.x2), 1600.0);
    EXPECT_LE(std::min(shown.y1, shown.y2), 1600.0);
    EXPECT_GE(std::max(shown.y1, shown.y2), 1900.0);
    // Zoomed to the area, not the whole sheet.
    EXPECT_LT(std::abs(shown.Width()), 4200.0);
}

// The separator reaches old-format drawings only: a "#ZMN" drawing takes the
// value and builds its page table again; a "#PDN" one is left alone.
TEST_P(AppRoadHookFrameDocumentLink, DeviceSeparatorIsTakenByOldFormatDrawings)
{
    struct Case {
        KvRoadFamily family;
        const char* name;
        bool old;
    } cases[] = {{KvRoadFamily::Zmn, "road.zmn", true}, {KvRoadFamily::Pdn, "road.pdn", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvScratchFolder folder;
        const KvRoadDrawingFiles files =
            KvRoadWriteDrawing(c.family, folder, c.name, home.File("Symbol"), home.File("Format"));
        CLentraxDoc* doc = Open(files.drawing);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->m_bOldHeader != 0, c.old);
        const int before = TheProgramSettings().v40.cutDevsep;
        const int headerBefore = doc->m_ZbnHeader.hidePunctuation;
        // The page table the change must build again.
        DrawingSideData().ClearPageInfoCache(*doc);
        ASSERT_TRUE(doc->m_PageTable.IsEmpty());
        RunEnvironment([&](CDialogDriver& d) {
            ASSERT_TRUE(d.SelectPage(kV40Page));
            ASSERT_EQ(d.CheckState(kCutDeviceSeparator), before != 0 ? BST_CHECKED : BST_UNCHECKED);
            d.Check(kCutDeviceSeparator, before != 0 ? BST_UNCHECKED : BST_CHECKED);
        });
        const int after = before != 0 ? 0 : 1;
        EXPECT_EQ(TheProgramSettings().v40.cutDevsep, after);
        if (c.old) {
            EXPECT_EQ(doc->m_ZbnHeader.hidePunctuation, after);
            EXPECT_EQ(doc->m_PageTable.GetCount(), 3);
        } else {
            EXPECT_EQ(doc->m_ZbnHeader.hidePunctuation, headerBefore);
            EXPECT_TRUE(doc->m_PageTable.IsEmpty());
        }
        StopProgram();
    }
}

// The page's live items go out through the temporary folder and come back
// as its loaded items, the same bytes; no stored entity is left behind.
TEST_P(AppRoadHookFrameDocumentLink, PictureSettingReadsThePageOleItemsBack)
{
    KvScratchFolder temp;
    OleTempScope tempScope(temp.path);
    const CString path = KvMakeThreePageRoadDrawing(dir, "pictures.pdn");
    CLentraxDoc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    CDataContainer* page = ActiveView()->GetRenderPage();
    ASSERT_NE(page, nullptr);
    const INT_PTR entities = page->m_pList->GetCount();
    for (BYTE b : {BYTE(5), BYTE(6)}) {
        auto* item = new CRectItem(doc);
        const BYTE data[] = {b, b, b};
        item->SetItemData(data, sizeof(data));
        page->m_OleItems.AddTail(item);
    }
    const int before = TheProgramSettings().disp.pictureObject2;
    RunEnvironment([&](CDialogDriver&) {
        // No page of the sheet holds the setting: it changes behind it.
        TheProgramSettings().disp.pictureObject2 = before != 0 ? 0 : 1;
    });
    const std::vector<std::vector<BYTE>> expected = {{5, 5, 5}, {6, 6, 6}};
    EXPECT_TRUE(page->m_OleItems.IsEmpty());
    EXPECT_EQ(OleItemBytes(page->m_LoadedOleItems), expected);
    EXPECT_EQ(page->m_pList->GetCount(), entities);
    EXPECT_TRUE(temp.Names().empty());
    // The next save stores the items read back, and nothing stale with them;
    // with the pictures deleted, a save has nothing of them left to remove.
    ASSERT_TRUE(doc->SavePage(1, TRUE));
    EXPECT_EQ(page->m_pList->GetCount(), entities);
    EXPECT_EQ(OleItemBytes(page->m_LoadedOleItems), expected);
    TheProgramSettings().disp.pictureObject2 = before;
    RunEnvironment([&](CDialogDriver&) { TheProgramSettings().disp.pictureObject2 = before != 0 ? 0 : 1; });
    page->ReleaseLoadedOleItems();
    ASSERT_TRUE(doc->SavePage(1, TRUE));
    EXPECT_EQ(page->m_pList->GetCount(), entities);
    TheProgramSettings().disp.pictureObject2 = before;
}
