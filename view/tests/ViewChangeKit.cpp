/*
 * Supplies the run-time class by which the document template creates recording views.
 */
#include "view/tests/ViewChangeKit.h"

IMPLEMENT_DYNCREATE(CRecordingView, CLentraxView)
