#pragma once
// What the settings' controls and dialogs need of the program around them,
// set by the main frame when it is created: the window that receives their
// notifications (layer switches, colour choices; without one they are
// dropped), the UI scale factor of owner-drawn heights and fonts, and the
// program's help file.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <functional>

class CUserSetClass;

// The application's side of the users and page classification dialogs:
// copying the present settings into a user's profile, the classifications
// it holds (256 elements, any of them null) and saving them. Unset, a copy
// does nothing, there are no classifications and saving fails.
struct SettingsAppServices {
    std::function<void(const CString& userName)> copySettingsToUser;
    std::function<CUserSetClass**()> pageClasses;
    std::function<int()> pageClassCount;
    // The classification of a number; null when there is none.
    std::function<CUserSetClass*(int number)> pageClass;
    std::function<BOOL()> savePageClasses;
    // The format picker over the program's format list: the full path of
    // the format chosen, starting at the given file name; empty when
    // nothing was chosen (and while unset).
    std::function<CString(HWND parent, const CString& current)> chooseFormatFile;
};
void SetSettingsAppServices(const SettingsAppServices& services);
const SettingsAppServices& GetSettingsAppServices();

void SetSettingsMainWindow(HWND window);
HWND GetSettingsMainWindow();

// Design sizes times this factor, truncated toward zero; 1.0 until set.
void SetSettingsUiScale(double factor);
double GetSettingsUiScale();
int ScaleSettingsSize(int designSize);

// "<program folder>\Help\KorvaneG.chm" until set.
void SetSettingsHelpFile(const wchar_t* path);
CString GetSettingsHelpFile();
