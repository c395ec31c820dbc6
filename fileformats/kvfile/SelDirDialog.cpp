/*
 * Runs a modal folder chooser whose tree is read from the disk one level at a time. Selecting an
 * item rebuilds its path from the item texts and puts it in both m_directory and the text control.
 * An item's image doubles as its state, 0 for closed and 1 for open, and ListSubdirectories flips
 * it, so callers must know the state before calling. The drive list is polled by a timer, and a
 * newly chosen drive rebuilds the tree from its root.
 */
#include "fileformats/kvfile/SelDirDialog.h"

#include "fileformats/kvfile/ByteTexts.h"

#include "platform/core/AsciiCase.h"
#include "platform/core/LibraryText.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "resources/ids/kvfile.h"

#include <vector>

namespace {

constexpr int kDirectoryText = 1001;
constexpr int kTree = 1002;
constexpr int kNetwork = 1005;
constexpr int kDriveCombo = 1007;
constexpr UINT kFolderPictures = 131;

// An item text up to its first " ... ", the form compared and joined.
CString NameOf(CString text)
{
    CutAtText(text, L" ... ");
    return text;
}

// The letter C gives "C:\", the only item text in the tree that ends in a backslash; PathOf relies
// on that.
CString RootOf(wchar_t letter)
{
    CString root;
    root.Format(L"%c:\\", letter);
    return root;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelDirDialog, CDialog)
    ON_WM_TIMER()
    ON_NOTIFY(NM_DBLCLK, kTree, OnTreeDoubleClick)
    ON_NOTIFY(TVN_SELCHANGED, kTree, OnTreeSelChanged)
END_MESSAGE_MAP()

CSelDirDialog::CSelDirDialog(const CString& initialDir, int english, CWnd* parent)
    : CDialog(IDD, parent), m_initialDir(initialDir), m_english(english)
{
}

// The base OnInitDialog runs this exchange too, so m_hasDrives must be settled before that call:
// without the combo there is no control for the index.
void CSelDirDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, kDirectoryText, m_directory);
    if (m_hasDrives)
        DDX_CBIndex(pDX, kDriveCombo, m_drive);
}

BOOL CSelDirDialog::OnInitDialog()
{
    // Only the English form replaces texts; otherwise those of the dialog template stay.
    if (m_english) {
        const struct {
            int control;
            UINT text;
        } english[] = {{1000, IDS_KVFILE_DIR_LABEL},
                       {1003, IDS_KVFILE_DRIVE_LABEL},
                       {IDCANCEL, IDS_KVFILE_DIR_CANCEL},
                       {1006, IDS_KVFILE_DIR_HELP},
                       {kNetwork, IDS_KVFILE_DIR_NETWORK}};
        for (const auto& e : english)
            SetDlgItemText(e.control, KvLibraryText(L"KVFILE", e.text, 1033));
    }
    // No network connections can be made here: the button would open nothing.
    if (CWnd* network = GetDlgItem(kNetwork))
        network->ShowWindow(SW_HIDE);
    m_tree.SubclassDlgItem(kTree, this);

    // The combo has to exist, and m_drive has to be set, before the base OnInitDialog below copies
    // m_drive into it.
    m_hasDrives = CreateDriveCombo();
    if (m_hasDrives) {
        m_drives.Fill(CDriveCombo::CurrentDrives());
        m_drive = m_initialDir.IsEmpty() ? -1 : m_drives.FindLetter(m_initialDir[0]);
        // Pure green is the mask colour, drawn as transparent.
        if (m_images.Create(kFolderPictures, 16, 64, RGB(0, 255, 0)))
            m_tree.SetImageList(&m_images, TVSIL_NORMAL);
        // This sets m_directory, so the exchange in the base call shows the path reached in the
        // tree and not an empty text.
        FillTree(m_initialDir);
    }
    const BOOL result = CDialog::OnInitDialog();
    if (m_hasDrives)
        SetTimer(kDriveTimer, 20);
    return result;
}

// Swaps the template's placeholder for an owner-drawn list with the same place and id. The
// rectangle is taken before the placeholder is destroyed and turned into client coordinates, which
// Create expects for a child.
bool CSelDirDialog::CreateDriveCombo()
{
    CWnd* placeholder = GetDlgItem(kDriveCombo);
    if (placeholder == nullptr)
        return false;
    CRect r;
    placeholder->GetWindowRect(&r);
    ScreenToClient(&r);
    placeholder->DestroyWindow();
    // The height of a drop-down list includes its opened part, so this is the room for the drives.
    r.bottom += 100;
    const DWORD style = WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED |
                        CBS_AUTOHSCROLL | CBS_HASSTRINGS | CBS_SORT;
    if (!m_drives.Create(style, r, this, kDriveCombo))
        return false;
    if (m_font.CreateFont(-13, 0, 0, 0, FW_DONTCARE, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"ＭＳ ゴシック"))
        m_drives.SetFont(&m_font);
    m_drives.SetItemHeight(0, 16);
    return true;
}

// Collects names from the item up to the root and joins them in reverse. "C:\", "Work" and "Plans"
// give "C:\Work\Plans", with no second backslash after the root; the root alone gives "C:", and a
// null item an empty path.
CString CSelDirDialog::PathOf(HTREEITEM item) const
{
    std::vector<CString> names;
    for (HTREEITEM i = item; i != nullptr; i = m_tree.GetParentItem(i))
        names.push_back(NameOf(m_tree.GetItemText(i)));
    CString path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin() && !path.IsEmpty() && path[path.GetLength() - 1] != L'\\')
            path += L'\\';
        path += *it;
    }
    // Texts are whole characters here, so a final backslash is never the
    // second half of a double-byte character.
    if (!path.IsEmpty() && path[path.GetLength() - 1] == L'\\')
        path = path.Left(path.GetLength() - 1);
    return path;
}

