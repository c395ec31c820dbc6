// The road of the symbol bar: the opened drawing's library shows in the
// bar, a click on a cell starts placing that symbol and a click on the page
// places it; the menu's Symbol Bar Setting changes the cell size, the Blank
// button shows the empty numbers, the number box and the scroll commands
// move the numbers; the heads written in the settings reach the layout file.

#include "app/FrameFocus.h"
#include "app/FrameToolWindowLink.h"
#include "app/MainFrame.h"
#include "app/MainFrameBars.h"
#include "app/SymbolPreviewDialog.h"
#include "app/tests/RoadDrawings.h"
#include "app/tests/RoadSupport.h"
#include "commands/PDFuncManager.h"
#include "commands/RubberBand.h"
#include "common/AppShell.h"
#include "common/SymPartsKubun.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "common/SymbolServices.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Symbol.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/Path.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ClientDC.h"
#include "platform/win/MouseInput.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "settings/ConfigSheet.h"
#include "settings/LayerTable.h"
#include "settings/ProgramSettings.h"
#include "symbols/SymAttEditDialog.h"
#include "symbols/SymbolBar.h"
#include "symbols/SymbolBarDialogs.h"
#include "view/LentraxView.h"
#include "view/PagePreview.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cwchar>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <thread>

namespace {

class AppRoadSymbolBar : public KvRoadTest {};

int CountSymbols(CDataContainer* page)
{
    int n = 0;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
        if (dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))) != nullptr)
            ++n;
    return n;
}

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadSymbolBar);

