/*
 * Runs a dockable bar that shows the symbols of one library as a grid of numbered cells, from
 * which a symbol is placed on the active page, copied, moved or deleted. Data flows one way:
 * SetSymbolFile or a filter change calls LoadSymbolNames, RefreshCells gives numbers to the
 * visible cells starting at the top number, and the cells paint themselves. RecalcLayout decides
 * how many cells are visible, so it has to run before numbering means anything. A mouse press in a
 * cell can hand the capture to the bar, which then tells a click from a drag. Whatever depends on
 * the surrounding program goes through the host object, and neutral defaults stand in when there
 * is none.
 */
#include "symbols/SymbolBar.h"

#include "commands/PDFuncManager.h"
#include "common/AppShell.h"
#include "common/PathNames.h"
#include "common/SymParts.h"
#include "common/SymPartsKubun.h"
#include "common/SymbolServices.h"
#include "controls/DialogItems.h"
#include "controls/ProgressDialog.h"
#include "document/DataContainer.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/gdi/Gdi.h"
#include "fileformats/kvfile/SymHeader.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/Brush.h"
#include "platform/win/ClientDC.h"
#include "platform/win/Menu.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "symbols/SymbolBarDialogs.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Section for the bar's profile values; renaming it would lose the settings already stored on
// users' machines.
constexpr const wchar_t* kSection = L"Symbol Table";
// 32775 and 32776 do double duty: OnContextMenu uses them both as the string ids of the item texts
// and as the command ids of the items.
constexpr UINT IDS_BAR_SET = 25084, IDS_BAR_BLANK = 25660, IDS_BAR_NAME = 24639, IDS_BAR_CLEAR = 25661, IDS_BAR_HEAD = 24636,
               IDS_BAR_LIMIT = 24637, IDS_BAR_INIT = 25085, IDS_BAR_GENERAL = 24651, IDS_BAR_PARTS = 24652, IDS_BAR_ALL = 25086,
               IDS_BAR_CIRCUIT = 25088, IDS_BAR_DRAFT = 25087, IDS_BAR_ALL_CLASSES = 25089, IDS_BAR_LOADING_PARTS = 25564, IDS_BAR_TYPE = 24648, IDS_BAR_CLASS = 24649,
               IDS_BAR_SPEC = 24650, IDS_BAR_NO_SELECTION = 24638, IDS_BAR_SAME_SYMBOL = 24450, IDS_BAR_OVERWRITE = 24451,
               IDS_BAR_WRITE_FAILED = 24452, IDS_BAR_UNITE = 32775, IDS_BAR_UNDISPLAY = 32776, IDS_BAR_REGISTER_RANGE = 25662,
               IDS_BAR_DELETE = 24334;
constexpr UINT kFramePreview = 33363;
constexpr UINT kFrameCellNotice = 33365;
constexpr UINT kViewResumeCursor = 33252;
constexpr UINT kCellDelete = 33110;
constexpr UINT kCellRegister = 33909;
constexpr UINT kPrepareBand = 0x8023;
constexpr UINT kSymbolFollowsCursor = 0x802B;
// Timer ids are per window: this one belongs to the scroll buttons and the next to the cells, and
// each OnTimer ignores ids other than its own.
constexpr UINT_PTR kScrollTimer = 20;
constexpr UINT_PTR kDoubleClickTimer = 100;

// Not an owner. The bar's destructor clears this pointer when it still refers to that bar, so
// KvSymbolBar returns null afterwards.
CSymbolBar* g_pSymbolBar = nullptr;
// Shared by both scroll buttons. While a tick's scroll is still running, further ticks are dropped
// instead of nesting another scroll inside it.
bool g_bScrollBusy = false;

CString BarText(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

// Without an application object the fallback is returned, so settings can be read at a point where
// no profile is available.
int ProfileInt(const wchar_t* key, int fallback)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(kSection, key, fallback)) : fallback;
}

void WriteProfileInt(const wchar_t* key, int value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kSection, key, value);
}

// A scale of zero or below counts as 1.0, which keeps the sizes computed by Px from collapsing to
// nothing.
double Scale()
{
    const double s = KvAppShell().GetScreenScale();
    return s > 0.0 ? s : 1.0;
}

// Scales a length and rounds half up: at scale 1.25, 17 gives 21.25 and becomes 21, while 2 gives
// 2.5 and becomes 3. The cast truncates towards zero, so the rounding suits non-negative values;
// callers negate the result instead, as in -Px(12).
int Px(int v)
{
    return static_cast<int>(v * Scale() + 0.5);
}

BOOL IsSignLibraryName(const CString& name)
{
    CString ext = name.Mid(name.ReverseFind(L'.') + 1);
    // With no dot ReverseFind gives -1 and Mid(0) yields the whole name, so a file called just
    // "SSG" would match without the test for a dot.
    return name.ReverseFind(L'.') >= 0 && (ext.CompareNoCase(L"SSG") == 0 || ext.CompareNoCase(L"SSW") == 0);
}

}  // namespace

CSymbolBar* KvSymbolBar()
{
    return g_pSymbolBar;
}

void KvSetSymbolBar(CSymbolBar* bar)
{
    g_pSymbolBar = bar;
}

// ---- the host's defaults ----

CSymbolBarHost::~CSymbolBarHost() = default;
// These defaults describe a program with no page and no rights: kind -1 makes the cells paint
// blank, and the missing permission blocks dragging, the cell menu and opening by double click.
CView* CSymbolBarHost::ActiveView() { return nullptr; }
CDataContainer* CSymbolBarHost::ActivePage() { return nullptr; }
int CSymbolBarHost::ActiveDocumentKind() { return -1; }
BOOL CSymbolBarHost::HasAdminPermission() { return FALSE; }
BOOL CSymbolBarHost::ReadLibrarySymbolNames(const CString&, BOOL, KvSymbolNameMap&, const std::vector<KvSymbolRange>*)
{
    return FALSE;
}
// FALSE sends RefreshCells down the ordinary route, where numbers come from the name list and its
// filters.
BOOL CSymbolBarHost::GetPlcSymbolList(std::vector<WORD>&) { return FALSE; }
BOOL CSymbolBarHost::OpenSymbolFileAt(const CString&, int, BOOL) { return FALSE; }
void CSymbolBarHost::SymbolSelected() {}
BOOL CSymbolBarHost::DeleteLibrarySymbol(const CString&, int, BOOL) { return FALSE; }
void CSymbolBarHost::RemoveCachedSymbol(const CString&, int) {}
CString CSymbolBarHost::SignLibraryPath(const CString& title) { return title; }
const CObList* CSymbolBarHost::PartsClassifications() { return nullptr; }
void CSymbolBarHost::FillFramePartsCombo(CWnd*) {}

// ---- the cell ----

