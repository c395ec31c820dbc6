/*
 * Runs the dialog for counting up PLC addresses, wire numbers and device numbers on a working copy
 * of the shared settings. The constructor fills the members from those settings, DoDataExchange
 * moves them to and from the controls, and OnOK checks them before WriteSettings stores them.
 * Change handlers rebuild the previews from the members, while m_bInit holds them back when the
 * program itself fills the controls. Named sets are loaded into and saved from the same members;
 * for addresses this goes through functions registered from outside. The device list is the
 * exception: resetting it changes the shared settings at once.
 */
#include "devices/AutoCountupDialog.h"

#include "common/AppShell.h"
#include "common/ListHeadings.h"
#include "common/AutoAttributes.h"
#include "common/CountUpSettings.h"
#include "controls/DialogItems.h"
#include "devices/ComboItems.h"
#include "common/CountupDevice.h"
#include "common/NumberingText.h"
#include "common/PlcAddressText.h"
#include "devices/WireNoSetDialogs.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"
#include "settings/NamedSettingSets.h"
#include "settings/WireNoSet.h"

#include <initializer_list>

namespace {

constexpr UINT IDS_RIGHT_START_NUMBER = 24726;
constexpr UINT IDS_CAPTION = 25464;
constexpr UINT IDS_DEVICE_NAME = 24427;
constexpr UINT IDS_PROCESSED = 24725;
constexpr DWORD kHelpTopic = 98737;

// The labels and controls each part switches on and off.
constexpr int kPlcControls[] = {1359, 1360, 1361, 1350, 1351, 1352, 1353, 1354, 1355,
                                1357, 1356, 1728, 1505, 1729, 1506, 2120};
// The wire controls are split in three because UpdateStates gives each array its own condition:
// wire numbers on, on by reference, or on and counted. An id listed in two arrays would end with
// the state set last.
constexpr int kWireKindControls[] = {1889, 1890, 1381, 1382, 1383, 1384, 1123};
constexpr int kWireSyntaxControls[] = {1891, 1892};
constexpr int kWireCountControls[] = {1370, 1371, 1372, 1378, 1379, 1380, 1362, 1374, 1375, 1363, 1364, 1376,
                                      1377, 1365, 1366, 1367, 1373, 1368, 1507, 1730, 1508, 1731, 1509, 1738, 1739};
constexpr int kDeviceControls[] = {1736, 1732, 1385, 1737, 1733, 1734};
// Each id here also stands in one of the arrays above. This list only selects the edits that
// OnInitDialog hands to KvNoInputMethod, so it does not affect enabling.
constexpr int kImeOffEdits[] = {1350, 1352, 1354, 1505, 1506, 1362, 1374, 1375,
                                1363, 1364, 1376, 1377, 1508, 1509, 1739, 1732};

// A part text against its counting method; Fix takes anything.
bool PartFits(const CString& text, int method)
{
    // Method 0 is accepted before the validator is asked, so even an empty text passes with it.
    return method == 0 || IsValidNumberOfKind(text, method, FALSE) != 0;
}


}  // namespace