TEST_P(AppRoadSymbolBar, TheBarOffersThePagesLibraryAndACellClickPlacesItsSymbol)
{
    using R = KvRoadPlaces;
    KvScratchFolder dir;
    const KvRoadDrawingFiles files = KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "bar.pdn", home.File("Symbol"),
                                                        home.File("Format"));
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + files.drawing + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(view, nullptr);
    CSymbolBar& bar = frame->Bars()->m_wndSymbolBar;
    ASSERT_EQ(KvSymbolBar(), &bar);
    // Shown at start; View > Display/Un-display for Symbol Bar hides it and
    // shows it again.
    EXPECT_TRUE(bar.IsWindowVisible());
    EXPECT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 32779));
    CScriptedUser::Pump();
    EXPECT_FALSE(bar.IsWindowVisible());
    EXPECT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 32779));
    CScriptedUser::Pump();
    KvWaitUntilTheViewTakesClicks();
    CScriptedUser::Pump();

    // The page's library is the bar's; its first cell shows symbol 1.
    EXPECT_TRUE(bar.IsWindowVisible());
    // The frame's idle update leaves the bar's own buttons enabled, and a
    // closed drop-down list is no taller than the buttons beside it.
    bar.OnUpdateCmdUI(frame, TRUE);
    for (int id : {CSymbolBar::IDC_INIT, CSymbolBar::IDC_FILTER_SWITCH, CSymbolBar::IDC_SET})
        EXPECT_TRUE(bar.GetDlgItem(id)->IsWindowEnabled()) << id;
    CRect headRect, setRect;
    bar.GetDlgItem(CSymbolBar::IDC_HEAD)->GetWindowRect(&headRect);
    bar.GetDlgItem(CSymbolBar::IDC_SET)->GetWindowRect(&setRect);
    EXPECT_LE(headRect.Height(), setRect.Height() + 2);
    {
        // Its list, with more heads than fit, opens beside it (above, when
        // the screen ends below) as far as the head combo's dropped height
        // of 396 pixels reaches, and no further.
        CWnd* head = bar.GetDlgItem(CSymbolBar::IDC_HEAD);
        const int kept = static_cast<int>(head->SendMessage(CB_GETCOUNT));
        for (int i = 0; i < 60; ++i)
            head->SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"head"));
        head->SendMessage(CB_SHOWDROPDOWN, TRUE);
        // The list is a window of its own: on a busy machine the X server can
        // take more than one round of events to map it.
        RECT list{}, row{};
        for (const DWORD start = GetTickCount();
             !KvComboDropListRect(head->GetSafeHwnd(), &list) && GetTickCount() - start < 5000;)
            CScriptedUser::Pump();
        ASSERT_TRUE(KvComboDropListRect(head->GetSafeHwnd(), &list));
        ASSERT_TRUE(KvComboDropItemRect(head->GetSafeHwnd(), 0, &row));
        const int rowHeight = row.bottom - row.top;
        EXPECT_TRUE(list.top == headRect.bottom || list.bottom == headRect.top) << list.top << " " << list.bottom;
        EXPECT_LE(list.bottom - list.top + headRect.Height(), 396);
        EXPECT_GT(list.bottom - list.top + headRect.Height(), 396 - rowHeight - 4) << rowHeight;
        head->SendMessage(CB_SHOWDROPDOWN, FALSE);
        CScriptedUser::Pump();
        while (static_cast<int>(head->SendMessage(CB_GETCOUNT)) > kept)
            head->SendMessage(CB_DELETESTRING, static_cast<WPARAM>(kept));
        CRect closed;
        head->GetWindowRect(&closed);
        EXPECT_EQ(closed, headRect);
    }
    EXPECT_EQ(bar.GetLibraryTitle().CompareNoCase(R::kLibraryName), 0);
    ASSERT_TRUE(bar.HasSymbol(R::kSymbolNumber));
    ASSERT_GT(bar.GetVisibleCount(), 0);
    CSymbolBarCell* first = bar.GetCell(0);
    ASSERT_EQ(first->m_nSymbolNo, R::kSymbolNumber);
    EXPECT_EQ(first->GetTipText().Left(2), L"1:");
    KvRoadScreenshot(&bar, "road-symbol-bar.ppm");
    first->UpdateWindow();
    KvRoadScreenshot(first, "road-symbol-cell.ppm");

    // A click on the cell starts placing the symbol; a click on the page places it.
    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    const int before = CountSymbols(page);
    CScriptedUser user;
    user.OnDialog(CSymAttEditDialog::IDD, [](CDialogDriver& d) { d.Click(IDOK); });
    CScriptedMouse cellMouse(first);
    cellMouse.Click(CPoint(10, 10));
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetInterruptType(), 0);
    EXPECT_EQ(CPDFuncManager::GetToolSymbol(), R::kSymbolNumber);
    EXPECT_EQ(bar.GetCurrentSymbol(), R::kSymbolNumber);
    const CDoublePoint at(1500, 1400);
    CScriptedMouse mouse(view);
    mouse.Move(view->ScrolledToClient(view->WorldToDevice(at)));
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(at)));
    CScriptedUser::Pump();
    EXPECT_EQ(CountSymbols(page), before + 1);
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 1000))), MK_RBUTTON);
    CScriptedUser::Pump();

    // The symbol preview, made as the frame makes it on a Shift selection:
    // it shows the bar's symbol and the next selection goes to it.
    CWnd* window = KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kSymbolPreviewWindow, frame, nullptr);
    ASSERT_NE(window, nullptr);
    frame->SetSymbolPreview(window);
    window->ShowWindow(SW_SHOW);
    KvFrameToolWindowLink().ShowPreviewSymbol(window, bar.GetLibraryTitle(), R::kSymbolNumber, TRUE);
    auto* preview = dynamic_cast<CSymbolPreviewDialog*>(window);
    ASSERT_NE(preview, nullptr);
    CString caption;
    preview->GetWindowText(caption);
    EXPECT_EQ(caption.Left(12).CompareNoCase(L"ROADLIB No.1"), 0) << static_cast<const wchar_t*>(caption);
    ASSERT_NE(preview->m_pView, nullptr);
    EXPECT_NE(preview->m_pView->m_pPage, nullptr);
    KvRoadScreenshot(preview, "road-symbol-preview.ppm");
    preview->SendMessage(WM_CLOSE);
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetSymbolPreview(), nullptr) << "the frame forgets the closed preview";
    EXPECT_NE(static_cast<int>(AfxGetApp()->GetProfileInt(L"SymPreviewWnd", L"Left", -10000)), -10000);

    // A Shift-click on a cell opens the preview itself.
    cellMouse.HoldKeys(MK_SHIFT);
    cellMouse.Click(CPoint(10, 10));
    CScriptedUser::Pump();
    cellMouse.HoldKeys(0);
    CWnd* opened = frame->GetSymbolPreview();
    ASSERT_NE(opened, nullptr) << "a Shift-click opens the preview";
    opened->SendMessage(WM_CLOSE);
    CScriptedUser::Pump();
    EXPECT_EQ(frame->GetSymbolPreview(), nullptr);
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 1000))), MK_RBUTTON);
    CScriptedUser::Pump();

    // Blank shows the numbers without a symbol too.
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_BLANK, BN_CLICKED), 0);
    ASSERT_GT(bar.GetVisibleCount(), 2);
    EXPECT_EQ(bar.GetCellNumber(0), 1);
    EXPECT_EQ(bar.GetCellNumber(1), 2);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(L"Symbol Table", L"BlankSkip", 1), 0u);

    // The environment sheet may change the parts folders: once it closes, the
    // bar's class list follows the classifications the program now holds.
    auto* added = new CSymPartsKubun;
    added->m_strName = L"Road class";
    KvPartsClassList().AddTail(added);
    CWnd* classes = bar.GetDlgItem(CSymbolBar::IDC_PARTS_CLASS);
    const LRESULT classCount = classes->SendMessage(CB_GETCOUNT);
    user.OnDialog(IDS_ENVIRONMENT_CONFIGURATION, [](CDialogDriver& d) { d.Click(IDCANCEL); });
    EXPECT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33169));
    CScriptedUser::Pump();
    EXPECT_EQ(classes->SendMessage(CB_GETCOUNT), classCount + 1);
    EXPECT_GE(classes->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                   reinterpret_cast<LPARAM>(L"Road class")), 0);
    KvPartsClassList().RemoveAt(KvPartsClassList().Find(added));
    bar.RefreshClassCombo();
    delete added;

    // Another parts-classification folder: its KUBUN.IDX is read once the
    // sheet closes, and a class without a name is listed by its code.
    KvScratchFolder classFolder;
    {
        std::string index(5, '\0');
        for (const auto& [code, name] : {std::pair<std::string, std::string>{"RC01", ""}, {"RC02", "Road lamps"}}) {
            std::string record(54, '\0');
            record.replace(0, code.size(), code);
            record.replace(21, name.size(), name);
            index += record;
        }
        std::ofstream(classFolder.Native("KUBUN.IDX"), std::ios::binary) << index;
    }
    const CString folderBefore = TheAppSettingValues().pathPartsClass;
    user.OnDialog(IDS_ENVIRONMENT_CONFIGURATION, [&](CDialogDriver& d) {
        TheAppSettingValues().pathPartsClass = classFolder.File("");
        d.Click(IDOK);
    });
    EXPECT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33169));
    CScriptedUser::Pump();
    EXPECT_EQ(KvPartsClassList().GetCount(), 2);
    // With KV_SCREENSHOTS=<folder> the bar's picture is kept there to look at.
    if (const char* pictures = std::getenv("KV_SCREENSHOTS")) {
        const bool ja = std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()).find("Japanese") !=
                        std::string::npos;
        KvScriptedWindowPicture(bar.GetSafeHwnd(), (std::string(pictures) + (ja ? "/symbolbar-ja.png" : "/symbolbar-en.png")).c_str());
    }
    EXPECT_EQ(classes->SendMessage(CB_GETCOUNT), 3);
    for (const wchar_t* shown : {L"RC01", L"Road lamps"})
        EXPECT_GE(classes->SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(shown)), 0)
            << CStringA(shown).GetString();
    user.OnDialog(IDS_ENVIRONMENT_CONFIGURATION, [&](CDialogDriver& d) {
        TheAppSettingValues().pathPartsClass = folderBefore;
        d.Click(IDOK);
    });
    EXPECT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), 33169));
    CScriptedUser::Pump();
    EXPECT_EQ(classes->SendMessage(CB_GETCOUNT), classCount);

    // The number box and the scroll commands of the menu. The box takes
    // digits in its bold 13-pixel face, without the input method.
    CWnd* numberBox = bar.GetDlgItem(CSymbolBar::IDC_NUMBER);
    EXPECT_EQ(ImmGetContext(numberBox->GetSafeHwnd()), nullptr);
    LOGFONTW numberFace{};
    ASSERT_NE(numberBox->GetFont(), nullptr);
    ASSERT_NE(numberBox->GetFont()->GetLogFont(&numberFace), 0);
    EXPECT_EQ(numberFace.lfHeight, -13);
    EXPECT_EQ(numberFace.lfWeight, FW_BOLD);
    bar.GetDlgItem(CSymbolBar::IDC_NUMBER)->SetWindowText(L"9998");
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymNbInput::kEnterCommand, 0), 0);
    EXPECT_EQ(bar.GetCellNumber(0), 9998);
    EXPECT_EQ(bar.GetCellNumber(2), 1) << "9999 wraps to 1";
    const int shown = bar.GetVisibleCount();
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(33265, 0), 0);
    CScriptedUser::Pump();
    EXPECT_EQ(bar.GetCellNumber(0), bar.GetLastNumber() - shown + 1);
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(33264, 0), 0);
    CScriptedUser::Pump();
    EXPECT_EQ(bar.GetCellNumber(0), 9998);

    // Symbol Bar Setting: a larger cell and a head, which goes to the layout
    // file. The top number is typed without the input method.
    user.OnDialog(CSymbarSetDialog::IDD, [](CDialogDriver& d) {
        EXPECT_EQ(ImmGetContext(d.Dialog()->GetDlgItem(CSymbarSetDialog::IDC_TOP)->GetSafeHwnd()), nullptr);
        d.Select(CSymbarSetDialog::IDC_SIZE, L"100");
        d.Click(CSymbarSetDialog::IDC_HEADS);
        d.Click(IDOK);
    });
    user.OnDialog(CSymSetHeadDialog::IDD, [](CDialogDriver& d) {
        auto* dialog = static_cast<CSymSetHeadDialog*>(d.Dialog());
        dialog->List().AddItem(0, 0, L"\u30EA\u30EC\u30FC");
        dialog->List().SetItemText(0, 1, L"120");
        d.Click(IDOK);
    });
    frame->SendMessage(WM_COMMAND, MAKEWPARAM(33266, 0), 0);
    CScriptedUser::Pump();
    EXPECT_EQ(bar.m_nCellSize, 100);
    EXPECT_EQ(AfxGetApp()->GetProfileInt(L"Symbol Table", L"WindowSize", 70), 100u);
    ASSERT_EQ(bar.m_lstHeads.GetCount(), 1);
    bool written = false;
    for (const auto& entry : std::filesystem::directory_iterator(home.Native("Symbol"))) {
        std::string name = entry.path().filename().string();
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (name != "ROADLIB.DPL")
            continue;
        written = true;
        // The head's Japanese name in the code page: no UTF-16 while every
        // character fits it.
        std::ifstream in(entry.path(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                  "<HEAD>\r\n\x83\x8A\x83\x8C\x81\x5B$$120\r\n");
    }
    EXPECT_TRUE(written) << "the layout file beside the library";
    CWnd* head = bar.GetDlgItem(CSymbolBar::IDC_HEAD);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->SendMessage(CB_GETCOUNT), 2);
    KvRoadScreenshot(&bar, "road-symbol-bar-set.ppm");

    // Left open, the preview goes with the program: its closing notice is
    // posted to a frame that is gone by then, so the frame deletes it (the
    // leak checker reports it otherwise).
    CWnd* left = KvFrameToolWindowLink().CreateToolWindow(CFrameToolWindowLink::kSymbolPreviewWindow, frame, nullptr);
    ASSERT_NE(left, nullptr);
    frame->SetSymbolPreview(left);
    left->ShowWindow(SW_SHOW);
    Shutdown(app);
}

