// Title blocks end to end: the page format's keywords (drawing number,
// page of pages, creation date and the design-change rows of the side
// file) are drawn expanded on the page the program shows, and the same
// values come out of File > Print in the PDF the batch print program writes.
#include "app/MainFrame.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "document/LentraxDoc.h"
#include "formats/TitleKeywords.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "render/TextResolution.h"
#include "symbols/tests/SignDrawingMaker.h"
#include "view/LentraxView.h"

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace {

// Where the format's own keywords stand: left-aligned, one a row.
constexpr double kTtl7X = 300, kTtl7Height = 60;
constexpr double kTtl7NumberY = 2250, kTtl7PageY = 2150, kTtl7DateY = 2050;

CText* Ttl7Keyword(const wchar_t* value, double y)
{
    auto* t = new CText;
    t->SetText(value);
    t->SetPoint(CDoublePoint(kTtl7X, y));
    t->m_dHeight = kTtl7Height;
    t->m_nPosiH = 1;
    t->m_nPosiV = 2;
    return t;
}

class AppRoadEndToEndTitleBlock : public KvRoadProgramTest {
protected:
    KvScratchFolder dir;

    // The road drawing numbered DRW-0042, its format holding the keywords
    // and the design-change table, the side file with change 47 on page 1.
    CString WriteDrawing()
    {
        const KvRoadDrawingFiles files =
            KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "title.pdn", home.File("Symbol"), home.File("Format"));
        CObList format;
        sign_test::AddSignKeywords(format);
        format.AddTail(Ttl7Keyword(L"*DNO", kTtl7NumberY));
        format.AddTail(Ttl7Keyword(L"P*PG/*TP", kTtl7PageY));
        format.AddTail(Ttl7Keyword(L"*CD", kTtl7DateY));
        CDLL_Rawfile writer(&format);
        SymHeader info;
        CSymHeaderImage::Defaults(info);
        info.formatByte = 0;
        EXPECT_EQ(writer.FmtDataWrite(files.format, &info, nullptr, nullptr, kDrawingTypePDN), 1);
        while (!format.IsEmpty())
            delete static_cast<CObject*>(format.RemoveHead());

        CFile file;
        EXPECT_TRUE(file.Open(files.drawing, CFile::modeReadWrite));
        CDLL_Rawfile raw;
        EXPECT_TRUE(raw.ZumenHeaderRead(file));
        ZbnSetText(raw.m_ZbnHeader.drawingNumber, L"DRW-0042");
        ZbnSetText(raw.m_ZbnHeader.signSymbolLibrary, L"SEALS");
        EXPECT_TRUE(raw.ZumenHeaderWrite(file));
        file.Close();
        std::filesystem::create_directories(home.Native("SignSymbol"));
        sign_test::WriteSealLibrary(home.File("SignSymbol"));
        sign_test::WriteSideFile(files.drawing);
        KvRoadAddToPage(files.drawing, 1, {KvRoadSymbol({300, 1000}, {{L"*CB", L"47"}})});
        return files.drawing;
    }
};

std::string Ttl7Squeezed(const CString& text)
{
    std::string out;
    for (char ch : std::string(CStringA(text).GetString()))
        if (!std::isspace(static_cast<unsigned char>(ch)))
            out += ch;
    return out;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadEndToEndTitleBlock);

TEST_P(AppRoadEndToEndTitleBlock, KeywordsAreDrawnExpandedOnThePageAndInPrint)
{
    const CString drawing = WriteDrawing();
    ASSERT_TRUE(StartProgram(drawing));
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->m_pFormat, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    KvRoadScreenshot(view, "road-end-to-end-title-block.png");

    // The values the page's keywords take.
    CString number, page, date;
    EXPECT_TRUE(KvExpandDocumentTitleKeyword(*doc, 1, L"*DNO", number));
    EXPECT_TRUE(KvExpandDocumentTitleKeyword(*doc, 1, L"*PG", page));
    EXPECT_TRUE(KvExpandDocumentTitleKeyword(*doc, 1, L"*CD", date));
    EXPECT_EQ(number, L"DRW-0042");
    EXPECT_EQ(page, L"1");
    EXPECT_EQ(doc->m_nDesignChangeRows, 3);

    // On the screen the renderer draws each format text as the program's
    // text source expands it, keywords inside a text included.
    for (const auto& [keyword, shown] : {std::pair{L"*DNO", L"DRW-0042"}, std::pair{L"P*PG/*TP", L"P1/3"}}) {
        CString value;
        EXPECT_TRUE(KvTextResolveSource().ExpandKeyword(keyword, value)) << CStringA(keyword).GetString();
        EXPECT_EQ(value, shown) << CStringA(keyword).GetString();
    }
    const double h = kTtl7Height;
    auto ink = [&](double y, double from, double to) {
        return KvRoadInkInBox(view, CDoublePoint(kTtl7X + from * h, y + 0.1 * h),
                              CDoublePoint(kTtl7X + to * h, y + 0.9 * h));
    };
    for (double y : {kTtl7NumberY, kTtl7PageY, kTtl7DateY})
        EXPECT_GT(ink(y, 0, 2), 0) << y;
    // Drawn expanded, not as typed: "DRW-0042" and the date reach further
    // right than "P1/3", where "*DNO" and "*CD" would stop short of
    // "P*PG/*TP".
    auto reach = [&](double y) {
        double far = 0;
        for (double at = 0; at < 16; at += 0.25)
            if (ink(y, at, at + 0.25) > 0)
                far = at + 0.25;
        return far;
    };
    const double numberReach = reach(kTtl7NumberY), pageReach = reach(kTtl7PageY), dateReach = reach(kTtl7DateY);
    EXPECT_GT(numberReach, pageReach * 1.5) << numberReach << " " << pageReach;
    EXPECT_GT(dateReach, pageReach * 1.5) << dateReach << " " << pageReach;
    // The one design change fills the bottom row of the table.
    EXPECT_GT(KvRoadInkInBox(view, CDoublePoint(sign_test::SignPlaces::kRowX, sign_test::SignPlaces::kRowY[2] - 10),
                             CDoublePoint(sign_test::SignPlaces::kRowX + 80, sign_test::SignPlaces::kRowY[2] + 40)),
              0);

    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftotext to read the print";
    // In print: page 1 through File > Print and the batch print program.
    CScriptedUser user;
    user.OnDialog(625, [](CDialogDriver& d) { d.Click(IDOK); });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    const std::string pdf = home.Native("PDF/title.pdf");
    const std::string copy = home.Native("Temp/title-0.pdn");
    for (int i = 0; i < 600 && (!std::filesystem::exists(pdf) || std::filesystem::exists(copy)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string textFile = dir.Native("title.txt");
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + textFile + "'").c_str()), 0);
    std::ifstream in(textFile, std::ios::binary);
    std::string words;
    for (char ch : std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()))
        if (!std::isspace(static_cast<unsigned char>(ch)))
            words += ch;
    EXPECT_NE(words.find("DRW-0042"), std::string::npos) << words;
    EXPECT_NE(words.find("P1/3"), std::string::npos) << words;
    EXPECT_FALSE(date.IsEmpty());
    EXPECT_NE(words.find(Ttl7Squeezed(date)), std::string::npos) << Ttl7Squeezed(date) << " in " << words;
    EXPECT_NE(words.find("FOURTHCHANGE"), std::string::npos) << words;
    EXPECT_NE(words.find("47"), std::string::npos) << words;
    for (const char* keyword : {"*DNO", "*PG", "*TP", "*CR3", "*CN3"})
        EXPECT_EQ(words.find(keyword), std::string::npos) << keyword << " in " << words;
}
