// A format embedded into a page through the view's service: only drawings
// that carry their formats take it, and a format that cannot be read
// leaves the page as it was.

#include "files/tests/DrawingFixture.h"
#include "formats/FormatSelectDialogs.h"
#include "formats/FormatsHooks.h"
#include "outside/entcore/Text.h"

#include <gtest/gtest.h>

namespace {

// Names resolve into the test's folder as FTW files.
class FolderFormats : public CFormatListSource {
public:
    explicit FolderFormats(const KvScratchFolder& folder) : m_folder(folder) {}
    CString GetFormatFilePath(const CString& name) override
    {
        return m_folder.File((CStringA(name) + ".FTW").GetString());
    }

private:
    // Only a reference is kept, so the folder must outlive this object; in the test below the
    // drawing that owns it is declared first and thus destroyed last.
    const KvScratchFolder& m_folder;
};

// The record count is set by hand to match the two texts in the list, and the test later looks for
// the same two in the page. The texts are freed here because the list does not own them.
void WriteTwoTextFormat(const CString& path)
{
    CObList entities;
    entities.AddTail(new CText);
    entities.AddTail(new CText);
    CDLL_Rawfile writer(&entities);
    SymHeader info{};
    info.recordCount = 2;
    reference ref{};
    CRefArea area;
    EXPECT_EQ(writer.FmtDataWrite(path, &info, &ref, &area, kDrawingTypeVX0), 1);
    while (!entities.IsEmpty())
        delete static_cast<CEntity*>(entities.RemoveHead());
}

// The format is taken only if the drawing is expanded and the file can be read; each of the other
// two cases breaks one of these conditions.
TEST(EmbedFormat, OnlyExpandedDrawingsTakeAReadableFormat)
{
    const struct {
        bool expanded;
        const wchar_t* format;
        bool embedded;
    } cases[] = {
        {true, L"frame", true},
        {true, L"missing", false},
        {false, L"frame", false},
    };
    for (const auto& c : cases) {
        KvOpenDrawing d({{KvPageRecord(L"one", 1), {}}, {KvPageRecord(L"two", 1), {}}}, c.expanded);
        WriteTwoTextFormat(d.folder.File("frame.FTW"));
        FolderFormats source(d.folder);
        // The source is a local object, so it is taken back at the end of each round; otherwise
        // the registered pointer would outlive it.
        KvSetFormatListSource(&source);
        ASSERT_TRUE(d.Open());
        CFormatsViewServiceHost host;
        host.EmbedFormatInPage(d.doc, 2, c.format);
        CObList list;
        CDLL_Rawfile raw(&list);
        UINT count = 0;
        CPageInfo info;
        ZbnHeaderED header = d.doc.m_ZbnHeader;
        // The page is read again from the drawing's file, so the checks see what was stored there.
        // A copy of the header is passed to keep the document's own out of the read.
        ASSERT_EQ(raw.OpenedZbnDataRead(d.doc.m_File, &header, 2, count, &info), 1);
        EXPECT_EQ(info.m_strFormatName == d.folder.File("frame.FTW"), c.embedded) << CStringA(c.format).GetString();
        EXPECT_EQ(raw.m_pIncludeFormat != nullptr && raw.m_pIncludeFormat->GetCount() == 2, c.embedded);
        while (!list.IsEmpty())
            delete static_cast<CEntity*>(list.RemoveHead());
        d.doc.OnCloseDocument();
        KvSetFormatListSource(nullptr);
    }
}

}  // namespace
