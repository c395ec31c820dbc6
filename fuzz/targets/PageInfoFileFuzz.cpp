// The page information file a user hands the import: decoded, split into
// lines and fields, and checked line by line.
#include "fuzz/FuzzTarget.h"

#include "exchange/PageInfoDialogs.h"

#include <string>

KV_FUZZ_TARGET(pageinfo_file)
{
    CString text;
    if (!KvDecodePageInfoBytes(std::string(reinterpret_cast<const char*>(data), size), text))
        return 0;
    KvPageInfoFile file;
    KvParsePageInfoText(text, file);
    return 0;
}
