#pragma once
// CEntity: the base of every drawn or stored element of a page. The common
// members are public: the program reads and writes them directly. New
// entities take the class-wide current values (layer, colour, line style,
// pen and their by-layer switches); the kinds take their own current values
// on top.
//
// Copies: the copy constructor and Duplicate copy every member, deeply for
// what an entity owns. Assignment never changes the kind code: the program
// makes a move pen from any entity by constructing it and then assigning
// the entity to it. Assigning an entity of another class copies the common
// members only.

#include "outside/entcore/EntityCurrentState.h"
#include "outside/entcore/EntityKind.h"
#include "outside/entcore/WofP.h"
#include "platform/core/BlockPool.h"
#include "platform/core/PoolAllocator.h"
#include "platform/core/ObList.h"
#include "platform/core/Object.h"
#include "platform/core/String.h"
#include "platform/core/TypedPtrList.h"
#include "platform/core/Types.h"
#include "uitools/DoubleLine.h"
#include "uitools/DoublePoint.h"
#include "uitools/DoubleRect.h"

#include <memory>
#include <new>
#include <vector>

class CDC;
class CEntityShape;

// Every entity read keeps its file record's bytes: they come from the block
// pool, as the record itself does (MakeSourceRecord).
using KvSourceBytes = std::vector<BYTE, KvPoolAllocator<BYTE>>;
// The records of a page as read, kept whole while an entity made from them
// lives, so that an entity's read record is coded when a save asks for it
// rather than at every read. The records are never changed once kept.
class CSourceRecordStore {
public:
    virtual ~CSourceRecordStore() = default;
    // count records from first on (one of the kept records), coded as
    // flatten::EncodeRecords codes them in the family; empty when refused.
    virtual KvSourceBytes Encode(const void* first, int count, int family) const = 0;
};
// The file record an entity was made from, as the record codec encodes it
// (`Read`), with the record the entity gave just after it was made
// (`Given`) and its kind then. A save writes the read record again with
// only the fields the entity changed since, so values no entity member
// holds survive opening and saving. An entity of a page read keeps one in
// its page's store; only an entity kept without a store holds the coded
// bytes themselves (`coded`, made with the record by MakeSourceRecord).
struct CSourceRecord {
    struct Coded {
        // The coded read record.
        KvSourceBytes read;
        // Empty when the entity gave back the read bytes themselves, or
        // while `givenStore` holds the records it gave.
        KvSourceBytes given;
    };
    WORD kind = 0;
    int count = 0;
    int family = 0;
    int givenCount = 0;
    const void* first = nullptr;
    const void* givenFirst = nullptr;
    std::shared_ptr<const CSourceRecordStore> store;
    std::shared_ptr<const CSourceRecordStore> givenStore;
    // Null while the stores hold the records.
    Coded* coded = nullptr;

    CSourceRecord() = default;
    // Shared, never copied: `coded` may point into the record itself.
    CSourceRecord(const CSourceRecord&) = delete;
    CSourceRecord& operator=(const CSourceRecord&) = delete;

    // Empty when the codec refuses the read record: the entity is then
    // saved as though it kept none.
    KvSourceBytes Read() const
    {
        if (store)
            return store->Encode(first, count, family);
        return coded ? coded->read : KvSourceBytes();
    }
    // The given record, read standing for it where the entity gave the read
    // bytes back; empty, as Read, when the codec refuses it.
    KvSourceBytes Given(const KvSourceBytes& readBytes) const
    {
        if (coded && !coded->given.empty())
            return coded->given;
        return givenStore ? givenStore->Encode(givenFirst, givenCount, family) : readBytes;
    }
};
// A source record with room for its coded bytes, in one block.
struct CCodedSourceRecord : CSourceRecord {
    Coded bytes;
    CCodedSourceRecord() { coded = &bytes; }
};
inline std::shared_ptr<CSourceRecord> MakeSourceRecord()
{
    return std::allocate_shared<CCodedSourceRecord>(KvPoolAllocator<CCodedSourceRecord>());
}
class CEntityTransform;

class CEntity : public CObject {
    DECLARE_DYNCREATE(CEntity)
public:
    // Pages make and free thousands of entities at a time (BlockPool.h).
    static void* operator new(std::size_t size) { return KvBlockPool::Take(size); }
    static void operator delete(void* block, std::size_t size) noexcept { KvBlockPool::Give(block, size); }

    CEntity();
    CEntity(const CEntity& src);
    ~CEntity() override;

