#pragma once
// The address of one I/O card: three parts with two delimiters, how each
// part counts, where the text breaks into two lines and the card's page
// templates; and the counter that hands out the card's addresses in turn.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/StringArray.h"
#include "platform/core/Types.h"

// Step kinds of a part: 0 fixed, 1 octal, 2 decimal, 3 hexadecimal,
// 4 decimal whose last two digits run 00 to 15.
enum { kIOStepFix = 0, kIOStepOctal, kIOStepDecimal, kIOStepHex, kIOStepHex15 };

class CParamIO : public CObject {
public:
    CParamIO() = default;
    ~CParamIO() override = default;

    CString m_strFront;
    CString m_strCentre;
    CString m_strRear;
    CString m_strPreview;     // the first address as composed when last edited
    CString m_strDelimiter1;
    CString m_strDelimiter2;
    int m_nFrontStep = kIOStepFix;
    int m_nCentreStep = kIOStepFix;
    int m_nRearStep = kIOStepFix;
    int m_nLineFeed = 0;      // 0 none, 1 at the first delimiter, 2 at the second
    int m_bFixedDigits = 1;
    CStringArray m_Templates;  // full paths, in page order
};

// Front, "^" for line-feed position 1, delimiter 1, centre, "^" for 2,
// delimiter 2, rear.
CString ComposeAddressText(const CString& front, const CString& centre, const CString& rear,
                           const CString& delimiter1, const CString& delimiter2, int lineFeed);

// Working copies of a card's parts, counted on address by address.
class KvCardAddressCounter {
public:
    explicit KvCardAddressCounter(const CParamIO& card);
    // The current address ('^' as line breaks when convert is set), then the
    // parts step on: the rear part, the centre when the rear rolled over or
    // is fixed, the front when the centre did. With fixed digits a count
    // that rolls over every part starts again from the first address.
    void Next(CString& address, BOOL convert);

private:
    const CParamIO& m_card;
    CString m_front, m_centre, m_rear;
};
