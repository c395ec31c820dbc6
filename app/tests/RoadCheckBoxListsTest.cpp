// The check boxes of the report lists through the started program: each box
// is drawn in its cell and one click of the mouse turns it over once, in
// Allocate PLC Address Automatically (both lists), Option Area State
// Setting ("Effective") and the cable information export's settings; and the
// option list's header sort and in-place editing of its comments.
#include "app/MainFrame.h"
#include "app/tests/RoadSupport.h"
#include "app/tests/RoadWiredDrawing.h"
#include "circuit/OptionSetDialog.h"
#include "common/OptionMap.h"
#include "devices/WireInfoExport.h"
#include "document/LentraxDoc.h"
#include "document/OptionReference.h"
#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "platform/gdi/DC.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedMenu.h"
#include "platform/testing/ScriptedMouse.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/UserInput.h"
#include "platform/win/WinApi.h"
#include "plc/CircuitChangeAutoAddress.h"
#include "uitools/ListCtrlEx.h"
#include "uitools/ListCtrlExEdit.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

// Menu command numbers. The first and third are chosen through the frame's menu, the second is
// sent to the frame directly as WM_COMMAND.
constexpr UINT ID_ROAD_OPTION_STATE = 33631;
constexpr UINT ID_ROAD_ALLOCATE_ADDRESSES = 33402;
constexpr UINT ID_ROAD_WIRE_INFO = 33621;

// Pixels of the list's text colour inside the rectangle, as the list paints
// itself now: an empty box shows its frame, a ticked one frame and tick.
int InkIn(CListCtrlEx& list, const CRect& r)
{
    // Invalidate only marks the list as stale; UpdateWindow paints it at once. Without both, the
    // pixels read below could still show the box as it was before the last click.
    list.Invalidate();
    list.UpdateWindow();
    std::vector<COLORREF> pixels;
    int w = 0, h = 0;
    // When no picture can be taken the count is -1, which no painted cell can give, so the
    // callers' checks for more than 20 ink pixels fail instead of passing on an unread window.
    if (!KvScriptedWindowPixels(list.GetSafeHwnd(), pixels, w, h))
        return -1;
    const COLORREF ink = ::GetSysColor(COLOR_WINDOWTEXT);
    int n = 0;
    // The rectangle is cut to the picture on all four sides, so a cell that is partly outside the
    // window counts only its visible part and never reads past the vector. The pixels lie row
    // after row: with w = 300, the point x = 5, y = 2 is entry 2 * 300 + 5 = 605.
    for (int y = std::max(r.top, 0); y < std::min<int>(r.bottom, h); ++y)
        for (int x = std::max(r.left, 0); x < std::min<int>(r.right, w); ++x)
            n += pixels[static_cast<size_t>(y) * w + x] == ink ? 1 : 0;
    return n;
}

// The cell of the row and column, in the list's client coordinates.
CRect CellOf(CListCtrlEx& list, int row, int col)
{
    CRect r;
    list.GetItemRect(row, &r, LVIR_BOUNDS);
    // The bounds cover the whole row, so the cell's left edge is found by adding the widths of the
    // columns before it. With the row at 0 and widths of 40, 60 and 100, column 2 runs from 100 to
    // 200. This holds only while the columns are shown in the order of their indexes.
    for (int c = 0; c < col; ++c)
        r.left += list.GetColumnWidth(c);
    r.right = r.left + list.GetColumnWidth(col);
    return r;
}

// The state box at the left of a row of a list with the check-box style.
CRect StateBoxOf(CListCtrlEx& list, int row)
{
    CRect r;
    list.GetItemRect(row, &r, LVIR_BOUNDS);
    // The box is taken as the first 16 pixels of the row, so a click on the centre of this
    // rectangle lands 8 pixels in from the row's left edge.
    r.right = r.left + 16;
    return r;
}

// Ink counts of one box, filed by state and not by the order in which they were taken. A test can
// then compare ticked with empty without knowing which state the box started in.
struct BoxLook {
    int empty = 0;  // ink of the box unticked
    int ticked = 0;
};

// An option area of 400 by 300 that starts switched on, with "Fan" as its first comment. No second
// comment is set; the sorting and editing test relies on that cell being empty.
COption* OptionArea(const wchar_t* name, double x, double y)
{
    auto* o = new COption;
    o->m_rcArea = CDoubleRect(x, y, x + 400, y + 300);
    o->m_strName = name;
    o->m_strComment1 = L"Fan";
    o->m_bOn = 1;
    return o;
}

