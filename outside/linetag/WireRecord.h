#pragma once
// One wire: its wire number (empty for a wire that carries none) and the
// terminals it reaches, in drawing order. The record owns its connections.

#include "outside/linetag/WireConnect.h"
#include "platform/core/ObList.h"

class CWireRecord : public CObject {
    DECLARE_DYNCREATE(CWireRecord)
public:
    CWireRecord() = default;
    explicit CWireRecord(const wchar_t* wireNo) : m_strWireNo(wireNo) {}
    ~CWireRecord() override;
    CWireRecord(const CWireRecord&) = delete;
    CWireRecord& operator=(const CWireRecord&) = delete;

    CWireConnect* GetConnect(POSITION& pos) const { return static_cast<CWireConnect*>(m_Connects.GetNext(pos)); }
    // Number of different devices (page and symbol) the wire reaches.
    int CountDevices() const;

    CString m_strWireNo;
    CObList m_Connects;   // CWireConnect*, owned
};