BEGIN_MESSAGE_MAP(CSymbolBarCell, CSymbolWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_CONTEXTMENU()
ON_WM_TIMER()
ON_COMMAND(kCellDelete, OnDeleteSymbol)
ON_COMMAND(kCellRegister, OnRegisterRange)
END_MESSAGE_MAP()

void CSymbolBarCell::OnPaint()
{
    CRect client;
    GetClientRect(&client);
    const int kind = m_pBar != nullptr ? m_pBar->Host().ActiveDocumentKind() : -1;
    // Symbols are drawn for document kinds 1, 4 and 5; any other kind, or a cell without a number,
    // gets a plain grey box. The CPaintDC here validates the window, since the base class's paint
    // is skipped on this path.
    if ((kind != 1 && kind != 4 && kind != 5) || m_nSymbolNo == 0) {
        CPaintDC dc(this);
        CBrush face(::GetSysColor(COLOR_BTNFACE));
        dc.FillRect(&client, &face);
        CBrush frame(RGB(122, 122, 122));
        // FrameRect leaves out the right and bottom edge, so a 70 pixel cell is framed over pixels
        // 0 to 68 and pixel 69 separates it from its neighbour.
        CRect r(client.left, client.top, client.right - 1, client.bottom - 1);
        dc.FrameRect(&r, &frame);
        return;
    }
    // The symbol is painted first and the number and frame go over it through a separate client
    // DC; in the other order the symbol would be drawn over them.
    CSymbolWnd::OnPaint();
    CClientDC dc(this);
    KvCachedSymbol entry;
    const BOOL exists = GetSymbol(entry);
    // The number's background shows the state: white for a symbol that is found, yellow for a
    // number without one, and red when this symbol is the one being placed.
    COLORREF back = exists ? RGB(255, 255, 255) : RGB(255, 255, 0);
    if (CPDFuncManager::HasInput() && CPDFuncManager::GetInterruptType() == 0 &&
        CPDFuncManager::GetToolSymbol() == m_nSymbolNo)
        back = RGB(255, 64, 64);
    CString number;
    number.Format(L"%d", m_nSymbolNo);
    CFont* old = m_pBar != nullptr ? dc.SelectObject(&m_pBar->NumberFont()) : nullptr;
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(back);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.TextOut(0, -2, number);
    // The font belongs to the bar and is shared by the cells, so it must be out of the DC before
    // the DC is released.
    if (old != nullptr)
        dc.SelectObject(old);
    CBrush frame(RGB(122, 122, 122));
    CRect r(client.left, client.top, client.right - 1, client.bottom - 1);
    dc.FrameRect(&r, &frame);
}

// Nothing is selected on the press. With admin permission BeginDrag moves the mouse capture to the
// bar, and the release then arrives at CSymbolBar::OnLButtonUp.
void CSymbolBarCell::OnLButtonDown(UINT, CPoint)
{
    if (m_pBar != nullptr && m_nSymbolNo != 0 && m_pBar->Host().HasAdminPermission())
        m_pBar->BeginDrag(m_nSymbolNo);
}

// Reached when the press did not start a drag, for instance for a user without admin permission,
// so such users can still pick a symbol.
void CSymbolBarCell::OnLButtonUp(UINT, CPoint)
{
    if (m_pBar != nullptr && m_nSymbolNo != 0)
        m_pBar->SelectSymbol(m_nSymbolNo);
}

void CSymbolBarCell::OnLButtonDblClk(UINT, CPoint)
{
    if (m_pBar == nullptr || m_pBar->GetLibraryName().IsEmpty() || m_nSymbolNo == 0 ||
        !m_pBar->Host().HasAdminPermission())
        return;
    // The first click of the double click has already gone through SelectSymbol and may have
    // started a placement, which has to end before the symbol file opens.
    CPDFuncManager::Cancel();
    CWnd* frame = AfxGetMainWnd();
    if (frame != nullptr)
        frame->SendMessage(kFrameCellNotice);
    m_pBar->Host().OpenSymbolFileAt(m_pBar->GetLibraryName(), m_nSymbolNo, m_pBar->Host().ActiveDocumentKind() == 5);
    // The view's cursor is resumed and the frame notified again from OnTimer, about 100 ms after
    // the file was opened.
    SetTimer(kDoubleClickTimer, 100);
}

void CSymbolBarCell::OnTimer(UINT_PTR id)
{
    if (id != kDoubleClickTimer)
        return;
    // A window timer repeats until it is killed, so this makes it fire once per double click.
    KillTimer(id);
    if (m_pBar != nullptr)
        if (CView* view = m_pBar->Host().ActiveView())
            reinterpret_cast<CWnd*>(view)->PostMessage(WM_COMMAND, MAKEWPARAM(kViewResumeCursor, 0), 0);
    if (CWnd* frame = AfxGetMainWnd())
        frame->SendMessage(kFrameCellNotice);
}

void CSymbolBarCell::OnContextMenu(CWnd*, CPoint point)
{
    if (m_pBar == nullptr || !m_pBar->Host().HasAdminPermission())
        return;
    KvCachedSymbol entry;
    const BOOL exists = GetSymbol(entry);
    // A symbol that is being placed must not be deleted under the placement, so this greys the
    // delete item just as a missing symbol does.
    const BOOL placing = CPDFuncManager::GetInterruptType() == 0 && CPDFuncManager::GetToolSymbol() == m_nSymbolNo;
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING, kCellRegister, BarText(IDS_BAR_REGISTER_RANGE));
    // The conditional operator binds more loosely than ||, so this reads as (!exists || placing) ?
    // MF_GRAYED : 0.
    menu.AppendMenu(MF_STRING | (!exists || placing ? MF_GRAYED : 0), kCellDelete, BarText(IDS_BAR_DELETE));
    // The cell owns the menu, so the chosen command comes back to its own message map and applies
    // to its own number.
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, this);
}

// The symbol is looked up again rather than carried over from the menu. The path stored in the
// cached entry wins, and the library name is resolved to a path only when that entry has none.
void CSymbolBarCell::OnDeleteSymbol()
{
    KvCachedSymbol entry;
    if (m_pBar == nullptr || !GetSymbol(entry))
        return;
    const CString path = entry.libraryPath.IsEmpty() ? KvAppShell().GetSymbolFilePath(*m_pLibraryName)
                                                     : entry.libraryPath;
    if (m_pBar->Host().DeleteLibrarySymbol(path, m_nSymbolNo, TRUE))
        m_pBar->ReloadSymbols();
}

// The range dialog belongs to the bar because it edits the bar's area list; the cell just passes
// its number along to preset the dialog.
void CSymbolBarCell::OnRegisterRange()
{
    if (m_pBar != nullptr)
        m_pBar->SendMessage(CSymbolBar::MSG_REGISTER_RANGE, static_cast<WPARAM>(m_nSymbolNo));
}

// ---- the number box ----

bool CSymNbInput::AcceptsChar(WPARAM ch) const
{
    // Backspace has to be let through explicitly because it arrives as a character. Other control
    // characters, such as 0x16 from Ctrl+V, get false.
    return (ch >= L'0' && ch <= L'9') || ch == VK_BACK;
}

// ---- the scroll buttons ----

BEGIN_MESSAGE_MAP(CSymtblScrlButton, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_TIMER()
END_MESSAGE_MAP()

void CSymtblScrlButton::StopRepeat()
{
    // A timer id of 0 means no repeat is running, so this can be called at any time, as OnDestroy
    // and the bar's context menu do.
    if (m_nTimer == 0)
        return;
    m_Repeat.Stop();
    KillTimer(m_nTimer);
    m_nTimer = 0;
}

// The first scroll happens on the press itself, and the timer then drives the repeats for as long
// as the button is held.
void CSymtblScrlButton::OnLButtonDown(UINT flags, CPoint point)
{
    m_Repeat.Press(::GetTickCount());
    m_nTimer = SetTimer(kScrollTimer, 100);
    CButton::OnLButtonDown(flags, point);
    if (CWnd* bar = GetParent())
        bar->SendMessage(m_nDirection == 0 ? CSymbolBar::MSG_SCROLL_BACK : CSymbolBar::MSG_SCROLL_FORWARD);
}

void CSymtblScrlButton::OnLButtonUp(UINT flags, CPoint point)
{
    StopRepeat();
    CButton::OnLButtonUp(flags, point);
}

void CSymtblScrlButton::OnTimer(UINT_PTR id)
{
    if (id != kScrollTimer || g_bScrollBusy)
        return;
    g_bScrollBusy = true;
    // The timer merely polls every 100 ms; Tick decides from the clock whether a repeat is due, so
    // the scrolling rate is set there and not by the timer interval.
    if (m_Repeat.Tick(::GetTickCount()))
        if (CWnd* bar = GetParent())
            bar->SendMessage(m_nDirection == 0 ? CSymbolBar::MSG_SCROLL_BACK : CSymbolBar::MSG_SCROLL_FORWARD);
    g_bScrollBusy = false;
}

// ---- the bar ----

IMPLEMENT_DYNAMIC(CSymbolBar, CMRCSizeControlBar)

BEGIN_MESSAGE_MAP(CSymbolBar, CMRCSizeControlBar)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_SETCURSOR()
ON_WM_CONTEXTMENU()
ON_COMMAND(CMD_REFRESH, OnRefreshCommand)
ON_COMMAND(CMD_REOPEN_LIBRARY, OnReopenLibrary)
ON_COMMAND(IDC_SET, OnSetCommand)
ON_COMMAND(IDC_BLANK, OnBlank)
ON_CBN_SELCHANGE(IDC_HEAD, OnHeadChange)
ON_CBN_SELCHANGE(IDC_AREA, OnAreaChange)
ON_COMMAND(CSymNbInput::kEnterCommand, OnNumberEnter)
ON_COMMAND(CNameFilterInput::kApplyCommand, OnNameEnter)
ON_COMMAND(IDC_NAME_CLEAR, OnNameClear)
ON_COMMAND(IDC_INIT, OnInit)
ON_COMMAND(IDC_FILTER_SWITCH, OnFilterSwitch)
ON_CBN_SELCHANGE(IDC_PARTS_TYPE, OnPartsTypeChange)
ON_CBN_SELCHANGE(IDC_PARTS_CLASS, OnPartsClassChange)
ON_CBN_SELCHANGE(IDC_PARTS_SPEC, OnPartsSpecChange)
ON_COMMAND(CMD_SELECT_FIRST, OnSelectFirst)
ON_MESSAGE(MSG_REPAINT_NUMBER, OnRepaintNumber)
ON_MESSAGE(MSG_SCROLL_BACK, OnScrollBackMessage)
ON_MESSAGE(MSG_SCROLL_FORWARD, OnScrollForwardMessage)
ON_MESSAGE(MSG_SELECT_NUMBER, OnSelectNumber)
ON_MESSAGE(MSG_REGISTER_RANGE, OnRegisterRange)
END_MESSAGE_MAP()

CSymbolBar::CSymbolBar()
{
    m_nCellSize = 50;
    ReadSettings();
    // Each cell keeps raw pointers to the bar and to its library name, so a library change reaches
    // the cells without copying, and the bar must stay at one address for as long as they live.
    for (CSymbolBarCell& cell : m_Cells) {
        cell.m_pBar = this;
        cell.m_pLibraryName = &m_strLibraryName;
    }
    m_wndBack.m_nDirection = 0;
    m_wndForward.m_nDirection = 1;
}

// The bar owns the head and area lists, while m_pCurrentArea and the combos' item data only point
// into them.
CSymbolBar::~CSymbolBar()
{
    if (g_pSymbolBar == this)
        g_pSymbolBar = nullptr;
    FreeHeads(m_lstHeads);
    FreeAreaManagers(m_lstAreas);
}

// Returns a usable object even before a host is attached, so callers chain calls without a null
// check. The fallback is one static instance shared by all bars.
CSymbolBarHost& CSymbolBar::Host() const
{
    static CSymbolBarHost none;
    return m_pHost != nullptr ? *m_pHost : none;
}

// Values from the profile may be out of range, so they are clamped: a stored cell size of 5
// becomes 10 and 1000 becomes 400. Filter type 1 is the general filter and 2 the parts filter; 0
// shows neither group of filter controls.
void CSymbolBar::ReadSettings()
{
    m_Numbering.m_bBlankSkip = ProfileInt(L"BlankSkip", 1) != 0;
    m_nCellSize = std::clamp(ProfileInt(L"WindowSize", 70), 10, 400);
    m_bDispNumber = ProfileInt(L"DISP_INPUT_NB", 1) != 0;
    m_bDispName = ProfileInt(L"DISP_NAME_FILTER", 1) != 0;
    m_bDispHead = ProfileInt(L"DISP_HEAD_COMBO", 1) != 0;
    m_bDispArea = ProfileInt(L"DISP_AREA_COMBO", 1) != 0;
    m_bDispInit = ProfileInt(L"DISP_RELEASE_LIMITED", 1) != 0;
    m_bDispFilterSwitch = ProfileInt(L"DISP_FILTER_CHANGE", 1) != 0;
    m_nFilterType = std::clamp(ProfileInt(L"FILTER_TYPE", 1), 0, 2);
}

// Mirrors ReadSettings key by key, so a new setting has to be added to both. The top number is not
// stored.
void CSymbolBar::WriteSettings() const
{
    WriteProfileInt(L"BlankSkip", m_Numbering.m_bBlankSkip ? 1 : 0);
    WriteProfileInt(L"WindowSize", m_nCellSize);
    WriteProfileInt(L"DISP_INPUT_NB", m_bDispNumber ? 1 : 0);
    WriteProfileInt(L"DISP_NAME_FILTER", m_bDispName ? 1 : 0);
    WriteProfileInt(L"DISP_HEAD_COMBO", m_bDispHead ? 1 : 0);
    WriteProfileInt(L"DISP_AREA_COMBO", m_bDispArea ? 1 : 0);
    WriteProfileInt(L"DISP_RELEASE_LIMITED", m_bDispInit ? 1 : 0);
    WriteProfileInt(L"DISP_FILTER_CHANGE", m_bDispFilterSwitch ? 1 : 0);
    WriteProfileInt(L"FILTER_TYPE", m_nFilterType);
}

// FALSE is passed on whatever the caller gave, so controls whose command finds no handler in the
// update routing are not disabled for it.
void CSymbolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL)
{
    CMRCSizeControlBar::OnUpdateCmdUI(target, FALSE);
}

