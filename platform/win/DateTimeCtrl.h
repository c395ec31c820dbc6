/*
 * Wraps the Windows date-time picker, turning calls into DTM_ messages to the control's window.
 * The inline members pass the caller's pointer straight through as the message's LPARAM and cast
 * the answer back. The overloads declared beside them take CTime or COleDateTime instead of
 * SYSTEMTIME, and DDX_DateTimeCtrl is declared for the same two types.
 */
#pragma once
// CDateTimeCtrl: the date-time picker. SetFormat takes the Windows picture
// letters ("yyyy'/'MMM'/'dd' ('ddd')'", "tt hh':'mm':'ss").

#include "platform/core/OleDateTime.h"
#include "platform/core/Time.h"
#include "platform/win/CommCtrl.h"
#include "platform/win/DataExchange.h"
#include "platform/win/Wnd.h"

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
    BOOL SetFormat(LPCTSTR pstrFormat) { return static_cast<BOOL>(SendMessage(DTM_SETFORMAT, 0, reinterpret_cast<LPARAM>(pstrFormat))); }
    // GDT_VALID, or GDT_ERROR without a record.
    DWORD GetTime(LPSYSTEMTIME pTimeDest) const { return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(pTimeDest))); }
    DWORD GetTime(CTime& timeDest) const;
    BOOL GetTime(COleDateTime& timeDest) const;
    // Without a time it sends GDT_NONE, which clears a picker that has the DTS_SHOWNONE style.
    BOOL SetTime(LPSYSTEMTIME pTimeNew = nullptr) { return static_cast<BOOL>(SendMessage(DTM_SETSYSTEMTIME, pTimeNew != nullptr ? GDT_VALID : GDT_NONE, reinterpret_cast<LPARAM>(pTimeNew))); }
    BOOL SetTime(const CTime* pTimeNew);
    BOOL SetTime(const COleDateTime& timeNew);
    BOOL SetRange(const CTime* pMinRange, const CTime* pMaxRange);
    DWORD GetRange(CTime* pMinRange, CTime* pMaxRange) const;
};

void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, CTime& value);
void DDX_DateTimeCtrl(CDataExchange* pDX, int nIDC, COleDateTime& value);
