#pragma once
// What the view's edit commands ask of the dialogs and windows of other
// subsystems (option, text, character settings, device name, cable, cable
// length, rise mark, FROM/TO, the older-version group warning, the two
// reference windows) and of the application (symbol libraries, the
// embedded symbol a document edits). The program installs its answers at
// start-up; the defaults answer as a user who cancels would, so nothing on
// the page changes until the real dialogs are installed.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CCircumStr;
class CDataContainer;
class CEntity;
class CLentraxDoc;
class CObList;
class CSymbol;
class CText;
class CWnd;

// The values of an option entity that its dialog edits.
struct KvOptionFields {
    int mode = 0;  // option type
    int optionNo = 0;
    int on = 0;
    int printMode = 0;
    int namePos = 0;
    int commentPos = 0;
    int commentDisplay = 3;  // 0 none, 1 main, 2 sub, 3 both
    CString name;
    CString comment1;
    CString comment2;
    CString condition;
    bool operator==(const KvOptionFields& o) const
    {
        return mode == o.mode && optionNo == o.optionNo && on == o.on && printMode == o.printMode &&
               namePos == o.namePos && commentPos == o.commentPos && commentDisplay == o.commentDisplay &&
               name == o.name && comment1 == o.comment1 &&
               comment2 == o.comment2 && condition == o.condition;
    }
};

// The character settings of the batch change (template 529); mask holds
// the change switches (font 0x01 ... line-feed pitch 0x40) after OK.
struct KvBatchTextSettings {
    CString fontName;
    BYTE charSet = 0;
    double size = 0.0;
    double widthRatio = 0.0;
    double intervalRatio = 0.0;
    double lineFeed = 0.0;
    int proportional = 0;
    int lineFeedPitch = 0;
    WORD mask = 0;
};

class CViewEditHost : public CHookInterface {
public:
    // ---- dialogs: TRUE when closed with OK ----
    virtual BOOL EditOption(CLentraxDoc&, KvOptionFields&) { return FALSE; }
    virtual BOOL EditText(CLentraxDoc&, CText&) { return FALSE; }
    // The angles in degrees.
    virtual BOOL EditCircumText(CLentraxDoc&, CCircumStr&, double& /*startDeg*/, double& /*sweepDeg*/)
    {
        return FALSE;
    }
    virtual BOOL EditTextParameters(KvBatchTextSettings&) { return FALSE; }
    virtual BOOL EditDeviceName(CString&) { return FALSE; }
    virtual BOOL EditCable(CString& /*name*/, CString& /*comment*/) { return FALSE; }
    // "Arrange": the dialog left its table in the program's clipboard.
    virtual BOOL MeasureCables(CDataContainer*, CObList* /*selection*/, CObList* /*riseMarks*/) { return FALSE; }
    virtual BOOL EditRiseMark(int& /*height*/, DWORD& /*value*/) { return FALSE; }
    virtual BOOL EditFromTo(DWORD& /*from*/, DWORD& /*to*/) { return FALSE; }
    // Hatching Setting: the program's hatching settings edited in place.
    virtual void EditHatchSettings() {}
    // The older-version group warning; TRUE when "don't show again" was set.
    virtual BOOL ShowV40GroupWarning() { return FALSE; }

    // ---- the reference windows the main frame owns (at most one of each) ----
    // Created, filled and shown by the host; null when it cannot be made.
    virtual CWnd* CreateReferenceList(CLentraxDoc&, const CString& /*key*/, const CString& /*title*/)
    {
        return nullptr;
    }
    virtual CWnd* CreateReferenceSearch(CLentraxDoc&, const CString& /*searchText*/) { return nullptr; }
    virtual void GetReferenceWindows(CWnd*& list, CWnd*& search)
    {
        list = m_pList;
        search = m_pSearch;
    }
    virtual void SetReferenceWindows(CWnd* list, CWnd* search)
    {
        m_pList = list;
        m_pSearch = search;
    }

    // ---- the application ----
    virtual BOOL OpenSymbolFileAt(const CString& /*libraryName*/, int /*number*/) { return FALSE; }
    virtual BOOL OpenEmbeddedSymbol(const CString& /*drawingPath*/, int /*page*/, CSymbol*) { return FALSE; }
    // The symbol an embedded symbol document edits; null for any other.
    virtual CSymbol* GetEmbeddedSymbol(CLentraxDoc&) { return nullptr; }
    // Closes the windows of the documents opened to edit that symbol.
    virtual void CloseEmbeddedSymbolWindows(CEntity* /*symbol*/) {}
    // Reloads a library symbol into the application's cache.
    virtual BOOL ReloadSymbol(const CString& /*path*/, int /*number*/) { return FALSE; }
    // The folder the format files live in.
    virtual CString GetFormatFolder() { return CString(); }

private:
    CWnd* m_pList = nullptr;
    CWnd* m_pSearch = nullptr;
};

CViewEditHost& ViewEditHost();
// Null puts the defaults back.
void SetViewEditHost(CViewEditHost* host);
