#pragma once
// The main frame's private messages: views, tools, bars and dialogs send
// them to the main window by number and use the result. The numbers are
// fixed; other subsystems send them by number too.

#include "platform/core/Types.h"

// ---- queries ----
constexpr UINT FM_GETACTIVEVIEW = 0x80D6;
constexpr UINT FM_GETINPUTSTRIP = 0x8069;
constexpr UINT FM_GETLAYERENTRY = 0x80AF;
constexpr UINT FM_ISAPPFOREGROUND = 0x80DC;
constexpr UINT FM_GETPLCTYPE = 0x81FE;
constexpr UINT FM_GETPAGEKIND = 0x81FF;
constexpr UINT FM_GETDISPLAYLAYERS = 0x8203;
constexpr UINT FM_GETACTIVEDOCPATH = 0x8258;
constexpr UINT FM_GETDRAWINGHEADER = 0x8358;
constexpr UINT FM_ISVIEWCAPTURINGKEYS = 0x8375;
constexpr UINT FM_ISNEWESTFORMAT = 0x8414;
constexpr UINT FM_ISFOCUSINTOOLWINDOW = 0x82A1;
constexpr UINT FM_ISPAGEPREVIEWOPEN = 0x831B;
constexpr UINT FM_GETOLDFORMATMODE = 0x82CF;
constexpr UINT FM_USEDIALOGFONT = 0x8408;
constexpr UINT FM_GETSYMBOLLIBNAME = 0x82DB;
constexpr UINT FM_GETSYMBOLFILTERTEXT = 0x832B;

// ---- pages, layers and windows ----
constexpr UINT FM_PAGEACTIVATED = 0x80A0;
constexpr UINT FM_LAYERDISPLAYCHANGED = 0x80A1;
constexpr UINT FM_LAYERLOCKCHANGED = 0x80D7;
constexpr UINT FM_LAYERPRINTCHANGED = 0x80D8;
constexpr UINT FM_LAYERTABLECHANGED = 0x825E;
constexpr UINT FM_CHILDACTIVATED = 0x81FB;
constexpr UINT FM_VISIBLERECT = 0x82EE;
constexpr UINT FM_MAPWINDOWTITLE = 0x82F0;
constexpr UINT FM_COMMANDCHANGED = 0x806E;
constexpr UINT FM_COMMANDGROUPSTARTED = 0x83B7;
constexpr UINT FM_SETTOOLWINDOWFOCUS = 0x834F;
constexpr UINT FM_SETOLDFORMATMODE = 0x82D1;
constexpr UINT FM_REDRAWSYMBOLCELL = 0x80DD;

// ---- keyboard relay ----
constexpr UINT FM_RUNSHORTCUT = 0x81E7;
constexpr UINT FM_RECORDKEY = 0x81F8;
constexpr UINT ID_RUN_RECORDED_SHORTCUT = 33271;
constexpr UINT ID_AFTER_SHORTCUT = 33707;

// ---- windows and bars ----
constexpr UINT FM_SHOWDECIDEBAR = 0x833B;
constexpr UINT FM_SETUSERBARTEXT = 0x83C2;
constexpr UINT FM_CLEARTEXTHISTORY = 0x82B7;
constexpr UINT FM_CLOSELINKEDDOCS = 0x8413;
constexpr UINT FM_CHECKWORKSPACEFILE = 0x844C;

