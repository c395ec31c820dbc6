#include "files/ProjectBar.h"

#include "common/DrawingConvert.h"
#include "common/LoadText.h"
#include "common/PathNames.h"
#include "common/ReferenceFormat.h"
#include "common/WorkspaceHeader.h"
#include "common/Project.h"
#include "document/FileInfomation.h"
#include "files/ProjectBarHost.h"
#include "files/WorkspaceFile.h"
#include "files/WorkspaceTexts.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileStatus.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/system/AppProfile.h"
#include "platform/afx/WinApp.h"
#include "platform/win/Menu.h"
#include "platform/win/WaitCursor.h"
#include "platform/afx/AfxRes.h"
#include "platform/win/WinApi.h"

#include <cwctype>
#include <string>

// From platform/core/WideCrt.h, whose wcstod macro would reach the
// std::wcstod of files built in the same unity batch.
int _wtoi(const wchar_t* s);

namespace {

CString HeaderText(const char16_t* field, size_t capacity)
{
    size_t n = 0;
    while (n < capacity && field[n] != 0)
        ++n;
    return CString(Utf16ToWide(std::u16string_view(field, n)).c_str());
}

bool HasTag(const ZbnHeaderED& header, const wchar_t* tag)
{
    return HeaderText(header.tag, 5).CompareNoCase(tag) == 0;
}

CProjectBarHost& DefaultProjectBarHost()
{
    static CProjectBarHost host;
    return host;
}

void DeleteEntryTree(CFileInfomation* entry)
{
    while (!entry->m_Children.IsEmpty())
        DeleteEntryTree(static_cast<CFileInfomation*>(entry->m_Children.RemoveHead()));
    delete entry;
}

const wchar_t* const kPathSeparator = L"%%__&&";

}  // namespace

// ---- file kinds, images, captions ----

int GetProjectFileKind(const CString& path)
{
    static const struct {
        const wchar_t* ext;
        int kind;
    } kinds[] = {{L"MPW", 0}, {L"PRJ", 0}, {L"PDN", 1}, {L"CLP", 2}, {L"STL", 3}, {L"FTL", 4}, {L"ZMN", 5},
                 {L"SMB", 6}, {L"FMT", 7}, {L"SSG", 8}, {L"TXT", 9}, {L"DOC", 10}, {L"XLS", 11}, {L"ZMW", 12},
                 {L"SMW", 13}, {L"FMW", 14}, {L"PRW", 16}, {L"PDW", 17}, {L"STW", 18}, {L"FTW", 19},
                 {L"PTW", 21}, {L"SSW", 22}, {L"ZMX", 23}, {L"PDG", 24}};
    const int dot = path.ReverseFind(L'.');
    const int slash = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    if (dot < 0 || dot < slash)
        return 25;
    const CString ext = path.Mid(dot + 1);
    for (const auto& k : kinds)
        if (ext.CompareNoCase(k.ext) == 0)
            return k.kind;
    return 25;
}

BOOL IsProjectWorkspaceKind(int kind) { return kind == 0 || kind == 16 || kind == 21; }

BOOL IsProjectDrawingKind(int kind)
{
    return kind == 1 || kind == 2 || kind == 5 || kind == 12 || kind == 17 || kind == 23 || kind == 24;
}

int GetPageImage(const CPageInfo& info, BOOL used)
{
    if (!used)
        return kImageEmptyPage;
    if (info.m_bMarking)
        return kImageMarkedPage;
    static const int images[10][3] = {{4, 24, 34}, {7, 25, 35}, {18, 26, 36}, {5, 27, 37}, {6, 28, 38},
                                      {19, 29, 39}, {8, 30, 40}, {9, 9, 9}, {10, 10, 10}, {11, 11, 11}};
    // Kinds that drawings never hold show as drafting pages.
    const int kind = info.pageKind <= 9 ? info.pageKind : 7;
    const int column = info.m_tmOriginal == 0 ? 0 : (info.m_bOriginalDiffers ? 2 : 1);
    return images[kind][column];
}

int GetPageNumberOfText(const CString& text)
{
    const int dot = text.Find(L'.');
    if (dot < 1)
        return 0;
    for (int i = 0; i < dot; ++i)
        if (!std::iswdigit(text[i]))
            return 0;
    return _wtoi(text.Left(dot));
}

CString MakeDrawingCaption(const CString& fileName, const CString& drawingName)
{
    CString caption = fileName;
    if (!drawingName.IsEmpty())
        caption.Format(L"%s (%s)", fileName.GetString(), drawingName.GetString());
    return caption;
}

CString MakeWorkspaceCaption(const CString& fileName, const CString& remarks)
{
    CString caption = fileName;
    if (!remarks.IsEmpty())
        caption.Format(L"%s [%s]", fileName.GetString(), remarks.GetString());
    return caption;
}

// ---- CProjectBar ----

IMPLEMENT_DYNAMIC(CProjectBar, CMRCSizeControlBar)

