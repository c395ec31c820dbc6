// The resource-script parser.
#include "fuzz/FuzzTarget.h"

#include "platform/core/rc/RcScript.h"

#include <string_view>

// Parses the input in memory under a fixed file name, ignoring the result and any error.
KV_FUZZ_TARGET(rcscript)
{
    kvrc::Script script;
    kvrc::Error error;
    kvrc::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.rc", script, &error);
    return 0;
}