int CSymbolBar::OnCreate(LPCREATESTRUCT cs)
{
    if (CMRCSizeControlBar::OnCreate(cs) == -1)
        return -1;
    // The tip window comes first because the cells are registered with it further down.
    m_wndTip.Create(this, TTS_ALWAYSTIP);
    const wchar_t* face = L"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF";
    // A negative height asks for the character height rather than the cell height, so the text
    // size does not include the font's internal leading.
    m_font.CreateFont(-Px(12), 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
    m_boldFont.CreateFont(-Px(12), 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
    m_numberBoxFont.CreateFont(-Px(13), 0, 0, 0, FW_BOLD, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
    m_numberFont.CreateFont(-Px(16), 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Calibri");
    // The controls are created with empty rectangles. RecalcLayout gives them their places and
    // shows those that the current settings call for, which is why most are created without
    // WS_VISIBLE.
    const CRect none(0, 0, 0, 0);
    const DWORD child = WS_CHILD | WS_VISIBLE;
    m_wndBack.Create(L"<", child | BS_PUSHBUTTON, none, this, IDC_SCROLL_BACK);
    m_wndForward.Create(L">", child | BS_PUSHBUTTON, none, this, IDC_SCROLL_FORWARD);
    m_wndSet.Create(BarText(IDS_BAR_SET), child | BS_PUSHBUTTON, none, this, IDC_SET);
    m_wndBlank.Create(BarText(IDS_BAR_BLANK), child | BS_AUTOCHECKBOX | BS_PUSHLIKE, none, this, IDC_BLANK);
    m_lblNumber.Create(L"No.", WS_CHILD, none, this);
    m_wndNumber.CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL | ES_NUMBER, none, this, IDC_NUMBER);
    m_wndNumber.LimitText(4);
    // Digits only: the input method stays out of the number box.
    KvNoInputMethod(m_wndNumber);
    m_lblName.Create(BarText(IDS_BAR_NAME), WS_CHILD, none, this);
    m_wndName.CreateEx(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL, none, this, IDC_NAME);
    m_wndName.LimitText(20);
    m_wndNameClear.Create(BarText(IDS_BAR_CLEAR), WS_CHILD | BS_PUSHBUTTON, none, this, IDC_NAME_CLEAR);
    m_lblHead.Create(BarText(IDS_BAR_HEAD), WS_CHILD, none, this);
    m_wndHead.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, none, this, IDC_HEAD);
    m_lblArea.Create(BarText(IDS_BAR_LIMIT), WS_CHILD, none, this);
    m_wndArea.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, none, this, IDC_AREA);
    m_wndInit.Create(BarText(IDS_BAR_INIT), WS_CHILD | BS_PUSHBUTTON, none, this, IDC_INIT);
    m_wndFilterSwitch.Create(BarText(IDS_BAR_GENERAL), WS_CHILD | BS_PUSHBUTTON, none, this, IDC_FILTER_SWITCH);
    m_lblType.Create(BarText(IDS_BAR_TYPE), WS_CHILD, none, this);
    m_wndPartsType.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, none, this, IDC_PARTS_TYPE);
    m_lblClass.Create(BarText(IDS_BAR_CLASS), WS_CHILD, none, this);
    m_wndPartsClass.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, none, this, IDC_PARTS_CLASS);
    m_lblSpec.Create(BarText(IDS_BAR_SPEC), WS_CHILD, none, this);
    m_wndPartsSpec.Create(WS_CHILD | WS_VSCROLL | CBS_DROPDOWNLIST, none, this, IDC_PARTS_SPEC);
    for (CWnd* w : std::initializer_list<CWnd*>{&m_wndBack, &m_wndForward, &m_wndBlank, &m_lblNumber, &m_lblName,
                                                &m_wndName, &m_wndNameClear, &m_lblHead, &m_wndHead, &m_lblArea,
                                                &m_wndArea, &m_wndFilterSwitch, &m_lblType, &m_wndPartsType,
                                                &m_lblClass, &m_wndPartsClass, &m_lblSpec, &m_wndPartsSpec})
        w->SetFont(&m_font);
    for (CWnd* w : std::initializer_list<CWnd*>{&m_wndSet, &m_wndInit})
        w->SetFont(&m_boldFont);
    m_wndNumber.SetFont(&m_numberBoxFont);
    // The order matters: LoadSymbolNames passes the selected index on as the type, so 0 is all, 1
    // circuit and 2 draft.
    for (UINT id : {IDS_BAR_ALL, IDS_BAR_CIRCUIT, IDS_BAR_DRAFT})
        m_wndPartsType.AddString(BarText(id));
    m_wndPartsType.SetCurSel(0);
    // This also fills the parts combo through FillPartsSpec, so both combos must exist by now.
    RefreshClassCombo();
    for (CSymbolBarCell& cell : m_Cells) {
        cell.Create(WS_CHILD | WS_VISIBLE, none, this, 0);
        // The tip text starts out empty; UpdateTips sets it once the cell has a number.
        m_wndTip.AddTool(&cell, L"");
    }
    m_wndTip.Activate(TRUE);
    // The button shows the opposite of the flag: pressed in means blank numbers are shown, which
    // is skipping switched off.
    m_wndBlank.SetCheck(m_Numbering.m_bBlankSkip ? 0 : 1);
    // SetSymbolFile may have run before the window existed, when the fill methods return early, so
    // the combos are filled here from whatever the lists hold.
    FillHeadCombo();
    FillAreaCombo();
    return 0;
}

void CSymbolBar::OnDestroy()
{
    // The buttons' windows still exist while the parent handles WM_DESTROY, so their timers can
    // still be killed here.
    m_wndBack.StopRepeat();
    m_wndForward.StopRepeat();
    CMRCSizeControlBar::OnDestroy();
}