BEGIN_MESSAGE_MAP(CProjectBar, CMRCSizeControlBar)
    ON_WM_CREATE()
    ON_NOTIFY(NM_DBLCLK, CProjectBar::kTreeId, OnDoubleClick)
    ON_NOTIFY(NM_RCLICK, CProjectBar::kTreeId, OnRightClick)
    ON_NOTIFY(TVN_ITEMEXPANDED, CProjectBar::kTreeId, OnItemExpanded)
    ON_WM_CONTEXTMENU()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

CProjectBar::CProjectBar() = default;

CProjectBar::~CProjectBar()
{
    while (!m_lstEntries.IsEmpty())
        DeleteEntryTree(static_cast<CFileInfomation*>(m_lstEntries.RemoveHead()));
}

void CProjectBar::SetHost(CProjectBarHost* host) { m_pHost = host; }

CProjectBarHost& CProjectBar::Host() const { return m_pHost ? *m_pHost : DefaultProjectBarHost(); }

int CProjectBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CMRCSizeControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_SHOWSELALWAYS |
                        TVS_TRACKSELECT | TVS_DISABLEDRAGDROP;
    m_wndTree.m_pProjectBar = this;
    if (!m_wndTree.CreateEx(WS_EX_CLIENTEDGE, style, CRect(0, 0, 0, 0), this, kTreeId))
        return -1;
    // A missing picture strip leaves the tree without pictures, not without items.
    if (m_imageList.Create(kBitmapId, 16, 128, RGB(0, 255, 0)))
        m_wndTree.SetImageList(&m_imageList, TVSIL_NORMAL);
    m_hRoot = m_wndTree.InsertItem(KvLoadText(IDS_TREE_WORKSPACE), kImageRoot, kImageRoot, TVI_ROOT, TVI_FIRST);
    return 0;
}

void CProjectBar::LayoutTree(int cx, int cy)
{
    if (m_wndTree.GetSafeHwnd() == nullptr)
        return;
    CRect rect(0, 0, cx, cy);
    if (IsProbablyFloating())
        rect.DeflateRect(2, 2);
    else
        rect.DeflateRect(4, 6);
    m_wndTree.MoveWindow(rect);
}

void CProjectBar::OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags)
{
    CMRCSizeControlBar::OnSizedOrDocked(cx, cy, bFloating, flags);
    LayoutTree(cx, cy);
}

LRESULT CProjectBar::SendToFrame(UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* frame = Host().GetFrameWindow();
    return frame != nullptr && frame->GetSafeHwnd() != nullptr ? frame->SendMessage(message, wParam, lParam) : 0;
}

void CProjectBar::SendCommandToFrame(UINT command) { SendToFrame(WM_COMMAND, MAKEWPARAM(command, 0), 0); }

CFileInfomation* CProjectBar::GetItemEntry(HTREEITEM item) const
{
    return item ? reinterpret_cast<CFileInfomation*>(m_wndTree.GetItemData(item)) : nullptr;
}

int CProjectBar::GetItemKind(HTREEITEM item) const
{
    if (item == nullptr)
        return kItemNone;
    if (item == m_hRoot)
        return kItemRoot;
    const CFileInfomation* entry = GetItemEntry(item);
    if (entry != nullptr) {
        const int kind = GetProjectFileKind(entry->m_strPath);
        const BOOL top = m_wndTree.GetParentItem(item) == m_hRoot;
        if (IsProjectWorkspaceKind(kind))
            return kItemWorkspace;
        if (kind == 5)
            return top ? kItemTopOldDrawing : kItemOldDrawing;
        if (IsProjectDrawingKind(kind))
            return top ? kItemTopDrawing : kItemDrawing;
        if (PathIsDirectory(entry->m_strPath))
            return kItemFolder;
        return kItemOtherFile;
    }
    const CString text = m_wndTree.GetItemText(item);
    if (GetPageNumberOfText(text) > 0)
        return kItemPage;
    int image = 0, selected = 0;
    m_wndTree.GetItemImage(item, image, selected);
    if (image == kImageBranch || image == kImageBranchOpen) {
        if (text == KvLoadText(IDS_TREE_DRAWING))
            return kItemDrawingBranch;
        if (text == KvLoadText(IDS_TREE_OTHER_FILES))
            return kItemOtherBranch;
    }
    return kItemNone;
}

int CProjectBar::GetPageNumberOfItem(HTREEITEM item) const
{
    return item ? GetPageNumberOfText(m_wndTree.GetItemText(item)) : 0;
}

HTREEITEM CProjectBar::GetItemUnderCursor() const
{
    CPoint point;
    ::GetCursorPos(&point);
    m_wndTree.ScreenToClient(&point);
    return m_wndTree.ItemOnLabel(point);
}

HTREEITEM CProjectBar::InsertOrUpdateItem(HTREEITEM parent, const CString& text, int image, CFileInfomation* entry)
{
    if (entry != nullptr) {
        HTREEITEM found = FindDrawingItem(m_hRoot, entry->m_strPath);
        if (found == nullptr)
            found = FindWorkspaceItem(m_hRoot, entry->m_strPath);
        if (found != nullptr) {
            m_wndTree.SetItemText(found, text);
            m_wndTree.SetItemImage(found, image, image);
            m_wndTree.SetItemData(found, reinterpret_cast<DWORD_PTR>(entry));
            return found;
        }
    }
    HTREEITEM item = m_wndTree.InsertItem(text, image, image, parent ? parent : m_hRoot, TVI_LAST);
    m_wndTree.SetItemData(item, reinterpret_cast<DWORD_PTR>(entry));
    return item;
}

