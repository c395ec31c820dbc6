/*
 * Keeps an embedded item's rectangle, extent, picture bytes and reference count in step with its
 * document. Size changes run through UpdateExtent, which rescales m_rect from the old extent to
 * the new one, while repaints go through InvalidateItem, which works from the two world points
 * instead of m_rect. Pictures come from a file or from the item's own data and are kept only if
 * their leading bytes match a known format. Closing the object and dropping a reference are
 * separate steps: Release leaves the item alive, InternalRelease may delete it.
 */
#include "document/RectItem.h"

#include "document/LentraxDoc.h"
#include "document/MainWindowLink.h"
#include "document/PageView.h"
#include "platform/afx/View.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/win/WinApi.h"

#include <cstring>

IMPLEMENT_SERIAL(CRectItem, COleClientItem, 1)

namespace {
constexpr WORD kItemTag = 0x5500;
constexpr UINT FM_GETACTIVEVIEW = 0x80D6;
// 256 MiB; the bound also keeps the file length within the UINT that LoadPicture passes to Read.
constexpr ULONGLONG kLargestPicture = 256u * 1024u * 1024u;

// The picture formats an item shows: PNG, JPEG, GIF, BMP, enhanced and
// placeable metafiles.
bool LooksLikePicture(const std::vector<BYTE>& b)
{
    // The size test comes first so that memcmp never reads past the end of short data.
    auto starts = [&](const char* magic, size_t n) { return b.size() >= n && std::memcmp(b.data(), magic, n) == 0; };
    if (starts("\x89PNG\r\n\x1a\n", 8) || starts("\xFF\xD8\xFF", 3) || starts("GIF8", 4) || starts("BM", 2)
        || starts("\xD7\xCD\xC6\x9A", 4)) {
        return true;
    }
    // An enhanced metafile has its signature at offset 40 of the header, not at the start, hence
    // the minimum of 44 bytes.
    return b.size() >= 44 && std::memcmp(b.data() + 40, " EMF", 4) == 0;
}
} // namespace

CRectItem::CRectItem() : COleClientItem(nullptr) {}

CRectItem::CRectItem(COleDocument* document) : COleClientItem(document) {}

CRectItem::~CRectItem() = default;

void CRectItem::Serialize(CArchive& ar)
{
    COleClientItem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << kItemTag;
        ar << static_cast<LONG>(m_rect.left) << static_cast<LONG>(m_rect.top) << static_cast<LONG>(m_rect.right)
           << static_cast<LONG>(m_rect.bottom);
        ar << static_cast<LONG>(m_sizeExtent.cx) << static_cast<LONG>(m_sizeExtent.cy);
        ar << m_ptFirst.x << m_ptFirst.y << m_ptSecond.x << m_ptSecond.y;
        return;
    }
    WORD tag = 0;
    LONG l = 0;
    LONG t = 0;
    LONG r = 0;
    LONG b = 0;
    LONG cx = 0;
    LONG cy = 0;
    // The reads must mirror the order and types of the storing branch above.
    ar >> tag >> l >> t >> r >> b >> cx >> cy;
    ar >> m_ptFirst.x >> m_ptFirst.y >> m_ptSecond.x >> m_ptSecond.y;
    m_rect.SetRect(l, t, r, b);
    m_sizeExtent = CSize(cx, cy);
    if (tag != kItemTag) {
        AfxThrowArchiveException(CArchiveException::genericException);
    }
}

void CRectItem::InvalidateItem()
{
    auto* doc = dynamic_cast<CLentraxDoc*>(GetDocument());
    HWND main = GetDocumentMainWindow();
    if (doc == nullptr || main == nullptr) {
        return;
    }
    // SendMessage waits for the main window's answer, a view pointer carried in the result. A zero
    // answer or a view of another class ends as null, and nothing is repainted.
    auto* active = dynamic_cast<CPageView*>(reinterpret_cast<CView*>(SendMessage(main, FM_GETACTIVEVIEW, 0, 0)));
    if (active == nullptr) {
        return;
    }
    const int page = active->GetViewPageNo();
    CDoubleRect area(m_ptFirst.x, m_ptFirst.y, m_ptSecond.x, m_ptSecond.y);
    // The two points may be any opposite corners, so the area is put in order before use.
    area.NormalizeRect();
    for (POSITION pos = doc->GetFirstViewPosition(); pos;) {
        auto* v = dynamic_cast<CPageView*>(doc->GetNextView(pos));
        // With document kind 3 every page view is repainted, whatever page it shows; otherwise
        // only views on the active view's page are.
        if (v != nullptr && (doc->m_nDocKind == 3 || v->GetViewPageNo() == page)) {
            v->InvalidateViewArea(area);
        }
    }
}