// A right click on a cell offers the range registration and Delete; No
// leaves the library as it was, Yes frees the symbol's number in the library
// file and the bar shows it no more.
TEST_P(AppRoadSymbolBar, DeleteFromACellsMenuFreesTheNumberInTheLibrary)
{
    using R = KvRoadPlaces;
    KvScratchFolder dir;
    const KvRoadDrawingFiles files = KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "delete.pdn", home.File("Symbol"),
                                                        home.File("Format"));
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + files.drawing + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CSymbolBar& bar = frame->Bars()->m_wndSymbolBar;
    CScriptedUser::Pump();
    ASSERT_TRUE(bar.HasSymbol(R::kSymbolNumber));
    CSymbolBarCell* first = bar.GetCell(0);
    ASSERT_EQ(first->m_nSymbolNo, R::kSymbolNumber);
    const std::string library = KvNativePath(KvAppShell().GetSymbolFilePath(bar.GetLibraryName()));
    std::ifstream in(library, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    ASSERT_FALSE(before.empty());

    CScriptedUser user;
    CScriptedMouse cellMouse(first);
    // Register limited range list: the range editor opens in register mode
    // and a double-click on a row puts the cell's number into its ranges.
    CString note;
    user.OnDialog(CSymSetAreaDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CSymSetAreaDialog*>(d.Dialog());
        note = d.Text(CSymListEditDialog::IDC_NOTE);
        d.Click(CSymListEditDialog::IDC_ADD);
        dialog->List().EndEdit();
        dialog->List().SetItemText(0, 0, L"Mine");
        CRect row;
        ASSERT_TRUE(dialog->List().GetItemRect(0, &row, LVIR_BOUNDS));
        CScriptedMouse(&dialog->List()).DoubleClick(CPoint(row.left + 4, row.CenterPoint().y));
        CScriptedUser::Pump();
        dialog->List().EndEdit();
        EXPECT_EQ(dialog->List().GetItemText(0, 1), L"1");
        d.Click(IDOK);
    });
    user.QueuePopupMenuChoice(33909);
    cellMouse.Click(CPoint(10, 10), MK_RBUTTON);
    CScriptedUser::Pump();
    CString registerNote;
    registerNote.LoadString(25663);
    EXPECT_EQ(note, registerNote);
    ASSERT_EQ(bar.m_lstAreas.GetCount(), 1);
    user.ClearPopupMenus();

    user.QueuePopupMenuChoice(33110);
    user.QueueMessageBoxAnswer(IDNO);
    cellMouse.Click(CPoint(10, 10), MK_RBUTTON);
    CScriptedUser::Pump();
    // The cell's menu alone, not the bar's on top of it.
    ASSERT_EQ(user.PopupMenus().size(), 1u);
    std::vector<UINT> offered;
    for (const auto& item : user.PopupMenus()[0].items) {
        offered.push_back(item.id);
        EXPECT_FALSE(item.grey) << item.id;
    }
    EXPECT_EQ(offered, (std::vector<UINT>{33909, 33110}));
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    const CString asked = user.LastMessageBoxText();
    EXPECT_NE(asked.Find(L"  [ Symbol No.1 ]\n\n"), -1) << static_cast<const wchar_t*>(asked);
    CString question;
    question.LoadString(24405);
    EXPECT_EQ(asked.Right(question.GetLength()), question);
    in.open(library, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), before);
    in.close();
    EXPECT_TRUE(bar.HasSymbol(R::kSymbolNumber));

    user.QueuePopupMenuChoice(33110);
    user.QueueMessageBoxAnswer(IDYES);
    cellMouse.Click(CPoint(10, 10), MK_RBUTTON);
    CScriptedUser::Pump();
    EXPECT_FALSE(bar.HasSymbol(R::kSymbolNumber));
    in.open(library, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after.size(), before.size()) << "only the index entry changes";
    Shutdown(app);
}

