#pragma once
// A clip-format drawing turned into an ordinary one: every symbol and format
// stored behind its pages goes into a library or format file (the program's
// folders, under aliases, or a work folder from which a ZMX drawing is
// built), the head tag becomes the ordinary one and the stored copies are
// cut off the file. A CLP file then takes the extension PDN.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <cstdint>
#include <map>

class CFile;

// The frame's commands after new formats and symbols were written.
inline constexpr UINT ID_FRAME_FORMAT_FOLDER_CHANGED = 33176;
inline constexpr UINT ID_FRAME_SYMBOL_BAR_RELOAD = 33280;

inline constexpr UINT IDS_CLIP_FILE_EXISTS = 27942;
inline constexpr UINT IDS_CLIP_NO_SYMBOL_FOLDER = 27943;
inline constexpr UINT IDS_CLIP_NO_FORMAT_FOLDER = 27944;
inline constexpr UINT IDS_CLIP_TARGET_OPEN = 27945;
inline constexpr UINT IDS_CLIP_CONVERSION_FAILED = 27946;
inline constexpr UINT IDS_CLIP_ITEMS_NOT_WRITTEN = 27947;
inline constexpr UINT IDS_CLIP_NO_WORK_FOLDER = 27948;
inline constexpr UINT IDS_CLIP_CONVERTING = 24577;

// The head of the stored item at byte at of a clip file: its length and
// kind. False at the end of the file, or for a head that cannot be one: a
// kind above 3, or a length that does not move on (which would visit the
// same item for ever).
bool KvReadClipItemHead(CFile& file, long long at, std::int32_t& length, BYTE& kind);

// What the conversion dialog chose: 0 overwrite, 1 aliases, 2 ZMX.
struct KvClipConversionChoice {
    int choice = 0;
    CString symbolPrefix;
    CString formatPrefix;
};

// What the conversion asks of the layers above: the dialog, the symbol and
// format folders and caches, the temporary folder.
class CClipConversionHost : public CHookInterface {
public:
    // The conversion dialog; FALSE for any end but OK. Default: no dialog
    // (the program's is exchange/'s), so nothing is converted.
    virtual BOOL RunConversionDialog(const CString& path, BOOL flag, KvClipConversionChoice& choice);
    // The program's folders (settings PATH SYMBOL and PATH FORMAT, else
    // "Symbol" and "Format" in the program folder).
    virtual CString GetSymbolFolder();
    virtual CString GetFormatFolder();
    // The file of a stored library or format name with the extension: a name
    // that holds a folder keeps it, a bare name goes into the folder.
    virtual CString GetSymbolFilePath(const CString& name, const CString& extension);
    virtual CString GetFormatFilePath(const CString& name, const CString& extension);
    // The caches drop what was rewritten (default: the document caches'
    // symbol; formats are not cached below).
    virtual void RemoveCachedSymbol(const CString& library, int number);
    virtual void RemoveCachedFormat(const CString& path);
    // The program's temporary folder ("Temp" in the program folder).
    virtual CString GetTempFolder();
};

CClipConversionHost& ClipConversionHost();
void SetClipConversionHost(CClipConversionHost* host);

class CClipFileConversion {
public:
    // The dialog, then the conversion. TRUE when converted; path then names
    // the result (the PDN file of a CLP source, the ZMX file of choice 2,
    // else the same file).
    static BOOL ConvertClipFile(CString& path, BOOL flag);
    // The conversion with a choice already made. Every stored item must be
    // read and written before the clip area is cut; otherwise the file stays
    // as it was and the user is told.
    static BOOL Convert(CString& path, const KvClipConversionChoice& choice);
    // The name replaced by its alias: the upper-cased name's entry of the
    // map, made from prefix and counter (which then grows) when absent.
    static void MakeClipAlias(CString& name, const CString& prefix, int& counter, std::map<CString, CString>& map);
};
