/*
 * Turns entities into framed bytes and back: a kind code, a body length, the common members, the
 * members of the kind and some optional parts at the end. One set of body templates serves both
 * directions, run with CCodeOut to write and CCodeIn to read, so the order of their statements is
 * the stored order. A symbol's own definition is a nested entity list, which makes the list and
 * entity functions call each other with a growing depth. The length in the frame bounds each
 * entity's read, and a list is read whole or not at all.
 */
#include "outside/streamer/EntityCoder.h"

#include "outside/entcore/Arc.h"
#include "outside/entcore/Arrow.h"
#include "outside/entcore/AssistLine.h"
#include "outside/entcore/Block.h"
#include "outside/entcore/Circle.h"
#include "outside/entcore/CircumStr.h"
#include "outside/entcore/ContPoint.h"
#include "outside/entcore/ElecLine.h"
#include "outside/entcore/Ellipse.h"
#include "outside/entcore/Entity.h"
#include "outside/entcore/Flow.h"
#include "outside/entcore/IPoint.h"
#include "outside/entcore/KeptRecord.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/Marking.h"
#include "outside/entcore/Measurement.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/OR.h"
#include "outside/entcore/OleObject.h"
#include "outside/entcore/Option.h"
#include "outside/entcore/Paint.h"
#include "outside/entcore/PlLine.h"
#include "outside/entcore/SpLine.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Tachiage.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/CodeIn.h"
#include "outside/streamer/CodeOut.h"

#include <cmath>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace {

// Kind code and body length in front of every body.
constexpr std::size_t kFrameBytes = 6;

// T with the constness of E: the body templates take a const entity when
// writing and a mutable one when reading.
template <class E, class T>
using Like = std::conditional_t<std::is_const_v<E>, const T, T>;

// Comes first in every body, whatever the kind. The body templates name no sizes and no member
// tags: a member is known only by its place, so moving, adding or dropping a statement here
// changes how all stored entities are read.
template <class X, class E>
void Common(X& x, E& e)
{
    x(e.m_nLayer);
    x(e.m_Color);
    x(e.m_bColorByLayer);
    x(e.m_nLst);
    x(e.m_bLstByLayer);
    x(e.m_nPen);
    x(e.m_bPenByLayer);
    x(e.m_nGroup);
    x(e.m_nGroupNo);
    x(e.m_bCable);
    x(e.m_bOriginal);
    x(e.m_nLink);
}

// The link from a segment to the entity it starts at is not stored here; ReadEntitiesAt sets it
// again from the order of the list.
template <class X, class E>
void PenPoint(X& x, E& e)  // CMovePen and CLine
{
    x(e.m_Point);
    x(e.m_nAux);
    x(e.m_nDivide);
}

template <class X, class E>
void CircleBody(X& x, E& e)
{
    x(e.m_ptCenter);
    x(e.m_dRadius);
    x(e.m_dRadius2);
    x(e.m_dAngle);
    x(e.m_bPaint);
    x(e.m_nPaintStyle);
    x(e.m_nEtc1);
    x(e.m_nEtc2);
    x(e.m_nAux);
    x(e.m_bConnectDot);
}

template <class X, class E>
void ArcBody(X& x, E& e)
{
    x(e.m_ptCenter);
    x(e.m_dRadius);
    x(e.m_dRadius2);
    x(e.m_dAngle);
    x(e.m_dStartAngle);
    x(e.m_dSweepAngle);
    x(e.m_nAux);
    x(e.m_ptExtra);
}

// The count and the point array go through one call, so the stored count and the stored points
// belong together.
template <class X, class E>
void PlLineBody(X& x, E& e)
{
    x(e.m_ptStart);
    x.Points(e.m_nCount, e.m_pPoints);
    x(e.m_nState);
    x.Points(e.m_MarkedPoints);
}

// A spline is stored as a polyline with one more member, so any change to PlLineBody changes
// stored splines as well.
template <class X, class E>
void SpLineBody(X& x, E& e)
{
    PlLineBody(x, e);
    x(e.m_bOpen);
}

template <class X, class E>
void IPointBody(X& x, E& e)
{
    x(e.m_Point);
    x(e.m_nFlag);
}

template <class X, class E>
void PaintBody(X& x, E& e)
{
    x.Points(e.m_nCount, e.m_pPoints);
    x(e.m_nHatch);
    x(e.m_bOutline);
    x(e.m_bOpaque);
}

// Shared by free texts and by the texts inside dimensions, arrows and flows. The common members
// are not part of it: for a free text they are already coded by the caller, for an inner one
// InnerText adds them.
template <class X, class E>
void TextBody(X& x, E& e)
{
    x(e.m_nAreaKind);
    x(e.m_rcArea);
    x(e.m_ptOrigin);
    x(e.m_bVertical);
    x(e.m_nPosiH);
    x(e.m_nPosiV);
    x(e.m_dLineSpace);
    x(e.m_dHeight);
    x(e.m_dAngle);
    x(e.m_dSlant);
    x(e.m_bBold);
    x(e.m_dWratio);
    x(e.m_dPitch);
    x(e.m_nLayoutMode);
    x(e.m_bUnderLine);
    x(e.m_Text);
    x(e.m_FontName);
    x(e.m_nCharSet);
    x(e.m_nVertLineDir);
    x(e.m_nLineFactor);
    x(e.m_nOldFontKind);
    x(e.m_bOwnFont);
    x(e.m_nOrder);
    x(e.m_bImported);
    x(e.m_bProportional);
    x(e.m_dIntervalRatio);
    x(e.m_dLfInterval);
    x(e.m_nLeMethod);
    x(e.m_bLfLeft);
    x(e.m_strTag);
    x(e.m_nTagValue);
}

