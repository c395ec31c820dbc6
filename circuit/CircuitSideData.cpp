/*
 * Answers the document's side-data requests by forwarding them to the page services, the reference
 * file, the cross-reference model or the coil contact lists. Each call makes its worker on the
 * spot over the document passed in, so no state is kept here between calls and changes land in the
 * document. InstallCircuitSideData puts the one shared instance in force and RemoveCircuitSideData
 * takes it out again.
 */
#include "circuit/CircuitSideData.h"

#include "circuit/CoilContactLists.h"

#include "circuit/CrossReferenceModel.h"
#include "circuit/PageServices.h"
#include "circuit/RefFile.h"
#include "document/LentraxDoc.h"
#include "files/OptionAreas.h"

// References not built at open: the page-information cache alone.
void CCircuitSideData::BuildPageTable(CLentraxDoc& doc) { CRefFile(doc).LoadPageInfoCache(); }

// Before the references are built: an area whose number the map does not
// hold counts as OFF, so the map must hold the pages' states first.
void CCircuitSideData::CollectOptionAreas(CLentraxDoc& doc) { BuildOptionMap(doc); }

void CCircuitSideData::BuildManagedTables(CLentraxDoc& doc, const CString& path, int flag)
{
    CCrossReferenceModel(doc).BuildManagedTables(path, flag != 0 ? TRUE : FALSE);
}

void CCircuitSideData::ClearPageInfoCache(CLentraxDoc& doc) { CPageServices(doc).ClearPageInfoCache(); }

void CCircuitSideData::CollectPageReferences(CLentraxDoc& doc, CEntityList* list, int page, const CPageInfo& info)
{
    CCrossReferenceModel(doc).CollectPageReferences(list, page, info, FALSE);
}

void CCircuitSideData::InvalidateAllPageViews(CLentraxDoc& doc) { CPageServices(doc).InvalidateAllPageViews(); }

BOOL CCircuitSideData::CheckRefFile(CLentraxDoc& doc, const CString& path) { return CRefFile(doc).Check(path); }
void CCircuitSideData::DeleteRefFile(CLentraxDoc& doc, const CString& path) { CRefFile(doc).Delete(path); }
BOOL CCircuitSideData::LoadRefFile(CLentraxDoc& doc, const CString& path) { return CRefFile(doc).Load(path); }
void CCircuitSideData::WriteRefFile(CLentraxDoc& doc, const CString& path) { CRefFile(doc).Write(path); }

void CCircuitSideData::UpdateAllCoilReferences(CLentraxDoc& doc) { CCoilContactLists(doc).UpdateAllCoilReferences(); }

void CCircuitSideData::RefreshCoilContactLists(CLentraxDoc& doc, int page)
{
    CCoilContactLists(doc).RefreshCoilContactLists(page);
}

void CCircuitSideData::UpdateCoilReferences(CLentraxDoc& doc, CDataContainer* page)
{
    // FALSE means the rebuilt table is not compared with the old one, so no repaint command goes
    // out from here, unlike UpdateAllCoilReferences.
    CCoilContactLists(doc).UpdateCoilReferences(page, FALSE);
}

CDrawingSideData& TheCircuitSideData()
{
    // Built on the first call, and the same address afterwards, which RemoveCircuitSideData relies
    // on to recognise its own instance.
    static CCircuitSideData instance;
    return instance;
}

void InstallCircuitSideData() { SetDrawingSideData(&TheCircuitSideData()); }

void RemoveCircuitSideData()
{
    // The hook is cleared only while this instance is the one in force; side data installed later
    // by someone else stays in place.
    if (&DrawingSideData() == &TheCircuitSideData())
        SetDrawingSideData(nullptr);
}
