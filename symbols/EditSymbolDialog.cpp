/*
 * Rearranges a symbol library through a list with one row per place, next to a second list that
 * serves as a source of copies. A row's tag says which library and number its symbol comes from;
 * dragging, inserting and emptying change rows in memory and leave the file alone. OnOK calls
 * Apply, which follows the tags back to the source files, copies the symbols into a fresh library
 * and swaps it in. Tags refer to libraries by their position in m_Libraries, so those positions
 * must not shift. Export is a separate path that reads names from the file on disk.
 */
#include "symbols/EditSymbolDialog.h"

#include "common/AppShell.h"
#include "common/PathNames.h"
#include "controls/DialogItems.h"
#include "controls/OriginalFileDialog.h"
#include "controls/ProgressDialog.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/ObList.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/DataExchange.h"
#include "platform/win/FileDialog.h"
#include "platform/win/Help.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/SettingsHost.h"
#include "symbols/SymbolLibraryIndex.h"

#include <string>

namespace {
constexpr UINT ES_IDD_EDIT_SYMBOL = 500;
constexpr int ES_IDC_EDIT_LIST = 1812;
constexpr int ES_IDC_REF_LIST = 1813;
constexpr int ES_IDC_EDIT_NAME = 1814;
constexpr int ES_IDC_REF_NAME = 1815;
constexpr int ES_IDC_PREVIEW = 1065;
constexpr int ES_IDC_OPEN_EDIT = 1816;
constexpr int ES_IDC_OPEN_REF = 1818;
constexpr int ES_IDC_EXPORT_EDIT = 1820;
constexpr int ES_IDC_EXPORT_REF = 1821;
constexpr int ES_IDC_HELP = 1388;
// These two command ids are posted by PreTranslateMessage to the dialog itself and come back
// through the message map as OnEditKey and OnRefKey.
constexpr UINT ES_ID_EDIT_KEY = 33795;
constexpr UINT ES_ID_REF_KEY = 33796;
// The edited list receives this id through SetOverWriteConfirmID and the message map ties it to
// OnOverwriteQuestion, so both uses must share the value.
constexpr UINT ES_WM_OVERWRITE = 0x464;
constexpr UINT ES_FM_GETSYMBOLLIBNAME = 0x82DB;
constexpr UINT ES_ID_RELOAD_SYMBOL_BAR = 33500;
constexpr DWORD ES_kHelpTopic = 99033;
constexpr UINT ES_IDS_EMPTY = 24000;
constexpr UINT ES_IDS_NUMBER = 24771;
constexpr UINT ES_IDS_NAME = 24214;
constexpr UINT ES_IDS_READING = 24772;
constexpr UINT ES_IDS_OVERWRITE = 24774;
constexpr UINT ES_IDS_NOT_IN_FOLDER = 24781;
constexpr UINT ES_IDS_IS_EDITED = 24782;
constexpr UINT ES_IDS_IS_REFERENCE = 24783;
constexpr UINT ES_IDS_DISCARD_OPEN = 24784;
constexpr UINT ES_IDS_NO_EMPTY = 24785;
constexpr UINT ES_IDS_DISCARD_CLOSE = 24786;
constexpr UINT ES_IDS_APPLY_ASK = 24789;
constexpr UINT ES_IDS_APPLIED = 24790;
constexpr UINT ES_IDS_CREATE_FAILED = 24284;
constexpr UINT ES_IDS_WRITE_FAILED = 25555;
constexpr UINT ES_IDS_REPLACE_FAILED = 24391;
constexpr UINT ES_IDS_CSV_FILTER = 24734;
constexpr UINT ES_IDS_CSV_TITLE = 25453;
constexpr UINT ES_IDS_CSV_BUTTON = 24667;
constexpr UINT ES_IDS_CSV_PROGRESS = 25454;
constexpr UINT ES_IDS_CSV_DONE = 25455;
constexpr UINT ES_IDS_FILTER = 24778;
constexpr UINT ES_IDS_TITLE = 24780;
// Highest place number. Places count from 1 and rows from 0, so place n sits in row n - 1.
constexpr int ES_kRows = 9999;
constexpr int ES_IDB_OPEN = 742;
constexpr int ES_IDB_CSV = 651;
constexpr UINT ES_IDS_TIP_OPEN_EDIT = 24775;
constexpr UINT ES_IDS_TIP_OPEN_REF = 24777;
constexpr UINT ES_IDS_TIP_CSV = 25452;
// The grey of the button pictures shows the button face.
constexpr COLORREF ES_kButtonGrey = RGB(192, 192, 192);

CString EsText(UINT id)
{
    CString s;
    s.LoadString(id);
    return s;
}

// The list holds bare pointers, so whoever reads symbols into it must delete them. RemoveHead
// takes each pointer out before the delete, which leaves an empty list behind.
void EsFreeEntities(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}

// Folder names compared the way the file system of the program compares
// them: either slash, any letter case, no trailing separator.
CString EsFolderKey(CString folder)
{
    folder.Replace(L'/', L'\\');
    // A loop, because several separators may follow each other: "C:/Lib//" ends up as "c:\lib".
    while (!folder.IsEmpty() && folder[folder.GetLength() - 1] == L'\\')
        folder.Delete(folder.GetLength() - 1);
    folder.MakeLower();
    return folder;
}

// Cuts at the last dot, so "A.B.STL" gives "A.B". The test is dot > 0, which keeps a name whose
// only dot comes first: ".STL" stays as it is.
CString EsBaseName(const CString& path)
{
    CString name = GetFileNameOfPath(path);
    const int dot = name.ReverseFind(L'.');
    return dot > 0 ? name.Left(dot) : name;
}

// A library's header, index and names, read straight from the file.
struct EsLibrary {
    // Stays open after Open until the object goes out of scope, because NameOf fetches each name
    // from it on demand.
    CFile file;
    CSymbolLibraryIndex index;
    bool Open(const CString& path)
    {
        CFileException error;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
            error.ReportError();
            return false;
        }
        return true;
    }
    // The header through the file libraries (it must be a symbol library),
    // then the index itself.
    bool ReadIndex()
    {
        CDLL_Rawfile rw;
        if (rw.SymbolHeaderRead(file) != 1)
            return false;
        try {
            // The header check has already read from the file, so the position is set back before
            // the index is read. MFC throws file exceptions by pointer, hence the Delete; a failed
            // seek counts as an unreadable library.
            file.SeekToBegin();
        } catch (CFileException* e) {
            e->Delete();
            return false;
        }
        return index.Read(file, false);
    }
    // Needs a successful ReadIndex first. An empty place and a name that cannot be read give the
    // same placeholder text, so callers that must know whether a symbol exists ask index.Exists,
    // as ReadLibraryIntoList does for the tag.
    CString NameOf(int number)
    {
        CString name;
        if (!index.Exists(number) || !index.ReadName(file, number, name))
            return EsText(ES_IDS_EMPTY);
        return name;
    }
};
}  // namespace