    // Copies the common members (all but the kind code).
    virtual CEntity& operator=(const CEntity& src);
    // A new, independent copy that the caller owns; null when none can be made.
    virtual CEntity* Duplicate() const;
    // Layer, colour, line style, pen, their by-layer switches, the group and
    // the cable flag of another entity.
    virtual void SetCommonParameter(const CEntity* src);

    // Construction entity, drawn behind the others and passed over by searches.
    virtual BOOL IsImaginary() const;
    // A circle or arc whose two radii differ.
    virtual BOOL IsOval() const;
    // The point the entity is anchored at: the end point of a line or move
    // pen, the centre of a circle, the insertion point of a symbol ...
    virtual CDoublePoint GetFirstPoint() const;

    // ---- Geometry (world units, radians unless a name says degrees) ----
    // Moves by the offset, scales and turns about the base point, then mirrors
    // in the mirror line when the flag is set. With a device context and mode
    // 1 the moved entity is drawn too, with the device's current pen. Mode is
    // also the keep-style switch: 1 keeps the sizes of texts and marks of
    // dimensions and leaders, 0 scales them with the figure.
    virtual void Processing(const CDoublePoint& offset, const CDoublePoint& base, double scale = 1.0,
                            double angle = 0.0, const CDoubleLine& mirror = CDoubleLine(), int mirrorFlag = 0,
                            CDC* dc = nullptr, int mode = 0);
    // 3 wholly inside the rectangle, 2 crossing it, 0 apart. Inside a symbol
    // the placement of CanSeeParamSet applies. Leaves the distance from the
    // centre of the measuring box (ResetNR, else the rectangle) and the near
    // point in m_dHitDist and m_ptNear. Mode 0 counts a click inside a
    // text's box or a paint as a hit; mode 1 only the outline.
    virtual int CanSee(const CDoubleRect& rect, CDC* dc = nullptr, int mode = 0);
    // CanSee's answer alone: neither the distance nor the near point is
    // worked out or left in the entity (an area search reads neither).
    // boundsMeet: the caller saw QuickBounds meet the rectangle.
    int SeeRelation(const CDoubleRect& rect, CDC* dc = nullptr, int mode = 0, bool boundsMeet = false);
    // Normalised bounding rectangle; texts measured with the device.
    virtual CDoubleRect GetArea(CDC* dc = nullptr);
    // The base point: paste reference and anchor.
    virtual CDoublePoint GetDefaultPoint();
    // Grip points; the number written. At most 256 (ten for a dimension).
    virtual int GetMarkPos(CDoublePoint* points, CDC* dc = nullptr);
    // Position marks (at most 256); the number written.
    virtual int GetPositionMark(CDoublePoint* points);
    // The grip code of the grip nearest to pt within tol, 0 for none; the
    // distance and the grip's position go out.
    virtual int GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC* dc = nullptr);
    // End points (at most 255); the number written.
    virtual int Edge(CDoublePoint* points);
    // Nearest point of the entity to ref; nonzero when there is one.
    virtual int NearEdge(const CDoublePoint& ref, CDoublePoint& out, double& dist);
    // Crossing nearest to ref with a line running from pen to line, and with
    // any other entity (a line partner starts at the current move pen).
    virtual int NearCross(CEntity* pen, CEntity* line, const CDoublePoint& ref, CDoublePoint& out, double& dist);
    virtual int NearCross(CEntity* other, const CDoublePoint& ref, CDoublePoint& out, double& dist);
    // Self-crossing nearest to ref.
    virtual int SelfCross(const CDoublePoint& ref, CDoublePoint& out, double& dist);
    // Every crossing with another entity (before: the entity its line starts
    // from); at most 1024 points.
    virtual int GetCrossPoint(CEntity* other, CEntity* before, CDoublePoint* out);
    // Crossings of the endless line with the entity's lines made endless and
    // its arcs made whole circles; at most 256 points.
    virtual int GetVirtualLineCross(const CDoubleLine& line, CDoublePoint* out);
    // Points dividing a line or an arc into count equal parts (count - 1
    // inner points) or a circle (count points from the start angle, degrees).
    virtual int GetDivisionPoints(int count, CDoublePoint* out, double startAngle = 0.0);
    virtual double Lenght();
    // Whether the kind passes a search mask (the bits are in README.md).
    virtual BOOL IsFilterSafe(unsigned mask) const;
    // The kind's search bits.
    static unsigned FilterBits(WORD kind);
    // The kind's own property dialog; whether it changed the entity.
    virtual BOOL Property();
    virtual BOOL IsPropertySupported() const;
    // A short name of the entity for the status tip.
    virtual CString GetDisplayName() const;

    // ---- Common members ----
    // Ordered by size, so that little padding lies between them: a page holds
    // thousands of entities. The flags no file codes hold small codes only
    // and are bytes; the coded ones keep the widths the page coding writes.
    WORD m_nType = 0;           // kind code (EntityKind.h)
    WORD m_nLayer = 0;
    WORD m_nLst = 0;
    WORD m_nPen = 0;
    WORD m_nGroup = 0;          // 0 none, 1 first, 2 inner, 3 last member
    BYTE m_nSelect = 0;         // selection code: 0, 1 or 2
    BYTE m_nSelect2 = 0;        // second selection (hover, highlight)
    BYTE m_bSelChange = 0;
    BYTE m_bGhost = 0;
    BYTE m_bGhost2 = 0;         // green grips
    BYTE m_bErase = 0;
    BYTE m_bMark = 0;           // drawn in the marked colour
    BYTE m_bMarks = 0;          // erase the selection marks
    BYTE m_bRedraw = 0;
    BYTE m_nWork = 0;           // set by the address passes
    BYTE m_nStretch = 0;        // 0, 1 both ends, 2 one end
    COLORREF m_Color = 0;
    BOOL m_bColorByLayer = FALSE;
    BOOL m_bLstByLayer = FALSE;
    BOOL m_bPenByLayer = FALSE;
    DWORD m_nGroupNo = 0;       // group number, follows the group code
    int m_bCable = 0;
    int m_bOriginal = 0;        // belongs to the page's original-drawing copy
    int m_nLink = 0;            // on texts: nonzero disables Register-to-Symbol

    POSITION m_Pos = nullptr;   // place in the page list, kept by the document
    std::vector<int> m_StretchVertices;  // with m_nStretch

    double m_dHitDist = 0.0;    // left by the last visibility test
    CDoublePoint m_ptNear;
    // The record it was read from; shared by copies, never changed.
    std::shared_ptr<const CSourceRecord> m_pSource;

    // ---- Class-wide current values ----
    static void SetCurrentLayer(WORD layer);
    static WORD GetCurrentLayer();
    static void SetCurrentColor(COLORREF color);
    static COLORREF GetCurrentColor();
    static void SetCurrentLst(WORD lst);
    static WORD GetCurrentLst();
    static void SetCurrentPen(WORD pen);
    static WORD GetCurrentPen();
    static void SetCurrentColorByLayer(BOOL on);
    static BOOL GetCurrentColorByLayer();
    static void SetCurrentLstByLayer(BOOL on);
    static BOOL GetCurrentLstByLayer();
    static void SetCurrentPenByLayer(BOOL on);
    static BOOL GetCurrentPenByLayer();

    static void SetCurrentScale(double scale);
    static double GetCurrentScale();
    static void SetCurrentSymAngle(double degrees);
    static double GetCurrentSymAngle();

    static void SetCurrentTextFont(const wchar_t* face, BYTE charSet);
    static CString GetCurrentTextFontName();
    // The same name as kept for texts: a copy of it makes no string.
    static const CFaceName& GetCurrentTextFace();
    static BYTE GetCurrentTextCharSet();
    static void SetCurrentTextSize(double size);
    static double GetCurrentTextSize();
    static void SetCurrentTextAngle(double degrees);
    static double GetCurrentTextAngle();
    static void SetCurrentTextSlant(double degrees);
    static double GetCurrentTextSlant();
    static void SetCurrentTextBold(BOOL on);
    static BOOL GetCurrentTextBold();
    static void SetCurrentTextUnderLine(BOOL on);
    static BOOL GetCurrentTextUnderLine();
    static void SetCurrentTextPosiH(WORD posi);
    static WORD GetCurrentTextPosiH();
    static void SetCurrentTextPosiV(WORD posi);
    static WORD GetCurrentTextPosiV();
    static void SetCurrentTextWratio(double ratio);
    static double GetCurrentTextWratio();
    static void SetCurrentTextPratio(double ratio);
    static double GetCurrentTextPratio();
    static void SetCurrentTextPitch(double pitch);
    static double GetCurrentTextPitch();

    static void SetCurrentMMHeight(double v);
    static double GetCurrentMMHeight();
    static void SetCurrentMMTextSize(double v);
    static double GetCurrentMMTextSize();
    static void SetCurrentMMDist(double v);
    static double GetCurrentMMDist();
    static void SetCurrentMMAmount(double v);
    static double GetCurrentMMAmount();
    static void SetCurrentMMChgVal(double v);
    static double GetCurrentMMChgVal();
    static void SetCurrentMMMimi(double v);
    static double GetCurrentMMMimi();
    static void SetCurrentMMArrow(double v);
    static double GetCurrentMMArrow();
    static void SetCurrentMMKeta(WORD v);
    static WORD GetCurrentMMKeta();
    static void SetCurrentMMDecimalCut(WORD v);
    static WORD GetCurrentMMDecimalCut();
    static void SetCurrentMMMark(WORD v);
    static WORD GetCurrentMMMark();

    static void SetCurrentArrowSize(double v);
    static double GetCurrentArrowSize();
    static void SetCurrentArrowTextSize(double v);
    static double GetCurrentArrowTextSize();
    static void SetCurrentArrowKind(int kind);
    static int GetCurrentArrowKind();
    static void SetCurrentArrowBaloonR(double v);
    static double GetCurrentArrowBaloonR();
    static void SetCurrentBaloonTextSize(double v);
    static double GetCurrentBaloonTextSize();

    static void SetCurrentFlowTextSize(double v);
    static double GetCurrentFlowTextSize();
    static void SetCurrentFlowKind(int kind);
    static int GetCurrentFlowKind();
    static void SetCurrentFlowFill(BOOL on);
    static BOOL GetCurrentFlowFill();
    static void SetCurrentFlowRatio(double v);
    static double GetCurrentFlowRatio();
    static void SetCurrentFlowArcRectRatio(double v);
    static double GetCurrentFlowArcRectRatio();

    static void SetCurrentMark2R(WORD v);
    static WORD GetCurrentMark2R();
    static void SetAutoLineCut(BOOL on);
    static BOOL GetAutoLineCut();
    static void SetUseVectorFontFlag(BOOL on);
    static BOOL GetUseVectorFontFlag();
    // The "Starting point state" and "End point state" toggles new circuit
    // lines take.
    static void SetCurrentCrossState(DWORD start, DWORD end);
    static DWORD GetCurrentCrossStateStart();
    static DWORD GetCurrentCrossStateEnd();

    // Every value above at once.
    static CEntityCurrentState SaveCurrentState();
    static void RestoreCurrentState(const CEntityCurrentState& state);

    // Read directly by the program.
    static WORD& m_nCurrentMMKeta;
    static int& m_nCurrentFlowKind;
    static double& m_dCurrentFlowRatio;
    static double& m_dCurrentFlowArcRectRatio;
    static double& m_dCurrentFlowTextSize;

    // ---- Geometry context ----
    // The one current window-of-page transform of the measuring calls.
    static void SetWofP(const WofP& wofp);
    static const WofP& GetWofP();
    // The entity a line's segment starts from for the next query.
    static void SetMovePen(CEntity* pen);
    static CEntity* GetMovePen();
    // The box distances are measured in.
    static void ResetNR(const CDoubleRect& rect);
    static const CDoubleRect& GetNR();
    // Placement of a symbol's elements for the visibility test: offset =
    // origin - base point, the symbol's origin, angle in radians, scale x 10.
    static void CanSeeParamSet(const CDoublePoint& offset, const CDoublePoint& base, double angle, double scale);
    static void CanSeeParamInitialize();
    static BOOL IsCanSeeParamSet();
    static CDoublePoint m_ptCanSeeOffset;
    static CDoublePoint m_ptCanSeeBase;
    static double m_dCanSeeAngle;
    static double m_dCanSeeScale;
    static double m_Height;          // page height, set on view activation
    static CDoublePoint m_offset;    // user origin, set on view activation

    // Crossing of the lines a1-a2 and b1-b2: nonzero with the point, 0 when
    // they are parallel (or either is a single point).
    static int In2l(const CDoublePoint& a1, const CDoublePoint& a2, const CDoublePoint& b1, const CDoublePoint& b2,
                    CDoublePoint& out);

    // How the entity looks to the measuring calls (no placement applied).
    virtual void BuildShape(CEntityShape& shape, CDC* dc) const;
    // Processing's transform on its own, for entities held inside others.
    void ApplyTransform(const CEntityTransform& t, int keepStyle)
    {
        Transform(t, keepStyle);
        BumpChangeStamp();
    }
    // The shape placed by CanSeeParamSet when it is set.
    void BuildPlacedShape(CEntityShape& shape, CDC* dc) const;
    // A rectangle holding the whole unplaced shape, from the entity's own
    // fields as they are now; false when the kind has no cheap one. Lets a
    // search pass by without building the shape.
    virtual bool QuickBounds(CDoubleRect& out) const;

    // ---- Change stamp ----
    // Moves whenever an entity may have changed its shape: assignment,
    // Processing, the property dialog, the current text font, and every
    // edit, undo and redo step of a page (document/). Rectangles kept for a
    // page (document/PageBounds.h) hold only while it and the page list's
    // change count stay.
    static unsigned long long GetChangeStamp();
    static void BumpChangeStamp();
    // Within its life on this thread, changes made to entities that belong
    // to no page (a symbol definition's texts shown with their values for
    // a moment) leave the stamp alone.
    // Moves the stamp when made and again when gone: wraps an edit, so that
    // nothing kept in its middle outlives it.
    class CChangeScope {
    public:
        CChangeScope() { BumpChangeStamp(); }
        ~CChangeScope() { BumpChangeStamp(); }
        CChangeScope(const CChangeScope&) = delete;
        CChangeScope& operator=(const CChangeScope&) = delete;
    };
    class CStampHold {
    public:
        CStampHold();
        ~CStampHold();
        CStampHold(const CStampHold&) = delete;
        CStampHold& operator=(const CStampHold&) = delete;
    };

