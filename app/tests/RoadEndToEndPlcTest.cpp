// PLC end to end on one drawing: the soft coils take addresses from the
// automatic allocation and their contacts follow, the addresses are
// cleared and numbered again from another start, an I/O drawing is made
// from a card setting behind the active page, and the PLC address list is
// written over it.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "common/AppShell.h"
#include "document/LentraxDoc.h"
#include "files/CreatePageMethodDialog.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/PcTable.h"
#include "platform/core/system/AppProfile.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/ButtonST.h"
#include "platform/win/WinApi.h"
#include "plc/CircuitChangeAutoAddress.h"
#include "plc/CreateIODrawings.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

namespace {

// The command ids are repeated here as plain numbers; the test sends Open as a WM_COMMAND and
// reaches the other four through the main window's menu.
constexpr UINT ID_PLC6_FILE_OPEN = 57601;
constexpr UINT ID_PLC6_ALLOCATE_ADDRESSES = 33402;
constexpr UINT ID_PLC6_DELETE_SOFT_ADDRESSES = 33831;
constexpr UINT ID_PLC6_CREATE_IO_DRAWINGS = 33625;
constexpr UINT ID_PLC6_PLC_ADDRESS_LIST = 33444;

// Builds a symbol on the heap with one attribute per code and value pair, added in the order
// given. Whoever takes the pointer has to see to its deletion; the template block further down
// deletes its symbols by hand.
CSymbol* Plc6Symbol(std::vector<std::pair<const wchar_t*, const wchar_t*>> atts, double x, double y)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    symbol->m_ptOrigin = CDoublePoint(x, y);
    for (auto [code, value] : atts)
        symbol->m_AttList.AddTail(new CSymAttText(code, value));
    return symbol;
}

// The values of one attribute code on page n of the file, in list order.
std::vector<CString> Plc6Values(const CString& path, int page, const wchar_t* code)
{
    // Reads the file and not the open document, so an expectation on these values holds only once
    // a command has written its result to disk. An attribute with an empty value still counts as
    // an entry.
    std::vector<CString> values;
    KvReadFilePage(path, page, [&](CEntity* e) {
        if (auto* s = dynamic_cast<CSymbol*>(e))
            for (POSITION pos = s->m_AttList.GetHeadPosition(); pos;) {
                auto* a = static_cast<CSymAttText*>(s->m_AttList.GetNext(pos));
                if (CString(a->m_Code) == code)
                    values.push_back(CString(a->m_Value));
            }
    });
    // Sorted by value, so the result does not depend on the order in which the page stores its
    // symbols. It shows which values a page holds, not which symbol holds which one.
    std::sort(values.begin(), values.end());
    return values;
}

// The button as it paints itself shows the picture in its middle, pixel
// for pixel, and says what it does in its tip.
void Plc6ExpectPictureButton(CWnd* dialog, int id, bool inEnglish, const wchar_t* english, const wchar_t* japanese)
{
    // Adds the control's id to a failure below, since the same checks run for several buttons. An
    // ASSERT here leaves only this helper; the calling dialog script goes on.
    SCOPED_TRACE(id);
    auto* button = dynamic_cast<CButtonST*>(dialog->GetDlgItem(id));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetTooltipText(), inEnglish ? english : japanese);
    const HICON icon = button->GetShownIcon();
    ASSERT_NE(icon, nullptr);
    CRect client;
    button->GetClientRect(&client);
    // Icons are shown at the system's icon size, centred.
    const int kIcon = ::GetSystemMetrics(SM_CXICON);
    ASSERT_GT(kIcon, 0);
    CClientDC screen(nullptr);
    // The bitmap is made compatible with the screen, not with the new memory DC: a fresh memory DC
    // holds a monochrome bitmap, and one made to match it would lose the colours that are
    // compared.
    auto paint = [&](CDC& dc, CBitmap& bitmap, int w, int h) {
        EXPECT_TRUE(dc.CreateCompatibleDC(&screen));
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(&screen, w, h));
        dc.SelectObject(&bitmap);
    };
    CDC shown, picture;
    CBitmap shownBits, pictureBits;
    paint(shown, shownBits, client.Width(), client.Height());
    paint(picture, pictureBits, kIcon, kIcon);
    // The state left at zero asks for the plain look: not pressed, not focused, not disabled.
    // DrawItem is then called directly, so the result does not depend on the button being visible
    // or uncovered on the screen.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(id);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hwndItem = button->GetSafeHwnd();
    dis.hDC = shown.GetSafeHdc();
    dis.rcItem = client;
    button->DrawItem(&dis);
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // The icon's transparent parts let the background through, so the comparison picture needs the
    // button face colour beneath it before the icon is drawn.
    picture.FillSolidRect(0, 0, kIcon, kIcon, face);
    picture.DrawIcon(0, 0, icon);
    // The offsets turn negative when the button is smaller than the icon. With a client width of
    // 24 and an icon of 32, x0 is -4 and the loop compares icon columns 4 to 27, which fall on
    // button columns 0 to 23.
    const int x0 = (client.Width() - kIcon) / 2;
    const int y0 = (client.Height() - kIcon) / 2;
    int differing = 0, inked = 0;
    for (int y = std::max(0, -y0); y < kIcon && y0 + y < client.Height(); ++y)
        for (int x = std::max(0, -x0); x < kIcon && x0 + x < client.Width(); ++x) {
            const COLORREF want = picture.GetPixel(x, y);
            // Counts the icon pixels that differ from the plain face. Without this count an icon
            // that draws nothing would match an empty button and pass.
            inked += want != face ? 1 : 0;
            differing += shown.GetPixel(x0 + x, y0 + y) != want ? 1 : 0;
        }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(differing, 0);
}

