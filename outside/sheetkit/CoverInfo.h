#pragma once
// One index record of an indexed cover: the page (or run of pages) it
// lists, under which name. The callers shift m_nPage and m_nEndPage when
// pages move in front of the listed ones, and delete the records through
// the virtual destructor.

#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CCoverInfo : public CObject {
    DECLARE_DYNAMIC(CCoverInfo)
public:
    CCoverInfo() = default;
    ~CCoverInfo() override = default;

    // "7", or "7-8" when the record covers more than one page.
    CString PageText() const;

    WORD m_nPage = 0;           // first page listed
    WORD m_nEndPage = 0;        // last page listed (equal to m_nPage for one page)
    CString m_strPageName;      // as the caller gave it, line feeds included
    CString m_strDeviceCode;    // the page's device code
    WORD m_nPageKind = 0;       // the page's kind
};
