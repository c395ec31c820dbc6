// The attribute texts a drawing page shows, as the started program's text
// source resolves them: the drawing's device prefix character is taken out
// of device names, the page's device-name prefix put before them, addresses
// of a slash-breaking PLC broken into lines on ladder pages, a coil's "*TA"
// and "*TB" texts show its contacts' places, and bottom-aligned proportional
// texts stand on their origin when the active drawing says so.
#include "app/LentraxApp.h"
#include "app/MainFrame.h"
#include "platform/afx/MDIChildWnd.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/PcTable.h"
#include "render/EntityRenderer.h"
#include "render/TextResolution.h"
#include "settings/ProgramSettings.h"
#include "view/LentraxView.h"

#include <filesystem>
#include <functional>

namespace road_hook_text_resolve {

// The drawing's device prefix character, and a PLC whose addresses break
// into lines at their slashes.
constexpr wchar_t kPrefixChar = L'#';
constexpr WORD kSlashBreakingPlc = 34;

class AppRoadHookTextResolve : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    KvScratchFolder dir;
    CProgramSettings::Disp savedDisp = TheProgramSettings().disp;

    void SetUp() override
    {
        KvRoadProgramTest::SetUp();
        link.reallyOpen = true;
        std::filesystem::create_directories(home.Native("PLC"));
        std::filesystem::copy_file(std::filesystem::path(KV_SOURCE_DATA_DIR) / "PLC" / "PcTable.txt",
                                   home.Native("PLC") + "/PcTable.txt");
    }
    void TearDown() override
    {
        StopProgram();
        TheProgramSettings().disp = savedDisp;
        KvRoadProgramTest::TearDown();
    }

    static void EditHeader(const CString& path, const std::function<void(ZbnHeaderED&)>& edit)
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
        CDLL_Rawfile raw;
        ASSERT_TRUE(raw.ZumenHeaderRead(file));
        edit(raw.m_ZbnHeader);
        EXPECT_TRUE(raw.ZumenHeaderWrite(file));
        file.Close();
    }

    // The page's symbol standing at the point.
    static CSymbol* SymbolAt(CDataContainer* page, CDoublePoint at)
    {
        if (page == nullptr || page->m_pList == nullptr)
            return nullptr;
        for (POSITION pos = page->m_pList->GetHeadPosition(); pos;) {
            auto* symbol = dynamic_cast<CSymbol*>(page->m_pList->GetNext(pos));
            if (symbol != nullptr && symbol->m_ptOrigin.IsSame(at, 0.001))
                return symbol;
        }
        return nullptr;
    }

    // What a renderer of the view shows for a text of the symbol; texts of
    // one symbol share its "*TA" and "*TB" counters.
    static CString Shown(CEntityRenderer& renderer, CSymbol* symbol, const wchar_t* string)
    {
        renderer.m_pSymbol = symbol;
        CText text;
        text.m_Text = CStringEx(string);
        KvTextResolution out;
        const int drawn = renderer.ResolveText(&text, out);
        renderer.m_pSymbol = nullptr;
        return drawn ? CString(out.text) : CString(L"(hidden)");
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadHookTextResolve);

