#pragma once
// Which string a text shows: a symbol attribute text its attribute's value
// (terminal numbers, page number, references, contact comments ...), a
// format text its expanded title-block keyword, any other text its own
// string. What only the document or the view knows comes through
// CTextResolveSource, installed by the program; the default knows nothing,
// so attribute texts fall back to their code rules and keywords stay as
// they are.

#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"
#include "uitools/StringEx.h"

#include <vector>

class CDC;
class CEntityRenderer;
class CSymbol;
class CText;
class CMapStringToOb;

// What one resolution found; local to one text drawing.
struct KvTextResolution {
    CStringEx text;                 // the string to show
    int fontSlot = 0;               // older files: 1 default font, 2..5 header fonts
    int secondFontSlot = -1;        // current files: header font slot, -1 none
    int bReference = 0;             // the text shows cross-reference positions
    int bContactComment = 0;
    double emptyLineFactor = 1.0;   // pitch factor of a contact comment's empty lines
    int bDeviceNamePrefix = 0;
    CString beforePrefix;           // the value before the page's device-name prefix
    int attributeNumber = -1;
    int editMark = 0;               // 0 none, 1 shown, 2 erased
    int bExpanded = 0;              // a resolved attribute value or an expanded keyword
    int lineFactor = 0;             // line factor override for this pass (0: the text's own)
};

// What resolution and the text drawers ask of the document and the view.
class CTextResolveSource {
public:
    virtual ~CTextResolveSource() = default;
    // The drawing was read from an older file version.
    virtual BOOL IsOldVersion() { return FALSE; }
    // The document's comment-font option: comments take header fonts.
    virtual BOOL IsCommentFontOn() { return FALSE; }
    // Face and character set of header font slot (1..5); FALSE when unknown.
    virtual BOOL GetHeaderFont(int /*slot*/, CString& /*face*/, BYTE& /*charSet*/) { return FALSE; }
    // Whether the main frame knows a vertical ("@") face.
    virtual BOOL IsFaceInstalled(const CString& /*face*/) { return FALSE; }
    // The active drawing aligns bottom-aligned texts by their top.
    virtual BOOL IsBottomAligned() { return FALSE; }
    // Zero-padding width of page numbers.
    virtual int GetPageNumberWidth() { return 0; }
    // A signature or design-change keyword of the drawing's sign file, then
    // the view's title-block keyword; TRUE with the value when the text was
    // one. A sign keyword may draw its sign symbol at the text through the
    // renderer (dc null: nothing is drawn, as in a rubber band).
    virtual BOOL ExpandSignCode(CEntityRenderer& /*renderer*/, CDC* /*dc*/, CText& /*text*/, CString& /*value*/)
    {
        return FALSE;
    }
    virtual BOOL ExpandKeyword(const CString& /*text*/, CString& /*value*/) { return FALSE; }
    // The document's prefix rules applied to an attribute value of code
    // (device prefix character, I/O prefix, PLC line breaks), for the
    // renderer's document and page.
    virtual void AdjustAttributeValue(CEntityRenderer& /*renderer*/, CSymbol& /*symbol*/, const CString& /*code*/,
                                      CString& /*value*/)
    {
    }
    // The device-name prefix of the renderer's page; empty when it has none.
    virtual CString GetDeviceNamePrefix(CEntityRenderer& /*renderer*/) { return CString(); }
    // Terminal text of the symbol for "*TA" / "*TB" and the counter value,
    // as the renderer's document and page know it.
    virtual CString GetTerminalText(CEntityRenderer& /*renderer*/, CSymbol& /*symbol*/, const wchar_t* /*code*/,
                                    int /*counter*/)
    {
        return CString();
    }
    // Device reference ("*DE") of the symbol.
    virtual CString GetDeviceReference(CSymbol& /*symbol*/, int /*page*/) { return CString(); }
    // The symbol's I/O reference: its code ("*IS" or "*ID"), key and text;
    // FALSE when it has no key.
    virtual BOOL GetIoReferenceKey(CSymbol& /*symbol*/, CString& /*code*/, CString& /*key*/, CString& /*text*/)
    {
        return FALSE;
    }
    // The document's reference method (0 plain, 1 ordered, 3 sequential; any
    // other value paired).
    virtual int GetReferenceMethod() { return 0; }
    // The From (from TRUE) or To text of a reference by method, for the page
    // half (1 left, 2 right, 0 a page of one
    // column) and page number of the symbol.
    virtual CString GetReferenceText(int /*method*/, BOOL /*from*/, const CString& /*key*/, const CString& /*text*/,
                                     int /*half*/, int /*page*/)
    {
        return CString();
    }
    // The same, knowing the symbol's insertion point (the listed method
    // finds the symbol's own entry by it).
    virtual CString GetReferenceTextAt(int method, BOOL from, const CString& key, const CString& text, int half,
                                       int page, const CDoublePoint& /*origin*/)
    {
        return GetReferenceText(method, from, key, text, half, page);
    }
    // Comment, coil number and PLC address of the contact's device.
    virtual BOOL GetContactComment(CSymbol& /*symbol*/, CString& /*comment*/, CString& /*coil*/, CString& /*plc*/)
    {
        return FALSE;
    }
    // Comment of the symbol's n-th "*fs" field (from 0).
    virtual CString GetFieldComment(CSymbol& /*symbol*/, int /*index*/) { return CString(); }
    // A reference text's layout of the symbol: at most maxLines lines, and
    // perColumn lines a column (0: no limit).
    virtual void GetReferenceLayout(CSymbol& /*symbol*/, int& maxLines, int& perColumn)
    {
        maxLines = perColumn = 0;
    }
    // The document's option map; null when it has none.
    virtual const CMapStringToOb* GetOptionMap() { return nullptr; }
};

// The source of the running program; the default answers nothing.
CTextResolveSource& KvTextResolveSource();
// Installs the program's source (null puts the default back).
void KvSetTextResolveSource(CTextResolveSource* source);

// The first character's angle of a full-circle circum string of n
// characters at step 2 pi / n, before the start angle is added.
double KvCircumFirstAngle(int n, double step);
// The lines of a reference text kept and cut into columns: at most maxLines
// lines (0: all), perColumn lines a column (0: one column). Each entry is the
// line count of one column.
std::vector<int> KvSplitTextColumns(int lines, int maxLines, int perColumn);