// Of the three wire heads and tails only the R edits report changes, because the preview is built
// from element 0 alone. The two edit commands come from the device list, which is given their ids
// in OnInitDialog.
BEGIN_MESSAGE_MAP(CAutoCountupDialog, CDialog)
    ON_EN_CHANGE(IDC_PLC_HEAD, OnPlcChanged)
    ON_EN_CHANGE(IDC_PLC_MID, OnPlcChanged)
    ON_EN_CHANGE(IDC_PLC_TAIL, OnPlcChanged)
    ON_EN_CHANGE(IDC_PLC_SEP1, OnPlcChanged)
    ON_EN_CHANGE(IDC_PLC_SEP2, OnPlcChanged)
    ON_CBN_SELCHANGE(IDC_PLC_LF, OnPlcChanged)
    ON_EN_CHANGE(IDC_WIRE_HEAD_R, OnWireChanged)
    ON_EN_CHANGE(IDC_WIRE_MID, OnWireChanged)
    ON_EN_CHANGE(IDC_WIRE_TAIL_R, OnWireChanged)
    ON_EN_CHANGE(IDC_WIRE_SEP1, OnWireChanged)
    ON_EN_CHANGE(IDC_WIRE_SEP2, OnWireChanged)
    ON_CBN_SELCHANGE(IDC_WIRE_LF, OnWireChanged)
    ON_BN_CLICKED(IDC_PLC_ON, OnStateClicked)
    ON_BN_CLICKED(IDC_WIRE_ON, OnStateClicked)
    ON_BN_CLICKED(IDC_DEVICE_ON, OnStateClicked)
    ON_BN_CLICKED(IDC_WIRE_BY_REFERENCE, OnWireKind)
    ON_BN_CLICKED(IDC_WIRE_COUNTUP, OnWireKind)
    ON_BN_CLICKED(IDC_RESET, OnReset)
    ON_BN_CLICKED(IDC_HELP_BUTTON, OnHelpButton)
    ON_BN_CLICKED(IDC_LOAD_ADDRESS, OnLoadAddress)
    ON_BN_CLICKED(IDC_SAVE_ADDRESS, OnSaveAddress)
    ON_BN_CLICKED(IDC_LOAD_WIRE, OnLoadWire)
    ON_BN_CLICKED(IDC_SAVE_WIRE, OnSaveWire)
    ON_COMMAND(IDC_BEGIN_EDIT, OnBeginEdit)
    ON_COMMAND(IDC_END_EDIT, OnEndEdit)
END_MESSAGE_MAP()

CAutoCountupDialog::CAutoCountupDialog(CWnd* parent) : CDialog(IDD, parent)
{
    // The members must be filled before the first data exchange, which copies them into the
    // controls.
    ReadSettings();
}

// Copies the shared settings into the members, field by field, as the counterpart of
// WriteSettings. A field added to one must be added to the other, or it is lost or overwritten on
// OK.
void CAutoCountupDialog::ReadSettings()
{
    const AutoAttributeSettings& a = TheAutoAttributeSettings();
    m_bPlcOn = a.address.countUp;
    const NumberingDefinition& p = a.address.parts;
    m_strPlcHead = p.head;
    m_strPlcMid = p.middle;
    m_strPlcTail = p.tail;
    m_nPlcHeadMethod = p.headKind;
    m_nPlcMidMethod = p.middleKind;
    m_nPlcTailMethod = p.tailKind;
    m_nPlcLf = p.lineFeedPos;
    m_strPlcSep1 = p.separator1;
    m_strPlcSep2 = p.separator2;
    m_bPlcKeta = p.keepWidth;
    const AutoAttributeSettings::WireNumber& w = a.wireNumber;
    m_bWireOn = w.countUp;
    m_nWireKind = w.method;
    m_strSyntax = w.referenceForm;
    // Index 0, 1 and 2 stand for the R, S and T edits, in the order DoDataExchange pairs them.
    for (int i = 0; i < 3; ++i) {
        m_strWireHead[i] = w.head[i];
        m_strWireTail[i] = w.tail[i];
    }
    m_strWireMid = w.middle;
    m_nWireHeadMethod = w.headKind;
    m_nWireMidMethod = w.middleKind;
    m_nWireTailMethod = w.tailKind;
    m_nWireLf = w.lineFeedPos;
    m_strWireSep1 = w.separator1;
    m_strWireSep2 = w.separator2;
    m_bWireKeta = w.keepWidth;
    m_bES = w.es;
    m_bEO = w.eo;
    m_bEN = w.en;
    m_bIS = w.is;
    m_bID = w.id;
    m_strSkip = TheCountUpSettings().alfaNotUse;
    m_bCountdown = TheCountUpSettings().countDown;
    m_bDeviceOn = a.deviceCountUp;
    m_strStart = TheCountupDevices().startNumber;
    // The stored kind counts from 1 and the combo box from 0: kind 3 selects index 2, and
    // WriteSettings adds the 1 again.
    m_nDeviceMethod = TheCountupDevices().numberKind - 1;
}

