/*
 * Keeps a tool bar's buttons in step with a list of command ids, wraps them into columns, and
 * moves the same list to and from a file of 32-bit ids. Id 0 stands for a separator throughout: as
 * an append or insert argument, in GetButtonIds, and in the file. A caller reads ids with
 * ReadUserBarFile, appends them one by one, and later hands GetButtonIds to WriteUserBarFile.
 * Button edits don't wrap the bar again; that takes SetColumns or ReWrap.
 */
#include "app/UserToolBar.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/ToolBarCtrl.h"

IMPLEMENT_DYNAMIC(CUserToolBar, CToolBarEx)

CUserToolBar::CUserToolBar() = default;
CUserToolBar::~CUserToolBar() = default;

// Whole columns only: a width of 100 at 23 pixels gives 4, and a width below 23 gives 0, which
// becomes 1. The result is also stored in m_nColumns.
int CUserToolBar::ColumnsFromWidth()
{
    int columns = m_nMRUWidth / m_nButtonWidth;
    if (columns <= 0)
        columns = 1;
    m_nColumns = columns;
    return columns;
}

void CUserToolBar::SetColumns(int n)
{
    if (n <= 0)
        n = 1;
    // Uses m_nColumns before it is overwritten. Through ReWrap it already equals n, so a width of
    // 100 becomes 4 columns and then 92.
    m_nMRUWidth = m_nColumns * m_nButtonWidth;
    m_nColumns = n;
    for (int i = 0; i < GetCount(); ++i) {
        UINT style = GetButtonStyle(i);
        // With n = 3 the wrap falls after indexes 2, 5 and 8; the other buttons lose a wrap left
        // from an earlier column count.
        if ((i + 1) % n == 0)
            style |= TBBS_WRAPPED;
        else
            style &= ~static_cast<UINT>(TBBS_WRAPPED);
        SetButtonStyle(i, style);
    }
    if (GetSafeHwnd() != nullptr)
        Invalidate();
    if (CWinApp* app = AfxGetApp())
        if (CFrameWnd* main = dynamic_cast<CFrameWnd*>(app->m_pMainWnd))
            if (main->GetSafeHwnd() != nullptr)
                main->RecalcLayout();
}

namespace {
TBBUTTON MakeUserButton(UINT id, int image)
{
    TBBUTTON b{};
    // For a separator the tool bar control reads iBitmap as a width, so an image index must not
    // get through here.
    b.iBitmap = id == 0 ? 0 : image;
    b.idCommand = static_cast<int>(id);
    b.fsState = TBSTATE_ENABLED;
    b.fsStyle = id == 0 ? TBSTYLE_SEP : TBSTYLE_BUTTON;
    b.dwData = 0;
    b.iString = -1;
    return b;
}
}  // namespace

BOOL CUserToolBar::AppendCommand(UINT id, int image)
{
    const TBBUTTON b = MakeUserButton(id, image);
    return GetToolBarCtrl().AddButtons(1, &b);
}

BOOL CUserToolBar::AppendSeparator() { return AppendCommand(0, 0); }

BOOL CUserToolBar::InsertCommand(int index, UINT id, int image)
{
    // A negative index appends too. With 5 buttons, -1 and 5 both add at the end.
    if (index < 0 || index >= GetCount())
        return AppendCommand(id, image);
    const TBBUTTON b = MakeUserButton(id, image);
    return GetToolBarCtrl().InsertButton(index, &b);
}

BOOL CUserToolBar::InsertSeparator(int index) { return InsertCommand(index, 0, 0); }

BOOL CUserToolBar::DeleteButtonAt(int index)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    return GetToolBarCtrl().DeleteButton(index);
}

void CUserToolBar::DeleteAllButtons()
{
    // From the back, so the indexes still to be deleted don't shift.
    for (int i = GetCount() - 1; i >= 0; --i)
        GetToolBarCtrl().DeleteButton(i);
}

std::vector<UINT> CUserToolBar::GetButtonIds() const
{
    std::vector<UINT> ids;
    for (int i = 0; i < GetCount(); ++i)
        ids.push_back((GetButtonStyle(i) & TBBS_SEPARATOR) != 0 ? 0u : GetItemID(i));
    return ids;
}

const std::vector<UINT>& DefaultUserBarIds()
{
    static const std::vector<UINT> ids = {32822, 32823, 32827, 32826, 32833, 32834, 0, 33059, 32843, 32846, 33116};
    return ids;
}

std::vector<UINT> ParseUserBarBytes(const unsigned char* data, size_t size, const std::vector<UINT>& palette)
{
    std::vector<UINT> ids;
    // Ten bytes give the ids at 0 and 4; at 8 the test 12 <= 10 fails and the last two bytes are
    // left.
    for (size_t at = 0; data != nullptr && at + 4 <= size; at += 4) {
        const UINT id = static_cast<UINT>(data[at]) | (static_cast<UINT>(data[at + 1]) << 8) |
                        (static_cast<UINT>(data[at + 2]) << 16) | (static_cast<UINT>(data[at + 3]) << 24);
        if (id == 0 || std::find(palette.begin(), palette.end(), id) != palette.end())
            ids.push_back(id);
    }
    return ids;
}

BOOL ReadUserBarFile(const CString& path, const std::vector<UINT>& palette, std::vector<UINT>& ids)
{
    ids.clear();
    std::ifstream in(KvNativePath(path), std::ios::binary);
    if (!in)
        return FALSE;
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ids = ParseUserBarBytes(bytes.data(), bytes.size(), palette);
    return TRUE;
}

BOOL WriteUserBarFile(const CString& path, const std::vector<UINT>& ids)
{
    std::vector<unsigned char> bytes;
    bytes.reserve(ids.size() * 4);
    // Low byte first, as ParseUserBarBytes expects: 32822 (0x8036) is written as 36 80 00 00.
    for (UINT id : ids)
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<unsigned char>((id >> shift) & 0xFF));
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

CString MakeUserBarCaption(const CString& barName, const CString& path)
{
    CString name = path;
    // ReverseFind gives -1 for a separator that isn't there, so max picks the last one of either
    // kind, and -1 keeps the whole path as the name.
    const int slash = std::max(name.ReverseFind(L'\\'), name.ReverseFind(L'/'));
    if (slash >= 0)
        name = name.Mid(slash + 1);
    CString caption;
    caption.Format(L"%s-%s", barName.GetString(), name.GetString());
    return caption;
}
