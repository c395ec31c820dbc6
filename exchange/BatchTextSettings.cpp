/*
 * Applies chosen font and spacing settings to the texts of a drawing (kind 1) or of a document
 * treated as a single page. A bit mask tells which settings to take, and the others stay as each
 * text has them. The command handler fills the settings from the dialog, saves the modified pages
 * of a drawing and starts the run, which changes each page in memory, saves it and puts the old
 * values back if the save fails.
 */
#include "exchange/BatchTextSettings.h"

#include "common/LoadText.h"
#include "document/DataContainer.h"
#include "document/LentraxDoc.h"
#include "exchange/ChangeTextParameterDialog.h"
#include "files/DocumentPageWalk.h"
#include "files/FrameFileCommon.h"
#include "files/FrameFileHost.h"
#include "files/DocumentBatchEdits.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Text.h"
#include "platform/afx/WinApp.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"

namespace {

constexpr UINT IDS_DEFAULT_FONT = 25256;
constexpr UINT IDS_CHANGING_STRINGS = 25321;
constexpr UINT IDS_DATA_CHANGED = 25258;

// The settings texts and circular texts share.
template <class T>
void ApplyFontSettings(T& t, const KvBatchTextSettings& s)
{
    // Font name and character set share one bit and change together. A mask of 0x03 sets these two
    // and the height, and leaves the ratios and the line feed alone.
    if (s.mask & 0x01) {
        t.m_FontName = s.fontName;
        t.m_nCharSet = s.charSet;
    }
    if (s.mask & 0x02)
        t.m_dHeight = s.size;
    if (s.mask & 0x04)
        t.m_dWratio = s.widthRatio;
    if (s.mask & 0x08)
        t.m_dIntervalRatio = s.intervalRatio;
    if (s.mask & 0x10)
        t.m_dLfInterval = s.lineFeed;
}

}  // namespace

void KvApplyTextSettings(CText& t, const KvBatchTextSettings& s)
{
    ApplyFontSettings(t, s);
    // Vertical writing never spaces proportionally.
    if (s.mask & 0x20)
        t.m_bProportional = t.m_bVertical == 1 ? 0 : s.proportional;
    if (s.mask & 0x40)
        t.m_nLeMethod = s.lineFeedPitch;
}

void KvApplyCircleTextSettings(CCircumStr& t, const KvBatchTextSettings& s)
{
    // Circular texts take only the shared settings, so bits 0x20 and 0x40 have no effect on them.
    ApplyFontSettings(t, s);
}

