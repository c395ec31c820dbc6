/*
 * Lists the page templates of one folder, reads the selected one into m_previewEntities and
 * m_previewInfo, hands both to the preview host, and leaves the choice in the members for the
 * caller. OnInitDialog settles folder and method before it fills the list; later selections go
 * through ShowPreview, which skips the row recorded in m_nShownIndex. That index refers to rows of
 * the current list, so a folder change has to reset it. The host receives pointers to the dialog's
 * members, so OnDestroy clears the preview while they still exist.
 */
#include "files/CreatePageMethodDialog.h"

#include "common/EntityCopy.h"
#include "common/PathNames.h"
#include "controls/DialogItems.h"
#include "files/NewFileCommandHost.h"
#include "files/NewFileTexts.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/FileFind.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"

#include <algorithm>
#include <vector>

namespace {

constexpr UINT IDS_METHOD_INITIALIZE_CAPTION = 29960;
constexpr UINT IDS_METHOD_SELECT_CAPTION = 29961;
constexpr UINT IDS_METHOD_TEMPLATE_TEXT = 29962;
constexpr UINT IDS_METHOD_DESCRIPTION = 29963;
constexpr UINT IDS_METHOD_NAME = 29964;
constexpr UINT IDS_METHOD_SYMBOL = 29965;
constexpr UINT IDS_METHOD_FORMAT = 29966;
constexpr UINT IDS_METHOD_READ_FAILED = 29967;
constexpr UINT IDS_METHOD_SELECT_TEMPLATE = 29968;
constexpr UINT IDS_METHOD_INITIALIZE_ASK = 24482;  // the view's Initialize by Template asks it
constexpr UINT kPageKindBitmap = 342;

// The template names of a folder with the extension, in name order.
std::vector<CString> TemplateNames(const CString& folder, const CString& extension)
{
    std::vector<CString> names;
    CString pattern;
    pattern.Format(L"%s\\*.%s", folder.GetString(), extension.GetString());
    CFileFind find;
    // FindNextFile loads the current match and reports whether another follows, so the last file
    // is still handled after more has become FALSE.
    BOOL more = find.FindFile(pattern);
    while (more) {
        more = find.FindNextFile();
        if (!find.IsDirectory())
            names.push_back(find.GetFileTitle());
    }
    find.Close();
    // Case is ignored, so "pump" sorts before "Valve", which a plain comparison of character codes
    // would put first.
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return names;
}

}  // namespace

BEGIN_MESSAGE_MAP(CCreatePageMethodDialog, CDialog)
    ON_LBN_SELCHANGE(CCreatePageMethodDialog::IDC_TEMPLATES, OnSelectionChanged)
    ON_LBN_DBLCLK(CCreatePageMethodDialog::IDC_TEMPLATES, OnDoubleClicked)
    ON_BN_CLICKED(CCreatePageMethodDialog::IDC_CHANGE, OnChange)
    ON_COMMAND(CCreatePageMethodDialog::kRepaintPreview, OnRepaintPreview)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CCreatePageMethodDialog::CCreatePageMethodDialog(CWnd* parent) : CDialog(IDD, parent) {}

// The list holds bare pointers, so the entities of the page shown last are deleted here.
CCreatePageMethodDialog::~CCreatePageMethodDialog() { DeleteEntities(&m_previewEntities); }

CString CCreatePageMethodDialog::TemplatePath(const CString& name) const
{
    // Rebuilds the path from a title that lost its extension in TemplateNames: "Pump" in D:\T with
    // a nonzero m_bTemplateKind gives D:\T\Pump.TPX.
    CString path;
    path.Format(L"%s\\%s.%s", m_strFolder.GetString(), name.GetString(), Extension().GetString());
    return path;
}

POINT CCreatePageMethodDialog::PreviewOffset(WORD paperKind)
{
    return paperKind == 0 || paperKind == 2 ? POINT{-37, -4} : POINT{-4, -35};
}

void CCreatePageMethodDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TEMPLATES, m_listTemplates);
    // The value is the position in the radio group: 0 wizard, 1 active page, 2 manual, 3 template.
    DDX_Radio(pDX, IDC_METHOD_WIZARD, m_nMethod);
    DDX_Text(pDX, IDC_LOCATION, m_strFolder);
    DDX_Check(pDX, IDC_HOLD_DATA, m_bHoldData);
}

