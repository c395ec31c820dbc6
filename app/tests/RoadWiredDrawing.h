#pragma once
// The wire-numbering fixture's drawing for the road tests: its two wired
// pages (wires 101 and 102 on page 1; 201 and 101 again on page 2) with the
// library beside the drawing, which the started program finds through the
// symbol folder.

#include "app/tests/AppTestSupport.h"
#include "outside/linetag/tests/DrawingFixture.h"
#include "settings/AppSettingValues.h"

#include <functional>

// `addToPageOne` may put more on page 1 after the fixture's wiring.
inline CString KvRoadWiredDrawing(const KvScratchFolder& folder, const char* name,
                                  const std::function<void(CObList&)>& addToPageOne = {})
{
    using namespace linetag_fixture;
    WriteLibrary(folder.File("LIB.STL"));
    const CString path = KvMakeTestDrawing(folder, name);
    ZbnHeaderED header;
    CFile file;
    EXPECT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
    CObList page;
    CDLL_Rawfile reader(&page);
    UINT none = 0;
    EXPECT_EQ(reader.OpenedZbnDataRead(file, &header, 0, none, nullptr), 1);
    DeleteAll(page);
    FillPageOne(page);
    if (addToPageOne)
        addToPageOne(page);
    WritePage(file, header, 1, page, Record(L""));
    FillPageTwo(page);
    WritePage(file, header, 2, page, Record(L"B"));
    file.Close();
    return path;
}

// The folder the wired drawing's library lies in, as the symbol folder
// setting takes it (no separator at the end). The program reads its
// settings as it starts, so a test sets it before and again after.
inline void KvRoadUseWiredLibrary(const KvScratchFolder& folder)
{
    const CString withSeparator = folder.File("");
    TheAppSettingValues().pathSymbol = withSeparator.Left(withSeparator.GetLength() - 1);
}
