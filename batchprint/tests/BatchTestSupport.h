#pragma once
// Small files the batch printer's tests write for themselves: a drawing of
// some pages (marking flags chosen), a symbol library, and the program
// folder the run reads its files from.

#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/core/ObList.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cwchar>
#include <fstream>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace batch_test {

// A "#V70" drawing with one page per flag (page n marked when marks[n-1]).
inline CString MakeDrawing(const KvScratchFolder& folder, const char* name, const std::vector<bool>& marks)
{
    const CString path = folder.File(name);
    CDLL_Rawfile raw;
    raw.m_nDrawingType = kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    ZbnSetText(header.tag, L"#V70");
    EXPECT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite));
    for (size_t i = 0; i < marks.size(); ++i) {
        CObList list;
        CPageInfo info;
        info.m_bMarking = marks[i] ? 1 : 0;
        CDLL_Rawfile writer(&list);
        UINT none = 0;
        EXPECT_EQ(writer.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, static_cast<short>(i + 1), &info, 0), 1);
    }
    return path;
}

// The page capacity the drawing's header gives.
inline int PageCapacity(const CString& drawing)
{
    CDLL_Rawfile raw;
    EXPECT_EQ(raw.ZumenHeaderRead(drawing.GetString()), 1);
    return raw.m_ZbnHeader.pageCapacity;
}

// A "#STL" library holding a line as each of the numbers, from (10, 20) to
// the given end.
inline void MakeLibrary(const CString& path, const std::vector<short>& numbers,
                        const CDoublePoint& lineEnd = CDoublePoint(110, 20))
{
    CDLL_Rawfile make;
    make.m_nDrawingType = 1;
    ASSERT_EQ(make.CreateSybmolFile(path), 1);
    for (short n : numbers) {
        CObList list;
        auto* pen = new CMovePen(CDoublePoint(10, 20));
        list.AddTail(pen);
        auto* line = new CLine(lineEnd);
        line->m_pStart = pen;
        list.AddTail(line);
        CDLL_Rawfile rw(&list);
        SymbolHeader header{};
        SymHeader info{};
        info.symbolNumber = n;
        EXPECT_EQ(rw.SymDataWrite(path, &header, n, 0, nullptr, nullptr, &info, 0), 1);
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
}

inline void WriteBytes(const std::string& nativePath, const std::string& bytes)
{
    std::ofstream out(nativePath, std::ios::binary);
    out << bytes;
}

inline std::string ReadBytes(const std::string& nativePath)
{
    std::ifstream in(nativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

#ifdef KV_KVPTR_PATH
// KVPTR started as the main program starts it, in the home folder given,
// with these tokens; what it prints goes to output (dropped when empty).
// Its exit code; -1 when it did not end by itself.
inline int RunKvptr(const std::string& home, const std::vector<std::string>& tokens, const std::string& output = {})
{
    std::string command = "env KORVANE_HOME='" + home + "' QT_QPA_PLATFORM=offscreen '" KV_KVPTR_PATH "'";
    for (const std::string& token : tokens)
        command += " '" + token + "'";
    command += output.empty() ? std::string(" >/dev/null 2>&1") : " >'" + output + "' 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

// The words of each page of a PDF without blanks, in page order, read
// through pdftotext into the scratch text file given.
inline std::vector<std::string> PdfPageWords(const std::string& pdf, const std::string& scratchText)
{
    EXPECT_EQ(std::system(("pdftotext '" + pdf + "' '" + scratchText + "'").c_str()), 0);
    std::vector<std::string> pages(1);
    for (char ch : ReadBytes(scratchText)) {
        if (ch == '\f')
            pages.emplace_back();
        else if (!std::isspace(static_cast<unsigned char>(ch)))
            pages.back() += ch;
    }
    if (pages.back().empty())
        pages.pop_back();
    return pages;
}

} // namespace batch_test
