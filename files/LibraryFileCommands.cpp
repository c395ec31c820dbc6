/*
 * Builds new format, symbol and sign-symbol libraries on disk and opens them for editing. Each
 * command proposes a file name in the folder from the settings, lets the host's dialog change
 * both, joins them to a path, has CDLL_Rawfile write the file and opens it only when that returned
 * nonzero. A format's first page is laid out here byte by byte and then turned into the structures
 * the writer takes; the content of symbol libraries is left to the writer. A cancelled dialog ends
 * the command before anything is written.
 */
#include "files/LibraryFileCommands.h"

#include "common/PathNames.h"
#include "files/FrameFileHost.h"
#include "files/FrameViewServices.h"
#include "files/NewFileCommandHost.h"
#include "files/NewFileTexts.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "settings/AppSettingValues.h"

#include <cstring>

namespace {

// Stores the low byte first on every machine and drops the bits above 16: 400 (0x0190) goes in as
// 90 01.
void PutLe16(BYTE* at, int value)
{
    at[0] = static_cast<BYTE>(value & 0xFF);
    at[1] = static_cast<BYTE>((value >> 8) & 0xFF);
}

void PutLe32(BYTE* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<BYTE>((value >> (8 * i)) & 0xFF);
}

// Copies the bit pattern instead of casting the pointer, which the aliasing rules forbid, then
// stores it low byte first: 50.0 (0x4049000000000000) ends in the bytes 49 40.
void PutDouble(BYTE* at, double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        at[i] = static_cast<BYTE>((bits >> (8 * i)) & 0xFF);
}

}  // namespace

void CLibraryFileCommands::MakeFormatBlocks(const CString& formatName, int paper, BYTE (&info)[232],
                                            BYTE (&reference)[136])
{
    // Cleared first, because only a few fields are set below and every other byte has to be zero.
    std::memset(info, 0, sizeof info);
    std::memset(reference, 0, sizeof reference);
    // Forty characters of two bytes fill 56..135, so the longest name still leaves a zero
    // character at 136 and does not reach the paper number at 138.
    const CString name = formatName.Left(40);
    for (int i = 0; i < name.GetLength(); ++i)
        PutLe16(info + 56 + 2 * i, static_cast<int>(name[i]) & 0xFFFF);
    PutLe16(info + 138, paper);
    std::memset(info + 140, 0xFF, 32);
    PutLe32(info + 176, 1);
    PutDouble(info + 184, 50.0);
    PutDouble(info + 192, 50.0);
    PutDouble(info + 200, 100.0);
    PutLe32(info + 208, 0);
    static const int kReferenceValues[11] = {113, 400, 70, 510, 70, 110, 690, 40, 150, 470, 70};
    // Eleven values of two bytes take 114..135, which is exactly the end of the 136-byte block;
    // there is no room for a twelfth.
    for (int i = 0; i < 11; ++i)
        PutLe16(reference + 114 + 2 * i, kReferenceValues[i]);
}

CString CLibraryFileCommands::MakeLibraryPath(const CString& folder, const CString& name, const wchar_t* extension)
{
    CString path;
    // The backslash is put in without looking at the folder's end, so the folder comes without
    // one.
    path.Format(L"%s\\%s.%s", folder.GetString(), name.GetString(), extension);
    return path;
}

int CLibraryFileCommands::CreateFormatFile(const CString& path, const CString& formatName, int paper)
{
    BYTE infoImage[232];
    BYTE referenceImage[136];
    MakeFormatBlocks(formatName, paper, infoImage, referenceImage);
    SymHeader info{};
    // The structure is filled by decoding the image, so the offsets in MakeFormatBlocks must stay
    // those that Read expects.
    CSymHeaderImage::Read(infoImage, info);
    reference ref{};
    std::memcpy(ref.bytes, referenceImage, reference::kSize);
    CRefArea area;
    // Stays empty: a new format starts without entities. It is declared before the library that
    // gets its address, so it outlives it.
    CObList entities;
    CDLL_Rawfile library(&entities);
    library.m_nDrawingType = 1;
    // The first family's format block keeps reference values as bytes (400
    // would come back as -112); the newest one keeps them whole.
    return library.FmtDataWrite(path, &info, &ref, &area, kDrawingTypeV70);
}

int CLibraryFileCommands::CreateSymbolFile(const CString& path)
{
    CDLL_Rawfile library;
    library.m_nDrawingType = 1;
    return library.CreateSybmolFile(path);
}

int CLibraryFileCommands::CreateSignSymbolFile(const CString& folder, const CString& path)
{
    if (!PathIsDirectory(folder))
        _wmkdir(folder);
    CDLL_Rawfile library;
    library.m_nDrawingType = 7;
    return library.CreateSignSybmolFile(path);
}

void CLibraryFileCommands::OnCreateFormatFile()
{
    CString folder = TheAppSettingValues().pathFormat;
    CString name = MakeUniqueFileBase(folder, NewFileText(IDS_NEWFILE_UNTITLED), L"FTL");
    CString formatName;
    int paper = 0;
    if (!NewFileCommandHost().AskFormatFile(folder, name, formatName, paper))
        return;
    const CString path = MakeLibraryPath(folder, name, L"FTL");
    if (CreateFormatFile(path, formatName, paper) != 0)
        FrameFileHost().OpenDocumentAtPage(path, 0);
}

namespace {
// A new symbol or sign-symbol library: its name asked in its settings'
// folder, the empty file written, and the library opened at number 1.
void CreateSymbolLibrary(BOOL sign)
{
    CString folder = sign ? TheAppSettingValues().pathSignsymbol : TheAppSettingValues().pathSymbol;
    const wchar_t* extension = sign ? L"SSW" : L"STL";
    CString name = MakeUniqueFileBase(folder, NewFileText(IDS_NEWFILE_UNTITLED), extension);
    if (!NewFileCommandHost().AskSymbolFile(sign, folder, name))
        return;
    const CString path = CLibraryFileCommands::MakeLibraryPath(folder, name, extension);
    // Cleared only after the dialog was accepted, so Cancel leaves the flag as it was.
    CFrameViewServices::SetSymbolBarSyncFlag(FALSE);
    const int made = sign ? CLibraryFileCommands::CreateSignSymbolFile(folder, path)
                          : CLibraryFileCommands::CreateSymbolFile(path);
    if (made != 0)
        NewFileCommandHost().OpenSymbolFileAt(path, 1, sign);
}
}  // namespace

void CLibraryFileCommands::OnCreateSymbolFile() { CreateSymbolLibrary(FALSE); }

void CLibraryFileCommands::OnCreateSignSymbolFile() { CreateSymbolLibrary(TRUE); }
