/*
 * Keeps a placed symbol: its attribute texts, an optional definition of its own, and the values
 * that place it. The attribute texts live in a list and can be packed into one flat character
 * buffer and unpacked again; the two forms are not kept in step automatically. Lookups mark the
 * texts they hand out, so repeated codes are served in turn until the flags are cleared. The own
 * definition stays in its own units and is moved, turned and scaled whenever the shape is built.
 * Texts and definition elements are owned here, so copying duplicates them.
 */
#include "outside/entcore/Symbol.h"
#include "outside/entcore/EntityShape.h"
#include "outside/entcore/EntityTransform.h"

#include <algorithm>
#include <cmath>

#include "outside/entcore/Line.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <vector>

IMPLEMENT_DYNCREATE(CSymbol, CEntity)
KV_ENTITY_COPY_IMPLEMENT(CSymbol, CEntity)

namespace {

// Selects which of the two marks FindAtt reads and sets, so the two kinds of pass do not disturb
// each other.
enum { FLAG_USED = 0, FLAG_SEE = 1 };

// An entry answers a lookup text when its code is the text, or when it is a
// three-character code that the text starts with (a definition text with
// its default value).
bool Matches(const CSymAttText* att, const wchar_t* text)
{
    if (!att || !text)
        return false;
    if (att->m_Code == text)
        return true;
    // An entry "*DN" answers the text "*DN1", but an entry "*DN1" does not answer "*DN". The
    // length test on the text keeps this branch to texts that really carry something after the
    // code.
    const int len = att->m_Code.GetLength();
    return len == 3 && att->m_Code[0] == L'*' && std::wcslen(text) > 3 &&
           std::wcsncmp(att->m_Code.GetString(), text, 3) == 0;
}

void DeleteObjects(CObList& list)
{
    // Each object leaves the list before it is deleted, so the list ends up empty and can be used
    // again.
    while (!list.IsEmpty())
        delete list.RemoveHead();
}

void DeleteEntities(CEntityList* list)
{
    if (!list)
        return;
    while (!list->IsEmpty())
        delete list->RemoveHead();
    delete list;
}

// A copy of an entity list; the line start links inside it point to the
// copies, links outside it are dropped.
CEntityList* CopyEntityList(const CEntityList* src)
{
    if (!src)
        return nullptr;
    // The deleter frees the elements as well as the list, so an exception halfway leaves no copies
    // behind.
    auto copy = std::unique_ptr<CEntityList, void (*)(CEntityList*)>(new CEntityList, DeleteEntities);
    // Maps each source element to its copy. The links are mended in a second pass because a line
    // may start at an element that comes later in the list.
    std::map<const CEntity*, CEntity*> map;
    for (POSITION pos = src->GetHeadPosition(); pos;) {
        const CEntity* e = src->GetNext(pos);
        if (!e)
            continue;
        CEntity* d = e->Duplicate();
        if (!d)
            throw std::bad_alloc();
        // The copy records its position in the new list; the second pass takes a line's start
        // position from there.
        d->m_Pos = copy->AddTail(d);
        map[e] = d;
    }
    for (POSITION pos = copy->GetHeadPosition(); pos;) {
        CLine* line = dynamic_cast<CLine*>(copy->GetNext(pos));
        if (!line || !line->m_pStart)
            continue;
        // The copied line still names the source's element here, which is why the source pointer
        // is the key.
        auto it = map.find(line->m_pStart);
        line->m_pStart = it == map.end() ? nullptr : it->second;
        line->m_posStart = line->m_pStart ? line->m_pStart->m_Pos : nullptr;
    }
    return copy.release();
}

} // namespace

CSymbol::CSymbol()
{
    m_nType = ENTITY_SYMBOL;
}

CSymbol::CSymbol(const CSymbol& src) : CEntity(src)
{
    CopyValues(src);
    CopyOwned(src);
}

CSymbol::~CSymbol()
{
    ReleaseAttText();
    ReleaseConnect();
    DeleteEntities(m_pOwnList);
    delete[] m_pAttBuffer;
}

CSymbol& CSymbol::operator=(const CSymbol& src)
{
    if (this != &src) {
        // The owned data goes first: building it can throw, and the base and plain values are then
        // still untouched. Skipping self-assignment avoids needless duplication.
        CopyOwned(src);
        CEntity::operator=(src);
        CopyValues(src);
    }
    return *this;
}

