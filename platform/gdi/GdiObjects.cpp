// The handle table behind HGDIOBJ, stock objects, system colours, font
// realisation and the raster-operation arithmetic.
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QRawFont>

#include "platform/gdi/FontFaces.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiImpl.h"
#include "platform/gdi/GdiTableHold.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <map>
#include <atomic>
#include <mutex>
#include <unordered_map>

namespace kvgdi {

// Creates the QApplication on first need. Realize and EnumFontFamiliesExW call it before they
// touch a font, since the toolkit's font classes need an application object.
void EnsureGuiApplication()
{
    // An application made elsewhere is used as it is, and the locale is then left alone too.
    if (QCoreApplication::instance() != nullptr)
        return;
    // QApplication keeps a reference to argc and the argv pointer, so these must outlive it;
    // locals on the stack would dangle after this call returns.
    static int argc = 1;
    static char arg0[] = "korvane";
    static char* argv[] = {arg0, nullptr};
    // The toolkit sets the C library's locale from the environment; the
    // program parses and prints numbers with the point, so it is put back.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // Lives as long as the process: every window, font and printer needs it.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
    // The saved name had to be copied into a string, because the buffer setlocale returns may be
    // overwritten by the next call to it.
    std::setlocale(LC_ALL, saved.c_str());
}

namespace {

// Guards the handle table, the reference counts and the stock and system-brush caches. It must be
// recursive: Stock and GetSysColorBrush call Register, and ObjRef::Set calls Lookup, with the lock
// already taken.
std::recursive_mutex& Mutex()
{
    static std::recursive_mutex m;
    return m;
}

// Owns every registered object. The key is the object's own address, so a handle is unique only
// while its object lives. The map is allocated once and not destroyed at exit, so late releases
// still find it.
std::unordered_map<HGDIOBJ, std::unique_ptr<GdiObj>>& Table()
{
    static auto* t = new std::unordered_map<HGDIOBJ, std::unique_ptr<GdiObj>>();
    return *t;
}

// Set while this thread holds the table for a stretch of drawing
// (CGdiTableHold); its calls then take no lock of their own.
thread_local int t_tableHeld KV_GDI_TLS = 0;

// Scoped lock on the table that does nothing while a CGdiTableHold on the same thread already has
// the mutex.
class TableLock {
public:
    // The decision is stored in m_locked so the destructor undoes exactly what was done here,
    // whatever t_tableHeld says by then.
    TableLock() : m_locked(t_tableHeld == 0)
    {
        if (m_locked)
            Mutex().lock();
    }
    ~TableLock()
    {
        if (m_locked)
            Mutex().unlock();
    }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

private:
    bool m_locked;
};

}  // namespace

// Takes ownership of a filled-in object and returns its handle. The serial starts at 1, which
// leaves 0 free to mean an empty slot in FontOf. Unlike the address, a serial is not given out
// again after the object is freed.
HGDIOBJ Register(std::unique_ptr<GdiObj> obj)
{
    static std::atomic<std::uint64_t> serials{0};
    obj->serial = ++serials;
    TableLock lock;
    // The address must be read before the move on the next line empties obj.
    HGDIOBJ h = reinterpret_cast<HGDIOBJ>(obj.get());
    Table()[h] = std::move(obj);
    return h;
}

namespace {

// Bumped whenever an object leaves the table, so a handle's object that a
// thread keeps from an earlier look-up is never one that is gone (its
// address may come back as a new handle).
std::atomic<std::uint64_t> g_freeGeneration{1};

// The objects this thread looked up last, by handle: a page's drawing
// selects the same few pens and fonts thousands of times.
struct LookupMemo {
    // An entry counts only if both the handle and the generation match, so one freed object
    // anywhere in the table invalidates the entries of all threads at once, without visiting them.
    HGDIOBJ h = nullptr;
    GdiObj* obj = nullptr;
    std::uint64_t generation = 0;
};
thread_local LookupMemo t_lookupMemo[8] KV_GDI_TLS;

// Picks one of eight slots from the address. The low four bits are dropped because allocations are
// aligned and they hardly vary. For 0x1230 the shifts give 0x123 and 0x9, their XOR is 0x12A, and
// the low three bits select slot 2.
LookupMemo& MemoSlot(HGDIOBJ h)
{
    const auto bits = reinterpret_cast<std::uintptr_t>(h);
    return t_lookupMemo[(bits >> 4 ^ bits >> 9) & 7];
}

}  // namespace

// Finds the object behind a handle, without locking when the memo still holds. Null and unknown
// handles give nullptr and leave *seen untouched. The generation passed back lets ObjRef::Set
// check later whether the pointer can still be used. The pointer carries no reference, so another
// thread's delete can end its life.
GdiObj* Lookup(HGDIOBJ h, std::uint64_t* seen)
{
    if (h == nullptr)
        return nullptr;
    LookupMemo& memo = MemoSlot(h);
    const std::uint64_t generation = g_freeGeneration.load(std::memory_order_acquire);
    // A match means no object has left the table since the entry was stored, so the pointer is
    // still the one for this handle.
    if (memo.h == h && memo.generation == generation) {
        *seen = generation;
        return memo.obj;
    }
    TableLock lock;
    auto it = Table().find(h);
    if (it == Table().end())
        return nullptr;
    // Read again under the lock: an object freed since the first read
    // bumped it, and this one is in the table now.
    memo = LookupMemo{h, it->second.get(), g_freeGeneration.load(std::memory_order_acquire)};
    *seen = memo.generation;
    return memo.obj;
}

GdiObj* Lookup(HGDIOBJ h)
{
    std::uint64_t seen = 0;
    return Lookup(h, &seen);
}

// Removes and destroys an object; the caller must hold the table lock. The generation is raised
// before the erase so that memo entries stop matching before the memory goes. The caller must also
// report the handle to OnHandleFreed once it has left its lock scope.
static void FreeLocked(HGDIOBJ h)
{
    g_freeGeneration.fetch_add(1, std::memory_order_acq_rel);
    Table().erase(h);
}

static BOOL DeleteImpl(HGDIOBJ h, bool evenSelected);

// Refuses a bitmap that is selected into a device, whereas DeleteGdiObjectLater accepts it and
// leaves the freeing to the last ObjRef that lets go.
BOOL DeleteGdiObject(HGDIOBJ h) { return DeleteImpl(h, false); }
void DeleteGdiObjectLater(HGDIOBJ h) { DeleteImpl(h, true); }

// Returns FALSE for unknown handles, stock objects and, unless evenSelected is set, selected
// bitmaps. TRUE means freed now or marked for later, so a caller can't conclude from it that the
// object is gone.
static BOOL DeleteImpl(HGDIOBJ h, bool evenSelected)
{
    bool freed = false;
    {
        TableLock lock;
        auto it = Table().find(h);
        if (it == Table().end() || it->second->stock)
            return FALSE;
        GdiObj* o = it->second.get();
        if (!evenSelected && o->type == OBJ_BITMAP && static_cast<BitmapObj*>(o)->selectedIn != nullptr)
            return FALSE;  // as Windows: a bitmap selected into a device stays
        // Some ObjRef still points at the object. The mark makes the ObjRef::Set that drops the
        // last reference free it.
        if (o->refs > 0) {
            o->pendingDelete = true;
        } else {
            FreeLocked(h);
            freed = true;
        }
    }
    // Called after the TableLock scope has closed, because OnHandleFreed takes the wrapper maps'
    // lock and the two should not be nested needlessly.
    if (freed)
        OnHandleFreed(h);
    return TRUE;
}

void ObjRef::Set(HGDIOBJ h) { Set(h, nullptr, 0); }

// Moves this reference from its current object to h, adjusting both counts in one locked step. A
// null or unknown h leaves the reference empty. known and seen come from an earlier Lookup and
// spare a second search when nothing was freed in between.
void ObjRef::Set(HGDIOBJ h, GdiObj* known, std::uint64_t seen)
{
    // Setting the same handle again changes no count, so a drop to zero and an unwanted free can't
    // happen in between.
    if (h == m_h)
        return;
    HGDIOBJ freed = nullptr;
    {
        TableLock lock;
        // An object leaves the table only under its lock, bumping the
        // generation: unchanged since the caller's look-up, it is still there.
        GdiObj* obj = known != nullptr && seen == g_freeGeneration.load(std::memory_order_acquire) ? known
                      : h != nullptr                                                             ? Lookup(h)
                                                                                                 : nullptr;
        // The new object is counted before the old one is released, so it is protected from
        // deletion as soon as the lock is left.
        if (obj != nullptr)
            ++obj->refs;
        else
            h = nullptr;
        // The object held here is in the table: one with references is
        // only marked for deletion, never freed.
        if (m_obj != nullptr && --m_obj->refs <= 0 && m_obj->pendingDelete) {
            // The handle is remembered because m_h is overwritten below, while the notification
            // has to wait until the lock is released.
            freed = m_h;
            FreeLocked(m_h);
        }
        m_h = h;
        m_obj = obj;
    }
    if (freed != nullptr)
        OnHandleFreed(freed);
}

namespace {

// Builds the object for one stock index without registering it; Stock does that and sets the stock
// flag. An index with no case here, such as the palette, gives nullptr.
std::unique_ptr<GdiObj> MakeStock(int index)
{
    // These helpers set only what differs between stock objects; the remaining fields keep the
    // defaults of their types.
    auto pen = [](DWORD style, COLORREF c) {
        auto p = std::make_unique<PenObj>();
        p->type = OBJ_PEN;
        p->style = style;
        p->color = c;
        return p;
    };
    auto brush = [](UINT style, COLORREF c) {
        auto b = std::make_unique<BrushObj>();
        b->type = OBJ_BRUSH;
        b->style = style;
        b->color = c;
        return b;
    };
    auto font = [](const LOGFONTW& lf) {
        auto f = std::make_unique<FontObj>();
        f->type = OBJ_FONT;
        f->lf = lf;
        return f;
    };
    switch (index) {
    case WHITE_BRUSH: return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH: return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH: return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH: return brush(BS_NULL, 0);
    // DC_BRUSH and DC_PEN start as white and black, the colours a fresh device context has on
    // Windows.
    case DC_BRUSH: return brush(BS_SOLID, RGB(255, 255, 255));
    case WHITE_PEN: return pen(PS_SOLID, RGB(255, 255, 255));
    case BLACK_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case NULL_PEN: return pen(PS_NULL, 0);
    case DC_PEN: return pen(PS_SOLID, RGB(0, 0, 0));
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case ANSI_VAR_FONT:
        return font(SystemLogFont());
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT: {
        // Starts from the system font so that height, weight and character set agree with it; only
        // pitch, family and face are replaced.
        LOGFONTW lf = SystemLogFont();
        lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
        QStringToFace(QStringLiteral("MS Gothic"), lf.lfFaceName);
        return font(lf);
    }
    case DEFAULT_GUI_FONT: return font(DefaultGuiLogFont());
    default: return nullptr;
    }
}

}  // namespace

// Returns the shared handle for a stock index, making it on first request. The table lock also
// guards the map, so two threads asking at once get the same handle. An unsupported index gives
// nullptr and is not remembered.
HGDIOBJ Stock(int index)
{
    // Never destroyed: devices and objects released at exit still ask.
    static auto& stock = *new std::map<int, HGDIOBJ>;
    TableLock lock;
    auto it = stock.find(index);
    if (it != stock.end())
        return it->second;
    std::unique_ptr<GdiObj> obj = MakeStock(index);
    if (!obj)
        return nullptr;
    // Must be set before Register publishes the object, since this flag is what makes DeleteImpl
    // refuse it.
    obj->stock = true;
    HGDIOBJ h = Register(std::move(obj));
    stock[index] = h;
    return h;
}

// Gives the stock index of a handle, or -1. System colour brushes carry the stock flag as well but
// are not in Stock's map, so they also end at -1.
int StockIndexOf(HGDIOBJ h)
{
    for (int i = 0; i <= DC_PEN; ++i) {
        if (i == 9 || i == DEFAULT_PALETTE)
            continue;
        TableLock lock;
        // The flag is tested before Stock(i) is called, so asking about an ordinary object doesn't
        // create the stock objects as a side effect.
        if (Lookup(h) != nullptr && Lookup(h)->stock && Stock(i) == h)
            return i;
    }
    return -1;
}

// A COLORREF holds red in its lowest byte, the reverse of QRgb, so the channels are taken one by
// one: 0x000000FF becomes pure red.
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Converts count characters, or up to the terminator when count is negative. A null pointer gives
// a null string.
QString ToQString(const wchar_t* s, int count)
{
    if (s == nullptr)
        return QString();
    if (count < 0)
        count = static_cast<int>(std::wcslen(s));
    // Short texts of the basic plane (every drawn run of a drawing's text)
    // are copied unit by unit: the general conversion gives the same units.
    constexpr int kShort = 64;
    if (count > 0 && count <= kShort) {
        char16_t units[kShort];
        int i = 0;
        for (; i < count; ++i) {
            const auto c = static_cast<std::uint32_t>(s[i]);
            // Surrogates and characters beyond 0xFFFF end the quick copy; i then stays below count
            // and the whole text goes to the general conversion.
            if (c > 0xFFFF || (c >= 0xD800 && c <= 0xDFFF))
                break;
            units[i] = static_cast<char16_t>(c);
        }
        if (i == count)
            return QString(reinterpret_cast<const QChar*>(units), count);
    }
    return QString::fromWCharArray(s, count);
}

std::wstring FromQString(const QString& s) { return s.toStdWString(); }

// A face name that fills all LF_FACESIZE units has no terminator, so the scan is bounded by the
// array as well as by the zero.
QString FaceToQString(const WCHAR* face)
{
    int n = 0;
    while (n < LF_FACESIZE && face[n] != 0)
        ++n;
    return QString::fromUtf16(face, n);
}

// Writes a face name into a field of LF_FACESIZE units. The whole field is cleared first, which
// supplies the terminator and leaves no stray units behind it for the byte-wise comparisons of
// LOGFONTW.
void QStringToFace(const QString& s, WCHAR* face)
{
    std::memset(face, 0, LF_FACESIZE * sizeof(WCHAR));
    const std::u16string u = s.toStdU16String();
    // Cut at 31 units, never inside a surrogate pair.
    size_t n = std::min<size_t>(u.size(), LF_FACESIZE - 1);
    // With a name of 40 units n is 31; if unit 30 is a high surrogate, its partner would be cut
    // off, so n drops to 30.
    if (n > 0 && n < u.size() && u[n - 1] >= 0xD800 && u[n - 1] <= 0xDBFF)
        --n;
    std::memcpy(face, u.data(), n * sizeof(WCHAR));
}

// Combines pen and destination bit by bit. The code less one is a truth table with one bit for
// each pair of input bits. R2_XORPEN is 7, so t is 6: the terms ~p & d and p & ~d remain, which is
// the exclusive or. The result is made opaque whatever the inputs' alpha.
QRgb Rop2(int rop2, QRgb pen, QRgb dst)
{
    const unsigned t = static_cast<unsigned>(rop2 - 1) & 0xF;
    const quint32 p = pen, d = dst;
    quint32 r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return (r & 0x00FFFFFFu) | 0xFF000000u;
}

// The operation's truth table sits in bits 16 to 23 of the code, indexed by pattern, source and
// destination as bits 2, 1 and 0. SRCCOPY has 0xCC there, so entries 2, 3, 6 and 7 are set:
// exactly those where the source bit is one.
QRgb Rop3(DWORD rop, QRgb pat, QRgb src, QRgb dst)
{
    const unsigned code = (rop >> 16) & 0xFF;
    const quint32 p = pat, s = src, d = dst;
    quint32 r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!((code >> i) & 1))
            continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return (r & 0x00FFFFFFu) | 0xFF000000u;
}