// Overwrites the shared settings without any check of its own; OnOK calls it only after
// FirstInvalidPart found nothing.
void CAutoCountupDialog::WriteSettings()
{
    AutoAttributeSettings& a = TheAutoAttributeSettings();
    a.address.countUp = m_bPlcOn;
    // The values are matched by position, with the separators before the line feed position. Head,
    // middle and tail share a type, as do the three kinds, so a swapped pair would still compile.
    // OnSaveAddress builds the same list and must keep the same order.
    a.address.parts = NumberingDefinition{m_strPlcHead, m_strPlcMid, m_strPlcTail, m_nPlcHeadMethod, m_nPlcMidMethod,
                                          m_nPlcTailMethod, m_strPlcSep1, m_strPlcSep2, m_nPlcLf, m_bPlcKeta};
    AutoAttributeSettings::WireNumber& w = a.wireNumber;
    w.countUp = m_bWireOn;
    w.method = m_nWireKind;
    w.referenceForm = m_strSyntax;
    for (int i = 0; i < 3; ++i) {
        w.head[i] = m_strWireHead[i];
        w.tail[i] = m_strWireTail[i];
    }
    w.middle = m_strWireMid;
    w.headKind = m_nWireHeadMethod;
    w.middleKind = m_nWireMidMethod;
    w.tailKind = m_nWireTailMethod;
    w.lineFeedPos = m_nWireLf;
    w.separator1 = m_strWireSep1;
    w.separator2 = m_strWireSep2;
    w.keepWidth = m_bWireKeta;
    w.es = m_bES;
    w.eo = m_bEO;
    w.en = m_bEN;
    w.is = m_bIS;
    w.id = m_bID;
    TheCountUpSettings().alfaNotUse = m_strSkip;
    TheCountUpSettings().countDown = m_bCountdown;
    a.deviceCountUp = m_bDeviceOn;
    TheCountupDevices().startNumber = m_strStart;
    TheCountupDevices().numberKind = m_nDeviceMethod + 1;
}

// Serves both directions: UpdateData(TRUE) reads the controls into the members, UpdateData(FALSE)
// writes them back. Part texts are limited to 10 characters, separators to 1 and the skip text to
// 16.
void CAutoCountupDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    auto text = [pDX](int id, CString& value, int limit) { ExchangeLimitedText(pDX, id, value, limit); };
    auto check = [pDX](int id, BOOL& value) { ExchangeFlag(pDX, id, value); };
    check(IDC_PLC_ON, m_bPlcOn);
    text(IDC_PLC_HEAD, m_strPlcHead, 10);
    text(IDC_PLC_MID, m_strPlcMid, 10);
    text(IDC_PLC_TAIL, m_strPlcTail, 10);
    DDX_CBIndex(pDX, IDC_PLC_HEAD_METHOD, m_nPlcHeadMethod);
    DDX_CBIndex(pDX, IDC_PLC_MID_METHOD, m_nPlcMidMethod);
    DDX_CBIndex(pDX, IDC_PLC_TAIL_METHOD, m_nPlcTailMethod);
    DDX_CBIndex(pDX, IDC_PLC_LF, m_nPlcLf);
    text(IDC_PLC_SEP1, m_strPlcSep1, 1);
    text(IDC_PLC_SEP2, m_strPlcSep2, 1);
    check(IDC_PLC_KETA, m_bPlcKeta);
    // The preview is exchanged like an input, so UpdateData(TRUE) brings back the old preview
    // text. UpdatePreviews therefore has to run after it, not before.
    DDX_Text(pDX, IDC_PLC_PREVIEW, m_strPlcPreview);
    check(IDC_WIRE_ON, m_bWireOn);
    // Stores the position within the radio group that starts at this button, so 0 means by
    // reference. UpdateStates asks the button itself for the same choice.
    DDX_Radio(pDX, IDC_WIRE_BY_REFERENCE, m_nWireKind);
    DDX_Text(pDX, IDC_WIRE_SYNTAX, m_strSyntax);
    const int heads[] = {IDC_WIRE_HEAD_R, IDC_WIRE_HEAD_S, IDC_WIRE_HEAD_T};
    const int tails[] = {IDC_WIRE_TAIL_R, IDC_WIRE_TAIL_S, IDC_WIRE_TAIL_T};
    for (int i = 0; i < 3; ++i) {
        text(heads[i], m_strWireHead[i], 10);
        text(tails[i], m_strWireTail[i], 10);
    }
    text(IDC_WIRE_MID, m_strWireMid, 10);
    DDX_CBIndex(pDX, IDC_WIRE_HEAD_METHOD, m_nWireHeadMethod);
    DDX_CBIndex(pDX, IDC_WIRE_MID_METHOD, m_nWireMidMethod);
    DDX_CBIndex(pDX, IDC_WIRE_TAIL_METHOD, m_nWireTailMethod);
    DDX_CBIndex(pDX, IDC_WIRE_LF, m_nWireLf);
    text(IDC_WIRE_SEP1, m_strWireSep1, 1);
    text(IDC_WIRE_SEP2, m_strWireSep2, 1);
    check(IDC_WIRE_KETA, m_bWireKeta);
    DDX_Text(pDX, IDC_WIRE_PREVIEW, m_strWirePreview);
    check(IDC_CODE_ES, m_bES);
    check(IDC_CODE_EO, m_bEO);
    check(IDC_CODE_EN, m_bEN);
    check(IDC_CODE_IS, m_bIS);
    check(IDC_CODE_ID, m_bID);
    text(IDC_SKIP, m_strSkip, 16);
    check(IDC_DEVICE_ON, m_bDeviceOn);
    DDX_Text(pDX, IDC_START, m_strStart);
    DDX_CBIndex(pDX, IDC_DEVICE_METHOD, m_nDeviceMethod);
    check(IDC_COUNTDOWN, m_bCountdown);
}