HTREEITEM CProjectBar::FindEntryItem(HTREEITEM start, const CString& path, BOOL drawingsOnly) const
{
    for (HTREEITEM child = m_wndTree.GetChildItem(start); child; child = m_wndTree.GetNextSiblingItem(child)) {
        const CFileInfomation* entry = GetItemEntry(child);
        if (entry != nullptr && entry->m_strPath.CompareNoCase(path) == 0) {
            const int kind = GetItemKind(child);
            if (!drawingsOnly || (kind >= kItemDrawing && kind <= kItemTopOldDrawing))
                return child;
        }
        if (drawingsOnly)
            if (HTREEITEM found = FindEntryItem(child, path, TRUE))
                return found;
    }
    return nullptr;
}

HTREEITEM CProjectBar::FindDrawingItem(HTREEITEM start, const CString& path) const
{
    return FindEntryItem(start, path, TRUE);
}

HTREEITEM CProjectBar::FindWorkspaceItem(HTREEITEM start, const CString& path) const
{
    HTREEITEM item = FindEntryItem(start, path, FALSE);
    return item && GetItemKind(item) == kItemWorkspace ? item : nullptr;
}

HTREEITEM CProjectBar::FindPageItem(HTREEITEM start, const CString& path, int page) const
{
    HTREEITEM drawing = FindDrawingItem(start, path);
    if (drawing == nullptr)
        return nullptr;
    for (HTREEITEM child = m_wndTree.GetChildItem(drawing); child; child = m_wndTree.GetNextSiblingItem(child))
        if (GetPageNumberOfItem(child) == page)
            return child;
    return nullptr;
}

void CProjectBar::SetDrawingItemText(const CString& path, const CString& name)
{
    if (HTREEITEM item = FindDrawingItem(m_hRoot, path))
        m_wndTree.SetItemText(item, MakeDrawingCaption(GetFileNameOfPath(path), name));
}

void CProjectBar::SetWorkspaceItemText(const CString& path, const CString& remarks)
{
    if (HTREEITEM item = FindWorkspaceItem(m_hRoot, path))
        m_wndTree.SetItemText(item, MakeWorkspaceCaption(GetFileNameOfPath(path), remarks));
}

void CProjectBar::SetDrawingItemImage(const CString& path, int image)
{
    if (HTREEITEM item = FindDrawingItem(m_hRoot, path))
        m_wndTree.SetItemImage(item, image, image);
}

void CProjectBar::SetDrawingItemImageFromHeader(const CString& path, const ZbnHeaderED& header)
{
    SetDrawingItemImage(path, GetDrawingTreeImage(header));
}

void CProjectBar::DeleteChildren(HTREEITEM item)
{
    while (HTREEITEM child = m_wndTree.GetChildItem(item))
        m_wndTree.DeleteItem(child);
}

int CProjectBar::CountChildItems(HTREEITEM item) const
{
    int count = 0;
    for (HTREEITEM child = m_wndTree.GetChildItem(item); child; child = m_wndTree.GetNextSiblingItem(child))
        ++count;
    return count;
}

void CProjectBar::SetPageItem(HTREEITEM pageItem, int page, const CPageInfo* info, BOOL used)
{
    if (pageItem == nullptr)
        return;
    CString text;
    if (used && info != nullptr) {
        const CFileInfomation* drawing = GetItemEntry(m_wndTree.GetParentItem(pageItem));
        text = MakeProjectPageItemText(page, *info, drawing ? drawing->m_pHeader : nullptr);
    } else {
        text.Format(L"%d%s%s", page, L".", KvLoadText(IDS_PAGE_EMPTY).GetString());
    }
    m_wndTree.SetItemText(pageItem, text);
    const int image = info ? GetPageImage(*info, used) : kImageEmptyPage;
    m_wndTree.SetItemImage(pageItem, image, image);
}

void CProjectBar::SetPageItemImage(const CString& path, int page, const CPageInfo& info, BOOL used)
{
    if (HTREEITEM item = FindPageItem(m_hRoot, path, page)) {
        const int image = GetPageImage(info, used);
        m_wndTree.SetItemImage(item, image, image);
    }
}

namespace {

// The pages of a drawing file: count, and each page's record when used.
struct DrawingPages {
    int count = 0;
    std::vector<std::pair<BOOL, CPageInfo>> pages;
};

bool ReadDrawingPages(const CString& path, DrawingPages& out)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return false;
    CDLL_Rawfile reader;
    if (!reader.ZumenHeaderRead(file))
        return false;
    ZbnHeaderED header{};
    UINT count = 0;
    if (!reader.OpenedZbnDataRead(file, &header, 0, count, nullptr))
        return false;
    out.count = std::max<int>(0, header.pageCount);
    for (int page = 1; page <= out.count; ++page) {
        CPageInfo info;
        const BOOL used = reader.GetStartFat(file, static_cast<short>(page)) >= 0 &&
                          reader.GetPageInfo(file, static_cast<short>(page), info);
        out.pages.emplace_back(used, info);
    }
    return true;
}

}  // namespace

