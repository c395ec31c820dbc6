#pragma once
// COleDataSource: the giving side of the clipboard and of drag and drop.
// Blocks cached here belong to the source. SetClipboard hands the source
// itself to the clipboard, which deletes it when its content is replaced,
// as the class library's reference counting does: make it with new.

#include "platform/win/OleDataObject.h"

#include <utility>
#include <vector>

class COleDataSource {
public:
    COleDataSource();
    virtual ~COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Takes the block (the source frees it); a second block of one format
    // replaces the first.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
    void Empty();
    void SetClipboard();
    // The source that holds the clipboard, or null.
    static COleDataSource* GetClipboardOwner();
    // Puts the clipboard source's data there for good and lets the source go.
    static void FlushClipboard();
    // A drag from here: the effect the drop target chose, DROPEFFECT_NONE
    // when it was refused or cancelled, and always with no display unless a
    // scripted user carries it (CScriptedUser::QueueDragDrop).
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT lpRectStartDrag = nullptr, void* pDropSource = nullptr);

    // The blocks as cached (format, handle).
    const std::vector<std::pair<CLIPFORMAT, HGLOBAL>>& CachedData() const { return m_data; }

private:
    std::vector<std::pair<CLIPFORMAT, HGLOBAL>> m_data;
};
