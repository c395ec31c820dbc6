/*
 * Drives a modal dialog that turns a script file into drawing entities. A click in the list posts
 * a command, which loads the script, draws the preview and shows the current input variable. Back,
 * Next and Enter commit the typed value before m_nCurrentInput moves, then show the variable and
 * rebuild the preview, because the highlight follows it. The handlers share m_Script, and the text
 * in the input field belongs to the variable at m_nCurrentInput. OK builds the entities once more,
 * without a highlight, into the shared paste buffer.
 */
#include "app/ParametricDialog.h"

#include "app/MainFrame.h"
#include "common/AppShell.h"
#include "common/EntityCopy.h"
#include "common/LoadText.h"
#include "common/NumberText.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/FileFind.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "tools/ParametricBuild.h"
#include "view/LentraxView.h"
#include "view/PagePreview.h"
#include "view/ViewClipboard.h"
#include "view/ViewState.h"

#include <cwchar>

namespace {

constexpr UINT ID_FOLLOW_SELECTION = 1627;  // posted after a click in the list
constexpr UINT IDS_FILE_NAME = 24411;
constexpr UINT IDS_TITLE = 24654;
constexpr UINT IDS_NO_MEMORY = 25102;
constexpr UINT IDS_PROPERTY_FIRST = 25211;  // Title ... Remarks, 25211 to 25217
constexpr UINT IDS_ERROR_FORMAT = 47120;
constexpr UINT IDS_VARIABLE_INPUT = 47137;
constexpr UINT kHelpContext = 0x10000 + 33394;
const wchar_t* const kSection = L"PARAMETRIC_DIALOG";

// Trailing separators are cut because the callers append their own backslash: "C:\Sym\/" becomes
// "C:\Sym". A setting made of separators alone becomes empty.
CString ParametricFolder()
{
    CString folder = TheAppSettingValues().pathParametric;
    while (!folder.IsEmpty() && (folder[folder.GetLength() - 1] == L'\\' || folder[folder.GetLength() - 1] == L'/'))
        folder = folder.Left(folder.GetLength() - 1);
    return folder;
}

} // namespace

BEGIN_MESSAGE_MAP(CParametricDialog, CResizingDialog)
    ON_NOTIFY(NM_CLICK, IDC_FILE_LIST, OnListClick)
    ON_COMMAND(ID_FOLLOW_SELECTION, OnFollowSelection)
    ON_BN_CLICKED(IDC_BACK, OnBack)
    ON_BN_CLICKED(IDC_NEXT, OnNext)
    ON_COMMAND(ID_ENTER_LAST, OnEnterLast)
    ON_BN_CLICKED(IDC_PROPERTY, OnProperty)
    ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
    ON_WM_SIZE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CParametricDialog::CParametricDialog(CWnd* parent) : CResizingDialog(IDD, parent) {}

// OnDestroy normally has freed the preview and left the pointer null, in which case this delete
// does nothing.
CParametricDialog::~CParametricDialog()
{
    delete m_pPreview;
    m_pPreview = nullptr;
}