void CProjectBar::ListDrawingPages(HTREEITEM drawingItem)
{
    const CFileInfomation* entry = GetItemEntry(drawingItem);
    if (entry == nullptr || !IsProjectDrawingKind(GetProjectFileKind(entry->m_strPath)))
        return;
    DrawingPages pages;
    if (!ReadDrawingPages(entry->m_strPath, pages))
        return;  // the items stay as they were
    DeleteChildren(drawingItem);
    for (int page = 1; page <= pages.count; ++page) {
        HTREEITEM item = m_wndTree.InsertItem(L"", kImageEmptyPage, kImageEmptyPage, drawingItem, TVI_LAST);
        SetPageItem(item, page, &pages.pages[page - 1].second, pages.pages[page - 1].first);
    }
}

void CProjectBar::RefreshDrawingPages(const CString& path)
{
    HTREEITEM drawing = FindDrawingItem(m_hRoot, path);
    if (drawing == nullptr)
        return;
    DrawingPages pages;
    if (!ReadDrawingPages(path, pages))
        return;
    const int children = CountChildItems(drawing);
    if (children != pages.count)
        AdjustPageItemCount(drawing, pages.count, children);
    int page = 1;
    for (HTREEITEM child = m_wndTree.GetChildItem(drawing); child && page <= pages.count;
         child = m_wndTree.GetNextSiblingItem(child), ++page)
        SetPageItem(child, page, &pages.pages[page - 1].second, pages.pages[page - 1].first);
}

void CProjectBar::RelistTopDrawings()
{
    for (HTREEITEM child = m_wndTree.GetChildItem(m_hRoot); child; child = m_wndTree.GetNextSiblingItem(child)) {
        const int kind = GetItemKind(child);
        if (kind == kItemTopDrawing || kind == kItemTopOldDrawing) {
            DeleteChildren(child);
            ListDrawingPages(child);
        }
    }
}

void CProjectBar::RemoveDrawingPages(const CString& path)
{
    if (HTREEITEM drawing = FindDrawingItem(m_hRoot, path))
        DeleteChildren(drawing);
}

HTREEITEM CProjectBar::InsertEmptyPageItem(HTREEITEM parent, HTREEITEM after, int page)
{
    CString text;
    text.Format(L"%d.%s", page, KvLoadText(IDS_PAGE_EMPTY).GetString());
    return m_wndTree.InsertItem(text, kImageEmptyPage, kImageEmptyPage, parent, after ? after : TVI_FIRST);
}

void CProjectBar::InsertEmptyPageItems(const CString& path, int page, int count)
{
    HTREEITEM drawing = FindDrawingItem(m_hRoot, path);
    if (drawing == nullptr || count <= 0)
        return;
    if (HTREEITEM at = FindPageItem(m_hRoot, path, page)) {
        HTREEITEM after = m_wndTree.GetPrevSiblingItem(at);
        RenumberPageItems(at, count);
        for (int i = 0; i < count; ++i)
            after = InsertEmptyPageItem(drawing, after, page + i);
        return;
    }
    HTREEITEM first = nullptr;
    for (int i = 0; i < count; ++i) {
        HTREEITEM item = m_wndTree.InsertItem(L"", kImageEmptyPage, kImageEmptyPage, drawing, TVI_LAST);
        CString text;
        text.Format(L"%d.%s", page + i, KvLoadText(IDS_PAGE_EMPTY).GetString());
        m_wndTree.SetItemText(item, text);
        if (first == nullptr)
            first = item;
    }
    m_wndTree.EnsureVisible(first);
}

void CProjectBar::AppendEmptyPageItems(HTREEITEM drawingItem, int from, int to)
{
    for (int page = from + 1; drawingItem && page <= to; ++page) {
        CString text;
        text.Format(L"%d.%s", page, KvLoadText(IDS_PAGE_EMPTY).GetString());
        m_wndTree.InsertItem(text, kImageEmptyPage, kImageEmptyPage, drawingItem, TVI_LAST);
    }
}

void CProjectBar::RenumberPageItems(HTREEITEM first, int delta)
{
    for (HTREEITEM item = first; item; item = m_wndTree.GetNextSiblingItem(item)) {
        const CString text = m_wndTree.GetItemText(item);
        const int dot = text.Find(L'.');
        if (dot < 0)
            continue;
        CString renumbered;
        renumbered.Format(L"%d%s", _wtoi(text.Left(dot)) + delta, text.Mid(dot).GetString());
        m_wndTree.SetItemText(item, renumbered);
    }
}

void CProjectBar::RemovePageItem(const CString& path, int page)
{
    HTREEITEM item = FindPageItem(m_hRoot, path, page);
    if (item == nullptr)
        return;
    HTREEITEM next = m_wndTree.GetNextSiblingItem(item);
    m_wndTree.DeleteItem(item);
    RenumberPageItems(next, -1);
}

void CProjectBar::MarkPageItem(const CString& path, int page)
{
    if (HTREEITEM item = FindPageItem(m_hRoot, path, page)) {
        m_wndTree.SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
        m_wndTree.EnsureVisible(item);
    }
}

