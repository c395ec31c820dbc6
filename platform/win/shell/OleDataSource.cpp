/*
 * Collects global memory blocks by format and offers them as one QMimeData, either on the
 * clipboard or in a drag. The source owns its cached blocks and frees them when emptied or
 * destroyed. One source at a time is remembered as the clipboard's, and replacing or flushing it
 * deletes the object, so a source given to SetClipboard must come from new.
 */
#include "platform/win/OleDataSource.h"

#include <QDrag>
#include <QGuiApplication>
#include <QWidget>

#include "platform/win/shell/ClipboardImpl.h"
#include "platform/win/OleDropTarget.h"
#include "platform/win/ScriptedUserHook.h"
#include "platform/win/WinImpl.h"

#include <memory>

namespace {

// The source the clipboard holds; deleted when the clipboard is replaced
// or flushed. A plain pointer: at exit it stays for the process to end.
COleDataSource* g_clipboardSource = nullptr;

void ResetSource(COleDataSource* next)
{
    // The global is switched before the delete, so the old source's destructor no longer finds
    // itself there and leaves the new value alone. Setting the same source again deletes nothing.
    COleDataSource* old = g_clipboardSource;
    g_clipboardSource = next;
    if (old != next)
        delete old;
}

std::vector<kvwin::FormatBlock> Blocks(const COleDataSource& s)
{
    std::vector<kvwin::FormatBlock> out;
    for (const auto& [cf, h] : s.CachedData())
        out.emplace_back(cf, kvwin::BytesOf(h));
    return out;
}

}  // namespace

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource()
{
    if (g_clipboardSource == this)
        g_clipboardSource = nullptr;
    Empty();
}

void COleDataSource::CacheGlobalData(CLIPFORMAT cf, HGLOBAL h, LPFORMATETC)
{
    if (h == nullptr)
        return;
    for (auto& [f, old] : m_data)
        if (f == cf) {
            // The cache owns its handles: a replaced block is freed here, but caching the same
            // handle twice must not free the block that stays in use.
            if (old != h)
                GlobalFree(old);
            old = h;
            return;
        }
    m_data.emplace_back(cf, h);
}

void COleDataSource::Empty()
{
    for (auto& [f, h] : m_data)
        GlobalFree(h);
    m_data.clear();
}

void COleDataSource::SetClipboard()
{
    // While the clipboard is being changed the global must not name this object, or a
    // ReleaseClipboardSource call reached from there would delete it in the middle of this method.
    if (g_clipboardSource == this)
        g_clipboardSource = nullptr;
    kvwin::SetClipboardMime(kvwin::MimeFromBlocks(Blocks(*this)), nullptr);
    ResetSource(this);
}

void kvwin::ReleaseClipboardSource() { ResetSource(nullptr); }

COleDataSource* COleDataSource::GetClipboardOwner() { return g_clipboardSource; }

void COleDataSource::FlushClipboard() { ResetSource(nullptr); }

DROPEFFECT COleDataSource::DoDragDrop(DWORD effects, LPCRECT, void*)
{
    kvwin::EnsureApp();
    KvDragDropAnswer answer;
    if (CScriptedUserHook* hook = CScriptedUserHook::Current(); hook != nullptr && hook->NextDragDropAnswer(answer)) {
        // The drag loop owns the mouse while it runs.
        if (GetCapture() != nullptr)
            ReleaseCapture();
        if (answer.target == nullptr || !IsWindow(answer.target))
            return DROPEFFECT_NONE;
        return KvDragOnto(answer.target, *this, answer.client, answer.keyState, effects);
    }
    if (KvIsUnattended())
        return DROPEFFECT_NONE;
    // The drag starts from the window with the capture, else the focus, so this is read before the
    // capture is released below.
    kvwin::WndData* d = kvwin::Data(GetCapture() != nullptr ? GetCapture() : GetFocus());
    QObject* from = d != nullptr && d->widget ? static_cast<QObject*>(d->widget.data()) : qGuiApp;
    if (GetCapture() != nullptr)
        ReleaseCapture();
    auto* drag = new QDrag(from);
    drag->setMimeData(kvwin::MimeFromBlocks(Blocks(*this)));
    switch (drag->exec(Qt::DropActions::fromInt(kvwin::DropActionsOf(effects)))) {
    case Qt::CopyAction: return DROPEFFECT_COPY;
    case Qt::MoveAction: return DROPEFFECT_MOVE;
    case Qt::LinkAction: return DROPEFFECT_LINK;
    default: return DROPEFFECT_NONE;
    }
}
