#pragma once
// Embedded objects on a system without an object linking and embedding
// service. A document keeps its items (COleDocument) and each item keeps
// the bytes it was stored with (COleClientItem): read whole, written back
// unchanged, so a drawing made elsewhere loses nothing on save. An item
// draws the picture its bytes hold when they decode as one, else a frame
// with a placeholder; verbs, in-place activation, links and insertion of
// new objects are reported as not available here.

#include "platform/afx/Document.h"
#include "platform/core/ObList.h"
#include "platform/core/Rect.h"

#include <vector>

class CDC;
class CView;
class COleDataObject;
class COleDocument;
struct MSG;

// A class identifier, as the registration calls take it.
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};

#define DVASPECT_CONTENT 1
#define OLEIVERB_PRIMARY 0
#define OLEIVERB_SHOW (-1)
#define OLEIVERB_OPEN (-2)
// Item types and states; without a server an item is never open or active.
#define OT_LINK 1
#define OT_EMBEDDED 2
#define OT_STATIC 3
#define OLEITEM_EMPTY_STATE 0
#define OLEITEM_LOADED_STATE 1
#define OLEITEM_OPEN_STATE 2
#define OLEITEM_ACTIVE_STATE 3
#define OLEITEM_ACTIVE_UI_STATE 4
#define OLERENDER_NONE 0
#define OLERENDER_DRAW 1
// The placeholder's text, then what the user is told.
#define AFX_IDS_OLE_OBJECT 61807
#define AFX_IDP_OLE_NO_INSERT 61808
#define AFX_IDP_OLE_NO_VERB 61809

// One item of a document's item list.
class CDocItem : public CCmdTarget {
    DECLARE_SERIAL(CDocItem)
public:
    CDocItem() = default;
    ~CDocItem() override;
    CDocument* GetDocument() const;
    virtual void Serialize(CArchive& ar);

protected:
    COleDocument* m_pDocument = nullptr;
    friend class COleDocument;
};

class COleClientItem : public CDocItem {
    DECLARE_SERIAL(COleClientItem)
public:
    explicit COleClientItem(COleDocument* pContainerDoc = nullptr);
    ~COleClientItem() override;

    COleDocument* GetDocument() const { return m_pDocument; }

    // The item's own bytes: a 32-bit count, then the bytes, kept as read.
    void Serialize(CArchive& ar) override;
    const std::vector<BYTE>& GetItemData() const { return m_data; }
    void SetItemData(const BYTE* data, size_t size);
    // A new object from dropped or pasted data: the bytes of the first file
    // of a file list, else of a picture format. FALSE (bytes unchanged)
    // when the data holds neither.
    BOOL CreateFromData(COleDataObject* pDataObject, int render = OLERENDER_DRAW, UINT cfFormat = 0);

    // The picture the bytes hold, stretched into the rectangle, or a frame
    // with the placeholder text. FALSE only without a device.
    BOOL Draw(CDC* pDC, LPCRECT lpBounds, int nDrawAspect = DVASPECT_CONTENT);
    // No server to ask: the extent is unknown, links are not updated.
    BOOL GetCachedExtent(LPSIZE lpSize, int nDrawAspect = DVASPECT_CONTENT);
    BOOL UpdateLink() { return FALSE; }
    // Objects are only ever embedded here (links cannot be made), and an
    // item with data is loaded, never open or active.
    UINT GetType() const { return OT_EMBEDDED; }
    UINT GetItemState() const { return m_data.empty() ? OLEITEM_EMPTY_STATE : OLEITEM_LOADED_STATE; }
    // Tells the user the object cannot be opened here; FALSE.
    virtual BOOL DoVerb(LONG nVerb, CView* pView, MSG* lpMsg = nullptr);
    BOOL IsInPlaceActive() const { return FALSE; }
    void Close() {}
    // Leaves the document; with bAutoDelete the item is deleted too.
    void Delete(BOOL bAutoDelete = TRUE);

    // Where the container shows the item; the item is never active, so these
    // are only asked by the container itself.
    virtual void OnGetItemPosition(CRect& rPosition) { rPosition.SetRectEmpty(); }
    virtual BOOL OnChangeItemPosition(const CRect&) { return TRUE; }

private:
    std::vector<BYTE> m_data;
};

class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
public:
    COleDocument() = default;
    // Deletes the items it still holds.
    ~COleDocument() override;

    // Items are kept in the document's own serialisation, never in a
    // compound file; the switch is remembered only.
    void EnableCompoundFile(BOOL bEnable = TRUE) { m_bCompoundFile = bEnable; }
    BOOL HasCompoundFile() const { return m_bCompoundFile; }

    virtual void AddItem(CDocItem* pItem);
    virtual void RemoveItem(CDocItem* pItem);
    POSITION GetStartPosition() const { return m_items.GetHeadPosition(); }
    CDocItem* GetNextItem(POSITION& pos) const;
    // The next client item, skipping other items; null at the end.
    COleClientItem* GetNextClientItem(POSITION& pos) const;
    COleClientItem* GetInPlaceActiveItem(CWnd*) const { return nullptr; }
    BOOL HasItems() const { return !m_items.IsEmpty(); }

protected:
    // Takes one application lock (AfxOleLockApp) for as long as the document
    // lives; the destructor gives it back. Taken once however often called.
    void LockApp();

private:
    CObList m_items;
    BOOL m_bCompoundFile = FALSE;
    BOOL m_bAppLocked = FALSE;
};

// The size of the picture the bytes hold, in 0.01 mm at 96 pixels an inch;
// FALSE when they hold none.
BOOL KvGetPictureExtent(const BYTE* data, size_t size, SIZE& himetric);

// Insert New Object: embedding is not available here; DoModal says so and
// answers IDCANCEL, so no item is made.
class COleInsertDialog {
public:
    explicit COleInsertDialog(DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);
    INT_PTR DoModal();
};

// Registration of the program as an object server: nothing to register
// with; every call succeeds.
class COleTemplateServer {
public:
    void ConnectTemplate(const GUID&, CDocTemplate* pDocTemplate, BOOL) { m_pTemplate = pDocTemplate; }
    void UpdateRegistry(int = 0) {}
    static BOOL RegisterAll() { return TRUE; }

private:
    CDocTemplate* m_pTemplate = nullptr;
};