namespace {

// How many pixels of the cell's number corner show the colour.
int CornerPixels(CWnd* cell, COLORREF colour)
{
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    if (!KvScriptedWindowPixels(cell->GetSafeHwnd(), pixels, width, height))
        return -1;
    int n = 0;
    for (int y = 0; y < std::min(height, 12); ++y)
        for (int x = 0; x < std::min(width, 8); ++x)
            n += pixels[static_cast<size_t>(y * width + x)] == colour ? 1 : 0;
    return n;
}

COLORREF FrameRightPixel(CWnd* cell)
{
    std::vector<COLORREF> pixels;
    int width = 0, height = 0;
    if (!KvScriptedWindowPixels(cell->GetSafeHwnd(), pixels, width, height) || width < 2)
        return CLR_INVALID;
    return pixels[static_cast<size_t>((height / 2) * width + width - 2)];
}

}  // namespace

// A cell's number sits on white when the number holds a symbol, on yellow
// when it holds none and on red while that symbol is being placed; every
// cell has the same grey frame, the chosen one too.
TEST_P(AppRoadSymbolBar, CellNumbersShowTheirStateInColour)
{
    using R = KvRoadPlaces;
    KvScratchFolder dir;
    const KvRoadDrawingFiles files = KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "colours.pdn", home.File("Symbol"),
                                                        home.File("Format"));
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + files.drawing + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CSymbolBar& bar = frame->Bars()->m_wndSymbolBar;
    KvWaitUntilTheViewTakesClicks();
    bar.SendMessage(WM_COMMAND, MAKEWPARAM(CSymbolBar::IDC_BLANK, BN_CLICKED), 0);
    CScriptedUser::Pump();
    CSymbolBarCell* first = bar.GetCell(0);
    CSymbolBarCell* second = bar.GetCell(1);
    ASSERT_EQ(first->m_nSymbolNo, R::kSymbolNumber);
    ASSERT_EQ(second->m_nSymbolNo, R::kSymbolNumber + 1);
    constexpr COLORREF kWhite = RGB(255, 255, 255), kYellow = RGB(255, 255, 0), kRed = RGB(255, 64, 64);
    constexpr COLORREF kFrame = RGB(122, 122, 122);
    first->UpdateWindow();
    second->UpdateWindow();
    EXPECT_GT(CornerPixels(first, kWhite), 10);
    EXPECT_EQ(CornerPixels(first, kRed), 0);
    EXPECT_GT(CornerPixels(second, kYellow), 10);
    EXPECT_EQ(FrameRightPixel(first), kFrame);

    // Chosen for placing: its number turns red, the frame stays grey.
    CScriptedUser user;
    CScriptedMouse(first).Click(CPoint(20, 20));
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetToolSymbol(), R::kSymbolNumber);
    first->UpdateWindow();
    EXPECT_GT(CornerPixels(first, kRed), 10);
    EXPECT_EQ(CornerPixels(first, kWhite), 0);
    EXPECT_EQ(FrameRightPixel(first), kFrame);
    Shutdown(app);
}