void CSymbolBar::OnSizedOrDocked(int cx, int cy, BOOL floating, int flags)
{
    CMRCSizeControlBar::OnSizedOrDocked(cx, cy, floating, flags);
    RecalcLayout(CRect(0, 0, cx, cy));
}

// ---- the library ----

int CSymbolBar::SetSymbolFile(const CString& name, BOOL force)
{
    const CString title = GetFileBaseName(name);
    // Both title and full name must match to count as the same library, so an equally titled file
    // under another name is loaded. The return value is 0 for nothing done and 1 for a switch.
    if (!force && title.CompareNoCase(m_strLibraryTitle) == 0 && name.CompareNoCase(m_strLibraryName) == 0)
        return 0;
    const CString path = name.IsEmpty() ? CString() : KvAppShell().GetSymbolFilePath(name);
    if (GetSafeHwnd() != nullptr)
        SetWindowText(path);
    m_strLibraryTitle = title;
    m_strLibraryName = name;
    // The current area points into m_lstAreas, so it is dropped before that list is freed below.
    // It must also be gone before LoadSymbolNames, or the new library would be read through the
    // old one's ranges.
    m_pCurrentArea = nullptr;
    m_Numbering.m_pArea = nullptr;
    LoadSymbolNames();
    FreeHeads(m_lstHeads);
    FreeAreaManagers(m_lstAreas);
    if (!name.IsEmpty())
        ReadSymbolLayoutFile(name, m_lstHeads, m_lstAreas);
    if (GetSafeHwnd() != nullptr) {
        // Until this point the combos' item data may refer to freed entries, so they are refilled
        // before any message can read them.
        FillHeadCombo();
        FillAreaCombo();
        // The first library of the program's life is numbered by the bar's
        // first layout; one that comes after that layout (the first page
        // given a library) needs the refresh like any later one.
        if (!m_bFirstSet || m_nVisible > 0)
            PostMessage(WM_COMMAND, MAKEWPARAM(CMD_REFRESH, 0), 0);
    }
    m_bFirstSet = FALSE;
    return 1;
}

void CSymbolBar::LoadSymbolNames()
{
    CWaitCursor wait;
    // Clearing first means that each early return below leaves an empty list instead of the
    // previous library's names. The cells are not touched here; the caller has to see that they
    // are refreshed.
    m_Numbering.m_Names.clear();
    if (m_strLibraryName.IsEmpty())
        return;
    if (m_nFilterType == 2) {
        const int type = m_wndPartsType.GetSafeHwnd() != nullptr ? m_wndPartsType.GetCurSel() : -1;
        const int cls = m_wndPartsClass.GetSafeHwnd() != nullptr ? m_wndPartsClass.GetCurSel() : -1;
        const int spec = m_wndPartsSpec.GetSafeHwnd() != nullptr ? m_wndPartsSpec.GetCurSel() : -1;
        // Reached when the bar has no window yet or a combo has no selection. Index 0 passes,
        // since it stands for "all".
        if (type < 0 || cls < 0 || spec < 0)
            return;
        // The first entry of both combos carries a null pointer, so null is passed on when no
        // single classification or part is chosen.
        const auto* classification = static_cast<const CSymPartsKubun*>(m_wndPartsClass.GetItemDataPtr(cls));
        const auto* part = static_cast<const CSymParts*>(m_wndPartsSpec.GetItemDataPtr(spec));
        ReadPartSymbolNames(KvAppShell().GetSymbolFilePath(m_strLibraryTitle), Host().ActiveDocumentKind() == 5,
                            m_Numbering.m_Names, type, classification, part, Host().PartsClassifications());
        return;
    }
    std::vector<KvSymbolRange> ranges;
    if (m_pCurrentArea != nullptr)
        for (POSITION pos = m_pCurrentArea->m_AreaList.GetHeadPosition(); pos;) {
            const auto* a = static_cast<const CSymDispArea*>(m_pCurrentArea->m_AreaList.GetNext(pos));
            ranges.push_back({a->GetStart(), a->GetEnd()});
        }
    // Null ranges ask for no restriction. An area that holds no ranges is treated the same way as
    // no area at all, not as one that matches nothing.
    Host().ReadLibrarySymbolNames(m_strLibraryName, Host().ActiveDocumentKind() == 5, m_Numbering.m_Names,
                                  m_pCurrentArea != nullptr && !ranges.empty() ? &ranges : nullptr);
}

// Names are reloaded at once but the cells are renumbered by a posted command, so they keep their
// old numbers until that message runs. The remembered part name is cleared too, which is why
// OnPartsSpecChange sets it after this call.
void CSymbolBar::ReloadSymbols()
{
    m_strPartsSpec.Empty();
    LoadSymbolNames();
    if (GetSafeHwnd() != nullptr)
        PostMessage(WM_COMMAND, MAKEWPARAM(CMD_REFRESH, 0), 0);
}

// A number below 1 or above the last symbol number is refused with 0, and the current top stays as
// it was.
int CSymbolBar::SetTopNumber(int number)
{
    if (number < 1 || number > kSymbolNumberLast)
        return 0;
    m_nTopNumber = number;
    RefreshCells();
    return 1;
}

int CSymbolBar::SaveLayoutFile()
{
    if (m_strLibraryName.IsEmpty())
        return 0;
    return WriteSymbolLayoutFile(m_strLibraryName, m_lstHeads, m_lstAreas);
}

void CSymbolBar::FillHeadCombo()
{
    if (m_wndHead.GetSafeHwnd() == nullptr)
        return;
    m_wndHead.ResetContent();
    // Data 0 marks "no selection"; OnHeadChange ignores it because it is below the first valid
    // number.
    m_wndHead.SetItemData(m_wndHead.AddString(BarText(IDS_BAR_NO_SELECTION)), 0);
    for (POSITION pos = m_lstHeads.GetHeadPosition(); pos;) {
        const auto* h = static_cast<const CSymDispHead*>(m_lstHeads.GetNext(pos));
        m_wndHead.SetItemData(m_wndHead.AddString(h->m_strName), h->m_nNumber);
    }
    m_wndHead.SetCurSel(0);
}

// The selected area is dropped even when there is no combo, since callers come here after the list
// behind it has been replaced. The item data are borrowed pointers, so the combo must be refilled
// after each change to the list.
void CSymbolBar::FillAreaCombo()
{
    m_pCurrentArea = nullptr;
    m_Numbering.m_pArea = nullptr;
    if (m_wndArea.GetSafeHwnd() == nullptr)
        return;
    m_wndArea.ResetContent();
    m_wndArea.SetItemDataPtr(m_wndArea.AddString(BarText(IDS_BAR_NO_SELECTION)), nullptr);
    for (POSITION pos = m_lstAreas.GetHeadPosition(); pos;) {
        auto* m = static_cast<CSymDispAreaManager*>(m_lstAreas.GetNext(pos));
        m_wndArea.SetItemDataPtr(m_wndArea.AddString(m->m_strName), m);
    }
    m_wndArea.SetCurSel(0);
}

// ---- numbering ----

int CSymbolBar::GetCellNumber(int index) const
{
    return index >= 0 && index < m_nVisible ? m_Cells[index].m_nSymbolNo : 0;
}

// Looks at visible cells alone, as hidden ones keep stale numbers. Zero would match the first
// empty cell, so a caller that needs a real symbol has to rule it out.
CSymbolBarCell* CSymbolBar::CellShowing(int number)
{
    for (int i = 0; i < m_nVisible; ++i)
        if (m_Cells[i].m_nSymbolNo == number)
            return &m_Cells[i];
    return nullptr;
}

void CSymbolBar::RefreshCells()
{
    m_Numbering.m_pArea = m_pCurrentArea;
    // Remembers the symbol being placed before the numbers change. If no visible cell shows it
    // afterwards, the placement is cancelled at the end.
    int placing = 0;
    if (CPDFuncManager::HasInput() && CPDFuncManager::GetInterruptType() == 0)
        placing = static_cast<int>(CPDFuncManager::GetToolSymbol());
    std::vector<int> numbers(static_cast<size_t>(m_nVisible));
    std::vector<WORD> plc;
    const BOOL sign = Host().ActiveDocumentKind() == 5;
    // A PLC list that is not empty replaces the normal numbering, so the name filter, the area and
    // blank skipping have no effect while it is there.
    if (Host().GetPlcSymbolList(plc) && !plc.empty()) {
        m_nLastNumber = NumberCellsFromList(plc, m_nTopNumber, numbers);
        m_bPlcList = TRUE;
    } else {
        int first = 0;
        m_nLastNumber = m_Numbering.NumberCells(m_nTopNumber, numbers, &first);
        // The number box follows the first number reported by the numbering, which can differ from
        // the requested top. Zero leaves the text alone.
        if (first != 0 && m_wndNumber.GetSafeHwnd() != nullptr) {
            CString text;
            text.Format(L"%d", first);
            m_wndNumber.SetWindowText(text);
        }
        m_bPlcList = FALSE;
    }
    for (int i = 0; i < m_nVisible; ++i) {
        m_Cells[i].m_nSymbolNo = numbers[static_cast<size_t>(i)];
        m_Cells[i].m_bSignSymbol = sign && !m_bPlcList ? 1 : 0;
        m_Cells[i].Repaint();
    }
    // The tips are built from the cells' numbers, so this has to follow the loop above.
    UpdateTips();
    if (placing != 0 && CellShowing(placing) == nullptr)
        CPDFuncManager::Cancel();
}

