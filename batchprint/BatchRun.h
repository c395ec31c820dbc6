#pragma once
// CBatchRun: one batch print job of KVPTR from its command line to its end:
// the start-up (INI, log, page classes, tokens, page list, file kind, the
// drawing opened at its first printable page), the close that deletes the
// job's temporary copy, the shut-down that writes the symbol-read log, and
// the abort that does both before the process ends.
//
// The application object of KVPTR drives one run; tests drive it directly.

#include "batchprint/BatchCommandLine.h"
#include "batchprint/BatchDrawingFile.h"
#include "batchprint/BatchIniSettings.h"
#include "batchprint/BatchPrintServices.h"
#include "batchprint/BatchServices.h"
#include "batchprint/BatchSymbolLoader.h"
#include "batchprint/SymbolReadError.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "platform/core/files/File.h"
#include "platform/win/WinDefs.h"
#include "symbols/SymbolCache.h"
#include "view/PrinterSettings.h"

class CObList;
class CPageInfo;
class CRefArea;

#include <functional>
#include <memory>
#include <vector>

enum : UINT {
    IDS_OLE_INIT_FAILED = 100,
    IDS_NO_TEMP_FOLDER = 24386,
    // Entries of the symbol-read log for runs that end without printing.
    IDS_LOG_TOO_FEW_TOKENS = 61001,
    IDS_LOG_NO_PRINTER_CONTEXT = 61002,
    IDS_LOG_START_DOC_FAILED = 61003,
    IDS_LOG_GO_TO_PAGE_FAILED = 61004,
    IDS_LOG_DRAWING_NOT_OPENED = 61005,
    IDS_LOG_PRINT_NOT_FINISHED = 61006,
    IDS_LOG_NO_PAGE_OF_TYPE = 61007,
    IDS_LOG_NO_PAGE_SELECTED = 61008,
    ID_REFRESH_DICTIONARY_LISTS_BATCH = 33120,
};

class CBatchMainFrame;
class CBatchView;
struct reference;
class CDC;
class CPrintDialog;
class CSymAttTable;

class CBatchRun {
public:
    // Codes of the log entries a run writes for itself (a symbol read
    // failure carries the file library's code or 93).
    enum RunFailure {
        kTooFewTokens = 901,
        kNoPrinterContext = 902,
        kStartDocFailed = 903,
        kGoToPageFailed = 904,
        kDrawingNotOpened = 905,
        kPrintNotFinished = 906,
        kNoPageOfType = 907,
        kNoPageSelected = 908,
    };

    CBatchRun();
    ~CBatchRun();
    CBatchRun(const CBatchRun&) = delete;
    CBatchRun& operator=(const CBatchRun&) = delete;

    // The start-up with the program's command line. TRUE when the drawing
    // was opened at a page to print; FALSE ends the program.
    BOOL Start(const CString& commandLine);
    // The main window's close: the temporary copy and its side files go
    // when the command line asked for it.
    void Close();
    // The application's exit: the log written, the caches and the
    // dictionary freed (its thread joined).
    void Shutdown();
    // Abort answered to the read-failure prompt: the job's own copies
    // deleted and the log written, then the process ends with code 1.
    [[noreturn]] void Abort();
    // The application's printer handed to the print dialog's settings in
    // place of showing it (and back), the collate flag carried both ways
    // between the DEVMODE and the dialog. Always TRUE.
    static BOOL SelectPrinterWithoutDialog(CPrintDialog& dialog);
    // The listed pages of the open drawing on the application's printer
    // (BatchPagePrint.cpp); FALSE, with a log entry, when nothing was
    // printed.
    BOOL PrintPages();
    // Where the PDF pseudo-printer writes when the printer names no file.
    CString PdfOutputPath() const;
    // A run that ends without printing, or prints less than asked, leaves one
    // log entry saying why, naming the page concerned (page, or else the page
    // being printed), and ends with a failure code. A text with "%s" takes
    // detail there. Kept: the hidden program otherwise ended as if it had
    // printed, and nobody learned why nothing came out.
    void LogRunFailure(RunFailure code, UINT textId, int page = -1, const CString& detail = CString());
    // ---- a missing page, the page creation KVPTR shares with the main program ----
    // Whether the drawing file holds page n; a file that cannot be opened
    // shows its error and answers FALSE.
    BOOL PageExistsInFile(const CString& path, int page);
    // Asks how to create page n (the page-creation dialog) and creates it;
    // info takes the new page's record. FALSE when cancelled or failed.
    BOOL CreateMissingPage(const CString& path, int page, CPageInfo& info);
    // Page n from the page template; message 24245 when it cannot be read.
    BOOL CreatePageFromTemplate(const CString& path, int page, const CString& templatePath);
    // The header's highest page number raised to n when it is lower; FALSE
    // when the header cannot be read or written.
    BOOL RaiseMaxPageNumber(const CString& path, int page);
    // The creation method and template name chosen last (the dialog offers
    // them again).
    int m_nCreateMethod = 3;
    CString m_strCreateTemplate;

