/*
 * Copies a contact's page, position, text and kind; the copy constructor goes through the
 * assignment, so both copy the same fields.
 */
#include "document/Contactor.h"

CContactor::CContactor(const CContactor& src) : CObject() { *this = src; }

CContactor& CContactor::operator=(const CContactor& src)
{
    m_nPage = src.m_nPage;
    m_Position = src.m_Position;
    m_strText = src.m_strText;
    m_nKind = src.m_nKind;
    return *this;
}

CContactor::~CContactor() = default;
