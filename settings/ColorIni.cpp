/*
 * Turns numbered sections of a profile file into a vector of name and colour pairs, and back. The
 * position in the vector is the section number, so the order of the entries survives a save and a
 * later read. Both directions build the section name with the same helper.
 */
#include "settings/ColorIni.h"

#include "platform/core/files/DeferredWrites.h"
#include "platform/core/files/PrivateProfile.h"
#include "settings/IniFileUpdate.h"

namespace {

CString ColorSection(int index)
{
    CString section;
    section.Format(L"COLOR_%d", index);
    return section;
}

}  // namespace

std::vector<ColorEntry> ReadColorTable(const CString& path)
{
    CDeferredWrites held;  // the file is read once
    std::vector<ColorEntry> entries;
    for (int i = 0;; ++i) {
        const CString section = ColorSection(i);
        wchar_t name[1024] = {};
        GetPrivateProfileString(section, L"NAME", L"", name, 1024, path);
        // A gap in the numbering ends the table: with COLOR_0, COLOR_1 and COLOR_3 present, two
        // entries come back.
        if (name[0] == L'\0')
            break;
        entries.push_back(
            ColorEntry{CString(name), static_cast<COLORREF>(GetPrivateProfileInt(section, L"COLOR", 0, path))});
    }
    return entries;
}

BOOL SaveColorTable(const CString& path, const std::vector<ColorEntry>& entries)
{
    CIniFileUpdate update(path, true);
    for (size_t i = 0; i < entries.size(); ++i) {
        const CString section = ColorSection(static_cast<int>(i));
        update.Write(section, L"NAME", entries[i].name);
        update.WriteInt(section, L"COLOR", static_cast<int>(entries[i].color));
    }
    return update.Commit();
}
