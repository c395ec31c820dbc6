#pragma once
// The automatic count-up's device names: one record per device-name prefix
// with the last number given to it, and the dialog's settings (how the
// number counts and where it starts). One program-wide copy that the
// devices module loads and saves.

#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CCountupDevice : public CObject {
public:
    CCountupDevice() = default;
    CCountupDevice(const CString& prefix, const CString& number) : m_strPrefix(prefix), m_strNumber(number) {}
    CString m_strPrefix;
    CString m_strNumber;
};

struct CountupDeviceSettings {
    CountupDeviceSettings() = default;
    ~CountupDeviceSettings();
    CountupDeviceSettings(const CountupDeviceSettings&) = delete;
    CountupDeviceSettings& operator=(const CountupDeviceSettings&) = delete;

    // Deletes every record.
    void Clear();

    int numberKind = 2;          // the number kinds of the numbering texts
    CString startNumber = L"1";
    CObList devices;             // CCountupDevice*, owned
};

CountupDeviceSettings& TheCountupDevices();
