#pragma once
// Batch alteration of external device names: the names of the *KP and *KN
// attribute texts over the pages of a drawing, and their replacement. The
// replacement writes page by page and stops at the first page it cannot
// write.

#include "files/DocumentPageWalk.h"
#include "platform/core/String.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"
#include "uitools/ListCtrlEx.h"

#include <utility>
#include <vector>

#define IDD_CHANGE_DEVICE_NAME 575

class CLentraxDoc;

using KvDeviceRenames = std::vector<std::pair<CString, CString>>;   // present, new

using KvDeviceRenameRun = KvPageWalkRun;

// The distinct non-empty *KP and *KN texts of every page, in order of first
// occurrence (exact text), under a progress the user may cancel; cancelled
// is set then, and what was collected so far is not to be used.
std::vector<CString> KvCollectExternalDeviceNames(CLentraxDoc& doc, bool* cancelled = nullptr);
// Replaces every *KP or *KN text equal (with case) to a present name; the
// number of texts replaced on written pages.
int KvRenameExternalDevices(CLentraxDoc& doc, const KvDeviceRenames& renames, KvDeviceRenameRun& run);

// Document command 33616: the question about modified pages, the collection,
// then the dialog.
void KvOnBatchExternalDeviceName(CLentraxDoc& doc);

class CChangeDeviceNameDialog : public CDialog {
public:
    static constexpr int IDC_NAME_LIST = 1591;
    static constexpr int IDC_EXECUTE = 1607;
    static constexpr int IDC_HELP_BUTTON = 1388;
    static constexpr UINT kEndEdit = 1124;

    CChangeDeviceNameDialog(CLentraxDoc& doc, const std::vector<CString>& presentNames, CWnd* pParent = nullptr);

    KvDeviceRenames Requested() const;

    CListCtrlEx m_List;
    int m_nLastCount = -1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnExecute();
    afx_msg void OnHelpButton();
    DECLARE_MESSAGE_MAP()

private:
    CLentraxDoc& m_Doc;
    const std::vector<CString>& m_Names;
};
