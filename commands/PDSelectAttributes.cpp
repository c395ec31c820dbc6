// The select command and the attribute bar: the bar filled from the
// selection, and the bar's, the batch text dialog's and the connect-line
// commands' changes applied to the selection as one undo step.

#include "commands/PDSelect.h"

#include <algorithm>
#include <cmath>

#include "commands/CommandHost.h"
#include "commands/CommandMessages.h"
#include "commands/SelectMessages.h"
#include "commands/SelectPageAccess.h"
#include "common/EntityCopy.h"
#include "common/FrameTextLayout.h"
#include "common/PageAccess.h"
#include "controls/TextOrgComboBox.h"
#include "document/DataContainer.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/Text.h"
#include "platform/afx/View.h"
#include "settings/AppSettingValues.h"
#include "settings/LayerTable.h"

namespace selectattr {

// The text that carries an entity's text attributes; null for kinds without
// one (a text on an arc keeps its own fields). A riser's label has no colour
// of its own: it is drawn in the riser's, so a colour change reaches it.
CText* TextRecordOf(CEntity* e)
{
    // For a plain text the record is the entity itself, while for a measurement, an arrow or a
    // flow it is a member inside the entity. Callers that copy a value from the entity to its
    // record therefore test record != e first. The casts rely on m_nType naming the real class.
    switch (e->m_nType) {
    case ENTITY_TEXT:
        return static_cast<CText*>(e);
    case ENTITY_MEASUREMENT:
        return &static_cast<CMeasurement*>(e)->m_Text;
    case ENTITY_ARROW:
        return &static_cast<CArrow*>(e)->m_Text;
    case ENTITY_FLOW:
        return &static_cast<CFlow*>(e)->m_Text;
    default:
        return nullptr;
    }
}

// One attribute over the selection: unset, a common value, or mixed.
struct CommonValue {
    // value and byLayer mean something only once set is true. They keep what the first entity gave
    // even after mixed turns true, so readers must look at mixed first.
    bool set = false;
    bool mixed = false;
    long long value = 0;
    bool byLayer = false;
    // The first call stores and later ones compare. Taking 3, 3, 5 leaves value 3 with mixed true,
    // and a further 3 does not clear it. A differing follows flag is enough too: 3 by layer and 3
    // set directly count as mixed.
    void Take(long long v, bool follows = false)
    {
        if (!set) {
            set = true;
            value = v;
            byLayer = follows;
        } else if (value != v || byLayer != follows) {
            mixed = true;
        }
    }
};

} // namespace selectattr

using namespace selectattr;

