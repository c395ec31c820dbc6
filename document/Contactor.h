#pragma once
// CContactor: one contact listed under a coil: its page, where it stands,
// its text and its kind.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "uitools/DoublePoint.h"

class CContactor : public CObject {
public:
    CContactor() = default;
    CContactor(const CContactor& src);
    CContactor& operator=(const CContactor& src);
    ~CContactor() override;

    // Equal in text and kind.
    bool operator==(const CContactor& other) const { return m_strText == other.m_strText && m_nKind == other.m_nKind; }
    bool operator!=(const CContactor& other) const { return !(*this == other); }

    int m_nPage = 0;
    CDoublePoint m_Position{0.0, 0.0};
    CString m_strText;
    int m_nKind = 0;   // 0 a-contact, 1 b-contact
};
