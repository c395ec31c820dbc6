#pragma once
// An option name and its on/off state, built while an option condition is
// evaluated.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class COptionValue : public CObject {
    DECLARE_DYNCREATE(COptionValue)
public:
    COptionValue();
    ~COptionValue() override;

    CString m_strName;
    int m_nValue = 1;   // nonzero: on
};