// Gathers first and sends afterwards: one pass over the selection folds each attribute into a
// CommonValue, then the results go to the frame's bar and the current text settings. With no
// selection it returns at once and the bar stays as it was.
void CPDSelect::SyncAttributeBar()
{
    if (m_pSelection == nullptr || m_pSelection->IsEmpty()) {
        return;
    }
    CommonValue layer, color, lineType, pen;
    CommonValue font, size, angle, origin, slant, bold, underline;
    CString fontName;
    bool anyText = false, anyNonText = false, anyConnect = false;
    int startState = 0, endState = 0, startShape = 0, endShape = 0;
    for (POSITION pos = m_pSelection->GetHeadPosition(); pos;) {
        auto* e = static_cast<CEntity*>(m_pSelection->GetNext(pos));
        // The reply may be null; the by-layer tests below then give false and the entity's own
        // value is shown.
        auto* record = reinterpret_cast<CLayerTable*>(SendToFrame(FM_LAYER_RECORD, e->m_nLayer));
        layer.Take(e->m_nLayer);
        // The flag alone does not make a value by layer; it must also still equal the layer's. A
        // pen of 4 flagged by layer on a layer of width 2 is shown as 4. Colour, line type and pen
        // share this rule.
        color.Take(static_cast<long long>(e->m_Color),
                   e->m_bColorByLayer && record != nullptr && record->GetColor() == e->m_Color);
        const bool isText = e->m_nType == ENTITY_TEXT || e->m_nType == ENTITY_CIRCUMSTR;
        // Texts do not count towards line type and pen, so a text selected together with lines
        // cannot turn those two fields mixed.
        if (!isText) {
            anyNonText = true;
            lineType.Take(e->m_nLst, e->m_bLstByLayer && record != nullptr && record->GetStyle() == e->m_nLst);
            pen.Take(e->m_nPen, e->m_bPenByLayer && record != nullptr && record->GetWidth() == e->m_nPen);
        }
        if (CText* t = TextRecordOf(e)) {
            anyText = true;
            if (!font.set) {
                fontName = t->m_FontName;
            }
            // Names are compared through a number: 0 for the first text's font, 1 for another.
            // Fonts A, A, B give 0, 0, 1, which sets mixed. fontName has to be stored before the
            // first Take, because that call sets font.set.
            font.Take(font.set && fontName != t->m_FontName ? 1 : 0);
            // Heights and angles are compared in whole millionths, so rounding noise in a double
            // does not make them mixed: 3.5 and 3.5000000001 both become 3500000.
            size.Take(std::llround(t->m_dHeight * 1e6));
            angle.Take(std::llround(t->m_dAngle * 1e6));
            // The horizontal and vertical codes become one index, so a difference in either of
            // them makes the origin mixed.
            origin.Take(CTextOrgComboBox::OriginToIndex(t->m_nPosiH, t->m_nPosiV));
            slant.Take(t->m_dSlant != 0.0 ? 1 : 0);
            bold.Take(t->m_bBold);
            underline.Take(t->m_bUnderLine);
        } else if (e->m_nType == ENTITY_CIRCUMSTR) {
            auto* c = static_cast<CCircumStr*>(e);
            anyText = true;
            if (!font.set) {
                fontName = c->m_FontName;
            }
            font.Take(font.set && fontName != c->m_FontName ? 1 : 0);
            // A text on an arc shows its font, size and slant; its angle,
            // origin, bold and underline are not the bar's.
            size.Take(std::llround(c->m_dHeight * 1e6));
            slant.Take(c->m_dSlant != 0.0 ? 1 : 0);
        }
        if (e->m_nType == ENTITY_ELECLINE || e->m_nType == ENTITY_OR) {
            int s0, s1, h0, h1;
            if (e->m_nType == ENTITY_ELECLINE) {
                auto* l = static_cast<CElecLine*>(e);
                s0 = l->m_nStateStart;
                s1 = l->m_nStateEnd;
                h0 = l->m_nShapeStart;
                h1 = l->m_nShapeEnd;
            } else {
                auto* o = static_cast<COR*>(e);
                s0 = static_cast<int>(o->m_nCrossStateStart);
                s1 = static_cast<int>(o->m_nCrossStateEnd);
                h0 = o->m_nShapeStart;
                h1 = o->m_nShapeEnd;
            }
            if (!anyConnect) {
                anyConnect = true;
                startState = s0;
                endState = s1;
                startShape = h0;
                endShape = h1;
            } else {
                // Where lines disagree, a state becomes 1 and a shape becomes -1. SetEndPointState
                // reads a shape of -1 as "leave alone", but has no such value for a state.
                startState = startState != s0 ? 1 : startState;
                endState = endState != s1 ? 1 : endState;
                startShape = startShape != h0 ? -1 : startShape;
                endShape = endShape != h1 ? -1 : endShape;
            }
        }
    }

    // While this is set, ApplyEntityAttributes, ApplyTextFont, ApplyTextAttributes and
    // ApplyTextChange return 1 without touching the selection, so a control that reports a change
    // while it is being filled cannot write the shown value back. It must be cleared below, or
    // later changes from the bar would be dropped.
    m_bSyncing = 1;
    SendToFrame(FM_SET_LAYER_INDEX, layer.mixed ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(layer.value), 0);
    // The line type and pen fields take -1 for mixed, 0 for by layer and otherwise the value plus
    // one, which keeps a real value of 0 apart from by layer. Pen 3 is sent as 4.
    auto byLayerCode = [](const CommonValue& v) -> WPARAM {
        if (v.mixed) {
            return static_cast<WPARAM>(-1);
        }
        return v.byLayer ? 0 : static_cast<WPARAM>(v.value + 1);
    };
    if (anyNonText) {
        SendToFrame(FM_SET_LINE_TYPE, byLayerCode(lineType), 0);
        SendToFrame(FM_SET_PEN_INDEX, byLayerCode(pen), 0);
    }
    // The last argument tells a special entry from a colour: -1 and 0 go with 1, a real colour
    // goes with 0. Black, whose COLORREF is 0, is thus not taken for by layer.
    if (color.mixed) {
        SendToFrame(FM_SET_COLOR, static_cast<WPARAM>(-1), 1);
    } else if (color.byLayer) {
        SendToFrame(FM_SET_COLOR, 0, 1);
    } else {
        SendToFrame(FM_SET_COLOR, static_cast<WPARAM>(color.value), 0);
    }
    if (anyText) {
        if (font.mixed) {
            SendToFrame(FM_SET_FONT, static_cast<WPARAM>(-1), 0);
        } else {
            SendToFrame(FM_SET_FONT, reinterpret_cast<WPARAM>(static_cast<const wchar_t*>(fontName)), 1);
        }
        // Undoes the scaling by a million: 3500000 becomes 3.5 again. The messages carry the
        // address of these locals, so they must stay in scope until SendToFrame has returned.
        double sizeValue = static_cast<double>(size.value) / 1e6;
        double angleValue = static_cast<double>(angle.value) / 1e6;
        LRESULT at = size.mixed ? SendToFrame(FM_SET_SIZE, static_cast<WPARAM>(-1), 0)
                                : SendToFrame(FM_SET_SIZE, reinterpret_cast<WPARAM>(&sizeValue), 1);
        if (!size.mixed) {
            // The index from the reply is passed on only when a real size was sent; the mixed case
            // sends no value. The angle below is handled alike.
            ShiftSavedComboIndex(0, static_cast<int>(at));
        }
        // angle and origin are taken together, from texts other than those on an arc. With only
        // arc texts selected both stay unset, and the bar's two fields are left alone.
        if (angle.set) {
            at = angle.mixed ? SendToFrame(FM_SET_ANGLE, static_cast<WPARAM>(-1), 0)
                             : SendToFrame(FM_SET_ANGLE, reinterpret_cast<WPARAM>(&angleValue), 1);
            if (!angle.mixed) {
                ShiftSavedComboIndex(1, static_cast<int>(at));
            }
            SendToFrame(FM_SET_ORIGIN_INDEX,
                        origin.mixed ? static_cast<WPARAM>(-1) : static_cast<WPARAM>(origin.value), 0);
        }
        // These become the current text settings, which have no mixed state, so mixed or unset
        // falls back to upright, not bold and not underlined. Slant is either 30 or 0 degrees
        // here, whatever slope the text itself has.
        CEntity::SetCurrentTextSlant(!slant.mixed && slant.value != 0 ? 30.0 : 0.0);
        CEntity::SetCurrentTextBold(bold.mixed || !bold.set ? 0 : static_cast<int>(bold.value));
        CEntity::SetCurrentTextUnderLine(underline.mixed || !underline.set ? 0 : static_cast<int>(underline.value));
    }
    m_bSyncing = 0;
    if (anyConnect) {
        // The view state is filled in before the combo selections are restored, and only if a line
        // or branch was selected; otherwise the earlier states and shapes remain.
        CommandViewState& view = TheCommandViewState();
        view.lineStartState = startState;
        view.lineEndState = endState;
        view.lineStartShape = startShape;
        view.lineEndShape = endShape;
        view.endShapeActsOnSelection = 1;
        KvCommandHost().RestoreBarComboSelections();
    }
}

