#pragma once
// A drawing file made by the test: a "#V70" drawing whose pages carry the
// given records and entities, and a document opened on it.

#include "document/LentraxDoc.h"
#include "document/tests/ResourceScope.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/DrawingType.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct KvTestPage {
    CPageInfo info;
    std::vector<CEntity*> entities;  // handed to the file, then deleted
};

inline CPageInfo KvPageRecord(const wchar_t* name, WORD kind = 1, const wchar_t* deviceCode = L"")
{
    CPageInfo info;
    info.m_strPageName = name;
    info.pageKind = kind;
    info.m_strDeviceCode = deviceCode;
    return info;
}

// Writes a new drawing with the pages 1..n ("#V70", or "#VX0" whose pages
// carry their own formats).
inline void KvWriteTestDrawing(const CString& path, std::vector<KvTestPage> pages, bool expanded = false)
{
    CDLL_Rawfile raw;
    raw.m_nDrawingType = expanded ? kDrawingTypeVX0 : kDrawingTypeV70;
    ZbnHeaderED header;
    CDLL_Rawfile::ZbnHeaderInitV70(&header);
    if (expanded)
        ZbnSetText(header.tag, L"#VX0");
    ASSERT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    for (size_t i = 0; i < pages.size(); ++i) {
        CObList list;
        for (CEntity* e : pages[i].entities)
            list.AddTail(e);
        CDLL_Rawfile writer(&list);
        EXPECT_EQ(writer.OpenedZbnDataWrite(file, &header, static_cast<short>(i + 1), &pages[i].info, 0), 1)
            << writer.GetLastErrorString().GetString();
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
    }
    file.Close();
}

inline void KvWriteBytes(const CString& path, const std::string& bytes)
{
    std::ofstream(std::string(CStringA(path)), std::ios::binary) << bytes;
}

// Page n as the drawing file holds it, read past any open document: its
// record, each entity handed to visit and then deleted.
template <class Visit>
inline CPageInfo KvReadFilePage(const CString& path, int page, Visit visit)
{
    CPageInfo info;
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeRead | CFile::shareDenyNone));
    CObList list;
    CDLL_Rawfile raw(&list);
    ZbnHeaderED header;
    UINT count = 0;
    EXPECT_TRUE(raw.OpenedZbnDataRead(file, &header, static_cast<short>(page), count, &info));
    while (!list.IsEmpty()) {
        auto* e = static_cast<CEntity*>(list.RemoveHead());
        visit(e);
        delete e;
    }
    return info;
}

inline std::string KvReadBytes(const CString& path)
{
    std::ifstream in(std::string(CStringA(path)), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The shipped PLC table in the program folder of the test.
inline void KvInstallPlcTable()
{
    const char* home = std::getenv("KORVANE_HOME");
    ASSERT_NE(home, nullptr);
    const std::filesystem::path dir = std::filesystem::path(home) / "PLC";
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(std::filesystem::path(KV_SOURCE_DATA_DIR) / "PLC" / "PcTable.txt",
                               dir / "PcTable.txt", std::filesystem::copy_options::overwrite_existing);
}

struct KvOpenDrawing {
    ResourceScope resources;
    KvScratchFolder folder;
    CString path;
    CLentraxDoc doc;

    explicit KvOpenDrawing(std::vector<KvTestPage> pages, bool expanded = false, const char* name = "drawing.PDW")
    {
        doc.m_bAutoDelete = FALSE;
        path = folder.File(name);
        KvWriteTestDrawing(path, std::move(pages), expanded);
    }
    bool Open()
    {
        if (!doc.OnOpenDocument(path))
            return false;
        doc.SetPathName(path, FALSE);
        return true;
    }
    ~KvOpenDrawing()
    {
        if (doc.m_File.m_hFile != CFile::hFileNull)
            doc.m_File.Close();
    }
};
