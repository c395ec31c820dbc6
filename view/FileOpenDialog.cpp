// The file-open dialog with preview: file-kind marks, what a selected file
// lists, and the panel's layout and list handling.

#include "view/FileOpenDialog.h"
#include "symbols/SymbolWnd.h"

#include "common/AppShell.h"

#include "document/DrawingPageList.h"
#include "document/PageList.h"
#include "document/RefManager.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/File.h"
#include "platform/win/ClientDC.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "symbols/SymbolLibraryIndex.h"
#include "view/PagePreview.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr UINT kNumberHeading = 24771;
constexpr UINT kNameHeading = 24214;
constexpr UINT kDrawingNameHeading = 24792;
constexpr int kDrawingListMode = 7;
constexpr DWORD kListStyle = 0x50810005;  // child, visible, border, report, single selection, selection always shown
constexpr int kPictureSize = 160;
// ShowMark walks this list, so a mark that KvFileKindMark can return has to be in it to be shown
// at all.
const UINT kMarks[] = {IDC_MARK_OLD_FORMAT, IDC_MARK_CLIP, IDC_MARK_V71, IDC_MARK_OTHER};

// The length is tested first: a head shorter than 4 bytes matches no tag, and its unread bytes are
// not looked at.
bool HeadIs(const BYTE* head, int length, const char* tag)
{
    return length >= 4 && std::memcmp(head, tag, 4) == 0;
}

bool HeadIsAny(const BYTE* head, int length, std::initializer_list<const char*> tags)
{
    for (const char* t : tags)
        if (HeadIs(head, length, t))
            return true;
    return false;
}

CString PreviewText(UINT id, const wchar_t* fallback)
{
    CString text;
    if (!text.LoadString(id))
        text = fallback;
    return text;
}

bool ExtensionIn(const CString& ext, std::initializer_list<const wchar_t*> list)
{
    for (const wchar_t* e : list)
        if (ext.CompareNoCase(e) == 0)
            return true;
    return false;
}

} // namespace

// Unknown or short heads get 1, the same code as #V70, so this answer alone cannot tell the two
// apart.
int KvDrawingFileTag(const BYTE* head, int length)
{
    struct Tag {
        const char* text;
        int code;
    };
    static const Tag tags[] = {{"#ZMN", 3}, {"#CLP", 6}, {"#CL2", 6}, {"#V50", 2}, {"#C50", 5},
                               {"#V70", 1}, {"#C70", 4}, {"#V71", 7}, {"#C71", 8}};
    for (const Tag& t : tags)
        if (HeadIs(head, length, t.text))
            return t.code;
    return 1;
}

UINT KvFileKindMark(const BYTE* head, int length)
{
    if (HeadIsAny(head, length, {"#ZMN", "#FMT", "#SMB"}))
        return IDC_MARK_OLD_FORMAT;
    if (HeadIsAny(head, length, {"#CLP", "#CL2", "#C50", "#C70", "#C71"}))
        return IDC_MARK_CLIP;
    if (HeadIs(head, length, "#V71"))
        return IDC_MARK_V71;
    return IDC_MARK_OTHER;
}

// A file that cannot be opened or read gets the default mark. When Read throws, got is still 0, so
// the length test in HeadIs rejects the head.
UINT KvFileKindMarkOf(const CString& path)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return IDC_MARK_OTHER;
    BYTE head[4] = {};
    UINT got = 0;
    try {
        got = file.Read(head, 4);
    } catch (CException* e) {
        e->Delete();
    }
    return KvFileKindMark(head, static_cast<int>(got));
}

KvPreviewListing KvPreviewListingOf(const CString& path)
{
    const int dot = path.ReverseFind(L'.');
    // A dot before the last separator belongs to a folder: in a.b\plan it starts no extension.
    // With no separator at all slash is -1 and any dot counts.
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    if (dot < 0 || dot < slash)
        return KvPreviewListing::Other;
    const CString ext = path.Mid(dot + 1);
    if (ExtensionIn(ext, {L"ZMN", L"PDN", L"ZMW", L"ZMX", L"PDG", L"CLP", L"PDW"}))
        return KvPreviewListing::Drawing;
    if (ExtensionIn(ext, {L"FMW", L"FTW", L"FMT"}))
        return KvPreviewListing::Format;
    if (ExtensionIn(ext, {L"SMW", L"STW", L"SMB"}))
        return KvPreviewListing::Symbols;
    if (ExtensionIn(ext, {L"SSW", L"SSG"}))
        return KvPreviewListing::SignSymbols;
    return KvPreviewListing::Other;
}

