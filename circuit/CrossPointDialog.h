#pragma once
// CCrossPointDialog (template 737): a small modeless palette of the cross
// point shapes and end-point states of new circuit lines. Every change
// publishes the states to new lines and the shapes to the main frame; keys
// go on to the active view, and Cancel asks the frame to close it.

#include "circuit/CircuitParamSheet.h"
#include "platform/gdi/Bitmap.h"
#include "platform/win/Dialog.h"
#include "platform/win/MsgMap.h"
#include "platform/win/ToolTipCtrl.h"

class CCrossPointDialog : public CDialog {
public:
    enum { IDD = 737 };
    enum { IDC_START_TOGGLE = 2459, IDC_START_SHAPE = 2460, IDC_END_SHAPE = 2461, IDC_END_TOGGLE = 2462 };
    static constexpr UINT kCloseCommand = 33486;
    static constexpr UINT IDS_START_TIP = 25635;
    static constexpr UINT IDS_END_TIP = 25636;

    explicit CCrossPointDialog(CWnd* parent = nullptr);
    BOOL Create(CWnd* parent);

    // The toggles keep the negated states; the combos show the shapes.
    void SetState(int startState, int endState, int startShape, int endShape);
    BOOL HasFocusWithin() const;

    CCrossPointCombo m_StartShape;
    CCrossPointCombo m_EndShape;
    int m_bStartToggle = 0;
    int m_bEndToggle = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnCancel() override;
    void OnOK() override {}
    afx_msg void OnStartToggle();
    afx_msg void OnEndToggle();
    DECLARE_MESSAGE_MAP()

private:
    void Publish();

    CBitmap m_StartPicture;
    CBitmap m_EndPicture;
    CToolTipCtrl m_Tips;
};
