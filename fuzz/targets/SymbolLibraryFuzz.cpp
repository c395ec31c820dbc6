// A symbol library handed to the library maintenance dialogs: its names
// by either encoding, its capacity type and every symbol read through the
// file libraries, as the optimisation and the editor read them.
#include "fuzz/FuzzTarget.h"

#include "fileformats/kvfile/SymbolHeader.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/ObList.h"
#include "platform/core/files/File.h"
#include "symbols/OptimizeSymbolDlg.h"
#include "symbols/SymbolLibraryIndex.h"

KV_FUZZ_TARGET(symbol_library)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "INPUT.STL");
    const CString library(path.c_str());
    KvSymbolNameMap names;
    ReadLibrarySymbolNames(library, false, names, nullptr);
    ReadLibrarySymbolNames(library, true, names, nullptr);
    const int type = COptimizeSymbolDlg::ReadCapacityType(library);
    if (type < 0 || type > 2)
        __builtin_trap();
    CFile file;
    if (!file.Open(library, CFile::modeRead | CFile::shareDenyNone))
        return 0;
    CSymbolLibraryIndex index;
    if (index.Read(file, false))
        for (int n = 1; n <= CSymbolLibraryIndex::kHighestNumber; ++n) {
            CString name;
            if (index.Exists(n))
                index.ReadName(file, n, name);
        }
    for (short n = 1; n <= 16; ++n) {
        CObList list;
        CDLL_Rawfile rw(&list);
        SymbolHeader header{};
        SymHeader info{};
        UINT count = 0;
        rw.OpenedSymDataRead(file, &header, n, count, &info, 0);
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
    }
    return 0;
}
