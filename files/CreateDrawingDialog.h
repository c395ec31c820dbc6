#pragma once
// CCreateDrawingDialog (274): what a new drawing needs before the caller
// creates it (mode 0), or the same items of an existing drawing (mode 1,
// "Drawing File Property"). It edits the caller's drawing header in place and
// hands back a file name, a folder and the drawing-combine choice; it never
// touches a file. CCreateDrawingDetailDialog (275): ids, designer, comments,
// dates, PLC number, signature symbol and changing-number type.

#include "platform/win/ComboBox.h"
#include "platform/win/DateTimeCtrl.h"
#include "platform/win/Dialog.h"

#include <cstdint>
#include <vector>

struct ZbnHeaderED;

// A drawing shown directly below the project tree's root (a drawing of the
// workspace list itself), which the create dialog may not overwrite.
BOOL IsRootDrawingOfProjectBar(const CString& path);
// A folder a new drawing may go into, as the user typed it: each component a
// plain name (a drive such as "C:" may lead), no "..", no control
// characters. Whether it exists is asked separately.
BOOL IsPlainFolderPath(const CString& location);

// The CPU-mode controls a PLC code has: 25, 37, 40 and 43; FALSE for others.
BOOL HasCpuModes(WORD plcCode);
// Creation and edit time from a date and a time of day, as local time.
std::int64_t MakeLocalTimeValue(int year, int month, int day, int hour, int minute, int second);

class CCreateDrawingDialog : public CDialog {
public:
    enum { IDD = 274 };
    enum {
        IDC_DRAWING_NAME = 1020, IDC_CUSTOMER = 1021, IDC_LOCATION = 1118, IDC_FILE_NAME = 1119, IDC_PLC = 1120,
        IDC_REFER = 1121, IDC_DETAILS = 1122, IDC_CPU_MODE = 1129, IDC_CPU_CAPTION = 1130, IDC_GUIDE = 1133,
        IDC_INFO = 1219, IDC_HELP_BUTTON = 1388, IDC_SETTING = 1654, IDC_TYPE_LABEL = 1787, IDC_TYPE = 1788,
        IDC_COMBINE = 2179, IDC_DIRECTIONS = 2180, IDC_DIRECTIONS_REFER = 2181
    };
    CCreateDrawingDialog(int mode, CWnd* parent = nullptr);

    int m_nMode;
    ZbnHeaderED* m_pHeader = nullptr;
    CString m_strFileName;
    CString m_strLocation;
    CString m_strDrawingName;
    CString m_strCustomer;
    int m_nCpuMode = 0;
    int m_nDrawingType = 0;
    int m_nStartDrawingType = 0;
    int m_bCombine = 0;
    CString m_strDirections;
    CComboBox m_comboPlc;
    CComboBox m_comboCpu;

    BOOL OnInitDialog() override;
    void OnOK() override;
    // Shows the CPU-mode controls of the code and fills their combo.
    void ShowCpuModes(WORD plcCode);
    // The PLC code of the selected model, 0 when none is selected.
    WORD SelectedPlcCode() const;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnRefer();
    afx_msg void OnDetails();
    afx_msg void OnSetting();
    afx_msg void OnInfo();
    afx_msg void OnPlcChanged();
    afx_msg void OnCombineClicked();
    afx_msg void OnDirectionsRefer();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void EnableDirections();
    void CutToPropertyLayout();
    BOOL IsOldFormatMode() const;
    CString m_strTemplateCaption;
    std::vector<CString> m_templateEntries;
};

class CCreateDrawingDetailDialog : public CDialog {
public:
    enum { IDD = 275 };
    enum {
        IDC_MANAGEMENT = 1023, IDC_DRAWING_NUMBER = 1024, IDC_MACHINE = 1025, IDC_ORDER = 1026, IDC_PRODUCT = 1027,
        IDC_COMMENT1 = 1028, IDC_COMMENT2 = 1029, IDC_COMMENT3 = 1030, IDC_PLC_NUMBER = 1031,
        IDC_CREATED_DATE = 1052, IDC_CREATED_TIME = 1053, IDC_EDITED_DATE = 1054, IDC_EDITED_TIME = 1055,
        IDC_DESIGNER = 1128, IDC_SIGNATURE = 2007, IDC_NUMBER_KIND = 2014, IDC_HELP_BUTTON = 1388,
        IDC_LABEL_FIRST = 1901, IDC_LABEL_LAST = 1911
    };
    explicit CCreateDrawingDetailDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    ZbnHeaderED* m_pHeader = nullptr;
    CString m_strIds[5];
    CString m_strDesigner;
    CString m_strComments[3];
    CString m_strPlcNumber;
    int m_nSignature = 0;
    int m_nNumberKind = -1;
    CDateTimeCtrl m_pickers[4];

    BOOL OnInitDialog() override;
    void OnOK() override;
    // A time picker keeps its own day: only the time of day is set.
    static BOOL SetTimeOfDay(CDateTimeCtrl& picker, const CTime& when);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};
