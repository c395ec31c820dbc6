/*
 * Deletes the owned places, since CObList frees only its nodes.
 */
#include "document/OptionReference.h"

COptionReference::~COptionReference()
{
    while (!m_AdrList.IsEmpty())
        delete static_cast<COptionReferenceAdr*>(m_AdrList.RemoveHead());
}
