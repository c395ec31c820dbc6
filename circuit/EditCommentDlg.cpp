/*
 * Runs the comment editing window: three tabbed grid pages under a menu bar, whose commands act on
 * the selected page or send the comment tables to the frame for development. Tab index, slot in
 * m_pages and CommentTableKind value are one and the same number, so the selected tab alone
 * decides which page and kind a command meets. A slot stays null when its page could not be
 * created, and the handlers test for that. Development commands save the grids first and then send
 * a message made of mode numbers. Closing destroys the pages, which write their tables, and
 * KvRunEditComment then reloads the document from them.
 */
#include "circuit/EditCommentDlg.h"

#include "circuit/CommentDevelopDialogs.h"
#include "circuit/CommentDictionary.h"
#include "common/WindowPlace.h"
#include "document/LentraxDoc.h"
#include "files/SideFiles.h"
#include "platform/afx/WinApp.h"
#include "platform/win/CmdUI.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "resources/ids/commenteditor.h"
#include "resources/ids/comments.h"

namespace {

// One profile section holds both the development settings and the saved window place.
constexpr const wchar_t* kWindowSection = L"EDITCOMMENT";
// Top left corner of a page inside the tab control, leaving room for the tab strip. The page size
// is derived from it too, so a change here moves and resizes the pages together.
constexpr POINT kTabPageOrigin{2, 30};

// Without an application object the fallback is returned, just as when the key has never been
// stored.
int WindowProfileInt(const wchar_t* key, int fallback)
{
    CWinApp* app = AfxGetApp();
    return app != nullptr ? static_cast<int>(app->GetProfileInt(kWindowSection, key, fallback)) : fallback;
}

// Does nothing when there is no application object.
void WriteWindowInt(const wchar_t* key, int value)
{
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(kWindowSection, key, value);
}

// Enter is swallowed so that it never closes the window, except where a
// cell's in-place editor wants it to end its edit.
bool EnterForAnEditor(const MSG* msg)
{
    // Passing the message itself in lParam lets the control answer for this very key press. An
    // edit that needs Enter sets DLGC_WANTALLKEYS; a control that leaves the bit clear has its
    // Enter swallowed by the callers.
    const auto code = ::SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    return (code & DLGC_WANTALLKEYS) != 0;
}

}  // namespace

// ---- the tab control ----

BEGIN_MESSAGE_MAP(CEditCommentBaseTab, CTabCtrl)
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CEditCommentBaseTab::PreTranslateMessage(MSG* pMsg)
{
    // TRUE reports the key as handled, so it goes no further. FALSE lets it be dispatched to the
    // in-place editor without asking the base class, whose own key handling could take it first.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return EnterForAnEditor(pMsg) ? FALSE : TRUE;
    return CTabCtrl::PreTranslateMessage(pMsg);
}

// The base class lays out the tabs first; then the dialog is told by command, because it owns the
// pages and knows their margins. The command can arrive before any page exists, which OnTabResized
// allows for.
void CEditCommentBaseTab::OnSize(UINT nType, int cx, int cy)
{
    CTabCtrl::OnSize(nType, cx, cy);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_COMMAND, ID_TAB_RESIZED);
}

// ---- the window ----

