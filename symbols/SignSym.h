#pragma once
// One symbol of a loaded sign-symbol library: its number, its kind (0 a
// drawing's signature, 1 a design change's mark or signature) and its name.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CSignSym : public CObject {
public:
    CSignSym() = default;
    CSignSym(int number, BYTE kind, const CString& name) : m_nNumber(number), m_nKind(kind), m_strName(name) {}
    ~CSignSym() override;

    int m_nNumber = 0;
    BYTE m_nKind = 0;
    CString m_strName;
};
