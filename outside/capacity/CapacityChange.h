#pragma once
// One change the automatic capacity setting asks for: the symbol of the
// page (not owned), the attribute code and the new value.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CSymbol;

class CCapacityChange : public CObject {
public:
    CCapacityChange(CSymbol* symbol, const CString& code, const CString& value)
        : m_pSymbol(symbol), m_strCode(code), m_strValue(value)
    {
    }

    CSymbol* m_pSymbol;
    CString m_strCode;   // "*FC" or "*FW"
    CString m_strValue;
};
