#include "document/DocumentCaches.h"

CDataContainer* CDocumentCaches::FindCachedFormat(const CString&) { return nullptr; }
BOOL CDocumentCaches::LoadFormat(const CString&) { return FALSE; }
CDataContainer* CDocumentCaches::LoadSymbol(const CString&, int, BOOL) { return nullptr; }
void CDocumentCaches::RemoveCachedSymbol(const CString&, int, BOOL) {}
unsigned long long CDocumentCaches::CachedFormatSerial(const CDataContainer*) { return 0; }
CDataContainer* CDocumentCaches::CachedFormatOfSerial(unsigned long long) { return nullptr; }

namespace {
CDocumentCaches g_defaultCaches;
CDocumentCaches* g_caches = nullptr;
} // namespace

CDocumentCaches& DocumentCaches() { return g_caches != nullptr ? *g_caches : g_defaultCaches; }
void SetDocumentCaches(CDocumentCaches* caches) { g_caches = caches; }