BOOL CParametricDialog::OnInitDialog()
{
    CResizingDialog::OnInitDialog();
    m_List.SubclassDlgItem(IDC_FILE_LIST, this);
    SetControlInfo(IDC_FILE_LIST, kFixed, kStretch, FALSE);
    SetControlInfo(IDC_PREVIEW, kStretch, kStretch, TRUE);
    SetControlInfo(IDC_HELP_BUTTON, kFixed, kMove, FALSE);
    SetControlInfo(IDC_PROPERTY, kFixed, kMove, FALSE);
    SetControlInfo(IDC_VARIABLE_LABEL, kStretch, kMove, FALSE);
    for (int id : {int(IDC_VARIABLE_INPUT), int(IDC_BACK), int(IDC_NEXT), int(IDOK), int(IDCANCEL)})
        SetControlInfo(id, kMove, kMove, FALSE);
    if (CWnd* input = GetDlgItem(IDC_VARIABLE_INPUT)) {
        // Removing the input context turns the input method editor off for this field, which takes
        // numbers.
        ImmAssociateContext(input->GetSafeHwnd(), nullptr);
        // The user can type at most 14 characters.
        input->SendMessage(EM_LIMITTEXT, 14, 0);
    }

    m_pPreview = new CPagePreview;
    // If the control cannot be subclassed the dialog carries on without a preview; UpdatePreview
    // and FitPreview check for the null pointer.
    if (!m_pPreview->SubclassDlgItem(IDC_PREVIEW, this)) {
        delete m_pPreview;
        m_pPreview = nullptr;
    } else {
        m_pPreview->SetDocumentKind(1);
        m_pPreview->m_pFormat = nullptr;
        m_pPreview->m_ptPreviewOffset = CPoint(0, 0);
        // Symbols resolve as in the drawing the user works on.
        auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd());
        auto* active = frame != nullptr ? dynamic_cast<CLentraxView*>(frame->GetActiveChildView()) : nullptr;
        if (active != nullptr && active->m_pPage != nullptr && m_pPreview->m_pPage != nullptr)
            m_pPreview->m_pPage->m_strPath = active->m_pPage->m_strPath;
    }
    KvLoadParametricLayerColors(m_LayerColors);

    m_List.SetHighlightType(2);
    m_List.EnableSort(TRUE);
    const BYTE types[2] = {1, 1};
    m_List.SetColumnTypes(types, 2);
    // Column widths follow the display scale, as the program's other lists do.
    const double scale = KvAppShell().GetScreenScale() > 0 ? KvAppShell().GetScreenScale() : 1.0;
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    // The product is cut to whole pixels: at a scale of 1.5 the columns become 138 and 283 wide.
    m_List.AddColumn(KvLoadText(IDS_FILE_NAME), 0, -1, mask, LVCFMT_LEFT, static_cast<int>(92 * scale));
    m_List.AddColumn(KvLoadText(IDS_TITLE), 1, -1, mask, LVCFMT_LEFT, static_cast<int>(189 * scale));
    FillList();

    // There is no variable to edit until a script is loaded, so these stay disabled until
    // OnFileClick turns them on.
    for (int id : {int(IDC_BACK), int(IDC_NEXT), int(IDC_VARIABLE_INPUT), int(IDC_VARIABLE_LABEL), int(IDC_PROPERTY),
                   int(IDOK)})
        if (CWnd* w = GetDlgItem(id))
            w->EnableWindow(FALSE);

    CWinApp* app = AfxGetApp();
    const int width = app != nullptr ? app->GetProfileInt(kSection, L"WIDTH", 0) : 0;
    // A width of 0 stands for "nothing stored yet" and keeps the template's size and place. A size
    // change here runs OnSize at once, which is why the preview is set up earlier.
    if (width != 0)
        SetWindowPos(nullptr, app->GetProfileInt(kSection, L"POSX", 0), app->GetProfileInt(kSection, L"POSY", 0), width,
                     app->GetProfileInt(kSection, L"HEIGHT", 0), SWP_NOZORDER);
    return TRUE;
}

// Rebuilds the list from the folder. The first column is more than a caption: OnFileClick makes
// the path of the script from it, so it must stay the file name without its extension.
void CParametricDialog::FillList()
{
    m_List.DeleteAllItems();
    CFileFind find;
    BOOL more = find.FindFile(ParametricFolder() + L"\\*.PRM");
    int row = 0;
    while (more) {
        // FindNextFile must run before the file's details can be read, and its result tells
        // whether another file follows. The last file is therefore handled with more already
        // FALSE.
        more = find.FindNextFile();
        const CString name = find.GetFileName();
        // "A.PRM", with 5 characters, is the shortest name that leaves something after the
        // extension is cut. Folders that match the pattern are skipped too.
        if (find.IsDirectory() || name.GetLength() < 5)
            continue;
        const int item = m_List.AddItem(row++, 0, name.Left(name.GetLength() - 4));
        // The title goes to the row that AddItem reported, not to the row that was asked for.
        if (item >= 0)
            m_List.AddItem(item, 1, CParametricScript::ReadScriptTitle(find.GetFilePath()));
    }
}

void CParametricDialog::OnListClick(NMHDR*, LRESULT* result)
{
    // Posting instead of calling lets the list finish handling the click before the selection is
    // read.
    PostMessage(WM_COMMAND, ID_FOLLOW_SELECTION, 0);
    *result = 0;
}

