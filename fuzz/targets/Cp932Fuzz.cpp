// The CP932 decoder and its way back.
#include "fuzz/FuzzTarget.h"

#include "platform/core/CodePage.h"

#include <string_view>

KV_FUZZ_TARGET(cp932)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring wide = Cp932ToWide(bytes);
    (void)WideToCp932(wide);
    (void)Utf8ToWide(bytes);
    return 0;
}
