/*
 * Shows a file's size and dates as ready-made text. The caller sets m_strPath before opening the
 * dialog; the status is read once at start-up and passed to the controls by data exchange.
 */
#include "document/FilePropertyDialog.h"

#include "platform/core/files/File.h"
#include "platform/core/files/FileStatus.h"
#include "platform/win/DataExchange.h"
#include "resources/ids/document.h"

namespace {
constexpr wchar_t kDateForm[] = L"%Y/%m/%d  %H:%M:%S";
} // namespace

CFilePropertyDialog::CFilePropertyDialog(CWnd* pParent) : CDialog(IDD_FILE_PROPERTY, pParent) {}

CFilePropertyDialog::~CFilePropertyDialog() = default;

BOOL CFilePropertyDialog::ReadFileStatus()
{
    // Cleared before the path is tested, so a failed read cannot leave the texts of an earlier
    // file.
    m_strSize.Empty();
    m_strCreated.Empty();
    m_strEdited.Empty();
    CFileStatus status;
    if (m_strPath.IsEmpty() || !CFile::GetStatus(m_strPath, status)) {
        return FALSE;
    }
    m_strSize.Format(L"%u bytes", static_cast<unsigned>(status.m_size));
    m_strCreated = status.m_ctime.Format(kDateForm);
    m_strEdited = status.m_mtime.Format(kDateForm);
    return TRUE;
}

void CFilePropertyDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_PROPERTY_PATH, m_strPath);
    DDX_Text(pDX, IDC_PROPERTY_SIZE, m_strSize);
    DDX_Text(pDX, IDC_PROPERTY_CREATED, m_strCreated);
    DDX_Text(pDX, IDC_PROPERTY_EDITED, m_strEdited);
}

BOOL CFilePropertyDialog::OnInitDialog()
{
    // Must precede the base call, which copies the members into the controls. A failed read is not
    // an error here: the dialog opens with the path alone.
    ReadFileStatus();
    return CDialog::OnInitDialog();
}