BEGIN_MESSAGE_MAP(CEditSymbolDialog, CDialog)
    ON_BN_CLICKED(ES_IDC_OPEN_EDIT, OnOpenEdit)
    ON_BN_CLICKED(ES_IDC_OPEN_REF, OnOpenReference)
    ON_BN_CLICKED(ES_IDC_EXPORT_EDIT, OnExportEdit)
    ON_BN_CLICKED(ES_IDC_EXPORT_REF, OnExportReference)
    ON_BN_CLICKED(ES_IDC_HELP, OnHelp)
    ON_COMMAND(CListCtrlEx::kSorted, OnListChanged)
    ON_COMMAND(CListCtrlEx::kDropped, OnListChanged)
    ON_COMMAND(ES_ID_EDIT_KEY, OnEditKey)
    ON_COMMAND(ES_ID_REF_KEY, OnRefKey)
    ON_NOTIFY(NM_CLICK, ES_IDC_EDIT_LIST, OnClickEdit)
    ON_NOTIFY(NM_CLICK, ES_IDC_REF_LIST, OnClickRef)
    ON_MESSAGE(ES_WM_OVERWRITE, OnOverwriteQuestion)
END_MESSAGE_MAP()

CEditSymbolDialog::CEditSymbolDialog(CWnd* parent, KvSymbolFileHost host)
    : CDialog(ES_IDD_EDIT_SYMBOL, parent), m_host(std::move(host))
{
}

CEditSymbolDialog::~CEditSymbolDialog() = default;

void CEditSymbolDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, ES_IDC_EDIT_LIST, m_EditList);
    DDX_Control(pDX, ES_IDC_REF_LIST, m_RefList);
    DDX_Control(pDX, ES_IDC_OPEN_EDIT, m_btnOpenEdit);
    DDX_Control(pDX, ES_IDC_OPEN_REF, m_btnOpenRef);
    DDX_Control(pDX, ES_IDC_EXPORT_EDIT, m_btnExportEdit);
    DDX_Control(pDX, ES_IDC_EXPORT_REF, m_btnExportRef);
}

CString CEditSymbolDialog::LibraryPath(const CString& name) const
{
    // The dialog lists only "STL" files of the symbol folder.
    CString path;
    path.Format(L"%s\\%s.STL", KvSymbolFolderOf(m_host).GetString(), name.GetString());
    return path;
}

