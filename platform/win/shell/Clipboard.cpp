// The clipboard on the toolkit's clipboard, with the Windows formats mapped
// to mime types at this one boundary.
#include <QClipboard>
#include <QGuiApplication>
#include <QList>
#include <QMimeData>
#include <QString>
#include <QUrl>

#include "platform/core/CodePage.h"
#include "platform/core/files/Path.h"
#include "platform/win/shell/ClipboardImpl.h"
#include "platform/win/WinImpl.h"

#include <cstring>
#include <mutex>

namespace {

// Registered formats: the program's names, found again case-insensitively.
std::mutex g_formatMutex;
// Entries are only ever appended, so an id stays good for the life of the process. Guarded by
// g_formatMutex.
std::vector<CString> g_formatNames;  // index + 0xC000
constexpr UINT kFirstRegistered = 0xC000;

const QString kTextMime = QStringLiteral("text/plain");

// Registered formats travel by name, since their ids hold only within this process; the others
// travel by number, so format 8 ends in "cf8". Percent encoding keeps spaces and semicolons out of
// the mime type: "My Data" becomes "My%20Data". An id that was never registered gives an empty
// string, which callers take as "no such format".
QString MimeName(UINT format)
{
    if (format >= kFirstRegistered) {
        std::lock_guard<std::mutex> lock(g_formatMutex);
        const size_t i = format - kFirstRegistered;
        if (i < g_formatNames.size())
            return QStringLiteral("application/x-korvane-format;name=") +
                   QString::fromLatin1(QUrl::toPercentEncoding(kvwin::ToQ(g_formatNames[i].GetString())));
        return {};
    }
    return QStringLiteral("application/x-korvane-cf%1").arg(format);
}

// The format a mime type stands for; 0 for none of ours.
UINT FormatOfMime(const QString& mime)
{
    // Allocated once and never freed, so both strings remain usable while static objects are being
    // destroyed at exit.
    static const QString& kNamed = *new QString(QStringLiteral("application/x-korvane-format;name="));
    static const QString& kNumbered = *new QString(QStringLiteral("application/x-korvane-cf"));
    if (mime.startsWith(kNamed)) {
        const QString name = QUrl::fromPercentEncoding(mime.mid(kNamed.size()).toLatin1());
        // A name not met before is registered here, so merely listing the clipboard can add to the
        // table. The call takes g_formatMutex itself and must not be made with that lock held.
        return RegisterClipboardFormat(kvwin::FromQ(name).c_str());
    }
    if (mime.startsWith(kNumbered)) {
        bool ok = false;
        const uint n = mime.mid(kNumbered.size()).toUInt(&ok);
        // Numbers from 0xC000 up are refused, because a registered id means nothing without its
        // name.
        return ok && n > 0 && n < kFirstRegistered ? n : 0;
    }
    return 0;
}

// Reads little-endian pairs up to the first null or the end of the block, so a missing terminator
// does no harm and an odd last byte is ignored. Bytes 41 00 42 00 00 00 give "AB".
std::u16string Utf16Of(const std::vector<BYTE>& bytes)
{
    std::u16string s;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t u = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (u == 0)
            break;
        s.push_back(u);
    }
    return s;
}

// Always writes a terminating null, which DropBlock relies on to separate its paths. WideToUtf16
// keeps the units at two bytes whatever the size of wchar_t.
void AppendUtf16(std::vector<BYTE>& out, const std::wstring& text)
{
    for (char16_t u : WideToUtf16(text)) {
        out.push_back(static_cast<BYTE>(u & 0xFF));
        out.push_back(static_cast<BYTE>(u >> 8));
    }
    out.push_back(0);
    out.push_back(0);
}

