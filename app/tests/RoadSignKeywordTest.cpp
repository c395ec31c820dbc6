// A title block's signature and design-change keywords in the started
// program: the drawing's side file fills them, its seals are drawn where
// the keywords stand, and the side file follows pages that move.
#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/SymHeaderImage.h"
#include "render/EntityRenderer.h"
#include "render/TextResolution.h"
#include "symbols/tests/SignDrawingMaker.h"
#include "view/LentraxView.h"

#include <filesystem>

namespace {

using sign_test::SignPlaces;

class AppRoadSignKeyword : public KvRoadProgramTest {
protected:
    KvScratchFolder dir;

    // The road drawing with a title block of keywords, the SEALS library
    // named in its header, its side file and three symbols carrying "*CB".
    CString WriteSignedDrawing()
    {
        const KvRoadDrawingFiles files =
            KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "signs.pdn", home.File("Symbol"), home.File("Format"));
        CObList format;
        sign_test::AddSignKeywords(format);
        CDLL_Rawfile writer(&format);
        SymHeader info;
        CSymHeaderImage::Defaults(info);
        info.formatByte = 0;
        EXPECT_EQ(writer.FmtDataWrite(files.format, &info, nullptr, nullptr, kDrawingTypePDN), 1);
        symbols_test::FreeEntities(format);

        CFile file;
        EXPECT_TRUE(file.Open(files.drawing, CFile::modeReadWrite));
        CDLL_Rawfile raw;
        EXPECT_TRUE(raw.ZumenHeaderRead(file));
        ZbnSetText(raw.m_ZbnHeader.signSymbolLibrary, L"SEALS");
        EXPECT_TRUE(raw.ZumenHeaderWrite(file));
        file.Close();

        std::filesystem::create_directories(home.Native("SignSymbol"));
        sign_test::WriteSealLibrary(home.File("SignSymbol"));
        sign_test::WriteSideFile(files.drawing);
        KvRoadAddToPage(files.drawing, 1,
                        {KvRoadSymbol({300, 1000}, {{L"*CB", L"47"}}), KvRoadSymbol({500, 1000}, {{L"*CB", L"47"}}),
                         KvRoadSymbol({700, 1000}, {{L"*CB", L"9"}})});
        return files.drawing;
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSignKeyword);

TEST_P(AppRoadSignKeyword, TheTitleBlockShowsTheSideFileAndItsSeals)
{
    const CString drawing = WriteSignedDrawing();
    ASSERT_TRUE(StartProgram(drawing));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    view->Invalidate();
    view->UpdateWindow();
    CScriptedUser::Pump();
    KvRoadScreenshot(view, "road-sign-keywords.png");
    EXPECT_EQ(doc->m_nDesignChangeRows, 3);

    // What the program's text source shows for each keyword of page 1: the
    // one change fills the bottom row, the rows above stay empty.
    CEntityRenderer renderer(view);
    const struct {
        const wchar_t* keyword;
        const wchar_t* shown;
    } cases[] = {{L"*SDA", L"26/01/05"}, {L"*CN3", L"47"},       {L"*CD3", L"26/03/04"},
                 {L"*CR3", L"FOURTHCHANGE"}, {L"*CC3", L"2"},    {L"*DB3", L"26/02/02"},
                 {L"*CN2", L""},         {L"*CN1", L""},         {L"*SNA", L""}};
    for (const auto& c : cases) {
        CText text;
        text.m_Text = CStringEx(c.keyword);
        CString value = L"unset";
        EXPECT_TRUE(KvTextResolveSource().ExpandSignCode(renderer, nullptr, text, value)) << CStringA(c.keyword);
        EXPECT_EQ(value, c.shown) << CStringA(c.keyword);
    }
    EXPECT_EQ(doc->m_nPageChangeNumber, 47);

    // On the screen: the seals' circles about where "*SNA" and "*NB3" stand
    // (their left arcs, where no text of the keyword could reach), the
    // filled row, and nothing for the empty rows.
    auto inkAround = [&](double x, double y) {
        return KvRoadInkInBox(view, CDoublePoint(x - 45, y - 30), CDoublePoint(x - 10, y + 30));
    };
    EXPECT_GT(inkAround(SignPlaces::kSealX, SignPlaces::kSealY), 0);
    EXPECT_GT(inkAround(SignPlaces::kSignerX, SignPlaces::kSignerY), 0);
    auto inkOnRow = [&](int row) {
        const double y = SignPlaces::kRowY[row];
        return KvRoadInkInBox(view, CDoublePoint(SignPlaces::kRowX, y - 10), CDoublePoint(SignPlaces::kRowX + 80, y + 40));
    };
    EXPECT_EQ(inkOnRow(0), 0);
    EXPECT_EQ(inkOnRow(1), 0);
    EXPECT_GT(inkOnRow(2), 0);
}

// Rearranging the pages of a closed drawing (the frame's 0x82D3, as the
// rearrange dialogs send it) moves its sign records with their pages; the
// records the open drawing's title block shows are not touched.
TEST_P(AppRoadSignKeyword, SignRecordsFollowRearrangedPages)
{
    const CString drawing = WriteSignedDrawing();
    const CString other = KvMakeThreePageRoadDrawing(dir, "moved.pdn");
    sign_test::WriteSideFile(other);
    ASSERT_TRUE(StartProgram(drawing));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    view->Invalidate();
    view->UpdateWindow();
    CScriptedUser::Pump();

    const WORD positions[] = {2, 0, 1};  // page 1 -> 3, 2 -> 1, 3 -> 2
    ASSERT_EQ(Frame()->SendMessage(0x82D3, reinterpret_cast<WPARAM>(other.GetString()),
                                   reinterpret_cast<LPARAM>(positions)),
              1);
    CSgnFile side;
    ASSERT_EQ(side.Read(CSgnFile::SidePath(other)), CSgnFile::kRead);
    ASSERT_EQ(side.m_records.size(), 3u);
    EXPECT_EQ(side.m_records[0].Page(), 3);
    EXPECT_EQ(side.m_records[1].Page(), 3);
    EXPECT_EQ(side.m_records[2].Page(), 1);

    CEntityRenderer renderer(view);
    CText text;
    text.m_Text = CStringEx(L"*SDA");
    CString value;
    EXPECT_TRUE(KvTextResolveSource().ExpandSignCode(renderer, nullptr, text, value));
    EXPECT_EQ(value, L"26/01/05");
    CSgnFile own;
    ASSERT_EQ(own.Read(CSgnFile::SidePath(drawing)), CSgnFile::kRead);
    EXPECT_EQ(own.m_records[0].Page(), 1);
}

}  // namespace
