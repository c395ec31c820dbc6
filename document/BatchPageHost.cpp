/*
 * Supplies the fallback for each host service and the access to the host in force. The fallbacks
 * refuse or do nothing, so without an installed host GetLayerColor returns FALSE and
 * SetColorsByLayer skips every entity. BatchPageHost looks in the slot at each call, so a newly
 * installed host takes effect at once.
 */
#include "document/BatchPageHost.h"

#include "common/HostSlot.h"

BOOL CBatchPageHost::GetLayerColor(int, COLORREF&) { return FALSE; }
BOOL CBatchPageHost::IsCoilCode(const wchar_t*) { return FALSE; }
BOOL CBatchPageHost::IsContactCode(const wchar_t*) { return FALSE; }
void CBatchPageHost::BeginProgress(const CString&, int) {}
void CBatchPageHost::StepProgress() {}
void CBatchPageHost::EndProgress() {}
void CBatchPageHost::RestartCommand() {}
BOOL CBatchPageHost::InsertPage(const CString&, int) { return FALSE; }
void CBatchPageHost::AddPageToProjectTree(const CString&, int) {}
void CBatchPageHost::UpdatePageInfo(const CString&, int, const CPageInfo&) {}
void CBatchPageHost::SelectProjectTreeItem(const CString&, int) {}
BOOL CBatchPageHost::OpenDrawingAtPage(const CString&, int) { return FALSE; }

CBatchPageHost& BatchPageHost() { return TheHostSlot<CBatchPageHost>().Get(); }
void SetBatchPageHost(CBatchPageHost* host) { TheHostSlot<CBatchPageHost>().Install(host); }
