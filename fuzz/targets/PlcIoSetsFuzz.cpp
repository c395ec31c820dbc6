// The named address settings (ioadr.dat) and I/O units (iounit.dat): a
// file the check passes is listed, written back as the list dialogs do,
// and must then pass again with the same names.
#include "fuzz/FuzzTarget.h"

#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "plc/IONamedSets.h"
#include "settings/NamedSetFileRewrite.h"

#include <cstdlib>
#include <fstream>
#include <vector>

namespace {

// Puts the input in place of the named-set file of one kind, loads the sets it lists, saves them
// through a rewrite and checks the names that come back. Address sets and unit sets take the same
// path but use different load and save calls. The file's path depends only on the kind, so a run
// that returns deletes its file first and leaves nothing for the next input.
std::vector<CString> ListedNames(NamedSetKind kind)
{
    CStringArray names;
    if (kind == NamedSetKind::Unit)
        GetUnitSetNames(names);
    else
        GetAddressSetNames(names);
    return std::vector<CString>(names.GetData(), names.GetData() + names.GetSize());
}

void RoundTrip(NamedSetKind kind, const std::uint8_t* data, std::size_t size)
{
    const CString path = GetNamedSetFilePath(kind);
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the check below reads it.
    std::ofstream(KvNativePath(path), std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                              static_cast<std::streamsize>(size));
    if (!KvIOSetFileIsSound(kind)) {
        DeleteFile(path);
        return;
    }
    const std::vector<CString> names = ListedNames(kind);
    std::vector<CAddressSet> sets(names.size());
    std::vector<CStringArray> templates(names.size());
    std::vector<int> types(names.size()), quantities(names.size());
    std::vector<CString> makers(names.size());
    // Stays true for address sets. For units it records whether the load succeeded, and a unit
    // that failed is neither saved nor expected back.
    std::vector<bool> offered(names.size(), true);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (kind == NamedSetKind::Unit) {
            wchar_t maker[1024] = {};
            offered[i] = LoadUnitSet(names[i], types[i], maker, quantities[i], templates[i]) != FALSE;
            makers[i] = maker;
        } else {
            KvLoadAddressSet(names[i], sets[i]);
        }
    }
    {
        // The saves come between construction and Commit, and the scope destroys the rewrite
        // before the file is checked and listed again.
        CNamedSetFileRewrite rewrite(kind);
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (kind == NamedSetKind::Unit) {
                if (offered[i])
                    SaveUnitSet(names[i], types[i], makers[i], quantities[i], templates[i], FALSE);
            } else {
                KvSaveAddressSet(names[i], sets[i], FALSE);
            }
        }
        rewrite.Commit();
    }
    if (!KvIOSetFileIsSound(kind))
        std::abort();
    std::vector<CString> expected;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (offered[i])
            expected.push_back(names[i]);
    // Order counts: with names A, B, C and B not loaded, the file must now list A, C.
    if (ListedNames(kind) != expected)
        std::abort();
    DeleteFile(path);
}

}  // namespace

KV_FUZZ_TARGET(plc_io_sets)
{
    KvFuzzInitialise();
    RoundTrip(NamedSetKind::Address, data, size);
    RoundTrip(NamedSetKind::Unit, data, size);
    return 0;
}
