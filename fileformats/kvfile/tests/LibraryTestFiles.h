#pragma once
// Headers and small record lists for the library-file tests.

#include "DrawingTestFiles.h"
#include "fileformats/kvfile/DrawingFile.h"
#include "platform/core/files/File.h"

#include <numeric>

inline SymbolHeader NewSymbolFileHeader(const wchar_t* tag = L"#SMB", short clusterLength = 1024)
{
    SymbolHeader h{};
    SetFixed(h.tag, tag);
    h.revision = 3;
    h.indexOffset = 64;
    h.fatOffset = 30064;
    h.dataOffset = 90064;
    h.capacity = 9999;
    h.clusterCount = 30000;
    h.clusterLength = clusterLength;
    return h;
}

// A pen move, a line, a circle and a text.
inline void AddSampleRecords(TestList& list, const wchar_t* text = L"制御")
{
    auto* move = list.Add<LineRecord>(kRecPenMove);
    move->x = 10;
    move->y = 20;
    auto* line = list.Add<LineRecord>(kRecLine);
    line->x = 30;
    line->y = 40;
    list.Add<CircleRecord>(kRecCircle)->radius = 5;
    auto* t = list.Add<TextRecord>(kRecText);
    t->height = 25;
    t->text = NewText(text);
    t->textLength = static_cast<int>(wcslen(text));
}

// The record types of a list, in order.
inline std::vector<int> TypesOf(const entity* head)
{
    std::vector<int> types;
    for (const entity* r = head; r; r = r->next)
        types.push_back(r->type);
    return types;
}

inline BYTE SumOf(const std::vector<BYTE>& bytes, std::size_t from, std::size_t to)
{
    BYTE sum = 0;
    for (std::size_t i = from; i < to; ++i)
        sum = static_cast<BYTE>(sum + bytes[i]);
    return sum;
}

// Frees the list the last read handed out.
struct TakenList {
    CDLL_FileRw& rw;
    ~TakenList() { FreeRecordList(rw.RecordHead); }
};
