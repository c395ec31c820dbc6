/*
 * Loads the settings of a print run from an INI file, writes two debug paths back, and holds the
 * arithmetic of the dash table. Read gives each number its default again when the key is missing,
 * but leaves a text as it was. A second Read on the same object therefore resets missing numbers
 * yet keeps earlier texts, except the sign-symbol folder, which is rebuilt from the program
 * folder.
 */
#include "batchprint/BatchIniSettings.h"

#include "platform/core/files/PrivateProfile.h"

namespace {

// Texts longer than the printer's buffers are cut.
constexpr int kMaxText = 259;

struct IniReader {
    // Borrowed from the caller's string, so the reader must not outlive the path it was made from.
    const wchar_t* file;
    int Int(const wchar_t* section, const wchar_t* key, int def) const
    {
        return static_cast<int>(GetPrivateProfileInt(section, key, def, file));
    }
    // An empty value keeps the default.
    void Text(const wchar_t* section, const wchar_t* key, CString& value) const
    {
        CString read = KvGetPrivateProfileString(section, key, L"", file);
        if (read.GetLength() > kMaxText)
            read = read.Left(kMaxText);
        if (!read.IsEmpty())
            value = read;
    }
};

} // namespace

void KvBatchIniSettings::Read(const CString& iniPath, const CString& programFolder)
{
    const IniReader r{iniPath.GetString()};
    concomDisp = r.Int(L"CONCOM", L"DISP", 1);
    concomSurgesLeft = r.Int(L"CONCOM", L"SURGES_LEFT", 0);
    concomStepLowered = r.Int(L"CONCOM", L"STEP_LOWERED", 1);
    concomTurnBytes = r.Int(L"CONCOM", L"TURN_BYTES", 14);
    concomRows = r.Int(L"CONCOM", L"ROWS", 2);
    concomCoilBanti = r.Int(L"CONCOM", L"COILBANTI", 1);
    concomPlcAddress = r.Int(L"CONCOM", L"PLCADDRESS", 1);
    concomTurn2bAfter = r.Int(L"CONCOM", L"TURN2BAFTER", 0);
    concomSubComment = r.Int(L"CONCOM", L"SUBCOMMENT", 0);
    r.Text(L"PATH", L"PLC", plcFolder);
    // The default goes in first because Text changes the value only when the key holds something;
    // in the other order it would overwrite the folder from the file.
    signSymbolFolder.Format(L"%s\\SignSymbol", programFolder.GetString());
    r.Text(L"PATH", L"SIGNSYMBOL", signSymbolFolder);
    circuitCompPrint = r.Int(L"CIRCUITCOMP", L"PRINT", 1);
    circuitCompFrameWidth = r.Int(L"CIRCUITCOMP", L"FRAMEWIDTH", 2);
    // A COLORREF holds red in its lowest byte, so the default 255 is pure red.
    circuitCompFrameColor = static_cast<COLORREF>(r.Int(L"CIRCUITCOMP", L"FRAMECOLOR", 255));
    useVertFont = r.Int(L"FONT", L"USEVERTFONT", 1);
    r.Text(L"FONT", L"VER40STANDARD", ver40StandardFace);
    // The character set counts only along with a face name; without one its key is not read at
    // all.
    if (!ver40StandardFace.IsEmpty())
        ver40StandardCharset = static_cast<BYTE>(r.Int(L"FONT", L"VER40STANDARD_CS", 128));
    r.Text(L"FONT", L"VER40INFO", ver40InfoFace);
    if (!ver40InfoFace.IsEmpty())
        ver40InfoCharset = static_cast<BYTE>(r.Int(L"FONT", L"VER40INFO_CS", 128));
    useVectorFont = r.Int(L"FONT", L"USEVECT", 0);
    dashFineness = r.Int(L"DASH", L"TYPE", 2);
    v40DateForm = r.Int(L"V40", L"DATE_FORM", 0);
    // The cast keeps the low eight bits, so 256 in the file would become 0.
    zeroSuppressTp = static_cast<BYTE>(r.Int(L"V40", L"ZEROSUPRES_TP", 3));
    zeroSuppressZp = static_cast<BYTE>(r.Int(L"V40", L"ZEROSUPRES_ZP", 3));
    zeroSuppressEtc = static_cast<BYTE>(r.Int(L"V40", L"ZEROSUPRES_ETC", 3));
    fromToEnglish = r.Int(L"V40", L"FROMTO_ENGLISH", 0);
    cutDevSep = r.Int(L"V40", L"CUT_DEVSEP", 1);
    copies = r.Int(L"DEVMODE", L"COPIES", 1);
    // A count out of range falls back to 1 instead of the nearest limit: both 0 and 300 give one
    // copy.
    if (copies < 1 || copies > 255)
        copies = 1;
    collate = r.Int(L"DEVMODE", L"COLLATE", 0);
    r.Text(L"FILE", L"NAME", fileName);
    optionStrSize = r.Int(L"OPTION", L"STRSIZE", 40);
    optionComment = r.Int(L"OPTION", L"COMMENT", 0);
    dispDcnnDiz = r.Int(L"DISP", L"DCNNDIZ", 1);
    dispSkipCsp = r.Int(L"DISP", L"SKIP_CSP", 0);
    dispPictureObject = r.Int(L"DISP", L"PICTURE_OBJECT", 0);
    dispEnableClass0 = r.Int(L"DISP", L"ENABLE_CLASS0", 0);
    r.Text(L"COVER", L"FORMAT", coverFormat);
    r.Text(L"COVER", L"FORMAT2", coverFormat2);
    r.Text(L"COVER", L"PAGE_NAME", coverPageName);
    coverLfCut = r.Int(L"COVER", L"LFCUT", 0);
    lineNumberColor = static_cast<COLORREF>(r.Int(L"COLOR", L"LINENB", 0x8000));
    backgroundColor = static_cast<COLORREF>(r.Int(L"COLOR", L"BACKGROUND", 0xF0FBFF));
    whiteToBlack = r.Int(L"PAINT", L"W2B", 1);
    r.Text(L"MESSAGE", L"RETRY_SYMBOL_READ_FAILED", retrySymbolReadFailed);
    r.Text(L"MESSAGE", L"ABORT_PRINT", abortPrint);
}

