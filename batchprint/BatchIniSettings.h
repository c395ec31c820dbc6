#pragma once
// The settings a batch run reads from its INI file (KVPTR.INI in the program
// folder, or the job's own INI beside the drawing copy): every key with its
// default, and the dash table the printer scales by the dash fineness.

#include "platform/core/String.h"
#include "platform/core/Types.h"

struct KvBatchIniSettings {
    // CONCOM
    int concomDisp = 1, concomSurgesLeft = 0, concomStepLowered = 1, concomTurnBytes = 14, concomRows = 2,
        concomCoilBanti = 1, concomPlcAddress = 1, concomTurn2bAfter = 0, concomSubComment = 0;
    // PATH
    CString plcFolder;
    CString signSymbolFolder;  // default: SignSymbol in the program folder
    // CIRCUITCOMP
    int circuitCompPrint = 1, circuitCompFrameWidth = 2;
    COLORREF circuitCompFrameColor = 255;
    // FONT
    int useVertFont = 1;
    CString ver40StandardFace;
    BYTE ver40StandardCharset = 128;
    CString ver40InfoFace;
    BYTE ver40InfoCharset = 128;
    int useVectorFont = 0;
    // DASH
    int dashFineness = 2;
    // V40
    int v40DateForm = 0;
    BYTE zeroSuppressTp = 3, zeroSuppressZp = 3, zeroSuppressEtc = 3;
    int fromToEnglish = 0, cutDevSep = 1;
    // DEVMODE
    int copies = 1, collate = 0;
    // FILE
    CString fileName;
    // OPTION
    int optionStrSize = 40, optionComment = 0;
    // DISP
    int dispDcnnDiz = 1, dispSkipCsp = 0, dispPictureObject = 0, dispEnableClass0 = 0;
    // COVER
    CString coverFormat, coverFormat2, coverPageName;
    int coverLfCut = 0;
    // COLOR
    COLORREF lineNumberColor = 0x8000, backgroundColor = 0xF0FBFF;
    // PAINT
    int whiteToBlack = 1;
    // MESSAGE
    CString retrySymbolReadFailed, abortPrint;

    // Reads every key of the file (a missing file or key keeps the default;
    // an empty text keeps the default; texts are kept up to 259
    // characters). programFolder gives the sign-symbol folder's default.
    void Read(const CString& iniPath, const CString& programFolder);
    // The read-failure prompt with its "/" made line breaks.
    CString RetryPromptText() const;
};

// [DEBUG] SYMBOLPATH and FORMATPATH: the only keys the printer writes.
BOOL KvWriteBatchDebugKeys(const CString& iniPath, const CString& symbolFolder, const CString& formatFolder);

// The dash lengths of line styles 0 to 7 and how many of each row are used.
struct KvBatchDashTable {
    static constexpr int kStyles = 8;
    static constexpr int kRowLength = 6;
    DWORD rows[kStyles][kRowLength] = {
        {1}, {3, 3}, {6, 6}, {12, 12}, {15, 3, 3, 3}, {30, 6, 9, 6}, {15, 3, 3, 3, 3, 3}, {30, 6, 9, 6, 9, 6}};
    static constexpr int kCounts[kStyles] = {1, 2, 2, 2, 4, 4, 6, 6};

    // Multiplies every length by (fineness + 1) unless the fineness is 0.
    void Scale(int fineness);
    // The row of the style (styles outside 0..7 take row 0) and its count.
    const DWORD* Row(int lineStyle, int& count) const;
};
