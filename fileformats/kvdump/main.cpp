// kvdump: shows what a first-family drawing holds, for a person looking into
// a file: its header, its present pages with their page blocks, and each
// page's records, one line each in a fixed text form.
//
//   kvdump <drawing> [page]
//
// Uses only the file library's public interface.

#include "fileformats/kvfile/DLL_FileRw.h"
#include "fileformats/kvfile/RecordList.h"
#include "fileformats/kvfile/RecordNumbers.h"
#include "platform/core/CodePage.h"
#include "platform/core/files/File.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Reads a drawing through CDLL_FileRw and prints it as UTF-8 text. main checks the tag, reads the
// header, then takes the pages one at a time: read the page block, print it, print the record
// list, free the list. PrintList and PrintRecord call each other, so groups inside groups come out
// indented below their parent. The small functions at the top turn wide text, numbers and point
// arrays into strings and do not print.
std::string U8(const wchar_t* text)
{
    return text ? WideToUtf8(text) : std::string();
}

// Puts the text in quotes and escapes it so that a record stays on one line: a quote or backslash
// gets a backslash in front, and a line feed becomes \x0A. A null text gives an empty pair of
// quotes.
std::string Quoted(const wchar_t* text)
{
    std::string out = "\"";
    for (char c : U8(text)) {
        if (c == '"' || c == '\\')
            out += '\\';
        // The cast matters where char is signed: UTF-8 bytes above 127 would be negative there,
        // count as below 32 and be escaped by mistake.
        if (static_cast<unsigned char>(c) < 32) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(c));
            out += escaped;
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Ten significant digits without trailing zeros, so 2.50 prints as 2.5. Very large or small values
// take the exponent form, which keeps the text far below the buffer's size.
std::string Num(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

std::string Whole(double value)
{
    return std::to_string(PlacedItemWholeNumber(value));
}

// The count is in points, so the array must hold twice as many doubles: 1, 2, 3.5, 4 with count 2
// gives [(1,2) (3.5,4)]. A null array prints as [] whatever the count.
std::string Points(const double* points, long count)
{
    std::string out = "[";
    for (long i = 0; points && i < count; ++i) {
        if (i)
            out += " ";
        // Piece by piece: the release compiler warns wrongly on "(" + temporary.
        out += '(';
        out += Num(points[2 * i]);
        out += ',';
        out += Num(points[2 * i + 1]);
        out += ')';
    }
    return out + "]";
}

// Shared by plain texts and by the texts held inside dimensions and raised marks. The record must
// not be null; those two callers test their pointer first.
std::string TextFields(const TextRecord* t)
{
    return "at=(" + Num(t->x) + "," + Num(t->y) + ") height=" + std::to_string(t->height) +
           " angle=" + std::to_string(t->angle) + " mode=" + std::to_string(t->textMode) +
           " frame=" + std::to_string(t->textFrame) + " slant=" + std::to_string(t->textSlant) +
           " width=" + Num(t->textWidthRatio) + " pitch=" + Num(t->textPitchRatio) + " text=" + Quoted(t->text);
}

// Declared ahead because a group's record prints a list, and a list prints records.
void PrintRecord(const entity* r, int depth, int index);

// A list may end with a null pointer or with the library's ListHeadMark, and both must be tested
// before the record is read. The index starts at 0 in every list, so it gives a place within one
// group, not within the page.
void PrintList(const entity* head, int depth)
{
    int index = 0;
    for (const entity* r = head; r && r != ListHeadMark(); r = r->next)
        PrintRecord(r, depth, index++);
}

void PrintRecord(const entity* r, int depth, int index)
{
    // Each level is indented by two blanks; a page's own records start at depth 1.
    std::string line(static_cast<std::size_t>(2 * depth), ' ');
    line += "[" + std::to_string(index) + "] type=" + std::to_string(r->type) +
            " layer=" + std::to_string(r->layer) + " attr=" + std::to_string(r->attr) +
            " style=" + std::to_string(r->style) + " extra=" + std::to_string(r->extra[0]) + "," +
            std::to_string(r->extra[1]) + "," + std::to_string(r->extra[2]) + "," + std::to_string(r->extra[3]) + " ";
    // Remembered here and used after the line is printed, so that a group's line comes before
    // those of its members.
    const entity* group = nullptr;
    // The type decides which record struct the pointer is cast to, so a case must match the struct
    // the library uses for that type. A type with no case still prints the common fields above.
    switch (r->type) {
    case kRecPenMove:
    case kRecLine: {
        const auto* l = static_cast<const LineRecord*>(r);
        line += "at=(" + Num(l->x) + "," + Num(l->y) + ") etc=" + std::to_string(l->lineEtc);
        break;
    }
    case kRecCircle: {
        const auto* c = static_cast<const CircleRecord*>(r);
        line += "centre=(" + Num(c->x) + "," + Num(c->y) + ") radius=" + Num(c->radius);
        break;
    }
    case kRecArc: {
        const auto* a = static_cast<const ArcRecord*>(r);
        line += "centre=(" + Num(a->x) + "," + Num(a->y) + ") radius=" + Num(a->radius) + " start=" +
                Num(a->startAngle) + " sweep=" + Num(a->sweepAngle);
        break;
    }
    case kRecPolyline:
    case kRecPaint: {
        const auto* p = static_cast<const PolylineRecord*>(r);
        line += "at=(" + Num(p->x) + "," + Num(p->y) + ") points=" + Points(p->points, p->pointCount);
        break;
    }
    case kRecValuePair: {
        const auto* v = static_cast<const ValuePairRecord*>(r);
        line += "values=" + Num(v->values[0]) + "," + Num(v->values[1]);
        break;
    }
    case kRecText: line += TextFields(static_cast<const TextRecord*>(r)); break;
    case kRecCircularText: {
        const auto* t = static_cast<const CircularTextRecord*>(r);
        line += "at=(" + Num(t->x) + "," + Num(t->y) + ") height=" + std::to_string(t->height) +
                " text=" + Quoted(t->text);
        break;
    }
    case kRecDimension: {
        const auto* d = static_cast<const DimensionRecord*>(r);
        line += "kind=" + std::to_string(d->kind) + " scale=" + Num(d->scale) + " decimals=" +
                std::to_string(d->decimals) + " points=" + Points(d->points, d->pointCount) + " ends=" +
                std::to_string(d->endFlag1) + "," + std::to_string(d->endFlag2);
        // A dimension may have no text record, and then the line simply ends after the end flags.
        if (d->text)
            line += " value: " + TextFields(d->text);
        break;
    }
    case kRecSymbol: {
        const auto* s = static_cast<const SymbolRecord*>(r);
        // The name is stored as CP932 bytes with a separate length, unlike the wide texts of the
        // other records. It is therefore converted to wide text first and to UTF-8 after that.
        line += "at=(" + Num(s->x) + "," + Num(s->y) + ") name=\"" +
                U8(Cp932ToWide(std::string_view(s->name ? s->name : "", static_cast<std::size_t>(s->nameLength)))
                       .c_str()) +
                "\" kind=" + std::to_string(s->symbolKind) + " entries=" + std::to_string(s->entryCount);
        break;
    }
    case kRecPoint: {
        const auto* p = static_cast<const PointRecord*>(r);
        line += "at=(" + Num(p->x) + "," + Num(p->y) + ")";
        break;
    }
    case kRecTable: line += "text=" + Quoted(static_cast<const TableRecord*>(r)->stepName); break;
    case kRecPointList: {
        const auto* p = static_cast<const PointListRecord*>(r);
        line += "at=(" + Num(p->x) + "," + Num(p->y) + ") points=" + Points(p->points, p->pointCount);
        break;
    }
    case kRecLabelledValue: {
        const auto* v = static_cast<const LabelledValueRecord*>(r);
        line += "label=" + Quoted(v->label) + " text=" + Quoted(v->text);
        break;
    }
    case kRecMemo: {
        const auto* m = static_cast<const MemoRecord*>(r);
        line += "text=" + Quoted(m->text) + " strokes=" + std::to_string(m->strokeCount);
        break;
    }
    // Pattern and cross-state numbers by the same rule the program reads them with.
    case kRecPlacedItemA: {
        const auto* a = static_cast<const PlacedItemARecord*>(r);
        line += "pattern=" + std::to_string(a->number) + "," + Whole(a->value5) + " cross=" + Whole(a->values2[0]) +
                "," + Whole(a->values2[1]) + " text=" + Quoted(a->text);
        break;
    }
    case kRecPlacedItemB: {
        const auto* b = static_cast<const PlacedItemBRecord*>(r);
        line += "pattern=" + Whole(b->values3[0]) + "," + Whole(b->values3[1]) + "," + std::to_string(b->number) +
                " cross=" + Whole(b->values2[0]) + "," + Whole(b->values2[1]) + " text=" + Quoted(b->text);
        break;
    }
    case kRecGroup: {
        const auto* g = static_cast<const GroupRecord*>(r);
        line += "at=(" + Num(g->x) + "," + Num(g->y) + ") members=" + std::to_string(g->memberCount) +
                " flags=" + std::to_string(g->flags);
        group = r;
        break;
    }
    case kRecRaisedMark: {
        const auto* m = static_cast<const RaisedMarkRecord*>(r);
        if (m->text)
            line += "mark: " + TextFields(m->text);
        break;
    }
    case kRecObjectFrame: line += "text=" + Quoted(static_cast<const ObjectFrameRecord*>(r)->text); break;
    case kRecRectangle: {
        const auto* v = static_cast<const RectangleRecord*>(r)->values;
        line += "values=" + Num(v[0]) + "," + Num(v[1]) + "," + Num(v[2]) + "," + Num(v[3]);
        break;
    }
    case kRecByteBlock: line += "bytes=" + std::to_string(static_cast<const ByteBlockRecord*>(r)->byteCount); break;
    default: break;
    }
    std::printf("%s\n", line.c_str());
    // For a group at depth 1 the members and the "flag" headings are indented by four blanks and
    // the flag records by six.
    if (group) {
        const auto* g = static_cast<const GroupRecord*>(group);
        PrintList(g->memberHead, depth + 1);
        for (int bit = 0; bit < 4; ++bit) {
            // A slot may be empty, and then its heading is left out too. Each slot is printed as a
            // single record, so its index is 0 and its next pointer is not followed.
            if (g->flagRecords[bit]) {
                std::printf("%*sflag %d:\n", 2 * (depth + 1), "", bit);
                PrintRecord(g->flagRecords[bit], depth + 2, 0);
            }
        }
    }
}

void PrintHeader(const ZbnHeader& h)
{
    std::printf("header: tag=%s revision=%d name=%s second=%s created=%s updated=%s\n", U8(h.tag).c_str(),
                h.revision, Quoted(h.drawingName).c_str(), Quoted(h.secondName).c_str(), U8(h.createdDate).c_str(),
                U8(h.updatedDate).c_str());
    std::printf("container: pageTable=%d fat=%d data=%d highestPage=%d capacity=%d clusters=%d clusterLength=%d\n",
                h.pageTableOffset, h.fatOffset, h.dataOffset, h.highestPage, h.pageCapacity, h.clusterCount,
                h.clusterLength);
    for (int i = 0; i < kZbnInfoCount; ++i) {
        // An entry is shown if it has a name or a text; a key alone does not bring it out.
        if (h.infoName[i][0] || h.infoText[i][0])
            std::printf("info %d: key=%s name=%s text=%s\n", i, Quoted(h.infoKey[i]).c_str(),
                        Quoted(h.infoName[i]).c_str(), Quoted(h.infoText[i]).c_str());
    }
    // Only the value 1 counts as authenticated here; for other values the code and the id are not
    // printed.
    if (h.authenticated == 1)
        std::printf("seal: code=%s id=%s\n", U8(h.authenticationCode).c_str(), U8(h.authenticationId).c_str());
}

// The two dates come from the DataApl block and everything else from DataInfo. The record count is
// the stored one, not a count of the list printed below it.
void PrintPageBlock(int page, const DataInfo& info, const DataApl& apl)
{
    std::printf("page %d: records=%u memo=%d text=%s code=%s paper=%d grid=%dx%d pitch=%d,%d origin=%d,%d "
                "layout=%d date=%s updated=%s\n",
                page, info.recordCount, info.memoFlag, Quoted(info.pageText1).c_str(), Quoted(info.pageCode).c_str(),
                info.paperKind, info.gridValue1, info.gridValue2, info.columnPitch, info.rowPitch, info.originX,
                info.originY, info.layoutCode, U8(apl.pageDate).c_str(), U8(apl.pageUpdatedDate).c_str());
}

}  // namespace

// Returns 2 for a wrong number of arguments, 1 if the file or any page cannot be read, and 0
// otherwise.
int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: kvdump <drawing> [page]\n");
        return 2;
    }
    const std::wstring path = Utf8ToWide(argv[1]);
    // 0 stands for all pages. atoi also gives 0 for text that is not a number, so such an argument
    // prints the whole drawing.
    const int only = argc == 3 ? std::atoi(argv[2]) : 0;
    CFile file;
    // Sharing is not denied, so the dump does not lock out another program that uses the drawing.
    if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) {
        std::fprintf(stderr, "kvdump: %s cannot be opened\n", argv[1]);
        return 1;
    }
    // The fifth byte stays zero and ends the four that are read. A file shorter than four bytes
    // fails the first test, so its tag is not looked at.
    char tag[5] = {};
    if (file.Read(tag, 4) != 4 || CDLL_FileRw::IsKorvaneData(tag) != 1) {
        std::fprintf(stderr, "kvdump: %s is not a drawing of the first family\n", argv[1]);
        return 1;
    }
    CDLL_FileRw rw;
    ZbnHeader header{};
    if (!rw.OpendZumenHeaderRead(file, &header)) {
        std::fprintf(stderr, "kvdump: %s: %s\n", argv[1], U8(rw.FileError).c_str());
        return 1;
    }
    std::printf("file: %s\n", argv[1]);
    PrintHeader(header);
    int failures = 0;
    // The loop goes over the whole capacity of the page table, because pages may be missing in
    // between. A negative start marks a page that is not present, and it is passed over without a
    // message.
    for (int page = 1; page <= header.pageCapacity; ++page) {
        if ((only && page != only) || rw.GetStartFat(file, page) < 0)
            continue;
        DataInfo info{};
        DataApl apl{};
        if (!rw.OpendZbnDataRead(file, page, &info, &apl)) {
            // Printed among the pages on standard output, unlike the errors that end the program.
            // The remaining pages are still tried, and the count turns the exit code into 1.
            std::printf("page %d: cannot be read: %s\n", page, U8(rw.FileError).c_str());
            ++failures;
            continue;
        }
        PrintPageBlock(page, info, apl);
        // Only a warning: the records are printed all the same and the exit code does not change.
        if (rw.CheckSumMismatch)
            std::printf("  warning: the check byte does not match the page\n");
        entity* head = rw.RecordHead;
        PrintList(head, 1);
        // The list has to be freed here, once per page and after printing, because rw is used
        // again for the next page. No record pointer may be kept beyond this point.
        FreeRecordList(head);
    }
    return failures ? 1 : 0;
}
