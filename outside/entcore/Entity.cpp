/*
 * Holds what every drawn element shares: copying of the common members, the class-wide current
 * values, the geometry context, identity serials and the change stamp. A new entity takes its
 * layer, colour, line style and pen from the current values when it is built, so setting them
 * later leaves it as it is. Assignment copies the common members and moves the stamp, by which
 * kept measurements are known to be out of date. The geometry context is set before a query and
 * stays until replaced or reset; destroying an entity takes it out of the serial table and the
 * move pen.
 */
#include "outside/entcore/Entity.h"
#include "outside/entcore/EntitySerial.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <cmath>
#include <new>

IMPLEMENT_DYNCREATE(CEntity, CObject)

namespace {
// The live current values. The directly read statics below are views into it,
// so a snapshot always holds every value.
CEntityCurrentState s_current;

WofP s_wofp;
// Borrowed, not owned; the destructor clears it when the entity it points to goes away.
CEntity* s_pMovePen = nullptr;
CDoubleRect s_rcNR;
// Tells whether a placement is in force; the placement values alone cannot, since they hold usable
// defaults even when none was set.
BOOL s_bCanSeeParam = FALSE;
} // namespace

// These references share storage with s_current, so a write through one also changes what the
// matching getter returns. RestoreCurrentState assigns the structure in place, which keeps them
// bound. s_current must stay defined above them.
WORD& CEntity::m_nCurrentMMKeta = s_current.m_nCurrentMMKeta;
int& CEntity::m_nCurrentFlowKind = s_current.m_nCurrentFlowKind;
double& CEntity::m_dCurrentFlowRatio = s_current.m_dCurrentFlowRatio;
double& CEntity::m_dCurrentFlowArcRectRatio = s_current.m_dCurrentFlowArcRectRatio;
double& CEntity::m_dCurrentFlowTextSize = s_current.m_dCurrentFlowTextSize;

// The starting placement matches what CanSeeParamInitialize puts back; keep the two alike.
CDoublePoint CEntity::m_ptCanSeeOffset;
CDoublePoint CEntity::m_ptCanSeeBase;
double CEntity::m_dCanSeeAngle = 0.0;
double CEntity::m_dCanSeeScale = 1.0;
double CEntity::m_Height = 0.0;
CDoublePoint CEntity::m_offset;

namespace {

// The serials handed out, by entity; an entity's entry goes with it.
struct KvEntitySerials {
    std::mutex lock;
    // Keyed by address alone; the pointer is never followed. The destructor has to remove the
    // entry, or a new entity at a reused address would inherit the old serial.
    std::unordered_map<const CEntity*, unsigned long long> byEntity;
    // Repeats the map's size so that lookups and destructors can skip the lock while no serial has
    // been given. It is written only with the lock held.
    std::atomic<std::size_t> count{0};
    // Only ever grows, so a serial is not given out again after its entity is gone.
    unsigned long long last = 0;
};

KvEntitySerials& EntitySerials()
{
    // Built at the first call, and C++ makes that first call thread-safe, so it does not depend on
    // the order in which statics of different sources are initialised.
    static KvEntitySerials serials;
    return serials;
}

}  // namespace

// Gives an entity its serial on first request and the same one afterwards. The first entity asked
// about gets 1, the next gets 2, and asking about the first again still returns 1. Zero is kept
// for a null pointer.
unsigned long long KvEntitySerial(const CEntity* entity)
{
    if (entity == nullptr)
        return 0;
    KvEntitySerials& s = EntitySerials();
    const std::lock_guard<std::mutex> hold(s.lock);
    // Looks up and inserts in one step under the lock, so two threads asking about the same entity
    // cannot give it two serials. The 0 is a placeholder that is replaced below before the lock is
    // released.
    auto [at, added] = s.byEntity.try_emplace(entity, 0);
    if (added) {
        at->second = ++s.last;
        s.count.store(s.byEntity.size(), std::memory_order_relaxed);
    }
    return at->second;
}