// The names of a CF_HDROP block; checked against the block's size.
std::vector<CString> DropNames(const std::vector<BYTE>& bytes, POINT* pt = nullptr, bool* inClient = nullptr)
{
    std::vector<CString> names;
    // A block too short for the header leaves pt and inClient untouched, so the caller's starting
    // values stand.
    if (bytes.size() < sizeof(DROPFILES))
        return names;
    DROPFILES head;
    // Copied out because a byte vector is not a DROPFILES object and should not be read through a
    // cast pointer.
    std::memcpy(&head, bytes.data(), sizeof head);
    if (pt != nullptr)
        *pt = head.pt;
    if (inClient != nullptr)
        *inClient = head.fNC == 0;
    // pFiles is the byte offset of the name list from the start of the block. An offset past the
    // end simply yields no names, as both loops test it first.
    size_t at = head.pFiles;
    if (head.fWide) {
        // Each name ends in a null and an empty name ends the list, so "a", null, "b", null, null
        // gives two names. A last name cut off by the end of the block is still kept.
        while (at + 1 < bytes.size()) {
            std::u16string name;
            while (at + 1 < bytes.size()) {
                const char16_t u = static_cast<char16_t>(bytes[at] | (bytes[at + 1] << 8));
                at += 2;
                if (u == 0)
                    break;
                name.push_back(u);
            }
            if (name.empty())
                break;
            names.emplace_back(Utf16ToWide(name));
        }
    } else {
        while (at < bytes.size()) {
            std::string name;
            while (at < bytes.size() && bytes[at] != 0)
                name.push_back(static_cast<char>(bytes[at++]));
            ++at;
            if (name.empty())
                break;
            names.emplace_back(Cp932ToWide(name));
        }
    }
    return names;
}

// Lays out the header, then each path with its null, then one more null to end the list. Paths "a"
// and "b" take 4 + 4 + 2 = 10 bytes after the header. fNC stays 0, so DropNames reports the point
// as inside the client area.
std::vector<BYTE> DropBlock(const std::vector<CString>& paths, POINT pt)
{
    std::vector<BYTE> out(sizeof(DROPFILES), 0);
    DROPFILES head{};
    head.pFiles = sizeof(DROPFILES);
    head.pt = pt;
    head.fWide = TRUE;
    std::memcpy(out.data(), &head, sizeof head);
    for (const CString& p : paths)
        AppendUtf16(out, p.GetString());
    out.push_back(0);
    out.push_back(0);
    return out;
}

// Web addresses and other non-local URLs are dropped, so CF_HDROP is offered only when at least
// one real file path remains.
std::vector<CString> LocalFiles(const QMimeData* mime)
{
    std::vector<CString> out;
    if (mime == nullptr || !mime->hasUrls())
        return out;
    for (const QUrl& u : mime->urls())
        if (u.isLocalFile())
            out.push_back(KvProgramPath(u.toLocalFile().toStdString()));
    return out;
}

// ---- the open clipboard ----
struct ClipState {
    bool open = false;
    // Becomes the owner at CloseClipboard, but only if something was changed.
    HWND openedBy = nullptr;
    // Outlives the open and close calls; SetClipboardMime is where it changes.
    HWND owner = nullptr;
    // Decides whether closing replaces the old content or adds to it.
    bool emptied = false;
    bool dirty = false;
    // At most one block per format; SetClipboardData removes an earlier one.
    std::vector<kvwin::FormatBlock> pending;
    std::vector<HGLOBAL> pendingHandles;  // what SetClipboardData took; freed at close, when its bytes are copied
    std::vector<HGLOBAL> handedOut;       // blocks GetClipboardData gave, freed at close
};
ClipState g_clip;

// Clearing the list matters as much as freeing: a second call must not free the same handles
// again.
void FreeAll(std::vector<HGLOBAL>& handles)
{
    for (HGLOBAL h : handles)
        GlobalFree(h);
    handles.clear();
}

}  // namespace

namespace kvwin {

// An empty result means either an empty block or one that could not be locked; SetClipboardData
// tells them apart by GlobalSize.
std::vector<BYTE> BytesOf(HGLOBAL mem)
{
    std::vector<BYTE> out;
    const SIZE_T size = GlobalSize(mem);
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(mem));
    if (p == nullptr)
        return out;
    out.assign(p, p + size);
    GlobalUnlock(mem);
    return out;
}

