#pragma once
// A person of the seal database: the seal code (which is also the name of
// the person's sign symbols) and the person's name. Handed out by
// CSealSet::GetSealDB; the caller owns them (CSealSet::FreeSealDF frees).

#include "platform/core/Object.h"
#include "platform/core/String.h"

class CSealPerson : public CObject {
public:
    CSealPerson() = default;
    CSealPerson(const CString& id, const CString& name) : m_strID(id), m_strName(name) {}

    CString m_strID;    // seal code, 1 to 10 Shift-JIS bytes
    CString m_strName;  // at most 24 characters
};
