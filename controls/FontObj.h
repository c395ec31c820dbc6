#pragma once
// CFontObj: what the font combo keeps of one face name.

#include "platform/core/Object.h"
#include "platform/core/Types.h"

class CFontObj : public CObject {
public:
    CFontObj(DWORD flags, BYTE charSet) : m_dwFlags(flags), m_nCharSet(charSet) {}
    enum : DWORD { kTrueType = 1 };

    DWORD m_dwFlags;
    BYTE m_nCharSet;
};
