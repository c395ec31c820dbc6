/*
 * Reads the default text font and the 256 layer colours from INI files, and supplies the
 * low-byte-first encoders that put record data into the page buffer. The Put methods take the
 * caller's cursor by reference, grow the buffer through Reserve and leave the cursor just past
 * what they wrote. LayerColorSet must run before record heads are encoded, because PutHead looks
 * colours up in m_LayerColor, which is all zero until then. Layers count from 1 in a record but
 * from 0 in the encoded byte and the colour table.
 */
#include "fileformats/rawfile/FileRW.h"

#include "platform/core/CodePage.h"
#include "platform/core/LibraryText.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/PrivateProfile.h"
#include "resources/ids/rawfile.h"

#include <cstring>
#include <mutex>

CFileRW::CFileRW() = default;
CFileRW::~CFileRW() = default;

// The product and layer INIs named by the installation INI of the Windows
// folder, else by the light installation's; false when neither names a path.
bool CFileRW::FindIniFiles(CString& productIni, CString& layerIni) const
{
    const CString folder = KvWindowsFolder();
    const struct {
        const wchar_t* install;
        const wchar_t* product;
        const wchar_t* layer;
    } kinds[] = {{kInstallIni, kProductIni, kLayerIni}, {kLightInstallIni, kLightProductIni, kLightLayerIni}};
    for (const auto& kind : kinds) {
        const CString ini = folder + L"\\" + kind.install;
        wchar_t path[257] = {};
        GetPrivateProfileString(L"SourceDir", L"Path", L"", path, 257, ini);
        // Only the setting is tested, not whether the INIs exist. When neither kind has a path,
        // both output strings stay as the caller passed them.
        if (path[0] != 0) {
            // The stored path already ends with its separator.
            productIni = CString(path) + kind.product;
            layerIni = CString(path) + kind.layer;
            return true;
        }
    }
    return false;
}

void CFileRW::DefaultFontSet()
{
    wchar_t name[30] = {};
    char charSet = 0;
    GetFontInfo(name, charSet);
    m_FaceName = name;
    m_CharSet = static_cast<BYTE>(charSet);
}

void CFileRW::GetFontInfo(wchar_t* name, char& charSet)
{
    CString productIni, layerIni;
    std::wstring face;
    int set = 128;
    if (FindIniFiles(productIni, layerIni)) {
        wchar_t buffer[30] = {};
        GetPrivateProfileString(L"screen", L"TextFont", kDefaultFace, buffer, 30, productIni);
        face = buffer;
        set = static_cast<BYTE>(GetPrivateProfileInt(L"screen", L"TextCharSet", 128, productIni));
    }
    // An empty face also discards the character set read with it, so a set is never paired with a
    // face it was not configured for.
    if (face.empty()) {
        face = kDefaultFace;
        set = 128;
    }
    std::wcsncpy(name, face.c_str(), 29);
    // wcsncpy adds no terminator when the face has 29 or more characters.
    name[29] = 0;
    charSet = static_cast<char>(set);
}

namespace {

// The colours as last read from a layer INI, while it stays unchanged: a
// page write asks for them, and they are 256 keys of the file.
struct KeptLayerColours {
    // Guards the fields below, which all writers in the process share.
    std::mutex lock;
    bool valid = false;
    CString ini;
    KvProfileStamp stamp;
    unsigned long colours[256] = {};
};
KeptLayerColours& Kept()
{
    static KeptLayerColours kept;
    return kept;
}

}  // namespace

void CFileRW::LayerColorSet()
{
    for (auto& colour : m_LayerColor)
        colour = 0;
    CString productIni, layerIni;
    if (!FindIniFiles(productIni, layerIni))
        return;
    KvProfileStamp stamp;
    // The stamp is taken before the keys are read, so a change during the read leaves an older
    // stamp in the cache. Without a settled stamp the cache is neither used nor filled.
    const bool settled = KvSettledProfileStamp(layerIni, stamp);
    KeptLayerColours& kept = Kept();
    if (settled) {
        std::lock_guard<std::mutex> hold(kept.lock);
        if (kept.valid && kept.ini == layerIni && kept.stamp == stamp) {
            std::memcpy(m_LayerColor, kept.colours, sizeof m_LayerColor);
            return;
        }
    }
    for (int i = 0; i < 256; ++i) {
        CString key;
        // Two digits is a minimum width: 7 gives RGB07, 100 gives RGB100.
        key.Format(L"RGB%02d", i);
        unsigned long colour = GetPrivateProfileInt(L"COLOR", key, 0, layerIni);
        // White would vanish on the paper; it is drawn black.
        if (colour == 0xFFFFFF)
            colour = 0;
        m_LayerColor[i] = colour;
    }
    if (settled) {
        std::lock_guard<std::mutex> hold(kept.lock);
        kept.valid = true;
        kept.ini = layerIni;
        kept.stamp = stamp;
        std::memcpy(kept.colours, m_LayerColor, sizeof m_LayerColor);
    }
}

unsigned long CFileRW::GetColorFromLayer(unsigned index) const
{
    return index < 256 ? m_LayerColor[index] : 0;
}

