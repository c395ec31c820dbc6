#pragma once
// GRIDITEM: the record through which whole cells are read and written, and
// GRIDNOTIFY, what a grid tells its owner.

#include "platform/core/String.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinStructs.h"

// Mask bits of GRIDITEM.
#define GVIF_TEXT 0x01
#define GVIF_IMAGE 0x02
#define GVIF_PARAM 0x04
#define GVIF_STATE 0x08
#define GVIF_BKCLR 0x10
#define GVIF_FGCLR 0x20
#define GVIF_FORMAT 0x40
#define GVIF_FONT 0x80

// Notification codes.
#define GVN_SELCHANGING (-100)
#define GVN_SELCHANGED (-101)
#define GVN_BEGINLABELEDIT (-175)
#define GVN_ENDLABELEDIT (-176)
#define GVN_BEGINDRAG (-109)

struct GRIDITEM {
    int row = 0;
    int col = 0;
    UINT mask = 0;
    UINT state = 0;
    UINT nFormat = 0;
    CString szText;
    int iImage = -1;
    COLORREF crBkClr = 0;
    COLORREF crFgClr = 0;
    LPARAM lParam = 0;
    LOGFONT lfFont{};
};

// The end notification of an in-place editor: the cell, its new text, and
// in lParam the key that ended the edit (0 when the editor lost the focus).
struct GRIDDISPINFO {
    NMHDR hdr;
    GRIDITEM item;
};

struct GRIDNOTIFY {
    NMHDR hdr;
    int iRow;
    int iColumn;
};