BOOL CCreatePageMethodDialog::OnInitDialog()
{
    // The base call attaches m_listTemplates through DoDataExchange, so it must precede any use of
    // the list. It also writes the members to the controls before folder and method are settled,
    // which is why UpdateData(FALSE) follows later.
    CDialog::OnInitDialog();
    if (CWinApp* app = AfxGetApp())
        if (HICON icon = app->LoadIcon(230)) {
            SetIcon(icon, TRUE);
            SetIcon(icon, FALSE);
        }
    KvShowDlgItem(this, IDC_HOLD_DATA, m_bInitializeMode ? SW_SHOW : SW_HIDE);
    // The list box keeps only a pointer, so the image list is a member and not a local.
    if (m_images.Create(kPageKindBitmap, 16, 1, RGB(0, 255, 0)))
        m_listTemplates.m_pImageList = &m_images;
    if (!m_bSelectMode)
        m_strFolder = TheAppSettingValues().pathTemplate;
    // Falls back to the template method in both modes, for a value outside 0 to 3, and for method
    // 1 without an active page. Otherwise the caller's value stays: 2 remains 2.
    if (m_bInitializeMode || m_bSelectMode || m_nMethod < 0 || m_nMethod > 3 || (m_nMethod == 1 && !m_bOfferActivePage))
        m_nMethod = 3;
    FillList(TRUE);
    // A name that is not in the list also yields -1; SetCurSel(-1) then leaves nothing selected
    // and ShowPreview returns without reading.
    const int preselected = m_strTemplateName.IsEmpty() ? -1 : m_listTemplates.FindStringExact(-1, m_strTemplateName);
    m_listTemplates.SetCurSel(preselected);
    UpdateData(FALSE);
    ApplyTemplateMethod();
    if (m_bInitializeMode || m_bSelectMode) {
        SetWindowText(NewFileText(m_bInitializeMode ? IDS_METHOD_INITIALIZE_CAPTION : IDS_METHOD_SELECT_CAPTION));
        KvEnableDlgItems(this, {IDC_METHOD_WIZARD, IDC_METHOD_ACTIVE, IDC_METHOD_MANUAL}, FALSE);
    } else if (!m_bOfferActivePage) {
        KvEnableDlgItem(this, IDC_METHOD_ACTIVE, FALSE);
    }
    return TRUE;
}

void CCreatePageMethodDialog::FillList(BOOL readTemplates)
{
    m_listTemplates.ResetContent();
    for (const CString& name : TemplateNames(m_strFolder, Extension())) {
        if (!readTemplates) {
            m_listTemplates.AddString(name, -1);
            continue;
        }
        // An unreadable template is left out; select mode offers only pages of kinds 3 and 4.
        CObList entities;
        CDLL_Rawfile reader(&entities);
        CPageInfo info;
        UINT count = 0;
        const int read = reader.ReadTemplate(TemplatePath(name), info, count);
        // Only the page kind is needed here, so the entities go at once, before either continue
        // can skip the deletion.
        DeleteEntities(&entities);
        if (!read)
            continue;
        if (m_bSelectMode && info.pageKind != 3 && info.pageKind != 4)
            continue;
        m_listTemplates.AddString(name, info.pageKind);
    }
}

void CCreatePageMethodDialog::ApplyTemplateMethod()
{
    KvEnableDlgItems(this, {IDC_LOCATION, IDC_CHANGE, IDC_TEMPLATES, IDC_LOCATION_LABEL, IDC_TEMPLATES_LABEL}, TRUE);
    // Set before ShowPreview, which replaces this text only when it has read a template.
    SetDlgItemText(IDC_DESCRIPTION, NewFileText(IDS_METHOD_TEMPLATE_TEXT));
    ShowPreview();
}

void CCreatePageMethodDialog::ClearPreview()
{
    DeleteEntities(&m_previewEntities);
    TemplatePreviewHost().ShowTemplatePreview(GetDlgItem(IDC_PREVIEW), nullptr, nullptr, FALSE, POINT{0, 0});
}