// The three cases are separate formulas, each cut to an integer: 1.0 gives 328, 1.25 gives 375 *
// 1.25 = 468 and 1.5 gives 328 * 1.5 * 1.25 = 615.
int KvPreviewListWidth(double scale)
{
    if (scale == 1.0)
        return static_cast<int>(328 * scale);
    if (scale == 1.25)
        return static_cast<int>(375 * scale);
    return static_cast<int>(328 * scale * 1.25);
}

// opened tells a file that could not be opened from a library with nothing to list; FillSymbols
// shows an error only for the first. The file stays open through the loop since the names are read
// from it one by one, and a number whose name cannot be read is left out.
void KvListLibrarySymbols(const CString& path, bool sign, std::vector<std::pair<int, CString>>& rows, bool& opened)
{
    rows.clear();
    CFile file;
    opened = file.Open(path, CFile::modeRead | CFile::shareDenyNone) != FALSE;
    if (!opened)
        return;
    CSymbolLibraryIndex index;
    if (!index.Read(file, sign))
        return;
    for (int n = 1; n <= CSymbolLibraryIndex::kHighestNumber; ++n) {
        CString name;
        if (index.Exists(n) && index.ReadName(file, n, name))
            rows.emplace_back(n, name);
    }
}

// ---- the panel ----

BEGIN_MESSAGE_MAP(CPreviewFilePanel, CDialog)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

BOOL CPreviewFilePanel::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // Both commands are posted, by OnListDoubleClick and OnNotify, so they run after the list has
    // finished with its own notification.
    switch (LOWORD(wParam)) {
    case ID_PREVIEW_OPEN_AT_PAGE:
        m_owner.OpenAtChosenPage();
        return TRUE;
    case ID_PREVIEW_KEY_CHOICE:
        m_owner.OnChooseRow();
        return TRUE;
    default:
        return CDialog::OnCommand(wParam, lParam);
    }
}

BOOL CPreviewFilePanel::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header != nullptr && header->idFrom == IDC_PREVIEW_LIST) {
        switch (header->code) {
        case NM_CLICK:
            m_owner.OnChooseRow();
            return TRUE;
        case NM_DBLCLK:
            m_owner.OnListDoubleClick();
            return TRUE;
        case LVN_KEYDOWN:
            // The key moves the selection first; the row is read afterwards.
            PostMessage(WM_COMMAND, ID_PREVIEW_KEY_CHOICE, 0);
            return FALSE;
        default:
            break;
        }
    }
    return CDialog::OnNotify(wParam, lParam, pResult);
}

// Can arrive while Create is still running, before the list exists; OnPanelSize checks for that.
void CPreviewFilePanel::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    m_owner.OnPanelSize(cx, cy);
}

// WM_DESTROY reaches the panel before its children are destroyed, so OnPanelDestroy can still take
// down their windows itself.
void CPreviewFilePanel::OnDestroy()
{
    CDialog::OnDestroy();
    m_owner.OnPanelDestroy();
}

// ---- the dialog ----

IMPLEMENT_DYNAMIC(CPreviewFileDialog, CFileDialog)

CPreviewFileDialog::CPreviewFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                                       DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd)
    : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
{
    m_ofn.Flags |= OFN_ENABLETEMPLATE | OFN_ENABLESIZING;
    m_ofn.hInstance = AfxGetResourceHandle();
    SetTemplate(0, IDD_PREVIEW_FILE_PANEL);
}

// Destroying the panel window already runs OnPanelDestroy through WM_DESTROY; the second call
// covers a panel whose window was gone or never made, and otherwise finds null pointers. The panel
// object is deleted only afterwards, because its own handlers run during DestroyWindow.
CPreviewFileDialog::~CPreviewFileDialog()
{
    if (m_pPanel != nullptr && m_pPanel->GetSafeHwnd() != nullptr)
        m_pPanel->DestroyWindow();
    OnPanelDestroy();
    delete m_pPanel;
}

// The listed file comes first, because m_nSelected was chosen from that file's list; the path last
// announced and the dialog's own path serve when nothing is listed.
CString CPreviewFileDialog::GetSelectedPath() const
{
    if (!m_strListedPath.IsEmpty())
        return m_strListedPath;
    return m_strPath.IsEmpty() ? GetPathName() : m_strPath;
}