// Fills the combo boxes, dresses the buttons, sets up the device list, and only then shows the
// members. The order matters: an index can be selected only once the combo box has its items, so
// the exchange near the end must follow the filling.
BOOL CAutoCountupDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int id : {IDC_PLC_HEAD_METHOD, IDC_PLC_MID_METHOD, IDC_PLC_TAIL_METHOD})
        FillComboFromLines(this, id, IDS_COUNT_METHOD_ITEMS, 5);
    for (int id : {IDC_WIRE_HEAD_METHOD, IDC_WIRE_MID_METHOD, IDC_WIRE_TAIL_METHOD})
        FillComboFromLines(this, id, IDS_COUNT_METHOD_ITEMS, 6);
    FillComboFromLines(this, IDC_PLC_LF, IDS_LINE_BREAK_ITEMS, 3);
    FillComboFromLines(this, IDC_WIRE_LF, IDS_LINE_BREAK_ITEMS, 3);
    FillComboFromLines(this, IDC_DEVICE_METHOD, IDS_DEVICE_METHOD_ITEMS, 4);
    for (int id : kImeOffEdits) {
        KvNoInputMethod(this, id);
    }
    // The set buttons show the load and save pictures (742, 743) instead of
    // their template texts.
    constexpr int kLoadPicture = 742;
    constexpr int kSavePicture = 743;
    struct Button {
        CButtonST& button;
        int id;
        int picture;
        UINT tip;
    };
    // The rows refer to the dialog's own button members, since a subclassed control object must
    // live as long as its window. A button that cannot be subclassed is left with its template
    // text.
    for (const Button& b : {Button{m_loadAddress, IDC_LOAD_ADDRESS, kLoadPicture, 25014},
                            Button{m_saveAddress, IDC_SAVE_ADDRESS, kSavePicture, 25015},
                            Button{m_loadWire, IDC_LOAD_WIRE, kLoadPicture, 25472},
                            Button{m_saveWire, IDC_SAVE_WIRE, kSavePicture, 25473}}) {
        if (b.button.SubclassDlgItem(b.id, this)) {
            b.button.SetIcon(b.picture);
            b.button.SetTooltipText(static_cast<int>(b.tip));
        }
    }
    // Done before the UpdateData(FALSE) below, which then shows the previews together with the
    // other fields.
    UpdatePreviews();
    CString caption;
    caption.LoadString(IDS_CAPTION);
    SetWindowText(caption);

    // If the list cannot be attached, the dialog still works; OnOK and OnReset test its handle
    // before they touch it.
    if (m_list.SubclassDlgItem(IDC_LIST, this)) {
        m_list.SetHighlightType(2);
        CString name, processed;
        name.LoadString(IDS_DEVICE_NAME);
        processed.LoadString(IDS_PROCESSED);
        // Column widths follow the screen scale and lose their fraction: at 1.5 they are 75 and
        // 112 (from 112.5).
        const double scale = KvAppShell().GetScreenScale();
        m_list.AddColumn(name, 0, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT,
                         static_cast<int>(50 * scale));
        m_list.AddColumn(processed, 1, -1, LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM, LVCFMT_LEFT,
                         static_cast<int>(75 * scale));
        KvWidenColumnsToHeadings(m_list);
        const BYTE types[] = {0, 1};
        m_list.SetColumnTypes(types, 2);
        // Only the number column gets a length limit, four characters; the editing handlers below
        // also read and restore just this column.
        m_list.EditColLimitText(1, 4);
        m_list.SetBeginEditMessageID(IDC_BEGIN_EDIT);
        m_list.SetEndEditMessageID(IDC_END_EDIT);
        int row = 0;
        // GetNext returns the current device and moves pos on, so rows appear in list order from
        // the head.
        for (POSITION pos = TheCountupDevices().devices.GetHeadPosition(); pos; ++row) {
            auto* d = static_cast<CCountupDevice*>(TheCountupDevices().devices.GetNext(pos));
            m_list.AddItem(row, 0, d->m_strPrefix);
            m_list.AddItem(row, 1, d->m_strNumber);
        }
    }
    UpdateData(FALSE);
    UpdateStates();
    // Set last, because filling the edits above raises change messages that must not read
    // half-filled controls back into the members.
    m_bInit = true;
    return TRUE;
}