void CCreatePageMethodDialog::ShowPreview()
{
    const int selected = m_listTemplates.GetCurSel();
    // The template shown already is not read again.
    if (selected < 0 || selected == m_nShownIndex)
        return;
    CString name;
    m_listTemplates.GetText(selected, name);
    // The reader gets this same list, so the previous page's entities must be out of it first.
    DeleteEntities(&m_previewEntities);
    CDLL_Rawfile reader(&m_previewEntities);
    CPageInfo info;
    UINT count = 0;
    ++m_nTemplateReads;
    if (!reader.ReadTemplate(TemplatePath(name), info, count)) {
        // Whatever a failed read has put into the list is removed.
        DeleteEntities(&m_previewEntities);
        AfxMessageBox(IDS_METHOD_READ_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The host is given a pointer to the page data, so it must be the member; the local info ends
    // with this method.
    m_previewInfo = info;
    TemplatePreviewHost().ShowTemplatePreview(GetDlgItem(IDC_PREVIEW), &m_previewEntities, &m_previewInfo,
                                              m_bTemplateKind != 0, PreviewOffset(info.paperKind));
    CString text;
    // Three pairs of label and value, for template name, symbol library and format name; their
    // order must match the placeholders of the text resource.
    text.Format(NewFileText(IDS_METHOD_DESCRIPTION), NewFileText(IDS_METHOD_NAME).GetString(), name.GetString(),
                NewFileText(IDS_METHOD_SYMBOL).GetString(), info.m_strSymbolLibrary.GetString(),
                NewFileText(IDS_METHOD_FORMAT).GetString(), info.m_strFormatName.GetString());
    SetDlgItemText(IDC_DESCRIPTION, text);
    // Recorded only after a successful read, so a row that failed does not count as shown.
    m_nShownIndex = selected;
}

void CCreatePageMethodDialog::OnSelectionChanged() { ShowPreview(); }

void CCreatePageMethodDialog::OnDoubleClicked()
{
    if (m_listTemplates.GetCurSel() >= 0)
        OnOK();
}

void CCreatePageMethodDialog::OnRepaintPreview()
{
    if (CWnd* preview = GetDlgItem(IDC_PREVIEW))
        preview->Invalidate(TRUE);
}

void CCreatePageMethodDialog::OnChange()
{
    CString current;
    GetDlgItemText(IDC_LOCATION, current);
    wchar_t chosen[MAX_PATH] = {};
    if (!BrowseForFolder(GetSafeHwnd(), NewFileText(IDS_NEWFILE_FOLDER_TITLE), current, chosen))
        return;
    const CString folder = chosen;
    // The same folder in other letter case keeps list, selection and preview as they are.
    if (folder.CompareNoCase(m_strFolder) == 0)
        return;
    m_strFolder = folder;
    SetDlgItemText(IDC_LOCATION, folder);
    // In select mode the folder belongs to the caller, so the stored template folder stays
    // unchanged.
    if (!m_bSelectMode)
        TheAppSettingValues().pathTemplate = folder;
    // Another folder lists every template by name, unread.
    FillList(FALSE);
    ClearPreview();
    // Without this, a new list whose row 0 is selected after the old row 0 was shown would look
    // unchanged to ShowPreview, and its template would not be read.
    m_nShownIndex = -1;
    if (m_listTemplates.GetCount() > 0) {
        m_listTemplates.SetCurSel(0);
        ShowPreview();
    }
}

void CCreatePageMethodDialog::OnOK()
{
    // Copies the controls into the members, so m_nMethod below is the user's choice; a failed
    // exchange keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    // Only the template method needs a template.
    if (m_nMethod != 3) {
        EndDialog(IDOK);
        return;
    }
    const int selected = m_listTemplates.GetCurSel();
    if (selected < 0) {
        AfxMessageBox(IDS_METHOD_SELECT_TEMPLATE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The name is stored before the question; answering No leaves the dialog open, and the next OK
    // stores it anew.
    m_listTemplates.GetText(selected, m_strTemplateName);
    if (m_bInitializeMode && AfxMessageBox(IDS_METHOD_INITIALIZE_ASK, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    EndDialog(IDOK);
}

void CCreatePageMethodDialog::OnDestroy()
{
    // The child controls still exist during WM_DESTROY, so the preview window can be found and
    // released before the base class finishes.
    ClearPreview();
    TemplatePreviewHost().ReleaseTemplatePreview(GetDlgItem(IDC_PREVIEW));
    CDialog::OnDestroy();
}