// A text held inside another kind: its own common members too.
template <class X, class E>
void InnerText(X& x, E& t)
{
    Common(x, t);
    TextBody(x, t);
}

template <class X, class E>
void CircumStrBody(X& x, E& e)
{
    x(e.m_Text);
    x(e.m_bInner);
    x(e.m_ptCenter);
    x(e.m_dRadius);
    x(e.m_dStartAngle);
    x(e.m_dSweepAngle);
    x(e.m_dHeight);
    x(e.m_dSlant);
    x(e.m_bBold);
    x(e.m_FontName);
    x(e.m_nCharSet);
    x(e.m_dWratio);
    x(e.m_dIntervalRatio);
    x(e.m_dLfInterval);
}

// The isometric members, the extension-line flags and the tolerance height are missing here on
// purpose of the format: WriteSource puts them behind the body when they are not plain, so that
// bodies without them can still be read.
template <class X, class E>
void MeasurementBody(X& x, E& e)
{
    x(e.m_nKind);
    x(e.m_nMark);
    x(e.m_dDist);
    x(e.m_dHeight);
    x(e.m_dAmount);
    x(e.m_dChgVal);
    x(e.m_nKeta);
    x(e.m_ptMid);
    x(e.m_ptPos);
    x(e.m_bDecimalCut);
    x(e.m_dAngle);
    x(e.m_bFree);
    x(e.m_ptCenter);
    x(e.m_dRadius);
    x(e.m_dStartAngle);
    x(e.m_dSweepAngle);
    x.Points(e.m_nPointCount, e.m_pPoints);
    InnerText(x, e.m_Text);
    x(e.m_nRadiusMode);
    x(e.m_bOuterArrow1);
    x(e.m_bOuterArrow2);
    x(e.m_bWork);
    x(e.m_bNoCenterMark);
    x(e.m_strUpper);
    x(e.m_strLower);
    x(e.m_dArrow);
    x(e.m_dMimi);
    x(e.m_dScale);
}

template <class X, class E>
void AssistLineBody(X& x, E& e)
{
    x(e.m_Point);
    x(e.m_dAngle);
}

template <class X, class E>
void OptionBody(X& x, E& e)
{
    x(e.m_rcArea);
    x(e.m_nMode);
    x(e.m_nOptionNo);
    x(e.m_strCondition);
    x(e.m_bByCondition);
    x(e.m_strName);
    x(e.m_strName2);
    x(e.m_bAltName);
    x(e.m_strValue1);
    x(e.m_strValue2);
    x(e.m_strComment1);
    x(e.m_strComment2);
    x(e.m_bOn);
    x(e.m_nPrintMode);
    x(e.m_nNamePos);
    x(e.m_nCommentPos);
    x(e.m_nCommentFlag);
    x(e.m_ptMarker);
    x(e.m_bMarker);
    x(e.m_bEnable);
    x(e.m_bStored);
    x(e.m_nNumber);
    x.Points(e.m_nPointCount, e.m_pPoints);
}

// An attribute text: code, value, the edit mark and the font. The flags
// of the drawing and editing passes (used, seen, being edited) are left out.
template <class X, class E>
void AttTextBody(X& x, E& a)
{
    x(a.m_Code);
    x(a.m_Value);
    x(a.m_nHighlight);
    x(a.m_FontName);
    x(a.m_nCharSet);
    x(a.m_bVisible);
}

// 21 bytes, one term for each member of AttTextBody in its order. A member added there needs its
// term here.
constexpr std::size_t kMinAttTextBytes = 4 + 4 + 4 + 4 + 1 + 4;

