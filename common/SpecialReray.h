#pragma once
// CSpecialReray: one line of the special-relay and related tables, four
// texts, all empty when constructed.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CSpecialReray : public CObject {
public:
    CSpecialReray() = default;
    ~CSpecialReray() override = default;

    CString m_T1;
    CString m_T2;
    CString m_T3;
    CString m_T4;
};
