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

BOOL CLentraxDoc::LoadItemsFromBytes(const BYTE* data, DWORD size, CRectItemList& items)
{
    if (data == nullptr || size == 0) {
        return FALSE;
    }
    std::vector<BYTE> copy(data, data + size);
    CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
    CRectItemList loaded;
    try {
        CArchive ar(&file, CArchive::load);
        DWORD count = 0;
        ar >> count;
        const bool pictures = TheProgramSettings().disp.pictureObject2 != 0;
        for (DWORD i = 0; i < count; ++i) {
            auto* item = new CRectItem(this);
            loaded.AddTail(item);
            item->Serialize(ar);
            item->AttachOleObject();
            if (pictures) {
                item->TakePictureFromData();
            }
        }
        ar.Close();
    } catch (CException* e) {
        e->Delete();
        // A damaged block gives no items at all: half a page of objects
        // would be written back as if it were the whole.
        while (!loaded.IsEmpty()) {
            CRectItem* item = loaded.RemoveHead();
            item->DetachFromDocument();
            item->InternalRelease();
        }
        return FALSE;
    }
    items.AddTail(&loaded);
    return TRUE;
}

BOOL CLentraxDoc::LoadOleItems(CDataContainer* c)
{
    if (c == nullptr || c->m_pList == nullptr || c->m_pList->IsEmpty()) {
        return FALSE;
    }
    auto* entity = dynamic_cast<COleObject*>(c->m_pList->GetTail());
    if (entity == nullptr) {
        return FALSE;
    }
    if (entity->m_nSize != 0 && !LoadItemsFromBytes(entity->m_pData, entity->m_nSize, c->m_LoadedOleItems)) {
        // The entity stays where it is, so the next save keeps the bytes.
        return FALSE;
    }
    c->m_pList->RemoveTail();
    delete entity;
    c->m_nRecordCount = static_cast<int>(c->m_pList->GetCount());
    return TRUE;
}

void CLentraxDoc::StoreOleItems(CDataContainer* c)
{
    // The page's own items, then those restored from its file that no view
    // has taken over: both belong to the page.
    CRectItemList items;
    items.AddTail(&c->m_OleItems);
    items.AddTail(&c->m_LoadedOleItems);
    std::vector<BYTE> bytes;
    if (!StoreItemsToBytes(items, bytes)) {
        return;
    }
    auto* entity = new COleObject;
    entity->SetData(bytes.data(), static_cast<DWORD>(bytes.size()));
    entity->m_Pos = c->m_pList->AddTail(entity);
    c->m_nRecordCount = static_cast<int>(c->m_pList->GetCount());
    m_pStoredOleObject = entity;
}
