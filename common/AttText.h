#pragma once
// One further device attribute of a symbol, as the device-attribute
// collector lists it: the value and the attribute code.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CAttText : public CObject {
    DECLARE_DYNCREATE(CAttText)
public:
    CAttText();
    ~CAttText() override;

    CString m_Value;
    CString m_Code;
};
