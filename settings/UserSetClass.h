#pragma once
// CUserSetClass: one user page classification, a name and a short sign.
// The application holds 256 of them by classification number; an element
// stays null where the classification file did not define the number.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CUserSetClass : public CObject {
public:
    CUserSetClass() = default;
    CUserSetClass(const wchar_t* name, const wchar_t* sign) : m_strName(name), m_strSign(sign) {}

    CString m_strName;
    CString m_strSign;
};