    // The run logged why it printed nothing or less than asked: the program
    // ends with a failure code.
    bool HasFailed() const { return m_bFailed; }

    // The job's INI: "<drawing>.KVPTR.INI" beside the drawing copy when the
    // main program wrote one for the job, else KVPTR.INI of the program
    // folder. The job's own file comes first so a second print started
    // meanwhile cannot hand this job its settings.
    static CString JobIniPath(const CString& drawingPath, const CString& programFolder);
    // The files Close deletes (the copy, then its side files).
    static std::vector<CString> JobFiles(const CString& drawingPath);

    // ---- the run's settings and state ----
    CString m_strProgramFolder;
    CString m_strTempFolder;
    CString m_strLogPath;
    CString m_strIniPath;
    KvBatchRunTokens m_tokens;
    KvBatchIniSettings m_ini;
    KvBatchDashTable m_dashes;
    CBatchPageClasses m_pageClasses;
    CBatchCommentDictionary m_dictionary;
    CBatchDrawingCache m_drawingCache;
    CSymbolCache m_symbolCache;
    CBatchSymbolLoader m_loader;
    // Installed while the run lives.
    CBatchAppShell m_shell{m_loader};
    CBatchPageList m_pageList;
    // PRINTER.DAT of the program folder, or the default printer; the
    // application's printer while the run lives.
    CPrinterSettings m_printer;
    std::vector<CSymbolReadError> m_previousLog;  // LPTLOG.TXT as the run found it
    int m_nFileKind = 1;
    int m_nPlatformClass = 0;
    BOOL m_bUseVectorFont = FALSE;
    // The open drawing (read-write, others may not write) and the page its
    // view shows first.
    CFile m_drawing;
    int m_nFirstPage = 0;
    // The file is a format (the main program's format print), not a
    // drawing: its one page is the format itself.
    bool m_bFormatDocument = false;
    // The format document's entities appended to list, its paper into info
    // and its reference area into area; FALSE when the file reads as no
    // format.
    // table, when given, takes the format's reference table block.
    BOOL ReadFormatDocument(CObList& list, CPageInfo& info, CRefArea& area, reference* table = nullptr) const;
    // The file is a symbol library: its pages are its symbols, page n the
    // symbol numbered n.
    bool m_bSymbolLibrary = false;
    // Symbol n of the library appended to list, its record into info; FALSE
    // when the library holds no such symbol.
    BOOL ReadLibrarySymbol(int number, CObList& list, CPageInfo& info) const;
    BOOL IsLibrarySymbol(int number) const;
    // The show code the starter gave the process; the main program starts
    // KVPTR hidden, and so does a run from a command line.
    int m_nCmdShow = SW_HIDE;
    // The main window (hidden in a batch run); it deletes itself when
    // destroyed.
    CBatchMainFrame* m_pMainFrame = nullptr;
    // The view that shows the page being printed, while the job runs.
    CBatchView* m_pView = nullptr;
    // Draws the page being printed on a printer sheet, while the job runs;
    // the view's paint on the printer calls it.
    std::function<void(CDC&)> m_printPage;
    // The program's memory device context and bold font for measuring
    // texts, and the symbol attribute table.
    HDC m_hMemoryDC = nullptr;
    HFONT m_hBoldFont = nullptr;
    std::unique_ptr<CSymAttTable> m_pSymAttTable;
    CString m_strDacInfoPath;

private:
    BOOL OpenDrawing();
    // 1 page n is there, 0 it is not, -1 the file cannot be opened (said
    // when report is set).
    int PageState(const CString& path, int page, bool report);
    // Page n written with the record, through the run's open drawing or the
    // file opened for it; keepDates for a record copied from another page.
    BOOL CreatePageWithRecord(const CString& path, int page, CPageInfo& info, bool keepDates);
    // The file the run has open for this path, else null.
    CFile* OpenFileOf(const CString& path);
    BOOL CreateMainFrame();
    void DestroyMainFrame();
    bool m_bClosed = false;
    bool m_bShutDown = false;
    bool m_bFailed = false;
};
