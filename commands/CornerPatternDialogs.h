#pragma once
// The pattern dialogs of the corner joins: a list of patterns (351), with a
// radius (352) or a length (353). Choosing a pattern or typing a value
// previews it at once on the page; the join is decided with "&Decide" and
// taken back with ESC.

#include "platform/core/String.h"
#include "platform/win/Dialog.h"

class CView;

enum : UINT {
    IDD_COMBINE_PATTERN = 351,
    IDD_COMBINE_R_PATTERN = 352,
    IDD_COMBINE_C_PATTERN = 353,
    IDC_COMBINE_LIST = 1342,
    IDC_COMBINE_RADIUS = 1343,
    IDC_COMBINE_RADIUS_SPIN = 1344,
    IDC_COMBINE_LENGTH = 1345,
    IDC_COMBINE_LENGTH_SPIN = 1346,
    IDS_COMBINE_PATTERN = 24426,
};

class CCombinePatternDialog : public CDialog {
public:
    CCombinePatternDialog(int count, CView* view, CWnd* parent = nullptr, UINT templateId = IDD_COMBINE_PATTERN);

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The pattern chosen in the list, -1 when none.
    int CurrentPattern() const;
    // Previews pattern index and tells the view.
    void PreviewPattern(int index);

    int m_nCount;
    CView* m_pTarget;
    UINT m_nMessage;
};

// Radius (352) or length (353): the value dialogs.
class CCombineValuePatternDialog : public CCombinePatternDialog {
public:
    CCombineValuePatternDialog(UINT templateId, int count, CView* view, double value, CWnd* parent = nullptr);
    double Value() const { return m_dValue; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnValueChange();

    UINT m_nEdit;
    UINT m_nSpin;
    double m_dValue;
};

class CCombineRPatternDialog : public CCombineValuePatternDialog {
public:
    CCombineRPatternDialog(int count, CView* view, double radius, CWnd* parent = nullptr)
        : CCombineValuePatternDialog(IDD_COMBINE_R_PATTERN, count, view, radius, parent) {}
};

class CCombineCPatternDialog : public CCombineValuePatternDialog {
public:
    CCombineCPatternDialog(int count, CView* view, double length, CWnd* parent = nullptr)
        : CCombineValuePatternDialog(IDD_COMBINE_C_PATTERN, count, view, length, parent) {}
};