void CParametricDialog::OnFollowSelection() { OnFileClick(); }

void CParametricDialog::OnFileClick()
{
    POSITION pos = m_List.GetFirstSelectedItemPosition();
    // A click that leaves no row selected gives -1, and the script loaded before stays in use.
    const int row = pos != nullptr ? m_List.GetNextSelectedItem(pos) : -1;
    if (row < 0)
        return;
    const CString path = ParametricFolder() + L"\\" + m_List.GetItemText(row, 0) + L".PRM";
    int line = 0;
    CString errorLine;
    const int code = m_Script.LoadScript(path, line, errorLine);
    if (code != 0) {
        m_Script.ClearScript();
        SetDlgItemText(IDC_VARIABLE_LABEL, KvLoadText(IDS_VARIABLE_INPUT));
        SetDlgItemText(IDC_VARIABLE_INPUT, L"");
        ShowScriptError(code, line, errorLine);
        return;
    }
    // UpdatePreview has already told the user about the failure, so no second message is needed.
    if (UpdatePreview() != 0)
        return;
    const bool inputs = m_Script.m_nInputCount > 0;
    // A script without input variables is only previewed.
    for (int id : {int(IDOK), int(IDC_PROPERTY), int(IDC_VARIABLE_LABEL), int(IDC_VARIABLE_INPUT)})
        GetDlgItem(id)->EnableWindow(inputs);
    GetDlgItem(IDC_BACK)->EnableWindow(FALSE);
    // With one input there is nowhere to step, so Next stays off and Enter means OK. With three,
    // Enter means Next until the last variable is reached.
    GetDlgItem(IDC_NEXT)->EnableWindow(m_Script.m_nInputCount >= 2);
    if (!inputs) {
        SetDlgItemText(IDC_VARIABLE_LABEL, KvLoadText(IDS_VARIABLE_INPUT));
        SetDlgItemText(IDC_VARIABLE_INPUT, L"");
        return;
    }
    SetDefID(m_Script.m_nInputCount >= 2 ? IDC_NEXT : IDOK);
    ShowCurrentVariable();
}

// Fills the label and the field from the variable at m_nCurrentInput. An index outside the table
// leaves both as they are. A variable at index 2 without an alias is labelled "C".
void CParametricDialog::ShowCurrentVariable()
{
    const int index = m_Script.m_nCurrentInput;
    if (index < 0 || index >= static_cast<int>(m_Script.m_Variables.size()))
        return;
    const ParametricVariable& v = m_Script.m_Variables[static_cast<size_t>(index)];
    // Without an alias the label is the letter of the variable's place in the table: A, B, ...
    CString label;
    if (v.alias.empty())
        label.Format(L"%c", static_cast<wchar_t>(L'A' + index));
    else
        label = CString(v.alias);
    SetDlgItemText(IDC_VARIABLE_LABEL, label);
    CString value;
    FormatDecimalTrimmed(v.value, value, 6);
    SetDlgItemText(IDC_VARIABLE_INPUT, value);
    // Focus returns to the field so that the user can type value after value with Enter, without
    // reaching for the mouse.
    if (CWnd* input = GetDlgItem(IDC_VARIABLE_INPUT))
        input->SetFocus();
}

// Moves the typed text into the current variable. It must run before m_nCurrentInput changes, or
// the text would be stored in the wrong variable.
void CParametricDialog::CommitInput()
{
    const int index = m_Script.m_nCurrentInput;
    if (index < 0 || index >= static_cast<int>(m_Script.m_Variables.size()))
        return;
    CString text;
    GetDlgItemText(IDC_VARIABLE_INPUT, text);
    const double value = ParseLeadingDouble(text, nullptr);
    ParametricVariable& v = m_Script.m_Variables[static_cast<size_t>(index)];
    // The script is recalculated just when the number differs, so stepping through unchanged
    // values costs nothing here.
    if (value != v.value) {
        v.value = value;
        m_Script.Recalculate();
    }
}

