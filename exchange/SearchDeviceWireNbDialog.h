#pragma once
// CSearchDeviceWireNbDialog ("Search Common Wire # Device", template 442):
// every wire number of the active drawing with the devices connected to it,
// as a two-level tree narrowed by case-insensitive prefixes. A double-click
// on a device shows its place. Modeless; the frame deletes it on 33391.

#include "document/Reference.h"
#include "files/DrawingScans.h"
#include "platform/win/Dialog.h"
#include "platform/win/ImageList.h"
#include "platform/win/MsgMap.h"
#include "platform/win/TreeCtrl.h"

#include <memory>
#include <vector>

#define IDD_SEARCH_DEVICE_WIRE_NB 442

class CLentraxDoc;
class CObList;
class CWireConnect;

// A prefix without regard to case; an empty filter takes everything.
BOOL KvWireFilterMatches(const CString& text, const CString& filter);

// One wire number as the tree lists it.
struct KvWireDeviceRow {
    CString wireNo;                              // empty: no wire number
    std::vector<const CWireConnect*> devices;    // in list order, named ones only
};
// The wire records (CWireRecord, in list order) narrowed by the filters; a
// wire number stays when the device filter left none of its devices.
std::vector<KvWireDeviceRow> KvListWireDevices(const CObList& wires, const CString& wireFilter,
                                               const CString& deviceFilter);

class CSearchDeviceWireNbDialog : public CDialog {
public:
    static constexpr int IDC_TREE = 1602;
    static constexpr int IDC_WIRE_FILTER = 1595;
    static constexpr int IDC_DEVICE_FILTER = 1068;
    static constexpr int IDC_HELP_BUTTON = 1388;
    static constexpr int kFilterLimit = 10;

    CSearchDeviceWireNbDialog();
    ~CSearchDeviceWireNbDialog() override;

    int IsFocusWithin() const;
    // Shows the device of the tree item (message 33390); wire items do nothing.
    void JumpTo(HTREEITEM item);

    CTreeCtrl m_Tree;
    CString m_strWireFilter;
    CString m_strDeviceFilter;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg void OnHelpButton();
    afx_msg void OnTreeDoubleClick(NMHDR* nm, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    void EmptyTree();

    CImageList m_Images;
    std::vector<std::unique_ptr<CReference>> m_Places;  // the device items' data
};
