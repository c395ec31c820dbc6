#pragma once
// CInputBase: the value input strip of either program's status bar.
// Drawing tools reset it, describe up to three labelled numeric fields, lay
// it out and show it; when the user confirms the last field the values go
// to the running tool through the command manager.

#include "controls/NumEdit.h"
#include "platform/core/String.h"
#include "platform/gdi/Font.h"
#include "platform/win/Wnd.h"

#include <functional>

struct InputFieldSpec {
    CString label;
    int kind = 0;
    int rangeCheck = 0;
    double minimum = 0.0;
    double maximum = 0.0;
    int maxLength = 0;
    int labelX = 0;
};

class CInputBase : public CWnd {
public:
    enum : UINT {
        kCmdNextField = 32867,
        kCmdPreviousField = 32868,
        kCmdToggleInput = 32869,
        kCmdLaidOut = 32872,
        kCmdViewToggled = 33004,
        kMsgFieldClicked = 0x81C6,
        // The frame's answer of its active drawing view.
        kMsgActiveView = 0x80D6,
        kFocusTimer = 10,
    };
    enum Mode { kNumeric = 0, kRatio = 1, kCount = 2, kChoice = 3 };
    static constexpr int kFields = 3;
    // Longest confirmed text the fields keep as it is.
    static constexpr int kShortText = 9;

    CInputBase();
    ~CInputBase() override;

    BOOL Create(CWnd* parent, UINT id);

    // ---- what the tools call ----
    void ShowInput(int show);
    void ResetFields(int count);
    void SetField(int index, const CString& label, int kind, int maxLength, int rangeCheck, double minimum,
                  double maximum);
    void SetInputMode(int mode);
    void LayoutFields();
    void SetFieldStepping(int index, int enable);
    void SetFieldStepRange(int index, int minimum, int maximum);
    CString GetFieldText(int index) const;
    void SetFieldText(int index, const CString& text);

    // ---- the fields' commands ----
    void OnNextField();
    void OnPreviousField();
    void OnToggleInput();
    afx_msg LRESULT OnFieldClicked(WPARAM wParam, LPARAM lParam);

    // A typed value evaluated and written back: as many decimals as it
    // needs, rounded to fit nine characters; a whole part longer than that
    // is kept whole rather than lost.
    static CString NormalizeValueText(const CString& text);
    // A scale value (absolute values, "a/b" divides); FALSE when the text
    // gives no nonzero scale.
    static BOOL ReadScaleText(const CString& text, double& value);
    // The left edges of labels and fields and the total width for label
    // widths at a scale; what LayoutFields places.
    static int LayoutPositions(const int* labelWidths, int count, double scale, int* labelX, int* fieldX);

    // The frame's focus tests: while they hold the timer leaves the focus.
    static void SetFocusElsewhereTest(std::function<bool()> test);
    static const std::function<bool()>& GetFocusElsewhereTest();

    int m_nInputMode = kNumeric;
    CFont m_fontLabel;
    CFont m_fontEdit;
    CFont m_fontChoice;
    int m_nShown = 0;
    int m_nTotalWidth = 0;
    double m_dValues[kFields] = {0.0, 0.0, 0.0};
    CNumEdit m_wndFields[kFields];
    int m_nFieldCount = 0;
    int m_nCurrentField = 0;
    InputFieldSpec m_specs[kFields];

    // Fields the strip refused since it was made (tests read it).
    int m_nRefusals = 0;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    // Rewrites the current field's text unless the strip reads a ratio.
    void NormalizeCurrentField();
    void SelectField(int index);
    void Refuse(int index);
    BOOL IsShownWithField() const;
};