// Looks up without handing out: an entity that was never given a serial yields 0 and the table
// does not grow.
unsigned long long KvFindEntitySerial(const CEntity* entity)
{
    KvEntitySerials& s = EntitySerials();
    if (entity == nullptr || s.count.load(std::memory_order_relaxed) == 0)
        return 0;
    const std::lock_guard<std::mutex> hold(s.lock);
    const auto at = s.byEntity.find(entity);
    return at != s.byEntity.end() ? at->second : 0;
}

// Only the values common to all kinds are taken here. The kind code stays 0 until the derived
// constructor sets it, as CEllipse does.
CEntity::CEntity()
{
    m_nLayer = s_current.m_nCurrentLayer;
    m_Color = s_current.m_nCurrentColor;
    m_bColorByLayer = s_current.m_bCurrentColorByLayer;
    m_nLst = s_current.m_nCurrentLst;
    m_bLstByLayer = s_current.m_bCurrentLstByLayer;
    m_nPen = s_current.m_nCurrentPen;
    m_bPenByLayer = s_current.m_bCurrentPenByLayer;
}

CEntity::CEntity(const CEntity& src) : CObject()
{
    // Taken here because CopyCommon leaves the kind code out; without this line a copy would have
    // kind 0.
    m_nType = src.m_nType;
    CopyCommon(src);
}

CEntity::~CEntity()
{
    // A new entity in this one's place is another entity.
    if (KvEntitySerials& s = EntitySerials(); s.count.load(std::memory_order_relaxed) != 0) {
        // Reached only once some serial has been given, so a program that uses none frees its
        // entities without taking the lock.
        const std::lock_guard<std::mutex> hold(s.lock);
        s.byEntity.erase(this);
        s.count.store(s.byEntity.size(), std::memory_order_relaxed);
    }
    // A deleted entity must not stay the start of the next line query.
    if (s_pMovePen == this)
        s_pMovePen = nullptr;
}

CEntity& CEntity::operator=(const CEntity& src)
{
    // Assigning an entity to itself changes nothing, so the stamp stays and kept measurements
    // remain valid.
    if (this != &src) {
        CopyCommon(src);
        BumpChangeStamp();
    }
    return *this;
}

namespace {
// Starts at 1, so a holder that begins with 0 does not match it by accident.
std::atomic<unsigned long long> s_changeStamp{1};
// A depth rather than a flag, so holds can nest, and separate for each thread, so a hold here does
// not silence changes made by another thread.
thread_local int s_stampHolds = 0;
}  // namespace

unsigned long long CEntity::GetChangeStamp()
{
    // Pairs with the release in BumpChangeStamp: a thread that sees the new stamp also sees what
    // the bumping thread wrote before it.
    return s_changeStamp.load(std::memory_order_acquire);
}

void CEntity::BumpChangeStamp()
{
    // A bump during a hold is dropped, not put off. With the stamp at 7, two assignments inside a
    // hold leave it at 7, and the first one after the hold makes it 8.
    if (s_stampHolds == 0)
        s_changeStamp.fetch_add(1, std::memory_order_acq_rel);
}

CEntity::CStampHold::CStampHold()
{
    ++s_stampHolds;
}

CEntity::CStampHold::~CStampHold()
{
    --s_stampHolds;
}

// Serves both the copy constructor and assignment, so a new common member must be added here or
// copies will silently keep its default. The kind code is left out on purpose, since assignment
// must not turn one kind into another.
void CEntity::CopyCommon(const CEntity& src)
{
    m_nLayer = src.m_nLayer;
    m_Color = src.m_Color;
    m_bColorByLayer = src.m_bColorByLayer;
    m_nLst = src.m_nLst;
    m_bLstByLayer = src.m_bLstByLayer;
    m_nPen = src.m_nPen;
    m_bPenByLayer = src.m_bPenByLayer;
    m_nGroup = src.m_nGroup;
    m_nGroupNo = src.m_nGroupNo;
    m_bCable = src.m_bCable;
    m_nSelect = src.m_nSelect;
    m_nSelect2 = src.m_nSelect2;
    m_bSelChange = src.m_bSelChange;
    m_bGhost = src.m_bGhost;
    m_bGhost2 = src.m_bGhost2;
    m_bErase = src.m_bErase;
    m_bMark = src.m_bMark;
    m_bMarks = src.m_bMarks;
    m_bRedraw = src.m_bRedraw;
    m_nWork = src.m_nWork;
    m_bOriginal = src.m_bOriginal;
    m_nLink = src.m_nLink;
    // The copy names the source's place in the page list, not one of its own, until whoever
    // inserts it stores a new position.
    m_Pos = src.m_Pos;
    m_nStretch = src.m_nStretch;
    m_StretchVertices = src.m_StretchVertices;
    m_dHitDist = src.m_dHitDist;
    m_ptNear = src.m_ptNear;
    // Shares the read record instead of copying it; the record lives until the last entity holding
    // it is gone.
    m_pSource = src.m_pSource;
}

