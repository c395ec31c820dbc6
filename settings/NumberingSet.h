#pragma once
// CNumberingSet: the parameters of one named numbering set, as the numbering
// dialogs edit them and the named-set file keeps them.

#include "platform/core/Object.h"
#include "platform/core/String.h"

// The values apart from the object, so that they copy as a whole.
struct NumberingSetValues {
    CString m_strHead, m_strMid, m_strTail;
    int m_nHeadMethod = 0;
    int m_nMidMethod = 0;
    int m_nTailMethod = 0;
    int m_nLineFeed = 0;
    CString m_strSep1, m_strSep2;
    CString m_strAlfaNotUse;
    CString m_strPreview;
    int m_nTextSortDir = 0;
    int m_nCountDown = 0;
    int m_nKetaAwase = 0;
};

class CNumberingSet : public CObject, public NumberingSetValues {
public:
    using Values = NumberingSetValues;
};
