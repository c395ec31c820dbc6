/*
 * Works out which rated values and wire sizes the symbols in a range of rows should get, and opens
 * the editor for the table behind it. AutoCapacitySet makes the folder, loads the table, gathers
 * the symbols, sums their reference values and then picks an entry per device, ending early with a
 * status code when a step has nothing to go on. Its results stay in the object until the next run
 * clears them. CapacitySetting loads the table the same way but leaves saving to the dialog.
 */
#include "outside/capacity/CapacitySet.h"

#include "outside/capacity/CapacityChange.h"
#include "outside/capacity/CapacityDialog.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Symbol.h"
#include "outside/flatten/PageInfo.h"
#include "outside/flatten/PageInfoGrid.h"
#include "platform/core/LibraryText.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/ResourceTable.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/win/WinApi.h"
#include "resources/ids/capacity.h"
#include "uitools/LibraryResources.h"

#include <utility>
#include <vector>

// Each setter calls this in its constructor, so it has to bear repeated calls.
void kv_rc_register_capacity_Capacity();

namespace {

class CLibraryResources : public CLibraryResourceScope {
public:
    CLibraryResources() : CLibraryResourceScope(L"Capacity") {}
};

}  // namespace

CCapacitySet::CCapacitySet(const wchar_t* capacityPath) : m_strPath(capacityPath != nullptr ? capacityPath : L"")
{
    kv_rc_register_capacity_Capacity();
    // A path of blanks thus counts as empty and gives the default folder.
    m_strPath.Trim();
}

CCapacitySet::~CCapacitySet()
{
    ClearChanges();
}

void CCapacitySet::ClearChanges()
{
    // RemoveAll drops only the pointers, so the records are deleted first; the symbols they point
    // to are left alone. Records taken from GetChangeList are dead after this.
    POSITION pos = m_changes.GetHeadPosition();
    while (pos != nullptr)
        delete static_cast<CCapacityChange*>(m_changes.GetNext(pos));
    m_changes.RemoveAll();
}

CString CCapacitySet::GetFolder() const
{
    const CString program = KvProgramFolder();
    if (m_strPath.IsEmpty())
        return KvPathCombine(program, L"CAPACITY");
    return KvResolvePath(program, m_strPath);
}

BOOL CCapacitySet::EnsureFolder() const
{
    const CString folder = GetFolder();
    if (PathIsDirectory(folder))
        return TRUE;
    return KvCreateFolderPath(folder) && PathIsDirectory(folder) ? TRUE : FALSE;
}

BOOL CCapacitySet::AutoCapacitySet(CObList& entities, const CPageInfo& page, int firstLine, int lastLine)
{
    ClearChanges();
    m_nStatus = kOk;
    m_bFWFlag = FALSE;
    m_dReference = 0;
    if (firstLine > lastLine)
        std::swap(firstLine, lastLine);

    if (!EnsureFolder()) {
        m_nStatus = kFolderFailed;
        return FALSE;
    }
    CCapacityData data;
    int badLine = 0;
    // Only kDamaged stops the run here. A missing file gives an empty table with no registered
    // class, so the run then ends with kNoReference or kNoObject.
    if (data.Load(GetFolder(), &badLine) == CCapacityData::kDamaged) {
        // The caller has no message for this code, so the user hears it here.
        const CString path = CCapacityData::FilePath(GetFolder());
        AfxMessageBox(KvLibraryFormat(L"Capacity", IDS_CAPACITY_DAMAGED, static_cast<const wchar_t*>(path), badLine),
                      MB_OK | MB_ICONEXCLAMATION);
        m_nStatus = kDataDamaged;
        return FALSE;
    }
    m_bFWFlag = data.m_bSetWire ? FALSE : TRUE;

    std::vector<CSymbol*> symbols;
    POSITION pos = entities.GetHeadPosition();
    while (pos != nullptr) {
        auto* entity = dynamic_cast<CEntity*>(entities.GetNext(pos));
        if (entity == nullptr || entity->m_nType != ENTITY_SYMBOL)
            continue;
        auto* symbol = static_cast<CSymbol*>(entity);
        const int row = KvCircuitRowOfPoint(page, symbol->m_ptOrigin.x, symbol->m_ptOrigin.y);
        // Both ends count. A point off the grid has row -1, which a range from 0 upwards leaves
        // out.
        if (row >= firstLine && row <= lastLine)
            symbols.push_back(symbol);
    }

    // The sum needs a pass of its own, because a reference device may come after a device that
    // depends on the total. 1.5kW and 2.2 add up to 3.7; an *FD without a leading number is passed
    // over. The flag tells a sum of 0 from no reference at all.
    bool referenced = false;
    for (CSymbol* symbol : symbols) {
        CString value;
        double v = 0;
        if (symbol->HaveAttribute(L"*FD", value) && CCapacityData::LeadingNumber(value, v)) {
            m_dReference += v;
            referenced = true;
        }
    }
    if (!referenced) {
        m_nStatus = kNoReference;
        return FALSE;
    }

    int objects = 0, assigned = 0, exceeded = 0;
    for (CSymbol* symbol : symbols) {
        CString rated, deviceClass;
        if (!symbol->HaveAttribute(L"*FC", rated) || !symbol->HaveAttribute(L"*FN", deviceClass))
            continue;
        deviceClass.Trim();
        if (deviceClass.IsEmpty() || !data.HasClass(deviceClass))
            continue;
        ++objects;
        const CCapacityEntry* entry = data.Choose(deviceClass, m_dReference);
        if (entry == nullptr) {
            ++exceeded;
            continue;
        }
        // Counted even when the symbol already has the right values, so TRUE can come with an
        // empty change list.
        ++assigned;
        if (rated != entry->m_strRated)
            m_changes.AddTail(new CCapacityChange(symbol, L"*FC", entry->m_strRated));
        CString wire;
        // The wire setting is not asked here: the record is made either way, and m_bFWFlag tells
        // the caller whether to use it.
        if (!entry->m_strWire.IsEmpty() && symbol->HaveAttribute(L"*FW", wire) && wire != entry->m_strWire)
            m_changes.AddTail(new CCapacityChange(symbol, L"*FW", entry->m_strWire));
    }
    if (objects == 0) {
        m_nStatus = kNoObject;
        return FALSE;
    }
    // Set whether or not other devices got an entry; the return value tells the two cases apart.
    if (exceeded > 0)
        m_nStatus = kExceeded;
    return assigned > 0 ? TRUE : FALSE;
}

BOOL CCapacitySet::CapacitySetting(double scale)
{
    (void)scale;
    const CString folder = GetFolder();
    if (!EnsureFolder()) {
        AfxMessageBox(KvLibraryFormat(L"Capacity", IDS_CAPACITY_FOLDER_FAILED, static_cast<const wchar_t*>(folder)),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CCapacityData data;
    int badLine = 0;
    // A missing file passes and opens an empty editor, whose OK then creates the file.
    if (data.Load(folder, &badLine) == CCapacityData::kDamaged) {
        // Opening the editor on nothing would overwrite the file on OK.
        const CString path = CCapacityData::FilePath(folder);
        AfxMessageBox(KvLibraryFormat(L"Capacity", IDS_CAPACITY_DAMAGED, static_cast<const wchar_t*>(path), badLine),
                      MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    // Declared before the dialog, so it is destroyed after it and lasts through DoModal.
    CLibraryResources resources;
    CCapacityDialog dialog(data, folder);
    return dialog.DoModal() == IDOK ? TRUE : FALSE;
}