void CSymbolBar::UpdateTips()
{
    if (m_wndTip.GetSafeHwnd() == nullptr)
        return;
    for (int i = 0; i < m_nVisible; ++i)
        m_wndTip.UpdateTipText(m_Cells[i].GetTipText(), &m_Cells[i]);
    m_wndTip.Activate(TRUE);
}

void CSymbolBar::ScrollForward()
{
    // The next page is worked out from the last number of the latest RefreshCells, not from the
    // cell count, because filters and skipped blanks make pages cover uneven stretches of numbers.
    m_nTopNumber = ScrollForwardTop(m_nLastNumber);
    RefreshCells();
}

void CSymbolBar::ScrollBack()
{
    std::vector<WORD> plc;
    int top = 0;
    // The list is fetched again, since it may have changed after the last refresh. If it is gone
    // or gives no earlier page, the normal numbering decides.
    if (m_bPlcList && Host().GetPlcSymbolList(plc) && ScrollBackInList(plc, m_nTopNumber, m_nVisible, top))
        m_nTopNumber = top;
    else
        m_nTopNumber = m_Numbering.ScrollBackTop(m_nTopNumber, m_nVisible);
    RefreshCells();
}

// ---- layout ----

void CSymbolBar::RecalcLayout(CRect client)
{
    // Sizing messages can come before OnCreate has made the controls; there is nothing to place
    // then.
    if (m_wndBack.GetSafeHwnd() == nullptr)
        return;
    if (IsFloating())
        client.DeflateRect(2, 2);
    else
        client.DeflateRect(4, 6);
    const int bw = Px(17), bh = Px(20), gap = Px(2);
    CWnd* hidden[] = {&m_wndSet,     &m_wndBlank,     &m_lblNumber, &m_wndNumber,       &m_lblName,
                      &m_wndName,    &m_wndNameClear, &m_lblHead,   &m_wndHead,         &m_lblArea,
                      &m_wndArea,    &m_wndInit,      &m_lblType,   &m_wndPartsType,    &m_lblClass,
                      &m_wndPartsClass, &m_lblSpec,   &m_wndPartsSpec, &m_wndFilterSwitch};
    // Everything optional is hidden first and then shown piece by piece, so a control dropped by a
    // changed setting does not linger at its old place.
    for (CWnd* w : hidden)
        w->ShowWindow(SW_HIDE);
    m_wndBack.MoveWindow(client.left, client.top, bw, bh);
    m_wndForward.MoveWindow(client.left + bw + gap, client.top, bw, bh);
    const BOOL general = m_nFilterType == 1, parts = m_nFilterType == 2;
    // Decides whether a tool row is needed at all. The parts filter always needs one, whereas the
    // name, head, area and reset settings count only under the general filter.
    const BOOL tools = m_bDispNumber || parts || m_bDispFilterSwitch ||
                       (general && (m_bDispName || m_bDispHead || m_bDispArea || m_bDispInit));
    int gridLeft = 0, gridTop = 0;
    auto place = [](CWnd& w, int x, int y, int cx, int cy) {
        w.MoveWindow(x, y, cx, cy);
        w.ShowWindow(SW_SHOW);
    };
    if (tools) {
        // At scale 1 and a docked left edge of 4, the scroll buttons end at 40, the settings
        // button starts at 44 and is 36 wide, and the blank button runs from 84 to 146.
        int x = client.left + 2 * bw + gap + Px(4);
        int rowTop = client.top;
        place(m_wndSet, x, rowTop, 2 * bw + gap, bh);
        x += 2 * bw + gap + Px(4);
        place(m_wndBlank, x, rowTop, Px(62), bh);
        x += Px(62);
        // A combo's height is its dropped height: it stands one line high
        // and its list opens below as far as that height reaches.
        auto group = [&](CWnd* label, int labelW, CWnd& control, int controlW, int controlH = 0) {
            // At scale 1 the number box needs 2 + 20 + 2 + 40 = 64 pixels, label included, so that
            // a label is not parted from its control by a line break.
            const int need = (label != nullptr ? gap + labelW : 0) + gap + controlW;
            // Starts a new row when the group would pass the right edge: from x = 146 the 64 pixel
            // number group would end at 210, so with an edge at 200 it moves down 22 pixels. At
            // the left edge it is placed regardless, as a new row would give it no more room.
            if (x + need > client.right && x > client.left) {
                x = client.left;
                rowTop += bh + gap;
            }
            if (label != nullptr) {
                place(*label, x + gap, rowTop + Px(4), labelW, bh - Px(4));
                x += gap + labelW;
            }
            place(control, x + gap, rowTop, controlW, controlH > 0 ? controlH : bh);
            x += gap + controlW;
        };
        if (m_bDispNumber && m_nFilterType == 1)
            group(&m_lblNumber, Px(20), m_wndNumber, Px(40));
        if (m_bDispFilterSwitch) {
            x += Px(5);
            m_wndFilterSwitch.SetWindowText(BarText(parts ? IDS_BAR_PARTS : IDS_BAR_GENERAL));
            group(nullptr, 0, m_wndFilterSwitch, Px(75));
        }
        if (general) {
            if (m_bDispName) {
                group(&m_lblName, Px(52), m_wndName, Px(200));
                // Placed directly, without the wrap test in group, so that the clear button stays
                // beside the name box.
                place(m_wndNameClear, x, rowTop - 1, bh, bh + 2);
                x += bh;
            }
            if (m_bDispHead)
                group(&m_lblHead, Px(30), m_wndHead, Px(280), Px(396));
            if (m_bDispArea)
                group(&m_lblArea, Px(30), m_wndArea, Px(150), Px(396));
            if (m_bDispInit)
                group(nullptr, 0, m_wndInit, Px(50));
        } else if (parts) {
            group(&m_lblType, Px(30), m_wndPartsType, Px(60), Px(196));
            group(&m_lblClass, Px(30), m_wndPartsClass, Px(150), Px(396));
            group(&m_lblSpec, Px(30), m_wndPartsSpec, Px(270), Px(396));
        }
        // The grid's top is relative to the client area. At scale 1 one tool row gives 20 - 3 = 17
        // when docked and 20 + 2 = 22 when floating; a second row adds 22 to either.
        gridTop = rowTop + bh - client.top + (IsFloating() ? Px(2) : -Px(3));
    } else if (client.Width() >= client.Height()) {
        // A wide bar without tools stacks its buttons in a column on the left. At scale 1 the
        // column is 36 wide and the grid begins at 38, using the full height.
        place(m_wndSet, client.left, client.top + bh + gap, 2 * bw + gap, bh);
        place(m_wndBlank, client.left, client.top + 2 * (bh + gap), 2 * bw + gap, bh);
        gridLeft = 2 * bw + Px(4);
    } else {
        // A tall bar keeps the buttons in one row instead and starts the grid below it, so the
        // width goes to the cells.
        int x = client.left + 2 * bw + gap + Px(4);
        place(m_wndSet, x, client.top, 2 * bw + gap, bh);
        x += 2 * bw + gap + Px(4);
        place(m_wndBlank, x, client.top, Px(62), bh);
        gridTop = bh + gap;
    }
    const KvCellGrid grid = ComputeCellGrid(client.Width(), client.Height(), gridLeft, gridTop, m_nCellSize);
    for (int i = 0; i < kCellCount; ++i) {
        CSymbolBarCell& cell = m_Cells[i];
        if (i >= grid.count) {
            cell.ShowWindow(SW_HIDE);
            continue;
        }
        // Cells run left to right, then down: with 5 columns, cell 7 stands in column 2 of row 1,
        // which at size 70 is 140 pixels right and 70 down from the grid's corner.
        const int col = i % grid.columns, row = i / grid.columns;
        cell.MoveWindow(client.left + gridLeft + col * m_nCellSize, client.top + gridTop + row * m_nCellSize,
                        m_nCellSize, m_nCellSize);
        cell.ShowWindow(SW_SHOW);
    }
    // Must be set before RefreshCells, which sizes its number list by it, and CellShowing and
    // CellIndexAt search no further than this count.
    m_nVisible = grid.count;
    // The cells are numbered by RefreshCells, the same pass scrolling uses, so
    // the name filter and the range list still hold after a resize.
    RefreshCells();
    m_wndForward.Invalidate();
}

// ---- selection and drag ----

