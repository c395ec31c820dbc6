// Changing the font of formats while drawings that show them are open: the
// format leaves the cache before the drawings' windows load it again, and a
// window painted in between must not reach the freed format; afterwards the
// windows show the format as rewritten.
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "controls/FontComboBox.h"
#include "document/DataContainer.h"
#include "formats/FormatChangeFontDialog.h"
#include "outside/entcore/Text.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "symbols/SymbolCache.h"
#include "view/LentraxView.h"

#include <filesystem>
#include <string>
#include <vector>

namespace road_format_font {

constexpr UINT kFormatFileFonts = 33784;
constexpr UINT kFontDialog = 677;
constexpr int kSelectFiles = 1300;
constexpr UINT kPageGeneralView = 32854;

class AppRoadFormatFont : public KvRoadProgramTest {
protected:
    CScriptedUser user;
    KvScratchFolder dir;

    // A drawing whose first page shows the starter A3 format.
    CString DrawingOnA3()
    {
        const CString path = KvMakeThreePageRoadDrawing(dir, "panel.pdn", 3);
        KvRoadAddToPage(path, 1, {}, [](CPageInfo& info) { info.m_strFormatName = L"A3"; });
        return path;
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadFormatFont);

// The format the window shows leaves the cache (as the font change drops a
// rewritten format): the window paints without it, never from the freed
// one, and takes it again when it reloads its format.
TEST_P(AppRoadFormatFont, AWindowPaintedAfterItsFormatLeftTheCacheReachesNothingFreed)
{
    ASSERT_TRUE(KvInstallRoadStarterData(home)) << KvRoadStarterFolder().string();
    ASSERT_TRUE(StartProgram(DrawingOnA3()));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_COMMAND, kPageGeneralView, 0);
    CScriptedUser::Pump();
    CSymbolCache& cache = program->SymbolCache();
    ASSERT_NE(cache.FindCachedFormat(L"A3"), nullptr);
    ASSERT_EQ(view->m_pFormat.Get(), cache.FindCachedFormat(L"A3").get());
    // The band of the format's top frame lines.
    const int withFormat = KvRoadInkInBox(view, CDoublePoint(1000, 2810), CDoublePoint(3000, 2880));

    ASSERT_EQ(cache.RemoveCachedFormat(L"A3"), 1);
    EXPECT_EQ(view->m_pFormat.Get(), nullptr);
    EXPECT_LT(KvRoadInkInBox(view, CDoublePoint(1000, 2810), CDoublePoint(3000, 2880)), withFormat);

    view->LoadPageFormat();
    EXPECT_NE(view->m_pFormat.Get(), nullptr);
    EXPECT_EQ(KvRoadInkInBox(view, CDoublePoint(1000, 2810), CDoublePoint(3000, 2880)), withFormat);
}

// Format > Change Font of eleven formats, the shown one first: the progress
// of the later ones lets the window paint while the first is out of the
// cache; afterwards the window shows the rewritten format in the new face.
TEST_P(AppRoadFormatFont, ChangingTheFontOfTheShownFormatRepaintsTheWindowWithIt)
{
    ASSERT_TRUE(KvInstallRoadStarterData(home)) << KvRoadStarterFolder().string();
    const std::filesystem::path formats = std::filesystem::path(home.path) / "Format";
    std::vector<CString> files{CString((formats / "A3.FTL").string().c_str())};
    for (int i = 1; i <= 10; ++i) {
        const std::filesystem::path copy = formats / ("B" + std::to_string(i) + ".FTL");
        std::filesystem::copy_file(formats / "A4.FTL", copy);
        files.push_back(CString(copy.string().c_str()));
    }
    ASSERT_TRUE(StartProgram(DrawingOnA3()));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    view->SendMessage(WM_COMMAND, kPageGeneralView, 0);
    CScriptedUser::Pump();
    ASSERT_NE(view->m_pFormat.Get(), nullptr);

    CString face;
    user.OnDialog(kFontDialog, [&](CDialogDriver& d) {
        user.QueueFileDialogAnswer(files);
        d.Click(kSelectFiles);
        auto* dialog = static_cast<CFormatChangeFontDialog*>(d.Dialog());
        if (dialog->m_font.GetCount() == 0)
            dialog->m_font.SetItemData(dialog->m_font.AddString(L"Test Face"), 128);
        dialog->m_font.SetCurSel(dialog->m_font.GetCount() - 1);
        dialog->m_font.GetLBText(dialog->m_font.GetCurSel(), face);
        view->Invalidate(FALSE);
        user.QueueMessageBoxAnswer(IDYES);
        user.QueueMessageBoxAnswer(IDOK);
        d.Click(IDOK);
    });
    Frame()->SendMessage(WM_COMMAND, kFormatFileFonts, 0);
    CScriptedUser::Pump();
    ASSERT_FALSE(face.IsEmpty());

    CDataContainer* shown = view->m_pFormat.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown, program->SymbolCache().FindCachedFormat(L"A3").get());
    CString faceShown;
    for (POSITION pos = shown->m_pList->GetHeadPosition(); pos && faceShown.IsEmpty();)
        if (auto* text = dynamic_cast<CText*>(static_cast<CObject*>(shown->m_pList->GetNext(pos))))
            faceShown = text->m_FontName;
    EXPECT_EQ(faceShown, face) << CStringA(faceShown).GetString() << " / " << CStringA(face).GetString();
    EXPECT_GT(KvRoadInkInBox(view, CDoublePoint(1000, 2810), CDoublePoint(3000, 2880)), 0);
}

}  // namespace road_format_font
