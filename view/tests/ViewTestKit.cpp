/*
 * Defines the runtime class data through which the harness's document template creates its views
 * and child windows.
 */
#include "view/tests/ViewTestKit.h"

IMPLEMENT_DYNCREATE(CNotingView, CLentraxView)
IMPLEMENT_DYNCREATE(CQuietChildFrame, CMDIChildWnd)
