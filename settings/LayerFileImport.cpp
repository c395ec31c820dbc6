/*
 * Recognises two layouts of layer files and copies chosen fields from them into layer records. The
 * result of DetectLayerFileLayout decides which of the two import functions fits the file. Keys
 * are built from a layer's own number, so the order of the records in the list does not matter.
 */
#include "settings/LayerFileImport.h"

#include "platform/core/files/PrivateProfile.h"
#include "settings/LayerTable.h"

namespace {

CString Key(const wchar_t* pattern, int n)
{
    CString key;
    key.Format(pattern, n);
    return key;
}

// A null pattern means that the fixed name beside it is used, so one loop serves both layouts. For
// n = 7 the current layout is asked for COLOR in LAYER_007, the older one for RGB07 in COLOR. The
// first empty value ends the search.
bool AllPresent(const CString& iniPath, const wchar_t* sectionPattern, const wchar_t* section,
                const wchar_t* keyPattern, const wchar_t* key)
{
    for (int n = 0; n < 256; ++n) {
        const CString s = sectionPattern ? Key(sectionPattern, n) : CString(section);
        const CString k = keyPattern ? Key(keyPattern, n) : CString(key);
        if (KvGetPrivateProfileString(s, k, L"", iniPath).IsEmpty())
            return false;
    }
    return true;
}

}  // namespace

int DetectLayerFileLayout(const CString& iniPath)
{
    // Tested first, so a file that satisfies both layouts counts as the current one.
    if (AllPresent(iniPath, L"LAYER_%03d", nullptr, nullptr, L"COLOR"))
        return 1;
    if (AllPresent(iniPath, nullptr, L"COLOR", L"RGB%02d", nullptr))
        return 2;
    return 0;
}

void ImportLayerTable(CObList& layers, const CString& iniPath, BOOL name, BOOL color, BOOL width, BOOL style)
{
    for (POSITION pos = layers.GetHeadPosition(); pos;) {
        auto* layer = static_cast<CLayerTable*>(layers.GetNext(pos));
        const CString section = Key(L"LAYER_%03d", layer->GetLayerNo());
        if (name)
            layer->SetName(KvGetPrivateProfileString(section, L"NAME", L"", iniPath).Left(1023));
        if (color)
            layer->SetColor(GetPrivateProfileInt(section, L"COLOR", 0, iniPath));
        if (width)
            layer->SetWidth(static_cast<int>(GetPrivateProfileInt(section, L"WIDTH", 0, iniPath)));
        if (style)
            layer->SetStyle(static_cast<int>(GetPrivateProfileInt(section, L"STYLE", 0, iniPath)));
    }
}

void ImportOldLayerTable(CObList& layers, const CString& iniPath, BOOL name, BOOL color, BOOL width)
{
    for (POSITION pos = layers.GetHeadPosition(); pos;) {
        auto* layer = static_cast<CLayerTable*>(layers.GetNext(pos));
        // The padding differs by key: layer 5 has NAME05, RGB05 and PEN_WIDTH005. Two digits are a
        // minimum, so layer 123 has NAME123.
        const int n = layer->GetLayerNo();
        if (name)
            layer->SetName(KvGetPrivateProfileString(L"LAYER", Key(L"NAME%02d", n), L"", iniPath).Left(1023));
        if (color)
            layer->SetColor(GetPrivateProfileInt(L"COLOR", Key(L"RGB%02d", n), 0, iniPath));
        if (width)
            layer->SetWidth(static_cast<int>(GetPrivateProfileInt(L"LAYER", Key(L"PEN_WIDTH%03d", n), 0, iniPath)));
    }
}
