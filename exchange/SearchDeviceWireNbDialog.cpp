/*
 * Lists the wire numbers of the active drawing with their devices as a two-level tree and takes
 * the frame to a device's place. The OK handler reads both prefix filters, has the wire records
 * built and sorted, and turns the narrowed rows into tree items. Each device item carries a raw
 * pointer to a place record owned by the dialog, and a double-click sends that record to the
 * frame. The records must outlive the items, so the tree is emptied before they are freed. OK
 * leaves the window open; Cancel destroys it and tells the frame.
 */
#include "exchange/SearchDeviceWireNbDialog.h"

#include "common/FocusWithin.h"
#include "controls/DialogItems.h"
#include "document/LentraxDoc.h"
#include "files/FrameFileHost.h"
#include "outside/linetag/WireConnect.h"
#include "outside/linetag/WireNumber.h"
#include "outside/linetag/WireRecord.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/View.h"
#include "platform/afx/WinApp.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_DRAWING_ONLY = 24615;
constexpr UINT IDS_NO_WIRE_NUMBER = 24616;
constexpr UINT IDS_LIST_FAILED = 24617;
constexpr UINT IDS_EMPTY_WIRE_NUMBER = 24618;
constexpr UINT kTreeBitmap = 443;
// Sent to the frame, which answers with the pointer of the active view as the message result.
constexpr UINT kFrameActiveView = 32982;
constexpr UINT kFrameShowPlace = 33390;
constexpr UINT kClosed = 33391;

}  // namespace

BOOL KvWireFilterMatches(const CString& text, const CString& filter)
{
    if (filter.IsEmpty())
        return TRUE;
    // A text shorter than the filter cannot start with it. With the filter "w1", "W10" matches and
    // "W" is refused here.
    if (text.GetLength() < filter.GetLength())
        return FALSE;
    return text.Left(filter.GetLength()).CompareNoCase(filter) == 0 ? TRUE : FALSE;
}

// The rows hold pointers into the connect lists of the wires and own nothing, so the wires must
// stay alive while the rows are in use.
std::vector<KvWireDeviceRow> KvListWireDevices(const CObList& wires, const CString& wireFilter,
                                               const CString& deviceFilter)
{
    std::vector<KvWireDeviceRow> rows;
    for (POSITION pos = wires.GetHeadPosition(); pos != nullptr;) {
        const auto* wire = static_cast<const CWireRecord*>(wires.GetNext(pos));
        if (!KvWireFilterMatches(wire->m_strWireNo, wireFilter))
            continue;
        KvWireDeviceRow row;
        row.wireNo = wire->m_strWireNo;
        for (POSITION at = wire->m_Connects.GetHeadPosition(); at != nullptr;) {
            const auto* connect = static_cast<const CWireConnect*>(wire->m_Connects.GetNext(at));
            // A connection without a device name is dropped first, because an empty device filter
            // would match it.
            if (connect->m_strDevice.IsEmpty() || !KvWireFilterMatches(connect->m_strDevice, deviceFilter))
                continue;
            row.devices.push_back(connect);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

BEGIN_MESSAGE_MAP(CSearchDeviceWireNbDialog, CDialog)
    ON_BN_CLICKED(CSearchDeviceWireNbDialog::IDC_HELP_BUTTON, OnHelpButton)
    ON_NOTIFY(NM_DBLCLK, CSearchDeviceWireNbDialog::IDC_TREE, OnTreeDoubleClick)
END_MESSAGE_MAP()

CSearchDeviceWireNbDialog::CSearchDeviceWireNbDialog() : CDialog(IDD_SEARCH_DEVICE_WIRE_NB, nullptr) {}

CSearchDeviceWireNbDialog::~CSearchDeviceWireNbDialog() = default;

void CSearchDeviceWireNbDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_TREE, m_Tree);
    DDX_Text(pDX, IDC_WIRE_FILTER, m_strWireFilter);
    DDV_MaxChars(pDX, m_strWireFilter, kFilterLimit);
    DDX_Text(pDX, IDC_DEVICE_FILTER, m_strDeviceFilter);
    DDV_MaxChars(pDX, m_strDeviceFilter, kFilterLimit);
}

BOOL CSearchDeviceWireNbDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int id : {IDC_WIRE_FILTER, IDC_DEVICE_FILTER}) {
        SendDlgItemMessage(id, EM_LIMITTEXT, kFilterLimit, 0);
        // Wire numbers and device names are typed without the input method.
        KvNoInputMethod(this, id);
    }
    if (m_Images.Create(kTreeBitmap, 16, 64, RGB(0, 255, 0)))
        m_Tree.SetImageList(&m_Images, TVSIL_NORMAL);
    CenterWindow();
    return TRUE;
}

