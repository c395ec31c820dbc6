#pragma once
// CWireNoSet: the parameters of one named wire-number set, as the count-up
// dialogs edit them and the named-set file keeps them.

#include "platform/core/Object.h"
#include "platform/core/String.h"

// The values apart from the object, so that they copy as a whole.
struct WireNoSetValues {
    int m_nMethod = 0;
    CString m_strRefFormat;
    CString m_strHead1, m_strHead2, m_strHead3;
    CString m_strMid;
    CString m_strTail1, m_strTail2, m_strTail3;
    int m_nHeadMethod = 0;
    int m_nMidMethod = 0;
    int m_nTailMethod = 0;
    CString m_strSkipAlphabet;
    int m_nTurn = 0;
    int m_nKetaAwase = 1;
    CString m_strSep1, m_strSep2;
    // The attribute switches for *ES, *EO, *EN, *IS and *ID.
    int m_nES = 1, m_nEO = 1, m_nEN = 1, m_nIS = 1, m_nID = 1;
};

class CWireNoSet : public CObject, public WireNoSetValues {
public:
    using Values = WireNoSetValues;
};
