/*
 * Defines the runtime class data that lets CWireConnect be created dynamically.
 */
#include "outside/linetag/WireConnect.h"

IMPLEMENT_DYNCREATE(CWireConnect, CObject)
