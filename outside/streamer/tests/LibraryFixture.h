#pragma once
// Shared by the library-file tests: a scratch folder, file bytes, and a
// small figure (a pen move, a line and a circle) that every family holds.
#include "outside/entcore/Circle.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace library_fixture {

using Scratch = KvScratchFolder;

inline void DeleteAll(CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos)
        delete static_cast<CEntity*>(list.GetNext(pos));
    list.RemoveAll();
}

// In one read: a byte at a time through a stream iterator was most of the
// time of the tests that read a file after every written byte.
inline std::vector<BYTE> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : 0;
    std::vector<BYTE> bytes(size > 0 ? static_cast<size_t>(size) : 0);
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

inline void PutBytes(const std::string& path, const std::vector<BYTE>& bytes)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A pen move, a line from it and a circle of the given radius.
inline void Figure(CObList& list, double radius)
{
    auto* pen = new CMovePen(CDoublePoint(10, 20));
    list.AddTail(pen);
    auto* line = new CLine(CDoublePoint(110, 20));
    line->m_pStart = pen;
    list.AddTail(line);
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(50, 60);
    circle->m_dRadius = radius;
    list.AddTail(circle);
}

// The circle of a list read back (null when there is none).
inline const CCircle* FindCircle(const CObList& list)
{
    POSITION pos = list.GetHeadPosition();
    while (pos) {
        const auto* e = static_cast<const CEntity*>(list.GetNext(pos));
        if (e->m_nType == 2)
            return static_cast<const CCircle*>(e);
    }
    return nullptr;
}

}  // namespace library_fixture
