// A new user's first drawing on the data the program ships: the starter
// library and formats installed in a fresh program folder; File > New makes
// the drawing at the scale 1/1, Edit > Page Property gives its page the A3
// format and the starter library, the symbol bar offers the library, a
// coil and two of its contacts placed from the bar with their names
// cross-reference and the format's coil table lists them, the circuit check
// finds a contact without its coil, wire-number marks placed with the
// count-up on show their numbers, the title block shows the drawing's values
// and File > Print's PDF holds the texts.

#include "app/MainFrame.h"
#include "app/FrameMessages.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CircuitCheckDialog.h"
#include "common/AutoAttributes.h"
#include "devices/AutoCountupDialog.h"
#include "outside/entcore/SymAttText.h"
#include "commands/PDFuncManager.h"
#include "app/tests/RoadCoilRows.h"
#include "document/Contactor.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/MapIndex.h"
#include "document/RefTable.h"
#include "document/Reference.h"
#include "formats/PagePropertyPaper.h"
#include "formats/TitleKeywords.h"
#include "formats/PagePropertySheet.h"
#include "outside/entcore/Symbol.h"
#include "controls/ComboBoxAc.h"
#include "platform/afx/AfxRes.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "symbols/SymAttEditDialog.h"
#include "symbols/SymbolBar.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace road_starter {

constexpr UINT kFileNew = 57600;
constexpr UINT kPageSheet = 24237;
constexpr UINT kViewPageProperty = 33014;
constexpr UINT kCircuitCheckCommand = 33196;
constexpr UINT kCountupSettingCommand = 33201;
constexpr int kContactWithoutCoil = 2230;
enum { kPaperPage = 3, kEnvironmentPage = 4 };

int EntriesOfKey(const CLentraxDoc& doc, const wchar_t* key)
{
    CObject* value = nullptr;
    if (doc.m_pRefNameMap == nullptr || !doc.m_pRefNameMap->Lookup(key, value) || value == nullptr)
        return 0;
    return static_cast<int>(static_cast<CMapIndex*>(value)->m_RefList.GetCount());
}

class AppRoadStarter : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;

    void TearDown() override
    {
        StopProgram();
        TheAutoAttributeSettings() = {};   // the count-up the walk switched on
        KvRoadProgramTest::TearDown();
    }

    // Places the bar's symbol number at the world point, typing its name;
    // without a name the attribute input is left to the count-up (which
    // closes it by itself when it fills every text, leaving the script).
    bool Place(CSymbolBar& bar, int number, const CDoublePoint& at, const wchar_t* name,
               const wchar_t* comment = nullptr)
    {
        // The number box's jump brings the symbol to the bar's first cell.
        Frame()->SendMessage(FM_SETSYMBOLNUMBER, static_cast<WPARAM>(number));
        CScriptedUser::Pump();
        CSymbolBarCell* cell = nullptr;
        for (int i = 0; i < bar.GetVisibleCount(); ++i)
            if (bar.GetCell(i) != nullptr && bar.GetCell(i)->m_nSymbolNo == number)
                cell = bar.GetCell(i);
        if (cell == nullptr)
            return false;
        if (name == nullptr)
            user.AnswerDialog(CSymAttEditDialog::IDD, IDOK);
        else
            user.OnDialog(CSymAttEditDialog::IDD, [name, comment](CDialogDriver& d) {
                auto* dialog = static_cast<CSymAttEditDialog*>(d.Dialog());
                const auto type = [&](const wchar_t* text) {
                    for (CComboBoxAc* box : dialog->m_pCombo)
                        if (box != nullptr)
                            box->SetWindowText(text);
                    d.SetText(CSymAttEditDialog::IDC_VALUE, text);
                };
                type(name);
                // The comment is asked next.
                if (comment != nullptr) {
                    d.Click(CSymAttEditDialog::IDC_NEXT);
                    type(comment);
                }
                d.Click(IDOK);
            });
        CScriptedMouse cellMouse(cell);
        cellMouse.Click(CPoint(10, 10));
        CScriptedUser::Pump();
        CLentraxView* view = ActiveView();
        CScriptedMouse mouse(view);
        const CPoint point = view->ScrolledToClient(view->WorldToDevice(at));
        // A click right after the view comes back active belongs to the
        // activation; the user's comes later.
        KvWaitUntilTheViewTakesClicks();
        mouse.Move(point);
        mouse.Click(point);
        CScriptedUser::Pump();
        mouse.Click(point, MK_RBUTTON);
        CScriptedUser::Pump();
        return true;
    }
};

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadStarter);

