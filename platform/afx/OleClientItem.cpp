/*
 * Keeps pictures as items of a container document, each holding the encoded bytes in m_data. The
 * bytes come from SetItemData, a dropped file, the clipboard or an archive, and are decoded with
 * QImage only when drawn. COleDocument owns its items; AddItem and RemoveItem keep its list and
 * each item's m_pDocument in step. Verbs and the insert dialog just show a message.
 */
#include "platform/afx/OleClientItem.h"

#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/GlobalMemory.h"
#include "platform/win/OleDataObject.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/WinApi.h"

#include <QImage>

#include <algorithm>
#include <cstring>

IMPLEMENT_SERIAL(CDocItem, CCmdTarget, 1)
IMPLEMENT_SERIAL(COleClientItem, CDocItem, 1)
IMPLEMENT_DYNAMIC(COleDocument, CDocument)

namespace {
// Read in pieces, so a damaged count cannot ask for memory the archive
// does not hold.
constexpr UINT kChunk = 64 * 1024;
}  // namespace

// An item deleted on its own leaves its document's list here, so the list keeps no pointer to it.
CDocItem::~CDocItem()
{
    if (m_pDocument != nullptr)
        m_pDocument->RemoveItem(this);
}

CDocument* CDocItem::GetDocument() const { return m_pDocument; }

void CDocItem::Serialize(CArchive&) {}

COleClientItem::COleClientItem(COleDocument* pContainerDoc)
{
    if (pContainerDoc != nullptr)
        pContainerDoc->AddItem(this);
}

COleClientItem::~COleClientItem() = default;

// A null pointer empties the item, whatever size is passed.
void COleClientItem::SetItemData(const BYTE* data, size_t size)
{
    m_data.assign(data, data + (data != nullptr ? size : 0));
}

namespace {

// The bytes of one clipboard block; empty when the format is not there.
std::vector<BYTE> BlockBytes(COleDataObject* data, UINT format)
{
    // The bytes are copied out so that the block can be freed here. GlobalSize may exceed the size
    // first asked for, so extra bytes can follow the data.
    std::vector<BYTE> out;
    HGLOBAL block = data->GetGlobalData(format);
    if (block == nullptr)
        return out;
    if (const auto* bytes = static_cast<const BYTE*>(GlobalLock(block))) {
        out.assign(bytes, bytes + GlobalSize(block));
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return out;
}

} // namespace

// A file drop takes precedence when no format is given, and its outcome is final: if the file
// cannot be read, no other format is tried. Only the first dropped file is used. m_data is
// replaced only on success, so a failed call leaves the item as it was.
BOOL COleClientItem::CreateFromData(COleDataObject* pDataObject, int, UINT cfFormat)
{
    if (pDataObject == nullptr)
        return FALSE;
    if ((cfFormat == 0 || cfFormat == CF_HDROP) && pDataObject->IsDataAvailable(CF_HDROP)) {
        HGLOBAL drop = pDataObject->GetGlobalData(CF_HDROP);
        CString path;
        if (drop != nullptr) {
            const UINT length = DragQueryFile(static_cast<HDROP>(drop), 0, nullptr, 0);
            if (length > 0) {
                // The queried length leaves out the terminating null, hence one more character.
                std::vector<wchar_t> name(length + 1);
                DragQueryFile(static_cast<HDROP>(drop), 0, name.data(), length + 1);
                path = name.data();
            }
            GlobalFree(drop);
        }
        CFile file;
        if (!path.IsEmpty() && file.Open(path, CFile::modeRead | CFile::shareDenyNone)) {
            const ULONGLONG length = file.GetLength();
            std::vector<BYTE> bytes(static_cast<size_t>(std::min<ULONGLONG>(length, 0x7FFFFFFF)));
            // An empty file or a short read counts as failure.
            const bool whole = bytes.empty() || file.Read(bytes.data(), static_cast<UINT>(bytes.size())) == bytes.size();
            file.Close();
            if (whole && !bytes.empty()) {
                m_data = std::move(bytes);
                return TRUE;
            }
        }
        return FALSE;
    }
    // Without a given format, PNG is tried before CF_DIB; with one, the loop stops after that
    // format.
    const UINT formats[] = {cfFormat != 0 ? cfFormat : static_cast<UINT>(RegisterClipboardFormat(L"PNG")), CF_DIB};
    for (UINT format : formats) {
        std::vector<BYTE> bytes = BlockBytes(pDataObject, format);
        if (!bytes.empty()) {
            m_data = std::move(bytes);
            return TRUE;
        }
        if (cfFormat != 0)
            break;
    }
    return FALSE;
}

BOOL KvGetPictureExtent(const BYTE* data, size_t size, SIZE& himetric)
{
    if (data == nullptr || size == 0 || size > 0x7FFFFFFF)
        return FALSE;
    QImage picture;
    if (!picture.loadFromData(data, static_cast<int>(size)) || picture.isNull())
        return FALSE;
    // Converts pixels at 96 per inch to hundredths of a millimetre, 2540 per inch, rounding down:
    // 192 pixels give 5080 and 100 give 2645. The LL factor keeps the product in 64 bits.
    himetric.cx = static_cast<LONG>(picture.width() * 2540LL / 96);
    himetric.cy = static_cast<LONG>(picture.height() * 2540LL / 96);
    return TRUE;
}

// The archive holds a DWORD byte count followed by the bytes, and both branches must keep to that
// layout.
void COleClientItem::Serialize(CArchive& ar)
{
    CDocItem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(m_data.size());
        if (!m_data.empty())
            ar.Write(m_data.data(), static_cast<UINT>(m_data.size()));
        return;
    }
    DWORD count = 0;
    ar >> count;
    std::vector<BYTE> data;
    while (data.size() < count) {
        // A count of 150000 is read as 65536, 65536 and 18928 bytes, so the buffer is never more
        // than one piece ahead of what was read.
        const UINT want = static_cast<UINT>(std::min<size_t>(kChunk, count - data.size()));
        const size_t at = data.size();
        data.resize(at + want);
        if (ar.Read(data.data() + at, want) != want)
            AfxThrowArchiveException(CArchiveException::endOfFile);
    }
    // Reached only when every byte has arrived; a short archive throws above and leaves the old
    // data in place.
    m_data = std::move(data);
}

