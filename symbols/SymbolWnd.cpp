/*
 * Draws one library symbol scaled into a window and supplies its tip text. Both painting and tip
 * go through GetSymbol, which turns the library name, number and sign flag into a cache entry.
 * HeaderOf then decodes the header lent by that entry, FitSquare makes a world square of its
 * display range, and the renderer maps that square onto the client area. The window holds only a
 * pointer to the library name, so the owner's string must outlive its use here. Setting the public
 * fields redraws nothing by itself; Repaint has to follow.
 */
#include "symbols/SymbolWnd.h"

#include "common/SymbolServices.h"
#include "fileformats/kvfile/SymHeader.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ResourceTable.h"
#include "platform/gdi/Brush.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr UINT IDS_SYMBOL_UNREGISTERED = 25068;
constexpr UINT kFrameDrawingParameters = 33283;
// Page coordinates of a symbol run downwards from this sheet height.
constexpr double kSymbolSheetHeight = 4200.0;
constexpr double kDefaultSymbolSquare = 5940.0;

// The cache lends the symbol's header as its 232-byte image.
SymHeader HeaderOf(const KvCachedSymbol& entry)
{
    // Defaults go in first, so an entry without a header image still yields defined values.
    SymHeader header{};
    CSymHeaderImage::Defaults(header);
    if (entry.header232 != nullptr)
        CSymHeaderImage::Read(entry.header232, header);
    return header;
}

// The main frame's drawing parameters of the active document's page: its
// layer display set, null when no drawing, symbol or sign-symbol page is
// active.
const DWORD* ActiveDisplayLayers()
{
    CWnd* frame = AfxGetMainWnd();
    if (frame == nullptr || frame->GetSafeHwnd() == nullptr)
        return nullptr;
    // The reply is a pointer carried in the message result, so the memory behind it must stay
    // valid while the caller reads the layers.
    return reinterpret_cast<const DWORD*>(frame->SendMessage(kFrameDrawingParameters));
}

}  // namespace

IMPLEMENT_DYNAMIC(CSymbolWnd, CWnd)

BEGIN_MESSAGE_MAP(CSymbolWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CSymbolWnd::CSymbolWnd(BOOL preview) : m_bPreview(preview) {}

CSymbolWnd::~CSymbolWnd() = default;

BOOL CSymbolWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The class gets no background brush, so OnEraseBkgnd paints the paper. CS_DBLCLKS is what
    // makes Windows send double-click messages to the window.
    const LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::Create(cls, L"", style, rect, parent, id);
}

BOOL CSymbolWnd::GetSymbol(KvCachedSymbol& entry) const
{
    // The range is checked on the full int, before the cast to WORD below; otherwise 65537 would
    // wrap to 1 and show the wrong symbol.
    if (m_pLibraryName == nullptr || m_pLibraryName->IsEmpty() || m_nSymbolNo <= 0 || m_nSymbolNo > 0xFFFF)
        return FALSE;
    CSymbolServices& services = KvSymbolServices();
    const WORD number = static_cast<WORD>(m_nSymbolNo);
    // Sign symbols take two steps: the cache is asked first, and the load runs only when that
    // lookup fails.
    if (m_bSignSymbol)
        return services.FindCachedSignSymbol(*m_pLibraryName, number, entry)
               || services.LoadSignSymbol(*m_pLibraryName, number, entry);
    return services.FindOrLoadSymbol(*m_pLibraryName, number, entry) ? TRUE : FALSE;
}

CString CSymbolWnd::GetTipText() const
{
    CString tip;
    if (m_bPreview)
        return tip;
    if (m_nSymbolNo == 0) {
        tip.LoadString(IDS_SYMBOL_UNREGISTERED);
        return tip;
    }
    // A failed lookup still gives a tip, the bare number. The temporary header lives until Format
    // returns, so the text pointer taken from it stays valid for the call.
    KvCachedSymbol entry;
    if (GetSymbol(entry))
        tip.Format(L"%d:%s", m_nSymbolNo, static_cast<const wchar_t*>(HeaderOf(entry).symbolText));
    else
        tip.Format(L"%d", m_nSymbolNo);
    return tip;
}

void CSymbolWnd::Repaint()
{
    // The fields can be set before the window is created; without a handle there is nothing to
    // invalidate.
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
}

CDoubleRect CSymbolWnd::FitSquare(double x1, double y1, double x2, double y2)
{
    // Only x1 is tested for the missing range; -1.0 is exact in a double, so plain equality works.
    if (x1 == -1.0)
        return CDoubleRect(0.0, 0.0, kDefaultSymbolSquare, kDefaultSymbolSquare);
    y1 = kSymbolSheetHeight - y1;
    y2 = kSymbolSheetHeight - y2;
    const double cx = (x1 + x2) / 2.0;
    const double cy = (y1 + y2) / 2.0;
    // The longer side decides the square, so the whole range fits. For example (100, 200)-(300,
    // 260) mirrors to y 4000 and 3940, the centre is (200, 3970), half is 100, and the square runs
    // from (100, 3870) to (300, 4070).
    const double half = std::max(std::fabs(x2 - x1), std::fabs(y2 - y1)) / 2.0;
    return CDoubleRect(cx - half, cy - half, cx + half, cy + half);
}

BOOL CSymbolWnd::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CBrush paper(static_cast<COLORREF>(TheProgramSettings().color.background));
    dc->FillRect(&client, &paper);
    return TRUE;
}

void CSymbolWnd::OnPaint()
{
    // Constructed before any early return: it validates the update region, and without that
    // Windows would keep sending WM_PAINT for an empty cell.
    CPaintDC dc(this);
    KvCachedSymbol entry;
    if (!GetSymbol(entry) || entry.entities == nullptr)
        return;
    const SymHeader header = HeaderOf(entry);
    const CDoubleRect square =
        FitSquare(header.symbolValues[2], header.symbolValues[3], header.symbolValues[4], header.symbolValues[5]);
    CRect client;
    GetClientRect(&client);
    WofP wofp;
    wofp.cx = wofp.vx = static_cast<DWORD>(client.Width());
    wofp.cy = wofp.vy = static_cast<DWORD>(client.Height());
    wofp.left = std::min(square.x1, square.x2);
    wofp.right = std::max(square.x1, square.x2);
    // After the mirroring y grows upwards, so the smaller y is the bottom edge.
    wofp.bottom = std::min(square.y1, square.y2);
    wofp.top = std::max(square.y1, square.y2);
    // The layers shown: those the active document's page shows, or a sign
    // symbol's own.
    const DWORD* shown = m_bSignSymbol ? entry.displayLayers : ActiveDisplayLayers();
    BYTE mask[32];
    // Unpacks eight DWORDs into 32 bytes, lowest byte first: mask[5] is bits 8 to 15 of shown[1].
    // With no layer set available each byte becomes 0xFF, which shows all layers.
    for (int i = 0; i < 32; ++i)
        mask[i] = shown != nullptr ? static_cast<BYTE>((shown[i / 4] >> (8 * (i % 4))) & 0xFF) : 0xFF;
    CEntityRenderer renderer(this, nullptr, &wofp, 0.0, kSymbolSheetHeight, nullptr, mask);
    renderer.DrawEntityList(&dc, entry.entities);
}
