#pragma once
// CTextPrint: printed lists: the drawing files of a data folder with their
// drawing information, and the pages of one drawing. Each asks for the
// printer and prints through the platform printer; README.md gives the
// columns.

#include "outside/sheetkit/ListPrint.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <utility>
#include <vector>

class CTextPrint {
public:
    // Bits of ZmnListPrint's code.
    enum { kListSubfolders = 1 };

    CTextPrint() = default;

    // Prints the drawing files of dataFolder (code kListSubfolders: and of
    // its subfolders): file, drawing name and number, pages and the date
    // edited; under each, the drawing information entries whose keys
    // dacInfoPath (DacInfo.dat) lists, with their descriptions. scale is
    // taken for the callers' form. TRUE when printed.
    BOOL ZmnListPrint(const wchar_t* dataFolder, const wchar_t* dacInfoPath, int code, double scale);
    // Prints the page list of a drawing. TRUE when printed.
    BOOL PageListPrint(const wchar_t* drawingPath);

    // The lists as they are printed. false (and nothing added) when there
    // is nothing to list: no drawing in the folder, or the drawing's header
    // cannot be read.
    static bool MakeFileList(const wchar_t* dataFolder, const wchar_t* dacInfoPath, int code, CListPrint*& list);
    static bool MakePageList(const wchar_t* drawingPath, CListPrint*& list);

    // The keys and descriptions of a DacInfo.dat file, in file order
    // (lines "key,description,value"; keys of three characters).
    static std::vector<std::pair<CString, CString>> ReadDacInfoKeys(const wchar_t* path);
};