void CSymbolBar::SelectSymbol(int number)
{
    if (CSymbolBarCell* old = CellShowing(m_nCurrentSymbol))
        old->Repaint();
    m_nCurrentSymbol = number;
    if (CSymbolBarCell* now = CellShowing(number))
        now->Repaint();
    KvCachedSymbol entry;
    CView* view = Host().ActiveView();
    const CString path = KvAppShell().GetSymbolFilePath(m_strLibraryName);
    if (view != nullptr && number > 0 && KvSymbolServices().FindOrLoadSymbol(path, static_cast<WORD>(number), entry)) {
        // With no interrupting tool active, a selection left over from other work is cancelled so
        // that it does not mix with the new placement.
        if (!CPDFuncManager::IsInterruptActive() && CPDFuncManager::GetSelectionList() != nullptr &&
            !CPDFuncManager::GetSelectionList()->IsEmpty())
            CPDFuncManager::Cancel();
        auto* wnd = reinterpret_cast<CWnd*>(view);
        // The order counts: the band is prepared, the tool started, and then the view is given the
        // symbol that follows the pointer. The messages are sent and not posted because the last
        // one carries a pointer from the looked-up entry.
        wnd->SendMessage(kPrepareBand, 1);
        CPDFuncManager::StartInterruptTool(view, Host().ActivePage(), 0, number, 0, 0, 1.0);
        // The band measures from the symbol's reference point, which the
        // placement puts at the pointer.
        wnd->SendMessage(kSymbolFollowsCursor, reinterpret_cast<WPARAM>(entry.entities),
                         reinterpret_cast<LPARAM>(entry.base));
    }
    // The host is told even if nothing was loaded or no view is active, so this call does not mean
    // that a placement has begun.
    Host().SymbolSelected();
}

// Drag states are 0 for idle, 1 for pressed and 2 for dragging. The start point is kept relative
// to the bar's window, the same measure OnMouseMove uses, and the capture brings further mouse
// messages to the bar although the pointer is over a child cell.
void CSymbolBar::BeginDrag(int number)
{
    m_nDragState = 1;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    CRect window;
    GetWindowRect(&window);
    m_ptDragStart = CPoint(cursor.x - window.left, cursor.y - window.top);
    m_nDragSource = number;
    SetCapture();
}

// Takes screen coordinates, because cells and bar each have their own client origin. Gives -1
// between cells or outside the grid.
int CSymbolBar::CellIndexAt(CPoint screen) const
{
    for (int i = 0; i < m_nVisible; ++i) {
        CRect r;
        m_Cells[i].GetWindowRect(&r);
        if (r.PtInRect(screen))
            return i;
    }
    return -1;
}

void CSymbolBar::UpdateDragCursor()
{
    if (m_nDragState != 2)
        return;
    // GetKeyState sets the high bit while a key is down, which makes the returned SHORT negative.
    m_bDragCopy = ::GetKeyState(VK_CONTROL) < 0;
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const LPCWSTR shape = CellIndexAt(cursor) < 0 ? IDC_NO : (m_bDragCopy ? MAKEINTRESOURCE(381) : MAKEINTRESOURCE(380));
    // System cursors are loaded with a null instance and the copy and move shapes from the
    // application's resources; if one of those fails to load, the size-all cursor takes its place.
    HCURSOR c = CellIndexAt(cursor) < 0 ? ::LoadCursor(nullptr, shape) : AfxGetApp()->LoadCursor(shape);
    if (c == nullptr)
        c = ::LoadCursor(nullptr, IDC_SIZEALL);
    ::SetCursor(c);
}

void CSymbolBar::OnMouseMove(UINT flags, CPoint point)
{
    if (m_nDragState == 1 && (flags & MK_LBUTTON) != 0) {
        CRect window;
        GetWindowRect(&window);
        CPoint cursor;
        ::GetCursorPos(&cursor);
        const CPoint now(cursor.x - window.left, cursor.y - window.top);
        // Small movements still count as a click: from (100, 50), a move to (110, 60) leaves the
        // state at 1, while (111, 50) makes it a drag. Moving back does not undo it.
        if (std::abs(now.x - m_ptDragStart.x) > 10 || std::abs(now.y - m_ptDragStart.y) > 10)
            m_nDragState = 2;
    }
    UpdateDragCursor();
    CMRCSizeControlBar::OnMouseMove(flags, point);
}

BOOL CSymbolBar::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    if (m_nDragState == 2) {
        UpdateDragCursor();
        // TRUE stops further handling, which would otherwise replace the drag cursor with the
        // default one.
        return TRUE;
    }
    return CMRCSizeControlBar::OnSetCursor(wnd, hitTest, message);
}

void CSymbolBar::OnLButtonUp(UINT flags, CPoint point)
{
    if (m_nDragState == 0) {
        CMRCSizeControlBar::OnLButtonUp(flags, point);
        return;
    }
    ::ReleaseCapture();
    const int state = m_nDragState;
    // Reset before acting, since Drop can show message boxes, and mouse messages handled meanwhile
    // must find the bar idle.
    m_nDragState = 0;
    CPoint cursor = point;
    ClientToScreen(&cursor);
    const int index = CellIndexAt(cursor);
    // Letting go outside the cells, or over one without a number, ends the drag with no effect.
    if (index < 0 || m_Cells[index].m_nSymbolNo == 0)
        return;
    const int target = m_Cells[index].m_nSymbolNo;
    // Ctrl is read again at the release, so the key's state at that moment decides between copy
    // and move. After a plain click the cell under the release is selected, which is not
    // necessarily the one pressed.
    if (state == 2)
        Drop(m_nDragSource, target, ::GetKeyState(VK_CONTROL) < 0);
    else
        SelectSymbol(target);
}