// Page 1 is a ladder page whose device names take "=A"; page 2 a drafting
// page. The drawing writes its device names with '#' and runs a PLC that
// breaks addresses at slashes.
TEST_P(AppRoadHookTextResolve, AttributeValuesShowTheDrawingsPrefixRules)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "prefix.pdn");
    EditHeader(path, [](ZbnHeaderED& h) {
        h.plcPrefixSwitch = 1;
        h.plcPrefixChar = kPrefixChar;
        h.plcType = kSlashBreakingPlc;
    });
    const CDoublePoint at(500, 500);
    const auto texts = {std::pair{L"*CS", L"K#1"}, std::pair{L"*GC", L"MOTOR/PUMP"}, std::pair{L"*GS", L"AB#C"}};
    KvRoadAddToPage(path, 1, {KvRoadSymbol(at, texts)}, [](CPageInfo& info) { info.m_strDevicePrefix = L"=A"; });
    KvRoadAddToPage(path, 2, {KvRoadSymbol(at, texts)}, [](CPageInfo& info) {
        info.pageKind = 7;
        info.m_strDevicePrefix = L"=B";
    });
    ASSERT_TRUE(StartProgram(path));
    // The table of an earlier run in this process may still stand.
    ASSERT_TRUE(CPcTable::Load(CString(home.Native("PLC").c_str())));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    ASSERT_EQ(doc->m_ZbnHeader.plcPrefixChar, kPrefixChar);

    const struct {
        int page;
        BOOL pagePrefix;  // ADD_DEBNAME_PRINT
        const wchar_t* code;
        const wchar_t* shown;
    } cases[] = {
        // A device name loses the drawing's prefix character and takes the
        // page's prefix, unless the user switched that off.
        {1, TRUE, L"*CS", L"=AK1"},
        {1, FALSE, L"*CS", L"K1"},
        // Only device attributes lose the character.
        {1, TRUE, L"*GS", L"AB#C"},
        // The slashes break lines on a ladder page, not on a drafting page.
        {1, TRUE, L"*GC", L"MOTOR\r\nPUMP"},
        {2, TRUE, L"*GC", L"MOTOR/PUMP"},
        {2, TRUE, L"*CS", L"=BK1"},
    };
    for (const auto& c : cases) {
        if (view->m_nPage != c.page) {
            view->GoToPage(c.page);
            CScriptedUser::Pump();
        }
        ASSERT_EQ(view->m_nPage, c.page);
        TheProgramSettings().disp.addDebnamePrint = c.pagePrefix;
        CEntityRenderer renderer(view);
        CSymbol* symbol = SymbolAt(doc->GetPageData(c.page), at);
        ASSERT_NE(symbol, nullptr);
        EXPECT_EQ(Shown(renderer, symbol, c.code), c.shown)
            << "page " << c.page << " " << CStringA(c.code).GetString() << " prefix " << c.pagePrefix;
    }
    KvRoadScreenshot(view, "road-hook-text-prefix.png");
}

// A coil shows the places of its contacts: its "*TA" texts the a-contacts
// in turn, its "*TB" texts the b-contacts; a text beyond the last contact
// shows nothing, and a symbol that is no device shows nothing.
TEST_P(AppRoadHookTextResolve, CoilTerminalTextsShowItsContactsPlaces)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "coil.pdn");
    const CDoublePoint coilAt(400, 2000);
    const CDoublePoint plainAt(400, 1500);
    KvRoadAddToPage(path, 2,
                    {KvRoadSymbol(coilAt, {{L"*CS", L"K1"}}), KvRoadSymbol(plainAt, {{L"*GC", L"LAMP"}})});
    KvRoadAddToPage(path, 3,
                    {KvRoadSymbol(CDoublePoint(800, 2400), {{L"*AS", L"K1"}}),
                     KvRoadSymbol(CDoublePoint(800, 1200), {{L"*AS", L"K1"}}),
                     KvRoadSymbol(CDoublePoint(1200, 1800), {{L"*BS", L"K1"}}),
                     KvRoadSymbol(CDoublePoint(1200, 600), {{L"*AS", L"K2"}})},
                    [](CPageInfo& info) {
                        // A ladder grid of rows 100 apart from the top, so
                        // that each contact has a place of its own.
                        info.gridOriginX = 100;
                        info.gridOriginY = 100;
                        info.rowCount = 27;
                        info.columnCount = 19;
                        info.rowPitch = 100;
                        info.columnPitch = 100;
                        info.labelNumeric[0] = 1;
                    });
    ASSERT_TRUE(StartProgram(path));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    view->GoToPage(2);
    CScriptedUser::Pump();
    ASSERT_EQ(view->m_nPage, 2);
    CSymbol* coil = SymbolAt(doc->GetPageData(2), coilAt);
    CSymbol* plain = SymbolAt(doc->GetPageData(2), plainAt);
    ASSERT_NE(coil, nullptr);
    ASSERT_NE(plain, nullptr);

    // Page 3, rows 4 and 16 for the a-contacts, row 10 for the b-contact;
    // text around the code stays.
    CEntityRenderer renderer(view);
    EXPECT_EQ(Shown(renderer, coil, L"*TA"), L"304");
    EXPECT_EQ(Shown(renderer, coil, L"(*TA)"), L"(316)");
    EXPECT_EQ(Shown(renderer, coil, L"*TA"), L"");
    EXPECT_EQ(Shown(renderer, coil, L"*TB"), L"310");
    EXPECT_EQ(Shown(renderer, coil, L"*TB"), L"");

    EXPECT_EQ(Shown(renderer, plain, L"*TA"), L"");
}

