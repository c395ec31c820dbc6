#pragma once
// CSymbolBar: the frame's docking palette of one symbol library's symbols
// as a grid of numbered cells, with its scroll buttons, number box, name
// filter, heads, range lists and the parts filter. A click starts placing
// the symbol; administrators copy or move symbols by dragging and delete
// them from a cell's menu. Per library its heads and range lists live in a
// DPL file beside the library. CSymbolBarHost is what it asks of the
// program (the frame installs one).

#include "common/SymDispLayout.h"
#include "controls/NameFilterInput.h"
#include "platform/afx/MRCSizeControlBar.h"
#include "platform/gdi/Font.h"
#include "platform/win/Button.h"
#include "platform/win/ComboBox.h"
#include "platform/win/Edit.h"
#include "platform/win/Static.h"
#include "platform/win/ToolTipCtrl.h"
#include "symbols/SymbolBarModel.h"
#include "symbols/SymbolWnd.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CDataContainer;
class CView;
class CSymbolBar;

class CSymbolBarHost {
public:
    virtual ~CSymbolBarHost();
    // The active drawing view and its page; null when none.
    virtual CView* ActiveView();
    virtual CDataContainer* ActivePage();
    // 1 drawing, 4 symbol document, 5 sign-symbol document, -1 none.
    virtual int ActiveDocumentKind();
    virtual BOOL HasAdminPermission();
    // The symbols of the library (within the ranges when given).
    virtual BOOL ReadLibrarySymbolNames(const CString& library, BOOL signDocument, KvSymbolNameMap& names,
                                        const std::vector<KvSymbolRange>* ranges);
    // The active PLC page's allowed symbols; FALSE outside PLC pages.
    virtual BOOL GetPlcSymbolList(std::vector<WORD>& list);
    virtual BOOL OpenSymbolFileAt(const CString& library, int number, BOOL sign);
    // The frame's symbol preview follows the selection (command 33363).
    virtual void SymbolSelected();
    // Frees a symbol's entry in its library (asking first when ask).
    virtual BOOL DeleteLibrarySymbol(const CString& path, int number, BOOL ask);
    virtual void RemoveCachedSymbol(const CString& path, int number);
    // The sign-symbol library file of a library title.
    virtual CString SignLibraryPath(const CString& title);
    // The parts classifications (CSymPartsKubun*); null when none.
    virtual const CObList* PartsClassifications();
    // Refills the hidden parts-name combo of the bar's frame from the
    // classifications (the bar's own progress covers it).
    virtual void FillFramePartsCombo(CWnd* bar);
};

// One cell of the bar: the symbol of its number, the number in the corner.
class CSymbolBarCell : public CSymbolWnd {
public:
    CSymbolBarCell() : CSymbolWnd(FALSE) {}
    CSymbolBar* m_pBar = nullptr;

protected:
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDeleteSymbol();
    afx_msg void OnRegisterRange();
    DECLARE_MESSAGE_MAP()
};

// The number box: digits only; Enter sends command 32821 to the bar.
class CSymNbInput : public CEnterSelectEdit {
public:
    static constexpr UINT kEnterCommand = 32821;
    static constexpr UINT kSelectAllCommand = 1631;

    CSymNbInput() : CEnterSelectEdit(kEnterCommand, kSelectAllCommand) {}

protected:
    // Digits and Backspace only.
    bool AcceptsChar(WPARAM ch) const override;
};

// "<" and ">": one step at the press, then repeating while held.
class CSymtblScrlButton : public CButton {
public:
    int m_nDirection = 0;  // 0 back (33331), 1 forward (33332)
    CScrollRepeat m_Repeat;
    UINT_PTR m_nTimer = 0;
    void StopRepeat();

protected:
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()
};

class CSymbolBar : public CMRCSizeControlBar {
    DECLARE_DYNAMIC(CSymbolBar)
public:
    static constexpr int kCellCount = 256;
    enum : UINT {
        IDC_SCROLL_BACK = 1008,
        IDC_SCROLL_FORWARD = 1009,
        IDC_SET = 1011,
        IDC_BLANK = 2467,
        IDC_NUMBER = 1630,
        IDC_NAME = 1633,
        IDC_NAME_CLEAR = 2468,
        IDC_HEAD = 1618,
        IDC_AREA = 1619,
        IDC_INIT = 1007,
        IDC_FILTER_SWITCH = 1651,
        IDC_PARTS_TYPE = 1648,
        IDC_PARTS_CLASS = 1649,
        IDC_PARTS_SPEC = 1650,
        CMD_REFRESH = 33280,
        CMD_REOPEN_LIBRARY = 33803,
        CMD_SELECT_FIRST = 33401,
        MSG_REPAINT_NUMBER = 32989,
        MSG_SCROLL_BACK = 33331,
        MSG_SCROLL_FORWARD = 33332,
        MSG_SELECT_NUMBER = 33401,
        MSG_REGISTER_RANGE = 33909,
    };

    CSymbolBar();
    ~CSymbolBar() override;

    void SetHost(CSymbolBarHost* host) { m_pHost = host; }
    CSymbolBarHost& Host() const;