// Rebuilds both preview members but touches no control; the caller has to show the result. The
// wire preview uses head and tail 0 only.
void CAutoCountupDialog::UpdatePreviews()
{
    m_strPlcPreview = JoinTextParts(m_strPlcHead, m_strPlcMid, m_strPlcTail, m_strPlcSep1, m_strPlcSep2, m_nPlcLf);
    m_strWirePreview =
        JoinTextParts(m_strWireHead[0], m_strWireMid, m_strWireTail[0], m_strWireSep1, m_strWireSep2, m_nWireLf);
}

void CAutoCountupDialog::OnPlcChanged()
{
    if (!m_bInit)
        return;
    // Reads the whole dialog, but writes back just the preview. A full UpdateData(FALSE) would
    // rewrite the edit being typed in and raise its change message again.
    UpdateData(TRUE);
    UpdatePreviews();
    SetDlgItemText(IDC_PLC_PREVIEW, m_strPlcPreview);
}

void CAutoCountupDialog::OnWireChanged()
{
    if (!m_bInit)
        return;
    UpdateData(TRUE);
    UpdatePreviews();
    SetDlgItemText(IDC_WIRE_PREVIEW, m_strWirePreview);
}

// Asks the check boxes themselves, not the members, so it is right straight after a click without
// a data exchange. After UpdateData(FALSE) it must be called again if a loaded set may have
// changed the choice.
void CAutoCountupDialog::UpdateStates()
{
    auto enable = [this](std::initializer_list<int> ids, BOOL on) { KvEnableDlgItems(this, ids, on); };
    auto enableAll = [this](const int* ids, size_t n, BOOL on) {
        for (size_t i = 0; i < n; ++i) {
            KvEnableDlgItem(this, ids[i], on);
        }
    };
    const BOOL plc = IsDlgButtonChecked(IDC_PLC_ON) != 0;
    const BOOL wire = IsDlgButtonChecked(IDC_WIRE_ON) != 0;
    const BOOL device = IsDlgButtonChecked(IDC_DEVICE_ON) != 0;
    const BOOL byReference = IsDlgButtonChecked(IDC_WIRE_BY_REFERENCE) != 0;
    enableAll(kPlcControls, std::size(kPlcControls), plc);
    enableAll(kWireKindControls, std::size(kWireKindControls), wire);
    // Example: with wire numbers on and by reference chosen, the syntax controls are enabled and
    // the counting controls disabled; with wire numbers off, both groups are disabled.
    enableAll(kWireSyntaxControls, std::size(kWireSyntaxControls), wire && byReference);
    enableAll(kWireCountControls, std::size(kWireCountControls), wire && !byReference);
    enableAll(kDeviceControls, std::size(kDeviceControls), device);
    // The count direction is one setting for all three parts, so it stays open while at least one
    // of them is on.
    enable({IDC_COUNTDOWN}, plc || wire || device);
    // The address sets' dialogs come from the I/O subsystem when it is there.
    enable({IDC_LOAD_ADDRESS}, KvAddressSetDialogs().load != nullptr);
    enable({IDC_SAVE_ADDRESS}, KvAddressSetDialogs().save != nullptr);
}

