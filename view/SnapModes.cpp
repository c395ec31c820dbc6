/*
 * Keeps the snap bar's buttons in step with the mode flags. ModeOfCommand matches a command to a
 * mode through kSpecs; Toggle then flips a persistent mode, ClickTransient a transient one by its
 * tick count. Both write the result through Flag, which reaches into the program settings or this
 * object's own members, and UpdateImages changes the detection pictures when a transient mode or
 * circuit-grid-only overrides them. InitButtons has to run first to bring the button states in
 * line with the settings.
 */
#include "view/SnapModes.h"
#include "view/ViewState.h"

#include "common/AppShell.h"
#include "common/ShortcutText.h"
#include "settings/ProgramSettings.h"

#include <cstdlib>

// Indexed by KvSnapMode, so the rows must keep the order of the enum. A 0 stands for no command,
// no shortcut or no locked form.
const KvSnapModeSpec CSnapModes::kSpecs[kSnapModeCount] = {
    // button, menu, shortcut, tip on, off, locked, picture on, off, locked
    {32889, 33257, 33257, 24103, 24104, 0, {165, 653}, {163, 652}, {0, 0}},
    {32890, 33258, 33258, 24105, 24106, 0, {168, 655}, {167, 654}, {0, 0}},
    {32891, 33259, 33259, 24107, 24108, 0, {170, 674}, {169, 673}, {0, 0}},
    {32892, 33260, 33260, 24109, 24110, 0, {172, 672}, {171, 671}, {0, 0}},
    {32905, 33261, 33261, 24132, 24133, 0, {185, 658}, {184, 656}, {0, 0}},
    {33708, 0, 33708, 25392, 25393, 0, {626, 676}, {627, 675}, {0, 0}},
    {33728, 0, 33728, 25428, 25429, 0, {631, 670}, {628, 669}, {0, 0}},
    {32901, 32901, 0, 24118, 24119, 0, {182, 660}, {181, 659}, {0, 0}},
    {32907, 0, 0, 24135, 24136, 0, {187, 680}, {186, 679}, {0, 0}},
    {32908, 0, 0, 24137, 24138, 0, {192, 662}, {191, 661}, {0, 0}},
    {33288, 0, 0, 24483, 24484, 0, {369, 678}, {370, 677}, {0, 0}},
    {32895, 33262, 0, 24112, 24111, 24117, {174, 667}, {173, 666}, {180, 668}},
    {32896, 33263, 0, 24114, 24115, 24116, {178, 664}, {177, 663}, {179, 665}},
};

namespace {
DWORD (*g_tickSource)() = nullptr;
}  // namespace

CSnapModes::CSnapModes() = default;

CSnapModes& CSnapModes::Get()
{
    static CSnapModes modes;
    return modes;
}

void CSnapModes::SetTickSource(DWORD (*source)()) { g_tickSource = source; }

DWORD CSnapModes::Ticks() { return g_tickSource != nullptr ? g_tickSource() : GetTickCount(); }

int CSnapModes::ModeOfCommand(UINT id)
{
    // Id 0 is refused because some rows have 0 as their menu; it would otherwise match
    // kSnapSymbolElement.
    for (int mode = 0; mode < kSnapModeCount; ++mode)
        if (id != 0 && (kSpecs[mode].button == id || kSpecs[mode].menu == id))
            return mode;
    return -1;
}

// Returns a reference into the settings for a persistent mode, so assigning to it changes them at
// once. A mode outside the enum falls to the division flag, so the range must be checked before.
int& CSnapModes::Flag(int mode)
{
    CProgramSettings& s = TheProgramSettings();
    switch (mode) {
    case kSnapCross: return s.detect.cross;
    case kSnapEdge: return s.detect.edge;
    case kSnapOnline: return s.detect.online;
    case kSnapGrid: return s.detect.grid;
    case kSnapFit: return s.detect.fit;
    case kSnapSymbolElement: return s.detect.symbolElement;
    case kSnapCircuitGridOnly: return s.detect.cgridOnly;
    case kSnapAutoChase: return s.detect.autochase;
    case kSnapArcFan: return s.params.arcfan;
    case kSnapCloseLine: return s.params.contlClose;
    case kSnapPaintCircle: return s.params.paintCircle;
    case kSnapCenter: return m_nCenter;
    default: return m_nDivision;
    }
}

CString CSnapModes::TipText(int mode, int which) const
{
    const KvSnapModeSpec& spec = kSpecs[mode];
    const UINT id = which == 2 ? spec.tipLocked : which == 1 ? spec.tipOn : spec.tipOff;
    CString text;
    text.LoadString(id);
    KvShortcutKey key;
    if (spec.shortcutFrom != 0 && KvAppShell().FindShortcut(spec.shortcutFrom, key) && key.virtualKey != 0) {
        const CString withKey = MakeShortcutMenuText(text, key.virtualKey, key.modifiers, L"  ", FALSE);
        if (!withKey.IsEmpty())
            text = withKey;
    }
    return text;
}

UINT CSnapModes::Picture(int mode, int which) const
{
    const KvSnapModeSpec& spec = kSpecs[mode];
    const int set = m_bLargePictures ? 1 : 0;
    return which == 2 ? spec.pictureLocked[set] : which == 1 ? spec.pictureOn[set] : spec.pictureOff[set];
}

void CSnapModes::Show(int mode, int which)
{
    m_buttons[mode].tip = TipText(mode, which);
    m_buttons[mode].picture = Picture(mode, which);
}

