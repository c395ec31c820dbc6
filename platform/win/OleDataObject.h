#pragma once
// COleDataObject: the receiving side of the clipboard and of drag and drop.
// It reads what the clipboard holds (AttachClipboard) or what is being
// dropped (attached by the drop target); formats as in Clipboard.h.

#include "platform/win/Clipboard.h"

#include <vector>

using DROPEFFECT = DWORD;
#define DROPEFFECT_NONE 0
#define DROPEFFECT_COPY 1
#define DROPEFFECT_MOVE 2
#define DROPEFFECT_LINK 4
#define DROPEFFECT_SCROLL 0x80000000

#define TYMED_HGLOBAL 1
#define DVASPECT_CONTENT 1
struct FORMATETC {
    CLIPFORMAT cfFormat = 0;
    void* ptd = nullptr;
    DWORD dwAspect = DVASPECT_CONTENT;
    LONG lindex = -1;
    DWORD tymed = TYMED_HGLOBAL;
};
using LPFORMATETC = FORMATETC*;

struct KvOleAccess;

class COleDataObject {
public:
    COleDataObject();
    ~COleDataObject();
    COleDataObject(const COleDataObject&) = delete;
    COleDataObject& operator=(const COleDataObject&) = delete;

    // Reads the clipboard from now on; FALSE when it is empty.
    BOOL AttachClipboard();
    void Release();
    BOOL IsDataAvailable(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr) const;
    // A copy of the data in a new block that the caller frees; null when
    // the format is not there.
    HGLOBAL GetGlobalData(CLIPFORMAT cfFormat, LPFORMATETC lpFormatEtc = nullptr) const;
    void BeginEnumFormats();
    BOOL GetNextFormat(LPFORMATETC lpFormatEtc);

private:
    friend struct KvOleAccess;
    const void* m_mime = nullptr;  // the data being dropped (toolkit mime data)
    bool m_clipboard = false;
    std::vector<UINT> m_formats;
    size_t m_next = 0;
};