LOGFONTW SystemLogFont()
{
    LOGFONTW lf{};
    // Positive, so Build reads it as the cell height; the -12 in DefaultGuiLogFont is an em height
    // instead.
    lf.lfHeight = 16;
    lf.lfWeight = FW_BOLD;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    QStringToFace(QStringLiteral("System"), lf.lfFaceName);
    return lf;
}

LOGFONTW DefaultGuiLogFont()
{
    LOGFONTW lf{};
    lf.lfHeight = -12;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = SHIFTJIS_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    QStringToFace(QStringLiteral("MS UI Gothic"), lf.lfFaceName);
    return lf;
}

// Advances of single characters, as measured once; text is measured
// character by character, so sums of these equal a fresh measurement.
struct AdvanceTable {
    explicit AdvanceTable(const QFont& f) : metrics(f) {}
    // The copies of a RealFont share one table through a shared_ptr, possibly on several threads,
    // so TextAdvances holds this lock while it reads or fills it.
    std::mutex m;
    QFontMetricsF metrics;
    double ascii[128] = {};
    // A separate flag is needed because zero is a valid advance and can't stand for "not measured
    // yet".
    bool asciiDone[128] = {};
    std::unordered_map<char32_t, double> others;
};

namespace {

struct LfKey {
    LOGFONTW lf;
    // Compares raw bytes, which gives a consistent order but no meaningful one. Anything after the
    // face name's terminator would count too, so Realize clears it first.
    bool operator<(const LfKey& o) const { return std::memcmp(&lf, &o.lf, sizeof(LOGFONTW)) < 0; }
};

double AverageWidth(const QFontMetricsF& fm)
{
    // Lower-case letters and the space, as the classic average is taken.
    static const QString& sample = *new QString(QStringLiteral("abcdefghijklmnopqrstuvwxyz "));
    return fm.horizontalAdvance(sample) / sample.size();
}

// Turns a LOGFONTW into a toolkit font with its metrics in pixels. The steps depend on each other:
// face and style first, then the em size, then the stretch, and the metrics last, because each one
// changes what is measured afterwards.
RealFont Build(const LOGFONTW& lfIn)
{
    LOGFONTW lf = lfIn;
    std::wstring face = FaceToQString(lf.lfFaceName).toStdWString();
    if (!face.empty() && face[0] == L'@')
        face.erase(0, 1);  // no vertical faces here: horizontal glyphs
    RealFont rf;
    const FontFaceMapping* m = FindFontFace(face);
    const std::wstring family = MapFontFace(face, lf.lfPitchAndFamily);
    if (m != nullptr) {
        // The low two bits of pitchAndFamily hold the pitch and the high four the family, so the
        // table's entry is split with two masks.
        rf.fixedPitch = (m->pitchAndFamily & 0x03) == FIXED_PITCH;
        rf.family = m->pitchAndFamily & 0xF0;
    } else {
        // For a face without a table entry, pitch and family are derived from the substitute that
        // MapFontFace chose.
        rf.fixedPitch = family == L"Noto Sans Mono CJK JP";
        rf.family = rf.fixedPitch ? FF_MODERN : (family == L"Noto Serif CJK JP" ? FF_ROMAN : FF_SWISS);
    }
    QFont f(QString::fromStdWString(family));
    f.setHintingPreference(QFont::PreferNoHinting);
    // With kerning on, a character's advance would depend on its neighbour, and the per-character
    // sums in TextAdvances would no longer match the drawn text.
    f.setKerning(false);
    f.setStyleStrategy(lf.lfQuality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferAntialias);
    // A weight of zero means "don't care" and becomes normal; others are clamped to the 1 to 1000
    // the toolkit accepts.
    int weight = lf.lfWeight == 0 ? FW_NORMAL : static_cast<int>(lf.lfWeight);
    f.setWeight(static_cast<QFont::Weight>(std::clamp(weight, 1, 1000)));
    f.setItalic(lf.lfItalic != 0);
    f.setUnderline(lf.lfUnderline != 0);
    f.setStrikeOut(lf.lfStrikeOut != 0);

    // Negative heights are the character (em) height, positive ones the cell.
    int em = 0;
    if (lf.lfHeight < 0) {
        em = -lf.lfHeight;
    } else {
        // Measures the ratio of cell to em on a large probe, where rounding hardly matters. If
        // 1000 pixels of em give a cell of 1448, a wanted cell of 16 yields 16 * 1000 / 1448 =
        // 11.05, so an em of 11.
        QFont probe(f);
        probe.setPixelSize(1000);
        QFontMetricsF pm(probe);
        const double cell = pm.ascent() + pm.descent();
        // Height zero asks for a default size, taken here as a cell of 16.
        const int want = lf.lfHeight > 0 ? lf.lfHeight : 16;
        em = static_cast<int>(std::lround(want * 1000.0 / (cell > 0 ? cell : 1000.0)));
    }
    em = std::clamp(em, 1, 32767);
    f.setPixelSize(em);

    if (lf.lfWidth != 0) {
        // The width is the average character width; negative counts by magnitude.
        const double natural = AverageWidth(QFontMetricsF(f));
        if (natural > 0) {
            const double want = std::abs(static_cast<double>(lf.lfWidth));
            // Stretch is a percentage of the natural width: with a natural average of 6 and a
            // wanted 9 it becomes 150. The clamp keeps it within the toolkit's range.
            f.setStretch(std::clamp(static_cast<int>(std::lround(want * 100.0 / natural)), 1, 4000));
        }
    }
    QFontMetricsF fm(f);
    rf.font = std::make_shared<const QFont>(f);
    rf.advances = std::make_shared<AdvanceTable>(f);
    rf.ascent = static_cast<int>(std::lround(fm.ascent()));
    rf.descent = static_cast<int>(std::lround(fm.descent()));
    // The part of the cell beyond the em: ascent 14 and descent 4 with an em of 12 leave 6.
    // Rounding can't push it below zero.
    rf.internalLeading = std::max(0, rf.ascent + rf.descent - em);
    rf.externalLeading = std::max(0, static_cast<int>(std::lround(fm.leading())));
    rf.aveCharWidth = std::max(1, static_cast<int>(std::lround(AverageWidth(fm))));
    static const QString& wide = *new QString(QStringLiteral("WMＷＭ漢あ"));
    double maxw = 0;
    // Walking the sample by QChar works because none of its characters needs a surrogate pair.
    for (QChar c : wide)
        maxw = std::max(maxw, fm.horizontalAdvance(c));
    rf.maxCharWidth = static_cast<int>(std::lround(maxw));
    return rf;
}

}  // namespace

