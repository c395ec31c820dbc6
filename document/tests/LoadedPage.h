#pragma once
// A document of kind 1 that the test owns, holding an empty page as a read
// leaves it (its layer sets saved as loaded).

#include "document/DataContainer.h"
#include "document/LentraxDoc.h"

inline CDataContainer* AddEmptyLoadedPage(CLentraxDoc& doc, int pageNo)
{
    doc.m_bAutoDelete = FALSE;
    doc.m_nDocKind = 1;
    auto* c = new CDataContainer;
    c->m_nPageNo = pageNo;
    c->m_pList = new CEntityList(10);
    c->SaveLayerSets();
    return doc.AddLoadedPage(c);
}
