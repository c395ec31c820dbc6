#pragma once
// CSnapModes: the point-detection modes and drawing options of the snap
// bar. Each mode has a button object (state, picture, tool tip) and a flag
// that views and tools read while they snap; the persistent flags are the
// settings' DETECT and PARAMS values, the centre and division points are
// transient, lock with a double click and exclude each other.
//
// The main program makes no snap-bar windows, so the button objects stand
// on their own: no window shows them, and the menu items that switch the
// modes take their checks from the flags.

#include "platform/core/String.h"
#include "platform/core/Types.h"

enum KvSnapMode : int {
    kSnapCross,
    kSnapEdge,
    kSnapOnline,
    kSnapGrid,
    kSnapFit,
    kSnapSymbolElement,
    kSnapCircuitGridOnly,
    kSnapAutoChase,
    kSnapArcFan,
    kSnapCloseLine,
    kSnapPaintCircle,
    kSnapCenter,
    kSnapDivision,
    kSnapModeCount
};

// One mode: its commands, the command whose shortcut its tip shows, its
// tip strings and its pictures ([0] normal set, [1] large set).
struct KvSnapModeSpec {
    UINT button;
    UINT menu;
    UINT shortcutFrom;
    UINT tipOn;
    UINT tipOff;
    UINT tipLocked;
    UINT pictureOn[2];
    UINT pictureOff[2];
    UINT pictureLocked[2];
};

struct KvSnapButton {
    int state = 0;
    UINT picture = 0;
    CString tip;
};

class CSnapModes {
public:
    static constexpr DWORD kLockClickMs = 500;
    // The normal-set pictures the circuit-grid update shows whatever the set.
    static constexpr UINT kCircuitGridOffNormal = 628;
    static constexpr UINT kCircuitGridOnNormal = 631;

    static CSnapModes& Get();
    static const KvSnapModeSpec kSpecs[kSnapModeCount];
    // The mode a button or menu command switches; -1 for another command.
    static int ModeOfCommand(UINT id);
    static BOOL IsTransient(int mode) { return mode == kSnapCenter || mode == kSnapDivision; }
    // The eight detection modes whose pictures follow the transient ones.
    static BOOL IsDetection(int mode) { return mode <= kSnapAutoChase; }

    // The mode's flag: a settings value, or the transient flag.
    int& Flag(int mode);
    KvSnapButton& Button(int mode) { return m_buttons[mode]; }
    const KvSnapButton& Button(int mode) const { return m_buttons[mode]; }
    int& Lock(int mode) { return mode == kSnapCenter ? m_nCenterLock : m_nDivisionLock; }

    // The pictures of the large set (snap controls made on a large screen).
    BOOL m_bLargePictures = FALSE;

    // Every button from its flag (the transient ones off), as at creation.
    void InitButtons();
    // The tip of a state (0 off, 1 on, 2 locked), with the user's shortcut
    // of the mode's menu command after two blanks where it has one.
    CString TipText(int mode, int which) const;
    UINT Picture(int mode, int which) const;
    // Tip and picture of a state; the button's state is not changed.
    void Show(int mode, int which);

    // A persistent mode's command: flips it and its picture, tip and flag.
    void Toggle(int mode);
    // A transient mode's command at the tick count.
    void ClickTransient(int mode, DWORD tick);
    // The pictures of the detection buttons: all includes the circuit-grid
    // button; suppress shows every one off, otherwise the ones on show on
    // and both transient buttons return to off (their flags stay).
    void UpdateImages(BOOL all, BOOL suppress);
    // A view snapped once with a transient mode on and unlocked: it goes off.
    void OnSnapCompleted();
    // The drawing view's snap switches follow the centre and division modes.
    void PublishToView();
    // The circuit-grid-only command's update; viewAnswer is the active
    // view's circuit-grid answer, -1 without a view. Returns whether the
    // item is enabled.
    BOOL UpdateCircuitGridItem(int viewAnswer);
    // A detection or transient item is enabled (shortcut texts aside).
    BOOL IsItemEnabled(int mode, BOOL canSnapToCircuitGrid) const;

    // The tick count source (tests give their own).
    static void SetTickSource(DWORD (*source)());
    static DWORD Ticks();

    DWORD m_lastClick[2] = {0, 0};

private:
    CSnapModes();

    KvSnapButton m_buttons[kSnapModeCount];
    int m_nCenter = 0;
    int m_nDivision = 0;
    int m_nCenterLock = 0;
    int m_nDivisionLock = 0;
};