// Returns the built font for a LOGFONTW from a cache shared by all threads. The result is a copy
// whose font and advance table are shared pointers, so it stays usable after the cache is emptied.
RealFont Realize(const LOGFONTW& lf)
{
    EnsureGuiApplication();
    static std::mutex m;
    static auto* cache = new std::map<LfKey, RealFont>();
    LfKey key{lf};
    // Face names compare up to their terminator.
    bool end = false;
    // Zeroes everything after the terminator, so two names that differ only in leftover units
    // there make the same key.
    for (WCHAR& c : key.lf.lfFaceName) {
        if (end)
            c = 0;
        else if (c == 0)
            end = true;
    }
    {
        std::lock_guard<std::mutex> lock(m);
        auto it = cache->find(key);
        if (it != cache->end())
            return it->second;
    }
    // Built without the lock, so a slow build doesn't hold up other threads. Two threads may build
    // the same font at once; the later one simply replaces an equivalent entry.
    RealFont rf = Build(key.lf);
    std::lock_guard<std::mutex> lock(m);
    // Emptying the whole cache past 512 entries bounds its size without tracking use; fonts still
    // wanted are built again.
    if (cache->size() > 512)
        cache->clear();
    (*cache)[key] = rf;
    return rf;
}

// Returns the text's width in whole pixels and, if asked, the advance of each character. The
// running sum is rounded, not each advance: three characters of 6.4 give 6, 13 and 19, hence
// advances 6, 7 and 6, where rounding each would lose a pixel. rf must come from Realize, as its
// advance table is used unchecked.
int TextAdvances(const RealFont& rf, const QString& text, std::vector<int>* perChar)
{
    double cum = 0;
    int prev = 0;
    if (perChar != nullptr)
        perChar->clear();
    AdvanceTable& t = *rf.advances;
    std::lock_guard<std::mutex> lock(t.m);
    for (int i = 0; i < text.size();) {
        // A surrogate pair is one character and adds a single entry to perChar, which can
        // therefore be shorter than the text's count of units.
        const int n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const char32_t c = n == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        double a;
        if (c < 128) {
            if (!t.asciiDone[c]) {
                t.ascii[c] = t.metrics.horizontalAdvance(text.mid(i, n));
                t.asciiDone[c] = true;
            }
            a = t.ascii[c];
        } else {
            auto it = t.others.find(c);
            if (it == t.others.end()) {
                // The clearing comes before the insertion, so the iterator taken from emplace
                // stays valid.
                if (t.others.size() > 4096)
                    t.others.clear();
                it = t.others.emplace(c, t.metrics.horizontalAdvance(text.mid(i, n))).first;
            }
            a = it->second;
        }
        cum += a;
        const int now = static_cast<int>(std::lround(cum));
        if (perChar != nullptr)
            perChar->push_back(now - prev);
        prev = now;
        i += n;
    }
    return prev;
}

