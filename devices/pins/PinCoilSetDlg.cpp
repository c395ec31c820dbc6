/*
 * Drives the pin number allocation from the user's side through a main dialog and two result
 * lists. The texts in the coil list are the working state: assigning and clearing change only
 * these cells, and the coil pins are rebuilt from them before the side file is saved. A run takes
 * the drawing's wires to terminals, sorts and groups them, checks and marks the existing pins on
 * request, allocates, and then writes the pages. That order matters, since each step works on what
 * the one before left. Wrong existing pins are shown before any page is written, contacts that did
 * not fit afterwards.
 */
#include "devices/pins/PinCoilSetDlg.h"

#include "common/AppShell.h"
#include "controls/DialogItems.h"
#include "devices/pins/PinMasterDlg.h"
#include "devices/pins/PinTexts.h"
#include "outside/linetag/WireNumber.h"
#include "platform/afx/WinApp.h"
#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/WideCrt.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/DataExchange.h"
#include "platform/win/FileDialog.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

#include <string_view>

namespace {

constexpr UINT kDeletePinsCommand = 33673;

// The cast cuts off the fraction: a width of 78 at a scale of 1.25 is 97.5 and gives 97.
int PcScaled(int width) { return static_cast<int>(width * KvAppShell().GetScreenScale()); }

CString Decimal(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

// The running index is both the column position and the subitem number, so the pairs must stand in
// the order of the SetItemText columns. The format applies from the second column on; the first
// stays left-aligned.
void AddColumns(CListCtrlEx& list, std::initializer_list<std::pair<UINT, int>> columns, int format = LVCFMT_LEFT)
{
    const int mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    int c = 0;
    for (const auto& [title, width] : columns) {
        list.AddColumn(PinString(title), c, c, mask, c == 0 ? LVCFMT_LEFT : format, PcScaled(width));
        ++c;
    }
}

}  // namespace

// ---- the allocation dialog ----

BEGIN_MESSAGE_MAP(CPinCoilSetDlg, CDialog)
    ON_NOTIFY(NM_CLICK, CPinCoilSetDlg::IDC_COILS, OnCoilClick)
    ON_NOTIFY(NM_CLICK, CPinCoilSetDlg::IDC_SPECS, OnSpecClick)
    ON_NOTIFY(NM_DBLCLK, CPinCoilSetDlg::IDC_SPECS, OnSpecDoubleClick)
    ON_COMMAND(CPinCoilSetDlg::kCoilClick, OnCoilCommand)
    ON_COMMAND(CPinCoilSetDlg::kSpecClick, OnSpecCommand)
    ON_BN_CLICKED(CPinCoilSetDlg::IDC_ASSIGN, OnAssign)
    ON_BN_CLICKED(CPinCoilSetDlg::IDC_ASSIGN_ALL, OnAssignAll)
    ON_BN_CLICKED(CPinCoilSetDlg::IDC_CLEAR, OnClear)
    ON_BN_CLICKED(CPinCoilSetDlg::IDC_CLEAR_ALL, OnClearAll)
    ON_BN_CLICKED(CPinCoilSetDlg::IDC_REGISTER, OnRegister)
    ON_BN_CLICKED(CPinCoilSetDlg::IDC_DELETE_PINS, OnDeletePins)
    ON_BN_CLICKED(CPinCoilSetDlg::IDC_EXECUTE, OnExecute)
    ON_BN_CLICKED(CPinCoilSetDlg::IDC_HELP_BUTTON, OnHelpButton)
END_MESSAGE_MAP()

CPinCoilSetDlg::CPinCoilSetDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CPinCoilSetDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_COILS, m_Coils);
    DDX_Control(pDX, IDC_SPECS, m_Specs);
    // The check box travels both ways: CDialog::OnInitDialog shows the stored choice with it, and
    // UpdateData(TRUE) in RunAllocation fetches the user's.
    DDX_Check(pDX, IDC_KEEP, m_bKeep);
}