void CProjectBar::AdjustPageItemCount(HTREEITEM drawingItem, int newCount, int oldCount)
{
    if (drawingItem == nullptr)
        return;
    for (int i = newCount; i < oldCount; ++i)
        if (HTREEITEM child = m_wndTree.GetChildItem(drawingItem))
            m_wndTree.DeleteItem(child);
    for (int i = oldCount; i < newCount; ++i)
        m_wndTree.InsertItem(L"", kImageEmptyPage, kImageEmptyPage, drawingItem, TVI_LAST);
}

// ---- entries and what the frame adds ----

CFileInfomation* CProjectBar::FindProjectEntry(const CString& path) const
{
    for (POSITION pos = m_lstEntries.GetHeadPosition(); pos;) {
        auto* entry = static_cast<CFileInfomation*>(m_lstEntries.GetNext(pos));
        if (entry->m_strPath.CompareNoCase(path) == 0)
            return entry;
        for (POSITION c = entry->m_Children.GetHeadPosition(); c;) {
            auto* child = static_cast<CFileInfomation*>(entry->m_Children.GetNext(c));
            if (child->m_strPath.CompareNoCase(path) == 0)
                return child;
        }
    }
    return nullptr;
}

int CProjectBar::ReadDrawingHeader(const CString& path, CString& name, ZbnHeaderED& header, BOOL& stamped)
{
    CDLL_Rawfile reader;
    UINT count = 0;
    header = ZbnHeaderED{};
    if (!PathFileExists(path) || PathIsDirectory(path) || !reader.ZbnDataRead(path, &header, 0, count, nullptr))
        return -1;
    name = HeaderText(header.drawingName, 129);
    stamped = header.authenticated != 0;
    return header.pageCount;
}

CFileInfomation* CProjectBar::AddTopLevelEntry(const CString& path, const ZbnHeaderED* header, const CString* name)
{
    CFileInfomation* entry = nullptr;
    for (POSITION pos = m_lstEntries.GetHeadPosition(); pos && !entry;) {
        auto* e = static_cast<CFileInfomation*>(m_lstEntries.GetNext(pos));
        if (e->m_strPath.CompareNoCase(path) == 0)
            entry = e;
    }
    if (entry == nullptr) {
        entry = new CFileInfomation;
        m_lstEntries.AddTail(entry);
    }
    entry->m_strPath = path;
    entry->m_strFolder = GetFolderOfPath(path);
    entry->m_dwParent = 0;
    entry->m_strText = name ? *name : CString();
    delete entry->m_pHeader;
    entry->m_pHeader = header ? new ZbnHeaderED(*header) : nullptr;
    CFileStatus status;
    entry->m_tmLastWrite = CFile::GetStatus(path, status) ? status.m_mtime.GetTime() : 0;
    return entry;
}

CFileInfomation* CProjectBar::AddChildEntry(const CString& path, const CString& name, CFileInfomation* workspace,
                                            int notListed)
{
    auto* entry = new CFileInfomation;
    entry->m_strPath = path;
    entry->m_strText = name;
    entry->m_dwParent = reinterpret_cast<DWORD_PTR>(workspace);
    entry->m_bNotListed = notListed;
    if (workspace != nullptr)
        workspace->m_Children.AddTail(entry);
    else
        m_lstEntries.AddTail(entry);  // kept somewhere, so never lost
    return entry;
}

BOOL CProjectBar::AddWorkspaceBranches(HTREEITEM item, CFileInfomation* workspace)
{
    if (item == nullptr || workspace == nullptr)
        return FALSE;
    if (workspace->m_hDrawingBranch == nullptr) {
        workspace->m_hDrawingBranch = m_wndTree.InsertItem(KvLoadText(IDS_TREE_DRAWING), kImageBranch, kImageBranch, item);
        workspace->m_hOtherBranch = m_wndTree.InsertItem(KvLoadText(IDS_TREE_OTHER_FILES), kImageBranch, kImageBranch, item);
    }
    return TRUE;
}

BOOL CProjectBar::AddToProjectBar(const CString& path, BOOL select)
{
    const int kind = GetProjectFileKind(path);
    if (kind == 25)
        return FALSE;
    if (IsProjectWorkspaceKind(kind)) {
        CFileInfomation* entry = AddTopLevelEntry(path, nullptr, nullptr);
        CProject fields;
        ReadWorkspaceHeaderFields(path, fields);
        HTREEITEM item = InsertOrUpdateItem(m_hRoot, MakeWorkspaceCaption(GetFileNameOfPath(path), fields.m_strRemarks),
                                            kImageWorkspace, entry);
        entry->m_hItem = item;
        entry->m_bMissing = 0;
        m_wndTree.SelectItem(item);
        if (entry->m_hDrawingBranch == nullptr) {
            AddWorkspaceBranches(item, entry);
            LoadWorkspaceDrawings(path, entry, select);
        }
        return TRUE;
    }
    if (!IsProjectDrawingKind(kind))
        return TRUE;
    CString name;
    ZbnHeaderED header{};
    BOOL stamped = FALSE;
    if (ReadDrawingHeader(path, name, header, stamped) < 0)
        return TRUE;  // an unreadable drawing is left out
    int image = stamped ? kImageStampedDrawing : kImageDrawing;
    if (kind == 2 || kind == 5) {
        if (HasTag(header, L"#ZMN"))
            image = stamped ? 23 : 22;
        else if (HasTag(header, L"#V70"))
            image = stamped ? 45 : 44;
    } else if (kind != 1 && (HasTag(header, L"#V71") || HasTag(header, L"#C71"))) {
        image = stamped ? 52 : 51;
    }
    CFileInfomation* entry = AddTopLevelEntry(path, &header, &name);
    HTREEITEM item = InsertOrUpdateItem(m_hRoot, MakeDrawingCaption(GetFileNameOfPath(path), name), image, entry);
    entry->m_hItem = item;
    m_wndTree.SelectItem(item);
    ListDrawingPages(item);
    return TRUE;
}

