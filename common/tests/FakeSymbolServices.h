/*
 * Stands in for the symbol cache, so code under test can look up and load definitions without real
 * libraries. Add and AddNamed register entries in two maps; the find calls see only cached
 * entries, while the load calls count themselves and turn an entry into a cached one. Results
 * point into the entries, which stay owned by this object. Creating it installs it as the symbol
 * service, and destroying it sets the service to null, so it must outlive the code that uses it.
 */
#pragma once
// A symbol cache for the tests: definitions registered by library path and
// number (or name and kind), some only "on disk" until loaded; it counts
// loads and answers the palette text it is given.

#include "common/SymbolServices.h"
#include "common/EntityCopy.h"
#include "outside/entcore/Entity.h"
#include "outside/streamer/SymHeaderImage.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

class FakeSymbolServices : public CSymbolServices {
public:
    // One definition with its entities, which the destructor deletes because the list itself frees
    // only its nodes.
    struct Entry {
        std::unique_ptr<CObList> list = std::make_unique<CObList>();
        BYTE header[CSymHeaderImage::kSize] = {};
        CString library;
        bool cached = true;
        ~Entry() { DeleteEntities(list.get()); }
    };

    // Two of these should not overlap: the second takes the place of the first, and destroying
    // either one leaves no service set.
    FakeSymbolServices() { KvSetSymbolServices(this); }
    ~FakeSymbolServices() override { KvSetSymbolServices(nullptr); }

    // A definition with its base point; cached unless told it must be loaded.
    Entry& Add(const CString& library, WORD number, bool cached = true, double baseX = 0, double baseY = 0)
    {
        auto& e = m_byNumber[{Key(library), number}];
        // Registering the same key again destroys the earlier entry, so references and results
        // taken from it become invalid. Other entries stay where they are, since the map holds
        // them by pointer.
        e = std::make_unique<Entry>();
        e->library = library;
        e->cached = cached;
        SymHeader h{};
        // Defaults come first because they fill the whole header; the base point is then set over
        // them before the header is written out as bytes.
        CSymHeaderImage::Defaults(h);
        h.symbolValues[0] = baseX;
        h.symbolValues[1] = baseY;
        CSymHeaderImage::Write(h, e->header);
        return *e;
    }
    Entry& AddNamed(const CString& name, int kind, bool cached = true)
    {
        auto& e = m_byName[{Key(name), kind}];
        e = std::make_unique<Entry>();
        e->cached = cached;
        return *e;
    }

    bool FindCachedSymbol(const CString& library, WORD number, KvCachedSymbol& out) override
    {
        auto it = m_byNumber.find({Key(library), number});
        // An entry not yet loaded is reported just like an unknown one, which sends the caller to
        // LoadSymbol.
        return it != m_byNumber.end() && it->second->cached && Fill(*it->second, out);
    }
    bool LoadSymbol(const CString& library, WORD number, KvCachedSymbol& out) override
    {
        // Counted before the lookup, so failed loads and loads of an already cached entry count
        // too.
        ++loads;
        auto it = m_byNumber.find({Key(library), number});
        if (it == m_byNumber.end())
            return false;
        // From here on FindCachedSymbol succeeds for this entry, so a caller that looks there
        // first adds no further load.
        it->second->cached = true;
        return Fill(*it->second, out);
    }
    bool FindSymbolByName(const CString& name, int kind, KvCachedSymbol& out) override
    {
        auto it = m_byName.find({Key(name), kind});
        return it != m_byName.end() && it->second->cached && Fill(*it->second, out);
    }
    bool LoadSymbolByName(const CString& name, int kind, KvCachedSymbol& out) override
    {
        ++loads;
        auto it = m_byName.find({Key(name), kind});
        if (it == m_byName.end())
            return false;
        it->second->cached = true;
        return Fill(*it->second, out);
    }
    bool GetSymbolPaletteText(CString& text) override
    {
        // With no palette set, the caller's text is left untouched.
        if (palette.IsEmpty())
            return false;
        text = palette;
        return true;
    }

    int loads = 0;
    CString palette;

private:
    // Hands out pointers to the entry's own list and header; they last until the entry is replaced
    // or the fake is destroyed. The result is always true so that lookups can end in this call.
    static bool Fill(Entry& e, KvCachedSymbol& out)
    {
        out.entities = e.list.get();
        out.header232 = e.header;
        out.libraryPath = e.library;
        return true;
    }
    // Keyed by std::wstring: a pair of CStrings would compare their pointers.
    static std::wstring Key(const CString& s) { return std::wstring(s.GetString()); }
    std::map<std::pair<std::wstring, WORD>, std::unique_ptr<Entry>> m_byNumber;
    std::map<std::pair<std::wstring, int>, std::unique_ptr<Entry>> m_byName;
};
