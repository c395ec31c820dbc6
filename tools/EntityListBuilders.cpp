/*
 * Builds lines, rectangles, text and circles as entities and adds them to the tail of the caller's
 * list, so call order is list order. A rectangle is built from the line builder. The warning
 * dialog is separate from the builders: it carries one check box and stores its state in the
 * application profile on OK.
 */
#include "tools/EntityListBuilders.h"

#include "devices/PageGeneration.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/Text.h"
#include "platform/afx/WinApp.h"
#include "platform/core/ObList.h"
#include "platform/win/DataExchange.h"
#include "uitools/DoubleRect.h"

int AppendLineEntities(CObList* list, CDoublePoint start, CDoublePoint end)
{
    // The page lists' builder makes the pair; these keep the entities' own pen and layer.
    return AppendLinePair(list, start, end, std::nullopt);
}

int AppendRectangleEntities(CObList* list, CDoublePoint first, CDoublePoint second)
{
    // The corners come from the rectangle and not from the arguments directly. Each side is its
    // own line pair, so a rectangle adds four pairs and not one joined path.
    const CDoubleRect r(first, second);
    AppendLineEntities(list, r.TopLeft(), r.TopRight());
    AppendLineEntities(list, r.TopRight(), r.BottomRight());
    AppendLineEntities(list, r.BottomRight(), r.BottomLeft());
    AppendLineEntities(list, r.BottomLeft(), r.TopLeft());
    return 1;
}

// The returned pointer is the same object the list now holds. Callers may adjust it further, but
// must not delete it while it is still in the list.
CText* AppendTextEntity(CObList* list, CDoublePoint position, const wchar_t* text, int height, WORD posiH,
                        WORD posiV, double widthRatio, const wchar_t* fontName, BYTE charSet)
{
    auto* t = new CText;
    t->m_ptOrigin = position;
    t->m_nPosiH = posiH;
    t->m_nPosiV = posiV;
    t->m_dHeight = static_cast<double>(height);
    t->m_dWratio = widthRatio;
    t->SetText(text);
    // The character set is applied only together with a font name; with a null name the charSet
    // argument is ignored.
    if (fontName != nullptr) {
        t->m_FontName = fontName;
        t->m_nCharSet = charSet;
    }
    t->m_bVertical = 0;
    t->m_dAngle = 0.0;
    t->m_dSlant = 0.0;
    t->m_bBold = 0;
    t->m_bUnderLine = 0;
    t->m_bProportional = 0;
    t->m_dIntervalRatio = 0.0;
    t->m_dPitch = 0.0;
    list->AddTail(t);
    return t;
}

int AppendCircleEntity(CObList* list, CDoublePoint centre, double radius)
{
    auto* c = new CCircle;
    c->m_ptCenter = centre;
    c->m_dRadius = radius;
    // Both radii get the same value, which makes the figure a circle.
    c->m_dRadius2 = radius;
    list->AddTail(c);
    return 1;
}

IMPLEMENT_DYNAMIC(CWarnPropFontDialog, CDialog)

CWarnPropFontDialog::CWarnPropFontDialog(CWnd* pParent) : CDialog(IDD, pParent) {}

void CWarnPropFontDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_DONT_SHOW, m_bDontShow);
}

// When the data exchange fails, the dialog stays open and nothing is stored. On success the flag
// is written even when it is 0, so a cleared box overwrites an earlier 1.
void CWarnPropFontDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (CWinApp* app = AfxGetApp())
        app->WriteProfileInt(L"ALERT", L"DISABLE_WARNPROP_DIALOG", m_bDontShow);
    EndDialog(IDOK);
}
