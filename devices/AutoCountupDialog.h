#pragma once
// CAutoCountupDialog ("Auto Count-up", template 357): the count-up settings
// of PLC addresses, wire numbers and device names, the list of device-name
// prefixes already counted, and the named address and wire-number sets.
// It works on copies and writes the settings back only on OK; Reset empties
// the counted prefixes at once.

#include "platform/core/String.h"
#include "platform/win/ButtonST.h"
#include "platform/win/Dialog.h"
#include "uitools/ListCtrlEx.h"

class CWireNoSet;
class CWnd;
struct NumberingDefinition;

// The named address settings belong to the I/O subsystem, above this one:
// it installs the two dialogs that read and register them. Load answers
// TRUE with the chosen setting in parts; Save asks a name and registers
// parts under it. Without them the dialog's two address buttons stay off.
struct AddressSetDialogs {
    BOOL (*load)(CWnd* parent, NumberingDefinition& parts) = nullptr;
    void (*save)(CWnd* parent, const NumberingDefinition& parts) = nullptr;
};
void KvSetAddressSetDialogs(const AddressSetDialogs& dialogs);
const AddressSetDialogs& KvAddressSetDialogs();

class CAutoCountupDialog : public CDialog {
public:
    enum { IDD = 357 };
    enum {
        IDC_PLC_HEAD = 1350, IDC_PLC_HEAD_METHOD = 1351, IDC_PLC_MID = 1352, IDC_PLC_MID_METHOD = 1353,
        IDC_PLC_TAIL = 1354, IDC_PLC_TAIL_METHOD = 1355, IDC_PLC_LF = 1356, IDC_PLC_PREVIEW = 1357,
        IDC_PLC_ON = 1358, IDC_PLC_SEP1 = 1505, IDC_PLC_SEP2 = 1506, IDC_PLC_KETA = 2120,
        IDC_WIRE_HEAD_R = 1362, IDC_WIRE_MID = 1363, IDC_WIRE_TAIL_R = 1364, IDC_WIRE_HEAD_METHOD = 1365,
        IDC_WIRE_MID_METHOD = 1366, IDC_WIRE_TAIL_METHOD = 1367, IDC_WIRE_LF = 1368, IDC_WIRE_ON = 1369,
        IDC_WIRE_PREVIEW = 1373, IDC_WIRE_HEAD_S = 1374, IDC_WIRE_HEAD_T = 1375, IDC_WIRE_TAIL_S = 1376,
        IDC_WIRE_TAIL_T = 1377, IDC_WIRE_BY_REFERENCE = 1889, IDC_WIRE_COUNTUP = 1890, IDC_WIRE_SYNTAX_LABEL = 1891,
        IDC_WIRE_SYNTAX = 1892, IDC_WIRE_SEP1 = 1508, IDC_WIRE_SEP2 = 1509, IDC_WIRE_KETA = 1507,
        IDC_CODE_ES = 1381, IDC_CODE_EO = 1382, IDC_CODE_EN = 1383, IDC_CODE_IS = 1384, IDC_CODE_ID = 1123,
        IDC_SKIP_LABEL = 1738, IDC_SKIP = 1739,
        IDC_DEVICE_ON = 1386, IDC_DEVICE_METHOD = 1385, IDC_START_LABEL = 1736, IDC_START = 1732,
        IDC_LIST_LABEL = 1737, IDC_LIST = 1733, IDC_RESET = 1734, IDC_COUNTDOWN = 2279, IDC_HELP_BUTTON = 1388,
        IDC_LOAD_ADDRESS = 1647, IDC_SAVE_ADDRESS = 1648, IDC_LOAD_WIRE = 1649, IDC_SAVE_WIRE = 1650,
        IDC_BEGIN_EDIT = 1044, IDC_END_EDIT = 1045,
    };

    explicit CAutoCountupDialog(CWnd* parent = nullptr);

    // Fields (one per control).
    BOOL m_bPlcOn = FALSE;
    CString m_strPlcHead, m_strPlcMid, m_strPlcTail, m_strPlcSep1, m_strPlcSep2, m_strPlcPreview;
    int m_nPlcHeadMethod = 0, m_nPlcMidMethod = 3, m_nPlcTailMethod = 0, m_nPlcLf = 0;
    BOOL m_bPlcKeta = TRUE;
    BOOL m_bWireOn = FALSE;
    int m_nWireKind = 1;  // 0 by reference, 1 counted
    CString m_strSyntax;
    CString m_strWireHead[3], m_strWireMid, m_strWireTail[3], m_strWireSep1, m_strWireSep2, m_strWirePreview;
    int m_nWireHeadMethod = 0, m_nWireMidMethod = 0, m_nWireTailMethod = 0, m_nWireLf = 0;
    BOOL m_bWireKeta = FALSE;
    BOOL m_bES = TRUE, m_bEO = TRUE, m_bEN = TRUE, m_bIS = FALSE, m_bID = FALSE;
    CString m_strSkip;
    BOOL m_bDeviceOn = FALSE;
    CString m_strStart;
    int m_nDeviceMethod = 1;
    BOOL m_bCountdown = FALSE;

    // The control id of the first part OK refuses, 0 when every part in use
    // fits its counting method.
    int FirstInvalidPart() const;
    // The named wire-number set of the fields, and back.
    void ToWireSet(CWireNoSet& set) const;
    void FromWireSet(const CWireNoSet& set);

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnPlcChanged();
    afx_msg void OnWireChanged();
    afx_msg void OnStateClicked();
    afx_msg void OnWireKind();
    afx_msg void OnReset();
    afx_msg void OnHelpButton();
    afx_msg void OnLoadAddress();
    afx_msg void OnSaveAddress();
    afx_msg void OnLoadWire();
    afx_msg void OnSaveWire();
    afx_msg void OnBeginEdit();
    afx_msg void OnEndEdit();
    DECLARE_MESSAGE_MAP()

private:
    void ReadSettings();
    void WriteSettings();
    void UpdatePreviews();
    void UpdateStates();

    CListCtrlEx m_list;
    CButtonST m_loadAddress, m_saveAddress, m_loadWire, m_saveWire;
    int m_nEditRow = -1;
    CString m_strEditOld;
    bool m_bInit = false;
};