// The stored order is placement, own definition, attribute texts, packed attribute buffer, circuit
// data. Reading into a symbol that already holds a list, texts or a buffer frees them first.
template <class X, class E>
void SymbolBody(X& x, E& e)
{
    x(e.m_ptOrigin);
    x(e.m_nSymNo);
    x(e.m_dAngle);
    x(e.m_dScale);
    x(e.m_nValue);

    // Releasing clears the own flag too, so it goes before the flag is read.
    if constexpr (X::kReading)
        e.ReleaseOwnList();
    x(e.m_bOwn);
    x(e.m_bOwn2);
    x(e.m_ptOwnBase);
    x(e.m_bOwnFound);
    // Stored as a plain block without a length, so the size of m_OwnHeader is part of the format.
    x.Raw(e.m_OwnHeader, sizeof e.m_OwnHeader);
    x(e.m_strLibName);

    // The own definition: a presence byte, then the nested entity list.
    BYTE hasOwn = e.m_pOwnList ? 1 : 0;
    // When reading, the list was released above and this call replaces the computed byte with the
    // stored one.
    x(hasOwn);
    if constexpr (X::kReading) {
        if (hasOwn && !x.Reader().Failed()) {
            auto own = std::make_unique<CEntityList>();
            CString error;
            // One level deeper for each definition inside a definition; ReadEntityAt refuses an
            // entity beyond MAX_DEPTH, which ends the recursion on damaged data.
            if (CEntityCoder::ReadEntitiesAt(x.Reader(), *own, error, x.Depth() + 1)) {
                e.m_pOwnList = own.release();
            } else {
                // The inner reason is kept in x, where ReadEntityAt looks first for its message.
                // Failing the reader makes the whole symbol fail, not just its definition.
                x.SetError(error);
                x.Reader().Fail();
                while (!own->IsEmpty())
                    delete own->RemoveHead();
            }
        }
    } else {
        if (hasOwn)
            CEntityCoder::WriteEntitiesAt(x.Writer(), *e.m_pOwnList, x.Depth() + 1);
    }

    // Attribute texts.
    if constexpr (X::kReading) {
        e.ReleaseAttText();
        // When reading, the number comes from the data and the 0 passed in stands for nothing.
        const std::size_t n = x.Count(0, kMinAttTextBytes);
        for (std::size_t i = 0; i < n && !x.Reader().Failed(); ++i) {
            auto att = std::make_unique<CSymAttText>();
            AttTextBody(x, *att);
            // The text is released from the unique_ptr only after the list has taken it, so it is
            // not lost if adding throws.
            e.m_AttList.AddTail(att.get());
            att.release();
        }
    } else {
        // The number must stand before the texts, so the list is walked twice. Both walks skip
        // entries of other classes by the same test; if they differed, the stored number would not
        // fit what follows.
        std::size_t n = 0;
        for (POSITION pos = e.m_AttList.GetHeadPosition(); pos;) {
            if (dynamic_cast<const CSymAttText*>(e.m_AttList.GetNext(pos)))
                ++n;
        }
        x.Count(n, kMinAttTextBytes);
        for (POSITION pos = e.m_AttList.GetHeadPosition(); pos;) {
            if (const auto* att = dynamic_cast<const CSymAttText*>(e.m_AttList.GetNext(pos)))
                AttTextBody(x, *att);
        }
    }

    // The packed attribute buffer, as one text with its NULs.
    if constexpr (X::kReading) {
        CString packed;
        x(packed);
        // Pointer and length are cleared before the new allocation: if that throws, the symbol is
        // destroyed with no pointer to the freed buffer left in it.
        delete[] e.m_pAttBuffer;
        e.m_pAttBuffer = nullptr;
        e.m_nAttBufferLen = 0;
        if (packed.GetLength() > 0) {
            e.m_pAttBuffer = new wchar_t[static_cast<std::size_t>(packed.GetLength())];
            std::copy(packed.str().begin(), packed.str().end(), e.m_pAttBuffer);
            e.m_nAttBufferLen = static_cast<DWORD>(packed.GetLength());
        }
    } else {
        // Built with an explicit length, since the buffer holds NULs between its parts: "A", NUL,
        // "B" is stored as three characters, where a plain C string would stop after the first. A
        // missing or empty buffer is stored as an empty text and read back as a null pointer with
        // length 0.
        CString packed;
        if (e.m_pAttBuffer && e.m_nAttBufferLen)
            packed = CString(std::wstring(e.m_pAttBuffer, e.m_nAttBufferLen));
        x(packed);
    }
    x(e.m_nAttCount);

    // Circuit data. The connection list is the document's and is rebuilt
    // from the circuit, so it is not kept here.
    x(e.m_nLineCount);
    x(e.m_nConnectMask);
    x(e.m_nContactForm);
    x(e.m_nTaTbMark);
    x(e.m_bMark2);
    x(e.m_dCommentOffset);
    x(e.m_dParallelOffset);
    x(e.m_nNotchCount);
    x(e.m_nNotchMask);
    x(e.m_nTerminalCount);
    x(e.m_nTerminalMask);
    x(e.m_nFrom);
    x(e.m_nTo);
    x(e.m_nValueA);
    x(e.m_nValueB);
    x(e.m_nRefMarkCount);
    x(e.m_bAddress);
}

template <class X, class E>
void ContPointBody(X& x, E& e)
{
    x(e.m_Point);
}

// The comment text is an entity held by value, so it is coded in place with its own layer, colour
// and the rest, without a frame of its own.
template <class X, class E>
void ArrowBody(X& x, E& e)
{
    x(e.m_nStyle);
    x(e.m_ptStart);
    x.Points(e.m_nCount, e.m_pPoints);
    x(e.m_bBoth);
    x(e.m_nLineForm);
    x(e.m_dArrowSize);
    x(e.m_nArrowKind);
    x(e.m_nCommentKind);
    x(e.m_dBaloonR);
    x(e.m_ptBaloon);
    x(e.m_bComment);
    InnerText(x, e.m_Text);
    x(e.m_ptRef2);
    x(e.m_nArrowType);
}

