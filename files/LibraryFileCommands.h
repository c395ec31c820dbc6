#pragma once
// New format, symbol and sign-symbol libraries (File > New): a name and a
// folder asked, the empty file built and opened for editing.

#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

inline constexpr UINT ID_CREATE_SYMBOL_FILE = 33141;
inline constexpr UINT ID_CREATE_FORMAT_FILE = 33142;
inline constexpr UINT ID_CREATE_SIGN_SYMBOL_FILE = 33587;

class CLibraryFileCommands {
public:
    // The first page of a new format: the 232-byte information record (name
    // at 56, paper at 138, 0xFF at 140..171, 1 at 176, grid 50 x 50 with
    // binding 100) and the 136-byte reference block (eleven values from 114).
    static void MakeFormatBlocks(const CString& formatName, int paper, BYTE (&info)[232], BYTE (&reference)[136]);
    // "folder\name.ext".
    static CString MakeLibraryPath(const CString& folder, const CString& name, const wchar_t* extension);

    // The library files themselves; nonzero when written.
    static int CreateFormatFile(const CString& path, const CString& formatName, int paper);
    static int CreateSymbolFile(const CString& path);
    // The folder is made first (one level) when missing.
    static int CreateSignSymbolFile(const CString& folder, const CString& path);

    // The commands 33142, 33141 and 33587.
    static void OnCreateFormatFile();
    static void OnCreateSymbolFile();
    static void OnCreateSignSymbolFile();
};