void CAutoCountupDialog::OnStateClicked()
{
    UpdateStates();
}

void CAutoCountupDialog::OnWireKind()
{
    UpdateStates();
}

// Returns the control id of the first text that does not suit its method, or 0 if there is none,
// so that OnOK can set the focus there. It reads the members, which must be fresh from
// UpdateData(TRUE). A part that is switched off is not checked.
int CAutoCountupDialog::FirstInvalidPart() const
{
    struct Part {
        const CString& text;
        int method;
        int id;
    };
    if (m_bPlcOn) {
        for (const Part& p : {Part{m_strPlcHead, m_nPlcHeadMethod, IDC_PLC_HEAD},
                              Part{m_strPlcMid, m_nPlcMidMethod, IDC_PLC_MID},
                              Part{m_strPlcTail, m_nPlcTailMethod, IDC_PLC_TAIL}}) {
            if (!PartFits(p.text, p.method))
                return p.id;
        }
    }
    // Checked with either kind: a switch back to counted numbers finds them valid.
    if (m_bWireOn) {
        for (const Part& p : {Part{m_strWireHead[0], m_nWireHeadMethod, IDC_WIRE_HEAD_R},
                              Part{m_strWireMid, m_nWireMidMethod, IDC_WIRE_MID},
                              Part{m_strWireTail[0], m_nWireTailMethod, IDC_WIRE_TAIL_R}}) {
            if (!PartFits(p.text, p.method))
                return p.id;
        }
    }
    // Unlike the part texts, the start number may not be empty. The kind is the combo index plus
    // 1, as in WriteSettings, so index 0 is checked as kind 1.
    if (m_bDeviceOn && (m_strStart.IsEmpty() || IsValidNumberOfKind(m_strStart, m_nDeviceMethod + 1, FALSE) == 0))
        return IDC_START;
    return 0;
}

// Reads, checks, stores and closes, in that order. A failed check shows a message, moves the focus
// to the field concerned and leaves the dialog open with the settings unchanged.
void CAutoCountupDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (const int bad = FirstInvalidPart(); bad != 0) {
        AfxMessageBox(bad == IDC_START ? IDS_RIGHT_START_NUMBER : IDS_INPUT_RIGHT_VALUE);
        if (CWnd* w = GetDlgItem(bad))
            w->SetFocus();
        return;
    }
    CountupDeviceSettings& devices = TheCountupDevices();
    // The shared devices are replaced by the rows, which carry the edited numbers. With an empty
    // shared list, as after OnReset, there is nothing to rebuild; without a list window the stored
    // devices are kept.
    if (!devices.devices.IsEmpty() && m_list.GetSafeHwnd() != nullptr) {
        devices.Clear();
        // Each row goes to the head: the list holds the rows last row first.
        for (int row = 0; row < m_list.GetItemCount(); ++row)
            devices.devices.AddHead(new CCountupDevice(m_list.GetItemText(row, 0), m_list.GetItemText(row, 1)));
    }
    WriteSettings();
    EndDialog(IDOK);
}