void CSymbol::CopyValues(const CSymbol& s)
{
    // Plain values only; whatever is held by pointer or in the attribute list belongs in
    // CopyOwned. A new value must be added here and to operator==.
    m_ptOrigin = s.m_ptOrigin;
    m_nSymNo = s.m_nSymNo;
    m_dAngle = s.m_dAngle;
    m_dScale = s.m_dScale;
    m_nValue = s.m_nValue;
    m_bOwn = s.m_bOwn;
    m_bOwn2 = s.m_bOwn2;
    m_ptOwnBase = s.m_ptOwnBase;
    m_bOwnFound = s.m_bOwnFound;
    std::memcpy(m_OwnHeader, s.m_OwnHeader, sizeof m_OwnHeader);
    m_strLibName = s.m_strLibName;
    m_nLineCount = s.m_nLineCount;
    m_nConnectMask = s.m_nConnectMask;
    m_nContactForm = s.m_nContactForm;
    m_nTaTbMark = s.m_nTaTbMark;
    m_bMark2 = s.m_bMark2;
    m_dCommentOffset = s.m_dCommentOffset;
    m_dParallelOffset = s.m_dParallelOffset;
    m_nNotchCount = s.m_nNotchCount;
    m_nNotchMask = s.m_nNotchMask;
    m_nTerminalCount = s.m_nTerminalCount;
    m_nTerminalMask = s.m_nTerminalMask;
    m_nFrom = s.m_nFrom;
    m_nTo = s.m_nTo;
    m_nValueA = s.m_nValueA;
    m_nValueB = s.m_nValueB;
    m_nRefMarkCount = s.m_nRefMarkCount;
    m_bAddress = s.m_bAddress;
}

void CSymbol::CopyOwned(const CSymbol& src)
{
    // Everything is built first, so that a failure leaves this symbol as it was.
    CObList atts;
    try {
        for (POSITION pos = src.m_AttList.GetHeadPosition(); pos;) {
            // List items of another class give null in the cast and are left out of the copy.
            const CSymAttText* att = dynamic_cast<const CSymAttText*>(src.m_AttList.GetNext(pos));
            if (att)
                atts.AddTail(new CSymAttText(*att));
        }
    } catch (...) {
        DeleteObjects(atts);
        throw;
    }
    std::unique_ptr<wchar_t[]> buffer;
    CEntityList* own = nullptr;
    try {
        // The buffer is copied by its length, not as a string, since it has NULs between its
        // texts.
        if (src.m_pAttBuffer && src.m_nAttBufferLen) {
            buffer.reset(new wchar_t[src.m_nAttBufferLen]);
            std::wmemcpy(buffer.get(), src.m_pAttBuffer, src.m_nAttBufferLen);
        }
        own = CopyEntityList(src.m_pOwnList);
    } catch (...) {
        DeleteObjects(atts);
        throw;
    }

    // The copies are ready, so the old contents can go. The list takes over the new texts one at a
    // time, and the bare pointers take over the buffer and definition.
    ReleaseAttText();
    while (!atts.IsEmpty())
        m_AttList.AddTail(atts.RemoveHead());
    delete[] m_pAttBuffer;
    m_pAttBuffer = buffer.release();
    // The length follows the buffer actually held, so a null buffer never goes with a nonzero
    // length.
    m_nAttBufferLen = m_pAttBuffer ? src.m_nAttBufferLen : 0;
    m_nAttCount = src.m_nAttCount;
    DeleteEntities(m_pOwnList);
    m_pOwnList = own;
}

CSymAttText* CSymbol::FindAtt(const wchar_t* code, int flagKind, int* number)
{
    // Remembers the first match in case every match is already marked. With two "*LC" texts at
    // indices 0 and 2, successive calls give 0, 2 and then 0 again.
    CSymAttText* first = nullptr;
    int firstIndex = -1;
    int index = 0;
    for (POSITION pos = m_AttList.GetHeadPosition(); pos; ++index) {
        CSymAttText* att = dynamic_cast<CSymAttText*>(m_AttList.GetNext(pos));
        if (!Matches(att, code))
            continue;
        // A reference, so that setting it below marks the text itself.
        int& flag = flagKind == FLAG_USED ? att->m_bUsed : att->m_bSeeChecked;
        if (!flag) {
            flag = 1;
            if (number)
                *number = index;
            return att;
        }
        if (!first) {
            first = att;
            firstIndex = index;
        }
    }
    // Stays -1 when nothing matched. The index counts list items of all codes, not just the
    // matching ones.
    if (number)
        *number = firstIndex;
    return first;
}