// ---- re-adding the selection ----

template <class Change>
int CPDSelect::ReAddSelection(Change change, int refreshOptionAreas)
{
    // Copies the selection, deletes the originals, adds the copies unchanged and only then runs
    // change on the added entities. Returns 0 when there is nothing to do or copying fails; up to
    // that point the selection and drawing are untouched. The copies end up as the new selection.
    if (m_pSelection == nullptr || m_pSelection->IsEmpty() || m_pDataContainer == nullptr) {
        return 0;
    }
    EmptyWorkingList();
    CSelectPageAccess access(m_pDataContainer);
    if (CopyEntitiesWithMovePens(m_pSelection, &access, &m_workList, TRUE) < 0 || m_workList.IsEmpty()) {
        EmptyWorkingList();
        return 0;
    }
    // The originals are deleted while m_pSelection still lists them. From here on pointers to the
    // old entities, such as one held by a caller, must not be used.
    SendToView(VM_DELETE_SELECTION, 1, 0x10000);
    ClearSelection();
    delete m_pSelection;
    m_pSelection = nullptr;
    // The flag is raised just for the add and then put back to its former value, not to 0, so a
    // call made during a drag does not end it. OnContextMenu, for one, refuses to open while it is
    // set.
    const int wasDragging = m_bEditDragging;
    m_bEditDragging = 1;
    POSITION first = KvCommandHost().AddCopiesUnchanged(m_pView, m_pDataContainer, &m_workList);
    m_bEditDragging = wasDragging;
    m_pSelection = new CObList(10);
    if (first != nullptr && m_pDataContainer->m_pList != nullptr) {
        // first is the position of the first added copy, and the walk runs from there to the end
        // of the container's list. Entities on a locked layer are re-added but not changed. The
        // lock is tested before change, so it concerns the old layer even when change moves the
        // entity.
        for (POSITION pos = first; pos;) {
            auto* e = static_cast<CEntity*>(m_pDataContainer->m_pList->GetNext(pos));
            if (!IsLayerLocked(e->m_nLayer)) {
                change(e);
            }
        }
        // A second pass selects and repaints, so each entity is drawn with its final attributes.
        // Move pens were copied along but are not selectable here, so they stay out of the new
        // list, which only points at entities in the container.
        for (POSITION pos = first; pos;) {
            auto* e = static_cast<CEntity*>(m_pDataContainer->m_pList->GetNext(pos));
            if (e->m_nType != ENTITY_MOVEPEN) {
                e->m_nSelect = 1;
                SendToView(VM_REPAINT_ENTITY, reinterpret_cast<WPARAM>(e), 0);
                m_pSelection->AddTail(e);
            }
        }
    }
    EmptyWorkingList();
    if (refreshOptionAreas && m_summary.optionArea) {
        SendToView(WM_COMMAND, VC_REFRESH_OPTION_AREAS, 0);
    }
    return 1;
}

