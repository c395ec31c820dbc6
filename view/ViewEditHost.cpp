/*
 * Reads and replaces the edit host through one slot shared by both functions.
 */
#include "view/ViewEditHost.h"

#include "common/HostSlot.h"

CViewEditHost& ViewEditHost() { return TheHostSlot<CViewEditHost>().Get(); }
void SetViewEditHost(CViewEditHost* host) { TheHostSlot<CViewEditHost>().Install(host); }
