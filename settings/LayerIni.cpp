/*
 * Builds, reads and writes the layer table as 256 CLayerTable records, one per section of a
 * profile file whose name is a string resource. A load makes new records from the file; a save
 * writes a missing file in one piece and updates an existing one key by key. CLayerTableFileState
 * sits above the save and compares a text image of the table with the last one known to be on
 * file, so an unchanged table costs no write.
 */
#include "settings/LayerIni.h"

#include "platform/core/CodePage.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/DeferredWrites.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "settings/IniFileUpdate.h"
#include "settings/LayerTable.h"

#include <string>

namespace {

constexpr UINT IDS_LAYER_INI = 25082;
constexpr UINT IDS_COLOR_INI = 25083;
constexpr UINT IDS_FIRST_LAYER_NAME = 24183;

CString ProgramFileOfString(UINT id)
{
    CString name;
    name.LoadString(id);
    CString path;
    path.Format(L"%s\\%s", static_cast<const wchar_t*>(KvProgramFolder()), static_cast<const wchar_t*>(name));
    return path;
}

// Layer 7 gives LAYER_007. The load and both ways of saving build the name here, so they agree on
// the section.
CString LayerSection(int layer)
{
    CString section;
    section.Format(L"LAYER_%03d", layer);
    return section;
}

// COLORREF values run 0x00BBGGRR, so 0x800000 is dark blue and 0x000080 dark red. Entries 7 to 9
// repeat 1 to 3.
constexpr COLORREF kDefaultLayerColors[10] = {0x000000, 0x800000, 0x008000, 0x000080, 0x808000,
                                              0x008080, 0x800080, 0x800000, 0x008000, 0x000080};

}  // namespace

CString GetLayerIniPath() { return ProgramFileOfString(IDS_LAYER_INI); }
CString GetColorIniPath() { return ProgramFileOfString(IDS_COLOR_INI); }

void LoadLayerTableFile(const CString& path, CObList& layers)
{
    CDeferredWrites held;  // the file is read once for all 1024 values
    for (int n = 0; n < 256; ++n) {
        const CString section = LayerSection(n);
        wchar_t name[1024] = {};
        GetPrivateProfileString(section, L"NAME", L"", name, 1024, path);
        auto* layer = new CLayerTable(static_cast<WORD>(n), name);
        layer->SetColor(static_cast<COLORREF>(GetPrivateProfileInt(section, L"COLOR", 0, path)));
        layer->SetStyle(static_cast<int>(GetPrivateProfileInt(section, L"STYLE", 0, path)));
        layer->SetWidth(static_cast<int>(GetPrivateProfileInt(section, L"WIDTH", 0, path)));
        layers.AddTail(layer);
    }
}

namespace {

// The lines a value-by-value write of the table into an empty file gives,
// in the same code page (UTF-16 once a name needs it).
bool WriteNewLayerTableFile(const CString& path, const CObList& layers)
{
    std::wstring text;
    for (POSITION pos = layers.GetHeadPosition(); pos != nullptr;) {
        const auto* layer = static_cast<const CLayerTable*>(layers.GetNext(pos));
        // Numbers go through int as in the WriteInt calls of SaveLayerTableFile, so both ways of
        // saving give the same digits.
        text += L"[" + std::wstring(LayerSection(layer->GetLayerNo()).GetString()) + L"]\r\nNAME=" +
                layer->GetName().GetString() + L"\r\nCOLOR=" + std::to_wstring(static_cast<int>(layer->GetColor())) +
                L"\r\nSTYLE=" + std::to_wstring(static_cast<int>(layer->GetStyle())) + L"\r\nWIDTH=" +
                std::to_wstring(static_cast<int>(layer->GetWidth())) + L"\r\n";
    }
    bool lost = false;
    std::string bytes = WideToCp932(text, &lost);
    if (lost) {
        // The byte-order mark of little-endian UTF-16; each unit then follows low byte first, so
        // U+3042 becomes 42 30.
        bytes.assign("\xFF\xFE", 2);
        for (char16_t u : WideToUtf16(text)) {
            bytes += static_cast<char>(u & 0xFF);
            bytes += static_cast<char>(u >> 8);
        }
    }
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size());
}

}  // namespace

BOOL SaveLayerTableFile(const CString& path, const CObList& layers)
{
    if (layers.IsEmpty())
        return TRUE;
    // A first start writes the whole table: one piece instead of 1,024 values.
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES)
        return WriteNewLayerTableFile(path, layers) ? TRUE : FALSE;
    CIniFileUpdate update(path, false);
    for (POSITION pos = layers.GetHeadPosition(); pos != nullptr;) {
        const auto* layer = static_cast<const CLayerTable*>(layers.GetNext(pos));
        const CString section = LayerSection(layer->GetLayerNo());
        update.Write(section, L"NAME", layer->GetName());
        update.WriteInt(section, L"COLOR", static_cast<int>(layer->GetColor()));
        update.WriteInt(section, L"STYLE", layer->GetStyle());
        update.WriteInt(section, L"WIDTH", layer->GetWidth());
    }
    return update.Commit();
}

// Joins the stored fields with 0x1F and ends each record with 0x1E: layer 3 named A with colour
// 255, style 1 and width 2 gives 3, A, 255, 1, 2. The switches are left out because they are not
// stored, so flipping one causes no write.
std::wstring CLayerTableFileState::Image(const CObList& layers)
{
    std::wstring image;
    for (POSITION pos = layers.GetHeadPosition(); pos != nullptr;) {
        const auto* layer = static_cast<const CLayerTable*>(layers.GetNext(pos));
        image += std::to_wstring(layer->GetLayerNo()) + L'\x1f' + layer->GetName().GetString() + L'\x1f' +
                 std::to_wstring(layer->GetColor()) + L'\x1f' + std::to_wstring(layer->GetStyle()) + L'\x1f' +
                 std::to_wstring(layer->GetWidth()) + L'\x1e';
    }
    return image;
}

// Call this after a load; without it the first Save cannot compare and writes the table.
void CLayerTableFileState::Known(const CObList& layers)
{
    m_onFile = Image(layers);
    m_known = true;
}

BOOL CLayerTableFileState::Save(const CString& path, const CObList& layers)
{
    std::wstring image = Image(layers);
    // The file must also still exist, so a deleted one is written again even when the table is
    // unchanged.
    if (m_known && image == m_onFile && GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES)
        return TRUE;
    if (!SaveLayerTableFile(path, layers))
        return FALSE;
    // Set only after a successful write, so a failed save is tried again at the next call.
    m_onFile = std::move(image);
    m_known = true;
    return TRUE;
}

void MakeDefaultLayerTable(CObList& layers)
{
    for (int n = 0; n < 256; ++n) {
        CString name;
        // Layer 9 takes string 24192. Later layers keep the empty name and the record's initial
        // colour 0.
        if (n < 10)
            name.LoadString(IDS_FIRST_LAYER_NAME + static_cast<UINT>(n));
        auto* layer = new CLayerTable(static_cast<WORD>(n), name);
        if (n < 10)
            layer->SetColor(kDefaultLayerColors[n]);
        layers.AddTail(layer);
    }
}
