#pragma once
// One loaded sign-symbol library: its name as a drawing header gives it and
// the index of its symbols (CSignSym, owned, in number order).

#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CObList;
class CSignSym;

class CSignFile : public CObject {
public:
    explicit CSignFile(const CString& name = CString()) : m_strName(name) {}
    ~CSignFile() override;
    CSignFile(const CSignFile&) = delete;
    CSignFile& operator=(const CSignFile&) = delete;

    // The first symbol of that kind and exact name, null when none.
    const CSignSym* Find(BYTE kind, const CString& name) const;

    CString m_strName;
    CObList m_Symbols;  // CSignSym*
};