void CFileRW::ResetBuffer()
{
    // The cursor belongs to the caller and must restart at 0 too; with an old one, Reserve would
    // fill the gap before it with zeros.
    m_Buffer.clear();
    m_WrittenCount = 0;
    m_LastError.Empty();
}

// The returned pointer holds only until the next call, since growing may move the buffer.
BYTE* CFileRW::Reserve(int p, int n)
{
    const std::size_t end = static_cast<std::size_t>(p) + static_cast<std::size_t>(n);
    if (m_Buffer.size() < end)
        m_Buffer.resize(end, 0);
    return m_Buffer.data() + p;
}

void CFileRW::PutZeros(int& p, int n)
{
    std::memset(Reserve(p, n), 0, static_cast<std::size_t>(n));
    p += n;
}

void CFileRW::PutByte(int& p, int value)
{
    *Reserve(p, 1) = static_cast<BYTE>(value);
    p += 1;
}

void CFileRW::PutU16(int& p, int value)
{
    BYTE* b = Reserve(p, 2);
    b[0] = static_cast<BYTE>(value);
    b[1] = static_cast<BYTE>(value >> 8);
    p += 2;
}

void CFileRW::PutU32(int& p, std::uint32_t value)
{
    BYTE* b = Reserve(p, 4);
    for (int i = 0; i < 4; ++i)
        b[i] = static_cast<BYTE>(value >> (8 * i));
    p += 4;
}

void CFileRW::PutDouble(int& p, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, 8);
    BYTE* b = Reserve(p, 8);
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<BYTE>(bits >> (8 * i));
    p += 8;
}

void CFileRW::PutPoints(int& p, const double* points, int count)
{
    // A null array still takes up its full 16 bytes per point, as zeros.
    for (int i = 0; i < 2 * count; ++i)
        PutDouble(p, points ? points[i] : 0.0);
}

void CFileRW::PutUtf16(int& p, const std::u16string& units)
{
    for (char16_t u : units)
        PutU16(p, u);
}

// The text's UTF-16 units cut at the field's width, never inside a
// surrogate pair, and zero-padded.
void CFileRW::PutFixedUtf16(int& p, const std::wstring& text, int width)
{
    std::u16string units = WideToUtf16(text);
    // Width is in bytes: 8 keeps four units of "ABCDE", with no terminating zero.
    std::size_t keep = std::min<std::size_t>(units.size(), static_cast<std::size_t>(width / 2));
    if (keep > 0 && keep < units.size() && units[keep - 1] >= 0xD800 && units[keep - 1] < 0xDC00)
        --keep;
    units.resize(keep);
    const int start = p;
    PutUtf16(p, units);
    PutZeros(p, width - (p - start));
}

void CFileRW::PutCheck(int start, int& p)
{
    // The sum covers the bytes from start up to the cursor, not the check byte itself.
    PutByte(p, GetDataSumcheck(m_Buffer.data() + start, p - start));
}

void CFileRW::PutHead(int& p, int type, int style, int attr, unsigned layer)
{
    PutByte(p, type);
    PutByte(p, style);
    PutByte(p, attr);
    PutByte(p, LayerDataSet(layer));
    PutByte(p, 1);
    PutByte(p, 0);
    PutU32(p, static_cast<std::uint32_t>(GetColorFromLayer(layer - 1)));
}

void CFileRW::CommonDataSet(entity* record, int& p)
{
    // Repairs a local copy, so layer 257 is written as 1 while the record keeps 257; DataAid
    // changes the record itself.
    unsigned layer = record->layer;
    if (layer == 0 || layer > 256)
        layer = 1;
    PutHead(p, record->type, record->style, record->attr, layer);
}

void CFileRW::DataAid(simple* record)
{
    if (record->layer == 0 || record->layer > 256)
        record->layer = 1;
}

unsigned char CFileRW::GetDataSumcheck(const unsigned char* data, int length) const
{
    unsigned sum = 0;
    for (int i = 0; i < length; ++i)
        sum += data[i];
    // Keeps the sum modulo 256: bytes 200 and 100 give 44.
    return static_cast<unsigned char>(sum);
}

unsigned char CFileRW::LayerDataSet(unsigned layer) const
{
    return static_cast<unsigned char>(layer - 1);
}

void CFileRW::ExtraDataSet(simple*, unsigned char* buffer, int n)
{
    if (buffer && n > 0)
        std::memset(buffer, 0, static_cast<std::size_t>(n));
}

unsigned char CFileRW::LstandEtcDataSet(short style, short etc) const
{
    // Style goes in the high four bits, etc in the low four: style 3 with etc 18 gives 48 + 2 =
    // 50.
    return static_cast<unsigned char>((style * 16 + (etc & 15)) & 255);
}

int CFileRW::Refuse(const entity* record, const wchar_t* why)
{
    m_LastError = KvLibraryFormat(L"Rawfile", IDS_RAWFILE_RECORD_REFUSED, static_cast<int>(record->type), why);
    // Returning 0 lets an encoder pass the refusal straight on as its own result.
    return 0;
}
