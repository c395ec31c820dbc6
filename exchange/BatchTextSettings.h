#pragma once
// Edit > Batch Alteration > Batch Alteration for Character string setup
// (document command 33658): new character settings for every free text of
// a drawing (all its pages) or of a format.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "view/ViewEditHost.h"

#include <vector>

class CLentraxDoc;
class CCircumStr;
class CText;

// Sets the switched-on settings (mask bits 0x1 font .. 0x40 line-feed pitch);
// a vertical text keeps proportional spacing off.
void KvApplyTextSettings(CText& text, const KvBatchTextSettings& settings);
// A text on a circle takes font, size, width and interval ratios and the
// line-feed interval only.
void KvApplyCircleTextSettings(CCircumStr& text, const KvBatchTextSettings& settings);

struct KvTextSettingsRun {
    int total = 0;              // texts changed on written pages
    int failedPage = 0;         // the page that could not be written, 0 none
    BOOL cancelled = FALSE;
    std::vector<int> written;
};
// Changes every text-bearing entity of every page (a format: its one page) through the
// document's page walk; a page with texts is saved and its views repainted.
// Stops at the first page it cannot write or on Cancel.
void KvChangeTextSettings(CLentraxDoc& doc, const KvBatchTextSettings& settings, KvTextSettingsRun& run);

// The command: the dialog with the default settings and the question, the
// authentication question of a stamped drawing, the change and its count.
void KvOnBatchTextSettings(CLentraxDoc& doc, BOOL oldFormat);
// Drawings and formats.
BOOL KvCanBatchTextSettings(const CLentraxDoc* doc);
