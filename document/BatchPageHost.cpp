#include "document/BatchPageHost.h"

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

namespace {
CBatchPageHost g_defaultBatchPageHost;
CBatchPageHost* g_batchPageHost = nullptr;
}  // namespace

CBatchPageHost& BatchPageHost() { return g_batchPageHost != nullptr ? *g_batchPageHost : g_defaultBatchPageHost; }
void SetBatchPageHost(CBatchPageHost* host) { g_batchPageHost = host; }
