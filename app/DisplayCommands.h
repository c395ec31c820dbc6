#pragma once
#include <functional>
// The rules of the frame's display, text-style and numbering commands that
// need no window: which setting a switch flips, when a refit or a redraw
// follows, which profile values the warning and dialog-position resets
// touch, and the switches of automatic numbering that live in no profile.

#include "platform/core/ObList.h"
#include "platform/core/String.h"

#include <array>
#include <memory>
#include <vector>

struct CProgramSettings;
class CWinApp;

// The drawing-aid bits of SEARCH FILTER go on and off together.
constexpr int kDrawingAidFilterBits = 0x1000 | 0x400;
int KvFlipDrawingAidFilter(int filter);

// A portrait page (A4 or A3, paper codes 0 and 2) is what fit-width refits.
BOOL KvFitWidthRefits(int paperCode);

// The suppressible warnings: section and key of each, in the order they are
// switched back on.
struct KvProfileValue {
    const wchar_t* section;
    const wchar_t* key;
};
extern const KvProfileValue kWarningSwitches[7];
// Writes 0 to each warning switch and clears the one the settings hold.
void KvSwitchWarningsOn(CWinApp& app, CProgramSettings& settings);

// The remembered dialog places: the sections and values that are deleted,
// and the parts.ini entries that are emptied.
extern const wchar_t* const kDialogPlaceSections[3];
extern const KvProfileValue kDialogPlaceValues[20];
// The deleters take a section (a key below the application's profile key)
// and a section's value; a missing one is passed over.
void KvForgetDialogPlaces(const std::function<BOOL(const CString& section)>& deleteSection,
                          const std::function<BOOL(const CString& section, const CString& value)>& deleteValue,
                          const CString& partsIni);

// The colour changes of an edited layer list: entry n is the new colour of
// layer n, -1 where it stayed. FALSE (nothing to apply) when either list is
// empty or their lengths differ.
BOOL KvLayerColorChanges(const CObList& before, const CObList& after, std::array<int, 256>& table);

// The environment sheet's values that decide what follows it.
struct KvEnvironmentValues {
    int specCombo = 0;
    int useVertFont = 0;
    int autoComplete = 0;
    int useVect = 0;
    // The settings as the View page leaves them: its redraw rule
    // (CConfigDisp::DisplayChanged) compares two of these.
    std::shared_ptr<const CProgramSettings> display;
    int pictureObject2 = 0;
    int hideCtrl = 0;
    int hideBorder = 0;
    CString partsClassFolder;
    static KvEnvironmentValues Take();
};
struct KvEnvironmentFollowUp {
    BOOL autoComplete = FALSE;  // the text combos take the new flag
    BOOL vectorFont = FALSE;    // the entity library takes USEVECT
    BOOL partsCombo = FALSE;    // the parts-name combo is refilled
    BOOL reloadOleItems = FALSE;
    BOOL partsClasses = FALSE;  // the classification list is read again
    BOOL redraw = FALSE;
};
KvEnvironmentFollowUp KvCompareEnvironment(const KvEnvironmentValues& before, const KvEnvironmentValues& after);

// The ten values of the contact display dialog (CONCOM).
struct KvContactValues {
    int disp = 0, stepLowered = 0, surgesLeft = 0, limitBytes = 0, turnBytes = 0, coilbanti = 0, plcaddress = 0,
        rows = 0, turn2bafter = 0, subcomment = 0;
    static KvContactValues Take();
    bool operator==(const KvContactValues&) const = default;
};
// Stores the dialog's values. Answers FALSE when nothing changed (nothing is
// stored, nothing follows); subcommentChanged says whether the open
// drawings must reload their comment tables. TURN2BAFTER, COILBANTI and
// PLCADDRESS are written to the profile at once.
BOOL KvStoreContactValues(CWinApp& app, const KvContactValues& before, const KvContactValues& after,
                          BOOL& subcommentChanged);

// Count down makes sense only while something counts up.
BOOL KvCanCountDown(const CProgramSettings& settings);
// Leaving out X, Y devices applies only while names follow the I/O card.
BOOL KvCanRemoveDeviceLetters();

// The toast of full-screen mode: "Shift+Ctrl+", "Ctrl+" or "Shift+" and
// the key's name in the string's %s.
CString KvFullScreenToastText(const CString& format, BYTE modifiers, const CString& keyName);
