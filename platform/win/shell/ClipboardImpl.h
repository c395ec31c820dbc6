#pragma once
// Private to platform/win: clipboard formats as the toolkit's mime data,
// shared by the clipboard calls and the OLE data objects.


#include "platform/win/Clipboard.h"
#include "platform/win/OleDataObject.h"

#include <utility>
#include <vector>

class QMimeData;

namespace kvwin {

using FormatBlock = std::pair<UINT, std::vector<BYTE>>;

std::vector<BYTE> BytesOf(HGLOBAL mem);
HGLOBAL GlobalOf(const std::vector<BYTE>& bytes);
// Mime data holding these blocks (the caller owns it).
QMimeData* MimeFromBlocks(const std::vector<FormatBlock>& blocks);
// Whether the mime data can give this format, and the block for it (the
// caller owns the handle; null when it cannot).
bool MimeHasFormat(const QMimeData* mime, UINT format);
HGLOBAL MimeToGlobal(const QMimeData* mime, UINT format);
std::vector<UINT> MimeFormats(const QMimeData* mime);
// Replaces the clipboard's content (the clipboard owns mime afterwards).
void SetClipboardMime(QMimeData* mime, HWND owner);
const QMimeData* ClipboardMime();
// Lets the data source that held the clipboard go (its content was replaced).
void ReleaseClipboardSource();
// The toolkit's drop actions (Qt::DropActions as its int) for OLE drop effects.
int DropActionsOf(DROPEFFECT e);

}  // namespace kvwin
