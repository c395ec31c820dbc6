/*
 * Carries a chosen set of header settings from one drawing to the next through a file in the
 * program folder. Reading and writing both use a CDLL_Rawfile as coder between the header
 * structure and its byte image, and both set the same drawing type first so that the two
 * directions agree. Only the fields in CopyCarriedFields pass between the caller's header and the
 * coder's.
 */
#include "common/DrawingDefaults.h"

#include "common/AppShell.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"

#include <cstring>
#include <vector>

namespace {

CString DefaultsPath()
{
    CString path;
    path.Format(L"%s\\%s", static_cast<const wchar_t*>(KvAppShell().GetProgramFolder()), L"default.zhw");
    return path;
}

// Copying bytes also works for array members, which cannot be assigned; the single T makes both
// sides the same size.
template <typename T>
void CopyField(T& to, const T& from)
{
    std::memcpy(&to, &from, sizeof(T));
}

// The settings a drawing carries from one to the next, both ways.
void CopyCarriedFields(ZbnHeaderED& to, const ZbnHeaderED& from)
{
    // Both directions run through this list, so a setting added here is saved and restored alike.
    // Fields not listed, such as the page count, stay as the receiver had them.
    CopyField(to.dateForm, from.dateForm);
    CopyField(to.zeroSuppressTP, from.zeroSuppressTP);
    CopyField(to.zeroSuppressZP, from.zeroSuppressZP);
    CopyField(to.zeroSuppressOther, from.zeroSuppressOther);
    CopyField(to.signSymbolLibrary, from.signSymbolLibrary);
    CopyField(to.hidePunctuation, from.hidePunctuation);
    CopyField(to.powerLineExtension, from.powerLineExtension);
    CopyField(to.fbtWidth, from.fbtWidth);
    CopyField(to.fbaWidth, from.fbaWidth);
    CopyField(to.furtherWidth, from.furtherWidth);
    CopyField(to.processingMode, from.processingMode);
    CopyField(to.fallbackFormIE, from.fallbackFormIE);
    CopyField(to.formHC, from.formHC);
    CopyField(to.formFrom, from.formFrom);
    CopyField(to.formTo, from.formTo);
    CopyField(to.referenceDisplay, from.referenceDisplay);
    CopyField(to.addressFontFace, from.addressFontFace);
    CopyField(to.addressFontCharSet, from.addressFontCharSet);
    CopyField(to.twoPhaseNormalise, from.twoPhaseNormalise);
    CopyField(to.dsOption, from.dsOption);
    CopyField(to.proportionalAlign, from.proportionalAlign);
}

}  // namespace

int ReadDrawingDefaults(ZbnHeaderED& header)
{
    CFile file;
    if (!file.Open(DefaultsPath(), CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    std::vector<BYTE> image(CDLL_Rawfile::kHeaderImageSize);
    // When the read throws, got stays 0, so the size check below turns the image down.
    UINT got = 0;
    try {
        got = file.Read(image.data(), static_cast<UINT>(image.size()));
    } catch (CFileException* e) {
        e->Delete();
    }
    CDLL_Rawfile coder;
    coder.m_nDrawingType = kDrawingTypeV70;
    // A cut or damaged file is no set of defaults: the header stays as it
    // was, and the file still counts as found.
    if (got == image.size() && coder.ZbnHeaderRSet(image.data()))
        CopyCarriedFields(header, coder.m_ZbnHeader);
    return 1;
}

int WriteDrawingDefaults(const ZbnHeaderED& header)
{
    CDLL_Rawfile coder;
    coder.m_nDrawingType = kDrawingTypeV70;
    // Fields outside the carried set go into the image with the values the new coder holds.
    CopyCarriedFields(coder.m_ZbnHeader, header);
    std::vector<BYTE> image(CDLL_Rawfile::kHeaderImageSize);
    if (!coder.ZbnHeaderWSet(image.data()))
        return 0;
    return KvWriteFileAtomic(KvNativePath(DefaultsPath()), image.data(), image.size()) ? 1 : 0;
}

// The order is that of raw bytes, not of field values, and 0 means that every byte agrees, padding
// included. The result is reduced to -1, 0 or 1 because memcmp promises only a sign.
int CompareDrawingHeaders(const ZbnHeaderED& a, const ZbnHeaderED& b)
{
    const int c = std::memcmp(&a, &b, sizeof(ZbnHeaderED));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}