HTREEITEM CProjectBar::AddWorkspaceFile(const CString& path, CFileInfomation* workspace, BOOL select, HTREEITEM parent)
{
    if (workspace == nullptr)
        return nullptr;
    CString name;
    ZbnHeaderED header{};
    BOOL stamped = FALSE;
    CFileInfomation* entry = nullptr;
    HTREEITEM item = nullptr;
    if (ReadDrawingHeader(path, name, header, stamped) < 0) {
        static const int images[] = {12, 13, 14};
        const int kind = GetProjectFileKind(path);
        const int image = kind >= 9 && kind <= 11 ? images[kind - 9] : 15;
        entry = AddChildEntry(path, CString(), workspace, parent != nullptr);
        item = InsertOrUpdateItem(parent ? parent : workspace->m_hOtherBranch, GetFileNameOfPath(path), image, entry);
    } else {
        entry = AddChildEntry(path, name, workspace, 0);
        int image = stamped ? kImageStampedDrawing : kImageDrawing;
        if (HasTag(header, L"#ZMN"))
            image = stamped ? 23 : 22;
        else if (HasTag(header, L"#V71"))
            image = stamped ? 52 : 51;
        item = InsertOrUpdateItem(workspace->m_hDrawingBranch, MakeDrawingCaption(GetFileNameOfPath(path), name), image,
                                  entry);
    }
    entry->m_hItem = item;
    if (select)
        m_wndTree.SelectItem(item);
    ListDrawingPages(item);
    return item;
}

HTREEITEM CProjectBar::AddFolderEntry(const CString& path, CFileInfomation* workspace, BOOL select, HTREEITEM parent,
                                      int depth)
{
    if (workspace == nullptr)
        return nullptr;
    CString folder = path;
    folder.TrimRight(L"\\/");
    CFileInfomation* entry = AddChildEntry(path, CString(), workspace, depth > 0);
    HTREEITEM item = m_wndTree.InsertItem(GetFileBaseName(folder), kImageFolder, kImageFolder,
                                          parent ? parent : workspace->m_hOtherBranch, TVI_LAST);
    m_wndTree.SetItemData(item, reinterpret_cast<DWORD_PTR>(entry));
    entry->m_hItem = item;
    if (select)
        m_wndTree.SelectItem(item);
    return item;
}

int CProjectBar::AddWorkspaceFolder(const CString& path, CFileInfomation* workspace, BOOL select, HTREEITEM parent,
                                    int depth, BOOL reuse)
{
    HTREEITEM item = parent;
    if (depth > 0 || !reuse)
        item = AddFolderEntry(path, workspace, select, parent, depth);
    if (item == nullptr)
        return 0;
    CString folder = path;
    folder.TrimRight(L"\\/");
    WIN32_FIND_DATA data{};
    HANDLE find = FindFirstFile(folder + L"\\*.*", &data);
    if (find == INVALID_HANDLE_VALUE)
        return 0;
    do {
        const CString name = data.cFileName;
        if (name == L"." || name == L"..")
            continue;
        const CString full = folder + L"\\" + name;
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
            AddWorkspaceFolder(full, workspace, select, item, depth + 1, FALSE);
        else if (!IsProjectDrawingKind(GetProjectFileKind(full)))
            AddWorkspaceFile(full, workspace, select, item);
    } while (FindNextFile(find, &data));
    FindClose(find);
    return 0;
}

CFileInfomation* CProjectBar::AddMissingWorkspace(const CString& path)
{
    CFileInfomation* entry = AddTopLevelEntry(path, nullptr, nullptr);
    entry->m_bMissing = 1;
    entry->m_hItem = InsertOrUpdateItem(m_hRoot, path, kImageMissingWorkspace, entry);
    return entry;
}

BOOL CProjectBar::LoadWorkspaceDrawings(const CString& path, CFileInfomation* workspace, BOOL select)
{
    CStringArray items;
    CString error;
    if (!ReadWorkspaceItems(path, items, &error)) {
        AfxMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        if (PathIsDirectory(items[i]))
            AddWorkspaceFolder(items[i], workspace, select, workspace->m_hOtherBranch, 0, FALSE);
        else
            AddWorkspaceFile(items[i], workspace, select, nullptr);
    }
    return TRUE;
}

// ---- layout kept at close ----

