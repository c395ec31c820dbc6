/*
 * Turns a print choice into a job for KVPTR.EXE: it copies the drawing into the Temp work folder,
 * writes a settings file beside the copy and starts the program with a positional command line.
 * KvPrintDocument and KvPrintPageList are the ways in; for a drawing both run the print dialog,
 * whose request then goes to KvWritePrintFiles. That function works in a fixed order: choose a
 * copy name, clear leftovers, fill the copy, add side files, write the INI, start the program.
 * When a step that it checks fails, the job's files are deleted again. The page text links the
 * parts, since it is built here, checked for the dialog, sent to KVPTR and read again by
 * KvHasPageOfClass.
 */
#include "formats/PrintHandover.h"

#include "common/AppShell.h"
#include "platform/core/WideCrt.h"
#include "platform/core/system/AppProfile.h"
#include "platform/afx/View.h"
#include "platform/afx/FrameWnd.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WaitCursor.h"
#include "common/DelimitedText.h"
#include "common/PageSelection.h"
#include "common/PathNames.h"
#include "common/SystemHelpers.h"
#include "commands/PDFuncManager.h"
#include "common/PageGrid.h"
#include "document/DocumentFrameLink.h"
#include "document/DrawingSideData.h"
#include "files/ClipFileSave.h"
#include "view/LentraxView.h"
#include "document/LentraxDoc.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "document/PageView.h"
#include "formats/PrintDialogs.h"
#include "platform/core/LastError.h"
#include "platform/core/ProgramFolder.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/core/files/FileStatus.h"
#include "platform/core/files/File.h"
#include "platform/core/files/PrivateProfile.h"
#include "platform/core/system/Process.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "settings/IniFileUpdate.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <climits>
#include <cwchar>
#include <filesystem>

