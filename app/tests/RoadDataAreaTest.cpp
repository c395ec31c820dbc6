// A drawing whose data area is nearly full, opened in the started program:
// the warning (600) comes up, the user ticks "Don't display this message
// from now on" with the mouse and keeps "Optimize the Drawing File"; the
// drawing's data area is extended (longer clusters) before its page shows,
// and the warning stays away from then on.

#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "common/AppShell.h"
#include "platform/core/system/AppProfile.h"
#include "document/EmptyDataAreaDialog.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownPicture.h"
#include "platform/testing/ShownTexts.h"
#include "view/LentraxView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kDataAreaOptimizeBox = 2121;
constexpr UINT kDataAreaNotAgainBox = 1810;

// One page in a data area of 400 clusters, nearly all of them free but
// fewer than the 500 the warning waits for.
CString MakeCrampedDrawing(const KvScratchFolder& folder, const char* name)
{
    const CString path = folder.File(name);
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ZbnSetText(header.tag, L"#V70");
    header.fatCount = 400;
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    auto* list = new CEntityList(10);
    list->AddTail(new CMovePen(CDoublePoint(300, 300)));
    list->AddTail(new CLine(CDoublePoint(900, 300)));
    CDLL_Rawfile writer(list);
    UINT none = 0;
    EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    CPageInfo record;
    record.m_strScale = L"1/1";
    EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, 1, &record, 1), 1);
    while (!list->IsEmpty())
        delete list->RemoveHead();
    delete list;
    file.Close();
    return path;
}

int ClusterLength(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return -1;
    CDLL_Rawfile raw;
    return raw.ZumenHeaderRead(file) ? raw.m_ZbnHeader.clusterSize : -1;
}

long FreeClusters(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return -1;
    CObList scratch;
    CDLL_Rawfile raw(&scratch);
    return raw.GetBalnkFatCount(file);
}

// The square of a check box as the screen shows it: its left part, as high
// as the control.
std::vector<COLORREF> CheckSquare(HWND box)
{
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    if (!KvScriptedWindowPixels(box, pixels, width, height) || width < 16)
        return {};
    std::vector<COLORREF> square;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 16; ++x)
            square.push_back(pixels[static_cast<size_t>(y) * width + x]);
    return square;
}

class AppRoadDataArea : public KvRoadProgramTest {};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadDataArea);

TEST_P(AppRoadDataArea, ANearlyFullDrawingIsExtendedAsItOpensAndTheWarningCanBeSwitchedOff)
{
    KvScratchFolder dir;
    const CString path = MakeCrampedDrawing(dir, "cramped.pdn");
    const long before = FreeClusters(path);
    ASSERT_GE(before, 0);
    ASSERT_LE(before, 500);
    const int lengthBefore = ClusterLength(path);
    ASSERT_GT(lengthBefore, 0);

    CScriptedUser user;
    std::vector<COLORREF> optimizeTicked, notAgainBefore, notAgainTicked;
    CString shownPath;
    user.OnDialog(IDD_EMPTY_DATAAREA, [&](CDialogDriver& d) {
        HWND optimize = d.Dialog()->GetDlgItem(kDataAreaOptimizeBox)->GetSafeHwnd();
        HWND notAgain = d.Dialog()->GetDlgItem(kDataAreaNotAgainBox)->GetSafeHwnd();
        EXPECT_EQ(d.CheckState(kDataAreaOptimizeBox), BST_CHECKED);
        EXPECT_EQ(d.CheckState(kDataAreaNotAgainBox), BST_UNCHECKED);
        // The warning icon stands left of the texts, which show whole.
        {
            HWND icon = nullptr;
            for (HWND h = ::GetWindow(d.Dialog()->GetSafeHwnd(), GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            {
                wchar_t kind[32] = {};
                ::GetClassName(h, kind, 32);
                if (CString(kind).CompareNoCase(L"Static") == 0 &&
                    (::GetWindowLong(h, GWL_STYLE) & SS_TYPEMASK) == SS_ICON)
                    icon = h;
            }
            ASSERT_NE(icon, nullptr);
            const CShownPicture shown(d.Dialog()->GetSafeHwnd());
            ASSERT_TRUE(shown.IsValid());
            const CRect iconRect = shown.ChildRect(icon);
            EXPECT_GT(shown.Ink(iconRect), 20);
            EXPECT_LT(iconRect.right, shown.ChildRect(optimize).left);
            for (const std::string& fault : KvCheckShownTexts(d.Dialog()->GetSafeHwnd()).faults)
                ADD_FAILURE() << fault;
        }
        optimizeTicked = CheckSquare(optimize);
        notAgainBefore = CheckSquare(notAgain);
        // The user clicks the second box's square.
        CRect r;
        ::GetClientRect(notAgain, &r);
        CScriptedMouse mouse(CWnd::FromHandle(notAgain));
        mouse.Click(CPoint(6, r.Height() / 2));
        CScriptedUser::Pump();
        EXPECT_EQ(d.CheckState(kDataAreaNotAgainBox), BST_CHECKED);
        notAgainTicked = CheckSquare(notAgain);
        user.QueueMessageBoxAnswer(IDYES);  // the extension's own question
        d.Click(IDOK);
    });
    ASSERT_TRUE(StartProgram(path));
    ASSERT_EQ(user.DialogsRun(), std::vector<UINT>{IDD_EMPTY_DATAAREA});

    // What the screen showed: the ticked square differs from the empty one
    // and is the one the first box shows ticked.
    ASSERT_FALSE(optimizeTicked.empty());
    ASSERT_FALSE(notAgainBefore.empty());
    EXPECT_NE(notAgainBefore, notAgainTicked);
    EXPECT_EQ(optimizeTicked, notAgainTicked);

    // The extension asked about the drawing by its path.
    ASSERT_FALSE(user.MessageBoxes().empty());
    EXPECT_EQ(user.MessageBoxes()[0].text.Left(path.GetLength()), path);

    // The drawing is open on its page, its clusters 2048 bytes longer.
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetPathName().CompareNoCase(path), 0);
    EXPECT_TRUE(KvRoadInkAt(view, CDoublePoint(600, 300)));
    EXPECT_EQ(ClusterLength(path), lengthBefore + 2048);
    EXPECT_EQ(KvAppShell().GetProfile().GetProfileInt(L"ALERT", L"DISABLE_DATAAREA", 0), 1u);
}