// Gives the realised font of the device's selected font object, or the system font if there is
// none. The reference points into storage of this thread and may be overwritten by a later call,
// so don't keep it across a font change.
const RealFont& FontOf(DCImpl* d)
{
    // A few fonts per thread, by the serial of their object: a view
    // alternates between a handful.
    // A font object made per text of the same look (a drawing's texts
    // without the program's font cache) finds its slot by the look.
    struct Slot {
        // Zero marks a slot not used yet, as Register hands out serials from 1.
        std::uint64_t serial = 0;
        LOGFONTW lf{};
        RealFont rf;
    };
    thread_local Slot cache[8] KV_GDI_TLS;
    thread_local RealFont systemFont KV_GDI_TLS;
    // The slot the last font asked for was found in: a serial is never
    // given twice, so a slot that holds the font's serial holds its form.
    thread_local int lastSlot KV_GDI_TLS = 0;
    FontObj* f = SelectedFont(d);
    if (f == nullptr) {
        if (!systemFont.font)
            systemFont = Realize(SystemLogFont());
        return systemFont;
    }
    if (cache[lastSlot].serial == f->serial)
        return cache[lastSlot].rf;
    // Hashes size, escapement, weight and the first four units of the name. The arithmetic is
    // unsigned so that overflow wraps. Looks that differ elsewhere, say only in italics, share a
    // slot and displace each other; the comparison below keeps them from being mixed up.
    std::uint32_t hash = static_cast<std::uint32_t>(f->lf.lfHeight) * 31u + static_cast<std::uint32_t>(f->lf.lfWidth);
    hash = hash * 31u + static_cast<std::uint32_t>(f->lf.lfEscapement) * 7u + static_cast<std::uint32_t>(f->lf.lfWeight);
    for (int i = 0; i < 4 && f->lf.lfFaceName[i] != 0; ++i)
        hash = hash * 31u + f->lf.lfFaceName[i];
    lastSlot = static_cast<int>((hash ^ (hash >> 13)) % 8);
    Slot& s = cache[lastSlot];
    if (s.serial == f->serial)
        return s.rf;
    // A new object with the same look skips Realize and only takes over the slot by its serial.
    if (s.serial == 0 || std::memcmp(&s.lf, &f->lf, sizeof(LOGFONTW)) != 0) {
        s.rf = Realize(f->lf);
        s.lf = f->lf;
    }
    s.serial = f->serial;
    return s.rf;
}

}  // namespace kvgdi