template <class X, class E>
void FlowBody(X& x, E& e)
{
    x(e.m_rcFrame);
    x(e.m_ptTail);
    x(e.m_ptCorner);
    x(e.m_dAngle);
    x(e.m_ptCenter);
    x(e.m_dTailRatio);
    x(e.m_dCornerRatio);
    x(e.m_dBodyRatio);
    x(e.m_nShape);
    x(e.m_bFill);
    InnerText(x, e.m_Text);
    x(e.m_strComment);
}

// A stroke is at least its point count and its two values.
constexpr std::size_t kMinStrokeBytes = 4 + 4 + 4;
// Two coordinates of four bytes each.
constexpr std::size_t kStrokePointBytes = 8;

// Strokes are nested two deep: the number of strokes, then for each one its number of points, the
// points and two values.
template <class X, class E>
void MarkingBody(X& x, E& e)
{
    x(e.m_ptTopLeft);
    x(e.m_ptBottomRight);
    if constexpr (X::kReading) {
        CString text;
        x(text);
        // The text goes in through SetText when reading, while writing takes the characters of
        // m_szText up to its first NUL.
        e.SetText(text);
    } else {
        x(CString(static_cast<const wchar_t*>(e.m_szText)));
    }
    x(e.m_strLabel);
    // Count gives back the number to loop over in both directions: the size passed in when
    // writing, the stored one when reading. The vector is then sized before the loop, because the
    // loop body refers to elements that must already exist.
    const std::size_t n = x.Count(e.m_Strokes.size(), kMinStrokeBytes);
    if constexpr (X::kReading)
        e.m_Strokes.assign(n, CMarking::Stroke());
    for (std::size_t i = 0; i < n; ++i) {
        auto& s = e.m_Strokes[i];
        const std::size_t m = x.Count(s.points.size(), kStrokePointBytes);
        if constexpr (X::kReading)
            s.points.assign(m, CPoint());
        for (std::size_t k = 0; k < m; ++k) {
            x(s.points[k].x);
            x(s.points[k].y);
        }
        x(s.value1);
        x(s.value2);
    }
}

template <class X, class E>
void ElecLineBody(X& x, E& e)
{
    x(e.m_ptStart);
    x(e.m_ptEnd);
    x(e.m_nLineKind);
    x(e.m_bHorizontal);
    x(e.m_nPhaseStart);
    x(e.m_nPhaseEnd);
    x(e.m_nShapeStart);
    x(e.m_nShapeEnd);
    x(e.m_nMarkSize);
    x(e.m_nPatternStart);
    x(e.m_nPatternEnd);
    x(e.m_nPitchX);
    x(e.m_nPitchY);
    x(e.m_nPitchT);
    x(e.m_bConnectStart);
    x(e.m_bConnectEnd);
    x(e.m_nCrossStateStart);
    x(e.m_nCrossStateEnd);
    x(e.m_nStateStart);
    x(e.m_nStateEnd);
    x(e.m_nPatternGroup);
    x(e.m_nJointPattern);
    x(e.m_bReverse);
    x(e.m_nEndFlagStart);
    x(e.m_nEndFlagEnd);
}

template <class X, class E>
void OrBody(X& x, E& e)
{
    x(e.m_Points);
    x(e.m_nCount);
    x(e.m_nDir);
    x(e.m_nPhase);
    x(e.m_nShapeStart);
    x(e.m_nShapeEnd);
    x(e.m_nMarkSize);
    x(e.m_nPattern);
    x(e.m_nPitchX);
    x(e.m_nPitchY);
    x(e.m_nPitchT);
    x(e.m_bConnectStart);
    x(e.m_bConnectEnd);
    x(e.m_nCrossStateStart);
    x(e.m_nCrossStateEnd);
    x(e.m_nEndCount);
    x(e.m_nPatternGroup);
    x(e.m_nPickSegment);
    x(e.m_nPickSide);
}

template <class X, class E>
void TachiageBody(X& x, E& e)
{
    x(e.m_rcBox);
    x(e.m_nMarkKind);
    x(e.m_strLabel);
    x(e.m_ptLabel);
    x(e.m_nLabelPosH);
    x(e.m_nLabelPosV);
    x(e.m_nValue2);
}

// The data is a byte count followed by the bytes as they are. Empty data, or a count that the
// reader cannot satisfy, leads to SetData with a null pointer and size 0.
template <class X, class E>
void OleObjectBody(X& x, E& e)
{
    if constexpr (X::kReading) {
        const std::size_t n = x.Count(0, 1);
        const BYTE* p = n ? x.Reader().Take(n) : nullptr;
        e.SetData(p, p ? static_cast<DWORD>(n) : 0);
    } else {
        // A size without data is written as 0, so the count always agrees with the bytes that
        // follow.
        const std::size_t n = e.m_pData ? e.m_nSize : 0;
        x.Count(n, 1);
        x.Raw(e.m_pData, n);
    }
}

