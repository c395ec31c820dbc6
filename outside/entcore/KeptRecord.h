#pragma once
// Kind 250: a page record that no other kind holds (action and cycle chart
// records, attribute sheets, code pairs, groups, rectangle items ...). It
// keeps the record exactly as the page file encodes it, so that opening and
// saving a page gives the record back unchanged. Nothing is drawn for it and
// it cannot be picked; what the bytes mean is the page-file library's
// business.

#include "outside/entcore/Entity.h"

#include <vector>

class CKeptRecord : public CEntity {
    DECLARE_DYNCREATE(CKeptRecord)
    KV_ENTITY_COPY_DECLARE(CKeptRecord)
public:
    CKeptRecord();

    bool operator==(const CKeptRecord& other) const;
    bool operator!=(const CKeptRecord& other) const { return !(*this == other); }

    WORD m_nRecordType = 0;  // the record's type code, for lists and dumps
    std::vector<BYTE> m_Bytes;  // the whole record as the page file holds it
};
