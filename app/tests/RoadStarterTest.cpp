// A new user's first drawing on the data the program ships: the starter
// library and formats installed in a fresh program folder; File > New makes
// the drawing at the scale 1/1, Edit > Page Property gives its page the A3
// format and the starter library, the symbol bar shows the library's
// pictures from number 1 at once with their names in the tips, a coil and
// two of its contacts placed from the bar one after the other (a click on
// the cell, at once a click on the page, the names typed into Symbol
// Attribute Input, which shows all its controls, and Ctrl+Enter) with their
// names cross-reference and the format's coil table lists them, the circuit
// check finds a contact without its coil, wire-number marks placed with the
// count-up on show their numbers, the title block shows the drawing's values,
// the frame's column numbers and row letters are drawn once, by the format's
// reference area, and File > Print's PDF holds the texts.

#include "app/MainFrame.h"
#include "app/FrameMessages.h"
#include "app/MainFrameBars.h"
#include "app/tests/RoadSupport.h"
#include "circuit/CircuitCheckDialog.h"
#include "common/AutoAttributes.h"
#include "devices/AutoCountupDialog.h"
#include "outside/entcore/SymAttText.h"
#include "commands/CommandMessages.h"
#include "commands/PDFuncManager.h"
#include "app/tests/RoadCoilRows.h"
#include "app/tests/RoadSymbolPlacing.h"
#include "document/Contactor.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "document/MapIndex.h"
#include "document/RefTable.h"
#include "document/Reference.h"
#include "formats/PagePropertyPaper.h"
#include "formats/TitleKeywords.h"
#include "formats/FormatSelectDialogs.h"
#include "formats/PagePropertySheet.h"
#include "outside/entcore/Symbol.h"
#include "controls/ComboBoxAc.h"
#include "platform/afx/AfxRes.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/testing/ShownPicture.h"
#include "platform/win/UserInput.h"
#include "symbols/SymAttEditDialog.h"
#include "symbols/SymbolBar.h"
#include "view/LentraxView.h"