// Keeps the table locked for the object's lifetime, so the thread's look-ups and registrations in
// between skip the mutex. Other threads wait whenever they need the table. Holds can nest, and one
// must be destroyed on the thread that made it, since both the mutex and the counter belong to
// that thread.
CGdiTableHold::CGdiTableHold()
{
    kvgdi::Mutex().lock();
    ++kvgdi::t_tableHeld;
}

CGdiTableHold::~CGdiTableHold()
{
    --kvgdi::t_tableHeld;
    kvgdi::Mutex().unlock();
}

using namespace kvgdi;

HGDIOBJ GetStockObject(int index) { return Stock(index); }

BOOL DeleteObject(HGDIOBJ h) { return DeleteGdiObject(h); }

// Tries the object table first and then the device contexts. Zero means the handle is neither, and
// CGdiObject::FromHandle relies on that to return no wrapper.
DWORD GetObjectType(HGDIOBJ h)
{
    if (GdiObj* o = Lookup(h))
        return static_cast<DWORD>(o->type);
    if (DCImpl* d = Dc(reinterpret_cast<HDC>(h))) {
        if (d->kind == DevKind::Memory)
            return OBJ_MEMDC;
        if (d->kind == DevKind::Metafile)
            return OBJ_ENHMETADC;
        return OBJ_DC;
    }
    return 0;
}

