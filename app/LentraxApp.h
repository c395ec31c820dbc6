#pragma once
// CLentraxApp: the application object of KorvaneG. It brings the program
// up (settings, data folders, document template, main frame, the drawings
// of the command line), writes due backups when idle, handles its own five
// menu commands and saves its state when the program ends.

#include "app/AppPrinterTable.h"
#include "app/ProgramRelay.h"
#include "platform/afx/WinApp.h"
#include "platform/core/String.h"
#include "symbols/SymbolCache.h"

#include <memory>
#include <vector>

class CAppProfile;
class CAppShell;
class CMultiDocTemplate;
class CRelayChannel;

enum : UINT {
    ID_EDIT_COMMENT_DICTIONARY = 33422,
    ID_HELP_PROHIBIT_MULTIPLE = 33832,
    ID_REFRESH_DICTIONARY_LISTS = 33120,
    ID_COMMANDS_DATA_SELECTION = 32812,
    IDR_KORVANE_MAINFRAME = 751,
    IDR_KORVANE_DOCTYPE = 752,
};

// The documents the command line asks for: every PDN token at page 1, then
// the last token through the frame's open operation.
struct KvCommandLinePlan {
    std::vector<CString> drawingsAtPageOne;
    CString lastToken;
};

class CSymbolCacheHooks;

class CLentraxApp : public CWinApp {
public:
    CLentraxApp();
    ~CLentraxApp() override;

    // The application object, null when the running one is of another class.
    static CLentraxApp* Get();

    BOOL InitInstance() override;
    int ExitInstance() override;
    BOOL OnIdle(LONG lCount) override;
    CDocument* OpenDocumentFile(LPCTSTR lpszFileName, BOOL bAddToMRU = TRUE) override;
    // Opens with the first page given (0: the open's own rule).
    CDocument* OpenDocumentAtPage(const CString& path, int page);

    // The next token of a command line from start: blanks (0x20) skipped; a
    // double quote before the first blank opens a quoted part whose blanks
    // belong to the token; the token comes without its quote characters,
    // and what stands before the opening quote stays part of it. The
    // position after the token, or -1 when it was the last one (a line that
    // ends with a blank ends with an empty token). Tokens are never cut.
    static int NextCommandLineToken(const CString& line, int start, CString& token);
    static std::vector<CString> SplitCommandLine(const CString& line);
    static KvCommandLinePlan PlanCommandLine(const CString& line);
    // Start-up's steps 36 to 40 with the command line: how many drawings
    // opened at page 1 (the windows of the last run come back only when
    // none did and RESTORE_CONDITION is on).
    int OpenCommandLineDocuments(const CString& line);

    // Due backups of open documents (automatic backup on); a missing or
    // read-only backup folder turns backup off with one message.
    void RunDueBackups();

    // The profile under the program's registry key (made on first use).
    CAppProfile& AppProfile();

    // The program-wide values start-up sets.
    int m_nUiLanguage = 0;
    int m_nMonitorWidthSum = 0;
    int m_nMonitorHeightSum = 0;
    int m_nMonitorCount = 0;
    int m_nScreenWidth = 0;
    int m_nScreenHeight = 0;
    BOOL m_bMultipleActivationDisabled = FALSE;
    CString m_strProgramFolder;
    CString m_strProgramTemp;
    CString m_strWindowsTemp;
    CString m_strOpenedDrawingTemp;
    CString m_strDacInfoPath;
    CString m_strLastCommandToken;
    BOOL m_bColorByLayer = TRUE;
    BOOL m_bPenByLayer = TRUE;
    BOOL m_bLineStyleByLayer = TRUE;
    BOOL m_bNewSymbol = FALSE;
    CAppPrinterTable m_printerTable;
    CProgramRelay m_relay;

    // The symbol, sign-symbol and format caches every document, view and
    // helper reads library symbols and formats through.
    CSymbolCache& SymbolCache() { return *m_symbolCache; }
    CSymbolCacheHooks& SymbolHooks() { return *m_symbolHooks; }
    // The cache's folders from the path settings.
    void UpdateSymbolCacheFolders();

protected:
    afx_msg void OnAppAbout();
    afx_msg void OnHelpIndexFile();
    afx_msg void OnFilePrintSetup();
    afx_msg void OnEditCommentDictionary();
    afx_msg void OnHelpProhibitMultiple();
    afx_msg void OnUpdateHelpProhibitMultiple(CCmdUI* pCmdUI);

private:
    void InstallHooks();
    void RemoveHooks();

    std::unique_ptr<CAppShell> m_shell;
    std::unique_ptr<CSymbolCacheHost> m_symbolCacheHost;
    std::unique_ptr<CSymbolCache> m_symbolCache;
    std::unique_ptr<CSymbolCacheHooks> m_symbolHooks;
    std::unique_ptr<CRelayChannel> m_channel;
    CMultiDocTemplate* m_pDocTemplate = nullptr;
    bool m_hooksInstalled = false;

    DECLARE_MESSAGE_MAP()
};
