#pragma once
// The print hand-over: File > Print of a drawing copies the drawing and its
// side files into the program's Temp folder, writes the job's settings file
// beside the copy ("<copy>.KVPTR.INI", which KVPTR prefers to its own
// KVPTR.INI, so two prints never share one) and starts KVPTR with the
// tokens of its command line. A format file is handed over as it is, with
// the shorter command line; a symbol library goes to the symbol-list
// program Velumark. Nothing is waited for; a program that is missing or
// does not start is reported.

#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <vector>

class CLentraxDoc;

// What the Print dialog hands to the job (its fields after OK).
struct KvPrintRequest {
    double scale = 1.0;
    int offsetHX = 0, offsetHY = 0, offsetVX = 0, offsetVY = 0;
    int monochrome = 0;
    int lineWidth = 0;
    int fineness = 0;
    CString pages;        // the page text KVPTR gets
    int range = 4;        // 0 all, 1 marked, 2 not marked, 3 selection, 4 current page, 5 typed list
    int areaMode = 1;     // selection print: 0 as drawn, 1 expanded to the paper
    int coilComment = 0;
    int copies = 1;
    int collate = 0;
    int optionAreas = 0;
    int pageType = 0;     // 0 no limit, 1-10 one page class
    CString drawing;      // the output drawing (the document's, or one chosen with Change Drawing)
    CString documentPath; // the document the print was opened for
    int remakeReference = 0;
    CString coverFormat;
    CString coverFormat2;
    int coverLfCut = 0;
    int coverSheets = 0;  // print the cover sheets of coverFormat ahead of the pages
    int programNumber = 1;
    int pageCount = 0;
    int currentPage = 0;
    int truePaperSize = 0;
    int paintW2B = 1;
};

// The page text of a range: "1-%d", "marking", "not-marking", "%d" with the
// current page (ranges 3 and 4), or the typed list (5).
CString KvPrintPageText(int range, int pageCount, int currentPage, const CString& typed);
// Ascending page numbers without repeats as a page text: runs become
// "a-b", single pages "n", joined by "," (1,2,3,5,7,8 -> "1-3,5,7-8").
CString KvCompressPageList(const std::vector<WORD>& pages);
// -1 for no limit (0), else the bit of the page class (1 << (type - 1)).
int KvPageTypeMask(int pageType);
// Every comma-separated item n or a-b with 1 <= a <= b <= pageCount; an
// empty text or an empty item fails.
BOOL KvIsValidPageList(const CString& text, int pageCount);

// An expanded selection print: the selection's extent grown on every side
// by 0.23 times its smaller side and centred on the paper (0.1 mm); the
// scale fills the paper along the side that limits it (1 for a rectangle
// without area).
struct KvAreaFit {
    double scale = 1.0;
    double offsetX = 0.0, offsetY = 0.0;
};
KvAreaFit KvFitAreaToPaper(double x1, double y1, double x2, double y2, int paperWidth, int paperHeight);

// The copy's path: "<tempFolder>\<base>-n.<ext>" with the first free n.
CString KvPrintCopyPath(const CString& tempFolder, const CString& drawing);
// The job's own settings file beside the copy. Kept apart from the shared
// KVPTR.INI of the program folder because two prints started one after the
// other rewrote that file, and the first job then printed with the second
// one's settings.
CString KvPrintJobIniPath(const CString& copyPath);

// The command lines (parameters only), formatted as KVPTR and Velumark
// read them: tokens 0-3 quoted, reals "%f".
CString KvDrawingPrintParameters(const CString& symbolFolder, const CString& formatFolder, const CString& copy,
                                 const KvPrintRequest& request, double areaX = 0.0, double areaY = 0.0);
CString KvFormatPrintParameters(const CString& symbolFolder, const CString& formatFolder, const CString& formatFile,
                                double scale, int hx, int hy, int vx, int vy);
CString KvSymbolListParameters(const CString& copy, const CString& symbolFile, int first, int last,
                               const CString& title);

// Writes the drawing print's keys into iniPath (beside-and-rename; the
// keys of the program's KVPTR.INI that a print does not set are kept).
// FALSE when the file could not be written.
BOOL KvWriteDrawingPrintIni(const CString& iniPath, const CString& programIni, const KvPrintRequest& request,
                            const CString& documentFileName);

// Writes COVER FORMAT, FORMAT2 and LFCUT of the request into the program's
// KVPTR.INI as one change (the file's other keys kept), where the Print
// dialog reads its cover defaults. FALSE when the file was left as it was.
BOOL KvRememberCoverSettings(const CString& programIni, const KvPrintRequest& request);

// The program of that name in the program folder, else beside the running
// program; empty when there is none.
CString KvFindPrintProgram(const CString& name);
// Starts the program with the parameters split as a command line; a
// missing program or a failed start is reported (24819 or the system's
// text) and answers FALSE.
BOOL KvStartPrintProgram(const CString& name, const CString& parameters);

// Whether a page of the page text ("marking": pages holding markings,
// "not-marking", or items n and a-b separated by commas) has the page kind;
// 0 when the drawing's header cannot be read from its file.
int KvHasPageOfClass(CLentraxDoc& doc, int pageKind, const CString& pages);

// File > Print of the document: the Print dialog for a drawing, Print
// Format File for a format, Symbol List Output for a symbol library.
void KvPrintDocument(CLentraxDoc& doc);
// Whether File > Print is offered for the document's kind (1, 3, 4, 5).
BOOL KvCanPrintDocument(const CLentraxDoc* doc);
// Whether the current command holds a selection that "Only Selected
// Elements" can print.
BOOL KvHasPrintableSelection();
// The frame's print of a page list (ascending, no repeats): the Print
// dialog opened at "Specify Pages" with the list.
void KvPrintPageList(CLentraxDoc& doc, const std::vector<WORD>& pages);
// The copy, its side files and the job's settings made and KVPTR started
// for a filled request. FALSE when nothing was started (reported).
BOOL KvWritePrintFiles(CLentraxDoc& doc, KvPrintRequest& request);