namespace {

// Symbol 2 of the road library: a box of 16 by 10 about its reference
// point, which is not the library's origin, with its display range. Placed
// on the road page it is drawn ten times that size.
constexpr short kOffsetNumber = 2;
constexpr double kOffsetBaseX = 50, kOffsetBaseY = 60, kOffsetHalfWidth = 8, kOffsetHalfHeight = 5;

void WriteOffsetSymbol(const CString& library)
{
    CObList list;
    const double l = kOffsetBaseX - kOffsetHalfWidth, r = kOffsetBaseX + kOffsetHalfWidth;
    const double b = kOffsetBaseY - kOffsetHalfHeight, t = kOffsetBaseY + kOffsetHalfHeight;
    CEntity* previous = new CMovePen(CDoublePoint(l, b));
    list.AddTail(previous);
    for (const CDoublePoint& p : {CDoublePoint(r, b), CDoublePoint(r, t), CDoublePoint(l, t), CDoublePoint(l, b)}) {
        auto* side = new CLine(p);
        side->m_pStart = previous;
        list.AddTail(side);
        previous = side;
    }
    CDLL_Rawfile writer(&list);
    SymHeader info;
    CSymHeaderImage::Defaults(info);
    info.symbolNumber = kOffsetNumber;
    const double values[6] = {kOffsetBaseX, kOffsetBaseY, l, b, r, t};
    std::copy(values, values + 6, info.symbolValues);
    std::wcsncpy(info.symbolText, L"Offset box", 40);
    EXPECT_EQ(writer.SymDataWrite(library, nullptr, kOffsetNumber, 0, nullptr, nullptr, &info, 0), 1);
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

void Settle()
{
    CScriptedUser::Pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    CScriptedUser::Pump();
}

// Pixels that are not the page's background in the box about p.
int InkAround(CLentraxView* view, CDoublePoint p)
{
    const CPoint c = view->ScrolledToClient(view->WorldToDevice(p));
    const COLORREF background = KvAppShell().GetBackgroundColor();
    CClientDC dc(view);
    int n = 0;
    for (int y = c.y - 2; y <= c.y + 2; ++y)
        for (int x = c.x - 2; x <= c.x + 2; ++x)
            n += dc.GetPixel(x, y) != background ? 1 : 0;
    return n;
}

CSymbolBarCell* CellShowing(CSymbolBar& bar, int number)
{
    for (int i = 0; i < bar.GetVisibleCount(); ++i)
        if (bar.GetCellNumber(i) == number)
            return bar.GetCell(i);
    return nullptr;
}

}  // namespace

// A symbol whose reference point is not the library's origin follows the
// pointer as it will be placed: the preview's box is around the pointer,
// and the click puts the symbol's box exactly there.
TEST_P(AppRoadSymbolBar, APickedSymbolIsPreviewedWhereItWillBePlaced)
{
    KvScratchFolder dir;
    const KvRoadDrawingFiles files = KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "offset.pdn", home.File("Symbol"),
                                                        home.File("Format"));
    WriteOffsetSymbol(files.library);
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + files.drawing + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    auto* view = dynamic_cast<CLentraxView*>(app.GetActiveView());
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(view, nullptr);
    CSymbolBar& bar = frame->Bars()->m_wndSymbolBar;
    KvWaitUntilTheViewTakesClicks();
    CScriptedUser::Pump();
    CSymbolBarCell* cell = CellShowing(bar, kOffsetNumber);
    ASSERT_NE(cell, nullptr);

