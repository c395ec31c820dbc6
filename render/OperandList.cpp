/*
 * Turns a symbol's attributes into a numbered operand list and draws it text by text.
 * DrawOperandList runs the steps in order: ScanAttributes reads the operand text and block, the
 * head finder may fill in a missing kind or count, Layout places labels and values, and the drawer
 * paints them. The block carries the kind, count and size code between the steps, and these also
 * choose the number format and column width.
 */
#include "render/OperandList.h"

#include "common/DelimitedText.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Symbol.h"
#include "outside/entcore/Text.h"
#include "outside/flatten/PageInfo.h"
#include "platform/core/WideCrt.h"
#include "render/EntityRenderer.h"

#include <climits>

namespace {

struct OperandFormats {
    const wchar_t* positive;
    const wchar_t* negative;
};

// The positive formats lead with a blank where the negative ones have the minus sign, so both take
// the same number of characters: for kind 7, 5 gives " 0005" and -5 gives "-0005".
OperandFormats FormatsOf(const KvFunctionBlock& block)
{
    if (block.kind == 7)
        return {L" %04d", L"-%04d"};
    if (block.sizeCode == 4)
        return {L" %08d", L"-%08d"};
    return {L" %05d", L"-%05d"};
}

}  // namespace

BOOL COperandList::ScanAttributes(const CSymbol& symbol, CString& operands, KvFunctionBlock& block)
{
    operands.Empty();
    // Each symbol starts from nothing: values carried over from the symbol
    // painted before would make a symbol's list depend on paint order (a
    // partial repaint draws it after another symbol than a full one does).
    block = KvFunctionBlock();
    int fsSeen = 0;
    for (POSITION pos = symbol.m_AttList.GetHeadPosition(); pos;) {
        const auto* att = static_cast<const CSymAttText*>(symbol.m_AttList.GetNext(pos));
        const CString code = att->m_Code;
        // The scan stops here, so only a "*cf" or "*fs" standing before "*fo" in the list counts.
        if (code == L"*fo") {
            operands = att->m_Value;
            return TRUE;
        }
        if (code == L"*cf") {
            block.count = 0;
            fsSeen = 0;
            const CString value = att->m_Value;
            block.kind = value == L"SUB7" ? 7 : value == L"SUB27" ? 27 : 0;
        } else if (code == L"*fs" && block.count == 0) {
            // For kind 7 the first "*fs" is the count; for kind 27 the first is the size code and
            // the second the count. SUB27 followed by 4 and 10 gives size code 4 and count 10.
            // Once the count is not zero, later "*fs" values are passed over.
            const int n = _wtoi(att->m_Value);
            if (fsSeen == 0) {
                if (block.kind == 7)
                    block.count = n;
                else if (block.kind == 27)
                    block.sizeCode = n;
            } else if (fsSeen == 1 && block.kind == 27) {
                block.count = n;
            }
            ++fsSeen;
        }
    }
    return FALSE;
}

int COperandList::ColumnWidth(const KvFunctionBlock& block)
{
    if (block.kind == 7)
        return 130;
    return block.sizeCode == 4 ? 210 : 150;
}

double COperandList::RightLimit(const CPageInfo& page, const KvFunctionBlock& block)
{
    return static_cast<double>(page.columnPitch) * page.columnCount + page.gridOriginX - ColumnWidth(block);
}

std::vector<KvOperandItem> COperandList::Layout(const CString& operands, const KvFunctionBlock& block,
                                                const CDoublePoint& symbolPoint, double rightLimit)
{
    std::vector<KvOperandItem> items;
    CStringList parts;
    SplitTextByChar(operands, L'&', parts);
    const int width = ColumnWidth(block);
    const OperandFormats formats = FormatsOf(block);
    CDoublePoint anchor(symbolPoint.x, symbolPoint.y - 100);
    bool rowStart = true;
    int k = 0;
    // Ends at the shorter of the operand text and the count. The index k also numbers the rows, so
    // a label shows the zero-based index of its row's first value.
    for (POSITION pos = parts.GetHeadPosition(); pos && k < block.count; ++k) {
        const CString part = parts.GetNext(pos);
        if (rowStart) {
            CString label;
            label.Format(L"%03d:", k);
            items.push_back({label, anchor});
            anchor.x += 100;
            rowStart = false;
        }
        const int value = _wtoi(part);
        CString text;
        // The format supplies the minus sign, so the value is negated first. INT_MIN has no
        // positive counterpart in an int and is shown with the digits of INT_MAX.
        if (value < 0)
            text.Format(formats.negative, value == INT_MIN ? INT_MAX : -value);
        else
            text.Format(formats.positive, value);
        items.push_back({text, anchor});
        anchor.x += width;
        // Tested after placing a value, so a row holds at least one. With width 130, symbol x 0
        // and limit 600, values stand at 100, 230, 360 and 490; the anchor is then 620, 620 + 100
        // reaches the limit, and the next row starts with "004:".
        if (anchor.x + width - 30 >= rightLimit) {
            anchor.x = symbolPoint.x;
            anchor.y -= 40;
            rowStart = true;
        }
    }
    return items;
}

void COperandList::DrawOperandList(CEntityRenderer& r, CDC* dc, CSymbol* symbol, int plcClass,
                                   const KvFunctionBlockHeadFinder& findHead, const KvOperandTextDrawer& draw)
{
    if (!symbol || !r.m_pView || r.m_nDocumentKind != 1 || (plcClass != '#' && plcClass != '$') || !draw)
        return;
    CString operands;
    KvFunctionBlock block;
    if (!ScanAttributes(*symbol, operands, block))
        return;
    // The head is asked only when the symbol's own attributes left the kind or count at zero; the
    // block is checked again below because the finder may not fill it.
    if ((block.kind == 0 || block.count == 0) && findHead)
        findHead(*symbol, block);
    if (block.kind == 0 || block.count <= 0 || !r.m_pPageInfo)
        return;
    const auto items = Layout(operands, block, symbol->m_ptOrigin, RightLimit(*r.m_pPageInfo, block));
    CSymbol* drawing = r.m_pSymbol;
    r.m_pSymbol = nullptr;
    for (const KvOperandItem& item : items) {
        // The text lives for one pass of the loop, so the drawer must not keep its address.
        CText text;
        text.m_bVertical = 0;
        text.m_nPosiH = 1;
        text.m_nPosiV = 2;
        text.m_nLayer = symbol->m_nLayer;
        text.m_dHeight = 40.0;
        text.m_dWratio = 1.0;
        text.m_dPitch = 0.0;
        text.m_dAngle = 0.0;
        text.m_Color = symbol->m_Color;
        text.SetText(item.text);
        text.m_ptOrigin = item.point;
        draw(dc, text);
    }
    r.m_pSymbol = drawing;
}
