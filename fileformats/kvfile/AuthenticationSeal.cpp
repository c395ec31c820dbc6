#include "fileformats/kvfile/AuthenticationSeal.h"

#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/files/StdioFile.h"

namespace {

constexpr int kSealTextLength = 16;
const wchar_t* const kHexDigits = L"0123456789ABCDEF";

// The installation INIs (in the Windows folder) and the product INIs (below
// the folder the installation INI names) of the main and light installations.
struct Installation {
    const wchar_t* installIni;
    const wchar_t* productIni;
};
constexpr Installation kMainInstallation = {L"ZUDODO40.INI", L"Korvane\\Korvane.ini"};
constexpr Installation kLightInstallation = {L"ZUDodoLt.INI", L"korvanelt\\korvane.ini"};

CString WithSeparator(CString folder)
{
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] != L'\\' && folder[folder.GetLength() - 1] != L'/')
        folder += L'\\';
    return folder;
}

// The product INI of the installation in use, empty when the installation
// INI names no installation folder.
CString ProductIni()
{
    const CString program = KvProgramFolder();
    // The main installation's program is kept under this name.
    const bool main = PathFileExists(WithSeparator(program) + L"Dizu.exe") != FALSE;
    const Installation& inst = main ? kMainInstallation : kLightInstallation;
    const CString installIni = WithSeparator(KvWindowsFolder()) + inst.installIni;
    CString source = KvGetPrivateProfileString(L"SourceDir", L"Path", L"", installIni);
    if (source.GetLength() > 520)
        source = source.Left(520);
    if (source.IsEmpty())
        return CString();
    return WithSeparator(source) + inst.productIni;
}

bool IsAsciiAlnum(unsigned value)
{
    return (value >= '0' && value <= '9') || (value >= 'A' && value <= 'Z') || (value >= 'a' && value <= 'z');
}

}  // namespace

CString SealTextOf(const ZbnHeader& header)
{
    CString text;
    text.Format(L"%s%s", header.authenticationCode, header.authenticationId);
    return text;
}

CString DisplayIdOf(const CString& sealText, const CString& key)
{
    if (sealText.GetLength() != kSealTextLength || key.GetLength() < kSealTextLength)
        return CString();
    // Two check values from the seal text: a weighted sum and a running mix.
    unsigned weighted = 0;
    unsigned mixed = 0x5A;
    for (int i = 0; i < kSealTextLength; ++i) {
        const unsigned unit = static_cast<unsigned>(sealText[i]) & 0xFFFF;
        weighted += unit * static_cast<unsigned>(i + 1);
        mixed = ((mixed << 1) | (mixed >> 7)) & 0xFF;
        mixed ^= unit & 0xFF;
    }
    const unsigned check[2] = {weighted & 15, (mixed ^ (mixed >> 4)) & 15};
    wchar_t pieces[kSealTextLength];
    for (int i = 0; i < kSealTextLength; ++i) {
        const unsigned shift = check[i % 2] * 7 + (static_cast<unsigned>(key[i]) & 0x7F);
        unsigned c = ((static_cast<unsigned>(sealText[i]) & 0x7F) + shift) & 0x7F;
        while (!IsAsciiAlnum(c))
            c = (c + 1) & 0x7F;
        pieces[i] = static_cast<wchar_t>(c);
    }
    CString id;
    id.Append(CString(pieces, 6));
    id.AppendChar(kHexDigits[check[0]]);
    id.Append(CString(pieces + 6, 4));
    id.AppendChar(kHexDigits[check[1]]);
    id.Append(CString(pieces + 10, 6));
    return id;
}

bool IsSealChar(wchar_t unit)
{
    return IsAsciiAlnum(static_cast<unsigned>(unit));
}

bool IsSealBlock(const BYTE* seal)
{
    const unsigned number = static_cast<unsigned>(seal[8]) | (static_cast<unsigned>(seal[9]) << 8);
    return seal[0] == 0xF0 && IsSealChar(seal[6]) && IsSealChar(seal[7]) && number < 10000;
}

CString AtcListPath()
{
    const CString product = ProductIni();
    CString folder;
    if (!product.IsEmpty())
        folder = KvGetPrivateProfileString(L"SystemDir", L"ATC_PATH", L"", product);
    if (folder.IsEmpty())
        folder = KvProgramFolder();
    return WithSeparator(folder) + L"ATC.txt";
}

// The key of the display ID: an installation may set its own in the
// product INI, so the key is not only a value every copy of the program
// carries in clear; the built-in one stays the default.
CString SealKey()
{
    const CString product = ProductIni();
    if (!product.IsEmpty()) {
        const CString key = KvGetPrivateProfileString(L"SystemDir", L"ATC_KEY", L"", product);
        if (key.GetLength() == kSealTextLength)
            return key;
    }
    return kDefaultSealKey;
}

bool FindAuthenticator(const wchar_t* listPath, const CString& displayId, CString& name)
{
    // An empty ID would begin every line.
    if (displayId.IsEmpty())
        return false;
    CStdioFile file;
    if (!file.Open(listPath, CFile::modeRead | CFile::shareDenyNone | CFile::typeText))
        return false;
    const int length = displayId.GetLength();
    CString line;
    while (file.ReadString(line)) {
        if (line.GetLength() > length && line.Left(length) == displayId) {
            name = line.Mid(length + 1);
            return true;
        }
    }
    return false;
}
