/*
 * Loads sign-symbol libraries from .SSW files on demand and looks symbols up by library, kind and
 * code. LoadSignLibrary lists one CSignFile per name, and FindSignSymbol reaches it through
 * FindLibrary. The pointers handed out belong to this object and end with RemoveAll.
 */
#include "symbols/SignLibraries.h"

#include "fileformats/kvfile/SignSymHeader.h"
#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/entcore/Entity.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"
#include "symbols/SignFile.h"
#include "symbols/SignSym.h"
#include "symbols/SymbolLibraryIndex.h"

#include <vector>

CSignLibraries::~CSignLibraries() { RemoveAll(); }

void CSignLibraries::RemoveAll()
{
    while (!m_Files.IsEmpty())
        delete static_cast<CSignFile*>(m_Files.RemoveHead());
}

void CSignLibraries::LoadSignLibrary(const CString& folder, const CString& name)
{
    if (name.IsEmpty())
        return;
    POSITION pos = m_Files.GetHeadPosition();
    // A listed library is not read again, even an empty one. A file that could not be opened was
    // not listed, so the next call tries it again.
    while (pos)
        if (static_cast<CSignFile*>(m_Files.GetNext(pos))->m_strName.CompareNoCase(name) == 0)
            return;

    CFile file;
    if (!file.Open(folder + name + L".SSW", CFile::modeRead | CFile::shareDenyWrite))
        return;
    CObList scratch;
    CDLL_Rawfile rw(&scratch);
    if (rw.SymbolHeaderRead(file) != 2) {
        file.Close();
        return;
    }
    auto* library = new CSignFile(name);
    // Listed at once: a library whose index cannot be read stays empty.
    m_Files.AddTail(library);

    std::vector<BYTE> index(CSymbolLibraryIndex::kIndexSize);
    bool indexRead = false;
    // A thrown error and a short read end alike: indexRead stays false and the library remains
    // empty.
    try {
        const ULONGLONG at = static_cast<ULONGLONG>(rw.m_SymbolHeader.indexOffset);
        indexRead = file.Seek(static_cast<LONGLONG>(at), CFile::begin) == at &&
                    file.Read(index.data(), static_cast<UINT>(index.size())) == index.size();
    } catch (CException* e) {
        e->Delete();
    }
    if (indexRead) {
        for (int n = 1; n <= CSymbolLibraryIndex::kHighestNumber; ++n) {
            // Index entries are 3 bytes long, so number 5 is tested at byte 12; a first byte other
            // than 0 skips the number.
            if (index[static_cast<size_t>(3 * (n - 1))] != 0)
                continue;
            SymbolHeader header{};
            SignSymHeader sign{};
            UINT count = 0;
            const int ok = rw.OpenedSignSymDataRead(file, &header, static_cast<short>(n), count, &sign, 1);
            // Entities left in scratch by the read are not kept, and clearing the list stops them
            // piling up over the loop.
            POSITION p = scratch.GetHeadPosition();
            while (p)
                delete static_cast<CEntity*>(scratch.GetNext(p));
            scratch.RemoveAll();
            // Added in rising number order, so among equal symbols Find returns the lowest number.
            if (ok)
                library->m_Symbols.AddTail(new CSignSym(n, sign.tailByte, CString(sign.signCode)));
        }
    }
    file.Close();
}

const CSignFile* CSignLibraries::FindLibrary(const CString& name) const
{
    // Any letter case, as the load matched it: a header that spells the
    // name otherwise still finds the loaded library.
    POSITION pos = m_Files.GetHeadPosition();
    while (pos) {
        auto* f = static_cast<const CSignFile*>(m_Files.GetNext(pos));
        if (f->m_strName.CompareNoCase(name) == 0 && !f->m_Symbols.IsEmpty())
            return f;
    }
    return nullptr;
}

const CSignSym* CSignLibraries::FindSignSymbol(const CString& library, BYTE kind, const CString& signName) const
{
    const CSignFile* f = FindLibrary(library);
    return f ? f->Find(kind, signName) : nullptr;
}