// An argument of -1 leaves that attribute alone, and a by-layer argument of -1 keeps the flag
// while the value changes. Pen, line type and colour are written before the layer, so the layer
// step below works on the new values.
int CPDSelect::ApplyEntityAttributes(int pen, int penByLayer, int lineType, int lineTypeByLayer, int color,
                                     int colorByLayer, int layer)
{
    if (m_bSyncing) {
        return 1;
    }
    CLayerTable* newRecord = nullptr;
    if (layer != -1) {
        // A layer without a record leaves newRecord null, and the layer change is then skipped as
        // a whole; the other attributes are still applied.
        newRecord = reinterpret_cast<CLayerTable*>(SendToFrame(FM_LAYER_RECORD, static_cast<WPARAM>(layer)));
    }
    auto change = [&](CEntity* e) {
        CText* record = TextRecordOf(e);
        if (pen != -1) {
            e->m_nPen = static_cast<WORD>(pen);
            if (penByLayer != -1) {
                e->m_bPenByLayer = penByLayer;
            }
        }
        if (lineType != -1) {
            e->m_nLst = static_cast<WORD>(lineType);
            if (lineTypeByLayer != -1) {
                e->m_bLstByLayer = lineTypeByLayer;
            }
        }
        if (color != -1) {
            e->m_Color = static_cast<COLORREF>(color);
            if (colorByLayer != -1) {
                e->m_bColorByLayer = colorByLayer;
            }
            // A label inside a measurement, arrow or flow holds its own colour and flag, which
            // must be kept equal to the entity's. For a plain text the record is the entity, so
            // there is nothing to copy.
            if (record != nullptr && record != e) {
                record->m_Color = e->m_Color;
                record->m_bColorByLayer = e->m_bColorByLayer;
            }
        }
        if (newRecord != nullptr) {
            // The old layer's record has to be fetched before m_nLayer is overwritten, since the
            // tests below compare with the layer the entity is leaving.
            auto* oldRecord = reinterpret_cast<CLayerTable*>(SendToFrame(FM_LAYER_RECORD, e->m_nLayer));
            e->m_nLayer = static_cast<WORD>(layer);
            if (e->m_nType == ENTITY_MEASUREMENT) {
                static_cast<CMeasurement*>(e)->m_Text.m_nLayer = static_cast<WORD>(layer);
            }
            if (oldRecord != nullptr) {
                // A by-layer value moves to the new layer's only if it still matched the old one.
                // With old width 2 and new width 5, a by-layer pen of 2 becomes 5, while a
                // by-layer pen of 4 stays 4. Line type and colour follow the same rule.
                if (e->m_bPenByLayer && e->m_nPen == oldRecord->GetWidth()) {
                    e->m_nPen = newRecord->GetWidth();
                }
                if (e->m_bLstByLayer && e->m_nLst == oldRecord->GetStyle()) {
                    e->m_nLst = newRecord->GetStyle();
                }
                if (e->m_bColorByLayer && e->m_Color == oldRecord->GetColor()) {
                    e->m_Color = newRecord->GetColor();
                    if (record != nullptr && record != e) {
                        record->m_Color = e->m_Color;
                    }
                }
            }
        }
    };
    return ReAddSelection(change, 1);
}

