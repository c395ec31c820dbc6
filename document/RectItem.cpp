#include "document/RectItem.h"

CRectItem::CRectItem(CObList* documentItems) : m_pDocumentItems(documentItems)
{
    if (m_pDocumentItems)
        m_pDocumentItems->AddTail(this);
}

CRectItem::~CRectItem() { DetachFromDocument(); }

void CRectItem::Release(DWORD closeOption)
{
    m_nLastClose = static_cast<int>(closeOption);
    m_bObject = FALSE;
}

void CRectItem::DetachFromDocument()
{
    if (!m_pDocumentItems)
        return;
    if (POSITION pos = m_pDocumentItems->Find(this))
        m_pDocumentItems->RemoveAt(pos);
    m_pDocumentItems = nullptr;
}

DWORD CRectItem::InternalRelease()
{
    const DWORD left = --m_nRefs;
    if (left == 0)
        delete this;
    return left;
}