// The caller owns the handle. With no bytes there is nothing to copy, and a zero-size block may
// have no memory to lock, so that step is skipped.
HGLOBAL GlobalOf(const std::vector<BYTE>& bytes)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (h == nullptr)
        return nullptr;
    if (!bytes.empty()) {
        std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
        GlobalUnlock(h);
    }
    return h;
}

QMimeData* MimeFromBlocks(const std::vector<FormatBlock>& blocks)
{
    auto* mime = new QMimeData;
    bool haveUnicode = false;
    // Unicode text is looked for in a pass of its own, so that it wins over the code page formats
    // wherever it stands in the list.
    for (const auto& [format, bytes] : blocks)
        if (format == CF_UNICODETEXT) {
            mime->setText(QString::fromStdU16String(Utf16Of(bytes)));
            haveUnicode = true;
        }
    for (const auto& [format, bytes] : blocks) {
        switch (format) {
        case CF_UNICODETEXT:
            break;
        case CF_TEXT:
        case CF_OEMTEXT:
            if (!haveUnicode) {
                // The block may run on past its terminator, so the text is cut at the first null.
                const auto end = std::find(bytes.begin(), bytes.end(), BYTE(0));
                mime->setText(ToQ(Cp932ToWide(std::string(bytes.begin(), end))));
            }
            break;
        case CF_HDROP: {
            QList<QUrl> urls;
            for (const CString& name : DropNames(bytes))
                urls << QUrl::fromLocalFile(QString::fromStdString(KvNativePath(name)));
            mime->setUrls(urls);
            break;
        }
        default: {
            const QString name = MimeName(format);
            if (!name.isEmpty())
                mime->setData(name, QByteArray(reinterpret_cast<const char*>(bytes.data()),
                                               static_cast<qsizetype>(bytes.size())));
            break;
        }
        }
    }
    return mime;
}

// All three text formats are answered from the same text, so CF_TEXT is available even when only
// Unicode text was placed.
bool MimeHasFormat(const QMimeData* mime, UINT format)
{
    if (mime == nullptr)
        return false;
    switch (format) {
    case CF_TEXT:
    case CF_OEMTEXT:
    case CF_UNICODETEXT: return mime->hasText();
    case CF_HDROP: return !LocalFiles(mime).empty();
    default: {
        const QString name = MimeName(format);
        return !name.isEmpty() && mime->hasFormat(name);
    }
    }
}

// The check up front means the cases below can count on having data. Text gets its terminator back
// here, while other formats are copied byte for byte.
HGLOBAL MimeToGlobal(const QMimeData* mime, UINT format)
{
    if (!MimeHasFormat(mime, format))
        return nullptr;
    std::vector<BYTE> bytes;
    switch (format) {
    case CF_UNICODETEXT:
        AppendUtf16(bytes, FromQ(mime->text()));
        break;
    case CF_TEXT:
    case CF_OEMTEXT: {
        const std::string s = WideToCp932(FromQ(mime->text()));
        bytes.assign(s.begin(), s.end());
        bytes.push_back(0);
        break;
    }
    case CF_HDROP:
        bytes = DropBlock(LocalFiles(mime), POINT{0, 0});
        break;
    default: {
        const QByteArray data = mime->data(MimeName(format));
        bytes.assign(data.begin(), data.end());
        break;
    }
    }
    return GlobalOf(bytes);
}

std::vector<UINT> MimeFormats(const QMimeData* mime)
{
    std::vector<UINT> out;
    if (mime == nullptr)
        return out;
    if (mime->hasText())
        out.insert(out.end(), {CF_UNICODETEXT, CF_TEXT});
    if (!LocalFiles(mime).empty())
        out.push_back(CF_HDROP);
    for (const QString& f : mime->formats()) {
        const UINT cf = FormatOfMime(f);
        // Two mime names that differ only in case lead to the same registered id, which must be
        // listed once.
        if (cf != 0 && std::find(out.begin(), out.end(), cf) == out.end())
            out.push_back(cf);
    }
    return out;
}

void SetClipboardMime(QMimeData* mime, HWND owner)
{
    EnsureApp();
    ReleaseClipboardSource();
    g_clip.owner = owner;
    QGuiApplication::clipboard()->setMimeData(mime);
}

