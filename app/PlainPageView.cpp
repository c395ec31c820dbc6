/*
 * Fills the whole client area with the drawing background colour when asked to paint.
 */
#include "app/PlainPageView.h"

#include "common/AppShell.h"
#include "platform/gdi/DC.h"

IMPLEMENT_DYNCREATE(CPlainPageView, CView)

void CPlainPageView::OnDraw(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, KvAppShell().GetBackgroundColor());
}
