#include "plc/IOCardAddress.h"

#include "common/NumberingText.h"
#include "common/RadixNumber.h"
#include "uitools/StringEx.h"

CString ComposeAddressText(const CString& front, const CString& centre, const CString& rear,
                           const CString& delimiter1, const CString& delimiter2, int lineFeed)
{
    return JoinTextParts(front, centre, rear, delimiter1, delimiter2, lineFeed);
}

KvCardAddressCounter::KvCardAddressCounter(const CParamIO& card)
    : m_card(card), m_front(card.m_strFront), m_centre(card.m_strCentre), m_rear(card.m_strRear)
{
}

BOOL KvCardAddressCounter::Next(CString& address, BOOL convert)
{
    if (m_bRanOut)
        return FALSE;
    CStringEx text = ComposeAddressText(m_front, m_centre, m_rear, m_card.m_strDelimiter1, m_card.m_strDelimiter2,
                                        m_card.m_nLineFeed);
    if (convert)
        text.ConvertLfCode(1);
    address = text;
    // Right to left; the last part stepped decides whether the count wrapped.
    struct Part {
        CString& text;
        int kind;
    } parts[] = {{m_rear, m_card.m_nRearStep}, {m_centre, m_card.m_nCentreStep}, {m_front, m_card.m_nFrontStep}};
    int carry = 1;
    bool wrapped = false;
    for (Part& p : parts) {
        if (carry == 0)
            break;
        if (p.kind == kIOStepFix)
            continue;
        const bool counts = !p.text.IsEmpty();
        const int before = counts ? ParseNumberByRadix(p.text, p.kind) : 0;
        carry = CountUpTextPart(p.text, p.kind, m_card.m_bFixedDigits);
        wrapped = counts && m_card.m_bFixedDigits && ParseNumberByRadix(p.text, p.kind) < before;
    }
    // A carry no part took, out of a part cut back to its digits: the next
    // address would repeat the first ones.
    if (wrapped && carry == 1)
        m_bRanOut = TRUE;
    return TRUE;
}