void KvChangeTextSettings(CLentraxDoc& doc, const KvBatchTextSettings& settings, KvTextSettingsRun& run)
{
    // Other kinds are handled as one page, number 1, and run without a progress window.
    const int pages = doc.m_nDocKind == 1 ? static_cast<int>(doc.m_ZbnHeader.pageCount) : 1;
    CFrameFileHost& host = FrameFileHost();
    const bool drawing = doc.m_nDocKind == 1;
    if (drawing)
        host.BeginCancellableProgress(KvLoadText(IDS_CHANGING_STRINGS), pages);
    for (int n = 1; n <= pages; ++n) {
        // The progress is stepped only where it was begun, for a drawing. A cancel keeps the pages
        // already written and leaves the rest alone.
        if (drawing && !host.StepCancellableProgress()) {
            run.cancelled = TRUE;
            break;
        }
        CWalkedPage page(doc, n);
        CDataContainer* c = page.Get();
        if (c == nullptr || c->m_pList == nullptr)
            continue;
        // Every text-bearing entity: texts, dimensions, arrow comments, flow
        // boxes, and the font of texts on a circle. The values before stay
        // for a page that cannot be written.
        std::vector<std::pair<CText*, CText>> changed;
        // Holds just the fields ApplyFontSettings can set, while a CText is copied whole. A
        // setting added there needs a field here and a line in the restore below, or a failed save
        // would leave it changed.
        struct CircleBefore {
            CCircumStr* circle;
            CString font;
            BYTE charSet;
            double height, widthRatio, intervalRatio, lineFeed;
        };
        std::vector<CircleBefore> circles;
        std::vector<CArrow*> arrows;
        for (POSITION pos = c->m_pList->GetHeadPosition(); pos != nullptr;) {
            CEntity* e = c->m_pList->GetNext(pos);
            // Circular texts are handled apart and leave the loop step here, so none is counted
            // twice.
            if (e->m_nType == ENTITY_CIRCUMSTR) {
                auto* circle = static_cast<CCircumStr*>(e);
                circles.push_back({circle, circle->m_FontName, circle->m_nCharSet, circle->m_dHeight,
                                   circle->m_dWratio, circle->m_dIntervalRatio, circle->m_dLfInterval});
                KvApplyCircleTextSettings(*circle, settings);
                continue;
            }
            CText* t = CDocumentBatchEdits::TextPartOf(e);
            if (t == nullptr)
                continue;
            // The copy must be taken before the settings are applied, as it is what a failed save
            // restores.
            changed.emplace_back(t, *t);
            KvApplyTextSettings(*t, settings);
            if (e->m_nType == ENTITY_ARROW) {
                arrows.push_back(static_cast<CArrow*>(e));
                // The comment is placed again after its text has the new settings, so that the
                // position fits them.
                arrows.back()->AdjustCommentPosition();
            }
        }
        // A page without texts is not written.
        if (changed.empty() && circles.empty())
            continue;
        if (!page.Save()) {
            // The page stays as the file has it.
            for (auto& [text, before] : changed)
                *text = before;
            for (const CircleBefore& b : circles) {
                b.circle->m_FontName = b.font;
                b.circle->m_nCharSet = b.charSet;
                b.circle->m_dHeight = b.height;
                b.circle->m_dWratio = b.widthRatio;
                b.circle->m_dIntervalRatio = b.intervalRatio;
                b.circle->m_dLfInterval = b.lineFeed;
            }
            // Placed again only after the texts have their old values back, so the positions
            // follow from those and not from the failed settings.
            for (CArrow* arrow : arrows)
                arrow->AdjustCommentPosition();
            run.failedPage = n;
            break;
        }
        // Counts every text the settings were applied to, even one that already had these values.
        run.total += static_cast<int>(changed.size() + circles.size());
        run.written.push_back(n);
        if (!page.WasReadHere())
            RepaintPageViews(doc, n);
    }
    if (drawing)
        host.EndProgress();
}

BOOL KvCanBatchTextSettings(const CLentraxDoc* doc)
{
    return doc != nullptr && (doc->m_nDocKind == 1 || doc->m_nDocKind == 3) ? TRUE : FALSE;
}

void KvOnBatchTextSettings(CLentraxDoc& doc, BOOL oldFormat)
{
    CChangeTextParameterDialog dialog(KvLoadText(IDS_DEFAULT_FONT), 40.0, 1.0, 0.0, 0.0, 0, 0, 1,
                                      AfxGetMainWnd());
    dialog.m_nDocKind = doc.m_nDocKind;
    dialog.m_bOldFormat = oldFormat;
    if (dialog.DoModal() != IDOK)
        return;
    bool asked = false, allowed = true;
    // For a drawing the question comes once, before any page is touched; a refusal leaves the
    // document as it was.
    if (doc.m_nDocKind == 1 && !ConfirmDrawingChange(doc, asked, allowed, IDS_BATCH_CHANGE_AUTHENTICATED))
        return;
    KvBatchTextSettings settings;
    settings.fontName = dialog.m_strFontName;
    settings.charSet = dialog.m_nCharSet;
    settings.size = dialog.m_dSize;
    settings.widthRatio = dialog.m_dWidthRatio;
    settings.intervalRatio = dialog.m_dIntervalRatio;
    settings.lineFeed = dialog.m_dLineFeed;
    settings.proportional = dialog.m_bProportional;
    settings.lineFeedPitch = dialog.m_nLineFeedPitch;
    settings.mask = dialog.GetChangeMask();
    KvTextSettingsRun run;
    {
        CWaitCursor wait;
        // With earlier edits saved first, a page whose values are put back after a failed save
        // agrees with the file again.
        if (doc.m_nDocKind == 1)
            doc.SaveModifiedPages();
        KvChangeTextSettings(doc, settings, run);
    }
    CString count;
    count.Format(KvLoadText(IDS_DATA_CHANGED).GetString(), run.total);
    AfxMessageBox(count, MB_OK | MB_ICONINFORMATION);
}
