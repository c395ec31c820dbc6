#pragma once
// CRefTable: one coil reference table of a page: the coil's reference and
// the contacts listed under it.

#include "document/Contactor.h"
#include "document/Reference.h"
#include "platform/core/ObList.h"
#include "platform/core/Object.h"

class CRefTable : public CObject {
public:
    CRefTable();
    // Deletes the reference. The contact entries belong to whoever empties
    // the table (the page's container deletes them); the list is only
    // discarded here.
    ~CRefTable() override;
    CRefTable(const CRefTable&) = delete;
    CRefTable& operator=(const CRefTable&) = delete;

    CReference* m_pReference = nullptr;   // owned
    CObList m_ContactList;                // CContactor
};