BEGIN_MESSAGE_MAP(CEditCommentDlg, CResizingDialog)
    ON_WM_DESTROY()
    ON_NOTIFY(TCN_SELCHANGE, CEditCommentDlg::IDC_TAB, OnTabChange)
    ON_COMMAND(CEditCommentBaseTab::ID_TAB_RESIZED, OnTabResized)
    ON_COMMAND(CEditCommentDlg::ID_READ_DRAWING_ADDRESSES, OnReadDrawingAddresses)
    ON_COMMAND(CEditCommentDlg::ID_READ_DRAWING_ALL, OnReadDrawingAll)
    ON_COMMAND_RANGE(CEditCommentCoilDlg::ID_IMPORT_SPECIAL_RELAY, CEditCommentCoilDlg::ID_EXPORT_SPECIAL_RELAY,
                     OnRelayFile)
    ON_COMMAND_RANGE(CEditCommentCoilDlg::ID_IMPORT_GENERAL_RELAY, CEditCommentCoilDlg::ID_EXPORT_GENERAL_RELAY,
                     OnRelayFile)
    ON_COMMAND(CEditCommentDlg::ID_CLOSE, OnClose)
    ON_COMMAND(CEditCommentDlg::ID_UNDO, OnUndo)
    ON_COMMAND(CEditCommentDlg::ID_REDO, OnRedo)
    ON_COMMAND_RANGE(CEditCommentDlg::ID_COPY, CEditCommentDlg::ID_CUT, OnGridCommand)
    ON_COMMAND_RANGE(CEditCommentDlg::ID_PASTE, CEditCommentDlg::ID_PASTE, OnGridCommand)
    ON_COMMAND_RANGE(CEditCommentDlg::ID_DELETE, CEditCommentDlg::ID_DELETE, OnGridCommand)
    ON_COMMAND(CEditCommentCoilDlg::ID_DELETE_LINE, OnDeleteLine)
    ON_COMMAND(CEditCommentDlg::ID_ALLOCATE_ADDRESSES, OnAllocateAddresses)
    ON_COMMAND(CEditCommentDlg::ID_SUBS_FROM_DICTIONARY, OnSubsFromDictionary)
    ON_COMMAND(CEditCommentDlg::ID_SWAP_COMMENTS, OnSwapComments)
    ON_COMMAND(CEditCommentDlg::ID_SWAP_ADDRESS_FUNCTION, OnSwapAddressFunction)
    ON_COMMAND(CEditCommentDlg::ID_ADD_TO_DICTIONARY, OnAddToDictionary)
    ON_COMMAND(CEditCommentDlg::ID_DEVELOP_MAIN, OnDevelopMain)
    ON_COMMAND(CEditCommentDlg::ID_DEVELOP_MAIN_SUB, OnDevelopMainSub)
    ON_COMMAND(CEditCommentDlg::ID_DEVELOP_SETTING, OnDevelopSetting)
    ON_COMMAND(CEditCommentDlg::ID_DEVELOP_FUNCTION_CODES, OnDevelopFunctionCodes)
    ON_COMMAND(CEditCommentDlg::ID_DEVELOP_ADDRESSES, OnDevelopAddresses)
    ON_COMMAND(CEditCommentDlg::ID_COMPOUND_DEVELOP, OnCompoundDevelop)
    ON_COMMAND(CEditCommentDlg::ID_HELP_TOPIC, OnHelpTopic)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_READ_DRAWING_ADDRESSES, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_READ_DRAWING_ALL, OnUpdateGeneralOrFunction)
    ON_UPDATE_COMMAND_UI(CEditCommentCoilDlg::ID_IMPORT_GENERAL_RELAY, OnUpdateGeneral)
    ON_UPDATE_COMMAND_UI(CEditCommentCoilDlg::ID_EXPORT_GENERAL_RELAY, OnUpdateGeneral)
    ON_UPDATE_COMMAND_UI(CEditCommentCoilDlg::ID_IMPORT_SPECIAL_RELAY, OnUpdateSpecial)
    ON_UPDATE_COMMAND_UI(CEditCommentCoilDlg::ID_EXPORT_SPECIAL_RELAY, OnUpdateSpecial)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_CLOSE, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_UNDO, OnUpdateUndo)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_REDO, OnUpdateRedo)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_CUT, OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_COPY, OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_DELETE, OnUpdateSelection)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_PASTE, OnUpdatePaste)
    ON_UPDATE_COMMAND_UI(CEditCommentCoilDlg::ID_DELETE_LINE, OnUpdateWholeRows)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_ALLOCATE_ADDRESSES, OnUpdateAllocate)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_SUBS_FROM_DICTIONARY, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_SWAP_COMMENTS, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_SWAP_ADDRESS_FUNCTION, OnUpdateGeneral)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_ADD_TO_DICTIONARY, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_DEVELOP_MAIN, OnUpdateGeneralOrFunction)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_DEVELOP_MAIN_SUB, OnUpdateGeneralOrFunction)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_DEVELOP_SETTING, OnUpdateAlways)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_DEVELOP_FUNCTION_CODES, OnUpdateGeneral)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_DEVELOP_ADDRESSES, OnUpdateGeneral)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_COMPOUND_DEVELOP, OnUpdateGeneral)
    ON_UPDATE_COMMAND_UI(CEditCommentDlg::ID_HELP_TOPIC, OnUpdateAlways)
