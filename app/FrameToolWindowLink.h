#pragma once
// What the frame's document and tool-window commands ask of the pieces
// that sit above app/'s reach or outside the program: the modeless tool
// windows and modal dialogs of the search, reference, connector, symbol
// and comparison subsystems, and the outside seal and list libraries and
// programs. The window defaults make nothing (the command then ends as it
// does without an active drawing); the outside defaults make the real
// calls. Tests install recorders.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CDocument;
class CFile;
class CWnd;

class CFrameToolWindowLink {
public:
    // The windows the frame opens itself.
    enum Kind {
        kCircuitCheckWindow = 1,   // template 630, with the drawing's reference list, name map and SRC list
        kSearchWindow,             // template 441
        kWireDeviceSearchWindow,   // template 442
        kCoilReferenceWindow,      // the coil reference sheet
        kConnectorListWindow,      // template 479
        kDeviceCompareWindow,      // template 717
        kSymbolPreviewWindow,      // template 429
    };
    // The modal dialogs the frame runs for other subsystems, by command.
    enum Dialog {
        kEditSymbolFile = 33497,
        kOptimizeSymbolFile = 33474,
        kSymbolFileFonts = 33647,
        kExternalDeviceList = 33504,
        kFormatFileFonts = 33784,
    };
    virtual ~CFrameToolWindowLink() = default;
    // A new modeless window of the kind with the owner as its owner, not
    // shown yet; doc is the active drawing (NULL when there is none).
    // NULL when the window cannot be made.
    virtual CWnd* CreateToolWindow(int kind, CWnd* owner, CDocument* doc);
    // The reference windows of a drawing, made, filled and not shown yet:
    // the list of the name-map key under the title, or (search) the Search
    // and Reference window starting at the device name text. NULL when the
    // window cannot be made.
    virtual CWnd* CreateReferenceWindow(BOOL search, CWnd* owner, CDocument* doc, const CString& text,
                                        const CString& title);
    // The symbol preview shows symbol n of the library; place: it also
    // places itself.
    virtual void ShowPreviewSymbol(CWnd* preview, const CString& library, int number, BOOL place);
    // The symbol bar's current symbol number; 0 when it has none.
    virtual int GetSymbolBarNumber();
    // Runs the dialog modally; preset is the symbol library to start with
    // (Edit Symbol File). The dialog's result; IDCANCEL when there is none.
    virtual INT_PTR RunDialog(int dialog, CWnd* owner, const CString& preset);
};

// The outside libraries and programs.
class CFrameOutsideLink {
public:
    virtual ~CFrameOutsideLink() = default;
    // The seal library, one CSealSet made with the scale for each call.
    virtual BOOL DesignChange(double scale, CFile* file, const CString& path, int page);
    virtual BOOL DesignChangeSeal(double scale, const CString& path);
    // TRUE with the change number and the mark's symbol number.
    virtual BOOL DesignChangeMark(double scale, const CString& path, int& mark, int& symbol);
    virtual BOOL SealChangeList(double scale, CFile* file, const CString& path);
    virtual BOOL Seal(double scale, CFile* file, const CString& path, int page);
    virtual BOOL SealDataControl(double scale);
    // The drawing file list of the list library.
    virtual BOOL PrintDrawingFileList(const CString& dataFolder, const CString& dacInfoPath, int code, double scale);
    // Starts a program detached with its arguments (no shell, no working
    // folder); FALSE when it did not start.
    virtual BOOL StartProgram(const CString& program, const std::vector<CString>& arguments);
};

CFrameToolWindowLink& KvFrameToolWindowLink();
CFrameOutsideLink& KvFrameOutsideLink();
// nullptr puts the defaults back; the caller keeps ownership.
void KvSetFrameToolWindowLink(CFrameToolWindowLink* link);
void KvSetFrameOutsideLink(CFrameOutsideLink* link);

// The code the frame passes to the drawing file list: the data folder's
// subfolders are listed too.
constexpr int kDrawingFileListCode = 1;