// The clipboard owns the result and may drop it when its content changes, so use it at once and do
// not keep or delete it.
const QMimeData* ClipboardMime()
{
    EnsureApp();
    return QGuiApplication::clipboard()->mimeData();
}

}  // namespace kvwin

BOOL OpenClipboard(HWND owner)
{
    // Opens do not nest: a second one fails, even for the same window, until CloseClipboard is
    // called.
    if (g_clip.open)
        return FALSE;
    kvwin::EnsureApp();
    g_clip.open = true;
    g_clip.openedBy = owner;
    g_clip.emptied = false;
    g_clip.dirty = false;
    return TRUE;
}

// The toolkit's clipboard is not touched yet. Setting dirty makes CloseClipboard publish even if
// no data follows, which is what clears it.
BOOL EmptyClipboard()
{
    if (!g_clip.open)
        return FALSE;
    g_clip.pending.clear();
    FreeAll(g_clip.pendingHandles);
    g_clip.emptied = true;
    g_clip.dirty = true;
    return TRUE;
}

// On success the clipboard owns mem and frees it at close; on failure it stays with the caller.
// The bytes are copied at once, so later writes to the block have no effect. A null handle is
// refused, so there is no delayed rendering.
HANDLE SetClipboardData(UINT format, HANDLE mem)
{
    if (!g_clip.open || mem == nullptr || format == 0)
        return nullptr;
    std::vector<BYTE> bytes = kvwin::BytesOf(mem);
    if (bytes.empty() && GlobalSize(mem) != 0)
        return nullptr;
    for (auto it = g_clip.pending.begin(); it != g_clip.pending.end(); ++it)
        if (it->first == format) {
            g_clip.pending.erase(it);
            break;
        }
    g_clip.pending.emplace_back(format, std::move(bytes));
    g_clip.pendingHandles.push_back(mem);
    g_clip.dirty = true;
    return mem;
}

// Blocks set since opening come first, then the published content unless it was emptied. The
// handle belongs to the clipboard and dies at CloseClipboard, so callers copy what they need and
// never free it.
HANDLE GetClipboardData(UINT format)
{
    if (!g_clip.open)
        return nullptr;
    if (g_clip.dirty) {
        for (const auto& [f, bytes] : g_clip.pending)
            if (f == format) {
                HGLOBAL h = kvwin::GlobalOf(bytes);
                g_clip.handedOut.push_back(h);
                return h;
            }
        if (g_clip.emptied)
            return nullptr;
    }
    HGLOBAL h = kvwin::MimeToGlobal(kvwin::ClipboardMime(), format);
    if (h != nullptr)
        g_clip.handedOut.push_back(h);
    return h;
}

BOOL CloseClipboard()
{
    if (!g_clip.open)
        return FALSE;
    // From here on, handles from GetClipboardData are no longer valid.
    FreeAll(g_clip.handedOut);
    if (g_clip.dirty) {
        std::vector<kvwin::FormatBlock> blocks;
        if (!g_clip.emptied) {
            // Added to what the clipboard already held.
            const QMimeData* now = kvwin::ClipboardMime();
            for (UINT f : kvwin::MimeFormats(now)) {
                HGLOBAL h = kvwin::MimeToGlobal(now, f);
                blocks.emplace_back(f, kvwin::BytesOf(h));
                GlobalFree(h);
            }
        }
        // A new block takes the place of an old one of the same format, while the other old
        // formats are kept.
        for (auto& b : g_clip.pending) {
            std::erase_if(blocks, [&](const kvwin::FormatBlock& x) { return x.first == b.first; });
            blocks.push_back(b);
        }
        kvwin::SetClipboardMime(kvwin::MimeFromBlocks(blocks), g_clip.openedBy);
    }
    g_clip.pending.clear();
    FreeAll(g_clip.pendingHandles);
    g_clip.open = false;
    g_clip.openedBy = nullptr;
    g_clip.dirty = g_clip.emptied = false;
    return TRUE;
}