// Makes a plain CEntity; derived kinds override this through the copy macros, or their own members
// would be lost. Running out of memory becomes null, so callers have to test the result. Other
// exceptions pass through.
CEntity* CEntity::Duplicate() const
{
    try {
        return new CEntity(*this);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// Takes a narrower set than CopyCommon: selection, marks, list position, stretch data and the
// source record stay the target's own. A null source leaves everything as it was. No position or
// size is touched, and the change stamp does not move.
void CEntity::SetCommonParameter(const CEntity* src)
{
    if (!src)
        return;
    m_nLayer = src->m_nLayer;
    m_Color = src->m_Color;
    m_bColorByLayer = src->m_bColorByLayer;
    m_nLst = src->m_nLst;
    m_bLstByLayer = src->m_bLstByLayer;
    m_nPen = src->m_nPen;
    m_bPenByLayer = src->m_bPenByLayer;
    m_nGroup = src->m_nGroup;
    m_nGroupNo = src->m_nGroupNo;
    m_bCable = src->m_bCable;
}

// The base answers no; kinds that can be construction entities override it.
BOOL CEntity::IsImaginary() const
{
    return FALSE;
}

BOOL CEntity::IsOval() const
{
    return FALSE;
}

CDoublePoint CEntity::GetFirstPoint() const
{
    return CDoublePoint();
}

// ---- Class-wide current values ----

void CEntity::SetCurrentLayer(WORD v) { s_current.m_nCurrentLayer = v; }
WORD CEntity::GetCurrentLayer() { return s_current.m_nCurrentLayer; }
void CEntity::SetCurrentColor(COLORREF v) { s_current.m_nCurrentColor = v; }
COLORREF CEntity::GetCurrentColor() { return s_current.m_nCurrentColor; }
void CEntity::SetCurrentLst(WORD v) { s_current.m_nCurrentLst = v; }
WORD CEntity::GetCurrentLst() { return s_current.m_nCurrentLst; }
void CEntity::SetCurrentPen(WORD v) { s_current.m_nCurrentPen = v; }
WORD CEntity::GetCurrentPen() { return s_current.m_nCurrentPen; }
// The by-layer switches are independent of the values: setting a current colour does not turn this
// one off, so a caller wanting its own colour to count has to clear it as well.
void CEntity::SetCurrentColorByLayer(BOOL v) { s_current.m_bCurrentColorByLayer = v; }
BOOL CEntity::GetCurrentColorByLayer() { return s_current.m_bCurrentColorByLayer; }
void CEntity::SetCurrentLstByLayer(BOOL v) { s_current.m_bCurrentLstByLayer = v; }
BOOL CEntity::GetCurrentLstByLayer() { return s_current.m_bCurrentLstByLayer; }
void CEntity::SetCurrentPenByLayer(BOOL v) { s_current.m_bCurrentPenByLayer = v; }
BOOL CEntity::GetCurrentPenByLayer() { return s_current.m_bCurrentPenByLayer; }
void CEntity::SetCurrentScale(double v) { s_current.m_dCurrentScale = v; }
double CEntity::GetCurrentScale() { return s_current.m_dCurrentScale; }
void CEntity::SetCurrentSymAngle(double v) { s_current.m_dCurrentSymAngle = v; }
double CEntity::GetCurrentSymAngle() { return s_current.m_dCurrentSymAngle; }
void CEntity::SetCurrentTextSize(double v) { s_current.m_dCurrentTextSize = v; }
double CEntity::GetCurrentTextSize() { return s_current.m_dCurrentTextSize; }
void CEntity::SetCurrentTextAngle(double v) { s_current.m_dCurrentTextAngle = v; }
double CEntity::GetCurrentTextAngle() { return s_current.m_dCurrentTextAngle; }
void CEntity::SetCurrentTextSlant(double v) { s_current.m_dCurrentTextSlant = v; }
double CEntity::GetCurrentTextSlant() { return s_current.m_dCurrentTextSlant; }
void CEntity::SetCurrentTextBold(BOOL v) { s_current.m_bCurrentTextBold = v; }
BOOL CEntity::GetCurrentTextBold() { return s_current.m_bCurrentTextBold; }
void CEntity::SetCurrentTextUnderLine(BOOL v) { s_current.m_bCurrentTextUnderLine = v; }
BOOL CEntity::GetCurrentTextUnderLine() { return s_current.m_bCurrentTextUnderLine; }
void CEntity::SetCurrentTextPosiH(WORD v) { s_current.m_nCurrentTextPosiH = v; }
WORD CEntity::GetCurrentTextPosiH() { return s_current.m_nCurrentTextPosiH; }
void CEntity::SetCurrentTextPosiV(WORD v) { s_current.m_nCurrentTextPosiV = v; }
WORD CEntity::GetCurrentTextPosiV() { return s_current.m_nCurrentTextPosiV; }
void CEntity::SetCurrentTextWratio(double v) { s_current.m_dCurrentTextWratio = v; }
double CEntity::GetCurrentTextWratio() { return s_current.m_dCurrentTextWratio; }
void CEntity::SetCurrentTextPratio(double v) { s_current.m_dCurrentTextPratio = v; }
double CEntity::GetCurrentTextPratio() { return s_current.m_dCurrentTextPratio; }
void CEntity::SetCurrentTextPitch(double v) { s_current.m_dCurrentTextPitch = v; }
double CEntity::GetCurrentTextPitch() { return s_current.m_dCurrentTextPitch; }
void CEntity::SetCurrentMMHeight(double v) { s_current.m_dCurrentMMHeight = v; }
double CEntity::GetCurrentMMHeight() { return s_current.m_dCurrentMMHeight; }
void CEntity::SetCurrentMMTextSize(double v) { s_current.m_dCurrentMMTextSize = v; }
double CEntity::GetCurrentMMTextSize() { return s_current.m_dCurrentMMTextSize; }
void CEntity::SetCurrentMMDist(double v) { s_current.m_dCurrentMMDist = v; }
double CEntity::GetCurrentMMDist() { return s_current.m_dCurrentMMDist; }
void CEntity::SetCurrentMMAmount(double v) { s_current.m_dCurrentMMAmount = v; }
double CEntity::GetCurrentMMAmount() { return s_current.m_dCurrentMMAmount; }
void CEntity::SetCurrentMMChgVal(double v) { s_current.m_dCurrentMMChgVal = v; }
double CEntity::GetCurrentMMChgVal() { return s_current.m_dCurrentMMChgVal; }
void CEntity::SetCurrentMMMimi(double v) { s_current.m_dCurrentMMMimi = v; }
double CEntity::GetCurrentMMMimi() { return s_current.m_dCurrentMMMimi; }
void CEntity::SetCurrentMMArrow(double v) { s_current.m_dCurrentMMArrow = v; }
double CEntity::GetCurrentMMArrow() { return s_current.m_dCurrentMMArrow; }
// Writes the same storage as the public m_nCurrentMMKeta reference, so both ways of reading agree.
void CEntity::SetCurrentMMKeta(WORD v) { s_current.m_nCurrentMMKeta = v; }
WORD CEntity::GetCurrentMMKeta() { return s_current.m_nCurrentMMKeta; }
void CEntity::SetCurrentMMDecimalCut(WORD v) { s_current.m_nCurrentMMDecimalCut = v; }
WORD CEntity::GetCurrentMMDecimalCut() { return s_current.m_nCurrentMMDecimalCut; }
void CEntity::SetCurrentMMMark(WORD v) { s_current.m_nCurrentMMMark = v; }
WORD CEntity::GetCurrentMMMark() { return s_current.m_nCurrentMMMark; }
void CEntity::SetCurrentArrowSize(double v) { s_current.m_dCurrentArrowSize = v; }
double CEntity::GetCurrentArrowSize() { return s_current.m_dCurrentArrowSize; }
void CEntity::SetCurrentArrowTextSize(double v) { s_current.m_dCurrentArrowTextSize = v; }
double CEntity::GetCurrentArrowTextSize() { return s_current.m_dCurrentArrowTextSize; }
void CEntity::SetCurrentArrowKind(int v) { s_current.m_nCurrentArrowKind = v; }
int CEntity::GetCurrentArrowKind() { return s_current.m_nCurrentArrowKind; }
void CEntity::SetCurrentArrowBaloonR(double v) { s_current.m_dCurrentArrowBaloonR = v; }
double CEntity::GetCurrentArrowBaloonR() { return s_current.m_dCurrentArrowBaloonR; }
void CEntity::SetCurrentBaloonTextSize(double v) { s_current.m_dCurrentBaloonTextSize = v; }
double CEntity::GetCurrentBaloonTextSize() { return s_current.m_dCurrentBaloonTextSize; }
void CEntity::SetCurrentFlowTextSize(double v) { s_current.m_dCurrentFlowTextSize = v; }
double CEntity::GetCurrentFlowTextSize() { return s_current.m_dCurrentFlowTextSize; }
void CEntity::SetCurrentFlowKind(int v) { s_current.m_nCurrentFlowKind = v; }
int CEntity::GetCurrentFlowKind() { return s_current.m_nCurrentFlowKind; }
void CEntity::SetCurrentFlowFill(BOOL v) { s_current.m_bCurrentFlowFill = v; }
BOOL CEntity::GetCurrentFlowFill() { return s_current.m_bCurrentFlowFill; }
void CEntity::SetCurrentFlowRatio(double v) { s_current.m_dCurrentFlowRatio = v; }
double CEntity::GetCurrentFlowRatio() { return s_current.m_dCurrentFlowRatio; }
void CEntity::SetCurrentFlowArcRectRatio(double v) { s_current.m_dCurrentFlowArcRectRatio = v; }
double CEntity::GetCurrentFlowArcRectRatio() { return s_current.m_dCurrentFlowArcRectRatio; }
void CEntity::SetCurrentMark2R(WORD v) { s_current.m_nCurrentMark2R = v; }
WORD CEntity::GetCurrentMark2R() { return s_current.m_nCurrentMark2R; }

void CEntity::SetCurrentTextFont(const wchar_t* face, BYTE charSet)
{
    // A null face is accepted and stored as an empty name.
    s_current.m_strCurrentTextFontName = face ? face : L"";
    s_current.m_nCurrentTextCharSet = charSet;
    // Texts without a face of their own measure with this one.
    BumpChangeStamp();
}
// Builds a separate string, which later font changes do not affect.
CString CEntity::GetCurrentTextFontName() { return s_current.m_strCurrentTextFontName; }
// Returns a reference to the live value, so it shows the new name after the next
// SetCurrentTextFont or RestoreCurrentState; copy it to keep it.
const CFaceName& CEntity::GetCurrentTextFace() { return s_current.m_strCurrentTextFontName; }
BYTE CEntity::GetCurrentTextCharSet() { return s_current.m_nCurrentTextCharSet; }

void CEntity::SetAutoLineCut(BOOL on) { s_current.m_bAutoLineCut = on; }
BOOL CEntity::GetAutoLineCut() { return s_current.m_bAutoLineCut; }
void CEntity::SetUseVectorFontFlag(BOOL on) { s_current.m_bUseVectorFont = on; }
BOOL CEntity::GetUseVectorFontFlag() { return s_current.m_bUseVectorFont; }
// Both ends are set together. A CElecLine built afterwards reads them through its member
// initialisers; existing lines keep their own states.
void CEntity::SetCurrentCrossState(DWORD start, DWORD end)
{
    s_current.m_nCurrentCrossStateStart = start;
    s_current.m_nCurrentCrossStateEnd = end;
}
DWORD CEntity::GetCurrentCrossStateStart() { return s_current.m_nCurrentCrossStateStart; }
DWORD CEntity::GetCurrentCrossStateEnd() { return s_current.m_nCurrentCrossStateEnd; }

// Returns an independent copy, meant to be handed to RestoreCurrentState after temporary changes.
// The geometry context (transform, move pen, measuring box and placement) is not part of it.
CEntityCurrentState CEntity::SaveCurrentState() { return s_current; }
void CEntity::RestoreCurrentState(const CEntityCurrentState& state)
{
    s_current = state;
    // The restored text font may differ from the one in use, which changes how texts without their
    // own face measure.
    BumpChangeStamp();
}

// ---- Geometry context ----

void CEntity::SetWofP(const WofP& wofp) { s_wofp = wofp; }
// Refers to the single shared transform, so the result changes with the next SetWofP.
const WofP& CEntity::GetWofP() { return s_wofp; }
// Stores the pointer without taking ownership; null clears it.
void CEntity::SetMovePen(CEntity* pen) { s_pMovePen = pen; }
CEntity* CEntity::GetMovePen() { return s_pMovePen; }
void CEntity::ResetNR(const CDoubleRect& rect) { s_rcNR = rect; }
const CDoubleRect& CEntity::GetNR() { return s_rcNR; }

// The placement is shared by later visibility tests, so it has to be undone with
// CanSeeParamInitialize once the symbol's elements are done, or entities outside the symbol would
// be placed by it too.
void CEntity::CanSeeParamSet(const CDoublePoint& offset, const CDoublePoint& base, double angle, double scale)
{
    m_ptCanSeeOffset = offset;
    m_ptCanSeeBase = base;
    m_dCanSeeAngle = angle;
    m_dCanSeeScale = scale;
    s_bCanSeeParam = TRUE;
}

void CEntity::CanSeeParamInitialize()
{
    m_ptCanSeeOffset = CDoublePoint();
    m_ptCanSeeBase = CDoublePoint();
    m_dCanSeeAngle = 0.0;
    m_dCanSeeScale = 1.0;
    s_bCanSeeParam = FALSE;
}

BOOL CEntity::IsCanSeeParamSet() { return s_bCanSeeParam; }

// Treats both pairs as endless lines, so the crossing may lie beyond the given points. For a from
// (0,0) to (4,0) and b from (1,-1) to (1,1), den is 8 and t is 2/8 = 0.25, giving (1,0). With b
// moved to x = 6, t is 1.5 and the result is (6,0), past a2. When 0 is returned, out is left
// untouched.
int CEntity::In2l(const CDoublePoint& a1, const CDoublePoint& a2, const CDoublePoint& b1, const CDoublePoint& b2,
                  CDoublePoint& out)
{
    const double ax = a2.x - a1.x, ay = a2.y - a1.y;
    const double bx = b2.x - b1.x, by = b2.y - b1.y;
    // The cross product of the two directions: both lengths multiplied by the sine of the angle
    // between them, hence zero for parallel lines.
    const double den = ax * by - ay * bx;
    // Relative test, so that long and short lines are judged alike.
    const double scale = std::hypot(ax, ay) * std::hypot(bx, by);
    // A zero scale means one of the lines is a single point. Otherwise the test compares the sine
    // of the angle with 1e-12, which also keeps the division below away from a vanishing den.
    if (scale == 0.0 || std::fabs(den) <= scale * 1e-12)
        return 0;
    // The position along a as a fraction of its length: 0 at a1, 1 at a2, outside that range
    // beyond the ends.
    const double t = ((b1.x - a1.x) * by - (b1.y - a1.y) * bx) / den;
    out.x = a1.x + t * ax;
    out.y = a1.y + t * ay;
    return 1;
}
