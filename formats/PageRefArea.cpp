#include "formats/PageRefArea.h"

#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/streamer/RefArea.h"

namespace {

bool Divided(const CRefArea& area)
{
    return area.columnsOn != 0 || area.rowsOn != 0;
}

}  // namespace

bool KvFindPageRefArea(const CPageInfo& page, const CLentraxDoc* drawing, const KvCachedFormatLookup& formats,
                       CRefArea& area)
{
    if (drawing != nullptr && (drawing->m_nVersion == 9 || drawing->m_nVersion == 10)) {
        // The document keeps a page's own format under the page's number, as
        // it read it; the page record's format key is never filled in.
        const CDataContainer* own = drawing->FindExtraPageData(page.m_nPageNumber);
        if (own != nullptr && Divided(own->m_RefArea)) {
            area = own->m_RefArea;
            return true;
        }
        return false;
    }
    if (page.m_strFormatName.IsEmpty() || !formats)
        return false;
    const CDataContainer* format = formats(page.m_strFormatName);
    if (format == nullptr || !Divided(format->m_RefArea))
        return false;
    area = format->m_RefArea;
    return true;
}