void CParametricDialog::OnBack()
{
    CommitInput();
    const int previous = m_Script.PreviousInput(m_Script.m_nCurrentInput);
    // A negative result means there is no earlier input, and the current one is kept.
    if (previous >= 0)
        m_Script.m_nCurrentInput = previous;
    ShowCurrentVariable();
    if (m_Script.PreviousInput(m_Script.m_nCurrentInput) < 0)
        GetDlgItem(IDC_BACK)->EnableWindow(FALSE);
    // Having stepped back, there is a later variable to go to again, so Next becomes available and
    // takes the Enter key.
    GetDlgItem(IDC_NEXT)->EnableWindow(TRUE);
    SetDefID(IDC_NEXT);
    UpdatePreview();
}

void CParametricDialog::OnNext()
{
    CommitInput();
    const int next = m_Script.NextInput(m_Script.m_nCurrentInput);
    if (next >= 0)
        m_Script.m_nCurrentInput = next;
    ShowCurrentVariable();
    // On the last variable Next is turned off. Enter is then routed to OnEnterLast, so the first
    // press takes the value and shows its effect instead of closing the dialog.
    if (m_Script.NextInput(m_Script.m_nCurrentInput) < 0) {
        GetDlgItem(IDC_NEXT)->EnableWindow(FALSE);
        SetDefID(ID_ENTER_LAST);
    }
    GetDlgItem(IDC_BACK)->EnableWindow(TRUE);
    UpdatePreview();
}

// Reached by Enter on the last variable. It commits the value and redraws, then makes OK the
// default, so a second Enter finishes the dialog.
void CParametricDialog::OnEnterLast()
{
    CommitInput();
    const int next = m_Script.NextInput(m_Script.m_nCurrentInput);
    if (next >= 0)
        m_Script.m_nCurrentInput = next;
    ShowCurrentVariable();
    SetDefID(IDOK);
    UpdatePreview();
}

void CParametricDialog::OnProperty()
{
    // The order must match the string resources that start at IDS_PROPERTY_FIRST: index 4 pairs
    // caption 25215 with m_strCreateDay.
    const CString* texts[7] = {&m_Script.m_strTitle,   &m_Script.m_strVersion,  &m_Script.m_strCreater,
                               &m_Script.m_strCompany, &m_Script.m_strCreateDay, &m_Script.m_strEditDay,
                               &m_Script.m_strRemarks};
    // The tabs line the values up behind captions of different length; entries 4 and 5 take one
    // tab, the others two.
    const wchar_t* tabs[7] = {L"\t\t", L"\t\t", L"\t\t", L"\t\t", L"\t", L"\t", L"\t\t"};
    CString message;
    for (int i = 0; i < 7; ++i) {
        if (i > 0)
            message += L"\n";
        message += KvLoadText(IDS_PROPERTY_FIRST + static_cast<UINT>(i)) + tabs[i] + *texts[i];
    }
    AfxMessageBox(message, MB_OK);
}

void CParametricDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kHelpContext, HELP_CONTEXT);
}

void CParametricDialog::ShowScriptError(int code, int line, const CString& errorLine)
{
    CString text;
    // The resource string must take its arguments in this order: an integer, then two strings.
    // GetString is needed because Format has variable arguments.
    text.Format(KvLoadText(IDS_ERROR_FORMAT), line, errorLine.GetString(),
                CParametricScript::ErrorMessage(code).GetString());
    AfxMessageBox(text, MB_OK);
}

int CParametricDialog::UpdatePreview()
{
    m_bPreviewMode = 1;
    // Having no preview counts as success, so OnFileClick still goes on to enable the input
    // controls.
    if (m_pPreview == nullptr || m_pPreview->m_pPage == nullptr || m_pPreview->m_pPage->m_pList == nullptr)
        return 0;
    CDataContainer* page = m_pPreview->m_pPage;
    // The old figure is removed first, since the build adds to the page's list and both figures
    // would otherwise show.
    page->DeleteEntities();
    // The fit is redone on each rebuild because a changed variable can change the extent of the
    // figure.
    FitPreview();
    KvParametricBuild build;
    build.layerColors = m_LayerColors;
    const int current = m_Script.m_nCurrentInput;
    // The index is checked because a script may have no current input; -1 then means that no
    // element is highlighted.
    build.highlight =
        current >= 0 && current < static_cast<int>(m_Script.m_Variables.size())
            ? m_Script.m_Variables[static_cast<size_t>(current)].element
            : -1;
    if (!KvBuildParametricEntities(m_Script, *page->m_pList, build)) {
        AfxMessageBox(IDS_NO_MEMORY, MB_OK);
        return 5;
    }
    m_pPreview->m_bPreviewContent = 1;
    if (m_pPreview->m_pPreviewDoc != nullptr)
        m_pPreview->m_pPreviewDoc->m_pFixedPage = page;
    m_pPreview->Invalidate(TRUE);
    return 0;
}

