// The format printing interface: the print transform, the font and pen
// caches, the symbol reader, and the print of one format file.

#include "formout/FormatPrt.h"

#include "document/DataContainer.h"
#include "document/RectItem.h"
#include "formout/FormatRenderer.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Pen.h"

#include <cstring>

namespace formout {

// The record owns its font. The GDI object is deleted before the wrapper that holds its handle,
// and a font whose creation failed has no handle to delete. Windows does not allow a font to be
// deleted while it is selected into a device context, so it must be deselected by then.
CUseFont::~CUseFont()
{
    if (m_pFont != nullptr && m_pFont->GetSafeHandle() != nullptr)
        m_pFont->DeleteObject();
    delete m_pFont;
}

CUsePen::~CUsePen()
{
    if (m_pPen != nullptr && m_pPen->GetSafeHandle() != nullptr)
        m_pPen->DeleteObject();
    delete m_pPen;
}

void PaperSize(int paperCode, double& width, double& height)
{
    static constexpr double kSizes[7][2] = {{2100, 2970}, {2970, 2100}, {2970, 4200}, {4200, 2970},
                                            {5940, 4200}, {8400, 5940}, {11880, 8400}};
    // The sizes are in tenths of a millimetre, 2100 x 2970 being A4 upright. A code outside 0 to 6
    // is treated as 2, which is 2970 x 4200.
    const int code = paperCode >= 0 && paperCode <= 6 ? paperCode : 2;
    width = kSizes[code][0];
    height = kSizes[code][1];
}

int LineKindDashes(int lineKind, int width, DWORD dashes[6])
{
    static constexpr struct {
        int count;
        DWORD thin[6];
    } kKinds[8] = {
        {1, {1}},
        {2, {1, 1}},
        {2, {2, 2}},
        {2, {4, 4}},
        {4, {5, 1, 1, 1}},
        {4, {10, 2, 3, 2}},
        {6, {5, 1, 1, 1, 1, 1}},
        {6, {10, 2, 3, 2, 3, 2}},
    };
    // An unknown kind is drawn as solid, which also keeps the index inside the table.
    const int kind = lineKind >= 0 && lineKind <= 7 ? lineKind : 0;
    // The thick pattern is three times the thin one, except for the solid kind.
    const DWORD factor = width >= 2 && kind != 0 ? 3 : 1;
    // All six places are written, with zeros after the ones in use, because GetUsePen copies and
    // compares six whatever the count is. For example, kind 5 at width 2 gives 30, 6, 9, 6, 0, 0
    // and returns 4.
    for (int i = 0; i < 6; ++i)
        dashes[i] = kKinds[kind].thin[i] * factor;
    return kKinds[kind].count;
}

} // namespace formout

using formout::CUseFont;
using formout::CUsePen;

CFormatPrt::CFormatPrt() = default;

// Frees the records of both caches, and with them the pens and fonts. A pointer obtained from
// GetUsePen or GetUseFont is valid only as long as this object lives.
CFormatPrt::~CFormatPrt()
{
    while (!m_PenList.IsEmpty())
        delete static_cast<CUsePen*>(m_PenList.RemoveHead());
    while (!m_FontList.IsEmpty())
        delete static_cast<CUseFont*>(m_FontList.RemoveHead());
}

void CFormatPrt::InitialSet(CDC* pDC, int paperCode, double scale)
{
    int w = pDC->GetDeviceCaps(HORZRES);
    int h = pDC->GetDeviceCaps(VERTRES);
    double W = 0.0;
    double H = 0.0;
    formout::PaperSize(paperCode, W, H);
    // The printable rectangle shrinks in one direction to the paper's shape.
    if (W < H) {
        const double l = W / H;
        const double r = static_cast<double>(w) / h;
        // An upright sheet of 2100 x 2970 has the ratio 0.707. On a square area of 2000 x 2000 the
        // width is too large and shrinks to 1414, while the height stays. Equal ratios change
        // nothing.
        if (r > l)
            w = static_cast<int>(h * l);
        else if (r < l)
            h = static_cast<int>(w / l);
    } else {
        const double l = H / W;
        const double r = static_cast<double>(h) / w;
        // The same for sheets that are wider than high, with the ratio turned over: 2970 x 2100 on
        // 3000 x 1500 keeps the height and cuts the width to 2121.
        if (l > r)
            w = static_cast<int>(h / l);
        else if (l < r)
            h = static_cast<int>(w * l);
    }
    m_Wofp = WofP{};
    m_Wofp.cx = static_cast<DWORD>(w);
    m_Wofp.vx = static_cast<DWORD>(w);
    m_Wofp.cy = static_cast<DWORD>(h);
    m_Wofp.vy = static_cast<DWORD>(h);
    // Scale 1 shows the paper exactly; below 1 the window widens (the format
    // prints smaller), above 1 it narrows.
    const double x = (scale - 1.0) / 2.0;
    // The window is W * (2 - scale) wide and stays centred on the sheet. With W = 2100, scale 0.5
    // gives x = -0.25 and a window from -525 to 2625; scale 1.5 gives 525 to 1575. At scale 2
    // nothing would be left of it.
    m_Wofp.left = W * x;
    m_Wofp.bottom = H * x;
    m_Wofp.right = W - W * x;
    m_Wofp.top = H - H * x;
}

