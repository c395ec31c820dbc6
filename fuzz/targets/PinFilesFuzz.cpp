// The pin files a user may be handed: MasterPin.dat, a drawing's csr side
// file and the parts catalogue in each of its five layouts.
#include "fuzz/FuzzTarget.h"

#include "devices/pins/PartsCatalogue.h"
#include "devices/pins/PinData.h"

#include <string>

KV_FUZZ_TARGET(pin_files)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (int kind = 0; kind < kPartsKinds; ++kind) {
        CObList parts;
        DecodePartsFile(static_cast<PartsFileKind>(kind), bytes, parts);
        DeleteCatalogueList(parts);
    }
    const std::wstring master = KvFuzzWriteInput(data, size, "MasterPin.dat");
    CPinMasterList list;
    list.LoadFile(master.c_str());
    // What was read writes back and reads again.
    list.SaveFile(master.c_str());
    CPinMasterList back;
    back.LoadFile(master.c_str());

    const std::wstring csr = KvFuzzWriteInput(data, size, "X.csr");
    CPinData pins;
    pins.ReadCsrFile((csr.substr(0, csr.size() - 3) + L"ZMW").c_str());
    pins.MergeCoilPins(CObList());
    return 0;
}