int CPDSelect::ApplyTextFont(const wchar_t* fontName, int charSet)
{
    if (m_bSyncing) {
        return 1;
    }
    // The name is copied before the selection is re-added, and a null name counts as an empty one.
    const CString name = fontName != nullptr ? fontName : L"";
    auto change = [&](CEntity* e) {
        if (CText* t = TextRecordOf(e)) {
            t->m_FontName = name;
            t->m_nCharSet = static_cast<BYTE>(charSet);
        } else if (e->m_nType == ENTITY_CIRCUMSTR) {
            auto* c = static_cast<CCircumStr*>(e);
            c->m_FontName = name;
            c->m_nCharSet = static_cast<BYTE>(charSet);
        }
    };
    return ReAddSelection(change, 1);
}

namespace selectattr {

// Turns p about c, counter-clockwise for positive angles with y pointing up. For p (3, 2), c (1,
// 2) and 90 degrees, dx is 2 and dy is 0, which gives (1, 4).
CDoublePoint TurnAbout(const CDoublePoint& p, const CDoublePoint& c, double radians)
{
    const double cs = std::cos(radians), sn = std::sin(radians);
    const double dx = p.x - c.x, dy = p.y - c.y;
    return CDoublePoint(c.x + dx * cs - dy * sn, c.y + dx * sn + dy * cs);
}

// The frame of a framed text keeps its size; its top-left corner turns
// about the insertion point.
void TurnTextFrame(CText& t, double degrees)
{
    // Only the corner is turned; the sides stay parallel to the axes. The corners may be stored in
    // either vertical order, and that order is kept, while x1 always ends up as the left side. The
    // size is taken before the sides are overwritten.
    CDoubleRect& r = t.m_rcArea;
    const double w = std::fabs(r.x2 - r.x1);
    const double h = std::fabs(r.y2 - r.y1);
    const CDoublePoint topLeft(std::min(r.x1, r.x2), std::max(r.y1, r.y2));
    const CDoublePoint turned = TurnAbout(topLeft, t.m_ptOrigin, degrees * 0.017453292);
    r.x1 = turned.x;
    r.x2 = turned.x + w;
    if (r.y1 >= r.y2) {
        r.y1 = turned.y;
        r.y2 = turned.y - h;
    } else {
        r.y2 = turned.y;
        r.y1 = turned.y - h;
    }
}

} // namespace selectattr