// Writes the source's entities and header under the target number, then deletes the source unless
// copying. Both numbers refer to the current library, and each failure before the write leaves the
// file as it was.
void CSymbolBar::Drop(int source, int target, BOOL copy)
{
    if (source == target) {
        AfxMessageBox(BarText(IDS_BAR_SAME_SYMBOL), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const BOOL sign = IsSignLibraryName(m_strLibraryName);
    KvCachedSymbol entry;
    const CString path = sign ? Host().SignLibraryPath(m_strLibraryTitle) : KvAppShell().GetSymbolFilePath(m_strLibraryTitle);
    CSymbolServices& services = KvSymbolServices();
    // The library says whether the target is taken: the name list may hold
    // only the parts filter's symbols. Asked before the source is loaded, so
    // no load can evict the source's entry.
    KvCachedSymbol there;
    const WORD to = static_cast<WORD>(target);
    // The quick name list is asked first and the library only if that finds nothing. Sign
    // libraries have separate lookup calls, tried in the cache before the file.
    const bool occupied = m_Numbering.HasSymbol(target) ||
                          (sign ? services.FindCachedSignSymbol(path, to, there) || services.LoadSignSymbol(path, to, there)
                                : services.FindOrLoadSymbol(path, to, there));
    const WORD from = static_cast<WORD>(source);
    const bool found = sign ? services.FindCachedSignSymbol(path, from, entry) || services.LoadSignSymbol(path, from, entry)
                            : services.FindOrLoadSymbol(path, from, entry);
    // The source must still be shown in a visible cell and have its entities loaded, as these are
    // what gets written.
    if (CellShowing(source) == nullptr || !found || entry.entities == nullptr)
        return;
    if (occupied) {
        CString ask;
        ask.Format(L"No.%d -> No.%d\n%s", source, target, static_cast<const wchar_t*>(BarText(IDS_BAR_OVERWRITE)));
        if (AfxMessageBox(ask, MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
    }
    SymbolHeader header{};
    CDLL_Rawfile rw(entry.entities);
    const unsigned count = static_cast<unsigned>(entry.entities->GetCount());
    int written = 0;
    if (sign) {
        SignSymHeader info{};
        if (entry.header232 != nullptr)
            CSymHeaderImage::Read(entry.header232, info);
        // The header is copied from the source, so its number has to be changed to the target's;
        // otherwise the new symbol would carry the old number.
        info.symbolNumber = static_cast<short>(target);
        written = rw.SignSymDataWrite(path, &header, static_cast<short>(target), count, nullptr, nullptr, &info, 0);
    } else {
        SymHeader info{};
        // The cache lends the header as its 232-byte image.
        if (entry.header232 != nullptr)
            CSymHeaderImage::Read(entry.header232, info);
        info.symbolNumber = static_cast<short>(target);
        written = rw.SymDataWrite(path, &header, static_cast<short>(target), count, nullptr, nullptr, &info, 0);
    }
    // Returning here comes before the deletion below, so a move whose write fails keeps its
    // source.
    if (written == 0) {
        AfxMessageBox(BarText(IDS_BAR_WRITE_FAILED), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (!copy)
        Host().DeleteLibrarySymbol(path, source, FALSE);
    // Both cached entries are outdated now, and leaving them would let the cells draw the old
    // contents. The entry's entities are lent by the cache and must not be used after this.
    Host().RemoveCachedSymbol(path, source);
    Host().RemoveCachedSymbol(path, target);
    ReloadSymbols();
}

// ---- focus ----

BOOL CSymbolBar::IsFocusOnButton() const
{
    const CWnd* focus = CWnd::GetFocus();
    return focus != nullptr && (focus == &m_wndBack || focus == &m_wndForward || focus == &m_wndSet ||
                                focus == &m_wndInit || focus == &m_wndBlank);
}

BOOL CSymbolBar::IsFocusOnInputControl() const
{
    const CWnd* focus = CWnd::GetFocus();
    if (focus == nullptr)
        return FALSE;
    const CWnd* combos[] = {&m_wndHead, &m_wndArea, &m_wndPartsType, &m_wndPartsClass, &m_wndPartsSpec};
    // The focus may sit in a child window of a combo, so the parent of the focused window is
    // compared as well.
    for (const CWnd* c : combos)
        if (focus == c || focus->GetParent() == c)
            return TRUE;
    return focus == &m_wndNumber || focus == &m_wndName || focus == &m_wndInit || focus == &m_wndFilterSwitch;
}

BOOL CSymbolBar::PreTranslateMessage(MSG* msg)
{
    // Relays mouse moves and button messages to the tip window, leaving out left and right double
    // clicks. Wheel messages lie above WM_MBUTTONUP and are not passed on.
    if (m_wndTip.GetSafeHwnd() != nullptr && msg->message >= WM_MOUSEFIRST && msg->message <= WM_MBUTTONUP &&
        msg->message != WM_LBUTTONDBLCLK && msg->message != WM_RBUTTONDBLCLK)
        m_wndTip.RelayEvent(msg);
    return CMRCSizeControlBar::PreTranslateMessage(msg);
}

// ---- commands ----

void CSymbolBar::OnRefreshCommand()
{
    RefreshCells();
}

void CSymbolBar::OnReopenLibrary()
{
    // TRUE forces a reread even when the library's name has not changed.
    SetSymbolFile(m_strLibraryTitle, TRUE);
}

void CSymbolBar::OnSetCommand()
{
    EditSettings();
}

void CSymbolBar::OnBlank()
{
    // The flag is the master and the button is set from it, so the automatic toggling of the check
    // box cannot drift away from it. The value is stored at once instead of waiting for the
    // settings dialog.
    m_Numbering.m_bBlankSkip = !m_Numbering.m_bBlankSkip;
    m_wndBlank.SetCheck(m_Numbering.m_bBlankSkip ? 0 : 1);
    WriteProfileInt(L"BlankSkip", m_Numbering.m_bBlankSkip ? 1 : 0);
    RefreshCells();
}

void CSymbolBar::OnHeadChange()
{
    const int sel = m_wndHead.GetCurSel();
    const int number = sel >= 0 ? static_cast<int>(m_wndHead.GetItemData(sel)) : 0;
    if (number >= 1 && number <= kSymbolNumberLast)
        SetTopNumber(number);
}

void CSymbolBar::OnAreaChange()
{
    const int sel = m_wndArea.GetCurSel();
    m_pCurrentArea = sel > 0 ? static_cast<const CSymDispAreaManager*>(m_wndArea.GetItemDataPtr(sel)) : nullptr;
    m_Numbering.m_pArea = m_pCurrentArea;
    // The old top may lie outside the new area's ranges, so the display starts again from 1.
    m_nTopNumber = 1;
    ReloadSymbols();
}

void CSymbolBar::OnNumberEnter()
{
    CString text;
    m_wndNumber.GetWindowText(text);
    // Empty text converts to 0, which SetTopNumber refuses, so pressing Enter in an empty box
    // changes nothing.
    SetTopNumber(static_cast<int>(wcstol(text, nullptr, 10)));
}

void CSymbolBar::OnNameEnter()
{
    CString text;
    m_wndName.GetWindowText(text);
    // The filter works on the names already loaded, so renumbering is enough and the library is
    // not read again.
    m_Numbering.m_strNameFilter = text;
    RefreshCells();
}

void CSymbolBar::OnNameClear()
{
    m_Numbering.m_strNameFilter.Empty();
    m_wndName.SetWindowText(L"");
    RefreshCells();
    m_wndName.SetFocus();
}

void CSymbolBar::OnInit()
{
    // Each narrowing is undone by hand because setting a combo's selection in code sends no
    // CBN_SELCHANGE. Blank skipping is a display setting and stays as it is.
    m_Numbering.m_strNameFilter.Empty();
    m_wndName.SetWindowText(L"");
    m_pCurrentArea = nullptr;
    m_Numbering.m_pArea = nullptr;
    m_wndArea.SetCurSel(0);
    m_wndHead.SetCurSel(0);
    m_nTopNumber = 1;
    ReloadSymbols();
}

void CSymbolBar::OnFilterSwitch()
{
    // Switches between 1 and 2; a stored type of 0 also goes to the parts filter first.
    m_nFilterType = m_nFilterType == 2 ? 1 : 2;
    WriteProfileInt(L"FILTER_TYPE", m_nFilterType);
    m_pCurrentArea = nullptr;
    m_Numbering.m_pArea = nullptr;
    m_Numbering.m_strNameFilter.Empty();
    m_wndName.SetWindowText(L"");
    if (m_nFilterType == 2)
        FillPartsSpec(TRUE, TRUE, FALSE);
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client);
    // RecalcLayout has already numbered the cells, but from the names of the previous filter, so
    // loading and numbering follow once more.
    LoadSymbolNames();
    RefreshCells();
}

void CSymbolBar::OnPartsTypeChange()
{
    m_nTopNumber = 1;
    ReloadSymbols();
}

void CSymbolBar::OnPartsClassChange()
{
    // The previous part is not kept, because it belongs to the classification just left.
    FillPartsSpec(FALSE, TRUE, FALSE);
    m_nTopNumber = 1;
    ReloadSymbols();
}

void CSymbolBar::OnPartsSpecChange()
{
    m_nTopNumber = 1;
    ReloadSymbols();
    const int sel = m_wndPartsSpec.GetCurSel();
    const auto* part = sel > 0 ? static_cast<const CSymParts*>(m_wndPartsSpec.GetItemDataPtr(sel)) : nullptr;
    if (part == nullptr)
        return;
    m_strPartsSpec = part->m_strName;
    if (Host().ActiveView() == nullptr)
        return;
    // Drafting pages (kind above 6) take the part's drafting symbol first.
    const CDataContainer* page = Host().ActivePage();
    const bool drafting = page != nullptr && page->m_PageInfo.pageKind > 6;
    const int first = drafting ? part->m_nNo2 : part->m_nNo1;
    // Falls back to the other number when the preferred one is 0. With m_nNo1 = 120 and m_nNo2 =
    // 340, a drafting page takes 340 and other pages 120; with m_nNo2 = 0 both take 120.
    const int number = first != 0 ? first : (drafting ? part->m_nNo1 : part->m_nNo2);
    // Posted so that it runs after the refresh posted by ReloadSymbols. OnSelectNumber accepts
    // only a number shown in a cell, and the cells do not hold the new numbers until then.
    if (number != 0)
        PostMessage(MSG_SELECT_NUMBER, static_cast<WPARAM>(number));
}

void CSymbolBar::RefreshClassCombo()
{
    if (m_wndPartsClass.GetSafeHwnd() == nullptr)
        return;
    // The selection is kept by its text, since indexes and item pointers lose their meaning when
    // the list is rebuilt. If the text is gone, the "all" entry is chosen.
    CString kept;
    if (m_wndPartsClass.GetCurSel() >= 0)
        m_wndPartsClass.GetLBText(m_wndPartsClass.GetCurSel(), kept);
    m_wndPartsClass.ResetContent();
    m_wndPartsClass.SetItemDataPtr(m_wndPartsClass.AddString(BarText(IDS_BAR_ALL_CLASSES)), nullptr);
    if (const CObList* classes = Host().PartsClassifications())
        for (POSITION pos = classes->GetHeadPosition(); pos;) {
            auto* k = static_cast<CSymPartsKubun*>(classes->GetNext(pos));
            // A classification without a name is listed under its code, so its line is not empty.
            const CString name = !k->m_strName.IsEmpty() ? k->m_strName : k->m_strCode;
            m_wndPartsClass.SetItemDataPtr(m_wndPartsClass.AddString(name), k);
        }
    const int at = kept.IsEmpty() ? -1 : m_wndPartsClass.FindStringExact(-1, kept);
    m_wndPartsClass.SetCurSel(at >= 0 ? at : 0);
    FillPartsSpec(TRUE, FALSE, FALSE);
    m_wndPartsSpec.Invalidate();
}

// keep restores the selected part by name, frameComboOff leaves the frame's own combo unfilled,
// and noProgress suppresses the progress window. Selecting here sends no change message, so
// reloading the symbols is left to the caller.
void CSymbolBar::FillPartsSpec(BOOL keep, BOOL frameComboOff, BOOL noProgress)
{
    if (m_wndPartsSpec.GetSafeHwnd() == nullptr)
        return;
    CString kept;
    if (keep && m_wndPartsSpec.GetCurSel() >= 0)
        m_wndPartsSpec.GetLBText(m_wndPartsSpec.GetCurSel(), kept);
    // Drawing is held back while entries are added, as the list can be long; it has to be switched
    // on again before returning.
    m_wndPartsSpec.SetRedraw(FALSE);
    m_wndPartsSpec.ResetContent();
    m_wndPartsSpec.SetItemDataPtr(m_wndPartsSpec.AddString(BarText(IDS_BAR_ALL_CLASSES)), nullptr);
    CProgressDialog* progress = nullptr;
    // progress is captured by reference because it is set later, once the window has been created.
    auto addParts = [this, &progress](const CSymPartsKubun* k) {
        for (POSITION pos = k->m_Members.GetHeadPosition(); pos;) {
            auto* p = static_cast<CSymParts*>(k->m_Members.GetNext(pos));
            // Steps for each member, including those not listed, to match the range, which is the
            // sum of all member counts.
            if (progress != nullptr)
                progress->StepIt();
            // A part with neither symbol number has nothing to show or place, so it is left out of
            // the list.
            if (p->m_nNo1 != 0 || p->m_nNo2 != 0)
                m_wndPartsSpec.SetItemDataPtr(m_wndPartsSpec.AddString(p->m_strName), p);
        }
    };
    const int cls = m_wndPartsClass.GetCurSel();
    if (const auto* k = cls > 0 ? static_cast<const CSymPartsKubun*>(m_wndPartsClass.GetItemDataPtr(cls)) : nullptr) {
        addParts(k);
    } else if (const CObList* classes = Host().PartsClassifications()) {
        CWaitCursor wait;
        CProgressDialog shown;
        if (!noProgress) {
            int parts = 0;
            for (POSITION pos = classes->GetHeadPosition(); pos;)
                parts += static_cast<int>(static_cast<const CSymPartsKubun*>(classes->GetNext(pos))->m_Members.GetCount());
            // With no parts, or if the window cannot be created, progress stays null and the list
            // is filled without it.
            if (parts > 0 && shown.Create(this)) {
                shown.SetRange(0, parts);
                shown.SetStep(1);
                shown.HideCancelButton();
                shown.SetStatus(BarText(IDS_BAR_LOADING_PARTS));
                progress = &shown;
            }
        }
        for (POSITION pos = classes->GetHeadPosition(); pos;)
            addParts(static_cast<const CSymPartsKubun*>(classes->GetNext(pos)));
        if (progress != nullptr) {
            // The position must be read before the window and its bar are destroyed.
            m_nPartsProgressSteps = progress->GetBar().GetPos();
            progress->DestroyWindow();
        }
    }
    if (!frameComboOff)
        Host().FillFramePartsCombo(this);
    const int at = kept.IsEmpty() ? -1 : m_wndPartsSpec.FindStringExact(-1, kept);
    m_wndPartsSpec.SetCurSel(at >= 0 ? at : 0);
    m_wndPartsSpec.SetRedraw(TRUE);
}

void CSymbolBar::OnSelectFirst()
{
    if (m_nVisible > 0 && m_Cells[0].m_nSymbolNo != 0)
        SelectSymbol(m_Cells[0].m_nSymbolNo);
}

LRESULT CSymbolBar::OnRepaintNumber(WPARAM number, LPARAM)
{
    if (CSymbolBarCell* cell = CellShowing(static_cast<int>(number)))
        cell->Repaint();
    return 0;
}

LRESULT CSymbolBar::OnScrollBackMessage(WPARAM, LPARAM)
{
    ScrollBack();
    return 0;
}

LRESULT CSymbolBar::OnScrollForwardMessage(WPARAM, LPARAM)
{
    ScrollForward();
    return 0;
}

LRESULT CSymbolBar::OnSelectNumber(WPARAM number, LPARAM)
{
    // A number that no visible cell shows is ignored, so a late message cannot start placing a
    // symbol that has scrolled away.
    if (CellShowing(static_cast<int>(number)) != nullptr)
        SelectSymbol(static_cast<int>(number));
    return 0;
}

LRESULT CSymbolBar::OnRegisterRange(WPARAM number, LPARAM)
{
    CSymSetAreaDialog dialog(this);
    // The dialog works directly on the bar's list, so the combo has to be refilled afterwards
    // before its item data are used again.
    dialog.m_pAreas = &m_lstAreas;
    dialog.m_bRegister = TRUE;
    dialog.m_nRegisterNumber = static_cast<int>(number);
    if (dialog.DoModal() == IDOK) {
        FillAreaCombo();
        SaveLayoutFile();
    }
    return 0;
}

void CSymbolBar::OnContextMenu(CWnd*, CPoint point)
{
    // The menu takes over the mouse, so a held scroll button might miss its release and go on
    // scrolling behind it.
    m_wndBack.StopRepeat();
    m_wndForward.StopRepeat();
    CMenu menu;
    menu.CreatePopupMenu();
    menu.AppendMenu(MF_STRING | (IsDockingAllowed() ? MF_CHECKED : 0), 32775, BarText(IDS_BAR_UNITE));
    menu.AppendMenu(MF_STRING, 32776, BarText(IDS_BAR_UNDISPLAY));
    CWnd* frame = AfxGetMainWnd();
    // The commands go to the main frame, not to the bar; the bar is the owner only if there is no
    // main window.
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, point.x, point.y, frame != nullptr ? frame : this);
}

// ---- settings ----

void CSymbolBar::EditSettings()
{
    CSymbarSetDialog dialog(this);
    dialog.m_nTopNumber = m_nTopNumber;
    dialog.m_bBlankSkip = m_Numbering.m_bBlankSkip;
    dialog.m_strCellSize.Format(L"%d", m_nCellSize);
    dialog.m_bDispNumber = m_bDispNumber;
    dialog.m_bDispName = m_bDispName;
    dialog.m_bDispHead = m_bDispHead;
    dialog.m_bDispArea = m_bDispArea;
    dialog.m_bDispInit = m_bDispInit;
    dialog.m_bDispFilterSwitch = m_bDispFilterSwitch;
    dialog.m_nFilterType = m_nFilterType;
    // Unlike the copied settings above, the two lists are handed over live, so edits to them take
    // effect in the bar's data whatever button closes the dialog.
    dialog.m_pHeads = &m_lstHeads;
    dialog.m_pAreas = &m_lstAreas;
    dialog.m_ChooseImportFile = m_ChooseImportFile;
    if (dialog.DoModal() == IDOK) {
        // Text that is not a number converts to 0 and is raised to 10, so the grid is not computed
        // with a cell size of zero.
        const int size = std::clamp(static_cast<int>(wcstol(dialog.m_strCellSize, nullptr, 10)), 10, 400);
        const BOOL layout = size != m_nCellSize || dialog.m_bDispNumber != m_bDispNumber ||
                            dialog.m_bDispName != m_bDispName || dialog.m_bDispHead != m_bDispHead ||
                            dialog.m_bDispArea != m_bDispArea || dialog.m_bDispInit != m_bDispInit ||
                            dialog.m_bDispFilterSwitch != m_bDispFilterSwitch || dialog.m_nFilterType != m_nFilterType;
        // Must be worked out before m_nFilterType is overwritten below, after which the two values
        // are equal.
        const BOOL filterChanged = dialog.m_nFilterType != m_nFilterType;
        const BOOL changed = layout || dialog.m_nTopNumber != m_nTopNumber ||
                             dialog.m_bBlankSkip != m_Numbering.m_bBlankSkip;
        if (changed) {
            m_nTopNumber = dialog.m_nTopNumber;
            m_Numbering.m_bBlankSkip = dialog.m_bBlankSkip;
            m_nCellSize = size;
            m_bDispNumber = dialog.m_bDispNumber;
            m_bDispName = dialog.m_bDispName;
            m_bDispHead = dialog.m_bDispHead;
            m_bDispArea = dialog.m_bDispArea;
            m_bDispInit = dialog.m_bDispInit;
            m_bDispFilterSwitch = dialog.m_bDispFilterSwitch;
            m_nFilterType = dialog.m_nFilterType;
            WriteSettings();
            if (layout) {
                CRect client;
                GetClientRect(&client);
                RecalcLayout(client);
            }
            if (filterChanged) {
                m_pCurrentArea = nullptr;
                m_Numbering.m_pArea = nullptr;
                m_Numbering.m_strNameFilter.Empty();
                m_wndName.SetWindowText(L"");
                // The name list depends on the filter type, so it is reread here, after the layout
                // and before the final numbering.
                LoadSymbolNames();
            }
            RefreshCells();
        }
    }
    // A failed import emptied the lists without changing them: the combos
    // must not keep pointing at what it deleted.
    if (dialog.m_bHeadsChanged || dialog.m_bListsEmptied)
        FillHeadCombo();
    if (dialog.m_bAreasChanged || dialog.m_bListsEmptied) {
        FillAreaCombo();
        // FillAreaCombo has dropped the selected area, and the names may have been read through
        // its ranges, so they are loaded again for the whole library.
        LoadSymbolNames();
        RefreshCells();
    }
    m_wndBlank.SetCheck(m_Numbering.m_bBlankSkip ? 0 : 1);
    // Saved only for real changes. Lists emptied by a failed import are not written, so the layout
    // file keeps its earlier contents.
    if (dialog.m_bHeadsChanged || dialog.m_bAreasChanged)
        SaveLayoutFile();
}
