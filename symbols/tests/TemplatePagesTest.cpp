/*
 * Creates pages from a template and raises page counts on real files in a scratch folder, then
 * reads the drawing back to check what was written. The fixture first writes a drawing and a
 * one-circle template. A recording host stands in for the application: it can hand out an already
 * open drawing file, supplies the power lines and notes the callbacks. Entity counts per page then
 * show which parts reached the file.
 */
#include "symbols/TemplatePages.h"

#include "document/tests/ResourceScope.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "platform/core/files/File.h"
#include "platform/testing/ScratchFolder.h"
#include "platform/testing/ScriptedUser.h"
#include "settings/ProgramSettings.h"
#include "symbols/tests/LibraryMaker.h"

#include <gtest/gtest.h>

using namespace symbols_test;

namespace {

// A null open file tells the code under test that the drawing is not open, so it has to open and
// close the file itself. A file set here still belongs to the test, which closes it.
struct RecordingTemplateHost : CTemplatePageHost {
    CFile* open = nullptr;
    int version = 7;
    std::vector<int> created;
    std::vector<std::pair<int, int>> raised;
    int powerLineCalls = 0;
    CFile* OpenDrawingFile(const CString&, int& v) override
    {
        v = version;
        return open;
    }
    void PageCreated(const CString&, int page, const CPageInfo&) override { created.push_back(page); }
    void PageCountRaised(const CString&, int o, int n) override { raised.emplace_back(o, n); }
    void AddPowerLines(const CPageInfo& info, CObList* entities) override
    {
        ++powerLineCalls;
        // Two entities, so that a page with power lines counts 1 + 2 = 3 and one without counts 1.
        for (int i = 0; i < 2; ++i)
            entities->AddTail(new CLine(CDoublePoint(i, 0)));
    }
};

struct TemplateFixture {
    KvScratchFolder dir;
    CString drawing, tmpl;
    TemplateFixture()
    {
        drawing = dir.File("d.ZMW");
        tmpl = dir.File("t.TLW");
        CDLL_Rawfile rw;
        rw.m_nDrawingType = 7;
        ZbnHeaderED header{};
        CDLL_Rawfile::ZbnHeaderInitV70(&header);
        EXPECT_EQ(rw.ZbnDataCreate(drawing, &header), 1);
        CObList page;
        page.AddTail(new CCircle);
        CDLL_Rawfile writer(&page);
        CPageInfo record;
        record.m_strPageName = L"TEMPLATE";
        EXPECT_EQ(writer.WriteTemplate(tmpl, record), 1);
        // The list does not own its entities; they are freed once the template has been written.
        FreeEntities(page);
    }
    // Gives the number of entities on the page, -1 if the page cannot be read and -2 if the
    // drawing itself cannot be opened, so a missing page is distinct from a locked or absent file.
    int PageEntities(int page)
    {
        CObList list;
        CDLL_Rawfile reader(&list);
        UINT count = 0;
        CPageInfo info;
        CFile file;
        if (!file.Open(drawing, CFile::modeRead))
            return -2;
        const int ok = reader.OpenedZbnDataRead(file, nullptr, static_cast<short>(page), count, &info);
        file.Close();
        const int n = ok ? static_cast<int>(list.GetCount()) : -1;
        FreeEntities(list);
        return n;
    }
    int PageCount()
    {
        CDLL_Rawfile reader;
        return reader.ZumenHeaderRead(drawing) ? reader.m_ZbnHeader.pageCount : -1;
    }
};

} // namespace

TEST(TemplatePages, NewPageFromTemplateWithAndWithoutPowerLines)
{
    TemplateFixture f;
    RecordingTemplateHost host;
    // A reference to the global setting, so assignments below take effect at once; the saved value
    // is put back before page 4 is made.
    auto& setting = TheProgramSettings().circuit.autopowerline;
    const int saved = setting;

    setting = 1;
    ASSERT_NE(CreatePageFromTemplate(f.drawing, 2, f.tmpl, host), 0);
    EXPECT_EQ(host.powerLineCalls, 1);
    EXPECT_EQ(host.created, std::vector<int>{2});
    // The closed drawing was left closed: it opens exclusively again.
    CFile again;
    EXPECT_TRUE(again.Open(f.drawing, CFile::modeReadWrite | CFile::shareExclusive));
    again.Close();

    setting = 0;
    ASSERT_NE(CreatePageFromTemplate(f.drawing, 3, f.tmpl, host), 0);
    EXPECT_EQ(host.powerLineCalls, 1);
    setting = saved;

    // An open drawing is written through its own file.
    CFile open;
    // Opened exclusively, so a second handle on the drawing would be refused and success means the
    // host's file was used. It is closed before PageEntities opens the drawing again.
    ASSERT_TRUE(open.Open(f.drawing, CFile::modeReadWrite | CFile::shareExclusive));
    host.open = &open;
    ASSERT_NE(CreatePageFromTemplate(f.drawing, 4, f.tmpl, host), 0);
    host.open = nullptr;
    open.Close();

    // The template's circle, and the two power lines where they were on.
    EXPECT_EQ(f.PageEntities(3), 1);
    EXPECT_EQ(f.PageEntities(2), 3);
    // Page 4 was made under the restored setting, so its count depends on what that was.
    EXPECT_EQ(f.PageEntities(4), saved ? 3 : 1);
}

TEST(TemplatePages, AMissingTemplateWritesNothing)
{
    ResourceScope resources;
    CScriptedUser user;
    TemplateFixture f;
    RecordingTemplateHost host;
    EXPECT_EQ(CreatePageFromTemplate(f.drawing, 2, f.dir.File("none.TLW"), host), 0);
    ASSERT_EQ(user.MessageBoxes().size(), 1u);
    EXPECT_EQ(user.MessageBoxes()[0].text, L"Reading of template failed");
    EXPECT_TRUE(host.created.empty());
    // -1 and not -2: the drawing still opens, but page 2 was never added.
    EXPECT_EQ(f.PageEntities(2), -1);
}

TEST(TemplatePages, PageCountOnlyRises)
{
    TemplateFixture f;
    RecordingTemplateHost host;
    const int before = f.PageCount();
    ASSERT_GE(before, 0);
    // Asking for the count already there succeeds without a callback.
    EXPECT_NE(EnsurePageCount(f.drawing, before, host), 0);
    EXPECT_TRUE(host.raised.empty());
    EXPECT_NE(EnsurePageCount(f.drawing, before + 3, host), 0);
    EXPECT_EQ(f.PageCount(), before + 3);
    ASSERT_EQ(host.raised.size(), 1u);
    EXPECT_EQ(host.raised[0], std::make_pair(before, before + 3));
    // A smaller count also succeeds but must not shorten the drawing.
    EXPECT_NE(EnsurePageCount(f.drawing, 1, host), 0);
    EXPECT_EQ(f.PageCount(), before + 3);

    ResourceScope resources;
    CScriptedUser user;
    EXPECT_EQ(EnsurePageCount(f.dir.File("none.ZMW"), 5, host), 0);
}