BOOL CPinCoilSetDlg::OnInitDialog()
{
    // Must be read before CDialog::OnInitDialog, whose data exchange puts m_bKeep into the check
    // box and attaches the two list controls. The lists cannot be used earlier than that call.
    m_bKeep = AfxGetApp() != nullptr ? AfxGetApp()->GetProfileInt(L"PIN", L"SKIP_HAVED", 0) : 0;
    CDialog::OnInitDialog();
    const bool japanese = KvResourceLanguage() == 1041;
    for (CListCtrlEx* list : {&m_Coils, &m_Specs}) {
        list->SetHighlightType(1);
        list->EnableSort(TRUE);
    }
    AddColumns(m_Coils, {{24232, 60}, {24531, 110}, {24532, 80}, {24534, japanese ? 48 : 78}});
    AddColumns(m_Specs, {{24531, 110}, {24532, 80}, {24534, japanese ? 48 : 78}});

    const PinFileResult read = m_Master.LoadFile(CPinMasterList::DefaultPath());
    if (read.damaged)
        ShowPinFileDamaged(read.path);
    m_Master.SortBySpecification();
    // The coils must already be in m_CoilPins, as the dialog does not load them itself. Contact
    // count and changeover are refreshed from the master; a coil whose model is not found there
    // keeps the values it came with.
    for (POSITION pos = m_CoilPins.m_CoilPins.GetHeadPosition(); pos;) {
        auto* coil = static_cast<CCoilPin*>(m_CoilPins.m_CoilPins.GetNext(pos));
        if (const CPinMaster* m = m_Master.Find(coil->m_strSpec, coil->m_strRating)) {
            coil->m_nContacts = m->m_nContacts;
            coil->m_bChangeover = m->IsChangeover() ? 1 : 0;
        }
    }
    // Sorting has to precede the filling of the rows, because RebuildCoilPins later takes the
    // order of the coils from the rows.
    m_CoilPins.SortCoilPins();
    int row = 0;
    for (POSITION pos = m_CoilPins.m_CoilPins.GetHeadPosition(); pos;) {
        const auto* coil = static_cast<const CCoilPin*>(m_CoilPins.m_CoilPins.GetNext(pos));
        m_Coils.InsertItem(row, coil->m_strCoil);
        m_Coils.SetItemText(row, 1, coil->m_strSpec);
        m_Coils.SetItemText(row, 2, coil->m_strRating);
        // Four contacts with changeover show as "4C", without it as "4". A count of zero leaves
        // the cell empty.
        if (coil->m_nContacts != 0)
            m_Coils.SetItemText(row, 3, Decimal(coil->m_nContacts) + (coil->m_bChangeover ? L"C" : L""));
        ++row;
    }
    FillSpecs();
    // Nothing is selected yet. OnCoilCommand and OnSpecCommand enable these buttons as rows are
    // chosen; a run needs at least one coil and one model.
    EnableButton(IDC_ASSIGN, FALSE);
    EnableButton(IDC_CLEAR, FALSE);
    EnableButton(IDC_ASSIGN_ALL, FALSE);
    EnableButton(IDC_EXECUTE, !m_CoilPins.m_CoilPins.IsEmpty() && !m_Master.IsEmpty());
    // With Execute hidden, the edits of this mode are saved by OnCancel.
    if (m_bCoilSpecMode) {
        SetWindowText(PinString(kIdsCoilSpecCaption));
        KvShowDlgItems(this, {IDC_KEEP, IDC_DELETE_PINS, IDC_EXECUTE}, SW_HIDE);
    }
    return TRUE;
}

// Emptying the list also drops its selection, so the remembered row goes back to -1 and the next
// click counts as a first one again. Models with an empty specification get no row, so a row
// number is not a position in the master.
void CPinCoilSetDlg::FillSpecs()
{
    m_Specs.DeleteAllItems();
    m_nSelectedSpec = -1;
    int row = 0;
    for (POSITION pos = m_Master.GetHeadPosition(); pos;) {
        const auto* r = static_cast<const CPinMaster*>(m_Master.GetNext(pos));
        if (r->m_strSpec.IsEmpty())
            continue;
        m_Specs.InsertItem(row, r->m_strSpec);
        m_Specs.SetItemText(row, 1, r->m_strRating);
        m_Specs.SetItemText(row, 2, r->ContactsText());
        ++row;
    }
}

void CPinCoilSetDlg::EnableButton(int id, BOOL enable)
{
    KvEnableDlgItem(this, id, enable);
}