BOOL CRectItem::QueryCachedExtent(SIZE& size) { return GetCachedExtent(&size); }

BOOL CRectItem::UpdateExtent()
{
    SIZE size{0, 0};
    if (!QueryCachedExtent(size) || (size.cx == m_sizeExtent.cx && size.cy == m_sizeExtent.cy)) {
        return FALSE;
    }
    InvalidateItem();
    // The first known extent sets the size from the top left corner. An extent of 2540 x 1270
    // gives 100 wide and 50 high; the height is subtracted because y grows upwards.
    if (m_sizeExtent.cx == 0 && m_sizeExtent.cy == 0) {
        // HIMETRIC (0.01 mm) to 0.01 inch.
        m_rect.right = m_rect.left + MulDiv(size.cx, 10, 254);
        // Later changes scale the present rectangle by new over old extent: a width of 100 becomes
        // 200 when cx goes from 2540 to 5080. Height is negative here and keeps its sign. An item
        // active in place, or an old extent with one side zero, keeps its rectangle, yet the new
        // extent is still recorded below.
        m_rect.bottom = m_rect.top - MulDiv(size.cy, 10, 254);
    } else if (!IsInPlaceActive() && m_sizeExtent.cx != 0 && m_sizeExtent.cy != 0) {
        const int width = m_rect.right - m_rect.left;
        const int height = m_rect.bottom - m_rect.top;
        m_rect.right = m_rect.left + MulDiv(width, size.cx, m_sizeExtent.cx);
        m_rect.bottom = m_rect.top + MulDiv(height, size.cy, m_sizeExtent.cy);
    }
    m_sizeExtent = CSize(size.cx, size.cy);
    InvalidateItem();
    return TRUE;
}

void CRectItem::SetItemRect(const RECT& rect)
{
    InvalidateItem();
    m_rect = rect;
}

BOOL CRectItem::LoadPicture(const wchar_t* path)
{
    CFile file;
    if (path == nullptr || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        return FALSE;
    }
    std::vector<BYTE> bytes;
    try {
        const ULONGLONG length = file.GetLength();
        if (length == 0 || length > kLargestPicture) {
            return FALSE;
        }
        bytes.resize(static_cast<size_t>(length));
        if (file.Read(bytes.data(), static_cast<UINT>(length)) != length) {
            return FALSE;
        }
    } catch (CFileException* e) {
        // The exception arrives by pointer, so it has to be freed here.
        e->Delete();
        return FALSE;
    }
    if (!LooksLikePicture(bytes)) {
        return FALSE;
    }
    // Replaced only after every check has passed; a failed load leaves the former picture in
    // place.
    m_Picture = std::move(bytes);
    return TRUE;
}

BOOL CRectItem::TakePictureFromData()
{
    if (!LooksLikePicture(GetItemData())) {
        return FALSE;
    }
    m_Picture = GetItemData();
    return TRUE;
}

void CRectItem::OnChange(int code, DWORD)
{
    if (code == OLE_CHANGED) {
        UpdateExtent();
        // UpdateExtent repaints only when the size changed; this call covers new content of the
        // same size.
        InvalidateItem();
    } else if (code == OLE_CHANGED_STATE || code == OLE_CHANGED_ASPECT) {
        InvalidateItem();
    }
}

BOOL CRectItem::OnChangeItemPosition(const CRect& rect)
{
    if (rect != m_rect) {
        InvalidateItem();
        m_rect = rect;
        if (CDocument* doc = GetDocument()) {
            doc->SetModifiedFlag(TRUE);
        }
        UpdateExtent();
        InvalidateItem();
    }
    // The base class is told the position even when nothing moved.
    return COleClientItem::OnChangeItemPosition(rect);
}

void CRectItem::OnGetItemPosition(CRect& rect)
{
    // While the extent is unknown, each request for the position tries again to learn it.
    if (m_sizeExtent.cx == 0 && m_sizeExtent.cy == 0) {
        UpdateExtent();
    }
    rect = m_rect;
}

void CRectItem::Release(DWORD closeOption)
{
    // Only the object is given up; m_nRefs stays as it is, so the item still needs its
    // InternalRelease.
    m_nLastClose = static_cast<int>(closeOption);
    m_bObject = FALSE;
}

void CRectItem::DetachFromDocument()
{
    if (COleDocument* doc = GetDocument()) {
        doc->RemoveItem(this);
    }
}

DWORD CRectItem::InternalRelease()
{
    // The count is copied because the member is gone after delete this. It starts at 1, so without
    // further references the creator's single call deletes the item, which must therefore live on
    // the heap.
    const DWORD left = --m_nRefs;
    if (left == 0) {
        delete this;
    }
    return left;
}
