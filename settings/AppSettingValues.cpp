/*
 * Holds the one process-wide settings object, built on the first call.
 */
#include "settings/AppSettingValues.h"

AppSettingValues& TheAppSettingValues()
{
    static AppSettingValues values;
    return values;
}
