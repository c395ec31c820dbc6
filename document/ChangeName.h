#pragma once
// CChangeName: one row of the coil-name change: the coil whose name is the
// old name, the new name and the device prefix the names are compared with.

#include "document/CoilRef.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"

class CChangeName : public CObject {
public:
    int m_nNumber = 0;
    CString m_strNewName;
    CString m_strDevicePrefix;
    CCoilRef* m_pCoil = nullptr;   // not owned; its name is the old name
};
