// The authentication view of the file library object: a drawing's seal as
// its display ID and the authenticator the list names.

#include "fileformats/kvfile/AuthenticationDialog.h"
#include "fileformats/kvfile/AuthenticationSeal.h"
#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "platform/core/LibraryText.h"
#include "platform/core/ResourceTable.h"
#include "resources/ids/kvfile.h"
#include "uitools/LibraryResources.h"

namespace {

// The drawing name and, for a sealed drawing, the display ID; false when
// the header block cannot be read.
bool ReadSeal(const wchar_t* path, CString& drawingName, bool& sealed, CString& displayId)
{
    CDrawingFile file;
    if (!path || !file.OpenRead(path))
        return false;
    BYTE block[kZbnHeaderSize];
    if (file.ReadAt(0, block, kZbnHeaderSize) != kZbnHeaderSize)
        return false;
    ZbnHeader header{};
    DecodeZbnHeader(block, header);
    drawingName = header.drawingName;
    sealed = header.authenticated != 0;
    if (sealed)
        displayId = DisplayIdOf(SealTextOf(header), SealKey());
    return true;
}

// The library's own resources are current while its dialog runs; the
// caller's come back whatever happens.
class CLibraryResources : public CLibraryResourceScope {
public:
    CLibraryResources() : CLibraryResourceScope(L"KVFILE") {}
};

}  // namespace

void CDLL_FileRw::Authentication(const wchar_t* path, int english)
{
    CLibraryResources resources;
    CAuthenticationDialog dialog;
    dialog.m_fileName = path ? path : L"";
    dialog.m_english = english;
    dialog.m_displayId = KvLibraryText(L"KVFILE", IDS_KVFILE_UNAUTHENTICATED, english ? 1033 : 1041);
    CString drawingName;
    CString displayId;
    bool sealed = false;
    if (ReadSeal(path, drawingName, sealed, displayId)) {
        dialog.m_drawingName = drawingName;
        if (sealed)
            dialog.m_displayId = displayId;
    }
    dialog.DoModal();
}

int CDLL_FileRw::GetAuthenticationInfomation(const wchar_t* path, CString& id, CString& who)
{
    CString drawingName;
    CString displayId;
    bool sealed = false;
    if (!ReadSeal(path, drawingName, sealed, displayId) || !sealed)
        return 0;
    CString name;
    FindAuthenticator(AtcListPath(), displayId, name);
    id = displayId;
    who = name;
    return 1;
}
