// CLentraxDoc: the OLE items of the document in an archive, and a page's
// live items stored as the page's OLE object entity while it is written,
// passing through a temporary file both ways.

#include "document/LentraxDoc.h"
#include "document/RectItem.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/OleObject.h"
#include "platform/core/LastError.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/FileStatus.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/MemFile.h"
#include "platform/core/files/Path.h"
#include "settings/ProgramSettings.h"

#include <cstdlib>
#include <string>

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
        CRectItem* item = CreateRectItem();
        item->Serialize(ar);
        item->AttachOleObject();
        // The picture comes from the item's own data: no object server runs
        // here to leave one in the temporary folder while the item loads, so
        // that folder's newest file could only be another program's.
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
            CRectItem* item = CreateRectItem();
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

namespace {

// The temporary folder without its trailing separator.
CString OleTempFolder()
{
    CString folder = KvTempPath();
    while (!folder.IsEmpty() && (folder[folder.GetLength() - 1] == L'\\' || folder[folder.GetLength() - 1] == L'/')) {
        folder.Delete(folder.GetLength() - 1);
    }
    return folder;
}

// Writes the bytes over the temporary file; FALSE when they are not all written.
BOOL WriteOleTempBytes(const CString& path, const BYTE* data, DWORD size)
{
    CFile out;
    if (!out.Open(path, CFile::modeWrite | CFile::modeCreate | CFile::typeBinary)) {
        return FALSE;
    }
    try {
        out.Write(data, size);
        out.Close();
    } catch (CException* e) {
        e->Delete();
        out.Abort();
        return FALSE;
    }
    return TRUE;
}

} // namespace

