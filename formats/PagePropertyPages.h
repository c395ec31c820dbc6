#pragma once
// Five pages of the page property sheet: Type (template 231), Info. (225),
// Source Drawing (568), Environment (228) and Date (234). Each reads the
// sheet's working page record when it becomes active and writes it back when
// it is left, so the sheet's copy always holds the latest values.

#include "controls/ComboBoxAc.h"
#include "controls/DlgItemResizer.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/StringArray.h"
#include "platform/win/ComboBox.h"
#include "platform/win/DateTimeCtrl.h"
#include "platform/win/PropertyPage.h"

struct ZbnHeaderED;

// What every page of the sheet asks of it.
class CPagePropertyPageBase : public CPropertyPage {
public:
    explicit CPagePropertyPageBase(UINT templateId) : CPropertyPage(templateId) {}

protected:
    // The sheet's working record (33020) and drawing header (33544).
    CPageInfo* WorkingRecord() const;
    ZbnHeaderED* DrawingHeader() const;
    // The main frame's old-format flag (33487): the Ver4.0 limits hold.
    static bool IsOldFormatMode();
};

class CPagePropertyType : public CPagePropertyPageBase {
public:
    enum { IDD = 231 };
    CPagePropertyType();
    int m_nPageType = 0;
    int m_nClassNo = 0;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void ShowType();
};

class CPagePropertyInfo : public CPagePropertyPageBase {
public:
    enum { IDD = 225 };
    CPagePropertyInfo();
    CString m_strPageName;
    CString m_strDrafter;
    CString m_strReviser;
    CString m_strComment[5];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    CDlgItemResizer m_resizer;
    // Page name, drafted by, revised by: typing completes from their lists.
    CComboBoxAc m_names[3];
    DECLARE_MESSAGE_MAP()
};

class CPagePropertySd : public CPagePropertyPageBase {
public:
    enum { IDD = 568 };
    CPagePropertySd();
    CString m_strSourceDrawing;
    CString m_strBasicDrawingNo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnApply() override;
};

class CPagePropertyConfig : public CPagePropertyPageBase {
public:
    enum { IDD = 228 };
    CPagePropertyConfig();
    CString m_strSymbol;
    CString m_strScale;
    CString m_strSheetName;
    CString m_strChangingNo;
    CString m_strPlcLabel;
    // The symbol files offered (titles), in folder order.
    CStringArray m_symbols;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    afx_msg LRESULT OnCheckSymbol(WPARAM, LPARAM);
    bool LetterStyle() const;
    bool IsListedSymbol(const CString& name) const;
    BOOL m_bSymbolMissing = FALSE;
    DECLARE_MESSAGE_MAP()
};

class CPagePropertyDate : public CPagePropertyPageBase {
public:
    enum { IDD = 234 };
    CPagePropertyDate();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    BOOL OnKillActive() override;
    CDateTimeCtrl m_pickers[6];  // date and time of created, edited, printed
};