// Each flag bit switches on one argument: 1 size, 2 angle, 4 and 8 the horizontal and vertical
// origin, 0x10 slant, 0x20 bold, 0x40 underline. 0x11 thus sets size and slant and ignores the
// rest. Angle and origin reach plain texts only, not labels.
int CPDSelect::ApplyTextAttributes(WORD flags, double size, double angle, short hOrigin, short vOrigin, int slant,
                                   int bold, int underline)
{
    if (m_bSyncing) {
        return 1;
    }
    auto change = [&](CEntity* e) {
        CText* t = TextRecordOf(e);
        if (t != nullptr) {
            const bool plain = e->m_nType == ENTITY_TEXT;
            const bool framed = plain && t->m_nAreaKind == 1;
            if (flags & 1) {
                t->m_dHeight = size;
            }
            if (plain && (flags & 2)) {
                t->m_dAngle = angle;
                TurnTextFrame(*t, angle);
            }
            // Read after the angle step, so the origin is placed on the frame where it now lies.
            const CDoubleRect r = t->m_rcArea;
            if (plain && (flags & 4)) {
                t->m_nPosiH = static_cast<WORD>(hOrigin);
                if (framed) {
                    const double left = std::min(r.x1, r.x2), right = std::max(r.x1, r.x2);
                    // In a framed text the insertion point moves to the chosen side of the frame.
                    // For a frame from x 10 to 30, code 1 gives 10, code 2 gives 30 and other
                    // codes give 20. Vertically, 0 is the bottom, 2 the top and others the middle.
                    t->m_ptOrigin.x = hOrigin == 1 ? left : hOrigin == 2 ? right : (left + right) / 2.0;
                }
            }
            if (plain && (flags & 8)) {
                t->m_nPosiV = static_cast<WORD>(vOrigin);
                if (framed) {
                    const double bottom = std::min(r.y1, r.y2), top = std::max(r.y1, r.y2);
                    t->m_ptOrigin.y = vOrigin == 0 ? bottom : vOrigin == 2 ? top : (bottom + top) / 2.0;
                }
            }
            if (flags & 0x10) {
                t->m_dSlant = slant ? 30.0 : 0.0;
            }
            if (flags & 0x20) {
                t->m_bBold = bold;
            }
            if ((flags & 0x40) && (plain || e->m_nType == ENTITY_FLOW)) {
                t->m_bUnderLine = static_cast<BYTE>(underline);
            }
            // The old line feeds are taken out before the frame is laid out again, so breaks made
            // for the former size or slant do not remain.
            if (framed) {
                t->m_Text.RemoveLfCode();
                LayoutAreaText(*t);
            }
        } else if (e->m_nType == ENTITY_CIRCUMSTR) {
            auto* c = static_cast<CCircumStr*>(e);
            if (flags & 1) {
                c->m_dHeight = size;
            }
            if (flags & 0x10) {
                c->m_dSlant = slant ? 30.0 : 0.0;
            }
            if (flags & 0x20) {
                c->m_bBold = bold;
            }
        }
        // The label's size or slant may have changed, so the arrow has to place its comment anew,
        // after the fields are written.
        if (e->m_nType == ENTITY_ARROW) {
            static_cast<CArrow*>(e)->AdjustCommentPosition();
        }
    };
    return ReAddSelection(change, 1);
}

