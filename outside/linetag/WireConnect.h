#pragma once
// One end of a wire at a placed symbol: the terminal (connection point) of a
// device that the wire reaches, with what the callers read of the device.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

class CWireConnect : public CObject {
    DECLARE_DYNCREATE(CWireConnect)
public:
    CWireConnect() = default;
    CWireConnect(const CWireConnect& src) = default;
    CWireConnect& operator=(const CWireConnect& src) = default;

    // Device code followed by device name: the key other lists file devices by.
    CString GetDeviceKey() const { return m_strDeviceCode + m_strName; }

    CString m_strDevice;       // device name as the drawing lists it: m_strDeviceCode + m_strName
    CString m_strDeviceCode;   // the page's device code put in front (empty for address codes)
    CString m_strName;         // the attribute's value, line breaks removed
    CString m_strCode;         // the device attribute's code ("*CS", "*AS", "*UA" ...)
    CString m_strTerminal;     // terminal text: pin number or connector pin list
    CDoublePoint m_ptConnect;  // the connection point the wire reaches (page coordinates)
    CDoublePoint m_ptDevice;   // the symbol's insertion point
    WORD m_nPage = 0;          // page number
    WORD m_nSecond = 0;        // the symbol's place among the page's symbols, from 1
    WORD m_nSymNo = 0;         // library symbol number
    WORD m_nLine = 0;          // grid row of the symbol's insertion point (0 outside the grid)
    BYTE m_nDirection = 1;     // nonzero: the symbol's terminals lie on a horizontal line
    int m_nMarkKind = 0;       // location mark kind of a jump to the device (its symbol number)
};