END_MESSAGE_MAP()

CEditCommentDlg::CEditCommentDlg(CLentraxDoc& doc, CWnd* parent) : CResizingDialog(IDD, parent), m_doc(doc) {}

// Destroys a window that is still open while this object is whole. Left to the base destructor,
// the message map of this class would no longer be in force, and OnDestroy, where the pages are
// made to write their tables, would not run. After a normal DoModal the handle is already null.
CEditCommentDlg::~CEditCommentDlg()
{
    if (GetSafeHwnd() != nullptr)
        DestroyWindow();
}

void CEditCommentDlg::DoDataExchange(CDataExchange* pDX)
{
    CResizingDialog::DoDataExchange(pDX);
    // m_tab is bound to its control here, on the first exchange made by the base OnInitDialog.
    // Until then it has no window handle.
    DDX_Control(pDX, IDC_TAB, m_tab);
}

BOOL CEditCommentDlg::PreTranslateMessage(MSG* pMsg)
{
    // The same rule as in the tab control has to hold here: FALSE from the tab only passes the key
    // up the chain of parents, and the default dialog handling of Enter would end the window.
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN)
        return EnterForAnEditor(pMsg) ? FALSE : TRUE;
    return CResizingDialog::PreTranslateMessage(pMsg);
}

LRESULT CEditCommentDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The modal loop sends these messages when it is idle. The submenu at the head of the first
    // menu has its items' states refreshed then, each level being checked for null, and the
    // message still goes on to the base class.
    if ((message == WM_KICKIDLE || message == WM_IDLEUPDATECMDUI) && m_menu.GetSafeHmenu() != nullptr) {
        const HMENU file = ::GetSubMenu(m_menu.GetSafeHmenu(), 0);
        if (const HMENU read = file != nullptr ? ::GetSubMenu(file, 0) : nullptr)
            KvUpdateMenuItems(this, read, FALSE);
    }
    return CResizingDialog::WindowProc(message, wParam, lParam);
}