    // ---- what the frame and the views call ----
    int SetSymbolFile(const CString& name, BOOL force);
    CString GetLibraryTitle() const { return m_strLibraryTitle; }
    const CString& GetLibraryName() const { return m_strLibraryName; }
    int GetCurrentSymbol() const { return m_nCurrentSymbol; }
    BOOL HasSymbol(int number) const { return m_Numbering.HasSymbol(number); }
    void ReloadSymbols();
    int SetTopNumber(int number);
    int GetTopNumber() const { return m_nTopNumber; }
    int GetLastNumber() const { return m_nLastNumber; }
    CString GetPartsSpecText() const { return m_nFilterType == 2 ? m_strPartsSpec : CString(); }
    int GetFilterType() const { return m_nFilterType; }
    BOOL IsDragging() const { return m_nDragState == 2; }
    void UpdateDragCursor();
    BOOL IsFocusOnButton() const;
    BOOL IsFocusOnInputControl() const;
    void RefreshClassCombo();

    // ---- the cells ----
    void BeginDrag(int number);
    void SelectSymbol(int number);
    int GetVisibleCount() const { return m_nVisible; }
    // The number a visible cell shows; 0 outside.
    int GetCellNumber(int index) const;
    CSymbolBarCell* GetCell(int index) { return index >= 0 && index < kCellCount ? &m_Cells[index] : nullptr; }
    // The tip the cells show their symbols' names in.
    HWND GetToolTipWindow() const { return m_wndTip.GetSafeHwnd(); }

    // ---- numbering, scrolling, layout ----
    void RefreshCells();
    void ScrollBack();
    void ScrollForward();
    void RecalcLayout(CRect client);
    void EditSettings();
    void LoadSymbolNames();
    // Writes the heads and range lists beside the library.
    int SaveLayoutFile();
    void FillHeadCombo();
    void FillAreaCombo();

    void OnSizedOrDocked(int cx, int cy, BOOL bFloating, int flags) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // The bar's buttons are commands of the bar itself, outside the frame's
    // command route: none is disabled for want of a frame handler.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

    // State (the settings of section "Symbol Table").
    int m_nCellSize = 70;
    int m_nTopNumber = 1;
    int m_nLastNumber = 0;
    int m_nCurrentSymbol = 0;
    int m_nFilterType = 1;
    BOOL m_bDispNumber = TRUE, m_bDispName = TRUE, m_bDispHead = TRUE, m_bDispArea = TRUE, m_bDispInit = TRUE,
         m_bDispFilterSwitch = TRUE;
    CSymbolBarNumbering m_Numbering;
    CObList m_lstHeads;  // CSymDispHead*, owned
    CObList m_lstAreas;  // CSymDispAreaManager*, owned
    CString m_strPartsSpec;
    BOOL m_bPlcList = FALSE;
    // The parts the last "Loading parts data ..." progress stepped through
    // (-1: none was shown).
    int m_nPartsProgressSteps = -1;
    CFont& NumberFont() { return m_numberFont; }
    // The settings' import file choice; empty: the file dialog.
    std::function<BOOL(CString& path)> m_ChooseImportFile;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    afx_msg void OnContextMenu(CWnd* wnd, CPoint point);
    afx_msg void OnRefreshCommand();
    afx_msg void OnReopenLibrary();
    afx_msg void OnSetCommand();
    afx_msg void OnBlank();
    afx_msg void OnHeadChange();
    afx_msg void OnAreaChange();
    afx_msg void OnNumberEnter();
    afx_msg void OnNameEnter();
    afx_msg void OnNameClear();
    afx_msg void OnInit();
    afx_msg void OnFilterSwitch();
    afx_msg void OnPartsTypeChange();
    afx_msg void OnPartsClassChange();
    afx_msg void OnPartsSpecChange();
    afx_msg void OnSelectFirst();
    afx_msg LRESULT OnRepaintNumber(WPARAM, LPARAM);
    afx_msg LRESULT OnScrollBackMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnScrollForwardMessage(WPARAM, LPARAM);
    afx_msg LRESULT OnSelectNumber(WPARAM, LPARAM);
    afx_msg LRESULT OnRegisterRange(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    CSymbolBarCell* CellShowing(int number);
    int CellIndexAt(CPoint barPoint) const;
    void Drop(int source, int target, BOOL copy);
    void ReadSettings();
    void WriteSettings() const;
    void UpdateTips();
    // The spec combo from the class chosen; keep: the selected text stays
    // when listed again. Unless frameComboOff the frame's parts combo is
    // refilled too; "----- All" shows a progress unless noProgress.
    void FillPartsSpec(BOOL keep, BOOL frameComboOff, BOOL noProgress);

    CSymbolBarHost* m_pHost = nullptr;
    std::array<CSymbolBarCell, kCellCount> m_Cells;
    int m_nVisible = 0;
    CString m_strLibraryName;
    CString m_strLibraryTitle;
    BOOL m_bFirstSet = TRUE;
    const CSymDispAreaManager* m_pCurrentArea = nullptr;

    CSymtblScrlButton m_wndBack, m_wndForward;
    CButton m_wndSet, m_wndBlank, m_wndNameClear, m_wndInit, m_wndFilterSwitch;
    CSymNbInput m_wndNumber;
    CNameFilterInput m_wndName;
    CComboBox m_wndHead, m_wndArea, m_wndPartsType, m_wndPartsClass, m_wndPartsSpec;
    CStatic m_lblNumber, m_lblName, m_lblHead, m_lblArea, m_lblType, m_lblClass, m_lblSpec;
    CFont m_font, m_boldFont, m_numberFont;
    // The number box's own face: bold and a pixel taller than the rest.
    CFont m_numberBoxFont;
    CToolTipCtrl m_wndTip;

    int m_nDragState = 0;
    CPoint m_ptDragStart;
    int m_nDragSource = 0;
    BOOL m_bDragCopy = FALSE;
};

// The program's symbol bar (null before the frame made it).
CSymbolBar* KvSymbolBar();
void KvSetSymbolBar(CSymbolBar* bar);
