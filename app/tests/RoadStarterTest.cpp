// A new user's first drawing on the data the program ships: the starter
// library and formats installed in a fresh program folder; File > New makes
// the drawing, Edit > Page Property gives its page the A3 format and the
// starter library, the symbol bar offers the library, a coil and two of its
// contacts placed from the bar with their names cross-reference, the circuit
// check finds a contact without its coil, the title block shows the
// drawing's values and File > Print's PDF holds the texts.

#include "app/MainFrame.h"
#include "app/FrameMessages.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CircuitCheckDialog.h"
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
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace road_starter {

constexpr UINT kFileNew = 57600;
constexpr UINT kPageSheet = 24237;
constexpr UINT kViewPageProperty = 33014;
constexpr UINT kCircuitCheckCommand = 33196;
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

    // Places the bar's symbol number at the world point, typing its name.
    bool Place(CSymbolBar& bar, int number, const CDoublePoint& at, const wchar_t* name)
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
        user.OnDialog(CSymAttEditDialog::IDD, [name](CDialogDriver& d) {
            auto* dialog = static_cast<CSymAttEditDialog*>(d.Dialog());
            for (CComboBoxAc* box : dialog->m_pCombo)
                if (box != nullptr)
                    box->SetWindowText(name);
            d.SetText(CSymAttEditDialog::IDC_VALUE, name);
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

    // A coil and an a- and a b-contact of it, placed from the bar.
    ASSERT_TRUE(Place(bar, 3, CDoublePoint(2600, 2000), L"KM1"));
    ASSERT_TRUE(Place(bar, 1, CDoublePoint(1000, 1600), L"KM1"));
    ASSERT_TRUE(Place(bar, 2, CDoublePoint(1000, 1200), L"KM1"));
    CDataContainer* page = doc->GetPageData(1);
    ASSERT_NE(page, nullptr);
    int symbols = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
        if (dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))) != nullptr)
            ++symbols;
    EXPECT_EQ(symbols, 3);
    EXPECT_EQ(EntriesOfKey(*doc, L"KM1"), 3);
    EXPECT_EQ(KvRoadCoilRows(page), std::vector<std::wstring>{L"KM1: 1a 1b"});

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
    for (const char* text : {"StarterPanel", "KM1", "KM9", "Designer"})
        EXPECT_NE(words.find(text), std::string::npos) << text << " in " << words;
}

}  // namespace road_starter