CString KvBatchIniSettings::RetryPromptText() const
{
    // The replacement works on a copy, so the stored text keeps its slashes. Every "/" becomes a
    // line break, so the prompt cannot show one.
    CString text = retrySymbolReadFailed;
    text.Replace(L"/", L"\n");
    return text;
}

BOOL KvWriteBatchDebugKeys(const CString& iniPath, const CString& symbolFolder, const CString& formatFolder)
{
    // Both keys are written before either result is looked at, so a failure of the first does not
    // stop the second.
    const BOOL a = WritePrivateProfileString(L"DEBUG", L"SYMBOLPATH", symbolFolder.GetString(), iniPath.GetString());
    const BOOL b = WritePrivateProfileString(L"DEBUG", L"FORMATPATH", formatFolder.GetString(), iniPath.GetString());
    return a && b;
}

void KvBatchDashTable::Scale(int fineness)
{
    // The rows are changed in place, so a table is to be scaled once: fineness 2 turns {3, 3} into
    // {9, 9}, and a second call would make it {27, 27}. The unused zeros at the end of a row stay
    // zero.
    if (fineness == 0)
        return;
    for (auto& row : rows)
        for (DWORD& v : row)
            v *= static_cast<DWORD>(fineness + 1);
}

const DWORD* KvBatchDashTable::Row(int lineStyle, int& count) const
{
    if (lineStyle < 0 || lineStyle >= kStyles)
        lineStyle = 0;
    // The count must go with the pointer, as rows are padded with zeros: style 4 gives 15, 3, 3, 3
    // and the count 4. The pointer leads into this table and is valid only as long as the table
    // is.
    count = kCounts[lineStyle];
    return rows[lineStyle];
}
