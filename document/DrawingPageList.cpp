/*
 * Reads a drawing's header and turns its page count into a list of page records, without opening a
 * document.
 */
#include "document/DrawingPageList.h"

#include "document/RefManager.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"

int ReadDrawingPageList(const CString& path, CObList& list, CString* name)
{
    CFile file;
    // Sharing denies nothing, so a drawing that is open elsewhere can still be listed.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    CDLL_Rawfile reader;
    if (!reader.ZumenHeaderRead(file))
        return 0;
    if (name)
        *name = ZbnText(reader.m_ZbnHeader.drawingName);
    for (int page = 1; page <= reader.m_ZbnHeader.pageCount; ++page) {
        auto* entry = new CRefManager;
        entry->m_nPage = static_cast<WORD>(page);
        // The entry is appended even when its record fails, so list position n still stands for
        // page n+1 of this drawing if the list came in empty.
        if (!reader.GetPageInfo(file, static_cast<short>(page), entry->m_PageInfo))
            entry->m_bFlag = 1;
        list.AddTail(entry);
    }
    return 1;
}