void CSnapModes::InitButtons()
{
    m_nCenter = m_nDivision = 0;
    m_nCenterLock = m_nDivisionLock = 0;
    for (int mode = 0; mode < kSnapModeCount; ++mode) {
        // Brought to 0 or 1, because Toggle flips the state with ^ 1: a 2 kept as it is would
        // become 3 instead of 0.
        m_buttons[mode].state = IsTransient(mode) ? 0 : (Flag(mode) != 0 ? 1 : 0);
        Show(mode, m_buttons[mode].state);
    }
}

void CSnapModes::Toggle(int mode)
{
    if (mode < 0 || mode >= kSnapModeCount || IsTransient(mode))
        return;
    KvSnapButton& button = m_buttons[mode];
    const int old = button.state;
    button.state = old ^ 1;
    Show(mode, button.state);
    // Turning it on shows the other detection pictures as off; turning it off brings back those
    // whose flags are set. Its own picture is skipped, so the one from Show stays.
    if (mode == kSnapCircuitGridOnly)
        UpdateImages(FALSE, button.state != 0);
    Flag(mode) = button.state;
}

void CSnapModes::ClickTransient(int mode, DWORD tick)
{
    if (!IsTransient(mode))
        return;
    const int other = mode == kSnapCenter ? kSnapDivision : kSnapCenter;
    DWORD& last = m_lastClick[mode == kSnapCenter ? 0 : 1];
    // A second click soon after the first locks the mode on.
    if (Flag(mode) != 0 && static_cast<DWORD>(tick - last) < kLockClickMs) {
        Show(mode, 2);
        Lock(mode) = 1;
        return;
    }
    last = tick;
    KvSnapButton& button = m_buttons[mode];
    const int old = button.state;
    button.state = old ^ 1;
    BOOL suppress = FALSE;
    if (old == 1) {
        // The picture update below shows it off.
        Lock(mode) = 0;
    } else {
        Show(mode, 1);
        // One transient mode at a time: the other loses its lock, button state and flag.
        Lock(other) = 0;
        m_buttons[other].state = 0;
        Flag(other) = 0;
        Show(other, 0);
        // Also keeps UpdateImages from resetting the button just switched on.
        suppress = TRUE;
    }
    UpdateImages(TRUE, suppress);
    Flag(mode) = button.state;
}

void CSnapModes::UpdateImages(BOOL all, BOOL suppress)
{
    for (int mode = 0; mode < kSnapModeCount; ++mode) {
        if (!IsDetection(mode) || (mode == kSnapCircuitGridOnly && !all))
            continue;
        // Only pictures change, not flags, so a later call without suppress can show the set modes
        // again.
        if (suppress)
            m_buttons[mode].picture = Picture(mode, 0);
        else if (Flag(mode) != 0)
            m_buttons[mode].picture = Picture(mode, 1);
    }
    if (suppress)
        return;
    for (int mode : {kSnapCenter, kSnapDivision}) {
        m_buttons[mode].state = 0;
        Show(mode, 0);
    }
}

void CSnapModes::OnSnapCompleted()
{
    BOOL cleared = FALSE;
    for (int mode : {kSnapCenter, kSnapDivision}) {
        // A locked mode stays on for the next snap.
        if (Flag(mode) != 0 && Lock(mode) == 0) {
            Flag(mode) = 0;
            cleared = TRUE;
        }
    }
    if (cleared)
        UpdateImages(FALSE, FALSE);
}

void CSnapModes::PublishToView()
{
    KvViewState& view = TheViewState();
    // These are copies, so a later mode change needs another call to reach the view state.
    view.snapCentre = Flag(kSnapCenter) != 0 ? TRUE : FALSE;
    view.snapCentreLocked = Lock(kSnapCenter) != 0 ? TRUE : FALSE;
    view.snapDivision = Flag(kSnapDivision) != 0 ? TRUE : FALSE;
    view.snapDivisionLocked = Lock(kSnapDivision) != 0 ? TRUE : FALSE;
}

BOOL CSnapModes::UpdateCircuitGridItem(int viewAnswer)
{
    const BOOL gridOnly = Flag(kSnapCircuitGridOnly) != 0;
    // Circuit-grid-only wins over the transient modes when the view answers above 0; clearing them
    // before the next test leaves the item enabled.
    if (viewAnswer > 0 && gridOnly) {
        m_nCenterLock = m_nCenter = 0;
        m_nDivisionLock = m_nDivision = 0;
    }
    BOOL enabled = m_nCenter == 0 && m_nDivision == 0;
    if (enabled && viewAnswer >= 0) {
        KvSnapButton& button = m_buttons[kSnapCircuitGridOnly];
        // An answer of 0 shows the off picture and disables the item but keeps the setting; -1
        // skips this block.
        if (viewAnswer == 0) {
            button.picture = kCircuitGridOffNormal;
            if (gridOnly)
                UpdateImages(FALSE, FALSE);
            enabled = FALSE;
        } else if (gridOnly) {
            m_nCenterLock = m_nDivisionLock = 0;
            button.picture = kCircuitGridOnNormal;
            UpdateImages(FALSE, TRUE);
        }
    }
    return enabled;
}

BOOL CSnapModes::IsItemEnabled(int mode, BOOL canSnapToCircuitGrid) const
{
    if (IsTransient(mode))
        return !canSnapToCircuitGrid;
    // With the centre mode on, detection items are disabled, while the division item can stay
    // enabled for switching over.
    if (IsDetection(mode))
        return m_nCenter == 0 && m_nDivision == 0 && !canSnapToCircuitGrid;
    return TRUE;
}
