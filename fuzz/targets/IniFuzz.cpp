// Private INI files.
#include "fuzz/FuzzTarget.h"

#include "platform/core/files/PrivateProfile.h"

// Writes the input to disk as an INI file and walks it from sections to keys, reading each value
// both as text and as an integer.
KV_FUZZ_TARGET(ini)
{
    const std::wstring path = KvFuzzWriteInput(data, size, "fuzz.ini");
    const std::vector<CString> sections = KvGetPrivateProfileSections(path.c_str());
    // The two limits of 32 hold the walk to 1024 keys however large the input is.
    for (std::size_t i = 0; i < sections.size() && i < 32; ++i) {
        const std::vector<CString> keys = KvGetPrivateProfileKeys(sections[i].GetString(), path.c_str());
        for (std::size_t k = 0; k < keys.size() && k < 32; ++k) {
            (void)KvGetPrivateProfileString(sections[i].GetString(), keys[k].GetString(), L"", path.c_str());
            (void)GetPrivateProfileInt(sections[i].GetString(), keys[k].GetString(), 0, path.c_str());
        }
        wchar_t small[16];
        // The buffer takes 16 characters, so a longer section has to be cut to fit.
        GetPrivateProfileSection(sections[i].GetString(), small, 16, path.c_str());
    }
    wchar_t names[8];
    GetPrivateProfileSectionNames(names, 8, path.c_str());
    return 0;
}
