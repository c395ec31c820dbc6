#pragma once
// CCircuitParamSheet ("Circuit Setting"): how new connect lines, power lines
// and ORs look and connect for the current phase count, plus the switches
// of automatic circuit work and the defined connection patterns. Values go
// to the program settings on OK or Apply only.

#include "controls/CBPropertySheet.h"
#include "controls/ListBoxEx.h"
#include "controls/ListBoxExBuddy.h"
#include "platform/win/ComboBoxEx.h"
#include "platform/win/ImageList.h"
#include "platform/win/PropertyPage.h"

constexpr UINT IDS_CIRCUIT_SETTING = 24349;
constexpr UINT IDS_RIGHT_PATTERN = 24374;
constexpr UINT ID_CIRCUIT_SETTING = 33124;
// To the main frame: a tool-bar shape combo's selection changed (wParam the combo).
constexpr UINT FM_CROSS_POINT_SHAPE = 33284;

// The combo of cross point shapes (0 Nothing, 1 Dot, 2 Arrow, 3 Terminal,
// 4 Slash); the item index is the shape code.
class CCrossPointCombo : public CComboBoxEx {
public:
    void Fill();
    void SetNotify(int notify) { m_bNotify = notify; }

protected:
    afx_msg void OnSelChange();
    DECLARE_MESSAGE_MAP()

private:
    CImageList m_images;
    int m_bNotify = 0;
};

// A pattern fits n phases when it has exactly n digits, each 1 to 9.
bool IsCircuitPatternValid(int phaseCount, int pattern);

// The Connect Line, Power Line and OR pages share one layout.
class CCpLinePage : public CPropertyPage {
public:
    enum Family { kConnect = 0, kPower = 1, kOr = 2 };
    static constexpr int IDC_START_PATTERN = 1167, IDC_END_PATTERN = 1168, IDC_SECOND_PATTERN = 1175,
                         IDC_THIRD_PATTERN = 1176, IDC_PITCH_X = 1138, IDC_PITCH_Y = 1139, IDC_PITCH_T = 1140,
                         IDC_CONNECT_START = 1169, IDC_CONNECT_END = 1171, IDC_START_SHAPE = 1170,
                         IDC_END_SHAPE = 1172, IDC_START_LABEL = 1180, IDC_START_LINE_LABEL = 1181,
                         IDC_END_LABEL = 1182, IDC_END_LINE_LABEL = 1183;

    CCpLinePage(UINT idd, Family family);
    int StartOnLineId() const { return m_family == kOr ? 1177 : 1175; }
    int EndOnLineId() const { return m_family == kOr ? 1178 : 1176; }

    int m_pattern[4] = {};  // start, 2nd, 3rd (OR only), end
    UINT m_pitch[3] = {};
    int m_bConnect[2] = {};
    int m_shape[4] = {};    // general start, general end, on line start, on line end

    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    void UpdateShapeControls();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnConnectClicked();
    DECLARE_MESSAGE_MAP()

private:
    void Load();
    Family m_family;
    CCrossPointCombo m_combos[4];
};

class CCpElecLine : public CCpLinePage {
public:
    static constexpr UINT IDD = 303;
    CCpElecLine() : CCpLinePage(IDD, kConnect) {}
};
class CCpPowerLine : public CCpLinePage {
public:
    static constexpr UINT IDD = 304;
    CCpPowerLine() : CCpLinePage(IDD, kPower) {}
};
class CCpOR : public CCpLinePage {
public:
    static constexpr UINT IDD = 305;
    CCpOR() : CCpLinePage(IDD, kOr) {}
};

class CCpAuto : public CPropertyPage {
public:
    static constexpr UINT IDD = 460;
    static constexpr int IDC_AUTO_POWER_LINE = 1682, IDC_IO_ADDRESS = 1683, IDC_DEVICE_CUT = 1768;
    CCpAuto() : CPropertyPage(IDD) {}
    int m_bAutoPowerLine = 0, m_bIoAddress = 0, m_bDeviceCut = 0;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
    void UpdateDeviceCut();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnIoAddressClicked();
    DECLARE_MESSAGE_MAP()
};

class CCpCondition : public CPropertyPage {
public:
    static constexpr UINT IDD = 488;
    static constexpr int IDC_BLANK_LAST_LINE = 1770, IDC_REPLACE_SYMBOL = 1983, IDC_EXCLUDE_FREE_LINES = 2366;
    CCpCondition() : CPropertyPage(IDD) {}
    int m_bBlankLastLine = 0, m_bReplaceSymbol = 0, m_bExcludeFreeLines = 0;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
};

class CCpDefine : public CPropertyPage {
public:
    static constexpr UINT IDD = 554;
    static constexpr int kLists[3] = {1998, 1999, 2001};   // 2, 3, 4 phases
    static constexpr int kBuddies[3] = {1997, 2000, 2002};
    CCpDefine() : CPropertyPage(IDD) {}
    BOOL OnInitDialog() override;
    BOOL OnKillActive() override;
    BOOL OnApply() override;
    CListBoxEx& List(int index) { return m_lists[index]; }

private:
    // The first item that is not a pattern (empty, or other than the digits
    // 1-9): list and item, or false when every item is one.
    bool FindBadItem(int& list, int& item);
    CListBoxEx m_lists[3];
    CListBoxExBuddy m_buddies[3];
};

class CCircuitParamSheet : public CCBPropertySheet {
public:
    explicit CCircuitParamSheet(UINT nIDCaption = IDS_CIRCUIT_SETTING, CWnd* pParentWnd = nullptr);
    explicit CCircuitParamSheet(LPCTSTR caption, CWnd* pParentWnd = nullptr);

    CCpElecLine m_elecLine;
    CCpPowerLine m_powerLine;
    CCpOR m_or;
    CCpAuto m_auto;
    CCpCondition m_condition;
    CCpDefine m_define;

    // The page the sheet opens on for the running command.
    static int StartPageFor(int commandType, int commandKind);
    BOOL OnInitDialog() override;

protected:
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void AddPages();
};

// Command 33124 of the main frame: the sheet, modal.
INT_PTR RunCircuitSettingSheet(CWnd* parent);
// Whether the sheet is open (the menu item is checked meanwhile).
BOOL IsCircuitSettingSheetOpen();
