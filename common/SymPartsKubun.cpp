/*
 * Makes a classification delete its parts when it is destroyed or emptied on request.
 */
#include "common/SymPartsKubun.h"

IMPLEMENT_DYNCREATE(CSymPartsKubun, CObject)

CSymPartsKubun::CSymPartsKubun() = default;

CSymPartsKubun::~CSymPartsKubun()
{
    DeleteMembers();
}

void CSymPartsKubun::DeleteMembers()
{
    while (!m_Members.IsEmpty())
        delete m_Members.RemoveHead();
}
