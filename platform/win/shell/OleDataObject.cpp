/*
 * Answers format queries and data requests from a borrowed QMimeData or from the clipboard, with a
 * flag deciding which; enumeration walks a snapshot of the formats, so BeginEnumFormats must come
 * before GetNextFormat.
 */
#include <QMimeData>

#include "platform/win/OleDataObject.h"

#include "platform/win/shell/ClipboardImpl.h"

namespace {

const QMimeData* MimeOf(const void* mime, bool clipboard)
{
    // The clipboard is looked up at each call and no pointer to it is kept, so an attached object
    // reads what it holds at that moment.
    return clipboard ? kvwin::ClipboardMime() : static_cast<const QMimeData*>(mime);
}

}  // namespace

COleDataObject::COleDataObject() = default;
COleDataObject::~COleDataObject() = default;

BOOL COleDataObject::AttachClipboard()
{
    m_mime = nullptr;
    m_clipboard = true;
    return kvwin::MimeFormats(kvwin::ClipboardMime()).empty() ? FALSE : TRUE;
}

void COleDataObject::Release()
{
    m_mime = nullptr;
    m_clipboard = false;
    m_formats.clear();
    m_next = 0;
}

BOOL COleDataObject::IsDataAvailable(CLIPFORMAT cf, LPFORMATETC) const
{
    return kvwin::MimeHasFormat(MimeOf(m_mime, m_clipboard), cf) ? TRUE : FALSE;
}

HGLOBAL COleDataObject::GetGlobalData(CLIPFORMAT cf, LPFORMATETC) const
{
    return kvwin::MimeToGlobal(MimeOf(m_mime, m_clipboard), cf);
}

void COleDataObject::BeginEnumFormats()
{
    m_formats = kvwin::MimeFormats(MimeOf(m_mime, m_clipboard));
    m_next = 0;
}

BOOL COleDataObject::GetNextFormat(LPFORMATETC fe)
{
    // A null fe returns before the index moves, so no format is skipped.
    if (m_next >= m_formats.size() || fe == nullptr)
        return FALSE;
    *fe = FORMATETC{};
    fe->cfFormat = static_cast<CLIPFORMAT>(m_formats[m_next++]);
    return TRUE;
}