CSymAttText* CSymbol::GetAttText(const wchar_t* code, CString& value, int* number, wchar_t* substitute)
{
    // The substitute is only emptied. The value is left as the caller had it when no text matches.
    if (substitute)
        substitute[0] = 0;
    CSymAttText* att = FindAtt(code, FLAG_USED, number);
    if (att)
        value = att->m_Value;
    return att;
}

CSymAttText* CSymbol::GetAttTextSeeCheck(const wchar_t* code)
{
    return FindAtt(code, FLAG_SEE, nullptr);
}

BOOL CSymbol::HaveAttribute(const wchar_t* code, CString& value) const
{
    // Takes the first match whatever its marks and sets none, so it can be called in the middle of
    // a lookup pass.
    for (POSITION pos = m_AttList.GetHeadPosition(); pos;) {
        const CSymAttText* att = dynamic_cast<const CSymAttText*>(m_AttList.GetNext(pos));
        if (Matches(att, code)) {
            value = att->m_Value;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CSymbol::HaveAttribute(const wchar_t* code) const
{
    CString value;
    return HaveAttribute(code, value);
}

BOOL CSymbol::HaveIOAttribute() const
{
    return HaveAttribute(L"*IS") || HaveAttribute(L"*ID");
}

void CSymbol::ClearAttTextUsedFlag()
{
    // Needed before a new pass; otherwise FindAtt goes on from the marks of the last one and
    // repeats the first match once all are taken.
    for (POSITION pos = m_AttList.GetHeadPosition(); pos;) {
        if (CSymAttText* att = dynamic_cast<CSymAttText*>(m_AttList.GetNext(pos)))
            att->m_bUsed = 0;
    }
}

void CSymbol::ClearAttTextSeeCheckedFlag()
{
    for (POSITION pos = m_AttList.GetHeadPosition(); pos;) {
        if (CSymAttText* att = dynamic_cast<CSymAttText*>(m_AttList.GetNext(pos)))
            att->m_bSeeChecked = 0;
    }
}

void CSymbol::ReleaseAttText()
{
    DeleteObjects(m_AttList);
}

int CSymbol::AttTextPuttingTogether()
{
    // Each entry is written as code, NUL, value, NUL: "*DN" with "R1" takes 3 + 1 + 2 + 1 = 7
    // characters. AttTextRollOut relies on this order and on both closing NULs.
    CString packed;
    int count = 0;
    for (POSITION pos = m_AttList.GetHeadPosition(); pos;) {
        const CSymAttText* att = dynamic_cast<const CSymAttText*>(m_AttList.GetNext(pos));
        if (!att)
            continue;
        // A NUL inside a text would end it early on unpacking.
        CString code = att->m_Code, value = att->m_Value;
        code.Remove(L'\0');
        value.Remove(L'\0');
        packed.Append(code.GetString(), code.GetLength());
        packed.AppendChar(L'\0');
        packed.Append(value.GetString(), value.GetLength());
        packed.AppendChar(L'\0');
        ++count;
    }
    // The count is stored in a WORD; without the cap, 65536 entries would be stored as 0.
    if (count > 0xFFFF)
        count = 0xFFFF;
    wchar_t* buffer = nullptr;
    const DWORD length = static_cast<DWORD>(packed.GetLength());
    // An empty list leaves a null buffer with length 0. An entry with empty code and value still
    // takes two characters.
    if (length) {
        buffer = new wchar_t[length];
        std::wmemcpy(buffer, packed.str().data(), length);
    }
    // The old buffer is freed only after the new one is filled, so a failed allocation leaves it
    // in place.
    delete[] m_pAttBuffer;
    m_pAttBuffer = buffer;
    m_nAttBufferLen = length;
    m_nAttCount = static_cast<WORD>(count);
    return count;
}

int CSymbol::AttTextRollOut()
{
    // The list is emptied even when there is no buffer to unpack. Flags, font and visibility are
    // not in the buffer, so the rebuilt texts start with their defaults.
    ReleaseAttText();
    if (!m_pAttBuffer)
        return 0;
    const wchar_t* p = m_pAttBuffer;
    const wchar_t* end = m_pAttBuffer + m_nAttBufferLen;
    int count = 0;
    // Reads one NUL-closed text; false when the buffer ends first.
    auto next = [&](CString& out) {
        // A text without its closing NUL is refused, and the search never runs past the buffer's
        // end.
        const wchar_t* stop = std::find(p, end, L'\0');
        if (stop == end)
            return false;
        out = CString(std::wstring_view(p, static_cast<size_t>(stop - p)));
        p = stop + 1;
        return true;
    };
    // Both the stored count and the buffer's end limit the loop. A code whose value is missing
    // adds nothing, and the result is the number of complete pairs.
    while (count < m_nAttCount) {
        CString code, value;
        if (!next(code) || !next(value))
            break;
        m_AttList.AddTail(new CSymAttText(code, value));
        ++count;
    }
    return count;
}

void CSymbol::ChangeAttTextCumSwitchLC(int count)
{
    if (count < 0)
        count = 0;
    std::vector<POSITION> labels;
    for (POSITION pos = m_AttList.GetHeadPosition(); pos;) {
        // GetNext moves pos on, so the item's own position has to be kept for the removal below.
        POSITION at = pos;
        const CSymAttText* att = dynamic_cast<const CSymAttText*>(m_AttList.GetNext(pos));
        if (att && att->m_Code == L"*LC")
            labels.push_back(at);
    }
    // At most one of the two loops runs: with one label and a count of 3, two empty ones are added
    // at the tail.
    for (int have = static_cast<int>(labels.size()); have < count; ++have)
        m_AttList.AddTail(new CSymAttText(L"*LC", L""));
    // Labels go from the back, so the earliest keep their values. The list does not delete its
    // items, hence the separate delete before RemoveAt.
    while (static_cast<int>(labels.size()) > count) {
        delete m_AttList.GetAt(labels.back());
        m_AttList.RemoveAt(labels.back());
        labels.pop_back();
    }
}

void CSymbol::ReleaseConnect()
{
    DeleteObjects(m_ConnectList);
}

void CSymbol::ReleaseOwnList()
{
    DeleteEntities(m_pOwnList);
    m_pOwnList = nullptr;
    // Cleared along with the pointer, so that BuildShape draws just the insertion point.
    m_bOwn = 0;
}

bool CSymbol::operator==(const CSymbol& o) const
{
    if (m_AttList.GetCount() != o.m_AttList.GetCount())
        return false;
    for (POSITION a = m_AttList.GetHeadPosition(), b = o.m_AttList.GetHeadPosition(); a && b;) {
        const CSymAttText* x = dynamic_cast<const CSymAttText*>(m_AttList.GetNext(a));
        const CSymAttText* y = dynamic_cast<const CSymAttText*>(o.m_AttList.GetNext(b));
        // Items that are not attribute texts come out null: two nulls count as equal, one null
        // against a text does not.
        if (!x || !y ? x != y : *x != *y)
            return false;
    }
    // The own definitions: same kinds at the same points.
    const INT_PTR ownCount = m_pOwnList ? m_pOwnList->GetCount() : 0;
    if (ownCount != (o.m_pOwnList ? o.m_pOwnList->GetCount() : 0))
        return false;
    if (ownCount) {
        for (POSITION a = m_pOwnList->GetHeadPosition(), b = o.m_pOwnList->GetHeadPosition(); a && b;) {
            const CEntity* x = m_pOwnList->GetNext(a);
            const CEntity* y = o.m_pOwnList->GetNext(b);
            // The comparison is shallow: elements that agree in kind and first point pass even if
            // they differ elsewhere.
            if (!x || !y ? x != y : (x->m_nType != y->m_nType || x->GetFirstPoint() != y->GetFirstPoint()))
                return false;
        }
    }
    // The lengths are compared first, so wmemcmp runs over the same number of characters on both
    // sides and is skipped for empty buffers.
    if (m_nAttBufferLen != o.m_nAttBufferLen || m_nAttCount != o.m_nAttCount ||
        (m_nAttBufferLen && std::wmemcmp(m_pAttBuffer, o.m_pAttBuffer, m_nAttBufferLen) != 0))
        return false;
    return m_ptOrigin == o.m_ptOrigin && m_nSymNo == o.m_nSymNo && m_dAngle == o.m_dAngle &&
           m_dScale == o.m_dScale && m_nValue == o.m_nValue && m_bOwn == o.m_bOwn && m_bOwn2 == o.m_bOwn2 &&
           m_ptOwnBase == o.m_ptOwnBase && m_bOwnFound == o.m_bOwnFound &&
           std::memcmp(m_OwnHeader, o.m_OwnHeader, sizeof m_OwnHeader) == 0 && m_strLibName == o.m_strLibName &&
           m_nLineCount == o.m_nLineCount && m_nConnectMask == o.m_nConnectMask &&
           m_nContactForm == o.m_nContactForm && m_nTaTbMark == o.m_nTaTbMark && m_bMark2 == o.m_bMark2 &&
           m_dCommentOffset == o.m_dCommentOffset && m_dParallelOffset == o.m_dParallelOffset &&
           m_nNotchCount == o.m_nNotchCount && m_nNotchMask == o.m_nNotchMask &&
           m_nTerminalCount == o.m_nTerminalCount && m_nTerminalMask == o.m_nTerminalMask && m_nFrom == o.m_nFrom &&
           m_nTo == o.m_nTo && m_nValueA == o.m_nValueA && m_nValueB == o.m_nValueB &&
           m_nRefMarkCount == o.m_nRefMarkCount && m_bAddress == o.m_bAddress;
}

// ---- Geometry: the insertion point, and an own definition placed ----

namespace {
// Radians in one degree: an angle of 90 becomes about 1.5708.
constexpr double kDegree = 0.017453292519943295;
} // namespace

void CSymbol::BuildShape(CEntityShape& shape, CDC* dc) const
{
    // Added before the test, so a symbol without a definition of its own still has a point in its
    // shape.
    shape.AddPoint(m_ptOrigin);
    if (!m_bOwn || !m_pOwnList)
        return;
    // The move pen is shared beyond this call, so the caller's setting is put back at the end.
    CEntity* saved = GetMovePen();
    CEntity* prev = nullptr;
    for (POSITION pos = m_pOwnList->GetHeadPosition(); pos;) {
        CEntity* e = m_pOwnList->GetNext(pos);
        if (!e || e->m_nType == ENTITY_IPOINT || e->IsImaginary()) {
            // A skipped element still becomes the predecessor, because the next line may start
            // from it.
            prev = e;
            continue;
        }
        // A line of the definition starts at the element before it.
        SetMovePen(prev);
        // A fresh shape for each element, so that the placement is applied to it once and not
        // again to the parts already appended.
        CEntityShape part;
        e->BuildShape(part, dc);
        // The shift carries the definition's base point onto the origin: base (5, 5) and origin
        // (100, 50) give (95, 45). The scale is multiplied by 10, so a stored scale of 0.1 passes
        // a factor of 1.
        part.Place(m_ptOrigin - m_ptOwnBase, m_ptOrigin, m_dAngle * kDegree, m_dScale * 10.0);
        shape.Append(part);
        prev = e;
    }
    SetMovePen(saved);
}

int CSymbol::GetPositionMark(CDoublePoint* points)
{
    if (!points)
        return 0;
    points[0] = m_ptOrigin;
    return 1;
}

int CSymbol::GetMarkPos(CDoublePoint* points, CDC*)
{
    if (!points)
        return 0;
    points[0] = m_ptOrigin;
    return 1;
}

int CSymbol::GetEffectPos(const CDoublePoint& pt, double tol, double& dist, CDoublePoint& grip, CDC*)
{
    int code = 0;
    // The insertion point is the one grip offered; code starts at 0 and is returned as TakeGrip
    // leaves it.
    TakeGrip(pt, tol, m_ptOrigin, 13, code, dist, grip);
    return code;
}

int CSymbol::Edge(CDoublePoint*)
{
    // A symbol has no end points, and the caller's array is left untouched.
    return 0;
}

void CSymbol::Transform(const CEntityTransform& t, int)
{
    // The own definition stays in definition units; only the placement moves.
    t.Apply(m_ptOrigin);
    // Kept in degrees, as BuildShape expects when it converts the angle.
    m_dAngle = t.Degrees(m_dAngle);
    m_dScale = t.Length(m_dScale);
}
