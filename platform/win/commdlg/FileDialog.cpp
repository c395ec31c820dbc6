/*
 * Runs the open or save file dialog over one OPENFILENAME block, m_ofn, and takes the answer apart
 * afterwards. The constructor points m_ofn into buffers and strings the dialog owns, and DoModal
 * lets the system call write the choice there. The getters read it back through Paths(), which
 * parses lpstrFile afresh on each call, so they follow whatever the buffer holds at that moment.
 * While the dialog runs, a link object turns panel events into the dialog's own handler calls.
 */
#include "platform/win/FileDialog.h"

#include "platform/core/files/Path.h"
#include "platform/win/commdlg/FileDialogOkLabel.h"

IMPLEMENT_DYNAMIC(CFileDialog, CDialog)

CFileDialog::CFileDialog(BOOL open, LPCTSTR defExt, LPCTSTR fileName, DWORD flags, LPCTSTR filter, CWnd* parent,
                         DWORD, BOOL)
    : m_bOpenFileDialog(open), m_szFileName(MAX_PATH, 0), m_szFileTitle(MAX_PATH, 0)
{
    m_pParentWnd = parent;
    if (defExt != nullptr)
        m_strDefExt = defExt;
    if (filter != nullptr) {
        // "A|*.a|B|*.b||": every bar ends a string; the last two end the list.
        m_strFilter = filter;
        m_strFilter.Replace(L'|', L'\0');
    }
    if (fileName != nullptr) {
        const CString name = fileName;
        // At most MAX_PATH - 1 characters are copied, so the zero-filled buffer keeps its
        // terminating null; a longer name is cut.
        const int n = std::min(name.GetLength(), MAX_PATH - 1);
        std::copy(name.GetString(), name.GetString() + n, m_szFileName.data());
    }
    m_ofn.lStructSize = sizeof(m_ofn);
    m_ofn.Flags = flags | OFN_EXPLORER | OFN_ENABLESIZING;
    m_ofn.lpstrFile = m_szFileName.data();
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle.data();
    m_ofn.nMaxFileTitle = MAX_PATH;
    // m_ofn holds raw pointers into m_strDefExt and m_strFilter, so changing either string later
    // means setting its pointer again.
    m_ofn.lpstrDefExt = m_strDefExt.IsEmpty() ? nullptr : m_strDefExt.GetString();
    m_ofn.lpstrFilter = m_strFilter.IsEmpty() ? nullptr : m_strFilter.GetString();
    m_ofn.nFilterIndex = 1;
}

CFileDialog::~CFileDialog() = default;

// Passes what the toolkit's dialog tells of its panel on to the dialog.
class CFileDialog::CPanelLink : public CKvFileDialogPanel {
public:
    explicit CPanelLink(CFileDialog& dialog) : m_dialog(dialog) {}
    void OnPanelHostCreated(HWND host) override
    {
        // The handle is stored before the handler runs, so OnInitDone can already call
        // GetPanelHost.
        m_dialog.m_hPanelHost = host;
        m_dialog.OnInitDone();
    }
    void OnSelectionChanged(const CString& path) override
    {
        m_dialog.m_strCurrentPath = path;
        m_dialog.OnFileNameChange();
    }
    void OnFolderChanged(const CString&) override { m_dialog.OnFolderChange(); }
    void OnPanelHostClosing() override { m_dialog.m_hPanelHost = nullptr; }

private:
    CFileDialog& m_dialog;
};

INT_PTR CFileDialog::DoModal()
{
    HWND top = nullptr;
    CWnd* owner = GetSafeOwner(m_pParentWnd, &top);
    m_ofn.hwndOwner = owner != nullptr ? owner->m_hWnd : nullptr;
    CPanelLink link(*this);
    if (m_nChildTemplate != 0)
        KvSetFileDialogPanel(&link);
    KvSetFileDialogOkLabel(GetControlText(IDOK));
    // The filter may have been set through m_ofn; our copy only when not.
    const BOOL ok = m_bOpenFileDialog ? ::GetOpenFileName(&m_ofn) : ::GetSaveFileName(&m_ofn);
    // The link is a local of this call, so its pointer must be withdrawn before returning.
    KvSetFileDialogPanel(nullptr);
    // A label the run did not take must not reach the next dialog on this thread.
    KvSetFileDialogOkLabel(CString());
    m_hPanelHost = nullptr;
    return ok ? IDOK : IDCANCEL;
}