namespace {

CString PhNum(int value)
{
    CString text;
    text.Format(L"%d", value);
    return text;
}

CString PhSideFile(const CString& path, const wchar_t* extension)
{
    CString copy = path;
    return ChangeFileExtension(copy, extension);
}

CString PhFileNameOf(const CString& path)
{
    return CString(PathFindFileName(path.GetString()));
}

CString PhProgramFolder() { return KvAppShell().GetProgramFolder(); }

// The program's work folder "<program folder>\Temp", made when missing.
CString PhWorkFolder()
{
    const CString folder = KvPathCombine(PhProgramFolder(), L"Temp");
    if (!FileExists(folder))
        CreateDirectory(folder.GetString(), nullptr);
    return folder;
}

void PhReportText(UINT id, const CString& a, const CString& b = CString())
{
    CString text;
    AfxFormatString2(text, id, a.GetString(), b.GetString());
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Side files that the source lacks are skipped, and existing ones at the target are overwritten.
// The copy result is not checked, so a side file that cannot be copied does not stop the print.
void PhCopySideFiles(const CString& from, const CString& to)
{
    for (const wchar_t* ext : {L"SRC", L"CTB", L"SGN"}) {
        const CString source = PhSideFile(from, ext);
        if (FileExists(source))
            CopyFile(source.GetString(), PhSideFile(to, ext).GetString(), FALSE);
    }
}

// The cross-reference file of the copy from the document's references,
// with the reference-file setting on for the call. The writer takes the
// drawing's path and puts the file beside it, so it is handed the copy
// (which exists by now), not the REF path.
void PhWriteCopyReferences(CLentraxDoc& doc, const CString& copy)
{
    CProgramSettings& settings = TheProgramSettings();
    // The setting is shared by the whole program, so the user's value is kept here and put back
    // after the call.
    const int saved = settings.reference.file;
    settings.reference.file = 1;
    DrawingSideData().WriteRefFile(doc, copy);
    settings.reference.file = saved;
}

// Moves the modification time back by the given seconds; a file whose status cannot be read is
// left as it is.
void PhAgeFile(const CString& path, int seconds)
{
    CFileStatus status;
    if (!CFile::GetStatus(path, status))
        return;
    status.m_mtime = status.m_mtime - CTimeSpan(0, 0, 0, seconds);
    CFile::SetStatus(path, status);
}

// Goes from the main frame to its active child frame and that frame's active view. The result is
// nullptr when that view shows another document or is not a CLentraxView, so callers have to test
// it.
CLentraxView* PhActiveLentraxView(CLentraxDoc& doc)
{
    CView* view = nullptr;
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        if (CFrameWnd* child = frame->GetActiveFrame())
            view = child->GetActiveView();
    if (view == nullptr || view->GetDocument() != &doc)
        return nullptr;
    return dynamic_cast<CLentraxView*>(view);
}

}  // namespace

// ---- page texts ----

CString KvPrintPageText(int range, int pageCount, int currentPage, const CString& typed)
{
    // Ranges 1 and 2 give words instead of numbers; KvHasPageOfClass compares against the same
    // spellings, so both places must change together. Ranges 3 and 4 both give the current page,
    // and other values pass the typed text through unchecked.
    CString text;
    switch (range) {
    case 0:
        text.Format(L"1-%d", pageCount);
        break;
    case 1:
        text = L"marking";
        break;
    case 2:
        text = L"not-marking";
        break;
    case 3:
    case 4:
        text.Format(L"%d", currentPage);
        break;
    default:
        text = typed;
        break;
    }
    return text;
}

// Joins runs of consecutive pages: 1, 2, 3, 5, 7, 8 becomes "1-3,5,7-8". The list is neither
// sorted nor cleared of duplicates here, so 3, 3, 4 gives "3,3-4" and a descending list is not
// joined at all. An empty list gives an empty text.
CString KvCompressPageList(const std::vector<WORD>& pages)
{
    CString text;
    std::size_t i = 0;
    while (i < pages.size()) {
        std::size_t j = i;
        // After this loop j is the last index of the run that starts at i; a run of one page
        // leaves j equal to i and is written without a dash.
        while (j + 1 < pages.size() && pages[j + 1] == pages[j] + 1)
            ++j;
        if (!text.IsEmpty())
            text += L",";
        CString item;
        if (j > i)
            item.Format(L"%d-%d", pages[i], pages[j]);
        else
            item.Format(L"%d", pages[i]);
        text += item;
        i = j + 1;
    }
    return text;
}

// Type 1 gives bit 0 (value 1) and type 3 gives bit 2 (value 4). Zero, negative types and types
// above 31 give -1, which has every bit set; the limit of 31 keeps the shift out of the sign bit.
int KvPageTypeMask(int pageType)
{
    if (pageType <= 0 || pageType > 31)
        return -1;
    return 1 << (pageType - 1);
}

// Accepts single pages and ascending ranges between commas, without spaces. With 5 pages "1-3,5"
// passes, while "3-1", "4-6", "0" and "1," fail. The order of the items and overlaps between them
// are not checked.
BOOL KvIsValidPageList(const CString& text, int pageCount)
{
    if (text.IsEmpty())
        return FALSE;
    int start = 0;
    for (;;) {
        const int comma = text.Find(L',', start);
        const CString item = comma < 0 ? text.Mid(start) : text.Mid(start, comma - start);
        // Catches a leading, doubled or trailing comma, each of which leaves an empty item.
        if (item.IsEmpty())
            return FALSE;
        const int dash = item.Find(L'-');
        const CString first = dash < 0 ? item : item.Left(dash);
        // A single page serves as both ends of a range, so the checks below handle "5" and "5-5"
        // alike.
        const CString last = dash < 0 ? item : item.Mid(dash + 1);
        if (dash >= 0 && last.Find(L'-') >= 0)
            return FALSE;
        // Takes digits alone, which rules out signs and blanks that _wtoi would accept. Nine
        // digits reach at most 999999999, which still fits an int.
        auto number = [](const CString& part, int& value) {
            if (part.IsEmpty() || part.GetLength() > 9)
                return false;
            for (int k = 0; k < part.GetLength(); ++k)
                if (part[k] < L'0' || part[k] > L'9')
                    return false;
            value = _wtoi(part.GetString());
            return true;
        };
        int a = 0, b = 0;
        if (!number(first, a) || !number(last, b))
            return FALSE;
        if (a < 1 || b < 1 || a > pageCount || b > pageCount || a > b)
            return FALSE;
        if (comma < 0)
            return TRUE;
        start = comma + 1;
    }
}

// ---- names and command lines ----

CString KvPrintCopyPath(const CString& tempFolder, const CString& drawing)
{
    // PLAN.X becomes PLAN-0.X, then PLAN-1.X and so on until a name is free in the folder. The
    // name is only tested, not reserved: no file is created here. At UINT_MAX the last name is
    // returned even if it is taken, so that the loop ends.
    CString base = PhFileNameOf(drawing);
    CString ext;
    const int dot = base.ReverseFind(L'.');
    if (dot >= 0) {
        ext = base.Mid(dot + 1);
        base = base.Left(dot);
    }
    // The folder's own separator throughout, so the path KVPTR is given
    // is the one it is shown.
    for (unsigned n = 0;; ++n) {
        CString name;
        name.Format(L"%s-%u.%s", base.GetString(), n, ext.GetString());
        const CString path = KvPathCombine(tempFolder, name);
        if (!FileExists(path) || n == UINT_MAX)
            return path;
    }
}

CString KvPrintJobIniPath(const CString& copyPath) { return copyPath + L".KVPTR.INI"; }

CString KvDrawingPrintParameters(const CString& symbolFolder, const CString& formatFolder, const CString& copy,
                                 const KvPrintRequest& r, double areaX, double areaY)
{
    // A selection print names its one page itself, so it sends -1 and no page type narrows it.
    const int mask = r.range == 3 ? -1 : KvPageTypeMask(r.pageType);
    CString line;
    // The values are positional, so their order and number must match the format string and what
    // KVPTR reads. The quotes around paths and pages keep a text with spaces together when
    // KvStartPrintProgram splits the line. The cover flag is 1 only when cover sheets are wanted
    // and a cover format is named.
    line.Format(L"%s%s%s %s%s%s %s%s%s %s%s%s %f %d %d %d %d %d %d %d %d %f %f %d %d %d %d %d %d %d", L"\"",
                symbolFolder.GetString(), L"\"", L"\"", formatFolder.GetString(), L"\"", L"\"", copy.GetString(),
                L"\"", L"\"", r.pages.GetString(), L"\"", r.scale, r.offsetHX, r.offsetHY, r.offsetVX, r.offsetVY,
                r.monochrome, r.lineWidth, 0, 1, areaX, areaY, r.coilComment, r.optionAreas, mask,
                r.coverSheets != 0 && !r.coverFormat.IsEmpty() ? 1 : 0, r.programNumber, r.truePaperSize,
                r.pageCount);
    return line;
}

CString KvFormatPrintParameters(const CString& symbolFolder, const CString& formatFolder, const CString& formatFile,
                                double scale, int hx, int hy, int vx, int vy)
{
    CString line;
    // Follows the layout of the drawing's line as far as the first number after the two area
    // offsets and ends there. The page text is fixed to "1", the area offsets are zero, and the
    // two numbers before them are 2 and 0 where a drawing sends 0 and 1.
    line.Format(L"%s%s%s %s%s%s %s%s%s %s%s%s %f %d %d %d %d %d %d %d %d %f %f %d", L"\"", symbolFolder.GetString(),
                L"\"", L"\"", formatFolder.GetString(), L"\"", L"\"", formatFile.GetString(), L"\"", L"\"", L"1",
                L"\"", scale, hx, hy, vx, vy, 0, 0, 2, 0, 0.0, 0.0, 0);
    return line;
}

CString KvSymbolListParameters(const CString& copy, const CString& symbolFile, int first, int last,
                               const CString& title)
{
    CString line;
    // The title comes last and is quoted, as it may hold spaces; 8 and 12 are fixed values between
    // the symbol numbers and the title.
    line.Format(L"%s%s%s %s%s%s %d %d %d %d %s%s%s", L"\"", copy.GetString(), L"\"", L"\"", symbolFile.GetString(),
                L"\"", first, last, 8, 12, L"\"", title.GetString(), L"\"");
    return line;
}

// ---- the settings file ----

BOOL KvWriteDrawingPrintIni(const CString& iniPath, const CString& programIni, const KvPrintRequest& r,
                            const CString& documentFileName)
{
    // Written beside and renamed, so KVPTR never reads half a file.
    const CString part = iniPath + L".part";
    // Without this, keys of a leftover part file would survive into the job whenever the program's
    // INI is missing and nothing is copied over it.
    DeleteFile(part.GetString());
    // The program's KVPTR.INI is the base: the keys written below replace its values and its other
    // keys stay. A missing base is accepted, a failed copy is not.
    if (FileExists(programIni) && !CopyFile(programIni.GetString(), part.GetString(), FALSE))
        return FALSE;
    const CProgramSettings& s = TheProgramSettings();
    const AppSettingValues& app = TheAppSettingValues();
    const wchar_t* file = part.GetString();
    bool ok = true;
    auto put = [&](const wchar_t* section, const wchar_t* key, const CString& value) {
        // The write stands before ok, so the remaining keys are still tried after a failure, while
        // ok stays false from the first failure on.
        ok = WritePrivateProfileString(section, key, value.GetString(), file) && ok;
    };
    auto putInt = [&](const wchar_t* section, const wchar_t* key, int value) { put(section, key, PhNum(value)); };

    putInt(L"CONCOM", L"DISP", s.concom.disp);
    putInt(L"CONCOM", L"COILBANTI", s.concom.coilbanti);
    putInt(L"CONCOM", L"PLCADDRESS", s.concom.plcaddress);
    putInt(L"CONCOM", L"SURGES_LEFT", s.concom.surgesLeft);
    putInt(L"CONCOM", L"STEP_LOWERED", s.concom.stepLowered);
    putInt(L"CONCOM", L"TURN_BYTES", s.concom.turnBytes);
    putInt(L"CONCOM", L"LIMIT_BYTES", s.concom.limitBytes);
    putInt(L"CONCOM", L"ROWS", s.concom.rows);
    putInt(L"CONCOM", L"TURN2BAFTER", s.concom.turn2bafter);
    putInt(L"CONCOM", L"SUBCOMMENT", s.concom.subcomment);
    put(L"PATH", L"ATC", app.pathAtc);
    put(L"PATH", L"PLC", app.pathPlc);
    putInt(L"FONT", L"USEVERTFONT", s.font.usevertfont);
    // Comes from the request, unlike its neighbours from the program settings, because it is
    // chosen for each print.
    putInt(L"DASH", L"TYPE", r.fineness);
    put(L"FONT", L"VER40STANDARD", s.v40.standardFont);
    putInt(L"FONT", L"VER40STANDARD_CS", s.v40.standardFontCharset);
    put(L"FONT", L"VER40INFO", s.v40.infomationFont);
    putInt(L"FONT", L"VER40INFO_CS", s.v40.infomationFontCharset);
    putInt(L"FONT", L"USEVECT", s.font.useVect);
    putInt(L"V40", L"DATE_FORM", s.v40.dateForm);
    putInt(L"V40", L"ZEROSUPRES_TP", s.v40.zerosupresTp);
    putInt(L"V40", L"ZEROSUPRES_ZP", s.v40.zerosupresZp);
    putInt(L"V40", L"ZEROSUPRES_ETC", s.v40.zerosupresEtc);
    putInt(L"V40", L"FROMTO_ENGLISH", s.v40.fromtoEnglish);
    putInt(L"V40", L"CUT_DEVSEP", s.v40.cutDevsep);
    putInt(L"CIRCUITCOMP", L"PRINT", s.circuitcomp.print);
    putInt(L"CIRCUITCOMP", L"FRAMEWIDTH", s.circuitcomp.framewidth);
    putInt(L"CIRCUITCOMP", L"FRAMECOLOR", s.circuitcomp.framecolor);
    put(L"PATH", L"SIGNSYMBOL", app.pathSignsymbol);
    putInt(L"DEVMODE", L"COPIES", r.copies);
    putInt(L"DEVMODE", L"COLLATE", r.collate);
    // The name of the document, not the numbered name of the copy.
    put(L"FILE", L"NAME", documentFileName);
    putInt(L"OPTION", L"STRSIZE", s.option.strsize);
    putInt(L"OPTION", L"COMMENT", s.option.comment);
    putInt(L"DISP", L"DCNNDIZ", s.disp.dcnndiz);
    putInt(L"DISP", L"SKIP_CSP", s.disp.skipCsp);
    putInt(L"DISP", L"PICTURE_OBJECT", s.disp.pictureObject2);
    putInt(L"DISP", L"ENABLE_CLASS0", s.disp.enableClass0);
    put(L"COVER", L"FORMAT", r.coverFormat);
    put(L"COVER", L"FORMAT2", r.coverFormat2);
    putInt(L"COVER", L"LFCUT", r.coverLfCut);
    putInt(L"COLOR", L"LINENB", s.color.linenb);
    putInt(L"COLOR", L"BACKGROUND", s.color.background);
    putInt(L"PAINT", L"W2B", r.paintW2B);
    ok = WriteProfileStringRes(L"MESSAGE", L"RETRY_SYMBOL_READ_FAILED", 25592, file) && ok;
    ok = WriteProfileStringRes(L"MESSAGE", L"ABORT_PRINT", 25593, file) && ok;
    // The rename happens only after every write succeeded. In either failure the part file is
    // removed and a settings file already at iniPath is not replaced by an incomplete one.
    if (!ok || !MoveFileEx(part.GetString(), iniPath.GetString(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFile(part.GetString());
        return FALSE;
    }
    return TRUE;
}

BOOL KvRememberCoverSettings(const CString& programIni, const KvPrintRequest& r)
{
    CIniFileUpdate update(programIni, false);
    BOOL ok = update.Write(L"COVER", L"FORMAT", r.coverFormat.GetString());
    ok = update.Write(L"COVER", L"FORMAT2", r.coverFormat2.GetString()) && ok;
    ok = update.WriteInt(L"COVER", L"LFCUT", r.coverLfCut) && ok;
    // Commit is called even when one of the writes failed, but the result is TRUE only if all the
    // writes and the commit succeeded.
    return update.Commit() && ok ? TRUE : FALSE;
}

// ---- selection prints ----

KvAreaFit KvFitAreaToPaper(double x1, double y1, double x2, double y2, int paperWidth, int paperHeight)
{
    KvAreaFit fit;
    CDoubleRect area(x1, y1, x2, y2);
    area.NormalizeRect();
    // The border is taken from the shorter side: an area of 100 by 50 gets a margin of 11.5 in
    // both directions, so a long narrow selection is not given an oversized border.
    const double margin = 0.23 * std::min(area.Width(), area.Height());
    area.InflateRect(margin, margin);
    const CDoublePoint centre = area.CenterPoint();
    // The offsets move the centre of the area to the centre of the paper: for an area from 0,0 to
    // 100,50 on paper of 210 by 297 they are 55 and 123.5.
    fit.offsetX = paperWidth / 2.0 - centre.x;
    fit.offsetY = paperHeight / 2.0 - centre.y;
    // A flat area or missing paper size would lead to a division by zero or a useless scale below,
    // so the default scale of KvAreaFit stays; the offsets are already set.
    if (area.Width() <= 0.0 || area.Height() <= 0.0 || paperWidth <= 0 || paperHeight <= 0)
        return fit;
    // The tighter direction decides the scale. A widened area of 200 by 100 on paper of 400 by 400
    // has the ratio 2 against 1, so the width counts: the scale is 2 and the height fills 200 of
    // 400.
    if (area.Width() / area.Height() > static_cast<double>(paperWidth) / paperHeight)
        fit.scale = paperWidth / area.Width();
    else
        fit.scale = paperHeight / area.Height();
    return fit;
}

BOOL KvHasPrintableSelection()
{
    const CObList* selection = CPDFuncManager::GetSelectionList();
    return CPDFuncManager::HasSelection() != 0 && selection != nullptr && !selection->IsEmpty();
}

// ---- starting the programs ----

CString KvFindPrintProgram(const CString& name)
{
    CString found = KvFindProgram(name, PhProgramFolder());
    if (found.IsEmpty()) {
        // A build keeps both programs side by side, whatever the program
        // folder is set to.
        std::error_code ec;
        // The link /proc/self/exe leads to the running executable on Linux. With the error code
        // overload a failed read does not throw; the result then stays empty and the caller
        // reports the program as not found.
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec)
            found = KvFindProgram(name, CString(exe.parent_path().wstring().c_str()));
    }
    return found;
}

BOOL KvStartPrintProgram(const CString& name, const CString& parameters)
{
    const CString program = KvFindPrintProgram(name);
    if (program.IsEmpty()) {
        AfxMessageBox(24819, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    CWaitCursor wait;
    // The program is started with a list of arguments, so the quoted line is split here; the
    // quotes set by the parameter builders decide what stays together.
    const std::vector<CString> arguments = KvSplitCommandLine(parameters.GetString());
    if (!KvStartProgram(program, arguments)) {
        PhReportText(61101, program, KvFormatSystemMessage(GetLastError()));
        return FALSE;
    }
    if (CWnd* main = AfxGetMainWnd())
        main->SetFocus();
    return TRUE;
}

// ---- the drawing print ----

BOOL KvWritePrintFiles(CLentraxDoc& doc, KvPrintRequest& r)
{
    // The request is changed on the way: a selection print clears its page type and sets its
    // pages, and fitting to the paper replaces its scale. The INI and the command line are built
    // from the changed request, so they must come after these steps.
    const CString docPath = doc.GetPathName();
    if (r.remakeReference)
        doc.RefreshDrawingData(0);
    if (r.range == 3)
        r.pageType = 0;
    CAppProfile& profile = KvAppShell().GetProfile();
    // Kept in the program's profile for later prints; PhRunDrawingPrint reads COLLATE back from
    // there.
    profile.WriteProfileInt(L"DEVMODE", L"COPIES", r.copies);
    profile.WriteProfileInt(L"DEVMODE", L"COLLATE", r.collate);

    const CString copy = KvPrintCopyPath(PhWorkFolder(), r.drawing);
    // KvPrintCopyPath tests the copy's own name only, so side files of an earlier job may still
    // bear it. Those the new drawing lacks would not be overwritten and KVPTR would find them
    // beside the wrong copy. The read-only mark is cleared first because it blocks deletion.
    for (const wchar_t* ext : {L"SGN", L"CTB", L"SRC"}) {
        const CString stale = PhSideFile(copy, ext);
        if (FileExists(stale)) {
            ClearReadOnly(stale);
            DeleteFile(stale.GetString());
        }
    }
    const bool other = r.drawing != docPath;
    // Nothing deletes the job's files when KVPTR does not get them.
    auto dropJobFiles = [&copy] {
        // Files that were not made yet simply fail to delete, so this can be called at whatever
        // stage the job stops. After a successful start it is not called, and the files stay for
        // KVPTR.
        for (const CString& path : {copy, KvPrintJobIniPath(copy), ReplaceExtWithRef(copy), PhSideFile(copy, L"SRC"),
                                    PhSideFile(copy, L"CTB"), PhSideFile(copy, L"SGN"), PhSideFile(copy, L"OPD")})
            DeleteFile(path.GetString());
    };
    KvAreaFit area;
    area.scale = r.scale;
    if (r.range == 3) {
        // The copy holds every page, the current one with only the
        // selection of the view that shows it.
        CLentraxView* view = PhActiveLentraxView(doc);
        const CObList* selection = CPDFuncManager::GetSelectionList();
        const CPageInfo* record = view != nullptr ? view->GetRenderPageRecord() : nullptr;
        CDoubleRect extent;
        BOOL written = FALSE;
        // The page record is nullptr when no view of this document is active. Then nothing is
        // written and the message below ends the print, as it does for an empty selection.
        if (record != nullptr && selection != nullptr && !selection->IsEmpty()) {
            CWaitCursor wait;
            written = CClipFileSave::WritePrintCopy(doc, copy, r.currentPage, selection, view->GetRenderPage(),
                                                    *record, [view](CObList* list) { return view->GetEntitiesExtent(list); },
                                                    extent);
        }
        if (!written || extent.IsRectEmpty()) {
            dropJobFiles();
            AfxMessageBox(24284, MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        r.pages.Format(L"%d", r.currentPage);
        // Mode 1 centres the selection and scales it to the paper of the page; other modes keep
        // the scale of the request. The record is not nullptr here, since written becomes TRUE
        // only inside the test for it.
        if (r.areaMode == 1) {
            int paper[2] = {};
            GetPaperSize(record->paperKind, paper);
            area = KvFitAreaToPaper(extent.x1, extent.y1, extent.x2, extent.y2, paper[0], paper[1]);
            // The command line takes its scale from the request and only the offsets from the
            // area, so the fitted scale has to be stored back.
            r.scale = area.scale;
        }
        PhWriteCopyReferences(doc, copy);
        PhCopySideFiles(docPath, copy);
    } else {
    // The copy is taken from the file on disk, so modified pages are saved first; otherwise the
    // print would lack them.
    if (doc.m_ZbnHeader.authenticated == 0)
        doc.SaveModifiedPages();
    {
        CWaitCursor wait;
        // The document keeps its file open: the stamp and the copy share
        // it, so the file is never left closed behind the document.
        // Only the print dates and the cover format change in the file; the
        // document's header copy follows, or its next save would undo them.
        if (StampPrintDate(r.drawing, r.pages, r.coverFormat) && !other && r.coverFormat.GetLength() <= 64)
            ZbnSetText(doc.m_ZbnHeader.coverFormat, r.coverFormat);
        if (!CopyFile(r.drawing.GetString(), copy.GetString(), FALSE)) {
            dropJobFiles();
            PhReportText(61103, r.drawing);
            return FALSE;
        }
        // CopyFile carries over the read-only attribute of the drawing, which would hinder
        // deleting the copy later.
        ClearReadOnly(copy);
        // The references come from the open document, so they are written only when its own
        // drawing is printed. The reference file is then dated 10000 seconds back, which is 2
        // hours, 46 minutes and 40 seconds.
        if (!other) {
            PhWriteCopyReferences(doc, copy);
            const CString ref = ReplaceExtWithRef(copy);
            if (FileExists(ref))
                PhAgeFile(ref, 10000);
        }
        PhCopySideFiles(r.drawing, copy);
    }
    }
    const CString opd = PhSideFile(other ? r.drawing : docPath, L"OPD");
    if (FileExists(opd))
        CopyFile(opd.GetString(), PhSideFile(copy, L"OPD").GetString(), FALSE);

    const CString ini = KvPrintJobIniPath(copy);
    const CString programIni = KvPathCombine(PhProgramFolder(), L"KVPTR.INI");
    if (!KvWriteDrawingPrintIni(ini, programIni, r, PhFileNameOf(docPath))) {
        dropJobFiles();
        PhReportText(61102, ini);
        return FALSE;
    }
    // The next Print dialog offers the cover settings of this one: it reads
    // them from the program's own KVPTR.INI, which the job's file leaves alone.
    KvRememberCoverSettings(programIni, r);
    const AppSettingValues& app = TheAppSettingValues();
    const CString parameters = KvDrawingPrintParameters(app.pathSymbol, app.pathFormat, copy, r, area.offsetX, area.offsetY);
    if (!KvStartPrintProgram(L"KVPTR.EXE", parameters)) {
        dropJobFiles();
        return FALSE;
    }
    return TRUE;
}

// Returns 1 at the first listed page of the given kind, else 0. An unopened file or an unreadable
// header also gives 0, so the caller cannot tell these from a drawing without such a page.
int KvHasPageOfClass(CLentraxDoc& doc, int pageKind, const CString& pages)
{
    // The page count is the file's own, not the document's in memory.
    if (doc.m_File.m_hFile == CFile::hFileNull)
        return 0;
    CDLL_Rawfile reader;
    if (!reader.ZumenHeaderRead(doc.m_File))
        return 0;
    const int count = reader.m_ZbnHeader.pageCount;
    auto ofKind = [&](int page, CPageInfo& info) {
        // The kind is compared only after the page was read, so an unreadable page counts as not
        // matching.
        return reader.GetPageInfo(doc.m_File, static_cast<short>(page), info) && info.pageKind == pageKind;
    };
    if (pages == L"marking" || pages == L"not-marking") {
        const bool marked = pages == L"marking";
        for (int page = 1; page <= count; ++page) {
            CPageInfo info;
            if (ofKind(page, info) && (info.m_bMarking != 0) == marked)
                return 1;
        }
        return 0;
    }
    CStringList items;
    SplitTextByChar(pages, L',', items);
    for (POSITION pos = items.GetHeadPosition(); pos;) {
        CStringList ends;
        // An item without pieces is skipped, as GetHead and GetTail need a non-empty list. A
        // single page has one piece, which is both head and tail, so "3" runs from 3 to 3.
        if (SplitTextByChar(items.GetNext(pos), L'-', ends) == 0)
            continue;
        int from = _wtoi(ends.GetHead());
        // Unlike KvIsValidPageList this accepts reversed ends: "5-2" is read as 2 to 5. With 10
        // pages "8-12" is dropped entirely, not shortened to 8-10.
        int to = _wtoi(ends.GetTail());
        if (from > to)
            std::swap(from, to);
        // A range reaching outside the drawing is left out whole.
        if (from < 1 || to > count)
            continue;
        for (int page = from; page <= to; ++page) {
            CPageInfo info;
            if (ofKind(page, info))
                return 1;
        }
    }
    return 0;
}

// ---- File > Print ----

BOOL KvCanPrintDocument(const CLentraxDoc* doc)
{
    if (doc == nullptr)
        return FALSE;
    const int kind = doc->m_nDocKind;
    // The same kinds that KvPrintDocument handles; a new kind has to be added in both places.
    return kind == 1 || kind == 3 || kind == 4 || kind == 5;
}

namespace {

void PhRunDrawingPrint(CLentraxDoc& doc, int currentPage, const CString* pageList)
{
    CPrintoutDialog dialog;
    dialog.m_strDrawing = doc.GetPathName();
    dialog.m_strDocumentPath = doc.GetPathName();
    dialog.m_nCurrentPage = currentPage;
    dialog.m_nPageCount = doc.m_ZbnHeader.pageCount;
    // The dialog must be filled before DoModal, and the request is read from it only after OK.
    // Copies are not restored here, although KvWritePrintFiles stores them as well.
    dialog.m_bCollate = static_cast<int>(KvAppShell().GetProfile().GetProfileInt(L"DEVMODE", L"COLLATE", 0));
    dialog.m_strCoverFormat = ZbnText(doc.m_ZbnHeader.coverFormat);
    const CString programIni = KvPathCombine(PhProgramFolder(), L"KVPTR.INI");
    // The drawing's own cover format comes first; the one remembered by KvRememberCoverSettings is
    // used only when the header has none. The LFCUT value comes from the INI in both cases.
    if (dialog.m_strCoverFormat.IsEmpty())
        dialog.m_strCoverFormat = KvGetPrivateProfileString(L"COVER", L"FORMAT", L"", programIni.GetString()).Left(520);
    dialog.m_bCoverLfCut = static_cast<int>(GetPrivateProfileInt(L"COVER", L"LFCUT", 0, programIni.GetString()));
    if (pageList != nullptr) {
        // Range 5 falls into the default branch of KvPrintPageText, which hands the page text
        // through as typed.
        dialog.m_nRange = 5;
        dialog.m_strPages = *pageList;
    }
    // A selection is offered only with an active view of this document, because KvWritePrintFiles
    // measures and copies the selection through that view.
    dialog.m_bSelection = KvHasPrintableSelection() && PhActiveLentraxView(doc) != nullptr;
    dialog.m_pDocument = &doc;
    if (dialog.DoModal() != IDOK)
        return;
    KvPrintRequest request = dialog.ToRequest();
    KvWritePrintFiles(doc, request);
}

// Returns 0 when the active view belongs to another document or is not a CPageView;
// KvPrintDocument takes 0 as having no page to print.
int PhActiveViewPage(CLentraxDoc& doc)
{
    CView* view = nullptr;
    if (auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd()))
        if (CFrameWnd* child = frame->GetActiveFrame())
            view = child->GetActiveView();
    if (view == nullptr || view->GetDocument() != &doc)
        return 0;
    auto* drawing = dynamic_cast<CPageView*>(view);
    return drawing != nullptr ? drawing->GetViewPageNo() : 0;
}

}  // namespace

void KvPrintDocument(CLentraxDoc& doc)
{
    const int kind = doc.m_nDocKind;
    const int page = PhActiveViewPage(doc);
    // Kind 3 needs no page from a view, since the format file itself is printed.
    if (page == 0 && kind != 3)
        return;
    DocumentFrameLink().CloseReferencePopups();
    if (kind == 1) {
        // A page number alone is not enough: without page data the drawing print ends here, before
        // the dialog opens.
        if (doc.GetPageData(page) == nullptr)
            return;
        PhRunDrawingPrint(doc, page, nullptr);
    } else if (kind == 3) {
        KvPrintFormatDocument(doc);
    } else if (kind == 4 || kind == 5) {
        KvPrintSymbolList(doc, page);
    }
}

void KvPrintPageList(CLentraxDoc& doc, const std::vector<WORD>& pages)
{
    // Page lists exist only for kind 1. The current page may be 0 here when another view is
    // active, which does not stop the print as the list names the pages.
    if (pages.empty() || doc.m_nDocKind != 1)
        return;
    const CString text = KvCompressPageList(pages);
    PhRunDrawingPrint(doc, PhActiveViewPage(doc), &text);
}
