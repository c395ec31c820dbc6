/*
 * Supplies the frame with small helpers that read and write drawing heads and text files, work out
 * rectangles and scroll distances, and pick texts and ids. Text files are read whole, decoded and
 * split by one shared helper, and the callers then filter the lines. Most functions depend on
 * their arguments, files or string resources alone. The exception is the application scale and its
 * text, which are set together and kept between calls.
 */
#include "app/MainFrameServices.h"

#include "document/FileInfomation.h"
#include "common/ShortcutText.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/CodePage.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/core/files/FileSystem.h"
#include "platform/core/files/Path.h"
#include "platform/gdi/Font.h"
#include "platform/win/WinApi.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace {

// Lines of a text file's contents: UTF-16LE (after its mark, when it has
// one), else CP932.
void TextFileLines(const std::string& bytes, bool utf16, CStringList& lines)
{
    // The mark is looked for again because a caller may ask for UTF-16 without one, as the history
    // reader does on finding a zero byte. Then nothing is cut off; otherwise the two mark bytes
    // are dropped.
    const std::string_view all(bytes);
    const std::wstring text = utf16 ? Utf16LeToWide(HasUtf16LeMark(all) ? all.substr(2) : all) : Cp932ToWide(all);
    for (const std::wstring& line : SplitTextLines(text))
        lines.AddTail(CString(line.c_str()));
}

// The system's text of a file error (at most 255 characters) in a box.
void ShowFileError(const CFileException& error)
{
    wchar_t text[256] = {};
    error.GetErrorMessage(text, 256);
    AfxMessageBox(text, MB_OK);
}

}  // namespace

int FileTagToVersion(const wchar_t* tag)
{
    // The length is checked before four characters are taken, so a short tag is never read past
    // its end.
    if (tag == nullptr || std::wcslen(tag) < 4)
        return 0;
    const char16_t units[4] = {static_cast<char16_t>(tag[0]), static_cast<char16_t>(tag[1]),
                               static_cast<char16_t>(tag[2]), static_cast<char16_t>(tag[3])};
    return ZbnTagVersion(units);
}

int ReadClosedFileVersion(const CString& path, ZbnHeaderED* header)
{
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        ShowFileError(error);
        return 0;
    }
    char head[4] = {};
    const UINT got = file.Read(head, 4);
    wchar_t tag[5] = {};
    // Going through unsigned char keeps bytes from 0x80 up positive: 0x83 becomes 0x0083, not
    // 0xFF83. A file of two bytes leaves a tag of at most two characters, which gives version 0.
    for (UINT i = 0; i < got && i < 4; ++i)
        tag[i] = static_cast<wchar_t>(static_cast<unsigned char>(head[i]));
    if (header != nullptr) {
        CDLL_Rawfile raw;
        // The tag read has moved the file position, so the header read starts again from the
        // beginning. If it fails, the caller's header is left untouched, and the version is still
        // returned.
        file.SeekToBegin();
        if (raw.ZumenHeaderRead(file))
            std::memcpy(static_cast<void*>(header), &raw.m_ZbnHeader, sizeof(ZbnHeaderED));
    }
    file.Close();
    return FileTagToVersion(tag);
}

CString ReadKeyedValue(const CString& path, const CString& key)
{
    // Every line begins with an empty key, so without this test the first line with a colon would
    // be taken as a match.
    if (key.IsEmpty())
        return CString();
    CFile file;
    CFileException error;
    // This opening serves to show the system's error text; the contents are read separately below,
    // where a failure gives an empty result without a message.
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        ShowFileError(error);
        return CString();
    }
    file.Close();
    std::string bytes;
    if (!KvReadWholeFile(KvNativePath(path), bytes))
        return CString();
    CStringList lines;
    TextFileLines(bytes, HasUtf16LeMark(bytes), lines);
    for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) {
        const CString& line = lines.GetNext(pos);
        if (line.Left(key.GetLength()) != key)
            continue;
        const int colon = line.Find(L':');
        if (colon < 0)
            continue;
        // The value is returned as it stands, blanks included: "Scale: 5" gives " 5" for the key
        // "Scale".
        return line.Mid(colon + 1);
    }
    return CString();
}

CRect FitFrameRect(const CRect& saved, int screenWidth, int screenHeight, int topBars, int leftBars)
{
    CRect rect = saved;
    if (rect.left >= screenWidth || rect.top >= screenHeight)
        rect.SetRect(0, 0, screenWidth, screenHeight);
    // Opposite edges move by the same amount, so the size is kept: top 50 and bottom 650 with a
    // bar of 40 become 90 and 690.
    rect.top += topBars;
    rect.bottom += topBars;
    rect.left += leftBars;
    rect.right += leftBars;
    return rect;
}

CSize ViewScrollDelta(double fromX, double fromY, double toX, double toY, int (*toDevice)(double, void*),
                      void* context)
{
    // The converter gets absolute lengths and the sign is put back afterwards. From (10, 10) to
    // (4, 25) at two pixels a unit, dx is -6 and dy is -15, giving (-12, -30).
    const double dx = toX - fromX;
    const double dy = fromY - toY;
    const int x = toDevice(dx < 0 ? -dx : dx, context);
    const int y = toDevice(dy < 0 ? -dy : dy, context);
    return CSize(dx < 0 ? -x : x, dy < 0 ? -y : y);
}