// The record type and its bytes are carried through without being interpreted.
template <class X, class E>
void KeptRecordBody(X& x, E& e)
{
    x(e.m_nRecordType);
    if constexpr (X::kReading) {
        const std::size_t n = x.Count(0, 1);
        const BYTE* p = n ? x.Reader().Take(n) : nullptr;
        if (p)
            e.m_Bytes.assign(p, p + n);
        else
            e.m_Bytes.clear();
    } else {
        x.Count(e.m_Bytes.size(), 1);
        x.Raw(e.m_Bytes.data(), e.m_Bytes.size());
    }
}

// The body of the entity's kind (E is CEntity or const CEntity of the kind
// given).
template <class X, class E>
void KindBody(X& x, E& e, int kind)
{
    // An ellipse and a block add nothing here, so only their common members are stored. A kind
    // that falls to the default would lose its members without an error, so a new kind needs a
    // case here as well as in NewOfKind and KindOfClass.
    switch (kind) {
    case ENTITY_MOVEPEN: PenPoint(x, static_cast<Like<E, CMovePen>&>(e)); break;
    case ENTITY_LINE: PenPoint(x, static_cast<Like<E, CLine>&>(e)); break;
    case ENTITY_CIRCLE: CircleBody(x, static_cast<Like<E, CCircle>&>(e)); break;
    case ENTITY_ARC: ArcBody(x, static_cast<Like<E, CArc>&>(e)); break;
    case ENTITY_PLLINE: PlLineBody(x, static_cast<Like<E, CPlLine>&>(e)); break;
    case ENTITY_SPLINE: SpLineBody(x, static_cast<Like<E, CSpLine>&>(e)); break;
    case ENTITY_IPOINT: IPointBody(x, static_cast<Like<E, CIPoint>&>(e)); break;
    case ENTITY_ELLIPSE: break;
    case ENTITY_PAINT: PaintBody(x, static_cast<Like<E, CPaint>&>(e)); break;
    case ENTITY_BLOCK: break;
    case ENTITY_TEXT: TextBody(x, static_cast<Like<E, CText>&>(e)); break;
    case ENTITY_CIRCUMSTR: CircumStrBody(x, static_cast<Like<E, CCircumStr>&>(e)); break;
    case ENTITY_MEASUREMENT: MeasurementBody(x, static_cast<Like<E, CMeasurement>&>(e)); break;
    case ENTITY_ASSISTLINE: AssistLineBody(x, static_cast<Like<E, CAssistLine>&>(e)); break;
    case ENTITY_OPTION: OptionBody(x, static_cast<Like<E, COption>&>(e)); break;
    case ENTITY_SYMBOL: SymbolBody(x, static_cast<Like<E, CSymbol>&>(e)); break;
    case ENTITY_CONTPOINT: ContPointBody(x, static_cast<Like<E, CContPoint>&>(e)); break;
    case ENTITY_ARROW: ArrowBody(x, static_cast<Like<E, CArrow>&>(e)); break;
    case ENTITY_FLOW: FlowBody(x, static_cast<Like<E, CFlow>&>(e)); break;
    case ENTITY_MARKING: MarkingBody(x, static_cast<Like<E, CMarking>&>(e)); break;
    case ENTITY_ELECLINE: ElecLineBody(x, static_cast<Like<E, CElecLine>&>(e)); break;
    case ENTITY_OR: OrBody(x, static_cast<Like<E, COR>&>(e)); break;
    case ENTITY_TACHIAGE: TachiageBody(x, static_cast<Like<E, CTachiage>&>(e)); break;
    case ENTITY_OLEOBJECT: OleObjectBody(x, static_cast<Like<E, COleObject>&>(e)); break;
    case ENTITY_KEPTRECORD: KeptRecordBody(x, static_cast<Like<E, CKeptRecord>&>(e)); break;
    default: break;
    }
}

// The caller owns the new entity. An unknown code gives null, which ReadEntityAt reports as an
// unknown kind.
CEntity* NewOfKind(int kind)
{
    switch (kind) {
    case ENTITY_MOVEPEN: return new CMovePen;
    case ENTITY_LINE: return new CLine;
    case ENTITY_CIRCLE: return new CCircle;
    case ENTITY_ARC: return new CArc;
    case ENTITY_PLLINE: return new CPlLine;
    case ENTITY_SPLINE: return new CSpLine;
    case ENTITY_IPOINT: return new CIPoint;
    case ENTITY_ELLIPSE: return new CEllipse;
    case ENTITY_PAINT: return new CPaint;
    case ENTITY_BLOCK: return new CBlock;
    case ENTITY_TEXT: return new CText(CText::ForReading{});
    case ENTITY_CIRCUMSTR: return new CCircumStr;
    case ENTITY_MEASUREMENT: return new CMeasurement;
    case ENTITY_ASSISTLINE: return new CAssistLine;
    case ENTITY_OPTION: return new COption;
    case ENTITY_SYMBOL: return new CSymbol;
    case ENTITY_CONTPOINT: return new CContPoint;
    case ENTITY_ARROW: return new CArrow;
    case ENTITY_FLOW: return new CFlow;
    case ENTITY_MARKING: return new CMarking;
    case ENTITY_ELECLINE: return new CElecLine;
    case ENTITY_OR: return new COR;
    case ENTITY_TACHIAGE: return new CTachiage;
    case ENTITY_OLEOBJECT: return new COleObject;
    case ENTITY_KEPTRECORD: return new CKeptRecord;
    default: return nullptr;
    }
}

}  // namespace