// The result goes into row tags, so names are appended and not removed or reordered. The
// comparison ignores case: "abc" after "ABC" gets the same index, and the spelling stored first
// remains.
int CEditSymbolDialog::FindOrAddLibrary(const CString& name)
{
    for (INT_PTR i = 0; i < m_Libraries.GetSize(); ++i)
        if (m_Libraries[i].CompareNoCase(name) == 0)
            return static_cast<int>(i);
    return static_cast<int>(m_Libraries.Add(name));
}

void CEditSymbolDialog::SetupList(CListCtrlEx& list)
{
    list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    // The columns grow with the screen's scale, as the dialog's font does.
    const double scale = KvAppShell().GetScreenScale() > 0 ? KvAppShell().GetScreenScale() : 1.0;
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    // 54 and 212 are the widths at scale 1.0; at 1.5 they become 81 and 318. The cast drops
    // fractions.
    list.AddColumn(EsText(ES_IDS_NUMBER), 0, -1, mask, LVCFMT_RIGHT, static_cast<int>(54 * scale));
    list.AddColumn(EsText(ES_IDS_NAME), 1, -1, mask, LVCFMT_LEFT, static_cast<int>(212 * scale));
    list.OleDragDropInitialize();
    // Rows are coloured by their tag against the list's own library:
    // copied from another library, moved within it, or empty.
    list.SetHighlightType(1);
    list.m_bGroupMarks = TRUE;
}

BOOL CEditSymbolDialog::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the lists and buttons to their controls.
    // The setup below depends on that and cannot move above it.
    CDialog::OnInitDialog();
    SetupList(m_EditList);
    SetupList(m_RefList);
    const struct {
        CButtonST& button;
        int bitmap;
        UINT tip;
    } buttons[] = {{m_btnOpenEdit, ES_IDB_OPEN, ES_IDS_TIP_OPEN_EDIT},
                   {m_btnOpenRef, ES_IDB_OPEN, ES_IDS_TIP_OPEN_REF},
                   {m_btnExportEdit, ES_IDB_CSV, ES_IDS_TIP_CSV},
                   {m_btnExportRef, ES_IDB_CSV, ES_IDS_TIP_CSV}};
    for (const auto& b : buttons) {
        b.button.SetBitmaps(b.bitmap, ES_kButtonGrey);
        b.button.SetTooltipText(static_cast<int>(b.tip));
    }
    // Own rows move; reference rows come over as copies that write over
    // the rows they land on, after the question 0x464.
    m_EditList.EnableDrag(2, CListCtrlEx::kDropMove, CListCtrlEx::kDropCopy | CListCtrlEx::kDropOverwrite);
    m_EditList.SetOverWriteConfirmID(ES_WM_OVERWRITE);
    m_RefList.EnableDrag(2, 0, 0);
    m_RefList.m_bDeleteMoved = FALSE;
    if (CWnd* frame = GetDlgItem(ES_IDC_PREVIEW)) {
        // The preview takes over the rectangle of a placeholder control. GetWindowRect gives
        // screen coordinates while a child window is placed in client ones, hence the conversion.
        // Its id is 1065 + 1000 = 2065, so it does not clash with the placeholder's.
        CRect r;
        frame->GetWindowRect(&r);
        ScreenToClient(&r);
        // The preview gets the address of the string, not a copy. ShowPreview can therefore change
        // m_strPreviewName and just ask for a repaint.
        m_Preview.m_pLibraryName = &m_strPreviewName;
        m_Preview.Create(WS_CHILD | WS_VISIBLE, r, this, ES_IDC_PREVIEW + 1000);
    }
    // No reference library is open yet; OnOpenReference enables the button after a successful
    // read.
    KvEnableDlgItem(this, ES_IDC_EXPORT_REF, FALSE);
    if (!m_strEditName.IsEmpty()) {
        const int lib = FindOrAddLibrary(m_strEditName);
        std::vector<BYTE> index;
        if (ReadLibraryIntoList(m_strEditName, m_EditList, index)) {
            m_EditIndex = std::move(index);
            // Set only after the read succeeded. As long as it is -1, InsertEmpty, Apply and OnOK
            // return at once and UpdateButtons keeps OK disabled.
            m_nEditLib = lib;
            SetDlgItemText(ES_IDC_EDIT_NAME, m_strEditName);
        } else {
            // An unreadable library counts as none handed over. With the name cleared,
            // ChooseLibrary has nothing to compare with and Export returns at once.
            m_strEditName.Empty();
            KvEnableDlgItem(this, ES_IDC_EXPORT_EDIT, FALSE);
        }
    } else if (CWnd* b = GetDlgItem(ES_IDC_EXPORT_EDIT)) {
        b->EnableWindow(FALSE);
    }
    UpdateButtons();
    return TRUE;
}

