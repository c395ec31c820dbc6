// The connector files a user may be handed: a connector list beside a
// drawing in each of its four layouts, and the connector-type file.
#include "fuzz/FuzzTarget.h"

#include "devices/connectors/ConnectorFiles.h"

#include <string>

KV_FUZZ_TARGET(connector_files)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    for (ConnectorListKind kind : {kListCP3, kListCP2, kListCPF, kListCPN}) {
        CObList list;
        DecodeConnectorList(bytes, kind, list);
        // What was read writes back and reads again whole.
        const std::string again = EncodeConnectorList(list);
        CObList back;
        DecodeConnectorList(again, kListCP3, back);
        FreeConnectorRecords<CConnector>(back);
        FreeConnectorRecords<CConnector>(list);
    }
    const std::wstring path = KvFuzzWriteInput(data, size, "connector.sp2");
    const std::wstring folder = path.substr(0, path.find_last_of(L"/\\"));
    CObList specs;
    CString sp2;
    ReadConnectorSpecs(folder.c_str(), specs, sp2);
    FreeConnectorRecords<CConnector_Spec2>(specs);
    return 0;
}