// A coil with its name under "*cs" and its address under "*fw". An empty address still adds the
// attribute, only without text. All coils share x = 500, so y must differ to keep them apart.
CSymbol* Coil(const wchar_t* name, const wchar_t* address, double y)
{
    auto* symbol = new CSymbol;
    symbol->m_nSymNo = 1;
    symbol->m_ptOrigin = CDoublePoint(500, y);
    symbol->m_AttList.AddTail(new CSymAttText(L"*cs", name));
    symbol->m_AttList.AddTail(new CSymAttText(L"*fw", address));
    return symbol;
}

// Shared state of the tests below. Each test registers its dialog handlers on user before it gives
// the menu command, because the dialog runs while that command is being handled. The scratch
// folder is a member, so it outlives the test body and TearDown, and drawings in it stay on disk
// until then.
class AppRoadCheckBoxLists : public KvRoadProgramTest {
protected:
    KvRecordingFrameLink link;
    CScriptedUser user;
    KvScratchFolder dir;
};

}  // namespace

KV_ROAD_IN_BOTH_LANGUAGES(AppRoadCheckBoxLists);

// The handler records text and ink before the first click and after each one, so entry n is the
// state after n clicks. The comparisons follow once the dialog has closed.
TEST_P(AppRoadCheckBoxLists, OptionAreaEffectiveBoxShowsItsStateAndOneClickTurnsItOnce)
{
    const CString path = KvMakeThreePageRoadDrawing(dir, "options.pdn", 3);
    KvRoadAddToPage(path, 1, {OptionArea(L"OP1", 500, 500)}, [](CPageInfo& info) { info.m_bOptionData = 1; });
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    CLentraxDoc* doc = ActiveView()->GetDocument();
    std::vector<CString> texts;
    std::vector<int> inks;
    user.OnDialog(COptionSetDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<COptionSetDialog*>(d.Dialog());
        // A failed ASSERT inside the handler leaves only the handler, not the test. The size check
        // on texts after the menu command catches a handler that stopped early or never ran.
        ASSERT_NE(dialog, nullptr);
        CListCtrlEx& list = dialog->m_List;
        ASSERT_EQ(list.GetItemCount(), 1);
        CScriptedUser::Pump();
        const CRect cell = CellOf(list, 0, 0);
        CScriptedMouse mouse(&list);
        texts.push_back(list.GetItemText(0, 0));
        inks.push_back(InkIn(list, cell));
        // An odd number of clicks leaves the box in the opposite state to its first one. The
        // option starts on and ends off, so the value stored by OK can be told from an untouched
        // one.
        for (int click = 0; click < 3; ++click) {
            mouse.Click(cell.CenterPoint());
            CScriptedUser::Pump();
            texts.push_back(list.GetItemText(0, 0));
            inks.push_back(InkIn(list, cell));
        }
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_ROAD_OPTION_STATE));
    CScriptedUser::Pump();
    ASSERT_EQ(texts.size(), 4u);
    // On, off, on, off: each click turns the box over once, and it shows.
    EXPECT_EQ(texts, (std::vector<CString>{L"1", L"0", L"1", L"0"}));
    // By the texts just checked, entries 0 and 2 are ticked and 1 and 3 are empty. The tick must
    // add more than 10 pixels to the frame: if the empty box has 44, the ticked one needs at least
    // 55.
    EXPECT_GT(inks[1], 20) << "the empty box is drawn";
    EXPECT_GT(inks[0], inks[1] + 10) << "the tick is drawn";
    EXPECT_EQ(inks[2], inks[0]);
    EXPECT_EQ(inks[3], inks[1]);
    CString main, sub;
    // Starts at -1 so that the 0 expected below can only come from the map entry.
    int on = -1;
    ASSERT_TRUE(GetOptionMapEntry(doc->m_pOptionMap, L"OP1", main, sub, &on));
    EXPECT_EQ(on, 0);
}

