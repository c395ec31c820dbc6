/*
 * Turns two clicked corners into a grid of construction entities. The first click opens a band;
 * the second closes it, frames the span on the page and asks for kind and pitches in a dialog. An
 * accepted dialog sends the sorted span and the scaled pitches to BuildGrid, which first collects
 * the entities and then adds them to the view. After each completed click Start and the input bar
 * are refreshed, because the prompt depends on m_nPoints.
 */
#include "tools/PDAssistGrid.h"

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "common/NumberText.h"
#include "document/DataContainer.h"
#include "outside/entcore/IPoint.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "render/PaintState.h"
#include "platform/afx/View.h"
#include "settings/ProgramSettings.h"
#include "tools/AssistGridDialog.h"
#include "tools/ToolSupport.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace kvtools;

void CPDAssistGrid::Start()
{
    ShowToolPrompt(*this, m_nPoints == 0 ? 24034 : 24035);
}

UINT CPDAssistGrid::NameId() const { return 24543; }

int CPDAssistGrid::BuildGrid(const CDoubleRect& range, double xp, double yp, int type)
{
    const double xmin = range.x1, ymin = range.y1, xmax = range.x2, ymax = range.y2;
    std::vector<CEntity*> made;
    if (type == CAssistGridDialog::TypeDot) {
        // Points need both pitches. For lines, a pitch of 0 only drops the lines spaced by it, and
        // it would otherwise keep the loops from ending.
        if (xp != 0.0 && yp != 0.0) {
            for (double y = ymax; y >= ymin; y -= yp) {
                for (double x = xmin; x <= xmax; x += xp) {
                    auto* p = new CIPoint(CDoublePoint(x, y));
                    p->m_nFlag = 1;
                    made.push_back(p);
                }
            }
        }
    } else {
        const COLORREF colour = static_cast<COLORREF>(TheProgramSettings().color.kasou);
        // A line stores only its end, so the pen carrying its start must come directly before it.
        auto segment = [&](const CDoublePoint& a, const CDoublePoint& b) {
            auto* pen = new CMovePen(a);
            pen->m_nAux = 1;
            auto* line = new CLine(b);
            line->m_nAux = 1;
            line->m_Color = colour;
            made.push_back(pen);
            made.push_back(line);
        };
        if (yp != 0.0) {
            double right = xmax;
            if (xp != 0.0) {
                // Horizontals stop at the last vertical: a width of 10 with pitch 3 gives
                // floor(3.33) * 3 = 9. Rounding first keeps a width of 8.9999999 from losing its
                // last column.
                right = xmin + std::floor(RoundToDecimals(xmax - xmin, 5) / xp) * xp;
            }
            for (double y = ymax; y >= ymin; y -= yp) {
                segment(CDoublePoint(xmin, y), CDoublePoint(right, y));
            }
        }
        if (xp != 0.0) {
            double bottom = ymin;
            if (yp != 0.0) {
                // Rows are counted down from the top edge, so the uneven remainder is left at the
                // bottom.
                bottom = ymax - std::floor(RoundToDecimals(ymax - ymin, 5) / yp) * yp;
            }
            for (double x = xmin; x <= xmax; x += xp) {
                segment(CDoublePoint(x, bottom), CDoublePoint(x, ymax));
            }
        }
    }
    if (made.empty()) {
        return 0;
    }
    CDataContainer* page = GetDataContainer();
    // The count before adding is the index of the first new entity, so it must be read ahead of
    // the loop.
    const INT_PTR before = page != nullptr && page->m_pList != nullptr ? page->m_pList->GetCount() : 0;
    for (size_t i = 0; i < made.size(); ++i) {
        AddEntity(*this, made[i], i + 1 == made.size());
    }
    if (type != CAssistGridDialog::TypeDot && page != nullptr && page->m_pList != nullptr) {
        if (POSITION first = page->m_pList->FindIndex(before)) {
            KvCommandHost().MoveBackEntitiesToHead(GetView(), page, first);
        }
    }
    return static_cast<int>(made.size());
}

void CPDAssistGrid::OnPoint(CDoublePoint* point, CDC*, int)
{
    if (point == nullptr) {
        return;
    }
    if (m_nPoints == 0) {
        StartBand(*this, *point, 15);
        Start();
        ShowInputBar();
        return;
    }
    if (!CloseBand(*this, *point)) {
        return;
    }
    ElementDone(*this);
    const CDoublePoint a = m_points[0];
    const CDoubleRect range(std::min(a.x, point->x), std::min(a.y, point->y), std::max(a.x, point->x),
                            std::max(a.y, point->y));
    // The range stays framed on the page while the dialog asks for the pitches.
    KvDrawingToolState& shown = TheDrawingToolState();
    shown.highlightRect = range;
    shown.highlight = TRUE;
    RepaintToolView(*this);
    ShowToolPrompt(*this, 24544);

    CAssistGridDialog dialog(GetView());
    const INT_PTR answer = dialog.DoModal();
    // The frame goes before the answer is looked at, so a cancelled dialog leaves none behind.
    shown.highlight = FALSE;
    RepaintToolView(*this);
    if (answer == IDOK) {
        const double unit = GetUnitFactor();
        BuildGrid(range, dialog.m_dXPitch * unit, dialog.m_dYPitch * unit, dialog.m_nType);
    }
    Start();
    ShowInputBar();
}

int CPDAssistGrid::Back()
{
    return DropBand(*this, true);
}
