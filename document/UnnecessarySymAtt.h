#pragma once
// CUnnecessarySymAtt: a symbol attribute that the symbol's definition does
// not use, as the search for them lists it.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CUnnecessarySymAtt : public CObject {
public:
    CUnnecessarySymAtt() = default;
    ~CUnnecessarySymAtt() override;

    int m_nPage = 0;
    int m_nPageKind = 0;
    CString m_strSymbolFile;
    WORD m_nSymbolNo = 0;
    CString m_strAttTag;
    CString m_strAttText;
};