namespace {

// Goes by the object's class and not by its m_nType, so the kind written fits the casts in
// KindBody. A class not listed gives -1 and is left out when a list is written.
int KindOfClass(const CEntity& e)
{
    // The most derived classes first: a spline is a polyline too.
    if (dynamic_cast<const CSpLine*>(&e)) return ENTITY_SPLINE;
    if (dynamic_cast<const CPlLine*>(&e)) return ENTITY_PLLINE;
    if (dynamic_cast<const CMovePen*>(&e)) return ENTITY_MOVEPEN;
    if (dynamic_cast<const CLine*>(&e)) return ENTITY_LINE;
    if (dynamic_cast<const CCircle*>(&e)) return ENTITY_CIRCLE;
    if (dynamic_cast<const CArc*>(&e)) return ENTITY_ARC;
    if (dynamic_cast<const CIPoint*>(&e)) return ENTITY_IPOINT;
    if (dynamic_cast<const CEllipse*>(&e)) return ENTITY_ELLIPSE;
    if (dynamic_cast<const CPaint*>(&e)) return ENTITY_PAINT;
    if (dynamic_cast<const CBlock*>(&e)) return ENTITY_BLOCK;
    if (dynamic_cast<const CText*>(&e)) return ENTITY_TEXT;
    if (dynamic_cast<const CCircumStr*>(&e)) return ENTITY_CIRCUMSTR;
    if (dynamic_cast<const CMeasurement*>(&e)) return ENTITY_MEASUREMENT;
    if (dynamic_cast<const CAssistLine*>(&e)) return ENTITY_ASSISTLINE;
    if (dynamic_cast<const COption*>(&e)) return ENTITY_OPTION;
    if (dynamic_cast<const CSymbol*>(&e)) return ENTITY_SYMBOL;
    if (dynamic_cast<const CContPoint*>(&e)) return ENTITY_CONTPOINT;
    if (dynamic_cast<const CArrow*>(&e)) return ENTITY_ARROW;
    if (dynamic_cast<const CFlow*>(&e)) return ENTITY_FLOW;
    if (dynamic_cast<const CMarking*>(&e)) return ENTITY_MARKING;
    if (dynamic_cast<const CElecLine*>(&e)) return ENTITY_ELECLINE;
    if (dynamic_cast<const COR*>(&e)) return ENTITY_OR;
    if (dynamic_cast<const CTachiage*>(&e)) return ENTITY_TACHIAGE;
    if (dynamic_cast<const COleObject*>(&e)) return ENTITY_OLEOBJECT;
    if (dynamic_cast<const CKeptRecord*>(&e)) return ENTITY_KEPTRECORD;
    return -1;
}

}  // namespace

// What may follow the kind's members, in this order: a dimension's
// isometric members (u16 0xFFFF, then i32 flag, i32 direction) when set,
// its extension-line flags and tolerance height (see below) when not plain,
// and the file record the entity was read from (CEntity::m_pSource): u16
// its entity kind, then the read and the given record, each u32 n and n
// bytes. Bodies without them end after the kind's members, as before.
constexpr WORD kIsometricMark = 0xFFFF;
// Then, when any differs from a new dimension's, the two extension-line
// flags and the tolerance height factor (u16 0xFFFE, i32, i32, f64).
constexpr WORD kDimensionExtrasMark = 0xFFFE;

// Appends the optional parts in the fixed order in which ReadSource looks for them: isometric
// members, dimension extras, source record. For a dimension with only the isometric flag set this
// adds 10 bytes: the mark, then 1 and 0. A plain entity without a source record gets nothing.
void CEntityCoder::WriteSource(CByteWriter& w, const CEntity& e)
{
    // A dimension's isometric members come first, under a mark no entity
    // kind has, and only when set: older bodies stay as they were.
    if (const auto* m = dynamic_cast<const CMeasurement*>(&e); m && (m->m_bIsometric || m->m_nIsoDirection)) {
        w.U16(kIsometricMark);
        w.U32(static_cast<std::uint32_t>(m->m_bIsometric));
        w.U32(static_cast<std::uint32_t>(m->m_nIsoDirection));
    }
    // The plain values here, flags of 1 and a factor of 1.0, are the ones a dimension keeps when
    // its body has no such part; the two places must agree.
    if (const auto* m = dynamic_cast<const CMeasurement*>(&e);
        m && (m->m_bExtLine1 != 1 || m->m_bExtLine2 != 1 || m->m_dTolHeight != 1.0)) {
        w.U16(kDimensionExtrasMark);
        w.U32(static_cast<std::uint32_t>(m->m_bExtLine1));
        w.U32(static_cast<std::uint32_t>(m->m_bExtLine2));
        w.Double(m->m_dTolHeight);
    }
    const CSourceRecord* source = e.m_pSource.get();
    if (!source)
        return;
    // The source record is left out entirely when either of its byte runs is empty, because
    // ReadSource takes a length of 0 as damage.
    const KvSourceBytes read = source->Read();
    if (read.empty())
        return;
    const KvSourceBytes given = source->Given(read);
    if (given.empty())
        return;
    w.U16(source->kind);
    w.U32(static_cast<std::uint32_t>(read.size()));
    w.Bytes(read.data(), read.size());
    w.U32(static_cast<std::uint32_t>(given.size()));
    w.Bytes(given.data(), given.size());
}