// Opening the file and reading the index come before the first change to the list, which is what
// keeps the old rows on failure. From DeleteAllItems on there is no failing exit. A caller may
// therefore update its own members after a true result and leave them alone otherwise.
bool CEditSymbolDialog::ReadLibraryIntoList(const CString& name, CListCtrlEx& list, std::vector<BYTE>& index)
{
    EsLibrary library;
    if (!library.Open(LibraryPath(name)))
        return false;
    const int lib = FindOrAddLibrary(name);
    CWaitCursor wait;
    if (!library.ReadIndex())
        return false;
    // Drawing is off while the 9999 rows go in. It has to be switched on again before returning,
    // or the list would not show its new content.
    list.SetRedraw(FALSE);
    list.DeleteAllItems();
    list.SetModified(FALSE);
    // The same index goes into the tags below, so freshly read rows count as the list's own.
    list.m_nGroupKey = lib;
    CProgressDialog progress;
    const bool shown = progress.Create(this) != FALSE;
    if (shown) {
        progress.HideCancelButton();
        progress.SetRange(0, ES_kRows);
        progress.SetStep(1);
        progress.SetStatus(EsText(ES_IDS_READING));
    }
    for (int n = 1; n <= ES_kRows; ++n) {
        if (shown && n % 100 == 0)
            progress.SetPos(n);
        CString number;
        number.Format(L"%d", n);
        const int row = list.InsertItem(n - 1, number);
        list.SetItemText(row, 1, library.NameOf(n));
        // The tag keeps the symbol's origin when the row moves later, which is how Apply finds it
        // again. Library index 2, number 5 and a present symbol give 5 << 16 | 2 << 1 | 1 =
        // 0x00050005.
        list.SetItemData(row, MakeTag(lib, n, library.index.Exists(n)));
    }
    if (shown)
        progress.DestroyWindow();
    list.SetRedraw(TRUE);
    list.Invalidate();
    index = library.index.m_Index;
    return true;
}

void CEditSymbolDialog::UpdateButtons()
{
    // OK needs an open library and a changed list, so code that sets the modified flag or
    // m_nEditLib calls this afterwards. Drops and sorts arrive here through OnListChanged.
    KvEnableDlgItem(this, IDOK, m_EditList.IsModified() && m_nEditLib >= 0);
}

void CEditSymbolDialog::OnListChanged() { UpdateButtons(); }