// The same list sorts on a click of its header, each row keeping its own
// option, and edits its comment cells in place: a click on a cell of the
// selected row opens the edit with the text, Enter stores it and moves on to
// the next comment, Escape leaves that one as it was; the pointer resting on
// a comment too wide for its cell shows it whole in a tip; OK keeps what the
// cells hold.
TEST_P(AppRoadCheckBoxLists, OptionAreaListSortsByItsHeaderAndEditsCommentsInPlace)
{
    static const wchar_t* const kLongComment = L"Pump of the cooling water, second line";
    const CString path = KvMakeThreePageRoadDrawing(dir, "options.pdn", 3);
    // The areas are added as OP2, OP3, OP1, which is neither ascending nor descending, so a header
    // click that sorted nothing would show in the recorded orders.
    KvRoadAddToPage(path, 1, {OptionArea(L"OP2", 500, 500), OptionArea(L"OP3", 1000, 500), OptionArea(L"OP1", 1500, 500)},
                    [](CPageInfo& info) { info.m_bOptionData = 1; });
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    CLentraxDoc* doc = ActiveView()->GetDocument();
    std::vector<std::vector<CString>> orders;
    // Set only at the end of the handler, since a failed ASSERT in there returns early without
    // ending the test.
    bool ran = false;
    user.OnDialog(COptionSetDialog::IDD, [&](CDialogDriver& d) {
        auto* dialog = dynamic_cast<COptionSetDialog*>(d.Dialog());
        ASSERT_NE(dialog, nullptr);
        CListCtrlEx& list = dialog->m_List;
        ASSERT_EQ(list.GetItemCount(), 3);
        CScriptedUser::Pump();
        // Reads the option numbers from top to bottom and checks on the way that each row's item
        // data still points to the option named in its cell. A sort that moved the texts but not
        // the data would fail here.
        auto order = [&] {
            std::vector<CString> numbers;
            for (int row = 0; row < list.GetItemCount(); ++row) {
                numbers.push_back(list.GetItemText(row, 1));
                // The row's option goes with its texts.
                const auto* reference = reinterpret_cast<const COptionReference*>(list.GetItemData(row));
                EXPECT_NE(reference, nullptr);
                if (reference != nullptr) {
                    EXPECT_EQ(CString(reference->m_strOptionNo), numbers.back());
                }
            }
            return numbers;
        };
        CHeaderCtrl* header = list.GetHeaderCtrl();
        ASSERT_NE(header, nullptr);
        CRect numberHeader;
        header->GetItemRect(1, &numberHeader);
        // The header is a window of its own inside the list, and its item rectangles are in its
        // own client coordinates, so it needs a separate mouse.
        CScriptedMouse headerMouse(header->GetSafeHwnd());
        for (int click = 0; click < 2; ++click) {
            headerMouse.Click(numberHeader.CenterPoint());
            CScriptedUser::Pump();
            orders.push_back(order());
        }

        // OP2 stands in the middle either way.
        CScriptedMouse mouse(&list);
        // This click selects the row and must not open an edit. The click on the comment after it
        // then falls on a row that is already selected, which is what opens the edit.
        mouse.Click(CellOf(list, 1, 1).CenterPoint());
        CScriptedUser::Pump();
        ASSERT_EQ(list.GetSelectedItem(), 1);
        EXPECT_EQ(list.GetEdit(), nullptr) << "a click on a read-only cell opened an edit";
        mouse.Click(CellOf(list, 1, 2).CenterPoint());
        CScriptedUser::Pump();
        ASSERT_NE(list.GetEdit(), nullptr) << "a click on the comment of the selected row opened no edit";
        CString shown;
        list.GetEdit()->GetWindowText(shown);
        EXPECT_EQ(shown, CString(L"Fan"));
        // The edit is fetched from the list again for each step, because Enter closes the work on
        // column 2 and leaves an edit standing on column 3.
        KvUserSetText(list.GetEdit()->GetSafeHwnd(), kLongComment);
        KvUserKey(list.GetEdit()->GetSafeHwnd(), VK_RETURN);
        CScriptedUser::Pump();
        EXPECT_EQ(list.GetItemText(1, 2), CString(kLongComment));
        int row = -1, col = -1;
        ASSERT_TRUE(list.GetEditPosition(&row, &col));
        EXPECT_EQ(col, 3);
        KvUserSetText(list.GetEdit()->GetSafeHwnd(), L"thrown away");
        KvUserKey(list.GetEdit()->GetSafeHwnd(), VK_ESCAPE);
        CScriptedUser::Pump();
        EXPECT_EQ(list.GetEdit(), nullptr);
        EXPECT_EQ(list.GetItemText(1, 3), CString());

        // The pointer rests on the long comment: the list asks for the hover
        // itself and shows the whole text.
        ASSERT_GT(list.GetStringWidth(kLongComment) + 16, list.GetColumnWidth(2));
        mouse.Move(CellOf(list, 1, 2).CenterPoint());
        const DWORD start = GetTickCount();
        // The hover comes only after the pointer has rested for a while, so messages are pumped
        // every 20 ms for up to 3 seconds. The unsigned difference stays right when the tick count
        // wraps: from 0xFFFFFFF0 to 0x10 it is 32.
        while (list.GetTipRow() != 1 && GetTickCount() - start < 3000) {
            CScriptedUser::Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_EQ(list.GetTipRow(), 1) << "no tip after the pointer rested";
        EXPECT_EQ(list.GetTipCol(), 2);
        CString tip;
        list.GetToolTip()->GetText(tip, &list, 0);
        EXPECT_EQ(tip, CString(kLongComment));
        ran = true;
        d.Click(IDOK);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_ROAD_OPTION_STATE));
    CScriptedUser::Pump();
    ASSERT_TRUE(ran);
    ASSERT_EQ(orders.size(), 2u);
    EXPECT_EQ(orders[0], (std::vector<CString>{L"OP1", L"OP2", L"OP3"}));
    EXPECT_EQ(orders[1], (std::vector<CString>{L"OP3", L"OP2", L"OP1"}));
    CString main, sub;
    int on = -1;
    ASSERT_TRUE(GetOptionMapEntry(doc->m_pOptionMap, L"OP2", main, sub, &on));
    EXPECT_EQ(main, CString(kLongComment));
    EXPECT_EQ(sub, CString());
}

// Covers both lists of the dialog: the kinds, and the coils that belong to the kind clicked. The
// starting state of the boxes is not assumed; the checks only compare it with the state after a
// click.
TEST_P(AppRoadCheckBoxLists, AddressAllocationBoxesShowAndOneClickTicksARowOnce)
{
    std::filesystem::create_directories(home.Native("Symbol"));
    std::filesystem::create_directories(home.Native("Format"));
    const CString path = dir.File("plc.PDW");
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1", 1), {Coil(L"CR1", L"M7", 2000), Coil(L"CR2", L"", 1500)}}});
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    ASSERT_NE(ActiveView(), nullptr);
    std::vector<BOOL> kindChecks, coilChecks;
    BoxLook kind, coil;
    int coilRows = 0;
    std::vector<int> widths, expectedWidths;
    user.OnDialog(CCircuitChangeAutoAddress::IDD, [&](CDialogDriver& d) {
        auto* dialog = static_cast<CCircuitChangeAutoAddress*>(d.Dialog());
        CScriptedUser::Pump();
        CListCtrlEx& kinds = dialog->m_KindList;
        CListCtrlEx& coilList = dialog->m_CoilList;
        // The Japanese captions are narrower: their columns are set narrower.
        const bool japanese = GetParam() == 1;
        const double scale = KvAppShell().GetScreenScale();
        // Scales a width to the screen and drops the fraction: at a scale of 1.25, 76 becomes 95
        // and 90 becomes 112, not 112.5.
        auto px = [scale](int w) { return static_cast<int>(w * scale); };
        widths = {kinds.GetColumnWidth(0), coilList.GetColumnWidth(0), coilList.GetColumnWidth(1)};
        expectedWidths = {px(japanese ? 76 : 90), px(japanese ? 76 : 86), px(japanese ? 70 : 90)};
        ASSERT_GE(kinds.GetItemCount(), 1);
        CScriptedMouse kindMouse(&kinds);
        const CRect box = StateBoxOf(kinds, 0);
        kindChecks.push_back(kinds.GetCheck(0));
        const int before = InkIn(kinds, box);
        kindMouse.Click(box.CenterPoint());
        CScriptedUser::Pump();
        kindChecks.push_back(kinds.GetCheck(0));
        const int after = InkIn(kinds, box);
        // Files the two counts by state. If the row was ticked at first, the count before the
        // click is the ticked one and the count after it the empty one; otherwise the other way
        // round.
        kind = kindChecks[0] ? BoxLook{after, before} : BoxLook{before, after};
        // The second click brings the row back to its first state, and the ink must then match the
        // first count exactly.
        kindMouse.Click(box.CenterPoint());
        CScriptedUser::Pump();
        kindChecks.push_back(kinds.GetCheck(0));
        EXPECT_EQ(InkIn(kinds, box), before);

        // A click on the row's text shows its coils, boxes and all.
        kindMouse.Click(CellOf(kinds, 0, 0).CenterPoint() + CPoint(10, 0));
        CScriptedUser::Pump();
        CListCtrlEx& coils = dialog->m_CoilList;
        coilRows = coils.GetItemCount();
        // An empty list has no row 0 to click, so the coil part is left out; the check on coilRows
        // after the dialog then reports it.
        if (coilRows > 0) {
            CScriptedMouse coilMouse(&coils);
            const CRect coilBox = StateBoxOf(coils, 0);
            coilChecks.push_back(coils.GetCheck(0));
            const int first = InkIn(coils, coilBox);
            coilMouse.Click(coilBox.CenterPoint());
            CScriptedUser::Pump();
            coilChecks.push_back(coils.GetCheck(0));
            const int second = InkIn(coils, coilBox);
            coil = coilChecks[0] ? BoxLook{second, first} : BoxLook{first, second};
        }
        d.Click(IDCANCEL);
    });
    Frame()->SendMessage(WM_COMMAND, ID_ROAD_ALLOCATE_ADDRESSES, 0);
    CScriptedUser::Pump();
    ASSERT_EQ(kindChecks.size(), 3u);
    EXPECT_EQ(widths, expectedWidths) << "function code, device code and coil function code columns";
    EXPECT_NE(kindChecks[1], kindChecks[0]) << "one click ticks the row";
    EXPECT_EQ(kindChecks[2], kindChecks[0]) << "a second click clears it";
    EXPECT_GT(kind.empty, 20) << "the empty box is drawn";
    EXPECT_GT(kind.ticked, kind.empty + 10) << "the tick is drawn";
    ASSERT_GT(coilRows, 0);
    ASSERT_EQ(coilChecks.size(), 2u);
    EXPECT_NE(coilChecks[1], coilChecks[0]);
    EXPECT_GT(coil.empty, 20);
    EXPECT_GT(coil.ticked, coil.empty + 10);
}

// Two dialogs take part: the export dialog's handler opens the settings, and the settings' handler
// does the clicking. The flag is read from the stored settings before and after, so the test works
// from either starting value.
TEST_P(AppRoadCheckBoxLists, CableInfoSettingBoxesShowAndOneClickTurnsAnInitialiseFlag)
{
    const CString path = KvRoadWiredDrawing(dir, "wires.pdn");
    KvRoadUseWiredLibrary(dir);
    link.reallyOpen = true;
    ASSERT_TRUE(StartProgram(path));
    KvRoadUseWiredLibrary(dir);
    const int flagBefore = KvWireInfoSettings::Load().flags[0];
    std::vector<CString> texts;
    std::vector<int> inks;
    bool shown = false;
    user.OnDialog(CExpCsvWiSetDialog::IDD, [&](CDialogDriver& d) {
        // Only the first showing is recorded. If the settings come up again they are cancelled,
        // which keeps texts and inks at three entries and the flag as the first OK left it.
        if (shown) {
            d.Click(IDCANCEL);
            return;
        }
        shown = true;
        auto* dialog = static_cast<CExpCsvWiSetDialog*>(d.Dialog());
        CListCtrlEx& list = dialog->List();
        CScriptedUser::Pump();
        const CRect cell = CellOf(list, 0, 1);
        CScriptedMouse mouse(&list);
        texts.push_back(list.GetItemText(0, 1));
        inks.push_back(InkIn(list, cell));
        for (int click = 0; click < 2; ++click) {
            mouse.Click(cell.CenterPoint());
            CScriptedUser::Pump();
            texts.push_back(list.GetItemText(0, 1));
            inks.push_back(InkIn(list, cell));
        }
        // A third click that is not recorded. The two in the loop bring the box back to its start,
        // so without this one OK would store the flag unchanged.
        mouse.Click(cell.CenterPoint());
        CScriptedUser::Pump();
        d.Click(IDOK);
    });
    user.OnDialog(CExpCsvWireInfoDialog::IDD, [&](CDialogDriver& d) {
        CScriptedUser::Pump();
        // shown is shared by both handlers: Setting is pressed only if the settings have not been
        // up yet.
        if (!shown)
            d.Click(CExpCsvWireInfoDialog::IDC_SETTING);
        d.Click(IDCANCEL);
    });
    ASSERT_TRUE(KvScriptedMenuChoose(Frame()->GetSafeHwnd(), ID_ROAD_WIRE_INFO));
    CScriptedUser::Pump();
    ASSERT_EQ(texts.size(), 3u);
    // The expected texts follow from the first one: a box that starts at 0 must give 0, 1, 0, and
    // one that starts at 1 must give 1, 0, 1.
    const CString first = texts[0], other = first == L"1" ? L"0" : L"1";
    EXPECT_EQ(texts, (std::vector<CString>{first, other, first}));
    const int ticked = first == L"1" ? inks[0] : inks[1];
    const int empty = first == L"1" ? inks[1] : inks[0];
    EXPECT_GT(empty, 20) << "the empty box is drawn";
    EXPECT_GT(ticked, empty + 10) << "the tick is drawn";
    EXPECT_EQ(inks[2], inks[0]);
    // Three clicks in all, then OK: the flag is the other way round.
    EXPECT_EQ(KvWireInfoSettings::Load().flags[0], flagBefore != 0 ? 0 : 1);
}