// Holds what the steps of one run share: the scripted user with its queued answers, the scratch
// folder and the drawing's path. Start fills the path and opens the drawing, so it has to come
// before Allocate and Doc.
class AppRoadEndToEndPlc : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;
    CString path;

    // Page 1 takes the list; pages 2 and 3 are soft circuits with a coil
    // each and, on page 3, a contact of the first coil.
    CMainFrame* Start()
    {
        // The folders and the PLC table are put in place before the program starts; the table is
        // loaded explicitly once it runs.
        std::filesystem::create_directories(home.Native("Symbol"));
        std::filesystem::create_directories(home.Native("Format"));
        std::filesystem::create_directories(home.Native("PLC"));
        std::filesystem::copy_file(std::filesystem::path(KV_SOURCE_DATA_DIR) / "PLC" / "PcTable.txt",
                                   home.Native("PLC") + "/PcTable.txt",
                                   std::filesystem::copy_options::overwrite_existing);
        CPageInfo soft1 = KvPageRecord(L"S1", 1);
        soft1.rowPitch = 100;
        soft1.labelStart[0] = 1;
        // Copied after the row pitch and first label are set, so both circuit pages share them and
        // differ only in name.
        CPageInfo soft2 = soft1;
        soft2.m_strPageName = L"S2";
        path = dir.File("plant.PDW");
        KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"lists", 7), {}},
                                  KvTestPage{soft1, {Plc6Symbol({{L"*cs", L"CR1"}, {L"*fw", L""}}, 500, 2000)}},
                                  KvTestPage{soft2,
                                             {Plc6Symbol({{L"*cs", L"CR2"}, {L"*fw", L""}}, 500, 2000),
                                              Plc6Symbol({{L"*cn", L"CR1"}, {L"*fw", L""}}, 300, 1500)}}});
        link.reallyOpen = true;
        if (!StartProgram())
            return nullptr;
        EXPECT_TRUE(CPcTable::Load(CString(home.Native("PLC").c_str())));
        // The answer is queued first because SendMessage returns only after the command has been
        // handled, and the file dialog comes up during that time.
        user.QueueFileDialogAnswer(path);
        Frame()->SendMessage(WM_COMMAND, ID_PLC6_FILE_OPEN, 0);
        CScriptedUser::Pump();
        // Null tells the test that the program did not start or that no drawing window came up, so
        // the test can stop before it uses the view.
        return ActiveView() != nullptr ? Frame() : nullptr;
    }
    // Needs an active view; Start has made sure of one before it returns a frame.
    CLentraxDoc* Doc() { return ActiveView()->GetDocument(); }

    // Edit > Circuit Batch Alteration > Allocate PLC Address Automatically:
    // CR coils on device M from the start given, decimal.
    void Allocate(const wchar_t* start)
    {
        // Stays false when the dialog never opens and also when its list has no CR row, so the
        // check at the end catches both.
        bool listed = false;
        user.OnDialog(CCircuitChangeAutoAddress::IDD, [&](CDialogDriver& d) {
            auto* dialog = static_cast<CCircuitChangeAutoAddress*>(d.Dialog());
            for (int row = 0; row < dialog->m_KindList.GetItemCount(); ++row) {
                if (dialog->m_KindList.GetItemText(row, 0) != L"CR")
                    continue;
                listed = true;
                dialog->m_KindList.SetItemText(row, 1, L"M");
                dialog->m_KindList.SetItemText(row, 2, start);
                dialog->m_KindList.SetCheck(row, TRUE);
            }
            d.Select(CCircuitChangeAutoAddress::IDC_STEP_TYPE, 1);
            // Queued before the OK click, which brings up the question that it answers.
            user.QueueMessageBoxAnswer(IDYES);
            d.Click(IDOK);
            d.Click(IDCANCEL);
        });
        EXPECT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_PLC6_ALLOCATE_ADDRESSES));
        CScriptedUser::Pump();
        EXPECT_TRUE(listed);
    }
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadEndToEndPlc);