// A drawing whose header aligns proportional texts by their bottom shows a
// bottom-aligned proportional text standing on its origin (its descenders
// reach below it); another drawing hangs the same text's cell on the
// origin. The answer follows the drawing window that comes forward; a format
// window keeps the last drawing's.
TEST_P(AppRoadHookTextResolve, ProportionalTextsFollowTheActiveDrawingsBottomAlignment)
{
    const CDoublePoint origin(400, 2000);
    constexpr double kHeight = 400;
    auto writeDrawing = [&](const char* name, BOOL bottom) {
        const KvRoadDrawingFiles files =
            KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, name, dir.File(""), dir.File(""));
        EditHeader(files.drawing, [bottom](ZbnHeaderED& h) { h.proportionalAlign = bottom; });
        auto* text = new CText;
        text->m_Text = CStringEx(L"gygy");
        text->m_ptOrigin = origin;
        text->m_dHeight = kHeight;
        text->m_dWratio = 1.0;
        text->m_nPosiH = 1;
        text->m_nPosiV = 2;
        text->m_nLayoutMode = 1;
        KvRoadAddToPage(files.drawing, 1, {text});
        return files;
    };
    const KvRoadDrawingFiles aligned = writeDrawing("aligned.pdn", TRUE);
    const KvRoadDrawingFiles hanging = writeDrawing("hanging.pdn", FALSE);
    ASSERT_TRUE(StartProgram(aligned.drawing));
    CLentraxView* alignedView = ActiveView();
    ASSERT_NE(alignedView, nullptr);
    EXPECT_TRUE(KvTextResolveSource().IsBottomAligned());
    // Ink in a band under the origin: the descenders of the aligned text.
    auto inkBelow = [&](CLentraxView* view) {
        return KvRoadInkInBox(view, CDoublePoint(origin.x, origin.y - 0.09 * kHeight),
                              CDoublePoint(origin.x + 2 * kHeight, origin.y - 0.02 * kHeight));
    };
    EXPECT_GT(inkBelow(alignedView), 0);
    KvRoadScreenshot(alignedView, "road-hook-text-bottom-aligned.png");

    ASSERT_NE(program->OpenDocumentFile(hanging.drawing), nullptr);
    CScriptedUser::Pump();
    CLentraxView* hangingView = ActiveView();
    ASSERT_NE(hangingView, nullptr);
    ASSERT_NE(hangingView, alignedView);
    EXPECT_FALSE(KvTextResolveSource().IsBottomAligned());
    EXPECT_EQ(inkBelow(hangingView), 0);
    KvRoadScreenshot(hangingView, "road-hook-text-bottom-hanging.png");

    // The aligned drawing forward again; a format window opened after it
    // keeps the last drawing's alignment.
    POSITION at = alignedView->GetDocument()->GetFirstViewPosition();
    CView* first = alignedView->GetDocument()->GetNextView(at);
    ASSERT_NE(first, nullptr);
    Frame()->MDIActivate(dynamic_cast<CMDIChildWnd*>(first->GetParentFrame()));
    CScriptedUser::Pump();
    ASSERT_EQ(ActiveView(), alignedView);
    EXPECT_TRUE(KvTextResolveSource().IsBottomAligned());
    ASSERT_NE(program->OpenDocumentFile(aligned.format), nullptr);
    CScriptedUser::Pump();
    ASSERT_NE(ActiveView(), alignedView);
    EXPECT_TRUE(KvTextResolveSource().IsBottomAligned());
}

}  // namespace road_hook_text_resolve
