#pragma once
// CRectItem: an OLE item of a page. Pages keep their items in two lists of
// their container (the live items and the ones restored from the page's
// stored OLE object); the container releases them when it drops them.
//
// OLE activation is not available on this system: an item holds the data
// of its object as stored and never runs a server. What a page needs of an
// item is here: whether it holds an object, closing that object, leaving
// its document's item list, and its reference count.

#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/Types.h"

// How an OLE object is closed.
#ifndef OLECLOSE_NOSAVE
#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1
#define OLECLOSE_PROMPTSAVE 2
#endif

class CRectItem : public CObject {
public:
    // A new item, registered in the item list of its document when one is
    // given (not owned). The creator holds the first reference.
    explicit CRectItem(CObList* documentItems = nullptr);
    ~CRectItem() override;
    CRectItem(const CRectItem&) = delete;
    CRectItem& operator=(const CRectItem&) = delete;

    // TRUE while the item holds an OLE object.
    BOOL HasOleObject() const { return m_bObject; }
    // Gives the item an object (its stored data was loaded).
    void AttachOleObject() { m_bObject = TRUE; }
    // Closes the object; OLECLOSE_NOSAVE drops its changes. The item stays.
    void Release(DWORD closeOption = OLECLOSE_NOSAVE);
    // Takes the item out of its document's item list.
    void DetachFromDocument();
    CObList* GetDocumentItems() const { return m_pDocumentItems; }

    DWORD InternalAddRef() { return ++m_nRefs; }
    // Drops one reference; the last one deletes the item.
    DWORD InternalRelease();

    // The close option of the last Release (-1 none yet).
    int m_nLastClose = -1;

private:
    CObList* m_pDocumentItems;
    BOOL m_bObject = FALSE;
    DWORD m_nRefs = 1;
};
