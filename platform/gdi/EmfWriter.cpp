// The enhanced-metafile writer: turns the calls made on a metafile device
// into EMF records (header, objects, drawing records, end of file), written
// after the published record layout. Coordinates are device units of the
// reference device; objects are created when the state a record needs
// differs from what was last selected, and deleted when replaced.
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QTransform>

#include "platform/gdi/GdiImpl.h"

#include "platform/gdi/Gdi.h"

#include <cmath>
#include <cstring>

namespace kvgdi {

namespace {

// Drawing calls arrive one at a time at Call, which turns each supported one into little-endian
// binary records appended to a single growing body. Before a drawing record goes out, the colours,
// modes, pen, brush and font it depends on are compared with what was last written, and only
// differences produce records. The same pass gathers the picture's bounds and the object slots in
// use. Finish must come after the last call, because the header it puts in front of the body needs
// the final bounds, size, record count and slot count.
enum : DWORD {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYGON = 8,
    EMR_EOF = 14,
    EMR_SETPIXELV = 15,
    EMR_SETBKMODE = 18,
    EMR_SETPOLYFILLMODE = 19,
    EMR_SETROP2 = 20,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ROUNDRECT = 44,
    EMR_ARC = 45,
    EMR_PIE = 47,
    EMR_LINETO = 54,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYGON16 = 91,
    EMR_EXTCREATEPEN = 95,
};

// Set in a select record's handle, this bit means that the rest is a stock object number and not a
// slot in the metafile's own object table.
constexpr DWORD kStock = 0x80000000u;
// Byte length of the fixed header fields that Finish writes, including the record type and size.
// The description starts right behind them, so a field added to the header must change this number
// too.
constexpr int kHeaderSize = 108;

// Builds one record as bytes in file order: type, size, then the fields in the order they are
// appended. Nothing checks the layout, so the order of the calls is the format.
class Record {
public:
    explicit Record(DWORD type)
    {
        U32(type);
        // Holds the place of the record size, which is known only when Done fills it in.
        U32(0);
    }
    // Shifting out the lowest byte first gives little-endian output whatever the host's byte order
    // is.
    void U32(DWORD v)
    {
        for (int i = 0; i < 4; ++i)
            m_b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void I32(LONG v) { U32(static_cast<DWORD>(v)); }
    void U16(WORD v)
    {
        m_b.push_back(static_cast<char>(v & 0xFF));
        m_b.push_back(static_cast<char>(v >> 8));
    }
    // Copies the bit pattern through memcpy, since a cast would convert the value to an integer
    // and a pointer cast would break the aliasing rules.
    void F32(float f)
    {
        DWORD v;
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Rect(const QRect& r)  // inclusive-inclusive
    {
        I32(r.left());
        I32(r.top());
        I32(r.right());
        I32(r.bottom());
    }
    void Raw(const void* p, size_t n) { m_b.append(static_cast<const char*>(p), n); }
    void Pad()
    {
        while (m_b.size() % 4 != 0)
            m_b.push_back(0);
    }
    size_t Size() const { return m_b.size(); }
    // Pads first and then measures, so that the stored size counts the padding and is a multiple
    // of four. A record with one 32-bit field ends up as 12 bytes, and that 12 is written at
    // offset 4.
    std::string Done()
    {
        Pad();
        const DWORD n = static_cast<DWORD>(m_b.size());
        for (int i = 0; i < 4; ++i)
            m_b[4 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        return m_b;
    }

private:
    std::string m_b;
};

// Everything that makes two pens different in the file. The dash entries count as well, so two
// user-style pens that differ only in their dashes are separate objects.
struct PenKey {
    DWORD style = PS_SOLID;
    int width = 0;
    COLORREF color = 0;
    std::vector<DWORD> entries;
    bool operator==(const PenKey& o) const
    {
        return style == o.style && width == o.width && color == o.color && entries == o.entries;
    }
};

struct BrushKey {
    UINT style = BS_SOLID;
    COLORREF color = 0;
    ULONG_PTR hatch = 0;
    bool operator==(const BrushKey& o) const { return style == o.style && color == o.color && hatch == o.hatch; }
};

// Keeps a copy of the state a player will have reached at the end of m_body. Each cached value has
// to change together with the record that sets it; otherwise a later comparison would drop a
// record that is needed.
class EmfSink : public CallSink {
public:
    EmfSink(const QString& description, QSize refPixels, QSizeF refMM)
        : m_description(description), m_refPixels(refPixels), m_refMM(refMM)
    {
    }

    void Call(const GdiCall& c) override;
    std::string Finish();

private:
    // Every body record must enter here, because the header's record count comes from m_records
    // and not from scanning the bytes.
    void Add(std::string rec)
    {
        m_body += rec;
        ++m_records;
    }
    // Extends the picture bounds, in inclusive device units. Empty rectangles are ignored, so a
    // figure without area does not pull the bounds towards its position.
    void Grow(const QRect& r)
    {
        if (r.isEmpty())
            return;
        m_bounds = m_any ? (m_bounds | r) : r;
        m_any = true;
    }
    int NewSlot();
    void SelectPen(const PenKey& k);
    void SelectBrush(const BrushKey& k);
    void SelectFont(const LOGFONTW& lf);
    void SyncState(const GdiCall& c, bool text);
    void MoveIfNeeded(QPoint p);
    void Points(DWORD type16, DWORD type32, const std::vector<QPoint>& pts, int penWidth);
    void Box(DWORD type, const QRect& box, int penWidth);
    void Text(const GdiCall& c, QPoint off);

    QString m_description;
    QSize m_refPixels;
    QSizeF m_refMM;
    std::string m_body;
    int m_records = 0;
    QRect m_bounds;
    bool m_any = false;
    // The vector never shrinks, so its length is the highest number of slots ever needed at once
    // plus the reserved one, which is the handle count the header reports.
    std::vector<bool> m_used{true};  // index 0 is the metafile itself
    int m_penSlot = -1, m_brushSlot = -1, m_fontSlot = -1;
    // These flags force the first selection to be written even when the requested object happens
    // to equal the default key.
    bool m_hasPen = false, m_hasBrush = false, m_hasFont = false;
    PenKey m_pen;
    BrushKey m_brush;
    LOGFONTW m_font{};
    // The starting values from here on match the defaults of a fresh device context, so a drawing
    // that keeps to them needs no state records at all.
    COLORREF m_textColor = 0, m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE, m_rop2 = R2_COPYPEN, m_polyFill = ALTERNATE;
    UINT m_align = 0;
    QPoint m_cur;
};

// Hands out the lowest free index from 1 up and marks it used, growing the table only when no gap
// is left. Reusing gaps keeps the handle table small however many objects a drawing goes through.
int EmfSink::NewSlot()
{
    for (size_t i = 1; i < m_used.size(); ++i)
        if (!m_used[i]) {
            m_used[i] = true;
            return static_cast<int>(i);
        }
    m_used.push_back(true);
    return static_cast<int>(m_used.size() - 1);
}

// Creates and selects the new pen before deleting the old one, so the object being deleted is no
// longer selected. The old slot is still taken while the new one is chosen: with pens alone, the
// first gets slot 1, the second gets 2 and frees 1, and the third gets 1 again.
void EmfSink::SelectPen(const PenKey& k)
{
    if (m_hasPen && m_pen == k)
        return;
    const int old = m_penSlot;
    // A null pen needs no object of its own. The slot becomes -1, so the next change of pen finds
    // nothing to delete.
    if ((k.style & PS_STYLE_MASK) == PS_NULL) {
        Record sel(EMR_SELECTOBJECT);
        sel.U32(kStock | NULL_PEN);
        Add(sel.Done());
        m_penSlot = -1;
    } else {
        const int slot = NewSlot();
        // The plain pen record has room only for a basic style, one width and a colour. Cap, join
        // or type bits outside the style mask, or a user-defined dash list, call for the extended
        // form.
        const bool extended = (k.style & ~PS_STYLE_MASK) != 0 || (k.style & PS_STYLE_MASK) == PS_USERSTYLE;
        if (extended) {
            Record r(EMR_EXTCREATEPEN);
            r.U32(static_cast<DWORD>(slot));
            r.U32(0);  // no brush bitmap
            r.U32(0);
            r.U32(0);
            r.U32(0);
            r.U32(k.style);
            r.U32(static_cast<DWORD>(k.width));
            r.U32(BS_SOLID);
            r.U32(k.color);
            r.U32(0);
            // The count must agree with the entries that follow, as a reader has no other way to
            // know how many dashes there are.
            r.U32(static_cast<DWORD>(k.entries.size()));
            for (DWORD e : k.entries)
                r.U32(e);
            Add(r.Done());
        } else {
            Record r(EMR_CREATEPEN);
            r.U32(static_cast<DWORD>(slot));
            r.U32(k.style);
            r.I32(k.width);
            r.I32(0);
            r.U32(k.color);
            Add(r.Done());
        }
        Record sel(EMR_SELECTOBJECT);
        sel.U32(static_cast<DWORD>(slot));
        Add(sel.Done());
        m_penSlot = slot;
    }
    if (old > 0) {
        Record del(EMR_DELETEOBJECT);
        del.U32(static_cast<DWORD>(old));
        Add(del.Done());
        m_used[static_cast<size_t>(old)] = false;
    }
    m_pen = k;
    m_hasPen = true;
}

// Follows the same order as SelectPen: create, select, then delete the old object. The requested
// key is cached even when the null brush stands in for it, so repeating the same pattern brush
// writes nothing more.
void EmfSink::SelectBrush(const BrushKey& k)
{
    if (m_hasBrush && m_brush == k)
        return;
    const int old = m_brushSlot;
    if (k.style == BS_NULL || k.style == BS_PATTERN) {
        // Pattern brushes never reach a metafile from the renderer; keep the
        // figure's outline rather than invent a fill.
        Record sel(EMR_SELECTOBJECT);
        sel.U32(kStock | NULL_BRUSH);
        Add(sel.Done());
        m_brushSlot = -1;
    } else {
        const int slot = NewSlot();
        Record r(EMR_CREATEBRUSHINDIRECT);
        r.U32(static_cast<DWORD>(slot));
        r.U32(k.style);
        r.U32(k.color);
        r.U32(static_cast<DWORD>(k.hatch));
        Add(r.Done());
        Record sel(EMR_SELECTOBJECT);
        sel.U32(static_cast<DWORD>(slot));
        Add(sel.Done());
        m_brushSlot = slot;
    }
    if (old > 0) {
        Record del(EMR_DELETEOBJECT);
        del.U32(static_cast<DWORD>(old));
        Add(del.Done());
        m_used[static_cast<size_t>(old)] = false;
    }
    m_brush = k;
    m_hasBrush = true;
}

// Works like the pen and brush selection, but without a stock case: each change of font creates an
// object. Only the LOGFONTW fields carry data; the tail is zero apart from the full name, which
// repeats the face name.
void EmfSink::SelectFont(const LOGFONTW& lf)
{
    if (m_hasFont && LogFontEqual(m_font, lf))
        return;
    const int old = m_fontSlot;
    const int slot = NewSlot();
    Record r(EMR_EXTCREATEFONTINDIRECTW);
    r.U32(static_cast<DWORD>(slot));
    // The font as LOGFONTW followed by the rest of a LogFontPanose (full
    // name, style, version, ...), the form every reader accepts.
    r.I32(lf.lfHeight);
    r.I32(lf.lfWidth);
    r.I32(lf.lfEscapement);
    r.I32(lf.lfOrientation);
    r.I32(lf.lfWeight);
    const BYTE bytes[8] = {lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut, lf.lfCharSet,
                           lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality, lf.lfPitchAndFamily};
    r.Raw(bytes, 8);
    for (int i = 0; i < LF_FACESIZE; ++i)
        r.U16(lf.lfFaceName[i]);
    // The full-name field is longer than the face name, so the index test stops reading at the end
    // of lfFaceName and fills the rest with zeros.
    for (int i = 0; i < LF_FULLFACESIZE; ++i)
        r.U16(i < LF_FACESIZE ? lf.lfFaceName[i] : 0);
    for (int i = 0; i < LF_FACESIZE; ++i)
        r.U16(0);  // style
    for (int i = 0; i < 6; ++i)
        r.U32(0);  // version, style size, match, reserved, vendor, culture
    const BYTE panose[12] = {};
    r.Raw(panose, 12);  // 10 bytes of PANOSE and 2 of padding
    Add(r.Done());
    Record sel(EMR_SELECTOBJECT);
    sel.U32(static_cast<DWORD>(slot));
    Add(sel.Done());
    if (old > 0) {
        Record del(EMR_DELETEOBJECT);
        del.U32(static_cast<DWORD>(old));
        Add(del.Done());
        m_used[static_cast<size_t>(old)] = false;
    }
    m_fontSlot = slot;
    m_font = lf;
    m_hasFont = true;
}

// Brings the player's state in line with the call. It has to run before the drawing record is
// added, since records are played in sequence. Text colour, alignment and font are touched only
// for text, so other figures do not cause font objects to be created.
void EmfSink::SyncState(const GdiCall& c, bool text)
{
    auto set = [&](DWORD type, DWORD value) {
        Record r(type);
        r.U32(value);
        Add(r.Done());
    };
    // A zero mode counts as not given and leaves the current one in force; the background and fill
    // modes below are treated the same way.
    if (c.rop2 != m_rop2 && c.rop2 != 0) {
        set(EMR_SETROP2, static_cast<DWORD>(c.rop2));
        m_rop2 = c.rop2;
    }
    if (c.bkMode != m_bkMode && c.bkMode != 0) {
        set(EMR_SETBKMODE, static_cast<DWORD>(c.bkMode));
        m_bkMode = c.bkMode;
    }
    // There is no test for zero here because 0 is a valid colour, black.
    if (c.bkColor != m_bkColor) {
        set(EMR_SETBKCOLOR, c.bkColor);
        m_bkColor = c.bkColor;
    }
    if (c.polyFillMode != m_polyFill && c.polyFillMode != 0) {
        set(EMR_SETPOLYFILLMODE, static_cast<DWORD>(c.polyFillMode));
        m_polyFill = c.polyFillMode;
    }
    if (text) {
        if (c.textColor != m_textColor) {
            set(EMR_SETTEXTCOLOR, c.textColor);
            m_textColor = c.textColor;
        }
        // The reference point is written out, so the current-position flag stays off.
        const UINT align = c.textAlign & ~static_cast<UINT>(TA_UPDATECP);
        if (align != m_align) {
            set(EMR_SETTEXTALIGN, align);
            m_align = align;
        }
        SelectFont(c.font);
    }
}

// Writes a move only when the player's current position differs from p. This relies on m_cur being
// updated wherever a record moves that position, as MoveTo, LineTo and PolylineTo do.
void EmfSink::MoveIfNeeded(QPoint p)
{
    if (p == m_cur)
        return;
    Record r(EMR_MOVETOEX);
    r.I32(p.x());
    r.I32(p.y());
    Add(r.Done());
    m_cur = p;
}

// Decides the format for a whole record: a single coordinate outside the signed 16-bit range, such
// as 32768, makes all its points 32-bit. The points must already include the origin offset, as
// that is what gets stored.
bool Fits16(const std::vector<QPoint>& pts)
{
    for (const QPoint& p : pts)
        if (p.x() < -32768 || p.x() > 32767 || p.y() < -32768 || p.y() > 32767)
            return false;
    return true;
}

// Smallest inclusive rectangle around the points. A single point gives a rectangle of 1 by 1,
// which is not empty and therefore still counts in Grow.
QRect BoundsOf(const std::vector<QPoint>& pts)
{
    if (pts.empty())
        return QRect();
    QPoint lo = pts[0], hi = pts[0];
    for (const QPoint& p : pts) {
        lo = QPoint(std::min(lo.x(), p.x()), std::min(lo.y(), p.y()));
        hi = QPoint(std::max(hi.x(), p.x()), std::max(hi.y(), p.y()));
    }
    return QRect(lo, hi);
}

// Shared by the figures that consist of one point list. The record holds the bounds of the bare
// points, while the picture bounds are widened by half the pen on each side: 2 units for a pen of
// width 5.
void EmfSink::Points(DWORD type16, DWORD type32, const std::vector<QPoint>& pts, int penWidth)
{
    const QRect b = BoundsOf(pts);
    const int m = penWidth / 2;
    Grow(b.adjusted(-m, -m, m, m));
    const bool small = Fits16(pts);
    Record r(small ? type16 : type32);
    r.Rect(b);
    r.U32(static_cast<DWORD>(pts.size()));
    for (const QPoint& p : pts) {
        if (small) {
            // Going through SHORT keeps the two's complement pattern, so -1 is stored as 0xFFFF.
            r.U16(static_cast<WORD>(static_cast<SHORT>(p.x())));
            r.U16(static_cast<WORD>(static_cast<SHORT>(p.y())));
        } else {
            r.I32(p.x());
            r.I32(p.y());
        }
    }
    Add(r.Done());
}

void EmfSink::Box(DWORD type, const QRect& box, int penWidth)
{
    const int m = penWidth / 2;
    Grow(box.adjusted(-m, -m, m, m));
    Record r(type);
    r.I32(box.left());
    r.I32(box.top());
    // The box is inclusive but the record wants exclusive right and bottom edges. A call with 10,
    // 20, 30, 40 becomes 10 to 29 and 20 to 39 in the QRect and is written as 30 and 40 again.
    r.I32(box.right() + 1);
    r.I32(box.bottom() + 1);
    Add(r.Done());
}

// Writes one text record and works out the area it covers, since the player is given the bounds
// along with the text. The area comes from the summed advances and the realized font's height,
// placed by the alignment and turned by the escapement.
void EmfSink::Text(const GdiCall& c, QPoint off)
{
    SyncState(c, true);
    const QPoint at = QPoint(c.Arg(0), c.Arg(1)) + off;
    const UINT options = static_cast<UINT>(c.Arg(2));
    QRect rect;
    // The rectangle is present only when all four of its arguments are. Its exclusive right and
    // bottom become inclusive here and get their 1 back when they are written.
    if (c.args.size() >= 7)
        rect = QRect(QPoint(c.Arg(3), c.Arg(4)), QPoint(c.Arg(5) - 1, c.Arg(6) - 1)).translated(off);
    // UTF-16 units and an advance for each; the second unit of a pair gets 0.
    std::vector<WORD> units;
    std::vector<LONG> dx;
    for (size_t i = 0; i < c.text.size(); ++i) {
        const auto cp = static_cast<uint32_t>(c.text[i]);
        // A character without an advance of its own gets 0, so dx always stays as long as units,
        // as the record requires.
        const LONG adv = i < c.dx.size() ? c.dx[i] : 0;
        if (cp >= 0x10000 && cp <= 0x10FFFF) {
            // U+1F600 shows the split: less 0x10000 it is 0xF600, whose upper bits give 0xD83D and
            // whose lower ten bits give 0xDE00.
            units.push_back(static_cast<WORD>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<WORD>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
            dx.push_back(adv);
            dx.push_back(0);
        } else {
            units.push_back(static_cast<WORD>(cp));
            dx.push_back(adv);
        }
    }
    LONG width = 0;
    for (LONG v : dx)
        width += v;
    const RealFont rf = Realize(c.font);
    QRect cell(0, 0, width, rf.ascent + rf.descent);
    // TA_CENTER contains the TA_RIGHT bit, so it must be compared in full and tested first;
    // otherwise centred text would be taken for right-aligned.
    if ((c.textAlign & TA_CENTER) == TA_CENTER)
        cell.moveLeft(-width / 2);
    else if (c.textAlign & TA_RIGHT)
        cell.moveLeft(-width);
    // The same holds here, as TA_BASELINE includes the TA_BOTTOM bit. With neither set, the
    // reference point is at the top of the cell.
    if ((c.textAlign & TA_BASELINE) == TA_BASELINE)
        cell.moveTop(-rf.ascent);
    else if (c.textAlign & TA_BOTTOM)
        cell.moveTop(-(rf.ascent + rf.descent));
    // Qt applies the last operation first: the cell, laid out around the origin, is rotated about
    // the reference point and then moved to it. Escapement is in tenths of a degree
    // counter-clockwise, while QTransform turns clockwise with y pointing down, hence the minus
    // sign.
    QTransform turn;
    turn.translate(at.x(), at.y());
    turn.rotate(-c.font.lfEscapement / 10.0);
    QRect bounds = turn.mapRect(cell);
    // An opaque rectangle is painted in the background colour even where there is no text, so it
    // belongs to the covered area.
    if (!rect.isEmpty() && (options & ETO_OPAQUE))
        bounds |= rect;
    Grow(bounds);

    const DWORD chars = static_cast<DWORD>(units.size());
    // Size of all the fields in front of the string, counted from the start of the record. It must
    // follow any change to the fields written below.
    const DWORD offString = 76;
    // Rounds the string up to a multiple of four so that the advances after it are aligned. Three
    // units take 6 bytes and occupy 8, which puts the advances at offset 84.
    const DWORD stringBytes = ((chars * 2 + 3) / 4) * 4;
    Record r(EMR_EXTTEXTOUTW);
    r.Rect(bounds);
    r.U32(GM_COMPATIBLE);
    // Page units to 0.01 mm on the reference device.
    const float sx = static_cast<float>(m_refMM.width() * 100.0 / std::max(1, m_refPixels.width()));
    const float sy = static_cast<float>(m_refMM.height() * 100.0 / std::max(1, m_refPixels.height()));
    r.F32(sx);
    r.F32(sy);
    r.I32(at.x());
    r.I32(at.y());
    r.U32(chars);
    r.U32(offString);
    r.U32(options & (ETO_OPAQUE | ETO_CLIPPED));
    if (rect.isEmpty()) {
        r.I32(0);
        r.I32(0);
        r.I32(-1);
        r.I32(-1);
    } else {
        r.I32(rect.left());
        r.I32(rect.top());
        r.I32(rect.right() + 1);
        r.I32(rect.bottom() + 1);
    }
    r.U32(offString + stringBytes);
    for (WORD u : units)
        r.U16(u);
    // Produces the padding already counted in stringBytes; without it the advances would not be at
    // the offset just written.
    r.Pad();
    for (LONG v : dx)
        r.I32(v);
    Add(r.Done());
}

// Picks the records by the call's name. Figures first synchronize the state, then select their
// objects, then add their own record, so that each is played with the right settings. A name that
// matches no branch writes nothing.
void EmfSink::Call(const GdiCall& c)
{
    // The origins are folded into every coordinate, so the file needs no origin records. With a
    // window origin of 10 and a viewport origin of 0, x = 15 is stored as 5.
    const QPoint off(c.viewportOrg.x - c.windowOrg.x, c.viewportOrg.y - c.windowOrg.y);
    const PenKey pen{c.pen.lopnStyle, c.pen.lopnWidth.x, c.pen.lopnColor, c.penStyleEntries};
    const BrushKey brush{c.brush.lbStyle, c.brush.lbColor, c.brush.lbHatch};
    // A pen of width 0 still draws a line one unit wide, so it counts as 1 when the bounds are
    // worked out.
    const int penWidth = std::max(1, static_cast<int>(c.pen.lopnWidth.x));
    auto pts = [&]() {
        std::vector<QPoint> out;
        for (const POINT& p : c.points)
            out.emplace_back(QPoint(p.x, p.y) + off);
        return out;
    };
    // Puts reversed edges in order and turns the exclusive right and bottom into inclusive ones.
    // Equal edges give an empty QRect.
    auto rectArgs = [&](int first) {
        int l = c.Arg(first), t = c.Arg(first + 1), r = c.Arg(first + 2), b = c.Arg(first + 3);
        if (r < l)
            std::swap(l, r);
        if (b < t)
            std::swap(t, b);
        return QRect(QPoint(l, t), QPoint(r - 1, b - 1)).translated(off);
    };
    const std::string& n = c.name;
    if (n == "MoveTo") {
        m_cur = QPoint(c.Arg(0), c.Arg(1)) + off;
        Record r(EMR_MOVETOEX);
        r.I32(m_cur.x());
        r.I32(m_cur.y());
        Add(r.Done());
    } else if (n == "LineTo") {
        SyncState(c, false);
        SelectPen(pen);
        // When the call brings its own starting point, that one wins over the tracked position,
        // and MoveIfNeeded writes a move if the two differ.
        const QPoint from = c.points.empty() ? m_cur : QPoint(c.points[0].x, c.points[0].y) + off;
        const QPoint to = QPoint(c.Arg(0), c.Arg(1)) + off;
        MoveIfNeeded(from);
        const int m = penWidth / 2;
        Grow(QRect(from, to).normalized().adjusted(-m, -m, m, m));
        Record r(EMR_LINETO);
        r.I32(to.x());
        r.I32(to.y());
        Add(r.Done());
        m_cur = to;
    } else if (n == "Polyline" || n == "PolylineTo") {
        SyncState(c, false);
        SelectPen(pen);
        const auto p = pts();
        if (n == "PolylineTo") {
            Points(EMR_POLYLINETO16, EMR_POLYLINETO, p, penWidth);
            // The player's position ends at the last point, so the cached one must follow, or the
            // next LineTo could start in the wrong place.
            if (!p.empty())
                m_cur = p.back();
        } else {
            Points(EMR_POLYLINE16, EMR_POLYLINE, p, penWidth);
        }
    } else if (n == "Polygon") {
        SyncState(c, false);
        SelectPen(pen);
        SelectBrush(brush);
        Points(EMR_POLYGON16, EMR_POLYGON, pts(), penWidth);
    } else if (n == "PolyPolygon") {
        SyncState(c, false);
        SelectPen(pen);
        SelectBrush(brush);
        const auto p = pts();
        const QRect b = BoundsOf(p);
        Grow(b.adjusted(-penWidth / 2, -penWidth / 2, penWidth / 2, penWidth / 2));
        const bool small = Fits16(p);
        Record r(small ? EMR_POLYPOLYGON16 : EMR_POLYPOLYGON);
        r.Rect(b);
        r.U32(static_cast<DWORD>(c.counts.size()));
        r.U32(static_cast<DWORD>(p.size()));
        // The counts split the single point list that follows into polygons, so together they have
        // to add up to the number of points.
        for (int k : c.counts)
            r.U32(static_cast<DWORD>(k));
        for (const QPoint& q : p) {
            if (small) {
                r.U16(static_cast<WORD>(static_cast<SHORT>(q.x())));
                r.U16(static_cast<WORD>(static_cast<SHORT>(q.y())));
            } else {
                r.I32(q.x());
                r.I32(q.y());
            }
        }
        Add(r.Done());
    } else if (n == "Rectangle" || n == "Ellipse") {
        SyncState(c, false);
        SelectPen(pen);
        SelectBrush(brush);
        Box(n == "Rectangle" ? EMR_RECTANGLE : EMR_ELLIPSE, rectArgs(0), penWidth);
    } else if (n == "RoundRect") {
        SyncState(c, false);
        SelectPen(pen);
        SelectBrush(brush);
        const QRect b = rectArgs(0);
        Grow(b);
        Record r(EMR_ROUNDRECT);
        r.I32(b.left());
        r.I32(b.top());
        r.I32(b.right() + 1);
        r.I32(b.bottom() + 1);
        r.I32(c.Arg(4));
        r.I32(c.Arg(5));
        Add(r.Done());
    } else if (n == "Arc" || n == "Pie") {
        SyncState(c, false);
        SelectPen(pen);
        // An arc is only an outline, so a brush change is written for pies alone.
        if (n == "Pie")
            SelectBrush(brush);
        const QRect b = rectArgs(0);
        const int m = penWidth / 2;
        Grow(b.adjusted(-m, -m, m, m));
        Record r(n == "Arc" ? EMR_ARC : EMR_PIE);
        r.I32(b.left());
        r.I32(b.top());
        r.I32(b.right() + 1);
        r.I32(b.bottom() + 1);
        // The last four arguments are two points that fix the start and end of the curve. They are
        // positions, so they take the offset, unlike the corner sizes of a rounded rectangle.
        r.I32(c.Arg(4) + off.x());
        r.I32(c.Arg(5) + off.y());
        r.I32(c.Arg(6) + off.x());
        r.I32(c.Arg(7) + off.y());
        Add(r.Done());
    } else if (n == "FillRect" || n == "FillSolidRect" || n == "FrameRect") {
        // A rectangle without a pen covers exactly the area (its right and
        // bottom edges grow by one to make up for the missing pen).
        SyncState(c, false);
        SelectPen(PenKey{PS_NULL, 0, 0, {}});
        SelectBrush(n == "FillSolidRect" ? BrushKey{BS_SOLID, static_cast<COLORREF>(c.Arg(4)), 0} : brush);
        const QRect r = rectArgs(0);
        if (r.isEmpty())
            return;
        auto fill = [&](const QRect& q) {
            Grow(q);
            Record rec(EMR_RECTANGLE);
            rec.I32(q.left());
            rec.I32(q.top());
            // One unit turns the inclusive edge into an exclusive one and the second makes up for
            // the missing pen. A fill from 0 to 10 has 9 as its inclusive right edge and is
            // written as 11.
            rec.I32(q.right() + 2);
            rec.I32(q.bottom() + 2);
            Add(rec.Done());
        };
        // The frame is made of four filled strips one unit thick, lying inside the rectangle, so
        // the brush colours it and no pen is involved.
        if (n == "FrameRect") {
            fill(QRect(r.left(), r.top(), r.width(), 1));
            fill(QRect(r.left(), r.bottom(), r.width(), 1));
            fill(QRect(r.left(), r.top(), 1, r.height()));
            fill(QRect(r.right(), r.top(), 1, r.height()));
        } else {
            fill(r);
        }
    } else if (n == "SetPixel") {
        // The colour travels in the record itself, so neither state nor objects have to be
        // synchronized.
        const QPoint p = QPoint(c.Arg(0), c.Arg(1)) + off;
        Grow(QRect(p, QSize(1, 1)));
        Record r(EMR_SETPIXELV);
        r.I32(p.x());
        r.I32(p.y());
        r.U32(static_cast<DWORD>(c.Arg(2)));
        Add(r.Done());
    } else if (n == "ExtTextOut") {
        Text(c, off);
    }
    // Composite calls (DrawText, Draw3dRect, DrawEdge) arrive again as
    // their parts; raster-only calls (blits, inversions, XOR frames) have
    // no place in a picture and are left out.
}

// Puts the header together last and returns header, body and end record as one string. The body is
// left as it is, so calling this again without further drawing gives the same bytes.
std::string EmfSink::Finish()
{
    // Description: UTF-16 with its terminators, padded to four bytes.
    std::u16string desc;
    if (!m_description.isEmpty()) {
        desc = m_description.toStdU16String();
        desc.push_back(0);
        desc.push_back(0);
    }
    const DWORD descBytes = static_cast<DWORD>(desc.size() * 2);
    // Must round exactly as Done pads the header, because the total is computed before the header
    // is built. A description of three characters has 5 units with its terminators: 10 bytes,
    // padded to 12, for a header of 120.
    const DWORD headerSize = kHeaderSize + ((descBytes + 3) / 4) * 4;
    Record eof(EMR_EOF);
    eof.U32(0);   // no palette
    eof.U32(16);  // where it would be
    eof.U32(20);  // size of this record, again
    const std::string eofRec = eof.Done();
    const DWORD total = headerSize + static_cast<DWORD>(m_body.size() + eofRec.size());

    Record h(EMR_HEADER);
    // With nothing drawn, the bounds are written as an empty inclusive rectangle, with right and
    // bottom one less than left and top.
    const QRect b = m_any ? m_bounds : QRect(QPoint(0, 0), QPoint(-1, -1));
    h.Rect(b);
    // The frame in 0.01 mm, from the bounds on the reference device.
    const double mx = m_refMM.width() * 100.0 / std::max(1, m_refPixels.width());
    const double my = m_refMM.height() * 100.0 / std::max(1, m_refPixels.height());
    if (m_any) {
        h.I32(static_cast<LONG>(std::lround(b.left() * mx)));
        h.I32(static_cast<LONG>(std::lround(b.top() * my)));
        // The exclusive edge is used so that the last pixel's full width is counted. At 25 units a
        // pixel, bounds from 0 to 99 give a frame from 0 to 2500.
        h.I32(static_cast<LONG>(std::lround((b.right() + 1) * mx)));
        h.I32(static_cast<LONG>(std::lround((b.bottom() + 1) * my)));
    } else {
        h.I32(0);
        h.I32(0);
        h.I32(-1);
        h.I32(-1);
    }
    h.U32(0x464D4520u);  // " EMF"
    h.U32(0x00010000u);
    h.U32(total);
    // The header and the end record do not pass through Add, so they are counted here.
    h.U32(static_cast<DWORD>(m_records + 2));
    h.U16(static_cast<WORD>(m_used.size()));
    h.U16(0);
    h.U32(static_cast<DWORD>(desc.size()));
    h.U32(desc.empty() ? 0 : kHeaderSize);
    h.U32(0);
    h.I32(m_refPixels.width());
    h.I32(m_refPixels.height());
    h.I32(static_cast<LONG>(std::lround(m_refMM.width())));
    h.I32(static_cast<LONG>(std::lround(m_refMM.height())));
    h.U32(0);  // no pixel format
    h.U32(0);
    h.U32(0);  // no OpenGL
    // The size again in micrometres, which keeps the fraction that rounding to whole millimetres
    // above loses.
    h.I32(static_cast<LONG>(std::lround(m_refMM.width() * 1000)));
    h.I32(static_cast<LONG>(std::lround(m_refMM.height() * 1000)));
    for (char16_t u : desc)
        h.U16(static_cast<WORD>(u));
    std::string out = h.Done();
    out += m_body;
    out += eofRec;
    return out;
}

}  // namespace

std::unique_ptr<CallSink> MakeEmfSink(const QString& description, QSize referencePixels, QSizeF referenceMM)
{
    return std::make_unique<EmfSink>(description, referencePixels, referenceMM);
}

// Returns the finished metafile, or an empty string when the sink is null or of another kind. The
// sink is not deleted and still belongs to the caller.
std::string FinishEmf(CallSink* sink)
{
    auto* s = dynamic_cast<EmfSink*>(sink);
    return s != nullptr ? s->Finish() : std::string();
}

}  // namespace kvgdi