// Reads the container's format file, sets the transform from the paper code in its header, and
// draws everything on the device context. Returns 1 when the format was drawn and 0 when an
// argument was refused or the file could not be read.
int CFormatPrt::PrintFormatData(CDC* pDC, CDataContainer* pContainer, double scale, int hx, int hy, int vx, int vy)
{
    // Outside (0, 2) the window would be empty or turned inside out.
    if (pDC == nullptr || pContainer == nullptr || !formout::IsPrintableScale(scale))
        return 0;
    CObList list(10);
    CDLL_Rawfile file(&list);
    CRefArea area;
    SymbolHeader fileHeader{};
    SymHeader header{};
    reference block{};
    UINT count = 0;
    if (!file.FmtDataRead(pContainer->m_strPath, &fileHeader, count, &header, &block, &area, 0, 0)) {
        // A read that fails part way may already have put entities into the list, and the list
        // does not delete them itself.
        while (!list.IsEmpty())
            delete static_cast<CObject*>(list.RemoveHead());
        return 0;
    }
    // This has to come after the read, because the paper code is in the header, and before any
    // drawing.
    InitialSet(pDC, header.formatByte, scale);
    {
        // The inner block ends the renderer's life before the entities it has drawn are deleted
        // below.
        CFormatRenderer renderer(this, pContainer, &header, hx, hy, vx, vy);
        renderer.DrawEntityList(pDC, &list, 0);
        renderer.DrawReferenceFrame(pDC, block);
        renderer.DrawReferenceArea(pDC, area);
        // Embedded items draw themselves into their mapped rectangles.
        for (POSITION pos = pContainer->m_OleItems.GetHeadPosition(); pos != nullptr;) {
            CRectItem* item = pContainer->m_OleItems.GetNext(pos);
            if (item == nullptr)
                continue;
            const CPoint a = renderer.WorldToDevice(item->m_ptFirst);
            const CPoint b = renderer.WorldToDevice(item->m_ptSecond);
            // The device rectangle is stored in the container's own item, so it stays there after
            // printing.
            item->m_rect = CRect(a.x, a.y, b.x, b.y);
            item->Draw(pDC, &item->m_rect);
        }
    }
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
    return 1;
}

// Looks for a font with the same seven properties, ignoring case in the face name, and creates one
// only when there is none. The cache keeps ownership, so callers must not delete the result. A
// null face name counts as an empty one.
CFont* CFormatPrt::GetUseFont(int height, int width, int escapement, int orientation, int bold, BYTE charSet,
                              const wchar_t* faceName)
{
    const CString face(faceName != nullptr ? faceName : L"");
    for (POSITION pos = m_FontList.GetHeadPosition(); pos != nullptr;) {
        auto* f = static_cast<CUseFont*>(m_FontList.GetNext(pos));
        if (f->m_nHeight == height && f->m_nWidth == width && f->m_nEscapement == escapement &&
            f->m_nOrientation == orientation && f->m_bBold == bold && f->m_nCharSet == charSet &&
            f->m_strFaceName.CompareNoCase(face) == 0)
            return f->m_pFont;
    }
    auto* record = new CUseFont;
    record->m_pFont = new CFont;
    // A failed creation leaves a font without a handle: selecting it does nothing.
    record->m_pFont->CreateFont(height, width, escapement, orientation, bold != 0 ? FW_BOLD : 0,
                                orientation != 0 ? 1 : 0, 0, 0, charSet, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                DEFAULT_QUALITY, 0, face);
    // The properties are recorded even when the creation failed, so the same request later finds
    // this record and does not try again.
    record->m_nHeight = height;
    record->m_nWidth = width;
    record->m_nEscapement = escapement;
    record->m_nOrientation = orientation;
    record->m_bBold = bold;
    record->m_nCharSet = charSet;
    record->m_strFaceName = face;
    m_FontList.AddTail(record);
    return record->m_pFont;
}