protected:
    // Copies the common members of src (not the kind code).
    void CopyCommon(const CEntity& src);
    // The kind's part of Processing.
    virtual void Transform(const CEntityTransform& t, int keepStyle);
    // A grip at p with its code when nearer than the best so far.
    static void TakeGrip(const CDoublePoint& pt, double tol, const CDoublePoint& p, int code, int& best,
                         double& dist, CDoublePoint& grip);
    // The eight handles of a frame: corners 14 to 17 counter-clockwise from
    // the lower left, then the middles of the lower, right, upper and left
    // edges, 18 to 21.
    static void FrameHandles(const CDoubleRect& frame, CDoublePoint handles[8]);
    // The start point of a line: its own start entity, else the current move pen.
    static bool StartOf(const CEntity* startEntity, CDoublePoint& out);
};

// The copy operations every kind declares: copy constructor, typed
// assignment, the assignment from any entity (typed when the source is of
// the class, else the common members only) and Duplicate.
#define KV_ENTITY_COPY_DECLARE(cls)                 \
public:                                             \
    cls(const cls& src);                            \
    cls& operator=(const cls& src);                 \
    CEntity& operator=(const CEntity& src) override; \
    CEntity* Duplicate() const override;

// The shape, grips and transform every drawn kind gives, and its comparison;
// what follows in the class is public.
#define KV_ENTITY_GEOMETRY_DECLARE(cls)                                                                 \
public:                                                                                                 \
    void BuildShape(CEntityShape& shape, CDC* dc) const override;                                       \
    int GetMarkPos(CDoublePoint* points, CDC* dc = nullptr) override;                                   \
    int GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip,              \
                     CDC* dc = nullptr) override;                                                       \
    int Edge(CDoublePoint* points) override;                                                            \
                                                                                                        \
