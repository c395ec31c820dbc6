#pragma once
// CNewFileCommandHost: what the file and project commands ask of the
// program beyond the frame-file hook: the name dialogs of new format and
// symbol libraries (their subsystems lie above), opening a symbol library,
// assembling a drawing from a directions file and the modifier keys. The
// program installs its own; the default dialogs and the library opening do
// nothing (no dialog: the command ends), the assembly and the modifier keys
// are the real ones.

#include "common/HookInterface.h"
#include "platform/core/Point.h"
#include "platform/core/StringList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <memory>

class CFileDialog;
struct ZbnHeaderED;
class CWnd;

class CNewFileCommandHost : public CHookInterface {
public:
    // The new-format dialog: folder and file name proposed, format name and
    // paper index (0 A4 vertical .. 6 A0 horizontal) chosen. FALSE on Cancel.
    virtual BOOL AskFormatFile(CString& folder, CString& name, CString& formatName, int& paper);
    // The new-symbol dialog, in its sign-symbol mode when sign is set.
    virtual BOOL AskSymbolFile(BOOL sign, CString& folder, CString& name);
    // The drawing information of the header being created ("Drawing Info."
    // of the create-drawing dialog); FALSE on Cancel. Without a dialog the
    // button stays grey.
    virtual BOOL HasDrawingInformationDialog() { return FALSE; }
    virtual BOOL EditDrawingInformation(ZbnHeaderED& /*header*/) { return FALSE; }
    // Opens a symbol or sign-symbol library at a number.
    virtual BOOL OpenSymbolFileAt(const CString& path, int number, BOOL sign);
    // Builds the pages of a new drawing from a directions file; lines for the
    // result log go to log. FALSE when the drawing could not be made.
    virtual BOOL AssembleDrawingFromDirections(const CString& path, const CString& directions, CStringList& log);
    // Shift or Ctrl held.
    virtual BOOL IsShiftOrCtrlDown();
    // The application's quiet-close flag (commands that create are off while set).
    virtual BOOL IsQuietClose();
    // The open dialog of File Open (the program's shows what a file holds;
    // default: the plain one), and the page chosen in it (0: the first).
    virtual std::unique_ptr<CFileDialog> MakeOpenFileDialog(const CString& filter, CWnd* parent);
    virtual int ChosenPage(const CFileDialog& dialog);
};

CNewFileCommandHost& NewFileCommandHost();
// Null restores the default.
void SetNewFileCommandHost(CNewFileCommandHost* host);

class CObList;
class CPageInfo;
class CWnd;

// The preview of the create-page method dialog: the drawing view lies above
// this layer, so the program shows the page over the placeholder control.
class CTemplatePreviewHost {
public:
    virtual ~CTemplatePreviewHost() = default;
    // Shows the template's page (its own frame when ownFormat, else the
    // format its record names) at the offset; null entities hide it.
    virtual void ShowTemplatePreview(CWnd* placeholder, const CObList* entities, const CPageInfo* info,
                                     BOOL ownFormat, POINT offset);
    // The dialog holding the placeholder goes: what was made for it goes too.
    virtual void ReleaseTemplatePreview(CWnd* placeholder);
};
CTemplatePreviewHost& TemplatePreviewHost();
void SetTemplatePreviewHost(CTemplatePreviewHost* host);
