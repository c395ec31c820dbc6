/*
 * Manages a coil table's lifetime; of its objects, only m_pReference is deleted.
 */
#include "document/RefTable.h"

CRefTable::CRefTable() : m_ContactList(10) {}

CRefTable::~CRefTable()
{
    delete m_pReference;
    m_ContactList.RemoveAll();
}