TEST_P(AppRoadEndToEndPlc, AddressesAssignedRenumberedAndTheIOAndListPagesMade)
{
    CMainFrame* frame = Start();
    ASSERT_NE(frame, nullptr);
    HMENU bar = frame->GetMenu()->GetSafeHmenu();
    for (UINT id : {ID_PLC6_ALLOCATE_ADDRESSES, ID_PLC6_DELETE_SOFT_ADDRESSES, ID_PLC6_CREATE_IO_DRAWINGS,
                    ID_PLC6_PLC_ADDRESS_LIST})
        EXPECT_TRUE(KvMenuHoldsCommand(bar, id)) << id;

    // Assigned: each coil its address, the contact its coil's.
    Allocate(L"100");
    // CR1 on page 2 is numbered first and gets M100, then CR2 on page 3 gets M101. The contact on
    // page 3 carries CR1's name and so takes M100, which gives that page both values.
    EXPECT_EQ(Plc6Values(path, 2, L"*fw"), std::vector<CString>{L"M100"});
    EXPECT_EQ(Plc6Values(path, 3, L"*fw"), (std::vector<CString>{L"M100", L"M101"}));

    // Renumbered: the M addresses cleared, then numbered from 200.
    user.OnDialog(716, [&](CDialogDriver& d) {
        // Puts the device straight into the dialog's list box instead of working the controls that
        // would normally fill it.
        d.Dialog()->SendDlgItemMessage(1733, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"M"));
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_PLC6_DELETE_SOFT_ADDRESSES));
    CScriptedUser::Pump();
    // Two empty strings, not an empty list: clearing blanks the values of the coil and the contact
    // but keeps their attributes, which the next allocation fills again.
    EXPECT_EQ(Plc6Values(path, 3, L"*fw"), (std::vector<CString>{L"", L""}));
    Allocate(L"200");
    EXPECT_EQ(Plc6Values(path, 2, L"*fw"), std::vector<CString>{L"M200"});
    EXPECT_EQ(Plc6Values(path, 3, L"*fw"), (std::vector<CString>{L"M200", L"M201"}));

    // The I/O drawing of one input card (X, octal rear from 6) on an output
    // template of two address symbols, made behind the active page 1.
    const CString templates = dir.File("tpl");
    std::filesystem::create_directories(dir.Native("tpl"));
    {
        // The list holds plain pointers and does not delete what they point to, so the symbols are
        // freed by hand once the template is written.
        CObList list;
        list.AddTail(Plc6Symbol({{L"*es", L""}}, 500, 2000));
        list.AddTail(Plc6Symbol({{L"*es", L""}}, 500, 1500));
        CDLL_Rawfile writer(&list);
        CPageInfo record = KvPageRecord(L"OUT", 4);
        ASSERT_NE(writer.WriteTemplate(templates + L"/OUT.TLW", record), 0);
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
        // Stored before the command runs, so that the template folder is already set when the page
        // dialog is asked for OUT, the file's name without its extension.
        KvAppShell().GetProfile().WriteProfileString(L"CREATE_IO", L"TEMPLATE_PATH", templates);
    }
    const bool english = RoadLanguage() == 1033;
    // The scripts nest as the dialogs do: each one registers the script of the next dialog before
    // clicking the button that opens it. The card dialog leads to the address dialog, and that one
    // to the choice of template.
    user.OnDialog(CCreateIOCard::IDD, [&](CDialogDriver& d) {
        user.OnDialog(CCreateIOSet::IDD, [&](CDialogDriver& e) {
            // Addresses are typed without the input method; the list buttons tell what they do.
            for (int id : {CCreateIOSet::IDC_FRONT, CCreateIOSet::IDC_REAR, CCreateIOSet::IDC_DELIMITER2})
                EXPECT_EQ(ImmGetContext(e.Dialog()->GetDlgItem(id)->GetSafeHwnd()), nullptr) << id;
            Plc6ExpectPictureButton(e.Dialog(), CCreateIOSet::IDC_ADD, english, L"Add", L"追加");
            Plc6ExpectPictureButton(e.Dialog(), CCreateIOSet::IDC_UP, english, L"Move Upward", L"上へ移動");
            Plc6ExpectPictureButton(e.Dialog(), CCreateIOSet::IDC_DOWN, english, L"Move Downward", L"下へ移動");
            Plc6ExpectPictureButton(e.Dialog(), CCreateIOSet::IDC_DELETE, english, L"Delete", L"削除");
            // Front X, centre 0 and rear 6 give X06 for the template's first symbol and X07 for
            // the second. Seven is the last octal digit, so the centre stays at 0.
            e.SetText(CCreateIOSet::IDC_FRONT, L"X");
            e.SetText(CCreateIOSet::IDC_CENTRE, L"0");
            e.SetText(CCreateIOSet::IDC_REAR, L"6");
            e.Select(CCreateIOSet::IDC_CENTRE_STEP, 2);
            e.Select(CCreateIOSet::IDC_REAR_STEP, 1);
            e.Check(CCreateIOSet::IDC_FIXED_DIGITS, BST_CHECKED);
            user.OnDialog(CCreatePageMethodDialog::IDD, [&](CDialogDriver& c) {
                c.Select(CCreatePageMethodDialog::IDC_TEMPLATES, L"OUT");
                c.Click(IDOK);
            });
            e.Click(CCreateIOSet::IDC_ADD);
            e.Click(IDOK);
        });
        // The card list's buttons are pictures with their tips too.
        Plc6ExpectPictureButton(d.Dialog(), CCreateIOCard::IDC_ADD, english, L"Add", L"追加");
        Plc6ExpectPictureButton(d.Dialog(), CCreateIOCard::IDC_UP, english, L"Move Upward", L"上へ移動");
        Plc6ExpectPictureButton(d.Dialog(), CCreateIOCard::IDC_DOWN, english, L"Move Downward", L"下へ移動");
        Plc6ExpectPictureButton(d.Dialog(), CCreateIOCard::IDC_DELETE, english, L"Delete", L"削除");
        d.Click(CCreateIOCard::IDC_ADD);
        d.Select(CCreateIOCard::IDC_PAGE_NAME, 1);
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_PLC6_CREATE_IO_DRAWINGS));
    CScriptedUser::Pump();
    // The new page goes in as page 2, so the former pages 2 and 3 are now 3 and 4. Their soft
    // addresses are read again under the new numbers to show that they moved unchanged.
    EXPECT_EQ(Doc()->m_ZbnHeader.pageCount, 4);
    EXPECT_EQ(Plc6Values(path, 2, L"*es"), (std::vector<CString>{L"X06", L"X07"}));
    EXPECT_EQ(Plc6Values(path, 3, L"*fw"), std::vector<CString>{L"M200"});
    EXPECT_EQ(Plc6Values(path, 4, L"*fw"), (std::vector<CString>{L"M200", L"M201"}));

    // The PLC address list over page 1, for a drawing of the Satellite
    // family: the soft coils' addresses are listed.
    Doc()->m_ZbnHeader.plcType = 18;
    user.OnDialog(470, [&](CDialogDriver& d) {
        user.QueueMessageBoxAnswer(IDYES);
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(frame->GetSafeHwnd(), ID_PLC6_PLC_ADDRESS_LIST));
    CScriptedUser::Pump();
    std::vector<CString> texts;
    const CPageInfo list = KvReadFilePage(path, 1, [&](CEntity* e) {
        // The type is checked before the cast, since the callback is handed entities of other
        // kinds as well.
        if (e->m_nType == ENTITY_TEXT)
            texts.push_back(CString(static_cast<CText*>(e)->m_Text));
    });
    EXPECT_EQ(list.pageKind, 7);
    std::string all;
    // The separator keeps a name from being found across the end of one text and the start of the
    // next, and the joined string shows the whole page when a check fails.
    for (const CString& t : texts)
        all += std::string(CStringA(t).GetString()) + "|";
    EXPECT_NE(all.find("CR1"), std::string::npos) << all;
    EXPECT_NE(all.find("CR2"), std::string::npos) << all;
    // Still four pages, as the list replaced the contents of page 1 and added no page of its own.
    EXPECT_EQ(Doc()->m_ZbnHeader.pageCount, 4);
    // One scripted user serves the whole run, so this covers the dialogs of every step above.
    EXPECT_TRUE(user.UnscriptedDialogs().empty());
}