CWnd* CFileDialog::GetPanelHost() const { return m_hPanelHost != nullptr ? CWnd::FromHandle(m_hPanelHost) : nullptr; }

BOOL CFileDialog::AcceptPath(const CString& path) { return KvAcceptFileDialog(path); }

std::vector<CString> CFileDialog::Paths() const
{
    std::vector<CString> out;
    if (m_ofn.lpstrFile == nullptr || m_ofn.lpstrFile[0] == 0)
        return out;
    const wchar_t* p = m_ofn.lpstrFile;
    const CString first = p;
    p += first.GetLength() + 1;
    // With multiple selection, "C:\d", "a.txt", "b.txt" and an empty string give C:\d\a.txt and
    // C:\d\b.txt. An empty second string means the first one is already the full path. Without the
    // flag nothing past the first null is read.
    if ((m_ofn.Flags & OFN_ALLOWMULTISELECT) == 0 || *p == 0) {
        out.push_back(first);
        return out;
    }
    while (*p != 0) {
        const CString name = p;
        p += name.GetLength() + 1;
        const bool absolute = name[0] == L'/' || name[0] == L'\\' || (name.GetLength() > 1 && name[1] == L':');
        out.push_back(absolute ? name : KvPathCombine(first, name));
    }
    return out;
}

CString CFileDialog::GetPathName() const
{
    const std::vector<CString> paths = Paths();
    return paths.empty() ? CString() : paths.front();
}

CString CFileDialog::GetFileName() const
{
    const CString path = GetPathName();
    // ReverseFind gives -1 when there is no separator, so adding 1 keeps the whole string;
    // "C:\d\a.txt" is cut at 4 + 1, giving "a.txt".
    return path.Mid(std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/')) + 1);
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind(L'.');
    // Only the last dot counts: "a.tar.gz" has the title "a.tar" and the extension "gz".
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    const CString path = GetPathName();
    const int sep = std::max(path.ReverseFind(L'\\'), path.ReverseFind(L'/'));
    // A separator at index 0 is kept, so "/a.txt" gives "/" and not an empty folder.
    return sep < 0 ? CString() : path.Left(sep == 0 ? 1 : sep);
}

POSITION CFileDialog::GetStartPosition() const
{
    // A POSITION here is a 1-based index cast to a pointer, never an address; null marks the end.
    return Paths().empty() ? nullptr : reinterpret_cast<POSITION>(static_cast<std::uintptr_t>(1));
}

CString CFileDialog::GetNextPathName(POSITION& pos) const
{
    const std::vector<CString> paths = Paths();
    const auto i = reinterpret_cast<std::uintptr_t>(pos);
    // For two paths, position 1 returns the first and moves to 2, and 2 returns the second and
    // becomes null. A position beyond the list ends the walk with an empty string.
    if (i == 0 || i > paths.size()) {
        pos = nullptr;
        return {};
    }
    pos = i < paths.size() ? reinterpret_cast<POSITION>(i + 1) : nullptr;
    return paths[i - 1];
}

void CFileDialog::SetTemplate(UINT, UINT win4Id)
{
    m_nChildTemplate = win4Id;
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.lpTemplateName = MAKEINTRESOURCE(win4Id);
}

void CFileDialog::SetControlText(int id, LPCTSTR text)
{
    // Each id has one entry; a repeated call replaces its text. DoModal reads the IDOK text before
    // the dialog opens, so set it earlier.
    for (auto& [cid, t] : m_controlTexts)
        if (cid == id) {
            t = text;
            return;
        }
    m_controlTexts.emplace_back(id, CString(text));
}

CString CFileDialog::GetControlText(int id) const
{
    for (const auto& [cid, t] : m_controlTexts)
        if (cid == id)
            return t;
    return {};
}