// ---- passed to the active drawing, the active view or open documents ----
constexpr UINT FM_FORMATCHANGED = 0x81DE;
constexpr UINT FM_SYMBOLLIBCHANGED = 0x8370;
constexpr UINT FM_RELOADDOCUMENT = 0x83F7;
constexpr UINT FM_REFRESHPROJECTDRAWING = 0x837C;
constexpr UINT FM_ISDRAWINGINPROJECT = 0x838C;
constexpr UINT FM_SETSEARCHHIT = 0x826A;
constexpr UINT FM_SHOWSEARCHHIT = 0x826E;
constexpr UINT FM_SHOWPAGEAREA = 0x8362;
constexpr UINT FM_CENTERVIEWON = 0x82F1;
constexpr UINT FM_EXPANDCOMMENTS = 0x82BE;
constexpr UINT FM_REPLACETEXT = 0x839F;
constexpr UINT FM_CLEANSYMBOLATTRIBUTES = 0x83CA;
constexpr UINT FM_WRITEWIRELIST = 0x83D2;
constexpr UINT FM_COMPLEXSEARCH = 0x83F1;
constexpr UINT FM_PRINTPAGES = 0x83F3;
constexpr UINT FM_HASPAGETYPEINRANGE = 0x836C;
constexpr UINT FM_SETOLDFORMATOPTION = 0x832D;
constexpr UINT FM_SHOWCOMPARISON = 0x8429;
constexpr UINT FM_CLEARCOMPARISON = 0x842C;
constexpr UINT FM_CLOSECOMPARISON = 0x842B;

// ---- answered although nothing in the program sends them ----
constexpr UINT FM_GETLAYERCOLOR = 0x844D;
constexpr UINT FM_MOVEDRAWINGFILE = 0x81C7;
constexpr UINT FM_GETIDENTIFICATION = 0x81C8;
constexpr UINT FM_GETACTIVEDRAWINGFILE = 0x826D;
constexpr UINT FM_GETREFERENCELIST = 0x82DD;
constexpr UINT FM_SETSYMBOLNUMBER = 0x82FF;
constexpr UINT FM_PASTEENTITIES = 0x8349;
constexpr UINT FM_RELEASETOOLWINDOW = 0x834A;
constexpr UINT FM_DELETETOOLWINDOW = 0x834B;
constexpr UINT FM_SETTOOLWINDOW = 0x834C;
constexpr UINT FM_SHOWTERMINALBOXERROR = 0x834D;
constexpr UINT FM_GETSYMBOLFILEPATH = 0x8364;
constexpr UINT FM_SHOWHELPTOPIC = 0x8368;
constexpr UINT FM_ISAREAINOPTIONMAP = 0x83CB;
constexpr UINT FM_RELOADPAGEINFO = 0x83E0;
constexpr UINT FM_INVALIDATEACTIVEDOC = 0x83EE;
constexpr UINT FM_READVIEWSCALE = 0x83FF;
// wParam a CObList of entities, lParam a CDoublePoint: the active view pastes
// them there at its page's scale (no sender inside the program).
constexpr UINT FM_PASTEENTITIESATPOINT = 0x83FB;
constexpr UINT FM_NOP = 0x8401;
constexpr UINT FM_GETFORMATFOLDER = 0x840C;
constexpr UINT FM_GETFONTCHARSET = 0x844B;
constexpr UINT FM_COPYFORNEWESTFORMAT = 0x8457;

// ---- view messages the frame passes on ----
constexpr UINT VM_ISNEWESTFORMAT = 0x840D;
constexpr UINT VM_GETSCALETEXT = 33466;

// The commands the frame's messages send.
constexpr UINT ID_REFORMAT_PAGE_ITEMS = 33246;
constexpr UINT ID_REDRAW = 32780;
constexpr UINT ID_RELOAD_SYMBOL_BAR = 33280;
constexpr UINT ID_REMOVE_MISSING_WORKSPACE_FILES = 32796;

// What FM_COPYFORNEWESTFORMAT fills: both flags set and duplicates of the
// source entities appended to the list (a CEntityList).
struct KvNewestFormatCopy {
    int flag1 = 0;
    int flag2 = 0;
    class CObList* list = nullptr;
};

// One side of a drawing comparison: a page of a drawing and a point on it
// (an x of 0 or less: no point).
struct KvComparisonItem {
    const wchar_t* path = nullptr;
    int page = 0;
    double x = 0.0;
    double y = 0.0;
};
// The commands a view of a comparison receives.
constexpr UINT ID_COMPARISON_FIRST_A = 33379;
constexpr UINT ID_COMPARISON_FIRST_B = 33380;
constexpr UINT ID_SHOW_WHOLE_PAGE = 33277;

// What the frame answers to the identification query.
constexpr LRESULT KV_FRAME_IDENTIFICATION = 0x4B564701;
