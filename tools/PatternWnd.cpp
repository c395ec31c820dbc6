/*
 * Loads a pattern file into a list of entities that the window owns and paints them over the
 * background colour of the settings. LoadPattern does the preparation: it reads the file,
 * reconnects symbols and works out the transform. OnPaint then only hands the stored results to a
 * renderer. Both pointers passed to LoadPattern are kept for painting, so the page and the
 * document must outlive their use here.
 */
#include "tools/PatternWnd.h"

#include "common/EntityCopy.h"
#include "common/EntityListHelper.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "outside/entcore/Entity.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/gdi/Brush.h"
#include "platform/win/PaintDC.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "settings/ProgramSettings.h"
#include "tools/PatternFiles.h"

#include <algorithm>
#include <vector>

namespace {

constexpr double kPatternPaperHeight = 4200.0;

} // namespace

IMPLEMENT_DYNAMIC(CPatternWnd, CWnd)

BEGIN_MESSAGE_MAP(CPatternWnd, CWnd)
ON_WM_ERASEBKGND()
ON_WM_PAINT()
END_MESSAGE_MAP()

CPatternWnd::CPatternWnd() = default;

CPatternWnd::~CPatternWnd()
{
    Empty();
}

BOOL CPatternWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    const LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    return CWnd::Create(cls, L"", style, rect, parent, id);
}

void CPatternWnd::Empty()
{
    // The entities belong to this window, so they are deleted and not just unlinked; the symbol
    // flag describes the list and is reset with it.
    DeleteEntities(&m_list);
    m_bSymbols = FALSE;
}

BOOL CPatternWnd::LoadPattern(const CString& path, CDataContainer* page, CLentraxDoc* doc)
{
    Empty();
    std::vector<BYTE> bytes(CDLL_Rawfile::kPatternHeadSize, 0);
    UINT count = 0;
    CDLL_Rawfile raw(&m_list);
    if (!raw.PatternRead(path, bytes.data(), count)) {
        // Drops whatever a failed read may have added. The header, page and document keep their
        // former values, which does no harm as OnPaint stops at an empty list.
        DeleteEntities(&m_list);
        if (GetSafeHwnd() != nullptr)
            Invalidate(TRUE);
        return FALSE;
    }
    m_head = PatternHead();
    m_head.FromBytes(bytes.data());
    m_bSymbols = ListHasSymbol(&m_list);
    m_pPage = page;
    m_pDocument = doc;
    // Only the preview's own copies are touched: the list is not a page's.
    if (doc != nullptr && page != nullptr)
        doc->ReconnectListSymbols(&m_list, page->m_PageInfo.m_strSymbolLibrary);

    // The transform is worked out once per load from the client size at that moment, and OnPaint
    // reuses it. Without a window the size is 0 by 0.
    m_wofp = WofP();
    CRect client(0, 0, 0, 0);
    if (GetSafeHwnd() != nullptr)
        GetClientRect(&client);
    m_wofp.cx = m_wofp.vx = static_cast<DWORD>(std::max(0, client.Width()));
    m_wofp.cy = m_wofp.vy = static_cast<DWORD>(std::max(0, client.Height()));
    const CDoubleRect world = KvPatternPreviewRect(m_head.extent);
    // The corners are put in order whichever way round the rectangle comes: x1 = 50 and x2 = -10
    // give left -10 and right 50. Bottom is the smaller y.
    m_wofp.left = std::min(world.x1, world.x2);
    m_wofp.right = std::max(world.x1, world.x2);
    m_wofp.bottom = std::min(world.y1, world.y2);
    m_wofp.top = std::max(world.y1, world.y2);
    if (GetSafeHwnd() != nullptr)
        Invalidate(TRUE);
    return TRUE;
}

BOOL CPatternWnd::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CBrush paper(static_cast<COLORREF>(TheProgramSettings().color.background));
    dc->FillRect(&client, &paper);
    return TRUE;
}

void CPatternWnd::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBrush paper(static_cast<COLORREF>(TheProgramSettings().color.background));
    dc.FillRect(&client, &paper);
    // With no pattern loaded, the plain background is the whole picture.
    if (m_list.IsEmpty())
        return;
    RendererParams params;
    params.pOwner = this;
    params.pWofP = &m_wofp;
    params.point = m_head.basePoint;
    params.dPaperWidth = 0.0;
    params.dPaperHeight = kPatternPaperHeight;
    params.pDocument = m_pDocument;
    params.pPageInfo = m_pPage != nullptr ? &m_pPage->m_PageInfo : nullptr;
    params.pPatternList = &m_list;
    CEntityRenderer renderer(params);
    renderer.DrawEntityList(&dc, &m_list);
}