// Called only when bytes are left after the kind's members. The first u16 is either one of the two
// marks or already the kind of a source record, so each part read decides what the next u16 is.
// Failures are reported through the reader, and ReadEntityAt then drops the entity.
void CEntityCoder::ReadSource(CByteReader& r, CEntity& e)
{
    WORD kind = r.U16();
    if (kind == kIsometricMark) {
        auto* m = dynamic_cast<CMeasurement*>(&e);
        const std::uint32_t isometric = r.U32();
        const std::uint32_t direction = r.U32();
        // Only a dimension can carry this part; on any other class the mark means damaged data.
        if (!m) {
            r.Fail();
            return;
        }
        m->m_bIsometric = static_cast<int>(isometric);
        m->m_nIsoDirection = static_cast<int>(direction);
        // A body may end after any of the parts, so the end is tested before another u16 is read.
        if (r.Failed() || r.AtEnd())
            return;
        kind = r.U16();
    }
    if (kind == kDimensionExtrasMark) {
        auto* m = dynamic_cast<CMeasurement*>(&e);
        const std::uint32_t first = r.U32();
        const std::uint32_t second = r.U32();
        const double tolerance = r.Double();
        // A factor that is no number would size the tolerance text from garbage.
        if (!m || !std::isfinite(tolerance)) {
            r.Fail();
            return;
        }
        m->m_bExtLine1 = static_cast<int>(first);
        m->m_bExtLine2 = static_cast<int>(second);
        m->m_dTolHeight = tolerance;
        if (r.Failed() || r.AtEnd())
            return;
        kind = r.U16();
    }
    // The record is built aside and handed to the entity only when both byte runs are complete.
    auto source = MakeSourceRecord();
    source->kind = kind;
    // The order must be that of WriteSource: the read bytes, then the given ones.
    for (KvSourceBytes* bytes : {&source->coded->read, &source->coded->given}) {
        const std::uint32_t n = r.U32();
        const BYTE* at = r.Take(n);
        if (r.Failed() || n == 0) {
            r.Fail();
            return;
        }
        bytes->assign(at, at + n);
    }
    e.m_pSource = std::move(source);
}

// The cache is per thread and so needs no lock. It is keyed by the address of the type_info, and
// -1 is remembered too, so an unlisted class also runs the casts once.
int CEntityCoder::KindOf(const CEntity& e)
{
    // A class's kind never changes: the chain of casts runs once per class
    // and thread, not once per entity.
    thread_local std::unordered_map<const std::type_info*, int> kinds;
    const std::type_info* type = &typeid(e);
    const auto found = kinds.find(type);
    if (found != kinds.end())
        return found->second;
    const int kind = KindOfClass(e);
    kinds.emplace(type, kind);
    return kind;
}

// Writes one frame, or nothing at all when the class has no kind. The length is not known in
// advance, so a zero is written first and patched at the end. If the frame starts at 100, the
// length lies at 102 and the body at 106; with the end at 136 the patched value is 136 - 102 - 4 =
// 30.
bool CEntityCoder::WriteEntityAt(CByteWriter& w, const CEntity& e, int depth)
{
    const int kind = KindOf(e);
    if (kind < 0)
        return false;
    w.U16(static_cast<WORD>(kind));
    const std::size_t lengthAt = w.Size();
    w.U32(0);
    CCodeOut x(w, depth);
    Common(x, e);
    KindBody(x, e, kind);
    // Has to come last, since ReadEntityAt takes whatever is left after the kind's members as
    // these optional parts.
    WriteSource(w, e);
    w.PatchU32(lengthAt, static_cast<std::uint32_t>(w.Size() - lengthAt - 4));
    return true;
}

// Tells whether a list can be read back within MAX_DEPTH. The write functions do not test the
// depth themselves, so this is the question to ask before writing. An empty list fits at any
// depth, as the limit is tested per entity when reading.
bool CEntityCoder::FitsDepth(const CObList& list, int depth)
{
    if (list.IsEmpty())
        return true;
    if (depth > MAX_DEPTH)
        return false;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* symbol = dynamic_cast<const CSymbol*>(list.GetNext(pos));
        if (symbol && symbol->m_pOwnList && !FitsDepth(*symbol->m_pOwnList, depth + 1))
            return false;
    }
    return true;
}

void CEntityCoder::WriteEntities(CByteWriter& w, const CObList& list)
{
    WriteEntitiesAt(w, list, 0);
}

