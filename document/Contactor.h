#pragma once
// CContactor: one contact listed under a coil: its page, where it stands,
// its text and its kind.

#include "platform/core/String.h"
#include "uitools/DoublePoint.h"
#include "uitools/ValueObject.h"

struct KvContactorValues {
    int m_nPage = 0;
    CDoublePoint m_Position{0.0, 0.0};
    CString m_strText;
    int m_nKind = 0;   // 0 a-contact, 1 b-contact
};

class CContactor : public KvValueObject<KvContactorValues> {
public:
    // Equal in text and kind.
    bool operator==(const CContactor& other) const { return m_strText == other.m_strText && m_nKind == other.m_nKind; }
    bool operator!=(const CContactor& other) const { return !(*this == other); }
};
