#pragma once
// The writer of the second drawing-file family: the installation's default
// text font and layer colours, the record encoder of a page and the
// action-chart generator that turns chart records into drawing primitives.
//
// Records are encoded at a cursor into the object's page buffer, which
// grows as needed. Every encoder reads the caller's record and never changes
// it: repairs (a layer out of range) and the stored forms (type codes, text
// positions) are made on the values being written.

#include "fileformats/kvfile/Entity.h"
#include "platform/core/String.h"

#include <string>
#include <vector>

// A step of an action chart is stored in the record of type 30; the chart
// reads its members under these names.
using action = TableRecord;

class CFileRW {
public:
    CFileRW();
    virtual ~CFileRW();

    // The installation INI and its layer and product INIs. The installation
    // INI lives in the program folder; a light installation has its own.
    static constexpr const wchar_t* kInstallIni = L"ZUDodo40.INI";
    static constexpr const wchar_t* kLightInstallIni = L"ZUDodoLt.INI";
    static constexpr const wchar_t* kProductIni = L"korvane\\korvane.ini";
    static constexpr const wchar_t* kLayerIni = L"korvane\\layer.ini";
    static constexpr const wchar_t* kLightProductIni = L"korvanelt\\korvane.ini";
    static constexpr const wchar_t* kLightLayerIni = L"korvanelt\\layer.ini";
    static constexpr const wchar_t* kDefaultFace = L"ＭＳ 明朝";

    // Default font and layer colours.
    void DefaultFontSet();
    // name must hold 30 characters.
    void GetFontInfo(wchar_t* name, char& charSet);
    void LayerColorSet();
    unsigned long GetColorFromLayer(unsigned index) const;
    const CString& DefaultFaceName() const { return m_FaceName; }
    BYTE DefaultCharSet() const { return m_CharSet; }

    // Record encoding. DataBufSet answers 1 when the record was written (or
    // is one that writes nothing), 0 when it is refused; LastError() then
    // names the record.
    int DataBufSet(entity* record, int& p, int check);
    void CommonDataSet(entity* record, int& p);
    void DataAid(simple* record);
    unsigned char GetDataSumcheck(const unsigned char* data, int length) const;
    unsigned char LayerDataSet(unsigned layer) const;
    void ExtraDataSet(simple* record, unsigned char* buffer, int n);
    unsigned char LstandEtcDataSet(short style, short etc) const;
    // The long line that replaces a pen move and its far segment.
    void LongLineDataSet(const simple& head, double x, double y, double angle, int& p);
    // Encodes a page's records in list order, each with its check byte: a
    // pen move followed by a segment more than 39990 away is written as one
    // long line, a text without text is left out, a byte block is written
    // whole. Stops at the first refused record and answers 0; the list is
    // not changed.
    int DataListSet(entity* head, int& p);

    // Action charts.
    void ActionDraw(entity* record, int& p);
    void ActionDraw_CONTSTART(action* a, int& p);
    void ActionDraw_AUTOSTART(action* a, int& p);
    void ActionDraw_MANUSTART(action* a, int& p);
    void ActionDraw_SUBSTART(action* a, int& p);
    void ActionDraw_REFSTART(action* a, int& p);
    void ActionDraw_POPULAR(action* a, int& p);
    void ActionDraw_BRUNCHBASE(action* a, int& p);
    void ActionDraw_BRUNCHMID(action* a, int& p);
    void ActionDraw_BRUNCH(action* a, int& p);
    void ActionDraw_WAIT(action* a, int& p);
    void ActionDraw_LOOPSTART(action* a, int& p);
    void ActionDraw_LOOPEND(action* a, int& p);
    void ActionDraw_END(action* a, int& p);
    void ActionLineDraw(action* a, int& p);
    void ConditionMarkDraw(action* a, int& p);
    void DrawLine(const double* a, const double* b, int style, int& p);
    void SetLineData(const double* b, int style, int& p);
    void DrawCircle(const double* centre, double radius, int fill, int& p);
    void DrawFillPolygon(const double* points, int count, int& p);
    void DrawStrings(const wchar_t* text, const double* pos, int height, int alignment, int& p);
    void DrawContMark(const double* tip, int& p);
    void DrawBeak(const double* tip, int bodyLength, int height, int tipLength, int& p);
    void DrawRightArrow(const double* tip, int length, int halfWidth, int& p);
    // Sign lists of a step, cycle comments and cycle lines.
    void ActionAllSignDraw(action* a, int& p);
    void CycleCommentDraw(entity* record, int& p);
    void CycleLineDraw(entity* record, int& p);

    // The encoded bytes and the count of records written to them.
    const std::vector<BYTE>& Buffer() const { return m_Buffer; }
    void ResetBuffer();
    int WrittenCount() const { return m_WrittenCount; }
    const CString& LastError() const { return m_LastError; }

    // Chart settings, set by the caller before a page with a chart is written.
    int StepRadius = 0;
    int ArrowLength = 0;
    int ArrowHalfWidth = 0;
    int Unused1 = 0;
    int DoubleArrowLength = 0;
    int DoubleArrowHalfWidth = 0;
    int CommentTickLow = 0;
    int CommentTickHigh = 0;
    int WaitTextHeight = 0;
    int SignTextHeight = 0;
    int Unused2 = 0;
    int LinkLineLength = 0;
    int SideLineLength = 0;
    int LinkMarkSize = 0;
    int LinkMarkTip = 0;
    int BranchOffset = 0;
    int NameTextOffset = 0;
    int NameTextHeight = 0;
    int StepGap = 0;

private:
    bool FindIniFiles(CString& productIni, CString& layerIni) const;
    BYTE* Reserve(int p, int n);
    void PutHead(int& p, int type, int style, int attr, unsigned layer);
    void PutZeros(int& p, int n);
    void PutByte(int& p, int value);
    void PutU16(int& p, int value);
    void PutU32(int& p, std::uint32_t value);
    void PutDouble(int& p, double value);
    void PutPoints(int& p, const double* points, int count);
    void PutUtf16(int& p, const std::u16string& units);
    void PutFixedUtf16(int& p, const std::wstring& text, int width);
    void PutCheck(int start, int& p);
    void EncodeText(const TextRecord& t, unsigned layer, int& p);
    int Refuse(const entity* record, const wchar_t* why);
    void DownLine(const action* a, int& p);
    void SideLine(const action* a, int& p);
    void DrawSquare(const action* a, int& p);
    void DrawLinkNumber(const action* a, double x, double y, int& p);
    void SetChartHead(const entity* record);
    // Checks what a chart record points to before anything of it is drawn.
    int CheckChartRecord(const entity* record);

    CString m_FaceName;
    BYTE m_CharSet = 0;
    unsigned long m_LayerColor[256] = {};
    std::vector<BYTE> m_Buffer;
    int m_WrittenCount = 0;
    CString m_LastError;
    // The chart record being drawn: its head and the last point of a run.
    simple m_ChartHead = {};
    double m_LastPoint[2] = {0.0, 0.0};
};