// When the picture cannot be decoded or its bitmap cannot be set up, a black frame with a caption
// is drawn instead, and that also returns TRUE. FALSE means only a null DC or null bounds.
BOOL COleClientItem::Draw(CDC* pDC, LPCRECT lpBounds, int)
{
    if (pDC == nullptr || lpBounds == nullptr)
        return FALSE;
    const CRect r(*lpBounds);
    QImage picture;
    if (!m_data.empty())
        picture.loadFromData(m_data.data(), static_cast<int>(m_data.size()));
    if (!picture.isNull()) {
        // 32-bit rows top-down, as a bitmap of the layer holds them.
        picture = picture.convertToFormat(QImage::Format_RGB32);
        std::vector<BYTE> bits(static_cast<size_t>(picture.width()) * picture.height() * 4);
        for (int y = 0; y < picture.height(); ++y)
            std::memcpy(bits.data() + static_cast<size_t>(y) * picture.width() * 4, picture.constScanLine(y),
                        static_cast<size_t>(picture.width()) * 4);
        CBitmap bitmap;
        CDC memory;
        if (bitmap.CreateBitmap(picture.width(), picture.height(), 1, 32, bits.data()) &&
            memory.CreateCompatibleDC(pDC)) {
            CBitmap* old = memory.SelectObject(&bitmap);
            pDC->SetStretchBltMode(HALFTONE);
            pDC->StretchBlt(r.left, r.top, r.Width(), r.Height(), &memory, 0, 0, picture.width(), picture.height(),
                            SRCCOPY);
            // The memory DC gets its former bitmap back before the local bitmap is destroyed, as
            // GDI does not delete a bitmap that is still selected.
            memory.SelectObject(old);
            return TRUE;
        }
    }
    CBrush frame(RGB(0, 0, 0));
    CRect box = r;
    // Bounds with swapped edges are put in order for the frame and text, while the StretchBlt
    // above takes them as given.
    box.NormalizeRect();
    pDC->FrameRect(&box, &frame);
    CString text;
    text.LoadString(AFX_IDS_OLE_OBJECT);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(text, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SetBkMode(oldMode);
    return TRUE;
}

// No extent is cached, so the size is zeroed and FALSE returned; KvGetPictureExtent works one out
// from the bytes.
BOOL COleClientItem::GetCachedExtent(LPSIZE lpSize, int)
{
    if (lpSize != nullptr)
        *lpSize = SIZE{0, 0};
    return FALSE;
}

BOOL COleClientItem::DoVerb(LONG, CView*, MSG*)
{
    AfxMessageBox(AFX_IDP_OLE_NO_VERB, MB_OK | MB_ICONINFORMATION);
    return FALSE;
}

// With bAutoDelete the item must have been made with new, and the caller's pointer is dead
// afterwards.
void COleClientItem::Delete(BOOL bAutoDelete)
{
    if (m_pDocument != nullptr)
        m_pDocument->RemoveItem(this);
    if (bAutoDelete)
        delete this;
}

COleDocument::~COleDocument()
{
    while (!m_items.IsEmpty()) {
        auto* item = static_cast<CDocItem*>(m_items.RemoveHead());
        // Clearing the back pointer first keeps the item's destructor from calling RemoveItem on
        // the list being emptied.
        item->m_pDocument = nullptr;
        delete item;
    }
    if (m_bAppLocked)
        AfxOleUnlockApp();
}

// The flag limits each document to one application lock, which its destructor releases.
void COleDocument::LockApp()
{
    if (m_bAppLocked)
        return;
    AfxOleLockApp();
    m_bAppLocked = TRUE;
}

// An item belongs to one document at a time, so it leaves its former one before joining this list;
// adding it twice does nothing.
void COleDocument::AddItem(CDocItem* pItem)
{
    if (pItem == nullptr || pItem->m_pDocument == this)
        return;
    if (pItem->m_pDocument != nullptr)
        pItem->m_pDocument->RemoveItem(pItem);
    m_items.AddTail(pItem);
    pItem->m_pDocument = this;
}

void COleDocument::RemoveItem(CDocItem* pItem)
{
    if (pItem == nullptr || pItem->m_pDocument != this)
        return;
    if (POSITION pos = m_items.Find(pItem))
        m_items.RemoveAt(pos);
    pItem->m_pDocument = nullptr;
}

CDocItem* COleDocument::GetNextItem(POSITION& pos) const
{
    return pos != nullptr ? static_cast<CDocItem*>(m_items.GetNext(pos)) : nullptr;
}

// Skips items of other classes. On return pos is already past the item found, so it may be null
// although an item was returned.
COleClientItem* COleDocument::GetNextClientItem(POSITION& pos) const
{
    while (pos != nullptr) {
        if (auto* item = dynamic_cast<COleClientItem*>(static_cast<CObject*>(m_items.GetNext(pos))))
            return item;
    }
    return nullptr;
}

COleInsertDialog::COleInsertDialog(DWORD, CWnd*) {}

// IDCANCEL makes callers take the insertion as cancelled by the user.
INT_PTR COleInsertDialog::DoModal()
{
    AfxMessageBox(AFX_IDP_OLE_NO_INSERT, MB_OK | MB_ICONINFORMATION);
    return IDCANCEL;
}