CPen* CFormatPrt::GetUsePen(int style, int width, const LOGBRUSH* brush, int dashCount, const DWORD* dashes)
{
    // Starting from zeros makes a call without dashes comparable byte by byte with the stored
    // patterns. When dashes are given, six values are read whatever dashCount says, so the
    // caller's array must have that many.
    DWORD six[6] = {};
    if (dashes != nullptr)
        std::memcpy(six, dashes, sizeof six);
    for (POSITION pos = m_PenList.GetHeadPosition(); pos != nullptr;) {
        auto* p = static_cast<CUsePen*>(m_PenList.GetNext(pos));
        if (p->m_nStyle == style && p->m_nWidth == width && p->m_Brush.lbColor == brush->lbColor &&
            p->m_Brush.lbHatch == brush->lbHatch && p->m_Brush.lbStyle == brush->lbStyle &&
            p->m_nDashCount == dashCount && std::memcmp(p->m_Dashes, six, sizeof six) == 0)
            return p->m_pPen;
    }
    auto* record = new CUsePen;
    record->m_pPen = new CPen;
    record->m_pPen->CreatePen(style, width, brush, dashCount, dashCount > 0 ? six : nullptr);
    record->m_nStyle = style;
    record->m_nWidth = width;
    record->m_Brush = *brush;
    record->m_nDashCount = dashCount;
    std::memcpy(record->m_Dashes, six, sizeof six);
    m_PenList.AddTail(record);
    return record->m_pPen;
}

// Picks a cached pen for the line, selects it and returns the pen that was selected before, so
// that the caller can put it back.
CPen* CFormatPrt::SetUsePen(CDC* pDC, int lineKind, int width, int dashCount, const DWORD* dashes, COLORREF color,
                            CEntity*)
{
    LOGBRUSH brush{};
    brush.lbStyle = BS_SOLID;
    brush.lbColor = color;
    brush.lbHatch = 0;
    const int type = (width >= 2 ? PS_GEOMETRIC : PS_COSMETIC) | PS_ENDCAP_FLAT;
    // A cosmetic pen must have width 1, so widths below 2 are all raised or held to that; wider
    // lines use a geometric pen with their real width.
    const int penWidth = width >= 2 ? width : 1;
    CPen* pen = nullptr;
    if (lineKind == 0) {
        pen = GetUsePen(type | PS_SOLID, penWidth, &brush, 0, nullptr);
    } else if (m_nOsPlatform == 0) {
        pen = GetUsePen(type | PS_USERSTYLE, penWidth, &brush, dashCount, dashes);
    } else {
        // A stock style takes no dash array: the device refuses a pen that
        // is given both, and the line would keep the pen before it.
        static constexpr int kStock[8] = {PS_SOLID, PS_DOT,     PS_DASH,     PS_DASH,
                                          PS_DASHDOT, PS_DASHDOT, PS_DASHDOTDOT, PS_DASHDOTDOT};
        // The stock styles are coarser than the dash tables: kinds 2 and 3 both become PS_DASH,
        // for example. A kind outside 0 to 7 is drawn solid.
        pen = GetUsePen(type | kStock[lineKind >= 0 && lineKind <= 7 ? lineKind : 0], penWidth, &brush, 0, nullptr);
    }
    return pDC->SelectObject(pen);
}

// Reads one symbol of a library into a new container that the caller owns. Returns null for an
// empty path or a failed read.
CDataContainer* CFormatPrt::ReadSymbolDataContainer(const wchar_t* path, int symbolNumber)
{
    if (path == nullptr || *path == 0)
        return nullptr;
    auto* list = new CEntityList(10);
    CDLL_Rawfile file(list);
    SymbolHeader fileHeader{};
    SymHeader header{};
    UINT count = 0;
    if (!file.SymDataRead(path, &fileHeader, static_cast<short>(symbolNumber), count, &header, 1)) {
        // No container has taken over the list yet, so its entities and the list itself are freed
        // here.
        while (!list->IsEmpty())
            delete list->RemoveHead();
        delete list;
        return nullptr;
    }
    auto* container = new CDataContainer;
    container->m_strPath = path;
    // The container's own list must go before the pointer is replaced, or it would be lost. From
    // here on the entities that were read belong to the container.
    delete container->m_pList;
    container->m_pList = list;
    container->m_nPageNo = symbolNumber;
    container->m_nRecordCount = static_cast<int>(count);
    container->m_SymHeader = header;
    return container;
}