    CScriptedUser user;
    user.OnDialog(CSymAttEditDialog::IDD, [](CDialogDriver& d) { d.Click(IDOK); });
    CScriptedMouse(cell).Click(CPoint(10, 10));
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetToolSymbol(), kOffsetNumber);

    // The preview is drawn at the band's magnification, the placed symbol
    // as large.
    ASSERT_NE(CPDFuncManager::GetRubberBand(), nullptr);
    const double k = CPDFuncManager::GetRubberBand()->m_dScale;
    // On the box's top and bottom sides about p, off its row and column;
    // and on the left side of where the box would be, were it measured from
    // the library's origin.
    auto top = [k](CDoublePoint p) { return CDoublePoint(p.x - k * kOffsetHalfWidth / 2, p.y + k * kOffsetHalfHeight); };
    auto bottom = [k](CDoublePoint p) {
        return CDoublePoint(p.x - k * kOffsetHalfWidth / 2, p.y - k * kOffsetHalfHeight);
    };
    auto astray = [k](CDoublePoint p) {
        return CDoublePoint(p.x + k * (kOffsetBaseX - kOffsetHalfWidth), p.y + k * kOffsetBaseY);
    };
    const CDoublePoint at(700, 450);
    ASSERT_EQ(InkAround(view, top(at)), 0);
    ASSERT_EQ(InkAround(view, bottom(at)), 0);
    ASSERT_EQ(InkAround(view, astray(at)), 0);
    CScriptedMouse mouse(view);
    const CPoint client = view->ScrolledToClient(view->WorldToDevice(at));
    mouse.Move(client + CPoint(3, 0));
    mouse.Move(client);
    Settle();
    KvRoadScreenshot(view, "road-symbol-bar-offset-preview.ppm");
    // The pointer as the tool took it, snapped, where the band follows it.
    auto tracked = [view]() {
        CRubberBand* band = CPDFuncManager::GetRubberBand();
        return view->DeviceToWorld(view->ClientToScrolled(band->m_ptClient[band->m_nCount]));
    };
    ASSERT_NE(CPDFuncManager::GetRubberBand(), nullptr);
    const CDoublePoint shown = tracked();
    ASSERT_NEAR(shown.x, at.x, k * kOffsetHalfHeight);
    ASSERT_NEAR(shown.y, at.y, k * kOffsetHalfHeight);
    EXPECT_GT(InkAround(view, top(shown)), 0) << "the preview's top side, about the pointer";
    EXPECT_GT(InkAround(view, bottom(shown)), 0) << "the preview's bottom side, about the pointer";
    EXPECT_EQ(InkAround(view, astray(shown)), 0) << "nothing where the library's origin would put it";

    CDataContainer* page = view->GetDocument()->GetPageData(1);
    ASSERT_NE(page, nullptr);
    mouse.Click(client);
    Settle();
    CSymbol* placed = nullptr;
    for (POSITION pos = page->m_pList->GetHeadPosition(); pos != nullptr;)
        if (auto* s = dynamic_cast<CSymbol*>(static_cast<CEntity*>(page->m_pList->GetNext(pos))))
            if (s->m_nSymNo == kOffsetNumber)
                placed = s;
    ASSERT_NE(placed, nullptr);
    // Its reference point lands where the preview was centred, to the
    // pixel (the view shows about 4.5 units a pixel).
    const CDoublePoint origin = placed->m_ptOrigin;
    EXPECT_NEAR(origin.x, shown.x, 6.0);
    EXPECT_NEAR(origin.y, shown.y, 6.0);
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 1000))), MK_RBUTTON);
    Settle();
    view->Invalidate();
    view->UpdateWindow();
    Settle();
    KvRoadScreenshot(view, "road-symbol-bar-offset-placed.ppm");
    EXPECT_GT(InkAround(view, top(origin)), 0) << "the placed box about its reference point";
    EXPECT_GT(InkAround(view, bottom(origin)), 0);
    EXPECT_EQ(InkAround(view, astray(origin)), 0);

    // The design-change mark previews its symbol about the pointer too.
    struct OffsetMarkChoice : CFrameOutsideLink {
        OffsetMarkChoice() { KvSetFrameOutsideLink(this); }
        ~OffsetMarkChoice() override { KvSetFrameOutsideLink(nullptr); }
        BOOL DesignChangeMark(double, const CString&, int& mark, int& symbol) override
        {
            mark = 4;
            symbol = kOffsetNumber;
            return TRUE;
        }
    } marks;
    const CDoublePoint markAt(1500, 600);
    ASSERT_EQ(InkAround(view, top(markAt)), 0);
    ASSERT_EQ(InkAround(view, astray(markAt)), 0);
    frame->SendMessage(WM_COMMAND, 33583);
    CScriptedUser::Pump();
    ASSERT_EQ(CPDFuncManager::GetToolSymbol(), kOffsetNumber);
    const CPoint markClient = view->ScrolledToClient(view->WorldToDevice(markAt));
    mouse.Move(markClient + CPoint(3, 0));
    mouse.Move(markClient);
    Settle();
    ASSERT_NE(CPDFuncManager::GetRubberBand(), nullptr);
    const CDoublePoint markShown = tracked();
    EXPECT_GT(InkAround(view, top(markShown)), 0) << "the mark's preview about the pointer";
    EXPECT_GT(InkAround(view, bottom(markShown)), 0);
    EXPECT_EQ(InkAround(view, astray(markShown)), 0);
    mouse.Click(view->ScrolledToClient(view->WorldToDevice(CDoublePoint(1500, 1000))), MK_RBUTTON);
    Settle();
    Shutdown(app);
}

