#pragma once
// Moving the settings between the registry profile and memory: the
// record, the application object's values and Entcore's class-wide
// current values. Neither direction reports errors: a missing key gives
// its default, and failed writes are ignored.

#include "settings/AppSettingValues.h"
#include "settings/ProgramSettings.h"

class CAppProfile;

// Reads every key, repairing the values the rules say (mouse wheel type and
// zoom ratio, phase count, width ratio, grid method, trailing backslashes of
// folders) and resetting those every run starts without (vector font,
// search filter, vertical flow, numbering count-up, tab view).
void LoadSettings(CAppProfile& profile, CProgramSettings& settings, AppSettingValues& app);
// Writes every key in the load's order, Entcore's values taken from Entcore.
void SaveSettings(CAppProfile& profile, CProgramSettings& settings, AppSettingValues& app);

// The helpers of common/ read a few settings from their own records (text
// numbering, project-tree page texts, drawing conversion, the automatic
// attributes of placed symbols): the load hands the values over, the save
// takes back what counting changed.
void HandSettingsToHelpers(const CProgramSettings& settings);
void TakeSettingsFromHelpers(CProgramSettings& settings);
// The tables every new connect line, power line and OR junction takes
// (line kind, patterns, shapes, pitches); the load and the circuit
// settings sheet hand them over.
void HandCircuitLineDefaults(const CProgramSettings& settings);

// A phase count outside 1..4 counts as 1.
int RepairPhaseCount(int phase);

// Start-up's completion of the folders left empty after the load: the data,
// symbol and format folders (the last two first from DODUDA.INI of the
// Windows folder), which are created when missing, and the PLC, parts (with
// its class folder), parametric, special relay, dictionary and sign-symbol
// folders, all in or below the program folder. Template, authentication, pattern and
// capacity folders stay as they are.
void CompleteSettingFolders(CProgramSettings& settings, AppSettingValues& app);