CString CProjectBar::GetItemPathText(HTREEITEM item) const
{
    CString text;
    for (; item; item = m_wndTree.GetParentItem(item)) {
        const CString caption = m_wndTree.GetItemText(item);
        if (caption.IsEmpty())
            continue;
        text = text.IsEmpty() ? caption : caption + kPathSeparator + text;
    }
    return text;
}

void CProjectBar::SaveExpandedItems(CAppProfile& profile, const wchar_t* section, HTREEITEM first, int& counter) const
{
    for (HTREEITEM item = first; item; item = m_wndTree.GetNextSiblingItem(item)) {
        if (!m_wndTree.ItemHasChildren(item) || !(m_wndTree.GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED))
            continue;
        CString key;
        key.Format(L"ITEM_%d", ++counter);
        profile.WriteProfileString(section, key, GetItemPathText(item));
        profile.WriteProfileInt(section, L"Num", counter);
        SaveExpandedItems(profile, section, m_wndTree.GetChildItem(item), counter);
    }
}

// ---- mouse, keys and menus ----

int CProjectBar::GetContextMenuEntries(int kind, BOOL pageUsed, UINT selectedCount, MenuEntry* entries)
{
    switch (kind) {
    case kItemRoot:
        entries[0] = {33556, IDS_MENU_EXCLUDE_ALL};
        return 1;
    case kItemWorkspace:
    case kItemTopDrawing:
    case kItemTopOldDrawing:
        entries[0] = {32796, IDS_MENU_EXCLUDE};
        return 1;
    case kItemPage:
        if (!pageUsed || selectedCount != 1)
            return 0;
        entries[0] = {32795, IDS_MENU_OPEN_PAGE};
        return 1;
    case kItemOtherFile:
        entries[0] = {33192, IDS_MENU_FILE_PROPERTY};
        return 1;
    default:
        return 0;
    }
}

void CProjectBar::OnRightClick(NMHDR*, LRESULT* pResult)
{
    GetItemUnderCursor();
    *pResult = 0;
}

void CProjectBar::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult)
{
    auto* tree = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    HTREEITEM item = tree->itemNew.hItem;
    int image = 0, selected = 0;
    if (item && m_wndTree.GetItemImage(item, image, selected)) {
        const BOOL open = tree->action == TVE_EXPAND;
        int swapped = image;
        if (image == kImageBranch || image == kImageBranchOpen)
            swapped = open ? kImageBranchOpen : kImageBranch;
        else if (image == kImageFolder || image == kImageFolderOpen)
            swapped = open ? kImageFolderOpen : kImageFolder;
        if (swapped != image)
            m_wndTree.SetItemImage(item, swapped, swapped);
    }
    *pResult = 0;
}

void CProjectBar::OnContextMenu(CWnd*, CPoint point)
{
    const BOOL modifier = (::GetKeyState(VK_SHIFT) < 0) || (::GetKeyState(VK_CONTROL) < 0);
    CPoint client = point;
    m_wndTree.ScreenToClient(&client);
    HTREEITEM item = m_wndTree.ItemOnLabel(client);
    if (item != nullptr) {
        HTREEITEM first = m_wndTree.GetFirstSelectedItem();
        if (first != nullptr) {
            if (!m_wndTree.HaveSameParent(item, first) || (!modifier && !m_wndTree.IsSelected(item))) {
                m_wndTree.ClearSelection();
                item = nullptr;
            } else if (!m_wndTree.IsSelected(item)) {
                m_wndTree.SelectItems(first, item);
            }
        } else {
            m_wndTree.SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
        }
    }

    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    if (item == nullptr) {
        menu.AppendMenu(MF_STRING | (IsProbablyFloating() ? 0 : MF_CHECKED), 32777, KvLoadText(IDS_MENU_DOCKING));
        menu.AppendMenu(MF_STRING, 32778, KvLoadText(IDS_MENU_UNDISPLAY));
        menu.AppendMenu(MF_SEPARATOR);
        menu.AppendMenu(MF_STRING, 33496, KvLoadText(IDS_MENU_PAGE_INFO_SETTING));
    } else {
        CFileInfomation* entry = GetItemEntry(item);
        if (entry != nullptr && entry->m_bNotListed)
            return;
        if (entry != nullptr && entry->m_bMissing) {
            SendToFrame(0x844C, reinterpret_cast<WPARAM>(entry));
            return;
        }
        int image = 0, selected = 0;
        m_wndTree.GetItemImage(item, image, selected);
        MenuEntry entries[2];
        const int n = GetContextMenuEntries(GetItemKind(item), image != kImageEmptyPage, GetSelectedCount(), entries);
        for (int i = 0; i < n; ++i)
            menu.AppendMenu(MF_STRING, entries[i].command, KvLoadText(entries[i].text));
        if (n == 0)
            return;
    }
    CWnd* frame = Host().GetFrameWindow();
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, point.x, point.y, frame ? frame : this);
}

void CProjectBar::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (SendToFrame(0x81E7, nChar) == 0)
        CMRCSizeControlBar::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CProjectBar::OnDoubleClick(NMHDR*, LRESULT* pResult)
{
    *pResult = 0;
    HTREEITEM item = m_wndTree.GetSelectedItem();
    if (item == nullptr)
        return;
    if (HTREEITEM under = GetItemUnderCursor(); under != nullptr && under != item)
        item = under;
    OpenItem(item);
}

