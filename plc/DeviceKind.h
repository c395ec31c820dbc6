#pragma once
// The records of the automatic PLC address allocation: one CDeviceKind per
// function code with its start address and its coils (CDeviceData, one per
// coil occurrence in the cross references).

#include "platform/core/String.h"

#include <vector>

class CDeviceData {
public:
    CString m_strDeviceCode;    // the page device code of the coil's page
    CString m_strFunctionCode;  // the coil's whole device name (CR12)
    CString m_strAddress;       // its present PLC address (*fw)
    CString m_strCoilComment;   // its main comment (*GC)
    int m_bChecked = 1;
};

class CDeviceKind {
public:
    CString m_strFunctionCode;
    CString m_strDevice;        // written in front of every address (M, X, D)
    CString m_strAddress;       // the start address; during a run the next one
    int m_nDeviceLength = 0;
    std::vector<CDeviceData> m_Coils;
    int m_bChecked = 1;
};

using KvDeviceKinds = std::vector<CDeviceKind>;