int CSearchDeviceWireNbDialog::IsFocusWithin() const { return KvIsFocusWithin(m_hWnd); }

void CSearchDeviceWireNbDialog::EmptyTree()
{
    // Items go first because their data point into m_Places. The window test covers a call when
    // the tree control does not exist.
    if (m_Tree.m_hWnd != nullptr)
        m_Tree.DeleteAllItems();
    m_Places.clear();
}

void CSearchDeviceWireNbDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    CWnd* frame = AfxGetMainWnd();
    auto* view = frame != nullptr ? reinterpret_cast<CView*>(frame->SendMessage(kFrameActiveView, 0, 0)) : nullptr;
    auto* doc = view != nullptr ? dynamic_cast<CLentraxDoc*>(view->GetDocument()) : nullptr;
    // This check and the ones below return before the tree is touched, so a failed run keeps the
    // previous list and its places.
    if (doc == nullptr || doc->m_nDocKind != 1) {
        AfxMessageBox(IDS_DRAWING_ONLY, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CWireNumber wires;
    if (!wires.CreateWireNo(&doc->m_File, 1, doc->m_ZbnHeader.pageCount, FrameFileHost().GetSymbolFolder(), 1, 1)) {
        AfxMessageBox(IDS_LIST_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (wires.IsEmpty()) {
        AfxMessageBox(IDS_NO_WIRE_NUMBER, MB_OK | MB_ICONINFORMATION);
        return;
    }
    EmptyTree();
    wires.DataSort(&wires);
    CString noWireNumber;
    noWireNumber.LoadString(IDS_EMPTY_WIRE_NUMBER);
    // The local wires lives through this loop, so the row pointers hold; what the tree needs
    // afterwards is copied into the places.
    for (const KvWireDeviceRow& row : KvListWireDevices(wires, m_strWireFilter, m_strDeviceFilter)) {
        const HTREEITEM wire = m_Tree.InsertItem(row.wireNo.IsEmpty() ? noWireNumber : row.wireNo, 0, 0);
        for (const CWireConnect* connect : row.devices) {
            const HTREEITEM device = m_Tree.InsertItem(connect->m_strDevice, 1, 1, wire);
            // The place the frame shows: page, position and the marking
            // kind, which the mark takes as its symbol number.
            auto place = std::make_unique<CReference>();
            place->Page = static_cast<WORD>(connect->m_nPage);
            place->Position = connect->m_ptDevice;
            place->SymbolNumber = static_cast<WORD>(connect->m_nMarkKind);
            // The address stays valid when m_Places grows, since the vector moves the owning
            // pointers and not the records.
            m_Tree.SetItemData(device, reinterpret_cast<DWORD_PTR>(place.get()));
            m_Places.push_back(std::move(place));
        }
    }
}

void CSearchDeviceWireNbDialog::JumpTo(HTREEITEM item)
{
    if (item == nullptr)
        return;
    // OnOK sets data on device items only, so a wire item gives null here and nothing is sent.
    const auto* place = reinterpret_cast<const CReference*>(m_Tree.GetItemData(item));
    if (CWnd* frame = AfxGetMainWnd(); frame != nullptr && place != nullptr)
        frame->SendMessage(kFrameShowPlace, static_cast<WPARAM>(place->Page), reinterpret_cast<LPARAM>(place));
}

void CSearchDeviceWireNbDialog::OnTreeDoubleClick(NMHDR*, LRESULT* result)
{
    JumpTo(m_Tree.GetSelectedItem());
    // Zero lets the tree go on with its own double-click handling, which opens or closes a wire
    // item.
    if (result != nullptr)
        *result = 0;
}

void CSearchDeviceWireNbDialog::OnHelpButton()
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(0x10000 + IDD_SEARCH_DEVICE_WIRE_NB);
}

void CSearchDeviceWireNbDialog::OnCancel()
{
    EmptyTree();
    DestroyWindow();
    // Posted rather than sent, so this handler has returned before the frame deletes the dialog.
    if (CWnd* frame = AfxGetMainWnd())
        ::PostMessage(frame->m_hWnd, WM_COMMAND, kClosed, 0);
}