int GetObject(HGDIOBJ h, int size, void* buffer)
{
    GdiObj* o = Lookup(h);
    if (o == nullptr)
        return 0;
    // With no buffer the result is the size needed; otherwise at most size bytes are copied and
    // their number returned, so a short buffer gets a truncated structure.
    auto copy = [&](const void* data, int n) {
        if (buffer == nullptr)
            return n;
        const int c = std::min(n, size);
        if (c <= 0)
            return 0;
        std::memcpy(buffer, data, static_cast<size_t>(c));
        return c;
    };
    switch (o->type) {
    case OBJ_PEN: {
        auto* p = static_cast<PenObj*>(o);
        LOGPEN lp{p->style, {p->width, 0}, p->color};
        return copy(&lp, sizeof lp);
    }
    case OBJ_EXTPEN: {
        auto* p = static_cast<PenObj*>(o);
        EXTLOGPEN ep{};
        ep.elpPenStyle = p->style;
        ep.elpWidth = static_cast<DWORD>(p->width);
        ep.elpBrushStyle = BS_SOLID;
        ep.elpColor = p->color;
        // The style array is limited to 16 entries, the same maximum that ExtCreatePen accepts.
        ep.elpNumEntries = static_cast<DWORD>(std::min<size_t>(p->entries.size(), 16));
        for (DWORD i = 0; i < ep.elpNumEntries; ++i)
            ep.elpStyleEntry[i] = p->entries[i];
        return copy(&ep, sizeof ep);
    }
    case OBJ_BRUSH: {
        auto* b = static_cast<BrushObj*>(o);
        LOGBRUSH lb{b->style, b->color, b->hatch};
        return copy(&lb, sizeof lb);
    }
    case OBJ_FONT: return copy(&static_cast<FontObj*>(o)->lf, sizeof(LOGFONTW));
    case OBJ_BITMAP: {
        auto* b = static_cast<BitmapObj*>(o);
        BITMAP bm{};
        bm.bmWidth = b->image->width();
        bm.bmHeight = b->image->height();
        bm.bmPlanes = 1;
        bm.bmBitsPixel = static_cast<WORD>(b->bitsPixel);
        // Rows are rounded up to whole 16-bit words: 5 pixels of 24 bits are 120 bits, (120 + 15)
        // / 16 = 8 words, so 16 bytes.
        bm.bmWidthBytes = ((bm.bmWidth * bm.bmBitsPixel + 15) / 16) * 2;
        return copy(&bm, sizeof bm);
    }
    default: return 0;
    }
}

namespace {
// The classic scheme, fixed, so that tests and owner-drawn colours agree everywhere.
const COLORREF kSysColors[31] = {
    RGB(0xC8, 0xD0, 0xD4), RGB(0x3A, 0x6E, 0xA5), RGB(0x0A, 0x24, 0x6A), RGB(0x80, 0x80, 0x80),
    RGB(0xD4, 0xD0, 0xC8), RGB(0xFF, 0xFF, 0xFF), RGB(0x00, 0x00, 0x00), RGB(0x00, 0x00, 0x00),
    RGB(0x00, 0x00, 0x00), RGB(0xFF, 0xFF, 0xFF), RGB(0xD4, 0xD0, 0xC8), RGB(0xD4, 0xD0, 0xC8),
    RGB(0x80, 0x80, 0x80), RGB(0x0A, 0x24, 0x6A), RGB(0xFF, 0xFF, 0xFF), RGB(0xD4, 0xD0, 0xC8),
    RGB(0x80, 0x80, 0x80), RGB(0x80, 0x80, 0x80), RGB(0x00, 0x00, 0x00), RGB(0xD4, 0xD0, 0xC8),
    RGB(0xFF, 0xFF, 0xFF), RGB(0x40, 0x40, 0x40), RGB(0xD4, 0xD0, 0xC8), RGB(0x00, 0x00, 0x00),
    RGB(0xFF, 0xFF, 0xE1), RGB(0xB5, 0xB5, 0xB5), RGB(0x00, 0x00, 0x80), RGB(0xA6, 0xCA, 0xF0),
    RGB(0xC0, 0xC0, 0xC0), RGB(0x31, 0x6A, 0xC5), RGB(0xD4, 0xD0, 0xC8)};
}  // namespace

// An index outside the table gives 0, which is also black, so the result can't tell the two apart.
COLORREF GetSysColor(int index)
{
    return index >= 0 && index < 31 ? kSysColors[index] : 0;
}

// Makes one shared brush per system colour on first use and returns the same handle from then on.
// Deleting it fails harmlessly for the caller, because the stock flag makes DeleteImpl return
// FALSE.
HBRUSH GetSysColorBrush(int index)
{
    if (index < 0 || index >= 31)
        return nullptr;
    static HBRUSH brushes[31] = {};
    // Under the table's own lock: a lock of its own taken around Register
    // could meet a drawing thread that holds the table.
    TableLock lock;
    if (brushes[index] == nullptr) {
        auto b = std::make_unique<BrushObj>();
        b->type = OBJ_BRUSH;
        b->style = BS_SOLID;
        b->color = kSysColors[index];
        b->stock = true;  // never deleted, as on Windows
        brushes[index] = reinterpret_cast<HBRUSH>(Register(std::move(b)));
    }
    return brushes[index];
}