// A cell draws the layers the active page shows: hidden on the layer bar,
// the symbol's layer leaves its cell empty.
TEST_P(AppRoadSymbolBar, CellsDrawOnlyTheLayersTheActivePageShows)
{
    KvScratchFolder dir;
    const KvRoadDrawingFiles files = KvRoadWriteDrawing(KvRoadFamily::Pdn, dir, "layers.pdn", home.File("Symbol"),
                                                        home.File("Format"));
    WriteOffsetSymbol(files.library);
    KvRecordingFrameLink link;
    link.reallyOpen = true;
    CLentraxApp app;
    app.m_lpCmdLine = wcsdup(CString(L"\"") + files.drawing + L"\"");
    ASSERT_TRUE(app.InitInstance());
    auto* frame = dynamic_cast<CMainFrame*>(app.m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    CSymbolBar& bar = frame->Bars()->m_wndSymbolBar;
    KvWaitUntilTheViewTakesClicks();
    CScriptedUser::Pump();
    CSymbolBarCell* cell = CellShowing(bar, kOffsetNumber);
    ASSERT_NE(cell, nullptr);
    KvCachedSymbol entry;
    ASSERT_TRUE(KvSymbolServices().FindOrLoadSymbol(KvAppShell().GetSymbolFilePath(bar.GetLibraryName()),
                                                    kOffsetNumber, entry));
    ASSERT_NE(entry.entities, nullptr);
    ASSERT_FALSE(entry.entities->IsEmpty());
    const WORD layer = static_cast<CEntity*>(entry.entities->GetTail())->m_nLayer;
    CLayerTable* table = nullptr;
    for (int i = 0; CLayerTable* t = frame->GetLayerTableAt(i); ++i)
        if (t->GetLayerNo() == layer)
            table = t;
    ASSERT_NE(table, nullptr) << layer;

    // Columns with ink below the number's opaque box and inside the frame.
    auto inkedColumns = [cell] {
        cell->Invalidate();
        cell->UpdateWindow();
        CRect client;
        cell->GetClientRect(&client);
        CClientDC dc(cell);
        const COLORREF paper = static_cast<COLORREF>(TheProgramSettings().color.background);
        int inked = 0;
        for (int x = 2; x < client.right - 2; ++x) {
            bool ink = false;
            for (int y = 28; y < client.bottom - 2 && !ink; ++y)
                ink = dc.GetPixel(x, y) != paper;
            inked += ink ? 1 : 0;
        }
        return inked;
    };
    EXPECT_GT(inkedColumns(), 10) << "the box, shown on every layer";
    table->SetDisplay(FALSE, TRUE);
    CScriptedUser::Pump();
    EXPECT_EQ(inkedColumns(), 0) << "its layer " << layer << " hidden on the active page";
    KvRoadScreenshot(cell, "road-symbol-cell-hidden-layer.ppm");
    table->SetDisplay(TRUE, TRUE);
    CScriptedUser::Pump();
    EXPECT_GT(inkedColumns(), 10);
    Shutdown(app);
}
