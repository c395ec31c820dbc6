/*
 * Gives the cache hook defaults that report nothing found, and routes access through a shared host
 * slot. A caller can therefore use DocumentCaches() without a null test, but must still handle a
 * null container, FALSE or serial 0.
 */
#include "document/DocumentCaches.h"

#include "common/HostSlot.h"

CDataContainer* CDocumentCaches::FindCachedFormat(const CString&) { return nullptr; }
BOOL CDocumentCaches::LoadFormat(const CString&) { return FALSE; }
CDataContainer* CDocumentCaches::LoadSymbol(const CString&, int, BOOL) { return nullptr; }
void CDocumentCaches::RemoveCachedSymbol(const CString&, int, BOOL) {}
unsigned long long CDocumentCaches::CachedFormatSerial(const CDataContainer*) { return 0; }
CDataContainer* CDocumentCaches::CachedFormatOfSerial(unsigned long long) { return nullptr; }

CDocumentCaches& DocumentCaches() { return TheHostSlot<CDocumentCaches>().Get(); }
void SetDocumentCaches(CDocumentCaches* caches) { TheHostSlot<CDocumentCaches>().Install(caches); }