BOOL ReadAttributeHistory(const CString& path, CStringList& entries)
{
    std::string bytes;
    if (!KvReadWholeFile(KvNativePath(path), bytes))
        return FALSE;
    // A history written as UTF-16 shows zero bytes early; it is read as
    // such rather than thrown away.
    bool utf16 = HasUtf16LeMark(bytes);
    // Plain Latin text in UTF-16LE has a zero in every second byte, as in 41 00 for "A". The
    // length is capped at the file's size, so a short file is not searched past its end.
    if (!utf16 && std::memchr(bytes.data(), 0, bytes.size() < 256 ? bytes.size() : 256) != nullptr)
        utf16 = true;
    CStringList lines;
    TextFileLines(bytes, utf16, lines);
    for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) {
        const CString& line = lines.GetNext(pos);
        // Empty lines are dropped, and entries are added after whatever the caller's list already
        // holds.
        if (!line.IsEmpty())
            entries.AddTail(line);
    }
    return TRUE;
}

BOOL WriteAttributeHistory(const CString& path, const CStringList& entries)
{
    // One entry that does not convert switches the whole file to UTF-16, since a file has a single
    // encoding.
    bool cp932 = true;
    for (POSITION pos = entries.GetHeadPosition(); pos != nullptr && cp932;)
        cp932 = Cp932CanEncode(entries.GetNext(pos).GetString());
    std::string bytes;
    if (cp932) {
        for (POSITION pos = entries.GetHeadPosition(); pos != nullptr;)
            bytes += WideToCp932(entries.GetNext(pos).GetString()) + "\r\n";
    } else {
        std::u16string units(1, u'\xFEFF');
        for (POSITION pos = entries.GetHeadPosition(); pos != nullptr;)
            units += WideToUtf16(entries.GetNext(pos).GetString()) + u"\r\n";
        // The low byte goes first, so the leading FEFF is written as FF FE, the mark the reader
        // looks for.
        for (char16_t unit : units) {
            bytes.push_back(static_cast<char>(unit & 0xFF));
            bytes.push_back(static_cast<char>(unit >> 8));
        }
    }
    return KvWriteFileAtomic(KvNativePath(path), bytes.data(), bytes.size()) ? TRUE : FALSE;
}

CString MakeCommandToolTip(const CString& commandString, BOOL hasShortcut, UINT key, int modifiers)
{
    const int feed = commandString.Find(L'\n');
    if (feed < 0)
        return CString();
    const CString tip = commandString.Mid(feed + 1);
    if (tip.IsEmpty() || !hasShortcut)
        return tip;
    // If no shortcut text can be made, the plain tip is shown instead of an empty one.
    const CString withKey = MakeShortcutMenuText(tip, key, modifiers, L" ", TRUE);
    return withKey.IsEmpty() ? tip : withKey;
}

BOOL IsToolTipLeftToBar(UINT command)
{
    static constexpr UINT kLeft[] = {32895, 32896, 33288, 32908, 32907, 33708, 32905,
                                     33728, 33260, 33259, 33258, 33257, 32901};
    for (UINT id : kLeft) {
        if (id == command)
            return TRUE;
    }
    return FALSE;
}

UINT MapMessageStringId(UINT id, BOOL previewActive)
{
    constexpr UINT kCloseCommandText = 61190;
    constexpr UINT kPreviewCloseText = 61445;
    return id == kCloseCommandText && previewActive ? kPreviewCloseText : id;
}

DWORD ParentHelpTopic(int parentControlId, BOOL hasParent)
{
    // Control id 1001 (0x3E9) gives topic 0x503E9.
    return hasParent ? (static_cast<DWORD>(parentControlId) | 0x50000u) : 0;
}

// ---- program-wide values the frame sets ----

namespace {

double g_appScale = 10.0;
// Created on first use, so the text is ready even when asked for during the program's static
// initialisation.
CString& AppScaleText()
{
    static CString text;
    return text;
}

}  // namespace


void KvSetAppScale(double scale, const CString& text)
{
    g_appScale = scale;
    AppScaleText() = text;
}
double KvAppScale() { return g_appScale; }
CString KvAppScaleText() { return AppScaleText(); }

CString CommandShortName(UINT command)
{
    CString text;
    if (!text.LoadString(command))
        return CString();
    const int feed = text.Find(L'\n');
    // Covers both a missing line feed and one in first place. MakeCommandToolTip differs here: it
    // accepts a string that starts with the line feed.
    if (feed <= 0)
        return CString();
    return text.Mid(feed + 1);
}

CRect ToastRect(const CRect& monitor)
{
    constexpr int kWidth = 370;
    constexpr int kHeight = 60;
    // Adding the monitor's own left and top places the window correctly on a second monitor. A
    // 1920 x 1080 monitor at the origin gives left 775, top 135, right 1145, bottom 195.
    const int x = (monitor.Width() - kWidth) / 2 + monitor.left;
    const int y = monitor.Height() / 8 + monitor.top;
    return CRect(x, y, x + kWidth, y + kHeight);
}

CString WindowListLabel(const CString& path, int fileKind, int page, BOOL modified)
{
    // These kinds are labelled without a page number. Any other kind shows it, so page 3 of a
    // changed drawing "A" reads "A-3 *".
    const bool format = fileKind == 4 || fileKind == 7 || fileKind == 14 || fileKind == 19;
    CString label;
    if (format)
        label.Format(modified ? L"%s *" : L"%s", path.GetString());
    else
        label.Format(modified ? L"%s-%d *" : L"%s-%d", path.GetString(), page);
    return label;
}

int ComparisonScrollX(int deviceX, int clientWidth, double x, int paperWidth)
{
    // Guards the division; without a paper width the position stays where it was.
    if (paperWidth <= 0)
        return deviceX;
    // Since x is a double, the division keeps its fraction until the cast. With 500, width 800, x
    // 105 and paper 420, the result is 500 - 200 = 300.
    return static_cast<int>(deviceX - clientWidth * x / paperWidth);
}
