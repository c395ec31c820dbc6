/*
 * Builds a linked list of page records for the area and cut tests, one figure per call. The
 * helpers all go through Add, which makes the record, sets its layer and appends it, so list order
 * is call order and count stays in step with the chain. Pointers handed back still belong to the
 * list; a test may change their fields or hang buffers on them until the destructor frees the
 * chain.
 */
#pragma once
// Page records made by a test, in the form Flatten gives them, freed with
// everything they own.

#include "fileformats/kvfile/Entity.h"
#include "fileformats/kvfile/RecordList.h"

#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

struct AreaRecords {
    entity* head = nullptr;
    entity* tail = nullptr;
    DWORD count = 0;

    AreaRecords() = default;
    // Two holders of one chain would free it twice.
    AreaRecords(const AreaRecords&) = delete;
    AreaRecords& operator=(const AreaRecords&) = delete;
    ~AreaRecords() { FreeRecordList(head); }

    template <class T>
    T* Add(WORD type)
    {
        // The cast is unchecked: T must be the struct that NewRecord makes for this type.
        auto* r = static_cast<T*>(NewRecord(type));
        r->layer = 3;
        AppendToList(head, tail, count, r);
        return r;
    }
    LineRecord* Point(WORD type, double x, double y)
    {
        auto* r = Add<LineRecord>(type);
        r->x = x;
        r->y = y;
        return r;
    }
    // A run of segments through the points.
    void Run(std::initializer_list<std::pair<double, double>> points)
    {
        bool first = true;
        for (const auto& p : points) {
            // A segment holds only its end; its start is the point of the record before it.
            Point(first ? kRecPenMove : kRecLine, p.first, p.second);
            first = false;
        }
    }
    void Box(double x1, double y1, double x2, double y2)
    {
        Run({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
    }
    CircleRecord* Circle(double x, double y, double r)
    {
        auto* c = Add<CircleRecord>(kRecCircle);
        c->x = x;
        c->y = y;
        c->radius = r;
        return c;
    }
    ArcRecord* Arc(double x, double y, double r, double start, double sweep)
    {
        auto* a = Add<ArcRecord>(kRecArc);
        a->x = x;
        a->y = y;
        a->radius = r;
        a->startAngle = start;
        a->sweepAngle = sweep;
        return a;
    }
    // A polyline (first point apart) or a paint (every point in the array).
    PolylineRecord* Poly(WORD type, std::vector<double> xy)
    {
        auto* p = Add<PolylineRecord>(type);
        p->x = xy[0];
        p->y = xy[1];
        // A polyline of four points stores three in the array (8 numbers, skip 2, n = 3); a paint
        // of three points stores all three and repeats the first in x and y.
        const std::size_t skip = type == kRecPaint ? 0 : 2;
        const std::size_t n = (xy.size() - skip) / 2;
        p->points = new double[2 * n];
        std::memcpy(p->points, xy.data() + skip, 2 * n * sizeof(double));
        p->pointCount = static_cast<short>(n);
        return p;
    }
    TextRecord* Text(double x, double y, const wchar_t* text)
    {
        auto* t = Add<TextRecord>(kRecText);
        t->x = x;
        t->y = y;
        t->height = 10;
        t->textWidthRatio = 1.0;
        t->textLength = static_cast<int>(std::wcslen(text));
        t->text = new wchar_t[t->textLength + 1];
        std::wmemcpy(t->text, text, t->textLength + 1);
        return t;
    }
    SymbolRecord* Symbol(double x, double y, const char* name)
    {
        auto* s = Add<SymbolRecord>(kRecSymbol);
        s->x = x;
        s->y = y;
        s->nameLength = static_cast<int>(std::strlen(name));
        // Allocated with malloc, unlike the new[] buffers here, so it must be released with free.
        s->name = static_cast<char*>(std::malloc(s->nameLength + 1));
        std::memcpy(s->name, name, s->nameLength + 1);
        s->entryCount = 2;
        s->entries = new std::uint32_t[2]{7, 9};
        return s;
    }
};