// The flag bits pick the arguments, from 1 for font and character set up to 64 for the line feed
// method: flags 5 sets font and width ratio only. A text on an arc takes bits 1 to 16 and ignores
// 32 and 64.
int CPDSelect::ApplyTextChange(WORD flags, const wchar_t* fontName, BYTE charSet, double size, double widthRatio,
                               double intervalRatio, double lineFeed, int proportional, int lineFeedPitch)
{
    if (m_bSyncing) {
        return 1;
    }
    const CString name = fontName != nullptr ? fontName : L"";
    auto change = [&](CEntity* e) {
        if (CText* t = TextRecordOf(e)) {
            if (flags & 1) {
                t->m_FontName = name;
                t->m_nCharSet = charSet;
            }
            if (flags & 2) {
                t->m_dHeight = size;
            }
            if (flags & 4) {
                t->m_dWratio = widthRatio;
            }
            if (flags & 8) {
                t->m_dIntervalRatio = intervalRatio;
            }
            if (flags & 16) {
                t->m_dLfInterval = lineFeed;
            }
            if (flags & 32) {
                t->m_bProportional = proportional;
            }
            if (flags & 64) {
                t->m_nLeMethod = lineFeedPitch;
            }
        } else if (e->m_nType == ENTITY_CIRCUMSTR) {
            auto* c = static_cast<CCircumStr*>(e);
            if (flags & 1) {
                c->m_FontName = name;
                c->m_nCharSet = charSet;
            }
            if (flags & 2) {
                c->m_dHeight = size;
            }
            if (flags & 4) {
                c->m_dWratio = widthRatio;
            }
            if (flags & 8) {
                c->m_dIntervalRatio = intervalRatio;
            }
            if (flags & 16) {
                c->m_dLfInterval = lineFeed;
            }
        }
        if (e->m_nType == ENTITY_ARROW) {
            static_cast<CArrow*>(e)->AdjustCommentPosition();
        }
    };
    return ReAddSelection(change, 0);
}

// Both states are always written, while a shape of -1 keeps the entity's own. Entities that are
// neither lines nor branches are re-added unchanged.
int CPDSelect::SetEndPointState(int startState, int endState, int startShape, int endShape)
{
    auto change = [&](CEntity* e) {
        if (e->m_nType == ENTITY_ELECLINE) {
            auto* l = static_cast<CElecLine*>(e);
            l->m_nStateStart = startState;
            l->m_nStateEnd = endState;
            if (startShape != -1) {
                l->m_nShapeStart = static_cast<WORD>(startShape);
            }
            if (endShape != -1) {
                l->m_nShapeEnd = static_cast<WORD>(endShape);
            }
        } else if (e->m_nType == ENTITY_OR) {
            auto* o = static_cast<COR*>(e);
            o->m_nCrossStateStart = static_cast<DWORD>(startState);
            o->m_nCrossStateEnd = static_cast<DWORD>(endState);
            if (startShape != -1) {
                o->m_nShapeStart = static_cast<WORD>(startShape);
            }
            if (endShape != -1) {
                o->m_nShapeEnd = static_cast<WORD>(endShape);
            }
        }
    };
    return ReAddSelection(change, 0);
}

// ---- Connect and the connected-pattern change ----

namespace selectattr {
// The pattern at group * 10 + index of the application's phase-order
// table; 0 outside it.
DWORD ConnectPatternAt(int group, int index)
{
    // The bound covers the slot, not the index: group 1 with index 12 would give slot 22 and read
    // group 2. Callers must keep index within 0 to 9, as ChangeConnectPattern does.
    const int slot = group * 10 + index;
    if (slot < 0 || slot >= 40) {
        return 0;
    }
    return static_cast<DWORD>(TheAppSettingValues().pattern[slot / 10][slot % 10]);
}

bool SamePoint(const CDoublePoint& a, const CDoublePoint& b)
{
    return std::fabs(a.x - b.x) <= 1e-10 && std::fabs(a.y - b.y) <= 1e-10;
}
} // namespace selectattr

