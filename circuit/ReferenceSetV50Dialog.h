#pragma once
// "Reference Table Setting" (template 486): how a format's reference table
// and its other-device contact table are laid out, drawn and lettered. The
// values live in the format page's reference block; the view's command runs
// KvEditReferenceTable over it.

#include "controls/FontComboBox.h"
#include "controls/WidthComboBox.h"
#include "fileformats/kvfile/Reference.h"
#include "platform/win/Dialog.h"
#include "settings/ColorComboBox.h"

// The dialog's values, as the controls show them.
struct KvReferenceTableValues {
    int display = 0;
    int type = 0;            // 0 list form, 1 coil line origin, 2 A/B list form
    int direction = 0;       // 0 horizontal type, 1 vertical type
    int stairs = 1;
    int rows = 1;
    int contacts = 4;
    int offsetX = 0;
    int offsetY = 0;
    int charSize = 10;
    int addressWidth = 30;
    int outerWidth = 0;      // combo index: stored width - 1
    int dividingWidth = 0;
    COLORREF frameColor = 0;
    COLORREF charColor = 0;
    CString face;
    int charSet = 0;
    int itemWidth = 64;
    int otherDisplay = 0;
    int otherX = 0;
    int otherY = 0;
    int otherStairs = 1;
    int otherRows = 1;
    int otherOuterWidth = 0;
    int otherDividingWidth = 0;
};

// The block's values for the dialog: counts stored as 0 show as 1 (stairs,
// rows) and 4 (contacts), line widths as combo indexes, and a value the
// dialog would refuse on a control that is disabled for the block's display
// flags, type and direction (a never-used 0 character size of a list form
// ...) at the nearest one it takes, so that OK is not refused over a
// control the user cannot reach.
KvReferenceTableValues KvReferenceTableValuesOf(const reference& block);
// Back into the block: line widths + 1, each value cut to its field's width.
void KvStoreReferenceTableValues(const KvReferenceTableValues& values, reference& block);

class CReferenceSetV50Dialog : public CDialog {
public:
    explicit CReferenceSetV50Dialog(CWnd* parent = nullptr);
    // In before DoModal, out after OK.
    KvReferenceTableValues m_values;

    CColorComboBox m_frameColor;
    CColorComboBox m_charColor;
    CFontComboBox m_font;
    CWidthComboBox m_outerWidth{FALSE};
    CWidthComboBox m_dividingWidth{FALSE};
    CWidthComboBox m_otherOuterWidth{FALSE};
    CWidthComboBox m_otherDividingWidth{FALSE};

    // Enables the controls as the two check boxes, the reference type and
    // the direction say, and words the offset label by the type.
    void ApplyEnabling();

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnSwitch();
    afx_msg void OnTypeChange();
    DECLARE_MESSAGE_MAP()
};

// Runs the dialog over the block; TRUE after OK with the block changed.
BOOL KvEditReferenceTable(reference& block);