// Sets the preview's coordinate mapping from the script's extent and the control's client size. It
// changes no entities, so it can run before they are built.
void CParametricDialog::FitPreview()
{
    if (m_pPreview == nullptr)
        return;
    CRect client;
    m_pPreview->GetClientRect(&client);
    const CDoubleRect window = KvParametricPreviewWindow(KvParametricExtent(m_Script), client.Width(), client.Height());
    WofP& w = m_pPreview->m_wofp;
    // A control shrunk to nothing still gets a size of 1, which keeps zero out of the mapping.
    w.cx = w.vx = static_cast<DWORD>(std::max(1, client.Width()));
    w.cy = w.vy = static_cast<DWORD>(std::max(1, client.Height()));
    w.dx = w.dy = w.sx = w.sy = 0;
    w.left = window.x1;
    w.bottom = window.y1;
    w.right = window.x2;
    w.top = window.y2;
    m_pPreview->m_userOrigin = CDoublePoint(0, 0);
    m_pPreview->m_paperWidth = window.x2;
    m_pPreview->m_paperHeight = window.y2 + window.y1;
    m_pPreview->m_ptPreviewOffset = CPoint(0, 0);
}

void CParametricDialog::OnSize(UINT type, int cx, int cy)
{
    CResizingDialog::OnSize(type, cx, cy);
    if (CWnd* label = GetDlgItem(IDC_VARIABLE_LABEL))
        label->Invalidate(TRUE);
    // Size messages can arrive before OnInitDialog has made the preview, so both the object and
    // its window are checked.
    if (m_pPreview != nullptr && m_pPreview->GetSafeHwnd() != nullptr)
        UpdatePreview();
}

// The field may hold a value that was typed but not yet stepped past, so it is committed before
// the figure is built.
void CParametricDialog::OnOK()
{
    CommitInput();
    KvViewClipboard& clip = TheViewClipboard();
    // The paste buffer is shared with the view; without emptying it, its earlier content would be
    // pasted along with the figure.
    DeleteEntities(&clip.list);
    m_bPreviewMode = 0;
    // The -1 leaves out the highlight, which belongs to the preview alone.
    KvBuildParametricEntities(m_Script, clip.list, KvParametricBuild{m_LayerColors, -1});
    // Scaling comes after the build because it works on the finished entities in the buffer.
    KvScaleParametricEntities(clip.list, TheViewState().currentScale10);
    EndDialog(IDOK);
}

void CParametricDialog::OnDestroy()
{
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    // The normal position is stored, not the current one, so closing a maximized or minimized
    // dialog still saves its restored size. This has to happen while the window exists.
    if (GetWindowPlacement(&placement)) {
        if (CWinApp* app = AfxGetApp()) {
            const CRect r(placement.rcNormalPosition);
            app->WriteProfileInt(kSection, L"POSX", r.left);
            app->WriteProfileInt(kSection, L"POSY", r.top);
            app->WriteProfileInt(kSection, L"WIDTH", r.Width());
            app->WriteProfileInt(kSection, L"HEIGHT", r.Height());
        }
    }
    // The preview frees its page with the entities on it.
    delete m_pPreview;
    // Clearing the pointer keeps the destructor from freeing the preview twice.
    m_pPreview = nullptr;
    m_Script.ClearScript();
    CResizingDialog::OnDestroy();
}

// The figure is not returned: after TRUE the caller finds it in the shared paste buffer. On cancel
// the buffer is not touched.
BOOL KvRunParametricDialog(CLentraxView&)
{
    CParametricDialog dialog;
    return dialog.DoModal() == IDOK;
}