// What is removed is the current selection, not the entity passed in, so the old entity must be
// what is selected. m_pSelection is null afterwards, and the caller must have dropped its own
// pointers to the old entity.
CEntity* CPDSelect::ReplaceWithDuplicate(CEntity* /*entity*/, CEntity* duplicate)
{
    SendToView(VM_DELETE_SELECTION, 1, 0);
    ClearSelection();
    delete m_pSelection;
    m_pSelection = nullptr;
    SendToView(VM_ADD_ENTITIES, reinterpret_cast<WPARAM>(duplicate), 0);
    return duplicate;
}

void CPDSelect::EndAfterConnect()
{
    Cancel();
    RestoreCurrentAttributes();
    Start();
}

// Flips the connect flag at the end that was gripped. The change is made on a duplicate that takes
// the original's place. The command restarts through EndAfterConnect even when there was no
// suitable grip.
void CPDSelect::ConnectSelection()
{
    CEntity* e = m_pGripEntity;
    if (e != nullptr && (e->m_nType == ENTITY_ELECLINE || e->m_nType == ENTITY_OR)) {
        // A grip that is not at the first point counts as the end.
        const bool atStart = SamePoint(m_ptBase, e->GetFirstPoint());
        CEntity* dup = e->Duplicate();
        if (dup != nullptr) {
            DWORD* flag = nullptr;
            if (dup->m_nType == ENTITY_ELECLINE) {
                auto* l = static_cast<CElecLine*>(dup);
                flag = atStart ? &l->m_bConnectStart : &l->m_bConnectEnd;
            } else {
                auto* o = static_cast<COR*>(dup);
                flag = atStart ? &o->m_bConnectStart : &o->m_bConnectEnd;
            }
            *flag = *flag ? 0 : 1;
            dup->m_nSelect = 0;
            m_pGripEntity = nullptr;
            ReplaceWithDuplicate(e, dup);
        }
    }
    EndAfterConnect();
}

// Unlike ConnectSelection, a bad index, an unsuitable grip or a failed duplicate returns here
// without restarting the command.
void CPDSelect::ChangeConnectPattern(int index)
{
    CEntity* e = m_pGripEntity;
    if (e == nullptr || index < 0 || index > 9 ||
        (e->m_nType != ENTITY_ELECLINE && e->m_nType != ENTITY_OR)) {
        return;
    }
    if (e->m_nType == ENTITY_ELECLINE) {
        auto* dup = static_cast<CElecLine*>(e->Duplicate());
        if (dup == nullptr) {
            return;
        }
        const DWORD pattern = ConnectPatternAt(dup->m_nPatternGroup, index);
        if (SamePoint(m_ptBase, e->GetFirstPoint())) {
            dup->m_nPatternStart = pattern;
        } else {
            dup->m_nPatternEnd = pattern;
        }
        dup->m_nSelect = 0;
        m_pGripEntity = nullptr;
        ReplaceWithDuplicate(e, dup);
    } else {
        auto* branch = static_cast<COR*>(e);
        int vertex = -1;
        // A branch has a pattern for each vertex, so the gripped one is searched for by position,
        // among four at most. This comes before Duplicate, so a miss returns with nothing to free.
        for (int i = 0; i < branch->m_nCount && i < 4; ++i) {
            if (SamePoint(branch->m_Points[i], m_ptBase)) {
                vertex = i;
                break;
            }
        }
        if (vertex < 0) {
            return;
        }
        auto* dup = static_cast<COR*>(e->Duplicate());
        if (dup == nullptr) {
            return;
        }
        dup->m_nPattern[vertex] = ConnectPatternAt(dup->m_nPatternGroup, index);
        dup->m_nSelect = 0;
        m_pGripEntity = nullptr;
        ReplaceWithDuplicate(e, dup);
    }
    EndAfterConnect();
}
