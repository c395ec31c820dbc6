#pragma once
// CBatchSnapControls: KVPTR's snap buttons, one push-like check box with a
// picture per snap mode and the decide button, and the four separators of
// their row. They are made once with the main window as parent; afterwards
// they stand on the snap bar while it is shown and at the right end of the
// status bar while it is hidden. The buttons mirror the snap modes' button
// objects: state, picture and tip.

#include "controls/Separater.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "platform/win/Button.h"
#include "platform/win/ToolTipCtrl.h"
#include "view/SnapModes.h"

#include <map>

class CBitmap;

class CBatchSnapControls {
public:
    static constexpr UINT kDecideButton = 32909;
    static constexpr UINT kDecideTip = 24139;
    static constexpr UINT kDecidePicture = 194;
    static constexpr int kSeparatorCount = 4;
    static constexpr int kButtonCount = kSnapModeCount + 1;

    // Where the controls stand: 1 on the snap bar (the start value), 0 in
    // the status bar. The status bar reads it when it places its children.
    static int s_nSnapBarShown;

    CBatchSnapControls();
    ~CBatchSnapControls();
    CBatchSnapControls(const CBatchSnapControls&) = delete;
    CBatchSnapControls& operator=(const CBatchSnapControls&) = delete;

    // The fourteen buttons and four separators at (3000, 3000) of the
    // frame, 22 pixels square with the large pictures on a scaled screen,
    // 16 otherwise. 1, or -1 at the first control that cannot be made.
    int Create(CWnd* frame, BOOL large);
    BOOL IsCreated() const { return m_bCreated; }
    void MoveTo(CWnd* parent);
    // Pictures, checks and tips from the snap modes where they changed.
    void Refresh();
    // Lays the row out leftwards from x = right in a bar of the height,
    // in the snap bar's order, and answers the row's left edge.
    int PlaceFromRight(int right, int barHeight);
    void RelayEvent(MSG* msg);

    CButton* Button(UINT id);
    CWnd* Separator(int index) { return &m_separators[index]; }
    // The tip a button shows now.
    CString TipOf(UINT id) const;

private:
    int IndexOf(UINT id) const;
    HBITMAP Picture(UINT id);

    CButton m_buttons[kButtonCount];
    CSeparater m_separators[kSeparatorCount];
    CToolTipCtrl m_tips;
    UINT m_shownPicture[kButtonCount] = {};
    CString m_shownTip[kButtonCount];
    std::map<UINT, CBitmap*> m_pictures;
    int m_nSize = 16;
    BOOL m_bCreated = FALSE;
};