HPEN CreatePen(int style, int width, COLORREF color)
{
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        return nullptr;
    auto p = std::make_unique<PenObj>();
    p->type = OBJ_PEN;
    p->style = static_cast<DWORD>(style);
    // A negative width becomes 0 instead of failing.
    p->width = std::max(0, width);
    // Keeps only the three colour bytes; the top byte of a COLORREF carries flags, not colour.
    p->color = color & 0x00FFFFFF;
    return reinterpret_cast<HPEN>(Register(std::move(p)));
}

HPEN CreatePenIndirect(const LOGPEN* lp)
{
    return lp != nullptr ? CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : nullptr;
}

// Checks the combination of style, width and entries before anything is allocated, and returns
// nullptr for those it rejects. Entries are allowed only with PS_USERSTYLE; any other style must
// pass a count of zero.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD count, const DWORD* entries)
{
    if (brush == nullptr)
        return nullptr;
    const DWORD kind = style & PS_STYLE_MASK;
    const bool geometric = (style & PS_TYPE_MASK) == PS_GEOMETRIC;
    if (kind == PS_USERSTYLE) {
        // 1 to 16 entries, not all zero.
        if (count == 0 || count > 16 || entries == nullptr)
            return nullptr;
        DWORD sum = 0;
        for (DWORD i = 0; i < count; ++i)
            sum += entries[i];
        if (sum == 0)
            return nullptr;
    } else if (count != 0) {
        return nullptr;
    }
    if (!geometric && width != 1)
        return nullptr;  // cosmetic pens are one pixel wide
    if (kind == PS_ALTERNATE && geometric)
        return nullptr;
    auto p = std::make_unique<PenObj>();
    p->type = OBJ_EXTPEN;
    p->extended = true;
    p->style = style;
    p->width = static_cast<int>(width);
    p->color = brush->lbStyle == BS_NULL ? 0 : (brush->lbColor & 0x00FFFFFF);
    // A null brush makes an invisible pen: only the line style is swapped for PS_NULL, while the
    // type, cap and join bits stay.
    if (brush->lbStyle == BS_NULL)
        p->style = (style & ~PS_STYLE_MASK) | PS_NULL;
    if (kind == PS_USERSTYLE)
        p->entries.assign(entries, entries + count);
    return reinterpret_cast<HPEN>(Register(std::move(p)));
}

HBRUSH CreateSolidBrush(COLORREF color)
{
    auto b = std::make_unique<BrushObj>();
    b->type = OBJ_BRUSH;
    b->style = BS_SOLID;
    b->color = color & 0x00FFFFFF;
    return reinterpret_cast<HBRUSH>(Register(std::move(b)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color)
{
    if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS)
        return nullptr;
    auto b = std::make_unique<BrushObj>();
    b->type = OBJ_BRUSH;
    b->style = BS_HATCHED;
    b->color = color & 0x00FFFFFF;
    b->hatch = static_cast<ULONG_PTR>(hatch);
    return reinterpret_cast<HBRUSH>(Register(std::move(b)));
}

// Makes a brush from the top-left 8 by 8 pixels, or fewer if the bitmap is smaller. The pixels are
// copied, so the bitmap may be deleted or drawn on afterwards without changing the brush.
HBRUSH CreatePatternBrush(HBITMAP bitmap)
{
    BitmapObj* bm = kvgdi::Bitmap(bitmap);
    if (bm == nullptr || bm->image->isNull())
        return nullptr;
    auto b = std::make_unique<BrushObj>();
    b->type = OBJ_BRUSH;
    b->style = BS_PATTERN;
    b->pattern = bm->image->copy(0, 0, std::min(bm->image->width(), 8), std::min(bm->image->height(), 8));
    b->patternMono = bm->bitsPixel == 1;
    return reinterpret_cast<HBRUSH>(Register(std::move(b)));
}

// The meaning of lbHatch depends on the style: a hatch number for BS_HATCHED, a bitmap handle for
// BS_PATTERN. BS_NULL returns the shared stock brush instead of a new one, so DeleteObject on that
// result gives FALSE.
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb)
{
    if (lb == nullptr)
        return nullptr;
    switch (lb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lb->lbColor);
    case BS_HATCHED: return CreateHatchBrush(static_cast<int>(lb->lbHatch), lb->lbColor);
    case BS_NULL: return reinterpret_cast<HBRUSH>(Stock(NULL_BRUSH));
    case BS_PATTERN: return CreatePatternBrush(reinterpret_cast<HBITMAP>(lb->lbHatch));
    default: return nullptr;
    }
}

HBRUSH CreateHalftoneBrush()
{
    auto b = std::make_unique<BrushObj>();
    b->type = OBJ_BRUSH;
    b->style = BS_PATTERN;
    QImage img(8, 8, QImage::Format_RGB32);
    // A checkerboard: pixel (0, 0) is black, (1, 0) and (0, 1) are white. It is marked mono like a
    // brush made from a 1-bit bitmap.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            img.setPixel(x, y, ((x + y) & 1) ? 0xFFFFFFFFu : 0xFF000000u);
    b->pattern = img;
    b->patternMono = true;
    return reinterpret_cast<HBRUSH>(Register(std::move(b)));
}

// Only stores a copy of the description. The costly work of finding and measuring a font waits
// until FontOf needs it.
HFONT CreateFontIndirectW(const LOGFONTW* lf)
{
    if (lf == nullptr)
        return nullptr;
    auto f = std::make_unique<FontObj>();
    f->type = OBJ_FONT;
    f->lf = *lf;
    // Forces a terminator in case the caller filled the whole name field.
    f->lf.lfFaceName[LF_FACESIZE - 1] = 0;
    return reinterpret_cast<HFONT>(Register(std::move(f)));
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, LPCWSTR face)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Reduced to 0 or 1 before narrowing: a plain cast to BYTE would turn a true value such as 256
    // into 0.
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    SetLogFontFaceName(lf, face);
    return CreateFontIndirectW(&lf);
}