void CSelDirDialog::ListSubdirectories()
{
    const HTREEITEM item = m_tree.GetSelectedItem();
    if (item == nullptr)
        return;
    int image = 0, selected = 0;
    m_tree.GetItemImage(item, image, selected);
    // The disk is read only when a closed item has no children yet; later calls just flip the
    // image. A folder without subfolders is read again at each opening.
    if (image == 0 && m_tree.GetChildItem(item) == nullptr) {
        const CString path = PathOf(item);
        // The root's path arrives as "C:", so the backslash added here makes the search start at
        // the root and not in the drive's current directory.
        const CString pattern = path + (path.Right(1) == L"\\" ? L"*.*" : L"\\*.*");
        WIN32_FIND_DATA found{};
        HANDLE find = FindFirstFile(pattern, &found);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const CString name(found.cFileName);
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && name != L"." && name != L"..")
                    m_tree.InsertItem(name, 0, 0, item);
            } while (FindNextFile(find, &found));
            FindClose(find);
        }
        m_tree.SortChildren(item);
    }
    const int next = image == 0 ? 1 : 0;
    m_tree.SetItemImage(item, next, next);
}

// Looks at direct children only, so the parent must have been listed before.
HTREEITEM CSelDirDialog::FindChild(HTREEITEM parent, const CString& name) const
{
    for (HTREEITEM c = m_tree.GetChildItem(parent); c != nullptr; c = m_tree.GetNextSiblingItem(c))
        if (KvEqualAsciiNoCase(NameOf(m_tree.GetItemText(c)).str(), name.str()))
            return c;
    return nullptr;
}

// The order matters: ListSubdirectories works on the selected item, and Expand needs the children
// it inserts.
void CSelDirDialog::OpenItem(HTREEITEM item)
{
    m_tree.SelectItem(item);
    ListSubdirectories();
    m_tree.Expand(item, TVE_EXPAND);
}

void CSelDirDialog::FillTree(const CString& directory)
{
    FillTreeItems(directory);
    // The text follows the selection, whether or not the tree told us.
    m_directory = PathOf(m_tree.GetSelectedItem());
    SetDlgItemText(kDirectoryText, m_directory);
}

// Opens one folder after another, since each level must be listed before the next name can be
// found in it. A name that is not found ends the walk with the last opened folder selected.
void CSelDirDialog::FillTreeItems(const CString& directory)
{
    m_tree.DeleteAllItems();
    // Only a path with a drive has a root to show.
    if (directory.GetLength() < 2 || directory[1] != L':')
        return;
    const HTREEITEM root = m_tree.InsertItem(RootOf(directory[0]), 0, 0);
    m_tree.SelectItem(root);
    ListSubdirectories();

    std::vector<CString> parts;
    // Index 3 is just past "C:\". For "C:\Work\Plans" the parts are "Work" (3 to 7) and "Plans" (8
    // to 13). A final backslash adds an empty part, which matches no folder and ends the walk.
    int start = 3;
    while (start <= directory.GetLength()) {
        int end = directory.Find(L'\\', start);
        if (end < 0)
            end = directory.GetLength();
        parts.push_back(directory.Mid(start, end - start));
        start = end + 1;
    }
    HTREEITEM current = root;
    for (size_t i = 0; i < parts.size(); ++i) {
        const HTREEITEM child = FindChild(current, parts[i]);
        if (child == nullptr)
            return;
        if (i + 1 < parts.size()) {
            OpenItem(child);
        } else {
            // OpenItem would flip an open item back to the closed image, so only a closed one is
            // opened.
            int image = 0, selected = 0;
            m_tree.GetItemImage(child, image, selected);
            if (image == 0)
                OpenItem(child);
        }
        current = child;
    }
}

// The first click of the pair has already selected the item. A zero result leaves the tree its own
// expanding and collapsing.
void CSelDirDialog::OnTreeDoubleClick(NMHDR*, LRESULT* result)
{
    ListSubdirectories();
    if (result)
        *result = 0;
}

void CSelDirDialog::OnTreeSelChanged(NMHDR* header, LRESULT* result)
{
    const auto* tv = reinterpret_cast<const NMTREEVIEW*>(header);
    const HTREEITEM item = tv && tv->itemNew.hItem ? tv->itemNew.hItem : m_tree.GetSelectedItem();
    m_directory = PathOf(item);
    SetDlgItemText(kDirectoryText, m_directory);
    if (result)
        *result = 0;
}

void CSelDirDialog::OnTimer(UINT_PTR id)
{
    if (id != kDriveTimer || !m_hasDrives) {
        CDialog::OnTimer(id);
        return;
    }
    // While the list is open its selection may still be moving, so the choice waits until it
    // closes.
    if (m_drives.GetDroppedState())
        return;
    const int index = m_drives.GetCurSel();
    if (index == m_drive || index < 0 || index >= m_drives.DriveCount())
        return;
    const wchar_t letter = m_drives.DriveAt(index).letter;
    const CString root = RootOf(letter);
    CFileStatus status;
    // A drive is taken only when its root answers. Storing the index in m_drive makes the
    // following ticks see no change.
    if (CFile::GetStatus(root, status)) {
        m_drive = index;
        m_initialDir = root;
        FillTree(m_initialDir);
        return;
    }
    CString message;
    message.Format(KvLibraryText(L"KVFILE", IDS_KVFILE_DRIVE_NOT_READY, m_english ? 1033 : 1041), letter);
    AfxMessageBox(message, MB_OK);
    m_drives.SetCurSel(m_drive);
}