// The entities are picked out first because their number stands in front of them. As each one kept
// has a kind, WriteEntityAt cannot return false here and its result need not be looked at.
void CEntityCoder::WriteEntitiesAt(CByteWriter& w, const CObList& list, int depth)
{
    std::vector<const CEntity*> kept;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* e = dynamic_cast<const CEntity*>(list.GetNext(pos));
        if (e && KindOf(*e) >= 0)
            kept.push_back(e);
    }
    w.U32(static_cast<std::uint32_t>(kept.size()));
    for (const CEntity* e : kept)
        WriteEntityAt(w, *e, depth);
}

// Reads one frame and returns an entity the caller owns, or null with a reason in error. A damaged
// body or an unknown kind leaves r behind the frame and not failed, while a cut frame or too great
// a depth fails r itself.
CEntity* CEntityCoder::ReadEntityAt(CByteReader& r, CString& error, int depth)
{
    if (depth > MAX_DEPTH) {
        error = L"Symbol definitions are nested too deeply.";
        r.Fail();
        return nullptr;
    }
    const WORD kind = r.U16();
    const std::uint32_t length = r.U32();
    // The whole body is taken at once, which moves r to the next frame however the body turns out.
    const BYTE* body = r.Take(length);
    if (r.Failed()) {
        error = L"The entity data is cut short.";
        return nullptr;
    }
    try {
        std::unique_ptr<CEntity> e(NewOfKind(kind));
        if (!e) {
            // The reader stands after the body, so a caller may pass over it.
            error.Format(L"Unknown entity kind %u.", static_cast<unsigned>(kind));
            return nullptr;
        }
        // Decoding runs on a reader of its own that ends with the body, so a wrong count inside
        // one entity cannot reach into the next.
        CByteReader sub(body, length);
        CCodeIn x(sub, depth);
        Common(x, *e);
        KindBody(x, *e, kind);
        if (!sub.Failed() && !sub.AtEnd())
            ReadSource(sub, *e);
        // The body must be used up exactly. Bytes left over mean that the data and the templates
        // disagree, and the entity is refused even if every member could be read.
        if (sub.Failed() || !sub.AtEnd()) {
            // A reason from a nested symbol definition is more exact than the general message, so
            // it is preferred.
            if (!x.Error().IsEmpty())
                error = x.Error();
            else
                error.Format(L"The data of an entity of kind %u is damaged.", static_cast<unsigned>(kind));
            return nullptr;
        }
        return e.release();
    } catch (const std::bad_alloc&) {
        error = L"Not enough memory to read the entities.";
        return nullptr;
    }
}

bool CEntityCoder::ReadEntities(CByteReader& r, CObList& out, CString& error)
{
    return ReadEntitiesAt(r, out, error, 0);
}

// Reads the number of entities and then that many frames, appending to out, which may already hold
// others. Besides reading, it restores what the frames do not store: each entity's position in the
// list and the start links of line segments.
bool CEntityCoder::ReadEntitiesAt(CByteReader& r, CObList& out, CString& error, int depth)
{
    const std::uint32_t count = r.U32();
    // Each entity takes at least its frame of 6 bytes, so with 60 bytes left a number above 10
    // cannot be true and is refused before anything is allocated for it.
    if (r.Failed() || count > r.Remaining() / kFrameBytes) {
        r.Fail();
        error = L"The entity data is cut short.";
        return false;
    }
    // Entities are appended as they are read; a failure takes back what was
    // appended, so the list gets all of them or none.
    const INT_PTR before = out.GetCount();
    // Removes from the tail down to the old number, so entities that were in the list before the
    // call stay untouched.
    auto takeBack = [&out, before] {
        while (out.GetCount() > before)
            delete static_cast<CEntity*>(out.RemoveTail());
    };
    try {
        CEntity* runEnd = nullptr;
        POSITION runPos = nullptr;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<CEntity> owned(ReadEntityAt(r, error, depth));
            if (!owned) {
                // One bad entity fails the whole list, including one of unknown kind that
                // ReadEntityAt has passed over cleanly; failing r passes this on to an enclosing
                // symbol.
                r.Fail();
                takeBack();
                return false;
            }
            CEntity* e = owned.get();
            const POSITION pos = out.AddTail(e);
            // Ownership goes to the list only once it holds the entity. If AddTail throws, the
            // unique_ptr deletes this one and takeBack the ones before it.
            owned.release();
            e->m_Pos = pos;
            // A segment starts at the pen move or segment before it. The
            // kind was just decoded; only the classes of those two kinds
            // set these codes.
            const int kind = e->m_nType;
            // For pen move, line, line, circle, line, the first line starts at the pen move and
            // the second at the first line. The circle ends the run, so the last line gets a null
            // start.
            if (kind == ENTITY_LINE) {
                auto* line = static_cast<CLine*>(e);
                line->m_pStart = runEnd;
                line->m_posStart = runPos;
            }
            if (kind == ENTITY_MOVEPEN || kind == ENTITY_LINE) {
                runEnd = e;
                runPos = pos;
            } else {
                // Any other kind breaks the run. As runEnd also begins as null, a leading line is
                // never linked to an entity that was in the list before the call.
                runEnd = nullptr;
                runPos = nullptr;
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        takeBack();
        error = L"Not enough memory to read the entities.";
        return false;
    }
}