// Replaces the whole name field, cutting at 31 units. A null face clears it.
void SetLogFontFaceName(LOGFONTW& lf, const wchar_t* face)
{
    // Every text makes a font: a name of plain characters is copied as it
    // is, anything else goes through the toolkit's conversion.
    if (face != nullptr) {
        WCHAR out[LF_FACESIZE] = {};
        int n = 0;
        const wchar_t* c = face;
        for (; *c != 0 && n < LF_FACESIZE - 1; ++c) {
            if ((*c >= 0xD800 && *c <= 0xDFFF) || *c > 0xFFFF)
                break;
            out[n++] = static_cast<WCHAR>(*c);
        }
        // True when the name ended or the field is full. Nothing copied so far is a surrogate, so
        // cutting here can't split a pair. If neither holds, an unsuitable character stopped the
        // loop and the conversion starts again from the beginning.
        if (*c == 0 || n == LF_FACESIZE - 1) {
            std::memcpy(lf.lfFaceName, out, sizeof out);
            return;
        }
    }
    QStringToFace(ToQString(face, -1), lf.lfFaceName);
}

std::wstring GetLogFontFaceName(const LOGFONTW& lf)
{
    return FaceToQString(lf.lfFaceName).toStdWString();
}

// Compares field by field, with the names only up to their terminators, so leftover units behind a
// name don't matter here as they would in a memcmp. Names that differ in case count as different.
bool LogFontEqual(const LOGFONTW& a, const LOGFONTW& b)
{
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           GetLogFontFaceName(a) == GetLogFontFaceName(b);
}

// Reports the mapped Windows faces first and then the installed families not already covered. A
// null want or an empty name lists all faces, and DEFAULT_CHARSET accepts any character set.
// Returns the callback's last result, or 1 if nothing matched.
int EnumFontFamiliesExW(HDC, const LOGFONTW* want, FONTENUMPROCW proc, LPARAM param, DWORD)
{
    if (proc == nullptr)
        return 0;
    EnsureGuiApplication();
    const std::wstring only = want != nullptr ? GetLogFontFaceName(*want) : std::wstring();
    const BYTE charSet = want != nullptr ? want->lfCharSet : DEFAULT_CHARSET;
    std::vector<std::pair<std::wstring, BYTE>> faces;
    for (const FontFaceMapping& m : FontFaceTable())
        faces.emplace_back(m.windowsName, m.charSet);
    for (const QString& f : QFontDatabase::families()) {
        const std::wstring w = f.toStdWString();
        if (FindFontFace(w) == nullptr && !QFontDatabase::isPrivateFamily(f))
            faces.emplace_back(w, QFontDatabase::writingSystems(f).contains(QFontDatabase::Japanese)
                                      ? static_cast<BYTE>(SHIFTJIS_CHARSET)
                                      : static_cast<BYTE>(ANSI_CHARSET));
    }
    int last = 1;
    for (const auto& [name, cs] : faces) {
        if (!only.empty() && QString::fromStdWString(only).compare(QString::fromStdWString(name), Qt::CaseInsensitive) != 0)
            continue;
        if (charSet != DEFAULT_CHARSET && charSet != cs)
            continue;
        ENUMLOGFONTEXW elf{};
        // The metrics passed to the callback are those of the face at this nominal em of 12
        // pixels.
        elf.elfLogFont.lfHeight = -12;
        elf.elfLogFont.lfWeight = FW_NORMAL;
        elf.elfLogFont.lfCharSet = cs;
        elf.elfLogFont.lfOutPrecision = OUT_TT_PRECIS;
        const FontFaceMapping* m = FindFontFace(name);
        elf.elfLogFont.lfPitchAndFamily = m != nullptr ? m->pitchAndFamily : (VARIABLE_PITCH | FF_SWISS);
        SetLogFontFaceName(elf.elfLogFont, name.c_str());
        QStringToFace(QString::fromStdWString(name), elf.elfFullName);
        QStringToFace(QStringLiteral("Regular"), elf.elfStyle);
        QStringToFace(cs == SHIFTJIS_CHARSET ? QStringLiteral("Japanese") : QStringLiteral("Western"), elf.elfScript);
        NEWTEXTMETRICEXW ntm{};
        const RealFont rf = Realize(elf.elfLogFont);
        ntm.ntmTm.tmHeight = rf.ascent + rf.descent;
        ntm.ntmTm.tmAscent = rf.ascent;
        ntm.ntmTm.tmDescent = rf.descent;
        ntm.ntmTm.tmInternalLeading = rf.internalLeading;
        ntm.ntmTm.tmAveCharWidth = rf.aveCharWidth;
        ntm.ntmTm.tmMaxCharWidth = rf.maxCharWidth;
        ntm.ntmTm.tmWeight = FW_NORMAL;
        ntm.ntmTm.tmCharSet = cs;
        // Despite its name, TMPF_FIXED_PITCH is set for variable-pitch fonts in the Windows text
        // metrics, so it is added when the font is not fixed.
        ntm.ntmTm.tmPitchAndFamily =
            static_cast<BYTE>(rf.family | TMPF_TRUETYPE | TMPF_VECTOR | (rf.fixedPitch ? 0 : TMPF_FIXED_PITCH));
        last = proc(&elf.elfLogFont, &ntm.ntmTm, TRUETYPE_FONTTYPE, param);
        // A zero from the callback ends the enumeration and becomes the return value.
        if (last == 0)
            break;
    }
    return last;
}