void CAutoCountupDialog::OnReset()
{
    if (m_list.GetSafeHwnd() != nullptr)
        m_list.DeleteAllItems();
    // Takes effect on the shared settings immediately and not on OK, so cancelling the dialog does
    // not bring the devices back.
    TheCountupDevices().Clear();
}

void CAutoCountupDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(kHelpTopic);
}

// Remembers the row and its number before the edit, for OnEndEdit to put back if the new text is
// refused.
void CAutoCountupDialog::OnBeginEdit()
{
    int row = -1, col = -1;
    if (!m_list.GetEditPosition(&row, &col))
        return;
    m_nEditRow = row;
    m_strEditOld = m_list.GetItemText(row, 1);
}

void CAutoCountupDialog::OnEndEdit()
{
    // No edit was recorded, so there is no old text to restore.
    if (m_nEditRow < 0)
        return;
    const int row = m_nEditRow;
    // Cleared before the check: a second end message then does nothing, and a row recorded through
    // the BeginEdit below is not wiped afterwards.
    m_nEditRow = -1;
    const CString text = m_list.GetItemText(row, 1);
    // Taken from the combo box because no data exchange runs here and m_nDeviceMethod may be out
    // of date. Index 2 gives kind 3.
    const int method = static_cast<int>(SendDlgItemMessage(IDC_DEVICE_METHOD, CB_GETCURSEL)) + 1;
    if (IsValidNumberOfKind(text, method, FALSE) != 0)
        return;
    MessageBeep(MB_OK);
    // A refused number is replaced by the old text and the cell is opened again, so an invalid
    // entry does not stay in the list.
    m_list.SetItemText(row, 1, m_strEditOld);
    m_list.BeginEdit(row, 1);
}

// ---- named wire-number sets ----

void CAutoCountupDialog::ToWireSet(CWireNoSet& set) const
{
    // Copies the wire members into a named set; elements 0 to 2 of the arrays become the numbered
    // fields 1 to 3. FromWireSet is the exact reverse, and the two must change together.
    set.m_nMethod = m_nWireKind;
    set.m_strRefFormat = m_strSyntax;
    set.m_strHead1 = m_strWireHead[0];
    set.m_strHead2 = m_strWireHead[1];
    set.m_strHead3 = m_strWireHead[2];
    set.m_strMid = m_strWireMid;
    set.m_strTail1 = m_strWireTail[0];
    set.m_strTail2 = m_strWireTail[1];
    set.m_strTail3 = m_strWireTail[2];
    set.m_nHeadMethod = m_nWireHeadMethod;
    set.m_nMidMethod = m_nWireMidMethod;
    set.m_nTailMethod = m_nWireTailMethod;
    set.m_strSkipAlphabet = m_strSkip;
    set.m_nTurn = m_nWireLf;
    set.m_nKetaAwase = m_bWireKeta;
    set.m_strSep1 = m_strWireSep1;
    set.m_strSep2 = m_strWireSep2;
    set.m_nES = m_bES;
    set.m_nEO = m_bEO;
    set.m_nEN = m_bEN;
    set.m_nIS = m_bIS;
    set.m_nID = m_bID;
}

// Replaces the wire members, but not m_bWireOn: loading a set does not switch wire numbering on or
// off. The skip text is replaced too, and OnOK stores it in the general count-up settings.
void CAutoCountupDialog::FromWireSet(const CWireNoSet& set)
{
    m_nWireKind = set.m_nMethod;
    m_strSyntax = set.m_strRefFormat;
    m_strWireHead[0] = set.m_strHead1;
    m_strWireHead[1] = set.m_strHead2;
    m_strWireHead[2] = set.m_strHead3;
    m_strWireMid = set.m_strMid;
    m_strWireTail[0] = set.m_strTail1;
    m_strWireTail[1] = set.m_strTail2;
    m_strWireTail[2] = set.m_strTail3;
    m_nWireHeadMethod = set.m_nHeadMethod;
    m_nWireMidMethod = set.m_nMidMethod;
    m_nWireTailMethod = set.m_nTailMethod;
    m_strSkip = set.m_strSkipAlphabet;
    m_nWireLf = set.m_nTurn;
    m_bWireKeta = set.m_nKetaAwase;
    m_strWireSep1 = set.m_strSep1;
    m_strWireSep2 = set.m_strSep2;
    m_bES = set.m_nES;
    m_bEO = set.m_nEO;
    m_bEN = set.m_nEN;
    m_bIS = set.m_nIS;
    m_bID = set.m_nID;
}

