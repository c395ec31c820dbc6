#pragma once
// AppSettingValues: the settings that belong to the application object
// rather than to the settings record: the data folders, the user tool bar
// file, two configuration values, the five attribute presets and the
// phase-order pattern table. The settings load and save them together
// with the record.

#include "platform/core/String.h"
#include "settings/DssAttribute.h"

struct AppSettingValues {
    // [CONFIG]
    int cnpMethod = 1;
    CString defaultTemplate;
    // [PATH], all but LANGDIC, without trailing backslashes
    CString pathProject;
    CString pathSymbol;
    CString pathFormat;
    CString pathTemplate;
    CString pathPlc;
    CString pathParts;
    CString pathPartsClass;
    CString pathAtc;
    CString pathPattern;
    CString pathParametric;
    CString pathSpecialrelay;
    CString pathSignsymbol;
    CString pathCapacity;
    // [UTB] PATHNAME: the user tool bar settings file.
    CString utbPathName;
    // [DSSATT_1] .. [DSSATT_5]
    DssAttribute dssAtt[5];
    // Phase orders, one row per phase count; row 1 is built in and never
    // stored, rows 2 to 4 come from [PATTERN] POLEn_0 .. POLEn_9.
    int pattern[4][10] = {
        {1, 2, 3, 4, 0, 0, 0, 0, 0, 0},
        {12, 13, 21, 23, 31, 32, 0, 0, 0, 0},
        {123, 132, 213, 231, 312, 321, 0, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
};

// The application object's values in force for the whole process.
AppSettingValues& TheAppSettingValues();
