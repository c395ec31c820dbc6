// CLentraxDoc: the OLE items of the document in an archive, and a page's
// live items stored as the page's OLE object entity while it is written.

#include "document/LentraxDoc.h"
#include "document/RectItem.h"
#include "outside/entcore/OleObject.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"
#include "settings/ProgramSettings.h"

#include <cstdlib>

void CLentraxDoc::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        DWORD count = 0;
        for (POSITION pos = GetStartPosition(); pos;) {
            if (dynamic_cast<CRectItem*>(GetNextClientItem(pos)) != nullptr) {
                ++count;
            }
        }
        if (count == 0) {
            return;
        }
        ar << count;
        for (POSITION pos = GetStartPosition(); pos;) {
            if (auto* item = dynamic_cast<CRectItem*>(GetNextClientItem(pos))) {
                item->Serialize(ar);
            }
        }
        return;
    }
    DWORD count = 0;
    ar >> count;
    const bool pictures = TheProgramSettings().disp.pictureObject2 != 0;
    for (DWORD i = 0; i < count; ++i) {
        auto* item = new CRectItem(this);
        item->Serialize(ar);
        item->AttachOleObject();
        // The picture comes from the item's own data; nothing else on the
        // machine is looked at or touched.
        if (pictures) {
            item->TakePictureFromData();
        }
    }
}

BOOL CLentraxDoc::StoreItemsToBytes(const CRectItemList& items, std::vector<BYTE>& bytes)
{
    bytes.clear();
    if (items.IsEmpty()) {
        return FALSE;
    }
    CMemFile file(4096);
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<DWORD>(items.GetCount());
        for (POSITION pos = items.GetHeadPosition(); pos;) {
            items.GetNext(pos)->Serialize(ar);
        }
        ar.Close();
    }
    const auto length = static_cast<size_t>(file.GetLength());
    BYTE* block = file.Detach();
    bytes.assign(block, block + length);
    std::free(block);
    return TRUE;
}

void CLentraxDoc::StoreOleItems(CDataContainer* c)
{
    std::vector<BYTE> bytes;
    if (!StoreItemsToBytes(c->m_OleItems, bytes)) {
        return;
    }
    auto* entity = new COleObject;
    entity->SetData(bytes.data(), static_cast<DWORD>(bytes.size()));
    entity->m_Pos = c->m_pList->AddTail(entity);
    c->m_nRecordCount = static_cast<int>(c->m_pList->GetCount());
    m_pStoredOleObject = entity;
}
