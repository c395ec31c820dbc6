#pragma once
// What the helpers ask of the symbol layer above them: the application's
// symbol cache (by library path and number, or by library name and kind),
// the symbol palette's current text, and the texts the placement code sets
// for the duration of a placement. The application installs its own; the
// defaults find nothing.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDoublePoint;
class CObList;

// A cache entry: the definition's entities, its 232-byte symbol header and
// its reference point (all kept by the cache) and the library the entry
// came from.
struct KvCachedSymbol {
    CObList* entities = nullptr;
    const BYTE* header232 = nullptr;
    const CDoublePoint* base = nullptr;
    // The symbol's own layer display set (eight 32-bit words), kept with it.
    const DWORD* displayLayers = nullptr;
    CString libraryPath;
};

class CSymbolServices {
public:
    virtual ~CSymbolServices();

    // The cached definition of a library symbol; false when not cached.
    virtual bool FindCachedSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry);
    // Loads a library symbol into the cache; false on failure.
    virtual bool LoadSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry);
    // A library symbol by name and kind; false on a miss.
    virtual bool FindSymbolByName(const CString& name, int kind, KvCachedSymbol& entry);
    // Loads it into the cache; false on failure.
    virtual bool LoadSymbolByName(const CString& name, int kind, KvCachedSymbol& entry);
    // The symbol palette's current text when the palette offers one (the
    // main frame's message 33579); false leaves text unchanged.
    virtual bool GetSymbolPaletteText(CString& text);

    // Sign symbols of a sign-symbol library: the cached one (false when not
    // cached), its load into the cache, and its removal (a drawer that
    // changed a text of the cached copy drops it). The defaults have none.
    virtual bool FindCachedSignSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry);
    virtual bool LoadSignSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry);
    virtual void RemoveCachedSignSymbol(const CString& libraryPath, WORD number);

    // Found in the cache, else loaded.
    bool FindOrLoadSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry);
};

CSymbolServices& KvSymbolServices();
// Null puts the defaults back; the caller keeps ownership.
void KvSetSymbolServices(CSymbolServices* services);

// Texts the placement code sets around one placement.
struct SymbolPlacementTexts {
    // The number of the design-change mark being placed ("%d"), else empty.
    CString pendingDesignChangeNumber;
    // The I/O card address at the symbol's position and its device-name form.
    CString ioMatchAddress;
    CString ioMatchDeviceName;
};
SymbolPlacementTexts& TheSymbolPlacementTexts();
