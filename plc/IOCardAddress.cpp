/*
 * Composes I/O card addresses and counts them on. KvCardAddressCounter steps its own copies of the
 * three parts, so the card stays unchanged, but it keeps a reference to the card, which must
 * outlive it.
 */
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

void KvCardAddressCounter::Next(CString& address, BOOL convert)
{
    CStringEx text = ComposeAddressText(m_front, m_centre, m_rear, m_card.m_strDelimiter1, m_card.m_strDelimiter2,
                                        m_card.m_nLineFeed);
    if (convert)
        text.ConvertLfCode(1);
    address = text;
    // Right to left; with fixed digits a count past the last address starts
    // again from the first.
    struct Part {
        CString& text;
        int kind;
    } parts[] = {{m_rear, m_card.m_nRearStep}, {m_centre, m_card.m_nCentreStep}, {m_front, m_card.m_nFrontStep}};
    // The first counting part is due a step at once. With fixed digits, a decimal centre 0 and an
    // octal rear 7, the rear rolls to 0 and its carry makes the centre 1.
    int carry = 1;
    for (Part& p : parts) {
        if (carry == 0)
            break;
        if (p.kind == kIOStepFix)
            continue;
        carry = CountUpTextPart(p.text, p.kind, m_card.m_bFixedDigits);
    }
}
