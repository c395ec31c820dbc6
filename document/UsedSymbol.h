#pragma once
// CUsedSymbol: the symbol numbers of one symbol file that a drawing uses,
// one flag per number 0..9999.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CUsedSymbol : public CObject {
public:
    static constexpr int kFlagCount = 10000;

    CUsedSymbol() = default;
    ~CUsedSymbol() override;

    // Sets / reads the flag of a number; numbers outside 0..9999 are never
    // used (setting one does nothing).
    void SetUsed(int number);
    BOOL IsUsed(int number) const;

    CString m_strFileName;
    BYTE m_Flags[kFlagCount] = {};
};
