/*
 * Passes the document core's side-data calls on to free functions, where the leading :: picks the
 * free function because the plain name would find the member. The object holds no data of its own:
 * the contact comments sit in a state looked up by document. FreeRgcList and ForgetDocument drop
 * that state, so they come after its last use.
 */
#include "files/DrawingSideFiles.h"

#include "files/DevicePrefixes.h"
#include "files/DocumentHeaderServices.h"
#include "files/DrawingFileState.h"
#include "files/DrawingMaintenance.h"
#include "files/SideFiles.h"

void CDrawingSideFiles::LoadSrcFile(CLentraxDoc& doc) { ::LoadSrcFile(doc, DrawingPathOf(doc)); }
void CDrawingSideFiles::LoadRgcFile(CLentraxDoc& doc) { ::LoadRgcFile(doc, DrawingPathOf(doc)); }
void CDrawingSideFiles::ExtendDrawingDataArea(const CString& path) { ::ExtendDrawingDataArea(path); }
void CDrawingSideFiles::LoadMainCommentMap(CLentraxDoc& doc) { LoadContactCommentMap(doc, nullptr); }

void CDrawingSideFiles::ClearMainCommentMap(CLentraxDoc& doc)
{
    // A document without a state has no comments to clear. Only the map is emptied; the state
    // stays.
    if (CDrawingFileState* state = FindDrawingFileState(doc))
        state->m_ContactComments.RemoveAll();
}

BOOL CDrawingSideFiles::IsPlcClassAddressing(CLentraxDoc& doc) { return ::IsPlcClassAddressing(doc); }
int CDrawingSideFiles::CheckSoftCoilAddresses(CLentraxDoc& doc) { return DetectSoftAddressMode(doc); }
void CDrawingSideFiles::CollectDeviceCodes(CLentraxDoc& doc) { BuildPrefixList(doc); }
void CDrawingSideFiles::SaveSrcFile(CLentraxDoc& doc) { ::SaveSrcFile(doc); }
void CDrawingSideFiles::FreeSrcList(CLentraxDoc& doc) { ::FreeSrcList(doc); }
void CDrawingSideFiles::SaveRgcFile(CLentraxDoc& doc) { ::SaveRgcFile(doc); }

void CDrawingSideFiles::FreeRgcList(CLentraxDoc& doc)
{
    ::FreeRgcList(doc);
    DropDrawingFileState(doc);
}

// The states are found by the document's address: one left behind would be
// taken by the next document made there.
void CDrawingSideFiles::ForgetDocument(const CLentraxDoc& doc) { DropDrawingFileState(doc); }

CDrawingSideData& TheDrawingSideFiles()
{
    static CDrawingSideFiles instance;
    return instance;
}

void InstallDrawingSideFiles() { SetDrawingSideData(&TheDrawingSideFiles()); }

void RemoveDrawingSideFiles()
{
    // Clears the hook only while this instance holds it, so another object installed in its place
    // stays in force.
    if (&DrawingSideData() == &TheDrawingSideFiles())
        SetDrawingSideData(nullptr);
}
