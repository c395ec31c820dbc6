#pragma once
// Operand lists of PLC function-block symbols: on a drawing for a PLC of the
// function-block classes '#' and '$', a function-block symbol is drawn with
// the numbered list of its operands below it.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <functional>
#include <vector>

class CDC;
class CEntityRenderer;
class CSymbol;
class CText;
class CPageInfo;

// The function block of one symbol: kind 0, 7 or 27, operand count, size
// code.
struct KvFunctionBlock {
    int kind = 0;
    int count = 0;
    int sizeCode = 0;
};

// One text of the list, where its lower-left corner stands.
struct KvOperandItem {
    CString text;
    CDoublePoint point;
};

// Fills kind and count from the function-block head above the symbol.
using KvFunctionBlockHeadFinder = std::function<BOOL(CSymbol&, KvFunctionBlock&)>;
// Draws one text of the list through the renderer's text drawer with the
// symbol's placement.
using KvOperandTextDrawer = std::function<void(CDC*, CText&)>;

class COperandList {
public:
    // The symbol's own operand text ("*fo") and function block ("*cf" and
    // the "*fs" that follow). Every symbol starts from an empty block, so no
    // symbol is drawn with another one's kind or count. FALSE without "*fo".
    static BOOL ScanAttributes(const CSymbol& symbol, CString& operands, KvFunctionBlock& block);
    // The label and value texts of the list for the operand text split at
    // '&', at most count items, rows wrapping at rightLimit.
    static std::vector<KvOperandItem> Layout(const CString& operands, const KvFunctionBlock& block,
                                             const CDoublePoint& symbolPoint, double rightLimit);
    // Column width of the block's values.
    static int ColumnWidth(const KvFunctionBlock& block);
    // Where the rows wrap: the page's circuit grid's right end less a column.
    static double RightLimit(const CPageInfo& page, const KvFunctionBlock& block);
    // The whole list of one symbol, drawn while the renderer's symbol being
    // drawn is cleared. plcClass: the class of the document's PLC; only the
    // renderer of a view on a drawing draws.
    static void DrawOperandList(CEntityRenderer& r, CDC* dc, CSymbol* symbol, int plcClass,
                                const KvFunctionBlockHeadFinder& findHead, const KvOperandTextDrawer& draw);
};