// Repeats the file dialog until a choice passes the checks; each refusal shows its message and
// asks again. An empty result means the user cancelled. For editing, a name without a file is
// accepted and the library created, while a reference has to exist already.
CString CEditSymbolDialog::ChooseLibrary(bool forEdit)
{
    const CString folder = KvSymbolFolderOf(m_host);
    CString filter = EsText(ES_IDS_FILTER), title = EsText(ES_IDS_TITLE);
    for (;;) {
        CFileDialog dialog(TRUE, L"STL", nullptr, OFN_HIDEREADONLY | (forEdit ? 0 : OFN_FILEMUSTEXIST), filter, this);
        // m_ofn stores plain pointers, so title and folder must be variables that outlive DoModal,
        // not temporaries.
        dialog.m_ofn.lpstrTitle = title;
        dialog.m_ofn.lpstrInitialDir = folder;
        if (dialog.DoModal() != IDOK)
            return CString();
        const CString path = dialog.GetPathName();
        const CString name = EsBaseName(path);
        // Only libraries of the symbol folder: the rows name them by name.
        if (EsFolderKey(GetParentFolderOfPath(path)) != EsFolderKey(folder) || !IsValidFileName(name)) {
            AfxMessageBox(ES_IDS_NOT_IN_FOLDER, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // One library may not fill both lists. Case is ignored, as Windows does for file names;
        // the next test covers the opposite direction.
        if (forEdit && !m_strRefName.IsEmpty() && name.CompareNoCase(m_strRefName) == 0) {
            AfxMessageBox(ES_IDS_IS_REFERENCE, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        if (!forEdit && !m_strEditName.IsEmpty() && name.CompareNoCase(m_strEditName) == 0) {
            AfxMessageBox(ES_IDS_IS_EDITED, MB_OK | MB_ICONEXCLAMATION);
            continue;
        }
        // Checks the path with the STL extension, which is the one read later, rather than the
        // path picked. The file is created right here, so ReadLibraryIntoList finds something to
        // open, and it remains on disk even if the user closes the dialog without applying
        // anything.
        if (forEdit && !FileExists(LibraryPath(name))) {
            CDLL_Rawfile maker;
            maker.m_nDrawingType = 1;
            if (maker.CreateSybmolFile(LibraryPath(name), 0) == 0) {
                AfxMessageBox(ES_IDS_CREATE_FAILED, MB_OK | MB_ICONEXCLAMATION);
                continue;
            }
        }
        return name;
    }
}

// The question about unsaved edits comes before the file dialog. The members change only after the
// new library was read, so a cancelled choice or an unreadable file leaves the previous library in
// place, edits included.
void CEditSymbolDialog::OnOpenEdit()
{
    if (m_EditList.IsModified() && AfxMessageBox(ES_IDS_DISCARD_OPEN, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    const CString name = ChooseLibrary(true);
    if (name.IsEmpty())
        return;
    const int lib = FindOrAddLibrary(name);
    std::vector<BYTE> index;
    if (!ReadLibraryIntoList(name, m_EditList, index))
        return;
    m_EditIndex = std::move(index);
    m_nEditLib = lib;
    m_strEditName = name;
    SetDlgItemText(ES_IDC_EDIT_NAME, name);
    KvEnableDlgItem(this, ES_IDC_EXPORT_EDIT, TRUE);
    UpdateButtons();
}

// There is no question about unsaved changes, as this list is not written back. Rows already
// copied from an earlier reference stay valid after another one is opened: their tags point into
// m_Libraries, not into this list.
void CEditSymbolDialog::OnOpenReference()
{
    const CString name = ChooseLibrary(false);
    if (name.IsEmpty())
        return;
    std::vector<BYTE> index;
    if (!ReadLibraryIntoList(name, m_RefList, index))
        return;
    m_RefIndex = std::move(index);
    m_strRefName = name;
    SetDlgItemText(ES_IDC_REF_NAME, name);
    KvEnableDlgItem(this, ES_IDC_EXPORT_REF, TRUE);
}

// Name and number are cleared first, so row -1, a row out of range or an empty place blanks the
// preview. The symbol shown is the one the tag names, not the one at the row's place: a symbol
// dragged from place 3 to place 10 is still fetched as number 3 until Apply rewrites the tags.
void CEditSymbolDialog::ShowPreview(CListCtrlEx& list, int row)
{
    m_strPreviewName.Empty();
    m_Preview.m_nSymbolNo = 0;
    if (row >= 0 && row < list.GetItemCount()) {
        const DWORD tag = static_cast<DWORD>(list.GetItemData(row));
        const int lib = TagLibrary(tag);
        if (TagPresent(tag) && lib < m_Libraries.GetSize()) {
            m_strPreviewName = m_Libraries[lib];
            m_Preview.m_nSymbolNo = TagNumber(tag);
        }
    }
    if (m_Preview.GetSafeHwnd() != nullptr)
        m_Preview.Repaint();
}

void CEditSymbolDialog::OnClickEdit(NMHDR*, LRESULT* result)
{
    *result = 0;
    // There is a single preview, so selecting in one list clears the selection of the other.
    m_RefList.UnselectItemAll();
    ShowPreview(m_EditList, m_EditList.GetSelectedItem());
}

void CEditSymbolDialog::OnClickRef(NMHDR*, LRESULT* result)
{
    *result = 0;
    m_EditList.UnselectItemAll();
    ShowPreview(m_RefList, m_RefList.GetSelectedItem());
}

void CEditSymbolDialog::OnEditKey() { ShowPreview(m_EditList, m_EditList.GetSelectedItem()); }
void CEditSymbolDialog::OnRefKey() { ShowPreview(m_RefList, m_RefList.GetSelectedItem()); }

BOOL CEditSymbolDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN) {
        if (pMsg->hwnd == m_EditList.GetSafeHwnd()) {
            // Insert and Delete act on the edited list alone. Returning TRUE consumes the key, so
            // the list control does not see it.
            if (pMsg->wParam == VK_INSERT) {
                InsertEmpty();
                return TRUE;
            }
            if (pMsg->wParam == VK_DELETE) {
                EmptySelected();
                return TRUE;
            }
            // Posted, not called directly: the list has not handled the key yet. By the time the
            // command arrives the selection has moved, and the handler previews the new row.
            PostMessage(WM_COMMAND, ES_ID_EDIT_KEY, 0);
        } else if (pMsg->hwnd == m_RefList.GetSafeHwnd()) {
            PostMessage(WM_COMMAND, ES_ID_REF_KEY, 0);
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

// Makes room at the selection by using up the next empty place below it, so the number of rows
// stays the same. With row 4 selected and row 7 the next empty one, row 7 is removed, a blank goes
// in at 4 and the former rows 4 to 6 become 5 to 7; rows from 8 on do not move. Without an empty
// place below, nothing shifts and a message appears.
void CEditSymbolDialog::InsertEmpty()
{
    if (m_nEditLib < 0 || m_EditList.GetSelectedItemCount() != 1)
        return;
    const int selected = m_EditList.GetSelectedItem();
    int empty = -1;
    for (int r = selected + 1; r < m_EditList.GetItemCount(); ++r)
        if (!TagPresent(static_cast<DWORD>(m_EditList.GetItemData(r)))) {
            empty = r;
            break;
        }
    if (empty < 0) {
        AfxMessageBox(ES_IDS_NO_EMPTY, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The removed row lies below the selection, so the index in selected still fits for the
    // insertion. Inserting first would push the empty row to empty + 1.
    m_EditList.DeleteItem(empty);
    const int row = m_EditList.InsertItem(selected, L"");
    m_EditList.SetItemText(row, 1, EsText(ES_IDS_EMPTY));
    m_EditList.SetItemData(row, MakeTag(m_nEditLib, selected + 1, false));
    m_EditList.AutoNumber();
    m_EditList.SetModified(TRUE);
    UpdateButtons();
}

// Empties places without moving other rows; the symbols stay in the file until Apply. Selected
// rows that are empty already do not count as a change, so pressing Delete on them leaves the
// modified flag alone.
void CEditSymbolDialog::EmptySelected()
{
    bool changed = false;
    for (int r = m_EditList.GetNextItem(-1, LVNI_SELECTED); r >= 0; r = m_EditList.GetNextItem(r, LVNI_SELECTED)) {
        const DWORD tag = static_cast<DWORD>(m_EditList.GetItemData(r));
        if (!TagPresent(tag))
            continue;
        // Clears the presence bit and nothing else: 0x00050005 becomes 0x00050004. Library and
        // number remain in the tag, so code must test TagPresent before using them.
        m_EditList.SetItemData(r, tag & ~1u);
        CString number;
        number.Format(L"%d", r + 1);
        m_EditList.SetItemText(r, 0, number);
        m_EditList.SetItemText(r, 1, EsText(ES_IDS_EMPTY));
        changed = true;
    }
    if (!changed)
        return;
    ShowPreview(m_EditList, -1);
    m_EditList.SetModified(TRUE);
    UpdateButtons();
}

// Answers 1 to go ahead and 0 when the user declines. wParam is the address of the list, lParam
// holds the first row in its low word and the row count in its high word: 0x0003000A means rows 10
// to 12. Only rows that hold a symbol are counted, and a target range of empty places needs no
// question.
LRESULT CEditSymbolDialog::OnOverwriteQuestion(WPARAM wParam, LPARAM lParam)
{
    auto* list = reinterpret_cast<CListCtrlEx*>(wParam);
    if (list != &m_EditList)
        return 1;
    const int first = LOWORD(lParam), count = HIWORD(lParam);
    int present = 0;
    for (int r = first; r < first + count && r < m_EditList.GetItemCount(); ++r)
        if (TagPresent(static_cast<DWORD>(m_EditList.GetItemData(r))))
            ++present;
    if (present == 0)
        return 1;
    CString question;
    question.Format(ES_IDS_OVERWRITE, present);
    return AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) == IDYES ? 1 : 0;
}

bool CEditSymbolDialog::Apply()
{
    if (m_nEditLib < 0)
        return false;
    const CString path = LibraryPath(m_strEditName);
    const CString fresh = KvWithExtension(path, L"$$_");
    const CString backup = KvWithExtension(path, L"$$~");
    // The library is rebuilt in a new file of its own family and capacity
    // and put in its place only when every symbol was written: the old
    // file stays whole until then. Rewriting the index in place and then
    // writing the symbols would leave a half-applied library, beyond undoing,
    // when a symbol write fails; so every present row's symbol is copied anew
    // (a moved row no longer keeps its old record slot) and a failed write
    // stops the apply with its message.
    int capacity = 0;
    {
        // The inner block closes this handle before the file has to be moved aside at the end. If
        // the header is not accepted, capacity stays 0.
        CFile old;
        CFileException error;
        if (!old.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
            error.ReportError();
            return false;
        }
        CDLL_Rawfile rw;
        if (rw.SymbolHeaderRead(old) == 1)
            capacity = CDLL_Rawfile::CapacityType(rw.m_SymbolHeader);
    }
    CFile target;
    if (!KvOpenFreshLibrary(path, fresh, capacity, ES_IDS_CREATE_FAILED, target))
        return false;
    const int rows = m_EditList.GetItemCount();
    // Records which places were really written. It can differ from the tags, because a symbol that
    // can no longer be read is skipped, and the tags are rebuilt from it after the swap.
    std::vector<bool> present(static_cast<size_t>(rows), false);
    // Row i becomes place i + 1, whatever number the tag carries. Row 9 with library index 1 and
    // number 3 reads symbol 3 of m_Libraries[1] and writes it as number 10. Rows of the edited
    // library are read from the old file, so that file must stay in place until the loop ends.
    for (int i = 0; i < rows && i < ES_kRows; ++i) {
        const DWORD tag = static_cast<DWORD>(m_EditList.GetItemData(i));
        const int lib = TagLibrary(tag);
        if (!TagPresent(tag) || lib >= m_Libraries.GetSize())
            continue;
        // List and reader are new for each symbol, so entities of one symbol cannot end up in the
        // next. They are freed after a failed read, and after the write before its result is
        // tested, which covers the failure exit too.
        CObList list;
        CDLL_Rawfile rw(&list);
        SymbolHeader header{};
        SymHeader info{};
        UINT count = 0;
        if (rw.SymDataRead(LibraryPath(m_Libraries[lib]), &header, static_cast<short>(TagNumber(tag)), count, &info,
                           0) == 0) {
            EsFreeEntities(list);
            continue;  // gone from its library: the place stays empty
        }
        // The symbol's own header carries a number as well; it has to agree with the place passed
        // to the write.
        info.symbolNumber = static_cast<short>(i + 1);
        SymbolHeader written{};
        const int ok = rw.OpenedSymDataWrite(target, &written, static_cast<short>(i + 1), count, nullptr, nullptr,
                                             &info, 0);
        EsFreeEntities(list);
        if (ok == 0) {
            // Closed before the delete, since Windows can refuse to delete a file that still has
            // an open handle.
            target.Close();
            DeleteFile(fresh);
            CString text;
            text.Format(ES_IDS_WRITE_FAILED, i + 1);
            AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            return false;
        }
        present[static_cast<size_t>(i)] = true;
    }
    target.Close();
    // Up to this point the failing exits leave rows, tags and the modified flag untouched, so the
    // user can press OK again with the edits intact.
    if (!KvSwapInLibrary(path, fresh, backup)) {
        DeleteFile(fresh);
        AfxMessageBox(ES_IDS_REPLACE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    DeleteFile(backup);
    // The symbols now stand at their rows' numbers in the new file, so each tag is rebuilt for the
    // edited library and its own place: the symbol moved from 3 to row 9 now gets number 10. With
    // the old tags, the next preview or Apply would look up numbers of the replaced file.
    for (int i = 0; i < rows; ++i) {
        m_EditList.SetItemData(i, MakeTag(m_nEditLib, i + 1, present[static_cast<size_t>(i)]));
        if (!present[static_cast<size_t>(i)])
            m_EditList.SetItemText(i, 1, EsText(ES_IDS_EMPTY));
    }
    {
        EsLibrary library;
        if (library.Open(path) && library.ReadIndex())
            m_EditIndex = library.index.m_Index;
    }
    // Comes before the frame is told to reload, so that the reload does not draw on symbols cached
    // from the old file. The callback and the frame are both optional.
    if (m_host.clearSymbolCache)
        m_host.clearSymbolCache();
    if (CWnd* frame = m_host.frame; frame != nullptr && frame->GetSafeHwnd() != nullptr) {
        // The frame is expected to write the name of the library it shows into this buffer. No
        // length goes with the message, so the 260 characters are an agreement with the handler.
        // If nothing is written, the zero-filled buffer reads as an empty name and no reload
        // follows.
        std::vector<wchar_t> title(260, L'\0');
        frame->SendMessage(ES_FM_GETSYMBOLLIBNAME, reinterpret_cast<WPARAM>(title.data()), 0);
        if (m_strEditName.CompareNoCase(title.data()) == 0)
            frame->SendMessage(WM_COMMAND, ES_ID_RELOAD_SYMBOL_BAR, 0);
    }
    return true;
}

// The base OnOK is not called, so the dialog stays open after applying and the user can continue
// editing.
void CEditSymbolDialog::OnOK()
{
    if (m_nEditLib < 0 || !m_EditList.IsModified())
        return;
    CString question;
    question.Format(L"%s\n\n%s", LibraryPath(m_strEditName).GetString(), EsText(ES_IDS_APPLY_ASK).GetString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    if (!Apply())
        return;
    // Apply has changed the tags that decide the row colours, so the list is repainted. Clearing
    // the flag afterwards disables OK and lets the dialog close without a question.
    m_EditList.Invalidate();
    m_EditList.SetModified(FALSE);
    UpdateButtons();
    AfxMessageBox(ES_IDS_APPLIED, MB_OK | MB_ICONINFORMATION);
}

// Escape and the close box arrive here as well as the button, so unsaved edits are asked about in
// each case.
void CEditSymbolDialog::OnCancel()
{
    if (m_EditList.IsModified() && AfxMessageBox(ES_IDS_DISCARD_CLOSE, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CDialog::OnCancel();
}

void CEditSymbolDialog::OnHelp()
{
    ::WinHelp(m_hWnd, GetSettingsHelpFile(), HELP_CONTEXT, ES_kHelpTopic);
}

// Reads the library from disk again instead of using the list, so edits that were not applied do
// not show up in the CSV.
bool CEditSymbolDialog::ExportList(const CString& name, const CString& csvPath)
{
    EsLibrary library;
    if (!library.Open(LibraryPath(name)))
        return false;
    if (!library.ReadIndex())
        return false;
    std::wstring text;
    // Places without a symbol get a line too, with the placeholder from NameOf, which keeps line n
    // equal to place n.
    for (int n = 1; n <= ES_kRows; ++n) {
        CString line;
        line.Format(L"\"%d\",\"%s\"\r\n", n, library.NameOf(n).GetString());
        text += line.GetString();
    }
    // CP932 when every name converts, else UTF-16LE with its mark, so no name is written garbled.
    std::string bytes;
    if (Cp932CanEncode(text)) {
        bytes = WideToCp932(text);
    } else {
        bytes = "\xFF\xFE";
        for (wchar_t c : text) {
            // Low byte first, to match the mark written above: 0x3042 goes out as 42 30.
            auto put = [&bytes](unsigned u) {
                bytes.push_back(static_cast<char>(u & 0xFF));
                bytes.push_back(static_cast<char>(u >> 8));
            };
            const auto u = static_cast<unsigned>(c);
            // Matters where wchar_t is wider than 16 bits. U+1F600 leaves 0xF600 after the
            // subtraction and is written as 0xD83D and 0xDE00. On Windows such a character is
            // already two units, which take the else branch one by one.
            if (u > 0xFFFF) {
                put(0xD800 + ((u - 0x10000) >> 10));
                put(0xDC00 + ((u - 0x10000) & 0x3FF));
            } else {
                put(u);
            }
        }
    }
    if (!KvWriteFileAtomic(KvNativePath(csvPath), bytes.data(), bytes.size())) {
        AfxMessageBox(ES_IDS_REPLACE_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

void CEditSymbolDialog::Export(const CString& name)
{
    // The name is empty as long as no library is open in that list.
    if (name.IsEmpty())
        return;
    CWinApp* app = AfxGetApp();
    CString folder = app != nullptr ? app->GetProfileString(L"EDITSYMBOL", L"CSV_PATH", L"") : CString();
    if (folder.IsEmpty())
        folder = KvAppShell().GetProgramFolder();
    const CString filter = EsText(ES_IDS_CSV_FILTER), title = EsText(ES_IDS_CSV_TITLE);
    COriginalFileDialog dialog(FALSE, L"CSV", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter, this);
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = folder;
    dialog.m_strCaption = EsText(ES_IDS_CSV_BUTTON);
    if (dialog.DoModal() != IDOK)
        return;
    const CString csvPath = dialog.GetPathName();
    // The chosen folder is stored as soon as the dialog is confirmed, so it is offered next time
    // even if the export fails. When none is stored, the program folder is used.
    if (app != nullptr)
        app->WriteProfileString(L"EDITSYMBOL", L"CSV_PATH", GetParentFolderOfPath(csvPath));
    CProgressDialog progress;
    const bool shown = progress.Create(this) != FALSE;
    if (shown) {
        progress.HideCancelButton();
        progress.SetStatus(EsText(ES_IDS_CSV_PROGRESS));
    }
    const bool ok = ExportList(name, csvPath);
    if (shown)
        progress.DestroyWindow();
    if (!ok)
        return;
    CString done;
    done.Format(ES_IDS_CSV_DONE, csvPath.GetString());
    AfxMessageBox(done, MB_OK | MB_ICONINFORMATION);
}

void CEditSymbolDialog::OnExportEdit() { Export(m_strEditName); }
void CEditSymbolDialog::OnExportReference() { Export(m_strRefName); }