BOOL CEditCommentDlg::OnInitDialog()
{
    CResizingDialog::OnInitDialog();
    // The window sizes by its frame; a grip would stand over the tab's corner.
    HideSizeGrip();
    // When the menu cannot be loaded the window opens without one, and the idle update above skips
    // its work because the handle is null.
    if (m_menu.LoadMenu(IDR_MENU))
        SetMenu(&m_menu);

    // The second arguments apply until a value has been stored. These members seed the settings
    // dialog opened by OnDevelopSetting, which writes the same five keys back.
    m_nSymbolMain = WindowProfileInt(L"COMSYM1", 11);
    m_nSymbolMainSub = WindowProfileInt(L"COMSYM2", 12);
    m_bTurn = WindowProfileInt(L"TURN", 1);
    m_nTurnBytes = WindowProfileInt(L"TURNBYTES", 32);
    m_bWordWrap = WindowProfileInt(L"WORDWRAP", 1);

    CString caption;
    GetWindowText(caption);
    SetWindowText(caption + L" " + DrawingPathOf(m_doc));

    // The order must follow CommentTableKind, since the loop index is cast to the kind and also
    // picks the title.
    static const UINT titles[3] = {IDS_TAB_GENERAL_RELAY, IDS_TAB_SPECIAL_RELAY, IDS_TAB_FUNCTION};
    for (int i = 0; i < 3; ++i) {
        CString title;
        title.LoadString(titles[i]);
        // The tab is inserted before its page is created, so a failed page leaves an empty tab and
        // a null slot. The later indices keep matching their kinds.
        m_tab.InsertItem(i, title);
        auto page = std::make_unique<CEditCommentCoilDlg>(static_cast<CommentTableKind>(i), m_doc, &m_tab);
        if (!page->Create(CEditCommentCoilDlg::IDD, &m_tab))
            continue;
        // Only the position is set here. The size waits until the tab control has been laid out
        // below the menu bar.
        page->SetWindowPos(nullptr, kTabPageOrigin.x, kTabPageOrigin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        page->ShowWindow(i == 0 ? SW_SHOW : SW_HIDE);
        m_pages[static_cast<size_t>(i)] = std::move(page);
    }
    // The menu bar took the top of the client area after the controls were
    // placed: the tab control is laid out again below it.
    CRect tabRect;
    m_tab.GetWindowRect(&tabRect);
    ScreenToClient(&tabRect);
    m_tab.MoveWindow(&tabRect);
    // The tab control grows with the window in both directions. Each change of its size comes back
    // as ID_TAB_RESIZED, and that is what resizes the pages.
    SetControlInfo(IDC_TAB, kStretch, kStretch, FALSE);
    // This client size is the reference for all later resizing. A tab client of 600 by 400 gives
    // pages of 596 by 368: 600 - 2 - 2 wide and 400 - 30 - 2 high.
    CRect client;
    m_tab.GetClientRect(&client);
    m_tabClient = client.Size();
    // The pages fill the tab's display area; resizing keeps that margin.
    for (auto& page : m_pages)
        if (page != nullptr)
            page->SetWindowPos(nullptr, 0, 0, m_tabClient.cx - kTabPageOrigin.x - 2,
                               m_tabClient.cy - kTabPageOrigin.y - 2, SWP_NOMOVE | SWP_NOZORDER);
    // The size is read back from the first page as the partner of m_tabClient. OnTabResized relies
    // on the difference between the two, so both must be taken from the same layout.
    if (m_pages[0] != nullptr) {
        CRect page;
        m_pages[0]->GetWindowRect(&page);
        m_pageSize = page.Size();
    }
    // Restoring the place may resize the window, and the pages then follow through OnTabResized.
    // It therefore has to come after both reference sizes are recorded.
    KvRestoreWindowPlace(*this, kWindowSection);
    SelectTab(0);
    return TRUE;
}

void CEditCommentDlg::SelectTab(int index)
{
    // Setting the selection from code sends no TCN_SELCHANGE, so the handler is called by hand. It
    // ignores its first argument, which may be null.
    m_tab.SetCurSel(index);
    LRESULT result = 0;
    OnTabChange(nullptr, &result);
}

CEditCommentCoilDlg* CEditCommentDlg::GetCurrentPage() const
{
    // The result is null when the tab control has no window yet, when no tab is selected (-1), or
    // when the selected page could not be created.
    const int selected = m_tab.GetSafeHwnd() != nullptr ? m_tab.GetCurSel() : -1;
    return selected >= 0 && selected < 3 ? m_pages[static_cast<size_t>(selected)].get() : nullptr;
}

// When no page is selected, any is false and GeneralRelay is returned merely as a filler. Callers
// must test any before they act on the kind.
CommentTableKind CEditCommentDlg::SelectedKind(bool& any) const
{
    const CEditCommentCoilDlg* page = GetCurrentPage();
    any = page != nullptr;
    return page != nullptr ? page->Kind() : CommentTableKind::GeneralRelay;
}

void CEditCommentDlg::OnTabChange(NMHDR*, LRESULT* pResult)
{
    // The notification comes after the selection has changed, so this is already the page to show.
    const CEditCommentCoilDlg* current = GetCurrentPage();
    // Hide first, so the shown page takes the shared comment boxes last.
    for (auto& page : m_pages)
        if (page != nullptr && page.get() != current)
            page->ShowWindow(SW_HIDE);
    for (auto& page : m_pages)
        if (page != nullptr && page.get() == current)
            page->ShowWindow(SW_SHOW);
    *pResult = 0;
}

void CEditCommentDlg::OnTabResized()
{
    if (m_tab.GetSafeHwnd() == nullptr)
        return;
    CRect client;
    m_tab.GetClientRect(&client);
    // The page keeps its initial difference from the tab client. With a starting client width of
    // 600 and page width of 596, a client grown to 700 gives 700 + 596 - 600 = 696.
    const int cx = client.Width() + m_pageSize.cx - m_tabClient.cx;
    const int cy = client.Height() + m_pageSize.cy - m_tabClient.cy;
    for (auto& page : m_pages)
        if (page != nullptr && page->GetSafeHwnd() != nullptr)
            page->SetWindowPos(nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER);
}

// Asks before the grids are refilled from the drawing. If either the general or the function page
// has been modified, the question about losing edits replaces the caller's own. The special-relay
// page is not considered, since neither reading command touches it.
BOOL CEditCommentDlg::AskReadFromDrawing(UINT question)
{
    const CEditCommentCoilDlg* general = Page(CommentTableKind::GeneralRelay);
    const CEditCommentCoilDlg* functions = Page(CommentTableKind::Function);
    const bool modified = (general != nullptr && general->IsModified()) ||
                          (functions != nullptr && functions->IsModified());
    return AfxMessageBox(modified ? IDS_EDIT_RESULT_DELETED_Q : question, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void CEditCommentDlg::OnReadDrawingAddresses()
{
    if (!AskReadFromDrawing(IDS_READ_EXISTING_FROM_DRAWING_Q))
        return;
    CWaitCursor wait;
    // The keep flag is TRUE for general relays here and FALSE in OnReadDrawingAll; the function
    // page is read with FALSE in both.
    if (CEditCommentCoilDlg* general = Page(CommentTableKind::GeneralRelay))
        general->ReadFromDrawing(TRUE);
    if (CEditCommentCoilDlg* functions = Page(CommentTableKind::Function))
        functions->ReadFromDrawing(FALSE);
}

void CEditCommentDlg::OnReadDrawingAll()
{
    bool any = false;
    // SelectedKind fills in any, so its call has to stand left of the test. With no page selected
    // the returned GeneralRelay passes the first half and !any stops the command.
    if (SelectedKind(any) == CommentTableKind::SpecialRelay || !any)
        return;
    if (!AskReadFromDrawing(IDS_READ_ALL_FROM_DRAWING_Q))
        return;
    CWaitCursor wait;
    for (CommentTableKind kind : {CommentTableKind::GeneralRelay, CommentTableKind::Function})
        if (CEditCommentCoilDlg* page = Page(kind))
            page->ReadFromDrawing(FALSE);
}

// Serves all four relay file commands. The page itself refuses those that do not suit its kind.
void CEditCommentDlg::OnRelayFile(UINT id)
{
    if (CEditCommentCoilDlg* page = GetCurrentPage())
        page->RunRelayFileCommand(id);
}

// Ending the modal loop is enough here: the tables are written when OnDestroy takes the pages
// down.
void CEditCommentDlg::OnClose() { EndDialog(0); }

void CEditCommentDlg::OnUndo()
{
    // Undo and redo go to the page, which has its own handlers for them, while the clipboard
    // commands below go straight to the grid.
    if (CEditCommentCoilDlg* page = GetCurrentPage())
        page->SendMessage(WM_COMMAND, ID_UNDO);
}

void CEditCommentDlg::OnRedo()
{
    if (CEditCommentCoilDlg* page = GetCurrentPage())
        page->SendMessage(WM_COMMAND, ID_REDO);
}

void CEditCommentDlg::OnGridCommand(UINT id)
{
    if (CEditCommentCoilDlg* page = GetCurrentPage())
        page->m_grid.SendMessage(WM_COMMAND, id);
}

void CEditCommentDlg::OnDeleteLine()
{
    // Sent as a command so that it takes the same path through the page's message map as its own
    // Delete Line entry.
    if (CEditCommentCoilDlg* page = GetCurrentPage())
        page->SendMessage(WM_COMMAND, CEditCommentCoilDlg::ID_DELETE_LINE);
}

void CEditCommentDlg::OnAllocateAddresses()
{
    CEditCommentCoilDlg* page = GetCurrentPage();
    if (page == nullptr || page->Kind() != CommentTableKind::GeneralRelay)
        return;
    CEditCommentAutoAddressDialog dialog(this);
    dialog.ReadSettings();
    if (dialog.DoModal() != IDOK)
        return;
    // The front, centre and rear parts are passed by reference and come back as they stand after
    // the last address generated. Settings are therefore written after this call, so that the
    // advanced parts are what the dialog hands over for storing; writing them earlier would keep
    // the starting values.
    page->AssignAddresses(dialog.m_strFront, dialog.m_nFrontMode, dialog.m_strCentre, dialog.m_nCentreMode,
                          dialog.m_strRear, dialog.m_nRearMode, dialog.m_strDelimiter1, dialog.m_strDelimiter2,
                          dialog.m_nLineFeed);
    dialog.WriteSettings();
}

void CEditCommentDlg::OnSubsFromDictionary()
{
    if (CEditCommentCoilDlg* page = GetCurrentPage())
        page->SetSubCommentsFromDictionary();
}

void CEditCommentDlg::OnSwapComments()
{
    if (CEditCommentCoilDlg* page = GetCurrentPage())
        page->SwapMainAndSubComment();
}

void CEditCommentDlg::OnSwapAddressFunction()
{
    if (CEditCommentCoilDlg* page = GetCurrentPage())
        page->SwapAddressAndFunctionCode();
}

void CEditCommentDlg::OnAddToDictionary()
{
    CEditCommentCoilDlg* page = GetCurrentPage();
    if (page == nullptr)
        return;
    // The question names the dictionary file in use, so the user can see which one would receive
    // the pairs before agreeing.
    CString question, present;
    question.LoadString(IDS_ADD_TO_DICTIONARY_Q);
    present.LoadString(IDS_PRESENT_DICTIONARY);
    question += L"\n\n\n" + present + L"  \"" + g_LangDicPath + L"\"";
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    page->AddCommentSetsToDictionary();
}

// Packs the request into one message: the tables in the low word of wParam, the comment mode in
// the high word, the mark mode in lParam. Comment mode 2 thus adds 131072 to the tables value,
// which must stay below 65536 to leave the mode intact. SendMessage returns only after the
// receiver is done, so the wait cursor lasts for the whole run and repeated calls follow one
// another.
void CEditCommentDlg::SendDevelopment(int tables, int commentMode, int markMode)
{
    CWaitCursor wait;
    CWnd* frame = m_pDevelopTarget != nullptr ? m_pDevelopTarget : AfxGetMainWnd();
    // An explicitly set target goes before the main window. The dialog never sends the request to
    // itself, even if it is the main window.
    if (frame != nullptr && frame != this)
        frame->SendMessage(kMsgExpandComments, static_cast<WPARAM>(tables + 65536 * commentMode),
                           static_cast<LPARAM>(markMode));
}

// TRUE means the general page exists and its grid reports no duplicate pairs. Callers depend on
// the first half as well: they use the general page afterwards without another null test.
BOOL CEditCommentDlg::CheckDevelopmentPairs()
{
    CEditCommentCoilDlg* general = Page(CommentTableKind::GeneralRelay);
    if (general == nullptr)
        return FALSE;
    // Function code is the key, device code its prefix; soft coils (" R")
    // stand apart.
    return general->m_grid.CheckDuplicatePairs(2, 3, 1, FALSE) == 0;
}

void CEditCommentDlg::DevelopComments(int mode)
{
    bool any = false;
    if (SelectedKind(any) == CommentTableKind::SpecialRelay || !any)
        return;
    // The user confirms before anything is saved or sent, so Cancel leaves files and drawing as
    // they were.
    CExpCommentWarnDialog warn(this);
    warn.m_nMode = mode;
    if (warn.DoModal() != IDOK)
        return;
    // Both tables are saved before the request goes out, because the message carries only mode
    // numbers and no rows. Edits still held in the grids would otherwise not be available in the
    // files.
    if (CEditCommentCoilDlg* general = Page(CommentTableKind::GeneralRelay))
        general->SaveCommentTableFile();
    if (CEditCommentCoilDlg* functions = Page(CommentTableKind::Function))
        functions->SaveFunctionTableFile();
    SendDevelopment(kTablesGeneralAndFunctions, mode, 0);
}

void CEditCommentDlg::OnDevelopMain() { DevelopComments(0); }

void CEditCommentDlg::OnDevelopMainSub() { DevelopComments(1); }

void CEditCommentDlg::OnDevelopSetting()
{
    // Develop Comments stores its line-break choice itself: show that one,
    // so OK here does not write an older choice over it.
    m_bTurn = WindowProfileInt(L"TURN", m_bTurn);
    // The present member serves as the fallback, so a key that was never stored leaves the current
    // choice standing.
    m_nTurnBytes = WindowProfileInt(L"TURNBYTES", m_nTurnBytes);
    m_bWordWrap = WindowProfileInt(L"WORDWRAP", m_bWordWrap);
    CExpcomSymnbDlg dialog(this);
    dialog.m_nSymbolMain = m_nSymbolMain;
    dialog.m_nSymbolMainSub = m_nSymbolMainSub;
    dialog.m_bTurn = m_bTurn;
    dialog.m_nTurnBytes = m_nTurnBytes;
    dialog.m_bWordWrap = m_bWordWrap;
    // After Cancel nothing is written, though the members keep the line-break values just read
    // from the profile.
    if (dialog.DoModal() != IDOK)
        return;
    m_nSymbolMain = dialog.m_nSymbolMain;
    m_nSymbolMainSub = dialog.m_nSymbolMainSub;
    m_bTurn = dialog.m_bTurn;
    m_nTurnBytes = dialog.m_nTurnBytes;
    m_bWordWrap = dialog.m_bWordWrap;
    WriteWindowInt(L"COMSYM1", m_nSymbolMain);
    WriteWindowInt(L"COMSYM2", m_nSymbolMainSub);
    WriteWindowInt(L"TURN", m_bTurn);
    WriteWindowInt(L"TURNBYTES", m_nTurnBytes);
    WriteWindowInt(L"WORDWRAP", m_bWordWrap);
}

void CEditCommentDlg::OnDevelopFunctionCodes()
{
    bool any = false;
    // The tests run from left to right, so the duplicate check starts only when the general-relay
    // page is the selected one.
    if (SelectedKind(any) != CommentTableKind::GeneralRelay || !any || !CheckDevelopmentPairs())
        return;
    if (AfxMessageBox(IDS_DEVELOP_FUNCTION_CODES_Q, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Page(CommentTableKind::GeneralRelay)->SaveCommentTableFile();
    // Function codes and addresses are developed by the same request with the general table and
    // comment mode 2. They differ in the last argument alone, 1 here and 2 for addresses.
    SendDevelopment(kTablesGeneral, 2, 1);
}

void CEditCommentDlg::OnDevelopAddresses()
{
    bool any = false;
    if (SelectedKind(any) != CommentTableKind::GeneralRelay || !any || !CheckDevelopmentPairs())
        return;
    if (AfxMessageBox(IDS_DEVELOP_ADDRESSES_Q, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    Page(CommentTableKind::GeneralRelay)->SaveCommentTableFile();
    SendDevelopment(kTablesGeneral, 2, 2);
}

void CEditCommentDlg::OnCompoundDevelop()
{
    bool any = false;
    // Duplicates are ruled out before the dialog opens, so the user does not choose settings for a
    // run that could not start.
    if (SelectedKind(any) != CommentTableKind::GeneralRelay || !any || !CheckDevelopmentPairs())
        return;
    CEditCommentExpDialog dialog(this);
    if (dialog.DoModal() != IDOK)
        return;
    Page(CommentTableKind::GeneralRelay)->SaveCommentTableFile();
    // Twice with the same values: the second run finds the comment symbols
    // the first placed and only updates them, so nothing is placed twice.
    for (int run = 0; run < 2; ++run)
        SendDevelopment(kTablesGeneralAndFunctions, dialog.CommentMode(), dialog.MarkMode());
}

void CEditCommentDlg::OnHelpTopic()
{
    // 0x10000 is the base MFC adds to a command id to form its help context.
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x10000 + 33294);
}

void CEditCommentDlg::OnDestroy()
{
    // The place is saved first, while the window still has its position and size.
    KvSaveWindowPlace(*this, kWindowSection);
    // The pages write their tables as they go.
    for (auto& page : m_pages)
        if (page != nullptr && page->GetSafeHwnd() != nullptr)
            page->DestroyWindow();
    // Windows destroys a menu together with the window it is attached to. Detaching it first
    // leaves m_menu as the sole owner, so the handle is destroyed once.
    SetMenu(nullptr);
    m_menu.DestroyMenu();
    CResizingDialog::OnDestroy();
}

// ---- menu state ----

void CEditCommentDlg::OnUpdateAlways(CCmdUI* pCmdUI) { pCmdUI->Enable(TRUE); }

// Enabled on the same condition that OnReadDrawingAll and DevelopComments test again for
// themselves.
void CEditCommentDlg::OnUpdateGeneralOrFunction(CCmdUI* pCmdUI)
{
    bool any = false;
    const CommentTableKind kind = SelectedKind(any);
    pCmdUI->Enable(any && kind != CommentTableKind::SpecialRelay);
}

void CEditCommentDlg::OnUpdateGeneral(CCmdUI* pCmdUI)
{
    bool any = false;
    const CommentTableKind kind = SelectedKind(any);
    pCmdUI->Enable(any && kind == CommentTableKind::GeneralRelay);
}

void CEditCommentDlg::OnUpdateSpecial(CCmdUI* pCmdUI)
{
    bool any = false;
    const CommentTableKind kind = SelectedKind(any);
    pCmdUI->Enable(any && kind == CommentTableKind::SpecialRelay);
}

void CEditCommentDlg::OnUpdateUndo(CCmdUI* pCmdUI)
{
    const CEditCommentCoilDlg* page = GetCurrentPage();
    pCmdUI->Enable(page != nullptr && page->m_grid.CanUndo());
}

void CEditCommentDlg::OnUpdateRedo(CCmdUI* pCmdUI)
{
    const CEditCommentCoilDlg* page = GetCurrentPage();
    pCmdUI->Enable(page != nullptr && page->m_grid.CanRedo());
}

void CEditCommentDlg::OnUpdateSelection(CCmdUI* pCmdUI)
{
    const CEditCommentCoilDlg* page = GetCurrentPage();
    // A selection shape of 0 means that nothing is selected, which leaves cut, copy and delete
    // without a target.
    pCmdUI->Enable(page != nullptr && page->m_grid.GetSelectionShape() != 0);
}

void CEditCommentDlg::OnUpdatePaste(CCmdUI* pCmdUI)
{
    CEditCommentCoilDlg* page = GetCurrentPage();
    // Pasting needs a selected target as well as Unicode text on the clipboard; other clipboard
    // formats do not enable it.
    pCmdUI->Enable(page != nullptr && page->m_grid.GetSelectionShape() != 0 && ::IsClipboardFormatAvailable(CF_UNICODETEXT));
}

void CEditCommentDlg::OnUpdateWholeRows(CCmdUI* pCmdUI)
{
    const CEditCommentCoilDlg* page = GetCurrentPage();
    // Shape 3 stands for a selection of whole rows.
    pCmdUI->Enable(page != nullptr && page->m_grid.GetSelectionShape() == 3);
}

void CEditCommentDlg::OnUpdateAllocate(CCmdUI* pCmdUI)
{
    const CEditCommentCoilDlg* page = GetCurrentPage();
    // Both conditions matter: OnAllocateAddresses turns away other kinds of page, and
    // AssignAddresses refuses a selection that is not made of whole rows.
    pCmdUI->Enable(page != nullptr && page->Kind() == CommentTableKind::GeneralRelay &&
                   page->m_grid.GetSelectionShape() == 3);
}

// ---- the document's command ----

void KvRunEditComment(CLentraxDoc& doc, CWnd* parent)
{
    {
        // The inner block ends the life of the dialog and its pages before the document is
        // reloaded, so their tables have been written by then. The result of DoModal is not
        // needed, because the pages write however the window was closed.
        CEditCommentDlg dialog(doc, parent);
        dialog.DoModal();
    }
    // The drawing's comment data follows what the pages wrote.
    LoadContactCommentMap(doc, nullptr);
    // Emptied before the table is loaded again, so that no entries from before the edit remain in
    // it.
    doc.m_strMissingCoils.Empty();
    doc.LoadCommentTable(DrawingPathOf(doc));
    // Saved last, once the document holds the reloaded comment data.
    SaveSrcFile(doc);
}