void CPinCoilSetDlg::OnCoilClick(NMHDR*, LRESULT* result)
{
    // Posted rather than called, so that OnCoilCommand runs after this notification has returned
    // and reads the selection the finished click left behind.
    PostMessage(WM_COMMAND, kCoilClick, 0);
    *result = 0;
}

void CPinCoilSetDlg::OnSpecClick(NMHDR*, LRESULT* result)
{
    PostMessage(WM_COMMAND, kSpecClick, 0);
    *result = 0;
}

void CPinCoilSetDlg::OnSpecDoubleClick(NMHDR*, LRESULT* result)
{
    *result = 0;
    // The model goes to every selected coil row, just as with the Assign button; without a
    // selected coil nothing changes.
    OnAssign();
}

void CPinCoilSetDlg::ClickCoilRow(int row)
{
    m_Coils.UnselectItemAll();
    m_Coils.SelectItem(row);
    // Called directly instead of posted, so the buttons and the remembered row are up to date on
    // return.
    OnCoilCommand();
}

void CPinCoilSetDlg::ClickSpecRow(int row)
{
    m_Specs.UnselectItemAll();
    m_Specs.SelectItem(row);
    OnSpecCommand();
}

// Assign needs a choice in both lists. Whichever list is clicked second enables it, which is why
// this handler and OnSpecCommand each test the other's remembered row. A click that leaves no row
// selected keeps the earlier state.
void CPinCoilSetDlg::OnCoilCommand()
{
    const int row = m_Coils.GetSelectedItem();
    if (row < 0)
        return;
    if (m_nSelectedCoil < 0)
        EnableButton(IDC_CLEAR, TRUE);
    if (m_nSelectedSpec >= 0)
        EnableButton(IDC_ASSIGN, TRUE);
    // Remembered only for enabling buttons. Assigning and clearing ask the list itself for its
    // selected rows, of which there may be several.
    m_nSelectedCoil = row;
}

void CPinCoilSetDlg::OnSpecCommand()
{
    const int row = m_Specs.GetSelectedItem();
    if (row < 0)
        return;
    if (m_nSelectedSpec < 0)
        EnableButton(IDC_ASSIGN_ALL, TRUE);
    if (m_nSelectedCoil >= 0)
        EnableButton(IDC_ASSIGN, TRUE);
    m_nSelectedSpec = row;
}

// The model is looked up by its texts, since the row number says nothing about its place in the
// master. When the lookup fails, the row and m_bChanged stay as they were.
void CPinCoilSetDlg::AssignRow(int row, int specRow)
{
    // A row must name a model the pin master still has.
    const CString spec = m_Specs.GetItemText(specRow, 0);
    const CString rating = m_Specs.GetItemText(specRow, 1);
    const CPinMaster* m = m_Master.Find(spec, rating);
    if (m == nullptr)
        return;
    m_Coils.SetItemText(row, 1, spec);
    m_Coils.SetItemText(row, 2, rating);
    m_Coils.SetItemText(row, 3, m->ContactsText());
    m_bChanged = TRUE;
}

void CPinCoilSetDlg::OnAssign()
{
    // Asked again here because the button can still be enabled after FillSpecs has emptied the
    // list and its selection.
    const int spec = m_Specs.GetSelectedItem();
    if (spec < 0)
        return;
    for (int row = 0; row < m_Coils.GetItemCount(); ++row)
        if (m_Coils.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED)
            AssignRow(row, spec);
}

void CPinCoilSetDlg::OnAssignAll()
{
    const int spec = m_Specs.GetSelectedItem();
    if (spec < 0)
        return;
    // Rows that already have a model are overwritten too.
    for (int row = 0; row < m_Coils.GetItemCount(); ++row)
        AssignRow(row, spec);
}

void CPinCoilSetDlg::OnClear()
{
    for (int row = 0; row < m_Coils.GetItemCount(); ++row)
        if (m_Coils.GetItemState(row, LVIS_SELECTED) & LVIS_SELECTED) {
            // Column 0, the coil name, stays, so the coil survives RebuildCoilPins with an empty
            // model and a contact count of 0. A run then reports it as unregistered.
            for (int c = 1; c <= 3; ++c)
                m_Coils.SetItemText(row, c, L"");
            m_bChanged = TRUE;
        }
}

