/*
 * Gives helpers one access point to the application's symbol cache and palette. Calls go through
 * KvSymbolServices, which returns the installed object or, when there is none, a default whose
 * cache lookups and loads fail. The placement texts are separate shared state that keeps its
 * values until someone changes them.
 */
#include "common/SymbolServices.h"

#include "common/AppShell.h"
#include "platform/win/WinApi.h"

namespace {
CSymbolServices g_defaults;
CSymbolServices* g_services = nullptr;
constexpr UINT kSymbolPaletteText = 33579;
constexpr int kPaletteTextCapacity = 512;
}

CSymbolServices::~CSymbolServices() = default;

bool CSymbolServices::FindCachedSymbol(const CString&, WORD, KvCachedSymbol&)
{
    return false;
}

bool CSymbolServices::LoadSymbol(const CString&, WORD, KvCachedSymbol&)
{
    return false;
}

bool CSymbolServices::FindSymbolByName(const CString&, int, KvCachedSymbol&)
{
    return false;
}

bool CSymbolServices::LoadSymbolByName(const CString&, int, KvCachedSymbol&)
{
    return false;
}

bool CSymbolServices::FindCachedSignSymbol(const CString&, WORD, KvCachedSymbol&)
{
    return false;
}

bool CSymbolServices::LoadSignSymbol(const CString&, WORD, KvCachedSymbol&)
{
    return false;
}

void CSymbolServices::RemoveCachedSignSymbol(const CString&, WORD) {}

bool CSymbolServices::GetSymbolPaletteText(CString& text)
{
    HWND frame = KvAppShell().GetMainFrameWindow();
    if (!frame)
        return false;
    wchar_t buffer[kPaletteTextCapacity] = {};
    // The message carries no buffer size, so the receiver must itself keep to 512 characters. A
    // zero reply leaves text untouched.
    if (!::SendMessage(frame, kSymbolPaletteText, reinterpret_cast<WPARAM>(buffer), 0))
        return false;
    // Forces an end even if the buffer was filled, so at most 511 characters are taken.
    buffer[kPaletteTextCapacity - 1] = 0;
    text = buffer;
    return true;
}

bool CSymbolServices::FindOrLoadSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry)
{
    if (FindCachedSymbol(libraryPath, number, entry))
        return true;
    // After a failed load the cache is asked once more, so an entry that is there by then still
    // counts as found.
    return LoadSymbol(libraryPath, number, entry) || FindCachedSymbol(libraryPath, number, entry);
}

CSymbolServices& KvSymbolServices()
{
    return g_services ? *g_services : g_defaults;
}

void KvSetSymbolServices(CSymbolServices* services)
{
    // Only the pointer is kept, so the object must outlive its use here or be replaced before it
    // is destroyed.
    g_services = services;
}

SymbolPlacementTexts& TheSymbolPlacementTexts()
{
    static SymbolPlacementTexts texts;
    return texts;
}
