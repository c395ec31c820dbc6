#pragma once
// Reads back the pages that CFileRW writes into "#PDN" drawings: the page
// information block and the records that follow it, as flat records.
//
// Where the writer keeps less than the record held, the reader gives back
// the value that writes the same bytes again:
// - paint fill codes come back as the first of their values (6 -> 1, 3 -> 2);
// - a text's alignment code 2 comes back as extra[3] 0 (0 and 3 both write 2),
//   any other code as code + 1;
// - a text's style 10.0 is style 10 (0 was written as 10.0);
// - a framed text is moved back from its stored position; a half-width
//   pitch is turned back into textPitchRatio;
// - a dimension's kind 5 and 6 stay (angular 7 and 8 were written as 5 and
//   6), its extra[0] keeps only the bits above the lowest four, and an
//   unknown placement code reads as 1, as the writer turns odd values into 1;
// - a long line (type 14) keeps its midpoint and direction only; it comes
//   back as a pen move and a segment (lineEtc 1) 40000 apart on that line,
//   a pair the writer turns into the same long line again;
// - what the layouts do not hold (memory-only members, a symbol's kind,
//   a dimension's textB and text ratios) is 0, a symbol's area -1.0.
//
// Two stored codes carry two layouts each; the reader tells them apart so:
// - 200: a byte block (written from 202) has a head whose bytes 4 and 5 are
//   1 and 0 and whose bytes 10 to 13 are 0, and a u32 length at 14 that the
//   stream can still hold. Such a record is read as a byte block when its
//   check byte at 18 + length holds; when it does not and the block would be
//   shorter than 290 bytes, the record is tried as an object frame (290
//   bytes, no head, check byte at 289). Anything else is an object frame.
//   A frame looks like that only when the middle bytes of its first
//   coordinate are 1 and 0 and its second coordinate is 0.0 or nearly so;
//   it is then misread only if the block's check byte agrees by chance.
// - 12: the dimension with its text (written from 13) holds the double 0.4
//   at 120, an embedded text head (type 10, bytes 4 and 5 1 and 0) at
//   192 + 16n and 32 zero bytes before its check byte; without the 0.4 it
//   is the dimension without text. A 0.4 with the rest broken is an error.
//   (In the layout without text those bytes are isoFlip, a flag that would
//   have to be 154, and seven bytes of the reference point's x.)
//
// Every record's check byte is verified. Nothing is read past a record's
// end and no buffer is sized from a count before the stream has shown that
// it holds that many bytes.

#include "fileformats/kvfile/DataApl.h"
#include "fileformats/kvfile/DataInfo.h"
#include "fileformats/kvfile/Entity.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CPageStream;

class CPdnRecordReader {
public:
    static constexpr int kInfoBlockSize = 1024;

    // Decodes a page information block into the two page structures, the
    // inverse of CFileRW::ZumenInfoWSet as far as the block goes. Fields the
    // block does not hold come back 0; dates come back as "yy/mm/dd" of the
    // local day of their time values.
    static void InfoBlockRSet(const BYTE* block, DataInfo& info, DataApl& apl);

    // Reads count stored records from the stream, which stands right after
    // the page information block, into a new list. read is the number of
    // records in the list (a long line gives two). 1 on success; on failure
    // 0, nothing is returned (head and tail null, read 0) and LastError()
    // names the record, its type and what did not hold.
    int ReadRecords(CPageStream& stream, unsigned count, entity*& head, entity*& tail, DWORD& read);

    const CString& LastError() const { return m_LastError; }

private:
    CString m_LastError;
};
