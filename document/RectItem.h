#pragma once
// CRectItem: an OLE item of a page. It knows its place twice: as a
// rectangle in the view's logical coordinates (0.01 inch, y up) and as two
// world points for drawing and repainting on the page. Pages keep their
// items in two lists of their container (the live items and the ones
// restored from the page's stored OLE object); the container releases them
// when it drops them.
//
// No object server runs on this system: an item keeps the data of its
// object as stored, never activates in place, and its extent stays unknown
// unless the data says otherwise.

#include "platform/afx/OleClientItem.h"
#include "platform/core/Rect.h"
#include "uitools/DoublePoint.h"

#include <vector>

class CArchive;

// How an OLE object is closed.
#ifndef OLECLOSE_NOSAVE
#define OLECLOSE_SAVEIFDIRTY 0
#define OLECLOSE_NOSAVE 1
#define OLECLOSE_PROMPTSAVE 2
#endif

// The notifications an item gets from its object.
#define OLE_CHANGED 0
#define OLE_CHANGED_STATE 4
#define OLE_CHANGED_ASPECT 5

class CRectItem : public COleClientItem {
    DECLARE_SERIAL(CRectItem)
public:
    // For loading: no document.
    CRectItem();
    // A new item of a document (added to its item list). The creator holds
    // the first reference.
    explicit CRectItem(COleDocument* document);
    ~CRectItem() override;
    CRectItem(const CRectItem&) = delete;
    CRectItem& operator=(const CRectItem&) = delete;

    // The object's data first, then tag 0x5500, the rectangle, the extent
    // and the two world points. A load with another tag throws an archive
    // exception once the fields are read.
    void Serialize(CArchive& ar) override;

    // Repaints the item's area in every view of the active view's page.
    void InvalidateItem();
    // Takes the object's extent: FALSE when none is known or it is
    // unchanged; the rectangle follows it.
    BOOL UpdateExtent();
    void SetItemRect(const RECT& rect);
    // The picture file's bytes; FALSE when it cannot be read whole or holds
    // no picture.
    BOOL LoadPicture(const wchar_t* path);
    BOOL HasPicture() const { return !m_Picture.empty(); }
    const std::vector<BYTE>& GetPicture() const { return m_Picture; }
    // The object's own data as its picture, when it holds one.
    BOOL TakePictureFromData();
    void OnChange(int code, DWORD param);
    BOOL OnChangeItemPosition(const CRect& rect) override;
    void OnGetItemPosition(CRect& rect) override;

    // TRUE while the item holds an OLE object.
    BOOL HasOleObject() const { return m_bObject; }
    // Gives the item an object (its stored data was loaded).
    void AttachOleObject() { m_bObject = TRUE; }
    // Closes the object; OLECLOSE_NOSAVE drops its changes. The item stays.
    void Release(DWORD closeOption = OLECLOSE_NOSAVE);
    // Takes the item out of its document's item list.
    void DetachFromDocument();

    // Drops one reference; the last one deletes the item.
    DWORD InternalRelease();

    CDoublePoint m_ptFirst;     // corners on the page, world units
    CDoublePoint m_ptSecond;
    CRect m_rect{10, -10, 10, -10};
    CSize m_sizeExtent{0, 0};   // HIMETRIC, (0, 0) unknown
    // The close option of the last Release (-1 none yet).
    int m_nLastClose = -1;

protected:
    // The extent the object reports; the stand-in knows none.
    virtual BOOL QueryCachedExtent(SIZE& size);

private:
    std::vector<BYTE> m_Picture;
    BOOL m_bObject = FALSE;
    DWORD m_nRefs = 1;
};