CString CLentraxDoc::CreateOleTempFile()
{
    const CString folder = OleTempFolder();
    for (int n = 0; n < 100000; ++n) {
        CString base = L"OBJECT";
        if (n > 0) {
            base.Format(L"%s%d", L"OBJECT", n);
        }
        CString path;
        path.Format(L"%s\\%s.%s", static_cast<const wchar_t*>(folder), static_cast<const wchar_t*>(base), L"TMP");
        // Made exclusively: a file of that name, ours or another's, is left alone.
        if (KvCreateNewFile(path)) {
            return path;
        }
        if (GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    return CString();
}

UINT CLentraxDoc::ReadOleTempFile(CFile& file, BYTE* buffer, UINT size)
{
    UINT total = 0;
    while (total < size) {
        const UINT got = file.Read(buffer + total, size - total);
        if (got == 0) {
            break;
        }
        total += got;
    }
    return total;
}

CRectItem* CLentraxDoc::CreateRectItem()
{
    return new CRectItem(this);
}

namespace {

// The payload through a temporary file into items of the document: -1 when
// no temporary file could be made, 0 when the data cannot be read, 1 done.
int LoadOlePayload(CLentraxDoc& doc, const BYTE* data, DWORD size, CRectItemList& items)
{
    const CString path = CLentraxDoc::CreateOleTempFile();
    if (path.IsEmpty()) {
        return -1;
    }
    int result = 0;
    if (WriteOleTempBytes(path, data, size)) {
        if (TheProgramSettings().disp.pictureObject2 != 0) {
            FILETIME written{};
            if (KvGetFileTimes(path, nullptr, nullptr, &written)) {
                long long seconds = 0;
                long nanoseconds = 0;
                KvUnixFromFileTime(written, seconds, nanoseconds);
                KvSetFileWriteTime(path, KvFileTimeFromUnix(seconds - 10000, nanoseconds));
            }
        }
        std::string bytes;
        if (KvReadWholeFile(KvNativePath(path), bytes) && !bytes.empty() &&
            doc.LoadItemsFromBytes(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                                   items)) {
            result = 1;
        }
    }
    DeleteFile(path);
    return result;
}

} // namespace

BOOL CLentraxDoc::CopyOleItems(CDataContainer* page, CDataContainer* format)
{
    if (page == nullptr) {
        return TRUE;
    }
    page->ReleaseFormatOleItems();
    if (format == nullptr || format->m_pList == nullptr || format->m_pList->IsEmpty()) {
        return TRUE;
    }
    auto* entity = dynamic_cast<COleObject*>(format->m_pList->GetTail());
    if (entity == nullptr || entity->m_nType != ENTITY_OLEOBJECT || entity->m_nSize == 0) {
        return TRUE;
    }
    CRectItemList items;
    if (LoadOlePayload(*this, entity->m_pData, entity->m_nSize, items) != 1 || items.IsEmpty()) {
        return FALSE;
    }
    page->m_FormatOleItems.AddTail(&items);
    return TRUE;
}

BOOL CLentraxDoc::LoadOleItems(CDataContainer* c)
{
    if (c == nullptr || c->m_pList == nullptr || c->m_pList->IsEmpty()) {
        return TRUE;
    }
    auto* entity = dynamic_cast<COleObject*>(c->m_pList->GetTail());
    if (entity == nullptr || entity->m_nType != ENTITY_OLEOBJECT) {
        return TRUE;
    }
    CRectItemList loaded;
    // On failure the entity stays where it is, so the next save keeps the bytes.
    if (entity->m_nSize != 0 && LoadOlePayload(*this, entity->m_pData, entity->m_nSize, loaded) != 1) {
        return FALSE;
    }
    c->m_LoadedOleItems.AddTail(&loaded);
    c->m_pList->RemoveTail();
    delete entity;
    if (c->m_nRecordCount > 0) {
        --c->m_nRecordCount;
    }
    return TRUE;
}

int CLentraxDoc::StoreOleItems(CDataContainer* c)
{
    // The page's own items, then those restored from its file that no view
    // has taken over: both belong to the page.
    CRectItemList items;
    items.AddTail(&c->m_OleItems);
    items.AddTail(&c->m_LoadedOleItems);
    std::vector<BYTE> bytes;
    if (!StoreItemsToBytes(items, bytes)) {
        return 0;
    }
    const CString path = CreateOleTempFile();
    if (path.IsEmpty()) {
        return -1;
    }
    int result = -1;
    CFileStatus status;
    if (WriteOleTempBytes(path, bytes.data(), static_cast<DWORD>(bytes.size())) && CFile::GetStatus(path, status) &&
        status.m_size > 0 && status.m_size < 0x7FFFFFFF) {
        const auto size = static_cast<DWORD>(status.m_size);
        auto* entity = new COleObject;
        entity->m_nSize = size;
        entity->m_pData = new BYTE[size];
        CFile in;
        UINT got = 0;
        if (in.Open(path, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
            try {
                got = ReadOleTempFile(in, entity->m_pData, size);
                in.Close();
            } catch (CException* e) {
                e->Delete();
                in.Abort();
                got = 0;
            }
        }
        if (got == size) {
            entity->m_Pos = c->m_pList->AddTail(entity);
            c->m_nRecordCount = static_cast<int>(c->m_pList->GetCount());
            m_pStoredOleObject = entity;
            result = 1;
        } else {
            delete entity;
        }
    }
    DeleteFile(path);
    return result;
}

BOOL CLentraxDoc::ReloadOleItems(CDataContainer* page, CDataContainer* format)
{
    if (page == nullptr || page->m_pList == nullptr) {
        return FALSE;
    }
    const int stored = StoreOleItems(page);
    if (stored < 0) {
        // Not stored: the live items stay as they are.
        return FALSE;
    }
    BOOL loaded = TRUE;
    if (stored == 1) {
        page->ReleaseOleItems();
        page->ReleaseLoadedOleItems();
        loaded = LoadOleItems(page);
        // Read back, the entity is gone with its load; not read back, it
        // stays a plain entity of the page so the next save keeps the bytes.
        // Either way nothing is left for the save's removal to delete.
        m_pStoredOleObject = nullptr;
    }
    return CopyOleItems(page, format) && loaded;
}
