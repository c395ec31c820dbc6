/*
 * Provides the inert defaults for a drawing's side data and the slot through which an
 * implementation replaces them. The document passes itself to the calls, and the defaults neither
 * read nor change it. DrawingSideData() reaches whatever is installed at that moment, so the same
 * open, edit and close sequence runs with or without the drawing-file services.
 */
#include "document/DrawingSideData.h"

#include "common/HostSlot.h"

void CDrawingSideData::LoadSrcFile(CLentraxDoc&) {}
void CDrawingSideData::LoadRgcFile(CLentraxDoc&) {}
void CDrawingSideData::LoadMainCommentMap(CLentraxDoc&) {}
void CDrawingSideData::ClearMainCommentMap(CLentraxDoc&) {}
BOOL CDrawingSideData::IsPlcClassAddressing(CLentraxDoc&) { return FALSE; }
int CDrawingSideData::CheckSoftCoilAddresses(CLentraxDoc&) { return 0; }
void CDrawingSideData::CollectOptionAreas(CLentraxDoc&) {}
void CDrawingSideData::CollectDeviceCodes(CLentraxDoc&) {}
void CDrawingSideData::BuildPageTable(CLentraxDoc&) {}
// FALSE from this check and from LoadRefFile means no REF data was obtained; callers must not
// count on references being present after either.
BOOL CDrawingSideData::CheckRefFile(CLentraxDoc&, const CString&) { return FALSE; }
void CDrawingSideData::BuildManagedTables(CLentraxDoc&, const CString&, int) {}
void CDrawingSideData::DeleteRefFile(CLentraxDoc&, const CString&) {}
BOOL CDrawingSideData::LoadRefFile(CLentraxDoc&, const CString&) { return FALSE; }
void CDrawingSideData::WriteRefFile(CLentraxDoc&, const CString&) {}
void CDrawingSideData::ClearPageInfoCache(CLentraxDoc&) {}
void CDrawingSideData::CollectPageReferences(CLentraxDoc&, CEntityList*, int, const CPageInfo&) {}
void CDrawingSideData::UpdateAllCoilReferences(CLentraxDoc&) {}
void CDrawingSideData::RefreshCoilContactLists(CLentraxDoc&, int) {}
void CDrawingSideData::UpdateCoilReferences(CLentraxDoc&, CDataContainer*) {}
void CDrawingSideData::InvalidateAllPageViews(CLentraxDoc&) {}
void CDrawingSideData::SaveSrcFile(CLentraxDoc&) {}
void CDrawingSideData::FreeSrcList(CLentraxDoc&) {}
void CDrawingSideData::SaveRgcFile(CLentraxDoc&) {}
void CDrawingSideData::FreeRgcList(CLentraxDoc&) {}
void CDrawingSideData::ExtendDrawingDataArea(const CString&) {}
void CDrawingSideData::ForgetDocument(const CLentraxDoc&) {}

CDrawingSideData& DrawingSideData() { return TheHostSlot<CDrawingSideData>().Get(); }
// The slot does not take ownership, so the installer must restore the default with nullptr before
// its object is destroyed.
void SetDrawingSideData(CDrawingSideData* sideData) { TheHostSlot<CDrawingSideData>().Install(sideData); }
