/*
 * Moves the five number texts between dialog controls and strings, in the direction pDX carries,
 * and limits their lengths.
 */
#include "common/NumberPartFields.h"

#include "platform/win/DataExchange.h"

void KvExchangeNumberParts(CDataExchange* pDX, const KvNumberPartFields& ids, CString& front, CString& centre,
                           CString& rear, CString& delimiter1, CString& delimiter2)
{
    constexpr int kPartLength = 10;
    // Each length check directly follows its own exchange, because a failed check returns the
    // focus to the control exchanged last.
    DDX_Text(pDX, ids.front, front);
    DDV_MaxChars(pDX, front, kPartLength);
    DDX_Text(pDX, ids.centre, centre);
    DDV_MaxChars(pDX, centre, kPartLength);
    DDX_Text(pDX, ids.rear, rear);
    DDV_MaxChars(pDX, rear, kPartLength);
    DDX_Text(pDX, ids.delimiter1, delimiter1);
    DDV_MaxChars(pDX, delimiter1, 1);
    DDX_Text(pDX, ids.delimiter2, delimiter2);
    DDV_MaxChars(pDX, delimiter2, 1);
}
