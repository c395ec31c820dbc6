/*
 * Owns the count-up records: clearing or destroying the settings deletes them and empties the
 * list.
 */
#include "common/CountupDevice.h"

CountupDeviceSettings::~CountupDeviceSettings()
{
    Clear();
}

void CountupDeviceSettings::Clear()
{
    while (!devices.IsEmpty())
        delete devices.RemoveHead();
}

CountupDeviceSettings& TheCountupDevices()
{
    static CountupDeviceSettings settings;
    return settings;
}