#include <algorithm>
#include <cctype>
#include <cmath>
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

    // True once the job's PDF is there and its drawing copy and settings
    // have gone (the batch print program deletes them last).
    bool WaitForJob(const std::string& pdf) const
    {
        for (int i = 0; i < 600; ++i) {
            bool copies = false;
            for (const auto& e : std::filesystem::directory_iterator(home.Native("Temp")))
                copies = copies || e.path().filename().string().rfind("first-", 0) == 0;
            if (std::filesystem::exists(pdf) && !copies)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }
    // The drawing's bytes with every print date written back to none, on a
    // copy; empty when no page had been stamped.
    std::string Unstamped(const CString& drawing) const
    {
        const std::string copy = dir.Native("unstamped.pdn");
        KvWriteTestBytes(copy, KvReadTestBytes(KvNativePath(drawing.GetString())));
        CFile file;
        if (!file.Open(CString(copy.c_str()), CFile::modeReadWrite | CFile::shareDenyWrite))
            return {};
        CDLL_Rawfile raw;
        int stamped = 0;
        if (raw.ZumenHeaderRead(file))
            for (short page = 1; page <= raw.m_ZbnHeader.pageCount; ++page) {
                CPageInfo info;
                if (!raw.GetPageInfo(file, page, info) || info.m_tmPrint == 0)
                    continue;
                ++stamped;
                info.m_tmPrint = 0;
                raw.WritePageInfo(file, page, info);
            }
        file.Close();
        return stamped > 0 ? KvReadTestBytes(copy) : std::string();
    }
    // Each page's size in points, "WxH" rounded.
    std::vector<std::string> PdfPageSizes(const std::string& pdf) const
    {
        const std::string info = dir.Native("info.txt");
        std::vector<std::string> sizes;
        if (std::system(("pdfinfo -f 1 -l 99 '" + pdf + "' > '" + info + "' 2>/dev/null").c_str()) != 0)
            return sizes;
        std::ifstream in(info);
        for (std::string line; std::getline(in, line);) {
            double w = 0, h = 0;
            const auto at = line.find("size:");
            if (line.rfind("Page", 0) == 0 && at != std::string::npos &&
                std::sscanf(line.c_str() + at + 5, "%lf x %lf", &w, &h) == 2)
                sizes.push_back(std::to_string(std::lround(w)) + "x" + std::to_string(std::lround(h)));
        }
        return sizes;
    }
    // The share of the page's height in which the A3 format's left frame
    // line (100 of 4200 across) is inked, on the last page at 20 dots an
    // inch: near 1 when the sheet fills the paper, 0 when it is shrunk.
    double FrameInk(const std::string& pdf) const
    {
        const std::string stem = dir.Native("look");
        if (std::system(("pdftoppm -gray -r 20 -singlefile '" + pdf + "' '" + stem + "'").c_str()) != 0)
            return 0;
        std::ifstream in(stem + ".pgm", std::ios::binary);
        std::string magic;
        int w = 0, h = 0, max = 0;
        in >> magic >> w >> h >> max;
        in.get();
        const std::string pixels((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (magic != "P5" || w <= 0 || h <= 0 || pixels.size() < static_cast<size_t>(w) * h)
            return 0;
        const int x = static_cast<int>(std::lround(w * 100.0 / 4200.0));
        int inked = 0, rows = 0;
        for (int y = h / 10; y < h - h / 10; ++y, ++rows)
            for (int dx = -2; dx <= 2; ++dx)
                if (x + dx >= 0 && x + dx < w && static_cast<unsigned char>(pixels[y * w + x + dx]) < 128) {
                    ++inked;
                    break;
                }
        return rows > 0 ? static_cast<double>(inked) / rows : 0;
    }

    void TearDown() override
    {
        StopProgram();
        KvUserSetKeyDown(VK_CONTROL, FALSE);
        TheAutoAttributeSettings() = {};   // the count-up the walk switched on
        KvRoadProgramTest::TearDown();
    }

    // Places the bar's symbol number at the world point as a user does: the
    // number typed into the bar's number box, a quick click on its cell and
    // at once a quick click on the page, the name (and the comment after
    // Enter) typed into Symbol Attribute Input and Ctrl+Enter. Without a name
    // the attribute input is left to the count-up (which closes it by itself
    // when it fills every text, leaving the script). False when no symbol
    // came onto the page.
    bool Place(CSymbolBar& bar, int number, const CDoublePoint& at, const wchar_t* name,
               const wchar_t* comment = nullptr)
    {
        CWnd* box = bar.GetDlgItem(CSymbolBar::IDC_NUMBER);
        if (box == nullptr)
            return false;
        CString text;
        text.Format(L"%d", number);
        KvUserSetText(box->GetSafeHwnd(), text);
        KvUserKey(box->GetSafeHwnd(), VK_RETURN);
        CScriptedUser::Pump();
        CSymbolBarCell* cell = bar.GetCell(0);
        if (cell == nullptr || cell->m_nSymbolNo != number)
            return false;
        if (name == nullptr)
            user.AnswerDialog(CSymAttEditDialog::IDD, IDOK);
        else
            user.OnDialog(CSymAttEditDialog::IDD, [this, name, comment](CDialogDriver& d) {
                CScriptedUser::Pump();
                if (lookAtTheDialog) {
                    ExpectTheDialogShown(d, name);
                    lookAtTheDialog = false;
                }
                KvUserSetText(ShownInput(d), name);
                if (comment != nullptr) {
                    d.Key(VK_RETURN);
                    KvUserSetText(ShownInput(d), comment);
                }
                // Ctrl+Enter completes. The dialog closes on the press, so
                // Ctrl is let go where the program does not hear it.
                KvUserSetKeyDown(VK_CONTROL, TRUE);
                d.Key(VK_RETURN);
                CScriptedUser::Pump();
            });
        CDataContainer* page = ActiveView() != nullptr ? ActiveView()->m_pPage : nullptr;
        const size_t before = page != nullptr ? KvRoadSymbolsOf(page).size() : 0;
        CScriptedMouse cellMouse(cell);
        cellMouse.PostClick(CPoint(10, 10));
        CScriptedUser::Pump();
        KvWaitUntilTheViewTakesClicks();
        CLentraxView* view = ActiveView();
        CScriptedMouse mouse(view);
        const CPoint point = view->ScrolledToClient(view->WorldToDevice(at));
        mouse.PostClick(point);
        CScriptedUser::Pump();
        mouse.PostClick(point, MK_RBUTTON);
        CScriptedUser::Pump();
        return page != nullptr && KvRoadSymbolsOf(page).size() == before + 1;
    }

    // The next placement looks at Symbol Attribute Input (and clears this).
    bool lookAtTheDialog = false;
    // The input the dialog shows for the attribute asked (the keyboard's
    // going there is the platform's dialog-box activation, tested there).
    static HWND ShownInput(CDialogDriver& d)
    {
        auto* dialog = static_cast<CSymAttEditDialog*>(d.Dialog());
        for (CComboBoxAc* box : dialog->m_pCombo)
            if (box != nullptr && box->IsWindowVisible())
                return box->GetSafeHwnd();
        return d.Control(CSymAttEditDialog::IDC_VALUE);
    }
    // Symbol Attribute Input as the user sees it: the input lies inside the
    // dialog, clear of every other control; each of those shows its text or
    // face where the template puts it (not a blank box over them); what is
    // typed shows in the input.
    void ExpectTheDialogShown(CDialogDriver& d, const wchar_t* typed)
    {
        CWnd* dialog = d.Dialog();
        const HWND input = ShownInput(d);
        ASSERT_NE(input, nullptr);
        EXPECT_TRUE(::IsChild(dialog->GetSafeHwnd(), input));
        EXPECT_TRUE(::IsWindowVisible(input));
        CRect client;
        dialog->GetClientRect(&client);
        const CShownPicture before(dialog->GetSafeHwnd());
        ASSERT_TRUE(before.IsValid());
        const CRect field = before.ChildRect(input);
        CRect inside;
        EXPECT_TRUE(inside.IntersectRect(&field, &client) && inside == field)
            << "the input " << field.left << "," << field.top << " " << field.Width() << "x" << field.Height();
        const int controls[] = {CSymAttEditDialog::IDC_CTRL_ENTER_HINT, CSymAttEditDialog::IDC_PREVIOUS,
                                CSymAttEditDialog::IDC_NEXT, IDOK, IDCANCEL};
        for (int id : controls) {
            SCOPED_TRACE(id);
            const HWND control = d.Control(id);
            ASSERT_NE(control, nullptr);
            EXPECT_TRUE(::IsWindowVisible(control));
            const CRect r = before.ChildRect(control);
            CRect common;
            EXPECT_FALSE(common.IntersectRect(&r, &field)) << "covered by the input";
            EXPECT_GT(before.Ink(r), 10) << "drawn";
        }
        const int inkBefore = before.Ink(field);
        KvUserSetText(input, typed);
        CScriptedUser::Pump();
        const CShownPicture after(dialog->GetSafeHwnd());
        EXPECT_GT(after.Ink(field), inkBefore + 10) << "the typed name shows";
        if (const char* folder = std::getenv("KV_SCREENSHOTS"))
            after.Write((std::string(folder) + "/road-starter-attribute-input-" +
                         (GetParam() == 2 ? "en" : "ja") + ".ppm").c_str());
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
    // At once, without a number typed: the cells from number 1 on, each
    // with its symbol's picture under its number, and the tip over a cell
    // names its symbol.
    {
        const CShownPicture shown(bar.GetSafeHwnd());
        ASSERT_TRUE(shown.IsValid());
        const int cells = std::min(bar.GetVisibleCount(), 18);
        ASSERT_GE(cells, 3);
        for (int i = 0; i < cells; ++i) {
            EXPECT_EQ(bar.GetCellNumber(i), i + 1);
            const CRect cell = shown.ChildRect(bar.GetCell(i)->GetSafeHwnd());
            const CRect picture(cell.left + 2, cell.top + 22, cell.right - 2, cell.bottom - 2);
            EXPECT_GT(shown.Ink(picture), 20) << "the picture of " << i + 1;
        }
        if (const char* folder = std::getenv("KV_SCREENSHOTS"))
            shown.Write((std::string(folder) + "/road-starter-bar-" + (GetParam() == 2 ? "en" : "ja") + ".ppm").c_str());
        const wchar_t* const names[] = {L"a-contact", L"b-contact", L"coil", L"timer coil", L"timer a-contact",
                                        L"timer b-contact", L"push button a", L"push button b", L"selector switch",
                                        L"lamp", L"breaker", L"thermal relay", L"motor", L"fuse", L"terminal",
                                        L"wire number", L"PLC input", L"PLC output"};
        for (int index : {0, 2, cells - 1}) {
            CScriptedMouse(bar.GetCell(index)).Move(CPoint(35, 35));
            CString want;
            want.Format(L"%d:%s", index + 1, names[index]);
            // The tip follows the pointer on the tool tip's own timer: on a
            // busy machine it can still show the cell before for a while.
            const HWND tip = bar.GetToolTipWindow();
            for (const DWORD start = GetTickCount();
                 CDialogDriver::ShownText(tip) != want && GetTickCount() - start < 3000;)
                CScriptedUser::Pump();
            EXPECT_TRUE(::IsWindowVisible(tip)) << index;
            EXPECT_EQ(CDialogDriver::ShownText(tip), want);
        }
        CScriptedMouse(ActiveView()).Move(CPoint(5, 5));
        CScriptedUser::Pump();
    }

    // The A3 format's coil table above the title block: its first cell's
    // head holds a coil's name, the cell under it where the contacts are
    // (a coil is listed once it has a comment).
    const auto inkInCell = [&](double bottom, double top) {
        return KvRoadInkInBox(ActiveView(), CDoublePoint(2760, bottom), CDoublePoint(3000, top));
    };
    const int headBefore = inkInCell(1068, 1112);
    const int contactsBefore = inkInCell(960, 1052);

    // A coil and an a- and a b-contact of it, placed from the bar one after
    // the other, each with the first click on the page.
    lookAtTheDialog = true;
    ASSERT_TRUE(Place(bar, 3, CDoublePoint(2600, 2000), L"KM1", L"Pump"));
    EXPECT_FALSE(lookAtTheDialog) << "Symbol Attribute Input came up";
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
    // The frame's column numbers and row letters are the reference area's
    // alone, in its face: without the format's own entities the label cells
    // show the same pixels, and they hold ink.
    EXPECT_TRUE(view->m_pFormat->m_RefArea.labelFace == L"MS Gothic")
        << CStringA(view->m_pFormat->m_RefArea.labelFace).GetString();
    {
        CDoublePoint a(80, 2450), b(900, 2970);
        view->SendMessage(VM_ZOOM_RECT, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        CScriptedUser::Pump();
        KvRoadScreenshot(view, "road-starter-labels.ppm");
        // Column 1 above the frame, row A left of it, between the format's
        // own frame lines.
        const CDoublePoint cells[][2] = {{{160, 2828}, {465, 2882}}, {{88, 2500}, {142, 2800}}};
        const auto shown = [&] {
            std::vector<COLORREF> pixels;
            CClientDC dc(view);
            for (const auto& cell : cells) {
                const CPoint p = view->ScrolledToClient(view->WorldToDevice(cell[0]));
                const CPoint q = view->ScrolledToClient(view->WorldToDevice(cell[1]));
                for (int y = std::min(p.y, q.y); y <= std::max(p.y, q.y); ++y)
                    for (int x = std::min(p.x, q.x); x <= std::max(p.x, q.x); ++x)
                        pixels.push_back(dc.GetPixel(x, y));
            }
            return pixels;
        };
        const std::vector<COLORREF> withFormat = shown();
        CEntityList* own = view->m_pFormat->m_pList;
        CEntityList none;
        view->m_pFormat->m_pList = &none;
        view->Invalidate();
        view->UpdateWindow();
        const std::vector<COLORREF> areaOnly = shown();
        view->m_pFormat->m_pList = own;
        view->Invalidate();
        view->UpdateWindow();
        ASSERT_EQ(withFormat.size(), areaOnly.size());
        size_t differ = 0;
        for (size_t i = 0; i < withFormat.size(); ++i)
            differ += withFormat[i] != areaOnly[i] ? 1 : 0;
        EXPECT_EQ(differ, 0u) << "the format draws labels of its own over the area's";
        for (const auto& cell : cells)
            EXPECT_GT(KvRoadInkInBox(view, cell[0], cell[1]), 0) << "a label at " << cell[0].x << ", " << cell[0].y;
    }

    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no pdftotext to read the print";
    // File > Print through the batch print program, to its PDF, with the
    // dialog's defaults; the drawing saved first, so that what the print
    // writes into it shows on its own.
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_SAVE));
    CScriptedUser::Pump();
    const CString drawingPath = doc->GetPathName();
    const std::string saved = KvReadTestBytes(KvNativePath(drawingPath.GetString()));
    user.OnDialog(625, [](CDialogDriver& d) { d.Click(IDOK); });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    const std::string pdf = home.Native("PDF/first.pdf");
    ASSERT_TRUE(WaitForJob(pdf));
    // The print wrote the page's print date and nothing else: with the date
    // taken back out, the file is the saved one byte for byte.
    EXPECT_TRUE(Unstamped(drawingPath) == saved) << "the print changed more of the drawing than its print date";
    // The A3 page on A3 paper, its frame at the paper's edge.
    EXPECT_EQ(PdfPageSizes(pdf), (std::vector<std::string>{"1191x842"}));
    EXPECT_GT(FrameInk(pdf), 0.8) << "the frame's left line lies at the paper's edge";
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
    std::map<std::string, int> fullWords, allWords;
    for (std::string line; std::getline(boxes, line);) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        char word[64] = {};
        if (std::sscanf(line.c_str(), " <word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%63[^<]", &x0, &y0,
                        &x1, &y1, word) != 5)
            continue;
        ++allWords[word];
        if (x1 - x0 >= 0.25 * (y1 - y0) * static_cast<double>(std::strlen(word)))
            ++fullWords[word];
    }
    // The coil's and contacts' names, the coil's comment, the wire numbers.
    for (const char* text : {"KM1", "Pump", "100", "101"})
        EXPECT_GT(fullWords[text], 0) << text;
    // The row letters print once on either side, the column numbers once
    // above and once below the frame (1 is the page number too).
    for (const char* label : {"A", "D", "H", "2", "7", "12"})
        EXPECT_EQ(allWords[label], 2) << label;

    // A cover format and a contents format chosen in the details: the cover
    // sheet comes first, its title block with the drawing's values, then the
    // page; the formats' index rows are none, so one sheet takes them all.
    std::filesystem::remove(pdf);
    int coverAsked = -1;
    const auto pick = [](CDialogDriver& p, const wchar_t* file) {
        auto* picker = static_cast<CSelectFormatDialog*>(p.Dialog());
        for (int row = 0; row < picker->m_list.GetItemCount(); ++row)
            if (picker->m_list.GetItemText(row, 0) == file)
                picker->m_list.SelectItem(row);
        picker->SendMessage(WM_COMMAND, 1124, 0);
        p.Click(IDOK);
    };
    user.OnDialog(625, [&](CDialogDriver& d) {
        d.Click(1122);
        user.OnDialog(CSelectFormatDialog::IDD, [&](CDialogDriver& p) { pick(p, L"A3"); });
        d.Click(2128);
        user.OnDialog(CSelectFormatDialog::IDD, [&](CDialogDriver& p) { pick(p, L"A4"); });
        d.Click(2130);
        coverAsked = d.CheckState(2132);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_FILE_PRINT));
    CScriptedUser::Pump();
    EXPECT_EQ(coverAsked, BST_CHECKED);
    ASSERT_TRUE(WaitForJob(pdf));
    std::ifstream pagesIn;
    ASSERT_EQ(std::system(("pdftotext '" + pdf + "' '" + textFile + "'").c_str()), 0);
    pagesIn.open(textFile, std::ios::binary);
    std::vector<std::string> sheets(1);
    for (char ch : std::string((std::istreambuf_iterator<char>(pagesIn)), std::istreambuf_iterator<char>())) {
        if (ch == '\f')
            sheets.emplace_back();
        else if (!std::isspace(static_cast<unsigned char>(ch)))
            sheets.back() += ch;
    }
    if (!sheets.empty() && sheets.back().empty())
        sheets.pop_back();
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_NE(sheets[0].find("DrawingStarterPanel"), std::string::npos) << sheets[0];
    EXPECT_NE(sheets[0].find("Page1of1"), std::string::npos) << sheets[0];
    EXPECT_EQ(sheets[0].find('*'), std::string::npos) << sheets[0];
    EXPECT_EQ(sheets[0].find("KM1"), std::string::npos) << sheets[0];
    EXPECT_NE(sheets[1].find("KM1"), std::string::npos) << sheets[1];
    EXPECT_EQ(PdfPageSizes(pdf), (std::vector<std::string>{"1191x842", "1191x842"}));
}

}  // namespace road_starter
