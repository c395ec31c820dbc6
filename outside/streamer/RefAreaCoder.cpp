/*
 * Turns a reference area into a record with a version and a length, and back. Write and Read run
 * the same Body over the members, one through CCodeOut and one through CCodeIn, so both follow one
 * order.
 */
#include "outside/streamer/RefAreaCoder.h"

#include "outside/streamer/CodeIn.h"
#include "outside/streamer/CodeOut.h"

#include <new>

namespace {

// The order of these calls is the layout of the record's body, so moving a line makes stored
// records unreadable. Write passes a const area, Read a fresh one to fill.
template <class X, class A>
void Body(X& x, A& a)
{
    x(a.areaOnly);
    x(a.rect);
    x(a.rowFirst);
    x(a.columnsOn);
    x(a.rowsOn);
    x(a.columnCount);
    x(a.rowCount);
    x(a.columnLabelKind);
    x(a.rowLabelKind);
    x(a.columnFirstLetter);
    x(a.rowFirstLetter);
    x(a.columnFirstNumber);
    x(a.rowFirstNumber);
    x(a.columnZeroPad);
    x(a.rowZeroPad);
    x(a.columnDigits);
    x(a.rowDigits);
    x(a.skipLetters);
    x(a.frameShown);
    x(a.framePrinted);
    x(a.signsInside);
    x(a.verticalPriority);
    x(a.lineColor);
    x(a.labelColor);
    x(a.labelFace);
    x(a.labelCharSet);
    x(a.columnLabelPlace);
    x(a.rowLabelPlace);
}

}  // namespace

void CRefAreaCoder::Write(CByteWriter& w, const CRefArea& area)
{
    w.U16(VERSION);
    const std::size_t lengthAt = w.Size();
    w.U32(0);
    CCodeOut x(w);
    Body(x, area);
    // The length counts the body alone. If the record starts at 0, lengthAt is 2 and the body
    // starts at 6, so a size of 106 gives 106 - 2 - 4 = 100.
    w.PatchU32(lengthAt, static_cast<std::uint32_t>(w.Size() - lengthAt - 4));
}

bool CRefAreaCoder::Read(CByteReader& r, CRefArea& area, CString& error)
{
    const WORD version = r.U16();
    const std::uint32_t length = r.U32();
    // Takes the whole body from r, whatever the version. A failed reader stays failed, so the one
    // check below covers all three reads.
    const BYTE* body = r.Take(length);
    if (r.Failed()) {
        error = L"The reference area is cut short.";
        return false;
    }
    if (version == 0) {
        error = L"The reference area has no valid version.";
        return false;
    }
    try {
        // Decoded into a local, so a failure halfway leaves area untouched.
        CRefArea read;
        CByteReader sub(body, length);
        CCodeIn x(sub);
        Body(x, read);
        // A record of another version may hold bytes behind the known members, and they are
        // ignored. At VERSION itself the body must be used up exactly.
        if (sub.Failed() || (version == VERSION && !sub.AtEnd())) {
            error = L"The reference area is damaged.";
            return false;
        }
        area = read;
        return true;
    } catch (const std::bad_alloc&) {
        error = L"Not enough memory to read the reference area.";
        return false;
    }
}
