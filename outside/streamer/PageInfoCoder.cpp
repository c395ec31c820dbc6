#include "outside/streamer/PageInfoCoder.h"

#include "outside/streamer/CodeIn.h"
#include "outside/streamer/CodeOut.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace {

template <class X, class I>
void InfoBlock(X& x, I& b)
{
    x(b.pageText1);
    x(b.pageCode);
    x(b.paperKind);
    x(b.pageText2);
    x(b.gridValue1);
    x(b.columnPitch);
    x(b.rowPitch);
    x(b.gridValue2);
    x(b.gridValue3);
    x(b.gridValue4);
    x(b.originX);
    x(b.originY);
    x(b.layoutCode);
    x(b.kindValue1);
    x(b.kindValue2);
    x(b.kindValue3);
    x(b.recordCount);
    x(b.pageNumbers);
    x(b.pageText3);
    x(b.pageByte1);
    x(b.pageByte2);
    x(b.pageValue1);
    x(b.pageByte3);
    x(b.pageFlags);
    x(b.pageByte4);
    x(b.pageByte5);
    x(b.pageByte6);
    x(b.pageByte7);
    x(b.pageMarks);
    x(b.pageValues);
    x(b.pageByte8);
    x(b.pageByte9);
    x(b.pageByte10);
    x(b.pageByte11);
    x(b.pageByte12);
    x(b.pageValue2);
    x(b.pageValue3);
    x(b.memoFlag);
    x(b.pageByte13);
    x(b.pageByte14);
    x(b.pageText4);
    x(b.pageText5);
}

template <class X, class A>
void AplBlock(X& x, A& b)
{
    x(b.aplText1);
    x(b.pageDate);
    x(b.pageUpdatedDate);
    x(b.aplText2);
    x(b.aplText3);
    x(b.aplText4);
    x(b.aplValue);
    x(b.aplByte1);
    x(b.aplByte2);
}

// A stored offset as a 32-bit number; a damaged value outside that range
// (or no number) is none.
std::int32_t WholeOffset(double v)
{
    if (!std::isfinite(v) || v < -2147483648.0 || v > 2147483647.0)
        return 0;
    return static_cast<std::int32_t>(std::lround(v));
}

// The first version held one address offset pair (as doubles) and one zero
// flag for both axes; the line address's stand in their place.
template <class X, class P>
void LineAddressSlot(X& x, P& page)
{
    double offsetX = page.m_nAddrOffsetX[0];
    double offsetY = page.m_nAddrOffsetY[0];
    std::int32_t zeros = page.m_bAddrZeros[0];
    x(offsetX);
    x(offsetY);
    x(zeros);
    if constexpr (X::kReading) {
        page.m_nAddrOffsetX[0] = WholeOffset(offsetX);
        page.m_nAddrOffsetY[0] = WholeOffset(offsetY);
        page.m_bAddrZeros[0] = zeros;
    }
}

// Version 2 on, behind the page blocks, so that a reader of the first
// version passes over them: the row address's offsets and zero flag.
template <class X, class P>
void AddedInVersion2(X& x, P& page)
{
    x(page.m_nAddrOffsetX[1]);
    x(page.m_nAddrOffsetY[1]);
    x(page.m_bAddrZeros[1]);
}

template <class X, class P>
void Body(X& x, P& page, WORD version)
{
    CPageInfo::VisitMembersBeforeAddressOffsets(x, page);
    LineAddressSlot(x, page);
    CPageInfo::VisitMembersAfterAddressOffsets(x, page);
    InfoBlock(x, page.m_FileInfo);
    AplBlock(x, page.m_FileApl);
    if (version >= 2) {
        AddedInVersion2(x, page);
    } else if constexpr (X::kReading) {
        // Both axes were drawn with the one pair and flag.
        page.m_nAddrOffsetX[1] = page.m_nAddrOffsetX[0];
        page.m_nAddrOffsetY[1] = page.m_nAddrOffsetY[0];
        page.m_bAddrZeros[1] = page.m_bAddrZeros[0];
    }
}

}  // namespace

void CPageInfoCoder::Write(CByteWriter& w, const CPageInfo& page)
{
    w.U16(VERSION);
    const std::size_t lengthAt = w.Size();
    w.U32(0);
    CCodeOut x(w);
    Body(x, page, VERSION);
    w.PatchU32(lengthAt, static_cast<std::uint32_t>(w.Size() - lengthAt - 4));
}

bool CPageInfoCoder::Read(CByteReader& r, CPageInfo& page, CString& error)
{
    const WORD version = r.U16();
    const std::uint32_t length = r.U32();
    const BYTE* body = r.Take(length);
    if (r.Failed()) {
        error = L"The page record is cut short.";
        return false;
    }
    if (version == 0) {
        error = L"The page record has no valid version.";
        return false;
    }
    try {
        CPageInfo read;
        CByteReader sub(body, length);
        CCodeIn x(sub);
        Body(x, read, version);
        // A later version may append members; ours must all be there.
        if (sub.Failed() || (version <= VERSION && !sub.AtEnd())) {
            error = L"The page record is damaged.";
            return false;
        }
        page = read;
        return true;
    } catch (const std::bad_alloc&) {
        error = L"Not enough memory to read the page record.";
        return false;
    }
}