namespace {
// A function-local static exists from its first use, so registration does not depend on the order
// in which other files' globals are set up.
AddressSetDialogs& AddressSetDialogsSlot()
{
    static AddressSetDialogs dialogs;
    return dialogs;
}
}  // namespace

// Replaces both functions at once. UpdateStates looks at them when it runs, so register them
// before the dialog opens for its buttons to be enabled.
void KvSetAddressSetDialogs(const AddressSetDialogs& dialogs) { AddressSetDialogsSlot() = dialogs; }
const AddressSetDialogs& KvAddressSetDialogs() { return AddressSetDialogsSlot(); }

void CAutoCountupDialog::OnLoadAddress()
{
    if (KvAddressSetDialogs().load == nullptr)
        return;
    // Reads the controls first, because the UpdateData(FALSE) below rewrites all of them from the
    // members; text typed elsewhere in the dialog would otherwise be lost.
    UpdateData(TRUE);
    NumberingDefinition parts;
    if (!KvAddressSetDialogs().load(this, parts))
        return;
    m_strPlcHead = parts.head;
    m_strPlcMid = parts.middle;
    m_strPlcTail = parts.tail;
    m_nPlcHeadMethod = parts.headKind;
    m_nPlcMidMethod = parts.middleKind;
    m_nPlcTailMethod = parts.tailKind;
    m_nPlcLf = parts.lineFeedPos;
    m_strPlcSep1 = parts.separator1;
    m_strPlcSep2 = parts.separator2;
    m_bPlcKeta = parts.keepWidth;
    UpdatePreviews();
    // Writing the edits raises change messages. With the flag still set, OnPlcChanged would read
    // the dialog in the middle of the transfer and put old control texts over loaded members not
    // yet shown.
    m_bInit = false;
    UpdateData(FALSE);
    m_bInit = true;
    UpdateStates();
}

void CAutoCountupDialog::OnSaveAddress()
{
    // The null test comes first, so nothing is read when no save function is registered. What is
    // saved is the state of the controls, whether or not OK follows.
    if (KvAddressSetDialogs().save == nullptr || !UpdateData(TRUE))
        return;
    KvAddressSetDialogs().save(this, NumberingDefinition{m_strPlcHead, m_strPlcMid, m_strPlcTail, m_nPlcHeadMethod,
                                                         m_nPlcMidMethod, m_nPlcTailMethod, m_strPlcSep1,
                                                         m_strPlcSep2, m_nPlcLf, m_bPlcKeta});
}

// Asks for the set first; cancelling leaves members and controls alone. The controls are then read
// before FromWireSet, as the opposite order would put the old entries over the loaded ones.
void CAutoCountupDialog::OnLoadWire()
{
    CWireNoLoad load(this);
    if (load.DoModal() != IDOK)
        return;
    UpdateData(TRUE);
    FromWireSet(load.m_result);
    UpdatePreviews();
    m_bInit = false;
    UpdateData(FALSE);
    m_bInit = true;
    // A loaded set can change between by reference and counted, so the enabled groups have to be
    // worked out again.
    UpdateStates();
}

// Saves the current entries under the name chosen in the second dialog. The set is built from the
// members read before that dialog opened, and the shared wire settings are left for OnOK to
// change.
void CAutoCountupDialog::OnSaveWire()
{
    if (!UpdateData(TRUE))
        return;
    CWireNoSave save(this);
    if (save.DoModal() != IDOK)
        return;
    CWireNoSet set;
    ToWireSet(set);
    SaveWireNumberSet(save.m_strName, set, FALSE);
}