TEST_P(AppRoadStarter, AFirstDrawingOnTheStarterLibraryAndFormat)
{
    ASSERT_TRUE(KvInstallRoadStarterData(home)) << KvRoadStarterFolder().string();
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram());
    CMainFrame* frame = Frame();
    ASSERT_NE(frame, nullptr);

    // File > New: a drawing of its own name.
    user.OnDialog(310, [](CDialogDriver& d) {
        d.Check(1031);
        d.Click(IDOK);
    });
    user.OnDialog(274, [&](CDialogDriver& d) {
        d.SetText(1119, L"first");
        d.SetText(1118, CString(dir.path.c_str()));
        d.SetText(1020, L"Starter Panel");
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, kFileNew, 0);
    CScriptedUser::Pump();
    CScriptedUser::Pump();
    CLentraxView* view = ActiveView();
    ASSERT_NE(view, nullptr);
    CLentraxDoc* doc = view->GetDocument();
    // The new page is drawn at 1/1, so the bar's symbols get their drawn size.
    EXPECT_EQ(view->m_pPage->m_PageInfo.m_strScale, CString(L"1/1"))
        << CStringA(view->m_pPage->m_PageInfo.m_strScale).GetString();
    EXPECT_DOUBLE_EQ(view->m_dScale10, 10.0);

    // Edit > Page Property: A3 landscape, the A3 format, the starter library.
    std::vector<CString> sizes, formats, libraries;
    user.OnDialog(kPageSheet, [&](CDialogDriver& d) {
        auto* sheet = dynamic_cast<CPagePropertySheet*>(d.Dialog());
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(d.SelectPage(kPaperPage));
        sizes = d.Items(1372);
        d.Select(1372, 3);
        CScriptedUser::Pump();
        for (const KvFormatListEntry& row : sheet->m_Paper.Rows())
            formats.push_back(row.file);
        auto* list = dynamic_cast<CListCtrlEx*>(CWnd::FromHandle(d.Control(1380)));
        ASSERT_NE(list, nullptr);
        for (int row = 0; row < list->GetItemCount(); ++row)
            if (list->GetItemText(row, 0) == L"A3")
                list->SelectItem(row);
        sheet->m_Paper.SendMessage(WM_COMMAND, CPagePropertyPaper::ID_FOLLOW_LIST, 0);
        ASSERT_TRUE(d.SelectPage(kEnvironmentPage));
        libraries = d.Items(1350);
        d.Select(1350, L"STARTER");
        // The scale is left as the new page has it.
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kViewPageProperty));
    CScriptedUser::Pump();
    EXPECT_NE(std::find(formats.begin(), formats.end(), CString(L"A3")), formats.end())
        << "formats " << formats.size() << ", sizes " << sizes.size();
    EXPECT_NE(std::find(libraries.begin(), libraries.end(), CString(L"STARTER")), libraries.end());
    view = ActiveView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->m_pPage->m_PageInfo.m_strFormatName.CompareNoCase(L"A3"), 0)
        << CStringA(view->m_pPage->m_PageInfo.m_strFormatName).GetString();
    EXPECT_EQ(view->m_pPage->m_PageInfo.m_strSymbolLibrary.CompareNoCase(L"STARTER"), 0);

    // The bar shows the starter library.
    CSymbolBar& bar = frame->Bars()->m_wndSymbolBar;
    CScriptedUser::Pump();
    EXPECT_EQ(bar.GetLibraryTitle().CompareNoCase(L"STARTER"), 0) << CStringA(bar.GetLibraryTitle()).GetString();
    for (int number : {1, 2, 3, 17, 18})
        EXPECT_TRUE(bar.HasSymbol(number)) << number;
    KvRoadScreenshot(&bar, "road-starter-bar.ppm");

    // The A3 format's coil table above the title block: its first cell's
    // head holds a coil's name, the cell under it where the contacts are
    // (a coil is listed once it has a comment).
    const auto inkInCell = [&](double bottom, double top) {
        return KvRoadInkInBox(ActiveView(), CDoublePoint(2760, bottom), CDoublePoint(3000, top));
    };
    const int headBefore = inkInCell(1068, 1112);
    const int contactsBefore = inkInCell(960, 1052);

    // A coil and an a- and a b-contact of it, placed from the bar.
    ASSERT_TRUE(Place(bar, 3, CDoublePoint(2600, 2000), L"KM1", L"Pump"));
    ASSERT_TRUE(Place(bar, 1, CDoublePoint(1000, 1600), L"KM1"));
    ASSERT_TRUE(Place(bar, 2, CDoublePoint(1000, 1200), L"KM1"));
    CDataContainer* page = doc->GetPageData(1);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->m_PageInfo.m_strScale, CString(L"1/1")) << "Page Property left the scale alone";
    // The a-contact is 20 mm long: its leads reach 7 mm out on either side,
    // where a library-size (2 mm) contact leaves the paper blank.
    for (const double dx : {-80.0, -50.0, 50.0, 80.0})
        EXPECT_TRUE(KvRoadInkAt(ActiveView(), CDoublePoint(1000 + dx, 1600))) << dx;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;) {
        if (auto* s = dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos)))) {
            EXPECT_DOUBLE_EQ(s->m_dScale, 1.0) << s->m_nSymNo;
        }
    }
    int symbols = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
        if (dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))) != nullptr)
            ++symbols;
    EXPECT_EQ(symbols, 3);
    EXPECT_EQ(EntriesOfKey(*doc, L"KM1"), 3);
    EXPECT_EQ(KvRoadCoilRows(page), std::vector<std::wstring>{L"KM1: 1a 1b"});
    EXPECT_GT(inkInCell(1068, 1112), headBefore) << "the coil's name in the table";
    EXPECT_GT(inkInCell(960, 1052), contactsBefore) << "its contacts' places under it";

    // A push button whose coil is nowhere: the circuit check lists it alone.
    ASSERT_TRUE(Place(bar, 7, CDoublePoint(1000, 800), L"KM9"));
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kCircuitCheckCommand));
    CScriptedUser::Pump();
    auto* check = dynamic_cast<CCircuitCheckDialog2*>(frame->GetToolDialog(CMainFrame::kCircuitCheck2));
    ASSERT_NE(check, nullptr);
    {
        CDialogDriver d(check);
        d.Click(CCircuitCheckDialog2::IDC_ALL_OFF);
        d.Check(kContactWithoutCoil);
        d.Click(IDOK);
        CScriptedUser::Pump();
        ASSERT_EQ(check->m_List.GetItemCount(), 1);
        EXPECT_EQ(check->m_List.GetItemText(0, 0), L"KM9");
        EXPECT_EQ(check->m_List.GetItemText(0, 1), L"*AS");
        d.Click(IDCANCEL);
        CScriptedUser::Pump();
    }

    // Wire numbers counted up from 100 (Edit > Count-up/down Setting), on
    // the library's wire-number marks as they are placed (the last symbols
    // placed: their attribute input may leave its script unused).
    user.OnDialog(CAutoCountupDialog::IDD, [](CDialogDriver& d) {
        CWnd* dialog = d.Dialog();
        for (int id : {CAutoCountupDialog::IDC_WIRE_ON, CAutoCountupDialog::IDC_WIRE_COUNTUP}) {
            d.Check(id);
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                reinterpret_cast<LPARAM>(dialog->GetDlgItem(id)->GetSafeHwnd()));
        }
        d.SetText(CAutoCountupDialog::IDC_WIRE_MID, L"100");
        d.Select(CAutoCountupDialog::IDC_WIRE_MID_METHOD, 2);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), kCountupSettingCommand));
    CScriptedUser::Pump();
    const CDoublePoint marks[] = {{1600, 1600}, {1600, 1200}};
    // The number stands above its mark.
    const auto inkOverMark = [&](const CDoublePoint& at) {
        return KvRoadInkInBox(ActiveView(), CDoublePoint(at.x - 80, at.y + 38), CDoublePoint(at.x + 80, at.y + 85));
    };
    for (const CDoublePoint& at : marks) {
        EXPECT_EQ(inkOverMark(at), 0);
        ASSERT_TRUE(Place(bar, 16, at, nullptr));
        EXPECT_GT(inkOverMark(at), 0) << "the wire number over its mark";
    }
    std::vector<CString> wireNumbers;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
        if (auto* symbol = dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
            for (POSITION a = symbol->m_AttList.GetHeadPosition(); a != nullptr;)
                if (const auto* text = static_cast<const CSymAttText*>(symbol->m_AttList.GetNext(a));
                    CString(text->m_Code) == L"*ES")
                    wireNumbers.emplace_back(CString(text->m_Value));
    EXPECT_EQ(wireNumbers, (std::vector<CString>{L"100", L"101"}));

    ASSERT_NE(view->m_pFormat, nullptr);
    // The title block's keywords take the drawing's values.
    CString name, total;
    EXPECT_TRUE(KvExpandDocumentTitleKeyword(*doc, 1, L"*DN", name));
    EXPECT_TRUE(KvExpandDocumentTitleKeyword(*doc, 1, L"*TP", total));
    EXPECT_EQ(name, L"Starter Panel");
    EXPECT_EQ(total, L"1");
    KvRoadScreenshot(view, "road-starter-view.ppm");

    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftotext to read the print";
    // File > Print through the batch print program, to its PDF.
    user.OnDialog(625, [](CDialogDriver& d) { d.Click(IDOK); });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    const std::string pdf = home.Native("PDF/first.pdf");
    std::uintmax_t size = 0;
    for (int i = 0; i < 600; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::error_code ec;
        const std::uintmax_t now = std::filesystem::file_size(pdf, ec);
        if (!ec && now > 0 && now == size)
            break;
        size = ec ? 0 : now;
    }
    ASSERT_TRUE(std::filesystem::exists(pdf));
    const std::string textFile = dir.Native("first.txt");
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + textFile + "'").c_str()), 0);
    std::ifstream in(textFile, std::ios::binary);
    std::string words;
    for (char ch : std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()))
        if (!std::isspace(static_cast<unsigned char>(ch)))
            words += ch;
    // The coil table lists the contacts' places by the format's columns and
    // rows (page 1, column 3, rows D and E), as the drawing view does.
    for (const char* text : {"StarterPanel", "KM1", "KM9", "Designer", "Pump", "13D13E"})
        EXPECT_NE(words.find(text), std::string::npos) << text << " in " << words;
    EXPECT_EQ(words.find("**"), std::string::npos) << words;

    // The symbols' attribute texts print at the size the view shows: each is
    // one word as wide as its characters, not glyphs squeezed to slivers.
    const std::string boxFile = dir.Native("first-boxes.txt");
    ASSERT_EQ(std::system(("pdftotext -bbox '" + pdf + "' '" + boxFile + "'").c_str()), 0);
    std::ifstream boxes(boxFile, std::ios::binary);
    std::map<std::string, int> fullWords;
    for (std::string line; std::getline(boxes, line);) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        char word[64] = {};
        if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%63[^<]", &x0, &y0,
                        &x1, &y1, word) == 5 &&
            x1 - x0 >= 0.25 * (y1 - y0) * static_cast<double>(std::strlen(word)))
            ++fullWords[word];
    }
    // The coil's and contacts' names, the coil's comment, the wire numbers.
    for (const char* text : {"KM1", "Pump", "100", "101"})
        EXPECT_GT(fullWords[text], 0) << text;
}

}  // namespace road_starter