BOOL CPreviewFileDialog::OnInitDone(CWnd* host, double scale)
{
    if (m_pPanel != nullptr)
        return FALSE;
    m_pPanel = new CPreviewFilePanel(*this);
    if (!m_pPanel->Create(IDD_PREVIEW_FILE_PANEL, host)) {
        delete m_pPanel;
        m_pPanel = nullptr;
        return FALSE;
    }
    CRect hostClient;
    host->GetClientRect(&hostClient);
    if (hostClient.IsRectEmpty()) {
        // The panel's width, and room for the picture under the name line.
        CRect own;
        m_pPanel->GetWindowRect(&own);
        host->SetWindowPos(nullptr, 0, 0, own.Width(), kPictureSize + 60, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        host->GetClientRect(&hostClient);
    }
    m_pPanel->MoveWindow(0, 0, hostClient.Width(), hostClient.Height());
    m_pPanel->ShowWindow(SW_SHOW);
    CRect client;
    m_pPanel->GetClientRect(&client);
    CRect anchor;
    if (CWnd* group = m_pPanel->GetDlgItem(IDC_PREVIEW_ANCHOR)) {
        group->GetWindowRect(&anchor);
        m_pPanel->ScreenToClient(&anchor);
    }
    const int top = anchor.bottom + 18;
    CRect list(anchor.left, top, anchor.left + KvPreviewListWidth(scale), top + client.Height() - 42);
    // Kept for OnPanelSize, which changes the height of the list but not its width.
    m_nListWidth = list.Width();
    m_nListHeight = list.Height();
    m_nHeightRest = client.Height() - m_nListHeight;

    m_pList = new CPageList;
    m_pList->Create(kListStyle, list, m_pPanel, IDC_PREVIEW_LIST);
    m_pList->SetFont(m_pPanel->GetFont());
    m_pList->Init(&m_pageRecords, kDrawingListMode, FALSE);
    m_pList->ShowWindow(SW_SHOW);
    m_pList->SubclassHeaderCtrl();
    m_bSymbolMode = 0;
    m_bSymbolWndShown = 0;

    m_pPreview = new CPagePreview;
    // A preview that cannot be attached is dropped and left null, which the later steps test for;
    // the list works without it.
    if (m_pPreview->SubclassDlgItem(IDC_PREVIEW_FRAME, m_pPanel)) {
        m_pPreview->SetWindowPos(nullptr, list.right + 3, top, kPictureSize, kPictureSize,
                                 SWP_NOZORDER | SWP_NOACTIVATE);
        m_pPreview->ResetScrollSizes();
        m_pPreview->ShowWindow(SW_SHOW);
    } else {
        delete m_pPreview;
        m_pPreview = nullptr;
    }
    // The symbol picture shares the page picture's place; hidden until a
    // symbol is chosen.
    m_pSymbolWnd = new CSymbolWnd(TRUE);
    if (m_pSymbolWnd->Create(WS_CHILD | WS_VISIBLE, CRect(list.right + 3, top, list.right + 3 + 159, top + 159),
                             m_pPanel, 0)) {
        // A pointer to the member, not a copy: the symbol window sees m_strListedPath change with
        // the file, so the path must be set before a symbol of a new library is drawn.
        m_pSymbolWnd->m_pLibraryName = &m_strListedPath;
        m_pSymbolWnd->ShowWindow(SW_HIDE);
    } else {
        delete m_pSymbolWnd;
        m_pSymbolWnd = nullptr;
    }
    for (UINT mark : kMarks)
        if (CWnd* w = m_pPanel->GetDlgItem(mark)) {
            w->SetWindowPos(nullptr, list.left + 2, top - 14, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            w->ShowWindow(SW_HIDE);
        }
    if (CWnd* line = m_pPanel->GetDlgItem(IDC_PREVIEW_DRAWING_NAME)) {
        // A line of the panel's font high, so that its foot is not cut.
        int height = 18;
        {
            CClientDC dc(line);
            CFont* old = dc.SelectObject(m_pPanel->GetFont());
            TEXTMETRIC tm{};
            if (dc.GetTextMetrics(&tm))
                height = std::max<int>(height, tm.tmHeight);
            dc.SelectObject(old);
        }
        line->SetWindowPos(nullptr, list.left + 17, top - height, anchor.Width(), height, SWP_NOZORDER | SWP_NOACTIVATE);
        line->SetWindowText(L"");
    }
    return TRUE;
}

// Without a host window no panel is made; the other methods then find null pointers and skip their
// drawing.
void CPreviewFileDialog::OnInitDone()
{
    if (CWnd* host = GetPanelHost())
        OnInitDone(host, KvAppShell().GetScreenScale());
}

void CPreviewFileDialog::ShowMark(UINT mark)
{
    if (m_pPanel == nullptr)
        return;
    for (UINT m : kMarks)
        if (CWnd* w = m_pPanel->GetDlgItem(m))
            w->ShowWindow(m == mark ? SW_SHOW : SW_HIDE);
}

void CPreviewFileDialog::SetNameLine(const CString& text)
{
    if (m_pPanel != nullptr)
        if (CWnd* line = m_pPanel->GetDlgItem(IDC_PREVIEW_DRAWING_NAME))
            line->SetWindowText(text);
}

void CPreviewFileDialog::DeletePageRecords()
{
    while (!m_pageRecords.IsEmpty())
        delete m_pageRecords.RemoveHead();
}

// DeleteColumn fails once no column is left, which ends the loop; Init then puts the page columns
// back.
void CPreviewFileDialog::SetPageColumns()
{
    if (m_pList == nullptr)
        return;
    while (m_pList->DeleteColumn(0)) {
    }
    m_pList->Init(&m_pageRecords, kDrawingListMode, FALSE);
}

void CPreviewFileDialog::OnFileNameChange(const CString& path)
{
    m_strPath = path;
    // The same file announced again keeps its rows, selection and picture; only the name line is
    // cleared.
    if (path.CompareNoCase(m_strListedPath) == 0 && !m_strListedPath.IsEmpty()) {
        SetNameLine(L"");
        return;
    }
    ShowMark(KvFileKindMarkOf(path));
    // Emptied until the new file has been read, so a drawing that fails to read is not taken as
    // listed and is tried again when next announced.
    m_strListedPath.Empty();
    m_nSelected = 0;
    if (m_pPreview != nullptr && !m_bSymbolMode) {
        m_pPreview->m_bPreviewContent = 0;
        // Forgotten too, or the same page chosen again would stay blank.
        m_pPreview->m_strPath.Empty();
        m_pPreview->m_nPreviewPage = 0;
        m_pPreview->Invalidate(TRUE);
    }
    DeletePageRecords();
    if (m_pList != nullptr)
        m_pList->DeleteAllItems();

    switch (KvPreviewListingOf(path)) {
    // A format has no pages to choose from, so it is drawn at once and m_strListedPath stays
    // empty.
    case KvPreviewListing::Format:
        ShowSymbolPicture(false);
        if (m_pPreview != nullptr) {
            m_bSymbolWndShown = 0;
            CWaitCursor wait;
            m_pPreview->SetDocumentKind(3);
            m_pPreview->SetFormat(path);
        }
        SetNameLine(L"");
        return;
    case KvPreviewListing::Symbols:
        FillSymbols(path, false);
        if (m_pSymbolWnd != nullptr)
            m_pSymbolWnd->m_bSignSymbol = 0;
        SetNameLine(L"");
        return;
    case KvPreviewListing::SignSymbols:
        FillSymbols(path, true);
        if (m_pSymbolWnd != nullptr)
            m_pSymbolWnd->m_bSignSymbol = 1;
        SetNameLine(L"");
        return;
    case KvPreviewListing::Other:
        SetNameLine(L"");
        return;
    case KvPreviewListing::Drawing:
        break;
    }
    CString name;
    int read = 0;
    {
        CWaitCursor wait;
        read = ReadDrawingPageList(path, m_pageRecords, &name);
    }
    if (!read)
        return;
    CString line;
    line.Format(L"%s : %s", PreviewText(kDrawingNameHeading, L"Drawing name").GetString(),
                name.IsEmpty() ? L" " : name.GetString());
    SetNameLine(line);
    m_strListedPath = path;
    // After a symbol library the list still has the number and name columns, so the page columns
    // must return before FillList.
    if (m_bSymbolMode) {
        SetPageColumns();
        m_bSymbolMode = 0;
    }
    if (m_pList != nullptr) {
        m_pList->SetPageEntries(&m_pageRecords);
        m_pList->FillList();
    }
}

// Switches the list from pages to symbols. The columns are replaced only on coming from page mode;
// a second library in a row keeps them and just gets new rows.
void CPreviewFileDialog::FillSymbols(const CString& path, bool sign)
{
    if (m_pList != nullptr && !m_bSymbolMode) {
        while (m_pList->DeleteColumn(0)) {
        }
        m_pList->InsertColumn(0, PreviewText(kNumberHeading, L"Number"), LVCFMT_LEFT, 55);
        m_pList->InsertColumn(1, PreviewText(kNameHeading, L"Name"), LVCFMT_LEFT, 228);
    }
    // Set before the file is opened, unlike for a drawing: the same path announced again returns
    // early in OnFileNameChange and shows no second message.
    m_strListedPath = path;
    std::vector<std::pair<int, CString>> rows;
    bool opened = false;
    KvListLibrarySymbols(path, sign, rows, opened);
    if (!opened) {
        // The file's own error, in the class library's words.
        CFile file;
        // KvListLibrarySymbols reports only that the open failed, so it is tried once more to
        // learn the reason; if it works this time, no message appears.
        CFileException error;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
            wchar_t text[512] = {};
            if (!error.GetErrorMessage(text, 512) || text[0] == L'\0')
                error.m_strFileName = path;
            AfxMessageBox(text[0] != L'\0' ? text : path.GetString(), MB_ICONEXCLAMATION);
        }
        return;
    }
    if (m_pList != nullptr) {
        for (const auto& [number, name] : rows) {
            CString text;
            text.Format(L"%d", number);
            const int row = m_pList->InsertItem(m_pList->GetItemCount(), text);
            // The number rides along as item data because rows and numbers differ when a library
            // has gaps: symbols 1, 2 and 5 fill rows 0, 1 and 2.
            m_pList->SetItemData(row, static_cast<DWORD_PTR>(number));
            m_pList->SetItemText(row, 1, name);
        }
    }
    m_bSymbolMode = 1;
}

// Runs for a click and, through a posted command, for a key. The item data is a symbol number or a
// page depending on m_bSymbolMode; with no row selected the earlier choice stands.
void CPreviewFileDialog::OnChooseRow()
{
    if (m_pList == nullptr)
        return;
    const int row = m_pList->GetNextItem(-1, LVNI_SELECTED);
    if (row < 0)
        return;
    m_nSelected = static_cast<int>(m_pList->GetItemData(row));
    if (m_bSymbolMode) {
        ShowSymbolPicture(true);
        if (m_pSymbolWnd != nullptr) {
            m_pSymbolWnd->m_nSymbolNo = m_nSelected;
            m_pSymbolWnd->Invalidate(TRUE);
            m_pSymbolWnd->UpdateWindow();
        }
        return;
    }
    ShowSymbolPicture(false);
    if (m_pPreview != nullptr) {
        CWaitCursor wait;
        m_pPreview->SetDocumentKind(1);
        m_pPreview->SetDrawing(m_strListedPath, m_nSelected);
    }
}

void CPreviewFileDialog::ShowSymbolPicture(bool symbol)
{
    if (m_pSymbolWnd != nullptr)
        m_pSymbolWnd->ShowWindow(symbol ? SW_SHOW : SW_HIDE);
    if (m_pPreview != nullptr)
        m_pPreview->ShowWindow(symbol ? SW_HIDE : SW_SHOW);
    m_bSymbolWndShown = symbol ? 1 : 0;
}

// 0 means no row has been chosen since the file changed. The command is posted because opening
// ends the dialog, which must not happen while the list is still inside its double-click
// notification.
void CPreviewFileDialog::OnListDoubleClick()
{
    if (m_nSelected != 0 && m_pPanel != nullptr)
        m_pPanel->PostMessage(WM_COMMAND, ID_PREVIEW_OPEN_AT_PAGE, 0);
}

// Hands the path to AcceptPath first; EndDialog is the way out only when that answers FALSE and
// the dialog still has a window.
void CPreviewFileDialog::OpenAtChosenPage()
{
    UpdateData(TRUE);
    m_bEnded = TRUE;
    // The running dialog ends with the listed file; the page is m_nSelected.
    if (!AcceptPath(GetSelectedPath()) && GetSafeHwnd() != nullptr)
        EndDialog(IDOK);
}

void CPreviewFileDialog::OnPanelSize(int, int cy)
{
    if (m_pList == nullptr || m_pList->GetSafeHwnd() == nullptr)
        return;
    // Leaves room for a caption, two frames and 15 more: with 23 and 3 from the system, cy = 300
    // gives 300 - 44 = 256. A very low panel would give a negative height, hence the floor of 0
    // below.
    const int height = cy - (::GetSystemMetrics(SM_CYCAPTION) + 2 * ::GetSystemMetrics(SM_CYDLGFRAME) + 15);
    m_pList->SetWindowPos(nullptr, 0, 0, m_nListWidth, std::max(height, 0), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Runs from WM_DESTROY and again from the destructor, so each pointer is set to null once its
// object is gone. The page records go last, after the list that was given them.
void CPreviewFileDialog::OnPanelDestroy()
{
    delete m_pSymbolWnd;
    m_pSymbolWnd = nullptr;
    delete m_pPreview;
    m_pPreview = nullptr;
    if (m_pList != nullptr && m_pList->GetSafeHwnd() != nullptr)
        m_pList->DestroyWindow();
    delete m_pList;
    m_pList = nullptr;
    DeletePageRecords();
}
