#include "formats/PageRefArea.h"

#include "common/AppShell.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/streamer/RefArea.h"

namespace {

bool Divided(const CRefArea& area)
{
    return area.columnsOn != 0 || area.rowsOn != 0;
}

}  // namespace

bool KvFindPageRefArea(const CPageInfo& page, const CLentraxDoc* drawing, CRefArea& area)
{
    if (drawing != nullptr && (drawing->m_nVersion == 9 || drawing->m_nVersion == 10)) {
        const CDataContainer* own = drawing->FindExtraPageData(page.m_nPageNumber);
        if (own != nullptr && Divided(own->m_RefArea)) {
            area = own->m_RefArea;
            return true;
        }
        return false;
    }
    if (page.m_strFormatName.IsEmpty())
        return false;
    CAppShell& shell = KvAppShell();
    KvCachedFormat entry;
    if (!shell.FindCachedFormat(page.m_strFormatName, entry) &&
        !(shell.LoadFormat(page.m_strFormatName) && shell.FindCachedFormat(page.m_strFormatName, entry)))
        return false;
    if (entry.area == nullptr || !Divided(*entry.area))
        return false;
    area = *entry.area;
    return true;
}