void CPinCoilSetDlg::OnClearAll()
{
    for (int row = 0; row < m_Coils.GetItemCount(); ++row)
        for (int c = 1; c <= 3; ++c)
            m_Coils.SetItemText(row, c, L"");
    m_bChanged = TRUE;
}

// Only the model list follows the edited master. The coil rows keep their texts, and a row whose
// model has gone is found by the lookup in RunAllocation.
void CPinCoilSetDlg::OnRegister()
{
    CPinMasterDlg dialog(this);
    dialog.DoModal();
    if (!dialog.IsChanged())
        return;
    m_Master.RemoveAll();
    const PinFileResult read = m_Master.LoadFile(CPinMasterList::DefaultPath());
    if (read.damaged)
        ShowPinFileDamaged(read.path);
    m_Master.SortBySpecification();
    FillSpecs();
    EnableButton(IDC_EXECUTE, !m_CoilPins.m_CoilPins.IsEmpty() && !m_Master.IsEmpty());
}

void CPinCoilSetDlg::OnDeletePins()
{
    if (AfxMessageBox(kIdsPinDeleteAllAsk, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
        return;
    // SendMessage returns only when the main window has handled the command, and it reaches that
    // window although this modal dialog has disabled it for input.
    if (CWnd* main = AfxGetMainWnd())
        main->SendMessage(WM_COMMAND, kDeletePinsCommand, 0);
}

void CPinCoilSetDlg::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(m_bCoilSpecMode ? 65942 : 65941);
}

// Rows without a name are dropped, so no coil in the rebuilt list has an empty one. Pointers to
// earlier coils must not be kept across this call.
void CPinCoilSetDlg::RebuildCoilPins()
{
    m_CoilPins.RemoveCoilPins();
    for (int row = 0; row < m_Coils.GetItemCount(); ++row) {
        const CString name = m_Coils.GetItemText(row, 0);
        if (name.IsEmpty())
            continue;
        auto* coil = new CCoilPin;
        coil->m_strCoil = name;
        coil->m_strSpec = m_Coils.GetItemText(row, 1);
        coil->m_strRating = m_Coils.GetItemText(row, 2);
        // _wtoi stops at the first character that is not a digit: "4C" gives 4 and an empty cell
        // gives 0. The result must fit into a BYTE.
        coil->m_nContacts = static_cast<BYTE>(_wtoi(m_Coils.GetItemText(row, 3)));
        m_CoilPins.m_CoilPins.AddTail(coil);
    }
}

void CPinCoilSetDlg::WriteCsr()
{
    // A side file that cannot be written is said: the coil specifications would be lost unseen.
    if (!m_CoilPins.WriteCsrFile(m_strPath))
        ShowPinFileNotWritten(CPinData::CsrPath(m_strPath));
}

// Cancel does not discard: changed rows are still saved to the side file. Without a change the
// file is left alone.
void CPinCoilSetDlg::OnCancel()
{
    if (m_bChanged) {
        RebuildCoilPins();
        WriteCsr();
    }
    CDialog::OnCancel();
}

void CPinCoilSetDlg::OnExecute() { RunAllocation(); }

// A plain return leaves the dialog open for another try, as when a question is answered with No.
// EndDialog with IDCANCEL means the run could not go on or wrote no page, and IDOK that at least
// one page was written. These ends bypass OnCancel, so the side file is not saved a second time.
void CPinCoilSetDlg::RunAllocation()
{
    if (!UpdateData(TRUE))
        return;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(L"PIN", L"SKIP_HAVED", m_bKeep);
    RebuildCoilPins();

    CString missing;
    // Stops at the first coil without a registered model. Since a non-empty text is also the
    // loop's stop signal, a nameless coil is replaced by a space; otherwise it would pass as
    // nothing missing.
    for (POSITION pos = m_CoilPins.m_CoilPins.GetHeadPosition(); pos && missing.IsEmpty();) {
        const auto* coil = static_cast<const CCoilPin*>(m_CoilPins.m_CoilPins.GetNext(pos));
        if (coil->m_strSpec.IsEmpty() || m_Master.Find(coil->m_strSpec, coil->m_strRating) == nullptr)
            missing = coil->m_strCoil.IsEmpty() ? CString(L" ") : coil->m_strCoil;
    }
    CString question;
    // A missing model only changes the question. The user may still go on.
    if (!missing.IsEmpty())
        question.Format(PinString(kIdsPinUnregisteredCoil), static_cast<const wchar_t*>(missing));
    else
        question = PinString(kIdsPinRunAsk);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;

    CWaitCursor wait;
    // Saved ahead of everything that can end the run, so the chosen models are kept even when the
    // wires cannot be read or the wrong-pins list is declined.
    WriteCsr();
    if (m_pFile == nullptr || m_pHeader == nullptr) {
        // EndDialog only marks the dialog for closing and the function would continue, hence the
        // return after it.
        EndDialog(IDCANCEL);
        return;
    }
    CWireNumber wires;
    CString folder = m_strSymbolFolder;
    // An empty folder stays empty; a lone backslash would point to the root of the drive.
    if (!folder.IsEmpty() && folder.Right(1) != L"\\")
        folder += L"\\";
    if (!wires.CreateWireNo(m_pFile, 1, m_nPageCount, folder, 1, 0)) {
        EndDialog(IDCANCEL);
        return;
    }
    wires.DataSort(&wires);

    // The run refers to m_CoilPins and m_Master without copying them, so neither may be rebuilt or
    // reloaded until it is finished. It also owns the terminals and records that the two list
    // dialogs show.
    CPinAllocation run(m_CoilPins, m_Master);
    run.SetSeparator(m_Separator);
    const bool built = run.BuildTerminals(wires, [] {
        return AfxMessageBox(kIdsPinNoWireNumber, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
    });
    if (!built) {
        EndDialog(IDCANCEL);
        return;
    }
    // A group is kept as the index of its first terminal followed by those of the same name, so
    // the terminals must be sorted before grouping and must not be reordered afterwards.
    run.SortTerminals();
    run.BuildGroups();
    if (m_bKeep) {
        run.CollectExisting(*m_pFile, m_nPageCount, m_strSymbolFolder, m_nDrawingType);
        const std::vector<CDevicePinJoho*> wrong = run.CheckExisting();
        if (!wrong.empty()) {
            CIllegalPinDialog list(wrong, this);
            if (list.DoModal() != IDOK)
                return;   // the dialog stays open, nothing written
        }
    }
    // Marking comes before AllocateAll so that the kept pins count as used when the remaining
    // slots are handed out.
    if (run.HasExisting())
        run.MarkExisting();
    run.AllocateAll();

    // One entry more than there are pages, because pages count from 1: three pages need the
    // indexes 0 to 3.
    std::vector<BYTE> localFlags(static_cast<size_t>(m_nPageCount) + 1, 0);
    std::vector<BYTE>& flags = m_pWrittenFlags != nullptr ? *m_pWrittenFlags : localFlags;
    std::vector<int> failed;
    // Taken only after the questions that can stop the run, and held until the function returns.
    // Without a callback the run writes with no hold; a null result from a given callback ends it.
    const std::shared_ptr<void> hold = m_HoldForWriting ? m_HoldForWriting() : nullptr;
    if (m_HoldForWriting && hold == nullptr) {
        EndDialog(IDCANCEL);
        return;
    }
    const int written =
        run.WritePages(*m_pFile, *m_pHeader, m_nPageCount, m_strSymbolFolder, m_nDrawingType, flags, failed);
    // Pages that could not be written are named together: the run must not pass for a success.
    if (!failed.empty()) {
        CString pages;
        // Pages 2 and 5 become "2, 5".
        for (int page : failed)
            pages += (pages.IsEmpty() ? L"" : L", ") + Decimal(page);
        CString text;
        AfxFormatString1(text, kIdsPinPagesNotWritten, pages);
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
    }
    const std::vector<const CPinLayout*> overflow = run.SortedOverflow();
    if (!overflow.empty()) {
        COverPinDlg list(overflow, this);
        list.DoModal();
    }
    // Only the number of written pages decides: one written and one failed still gives IDOK.
    EndDialog(written > 0 ? IDOK : IDCANCEL);
}

// ---- the overflow list ----

BEGIN_MESSAGE_MAP(COverPinDlg, CDialog)
    ON_BN_CLICKED(COverPinDlg::IDC_OUTPUT, OnOutput)
END_MESSAGE_MAP()

COverPinDlg::COverPinDlg(const std::vector<const CPinLayout*>& overflow, CWnd* parent)
    : CDialog(IDD, parent), m_Overflow(overflow)
{
}

// 10000 is still shown as a number, while 10065 becomes character 65, "A".
CString COverPinDlg::LineText(int line)
{
    if (line <= 10000)
        return Decimal(line);
    return CString(static_cast<wchar_t>(line - 10000));
}

CString COverPinDlg::OutputText(const std::vector<const CPinLayout*>& overflow)
{
    CString text;
    for (const CPinLayout* t : overflow)
        if (!t->device.IsEmpty())
            text += t->device + L"," + Decimal(t->page) + L"," + LineText(t->line) + L"\r\n";
    return text;
}

void COverPinDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL COverPinDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_List.EnableSort(TRUE);
    AddColumns(m_List, {{24427, 122}, {24500, 60}, {24538, 60}}, LVCFMT_RIGHT);
    int row = 0;
    // The rows are counted separately because nameless terminals are skipped. The pointers belong
    // to the allocation, which must outlive this dialog.
    for (const CPinLayout* t : m_Overflow) {
        if (t->device.IsEmpty())
            continue;
        m_List.InsertItem(row, t->device);
        m_List.SetItemText(row, 1, Decimal(t->page));
        m_List.SetItemText(row, 2, LineText(t->line));
        ++row;
    }
    return TRUE;
}

void COverPinDlg::OnOutput()
{
    CString caption;
    GetWindowText(caption);
    CFileDialog dialog(FALSE, L"TXT", nullptr,
                       OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_CREATEPROMPT | OFN_HIDEREADONLY,
                       L"File(*.TXT)|*.TXT||", this);
    // Folder and caption are named variables because m_ofn takes bare pointers to their texts,
    // which have to stay valid until DoModal returns.
    const CString folder = KvProgramFolder();
    dialog.m_ofn.lpstrInitialDir = folder;
    dialog.m_ofn.lpstrTitle = caption;
    if (dialog.DoModal() != IDOK)
        return;
    // Shift-JIS when every text has a form in it, else UTF-16 with its mark:
    // a device name without a Shift-JIS form would otherwise be written garbled.
    const CString text = OutputText(m_Overflow);
    // The view points into text and is valid only while that string lives unchanged.
    const std::wstring_view view(text.GetString(), static_cast<size_t>(text.GetLength()));
    std::string bytes;
    if (Cp932CanEncode(view)) {
        bytes = WideToCp932(view);
    } else {
        bytes = "\xFF\xFE";
        // Low byte first, matching the mark: "A", 0x0041, is written as 41 00.
        for (char16_t unit : WideToUtf16(view)) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
    }
    // A list that cannot be written is said rather than lost unseen.
    if (!KvWriteFileAtomic(KvNativePath(dialog.GetPathName()), bytes.data(), bytes.size()))
        ShowPinFileNotWritten(dialog.GetPathName());
    EndDialog(IDOK);
}

// ---- the wrong-pins list ----

CIllegalPinDialog::CIllegalPinDialog(const std::vector<CDevicePinJoho*>& wrong, CWnd* parent)
    : CDialog(IDD, parent), m_Wrong(wrong)
{
}

void CIllegalPinDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CIllegalPinDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_List.SetHighlightType(1);
    AddColumns(m_List, {{24427, 80}, {24500, 40}, {24681, 40}, {24688, 106}});
    int row = 0;
    for (const CDevicePinJoho* r : m_Wrong) {
        m_List.InsertItem(row, r->device);
        m_List.SetItemText(row, 1, Decimal(r->page));
        m_List.SetItemText(row, 2, Decimal(r->line));
        m_List.SetItemText(row, 3, PinErrorText(r->error));
        ++row;
    }
    return TRUE;
}

// Only IDOK lets RunAllocation go on to allocate. Answering No keeps this list open, and closing
// it otherwise leads back to the allocation dialog with the pages untouched.
void CIllegalPinDialog::OnOK()
{
    if (AfxMessageBox(kIdsPinContinueAsk, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    CDialog::OnOK();
}