// Searches in the same order as GetClipboardData, but does not need the clipboard to be open.
BOOL IsClipboardFormatAvailable(UINT format)
{
    if (g_clip.open && g_clip.dirty) {
        for (const auto& b : g_clip.pending)
            if (b.first == format)
                return TRUE;
        if (g_clip.emptied)
            return FALSE;
    }
    return kvwin::MimeHasFormat(kvwin::ClipboardMime(), format);
}

int CountClipboardFormats() { return static_cast<int>(kvwin::MimeFormats(kvwin::ClipboardMime()).size()); }

// Start with 0 and pass each result back in until 0 returns. With text and files on the clipboard
// the walk is CF_UNICODETEXT, CF_TEXT, CF_HDROP, 0. An unknown format also ends it.
UINT EnumClipboardFormats(UINT format)
{
    const std::vector<UINT> all = kvwin::MimeFormats(kvwin::ClipboardMime());
    if (format == 0)
        return all.empty() ? 0 : all.front();
    auto it = std::find(all.begin(), all.end(), format);
    return it == all.end() || it + 1 == all.end() ? 0 : *(it + 1);
}

UINT RegisterClipboardFormat(LPCWSTR name)
{
    if (name == nullptr || *name == 0)
        return 0;
    // One lock covers both search and append, or two threads could register the same name twice.
    std::lock_guard<std::mutex> lock(g_formatMutex);
    for (size_t i = 0; i < g_formatNames.size(); ++i)
        if (KvCompareNoCase(g_formatNames[i].GetString(), name) == 0)
            return kFirstRegistered + static_cast<UINT>(i);
    // Keeps the highest id at 0xFFFE, within 16 bits.
    if (g_formatNames.size() >= 0x3FFF)
        return 0;
    g_formatNames.emplace_back(name);
    return kFirstRegistered + static_cast<UINT>(g_formatNames.size() - 1);
}

int GetClipboardFormatName(UINT format, LPWSTR buffer, int cch)
{
    if (buffer == nullptr || cch <= 0 || format < kFirstRegistered)
        return 0;
    std::lock_guard<std::mutex> lock(g_formatMutex);
    const size_t i = format - kFirstRegistered;
    if (i >= g_formatNames.size())
        return 0;
    const CString& name = g_formatNames[i];
    // cch includes the terminator, so a four-letter name with cch 3 is cut to two letters and 2 is
    // returned.
    const int n = std::min(name.GetLength(), cch - 1);
    std::copy(name.GetString(), name.GetString() + n, buffer);
    buffer[n] = 0;
    return n;
}

// The owner window may have been destroyed since it was recorded.
HWND GetClipboardOwner() { return IsWindow(g_clip.owner) ? g_clip.owner : nullptr; }
HWND GetOpenClipboardWindow() { return g_clip.open ? g_clip.openedBy : nullptr; }

// Index 0xFFFFFFFF asks for the number of files. A null buffer asks for a name's length without
// its terminator, so callers must allocate one more.
UINT DragQueryFile(HDROP drop, UINT index, LPWSTR buffer, UINT cch)
{
    const std::vector<CString> names = DropNames(kvwin::BytesOf(drop));
    if (index == 0xFFFFFFFF)
        return static_cast<UINT>(names.size());
    if (index >= names.size())
        return 0;
    const CString& name = names[index];
    if (buffer == nullptr)
        return static_cast<UINT>(name.GetLength());
    if (cch == 0)
        return 0;
    const UINT n = std::min<UINT>(static_cast<UINT>(name.GetLength()), cch - 1);
    std::copy(name.GetString(), name.GetString() + n, buffer);
    buffer[n] = 0;
    return n;
}

BOOL DragQueryPoint(HDROP drop, LPPOINT pt)
{
    POINT p{0, 0};
    bool inClient = false;
    DropNames(kvwin::BytesOf(drop), &p, &inClient);
    if (pt != nullptr)
        *pt = p;
    return inClient ? TRUE : FALSE;
}

void DragFinish(HDROP drop) { GlobalFree(drop); }

// The caller owns the block and can release it with DragFinish.
HGLOBAL KvMakeDropFiles(const std::vector<CString>& paths, POINT pt) { return kvwin::GlobalOf(DropBlock(paths, pt)); }