void CProjectBar::OpenItem(HTREEITEM item)
{
    if (item == nullptr)
        return;
    if (CFileInfomation* entry = GetItemEntry(item)) {
        int image = 0, selected = 0;
        m_wndTree.GetItemImage(item, image, selected);
        if (image < 12 || image > 15)
            return;
        CWaitCursor wait;
        const INT_PTR result = Host().ShellOpen(entry->m_strPath);
        if (result > 32)
            return;
        if (result == 2 || result == 3)
            AfxMessageBox(KvLoadText(IDS_TREE_PATH_INVALID), MB_OK | MB_ICONEXCLAMATION);
        else if (result == 31)
            Host().OpenWith(entry->m_strPath);
        else
            AfxMessageBox(KvLoadText(IDS_TREE_OPEN_FAILED), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const int page = GetPageNumberOfItem(item);
    if (page < 1)
        return;
    const CFileInfomation* drawing = GetItemEntry(m_wndTree.GetParentItem(item));
    if (drawing == nullptr)
        return;
    BOOL replace = Host().IsReplaceContents();
    if (::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_CONTROL) < 0)
        replace = !replace;
    SendToFrame(0x822B);  // the page preview closes first
    Host().OpenDrawingAtPage(drawing->m_strPath, page, !replace);
}

BOOL CreateProjectBar(CFrameWnd* frame, CProjectBar& bar, CProjectBarHost* host)
{
    bar.SetHost(host);
    if (!bar.Create(frame, KvLoadText(IDS_TREE_WORKSPACE), 59440, WS_CHILD | WS_VISIBLE | CBRS_LEFT))
        return FALSE;
    bar.EnableDocking(CBRS_ALIGN_ANY);
    frame->EnableDocking(CBRS_ALIGN_ANY);
    frame->DockControlBar(&bar, AFX_IDW_DOCKBAR_LEFT);
    return TRUE;
}

// ---- CProjectTree ----

IMPLEMENT_DYNAMIC(CProjectTree, CTreeCtrlEx)

BEGIN_MESSAGE_MAP(CProjectTree, CTreeCtrlEx)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

int CProjectTree::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CTreeCtrlEx::OnCreate(lpCreateStruct) == -1)
        return -1;
    if (m_pProjectBar == nullptr)
        m_pProjectBar = dynamic_cast<CProjectBar*>(GetParent());
    return 0;
}

HTREEITEM CProjectTree::ItemOnLabel(CPoint point) const
{
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    return item && (flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON)) ? item : nullptr;
}

BOOL CProjectTree::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && m_pProjectBar != nullptr) {
        const BOOL ctrl = ::GetKeyState(VK_CONTROL) < 0;
        const UINT key = static_cast<UINT>(pMsg->wParam);
        UINT command = 0;
        if (key == VK_RETURN)
            command = 32795;
        else if (ctrl && key == 'B')
            command = 33316;
        else if (ctrl && key == 'C')
            command = 33134;
        else if (ctrl && key == 'V')
            command = 33135;
        if (command != 0)
            m_pProjectBar->SendCommandToFrame(command);
    }
    return CTreeCtrlEx::PreTranslateMessage(pMsg);
}

void CProjectTree::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    CTreeCtrlEx::OnKeyDown(nChar, nRepCnt, nFlags);
    if (m_pProjectBar == nullptr)
        return;
    if (nChar == VK_RETURN)
        m_pProjectBar->SendCommandToFrame(32795);
    else if (nChar == VK_UP || nChar == VK_DOWN)
        m_pProjectBar->SendCommandToFrame(33321);
    else
        m_pProjectBar->SendToFrame(0x81E7, nChar);
}

void CProjectTree::OnLButtonDown(UINT nFlags, CPoint point)
{
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    if (item == nullptr || !(flags & (TVHT_ONITEMLABEL | TVHT_ONITEMICON | TVHT_ONITEMBUTTON))) {
        ClearSelection();
        return;
    }
    CTreeCtrlEx::OnLButtonDown(nFlags, point);
    if (m_pProjectBar == nullptr)
        return;
    if (m_pProjectBar->GetItemKind(item) == kItemPage)
        m_pProjectBar->SendCommandToFrame(33321);
    else if (CFileInfomation* entry = m_pProjectBar->GetItemEntry(item); entry && entry->m_bMissing)
        m_pProjectBar->SendToFrame(0x844C, reinterpret_cast<WPARAM>(entry));
}

void CProjectTree::OnRButtonDown(UINT nFlags, CPoint point)
{
    HTREEITEM item = ItemOnLabel(point);
    if (item == nullptr || IsSelected(item))
        return;
    if (HTREEITEM first = GetFirstSelectedItem()) {
        const BOOL modifier = (nFlags & (MK_SHIFT | MK_CONTROL)) != 0;
        if (HaveSameParent(item, first) && modifier) {
            ClearSelection();
            SetItemState(item, TVIS_SELECTED, TVIS_SELECTED);
        } else {
            ClearSelection();
        }
    }
    CTreeCtrlEx::OnRButtonDown(nFlags, point);
}
