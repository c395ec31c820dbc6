#pragma once
// CBatchMainFrame: the main window of KVPTR. A batch run keeps it hidden (the
// main program starts KVPTR with the hidden show code); it receives the
// dictionary worker's notice, and its close is the end of the job: the
// temporary copy goes, then the window, and with it the program. Its status
// bar holds the text input combo that the view's text commands read; it
// answers the view's question whether it is in front and relays the text
// command's position mark, so the drawing commands show their feedback.
// Its snap bar floats hidden; the snap buttons then stand at the status
// bar's right end and switch the snap modes the drawing commands use.
// Its tool bars are those of the main program that KVPTR carries (format
// commands, page, font, circuit, command and main), with the project bar
// and the symbol list; none of them saves a layout. The font, circuit and
// page bars carry the main program's controls in their slots, and a pick
// in them does what it does there.

#include "batchprint/BatchSnapControls.h"
#include "batchprint/BatchStatusBar.h"
#include "commands/BarSlotControls.h"
#include "controls/SnapBar.h"
#include "controls/ToolBarEx.h"
#include "files/ProjectBar.h"
#include "platform/afx/MDIFrameWnd.h"
#include "symbols/SymbolBar.h"

class CBatchRun;

enum : UINT {
    IDR_KVPTR_MAINFRAME = 128,
};

class CBatchMainFrame : public CMDIFrameWnd {
public:
    explicit CBatchMainFrame(CBatchRun& run) : m_run(run) {}

    // Times the comment dictionary said it is ready (command 33120).
    int DictionaryNotices() const { return m_nDictionaryNotices; }
    CBatchStatusBar& TextStatusBar() { return m_wndStatusBar; }
    CButtonsBar& SnapBar() { return m_wndSnapBar; }
    CBatchSnapControls& SnapControls() { return m_snapControls; }

    enum : UINT { kSnapBarId = 32937, kFrameTimer = 3, kFrameTimerMs = 100 };

    // One tool bar of the frame: its control id, its two resources (screen
    // scale 1.0 and other), caption string, whether it shows at start and
    // the sides it may dock on.
    struct ToolBarSpec {
        UINT id;
        UINT resource;
        UINT resourceLarge;
        UINT caption;
        BOOL shown;
        DWORD docking;
    };
    static constexpr int kToolBarCount = 6;
    // In creation order.
    static const ToolBarSpec kToolBars[kToolBarCount];
    CToolBarEx* ToolBarAt(int index);
    enum : UINT { kProjectBarId = 32771, kSymbolBarId = 32774 };

    CToolBarEx m_wndFormatCommandBar;
    CToolBarEx m_wndPageBar;
    CToolBarEx m_wndFontBar;
    CToolBarEx m_wndCircuitBar;
    CToolBarEx m_wndCommandBar;
    CToolBarEx m_wndMainBar;
    CProjectBar m_wndProjectBar;
    CSymbolBar m_wndSymbolBar;
    // The font bar's text combos, the circuit bar's phase combo and the
    // page bar's page combo and page input box.
    CBarSlotControls m_controls;

protected:
    void PostNcDestroy() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The text command's position mark (33671) and its removal (33672) go
    // to every view of the command's page.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The select command and the text dialogs set and read the text combos
    // through the frame's private messages.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    // The text commands' messages about the text input combo.
    afx_msg LRESULT OnTextInputMessage(WPARAM wParam, LPARAM lParam);
    afx_msg void OnDictionaryReady();
    // Whether the frame is in front (32988), as the main program's frame
    // answers it.
    afx_msg LRESULT OnAppInFront(WPARAM wParam, LPARAM lParam);
    // The drawing commands' value input strip, the status bar's own, and
    // the active drawing view it gives the focus back to.
    afx_msg LRESULT OnGetInputStrip(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnGetActiveView(WPARAM wParam, LPARAM lParam);
    // The snap bar was shown (1) or hidden (0): the snap buttons follow it.
    afx_msg LRESULT OnSnapBarShown(WPARAM wParam, LPARAM lParam);
    // Keeps the snap buttons where the snap bar's visibility puts them and
    // their pictures in line with the modes (a snap may end a one-shot mode).
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnDestroy();
    // The text combos' picks and the text settings changed elsewhere.
    afx_msg void OnTextFontSelected();
    afx_msg void OnTextAttributeSelected(UINT id);
    afx_msg void OnTextSettingChanged(UINT id);
    afx_msg void OnPhaseSelChange();
    // The view's page selector: the combo lists the drawing's pages and
    // shows the view's page (33106), enabled for drawings only (33107).
    afx_msg LRESULT OnShowPageNumber(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnEnablePageSelector(WPARAM wParam, LPARAM lParam);
    // A page picked in the combo or typed in the input box: the active
    // batch view shows it.
    afx_msg LRESULT OnShowPage(WPARAM wParam, LPARAM lParam);

private:
    BOOL CreateToolBar(int index, double scale);
    CView* ActiveView();
    // Docks the bar on the neighbour's row, right after it.
    void DockBarBeside(CControlBar* bar, CControlBar* neighbour);
    void PlaceSnapControls(BOOL onSnapBar);
    // A snap button: its mode flips (the one-shot centre and division
    // points lock with a second click), then the buttons show it.
    void OnSnapButton(UINT id);

    CBatchRun& m_run;
    CBatchStatusBar m_wndStatusBar;
    CButtonsBar m_wndSnapBar;
    CBatchSnapControls m_snapControls;
    int m_nDictionaryNotices = 0;

    DECLARE_MESSAGE_MAP()
};