protected:                                                                                              \
    void Transform(const CEntityTransform& t, int keepStyle) override;                                  \
                                                                                                        \
public:                                                                                                 \
    bool operator==(const cls& other) const;                                                            \
    bool operator!=(const cls& other) const { return !(*this == other); }

#define KV_ENTITY_COPY_IMPLEMENT(cls, base)                         \
    CEntity& cls::operator=(const CEntity& src)                     \
    {                                                               \
        if (const cls* typed = dynamic_cast<const cls*>(&src))      \
            return *this = *typed;                                  \
        return base::operator=(src);                                \
    }                                                               \
    CEntity* cls::Duplicate() const                                 \
    {                                                               \
        try {                                                       \
            return new cls(*this);                                  \
        } catch (const std::bad_alloc&) {                           \
            return nullptr;                                         \
        }                                                           \
    }

// The same for a kind whose members copy one by one.
#define KV_ENTITY_DEFAULT_COPY_IMPLEMENT(cls, base) \
    KV_ENTITY_COPY_IMPLEMENT(cls, base)             \
    cls::cls(const cls& src) = default;             \
    cls& cls::operator=(const cls& src) = default;

// A page: entities in their drawing order, owned by the list's owner.
using CEntityList = CTypedPtrList<CObList, CEntity*>;
