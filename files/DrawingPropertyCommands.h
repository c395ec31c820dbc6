#pragma once
// Drawing File Property and Drawing Setting: the header of a drawing edited
// in the create-drawing dialog's property mode or in the setting dialog of
// its format, on the open document when the drawing is open, else on the
// file; the authentication question before a changed header is written;
// afterwards what depends on the changed fields is brought up to date.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CFileInfomation;
class CLentraxDoc;
struct ZbnHeaderED;

inline constexpr UINT ID_DRAWING_SETTING = 33403;
inline constexpr UINT ID_FILE_DRAWING_PROPERTY = 33597;

class CDrawingPropertyCommands {
public:
    // What a change of the header asks for.
    enum {
        kRefreshRedraw = 1,
        kRefreshTables = 2,          // managed tables rebuilt, coil references updated
        kRefreshCoils = 4,           // coil references updated
        kRefreshCoilsAtEnd = 8,      // coil references updated before the redraw
        kRefreshProportional = 16,   // the program's alignment follows the drawing
    };
    // Rows that apply besides the common ones.
    enum { kRowsSignature = 1, kRowsInputAddress = 2, kRowsAll = 3 };
    static int CompareHeaders(const ZbnHeaderED& before, const ZbnHeaderED& after, int rows);
    // Carries the refresh out on the open document.
    static void ApplyRefresh(CLentraxDoc& doc, int refresh);

    // The property dialog on the entry's drawing (another kind of file gets
    // the file property dialog). FALSE when nothing was written.
    static BOOL ShowDrawingProperty(CFileInfomation& entry);
    // Command 33403 on the selected project item.
    static BOOL OnDrawingSetting();
    // Command 33597: the active drawing's entry, when it has one.
    static BOOL OnFileDrawingProperty();

    // The setting dialog of a header's format: 513 Ver4.0, 691 "#V70",
    // "#C70" and "#VX0", else 451. A closed file's kind comes from its tag
    // alone, and a closed "#C70" file gets 451.
    static UINT SettingDialogOf(const ZbnHeaderED& header, BOOL oldLayout, BOOL closedFile = FALSE);
    // Runs that dialog on the header; TRUE on OK.
    static BOOL RunSettingDialog(UINT dialog, ZbnHeaderED& header);
};
