// Texts and attribute texts read from a page: a text read by our own coding
// is not given the current face first, yet every text comes back with the
// face it had (our own coding) or the current face (the records, which carry
// none), as before; attribute texts come from the block pool and go back.
#include "outside/streamer/DLL_Rawfile.h"

#include "outside/entcore/Symbol.h"
#include "outside/entcore/SymAttText.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/DrawingType.h"
#include "outside/streamer/tests/LibraryFixture.h"
#include "platform/core/BlockPool.h"
#include "platform/core/files/File.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace library_fixture;

namespace {

class ReadTextFace : public ::testing::Test {
protected:
    void SetUp() override { m_saved = CEntity::SaveCurrentState(); }
    void TearDown() override { CEntity::RestoreCurrentState(m_saved); }
    CEntityCurrentState m_saved;
};

CText* NewText(const wchar_t* text, const wchar_t* face, BYTE charSet)
{
    auto* t = new CText;
    t->m_Text = text;
    t->m_FontName = face;
    t->m_nCharSet = charSet;
    t->m_ptOrigin = CDoublePoint(12, 34);
    t->m_dHeight = 3.5;
    t->m_bBold = 1;
    return t;
}

std::vector<const CText*> TextsOf(const CObList& list)
{
    std::vector<const CText*> out;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const auto* e = static_cast<const CEntity*>(list.GetNext(pos));
        if (e->m_nType == ENTITY_TEXT)
            out.push_back(static_cast<const CText*>(e));
    }
    return out;
}

TEST_F(ReadTextFace, EachFamilyGivesTheFaceItGaveBeforeWhateverFaceIsCurrentAtTheRead)
{
    struct Case {
        const char* file;
        int drawingType;
        void (*init)(ZbnHeaderED*);
        bool ownCoding;  // the page keeps every member; else records without a face
    };
    const Case cases[] = {
        {"P.PDN", kDrawingTypePDN, CDLL_Rawfile::ZbnHeaderInitPDN, true},
        {"Z.ZMN", kDrawingTypeZMN, CDLL_Rawfile::ZbnHeaderInit, false},
    };
    // A face longer than a string's own room, one that fits it, none.
    const wchar_t* const faces[] = {L"Noto Sans CJK JP Medium", L"Ab", L""};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        CEntity::SetCurrentTextFont(L"MS Gothic", 128);
        Scratch folder;
        const CString path = folder.File(c.file);
        ZbnHeaderED header;
        c.init(&header);
        {
            CDLL_Rawfile raw;
            raw.m_nDrawingType = c.drawingType;
            ASSERT_EQ(raw.ZbnDataCreate(path, &header), 1) << raw.GetLastErrorString().GetString();
        }
        CObList page;
        for (const wchar_t* face : faces)
            page.AddTail(NewText(L"X001-1", face, 1));
        auto* symbol = new CSymbol;
        symbol->m_nSymNo = 12;
        symbol->m_strLibName = L"STD";
        auto* att = new CSymAttText(L"*GC", L"MOTOR LONGER THAN ITS ROOM");
        att->m_FontName = L"Noto Sans CJK JP Medium";
        att->m_nCharSet = 128;
        symbol->m_AttList.AddTail(att);
        symbol->m_AttList.AddTail(new CSymAttText(L"*DN", L"MC1"));
        page.AddTail(symbol);
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeReadWrite | CFile::shareDenyNone));
        {
            CDLL_Rawfile writer(&page);
            CPageInfo info;
            ASSERT_EQ(writer.OpenedZbnDataWrite(file, nullptr, 1, &info, 0), 1)
                << writer.GetLastErrorString().GetString();
        }

        // Another face at the read, of another length.
        CEntity::SetCurrentTextFont(L"MS Mincho Extra Long Face", 1);
        const long long pooled = KvBlockPool::BytesInUseOnThisThread();
        {
            CObList back;
            CDLL_Rawfile reader(&back);
            UINT count = 0;
            const int ok = reader.OpenedZbnDataRead(file, nullptr, 1, count, nullptr);
            EXPECT_EQ(ok, 1) << reader.GetLastErrorString().GetString();
            const std::vector<const CText*> written = TextsOf(page);
            const std::vector<const CText*> read = TextsOf(back);
            EXPECT_EQ(read.size(), written.size());
            for (std::size_t i = 0; i < std::min(read.size(), written.size()); ++i) {
                SCOPED_TRACE(i);
                if (c.ownCoding) {
                    EXPECT_TRUE(*read[i] == *written[i]);
                } else {
                    EXPECT_EQ(read[i]->m_FontName, L"MS Mincho Extra Long Face");
                    EXPECT_EQ(read[i]->m_Text, written[i]->m_Text);
                    EXPECT_EQ(read[i]->m_bBold, 1);
                }
            }
            // The records keep a symbol's attribute texts elsewhere (its packed buffer).
            const auto* readSymbol = dynamic_cast<const CSymbol*>(back.GetTail());
            EXPECT_NE(readSymbol, nullptr);
            if (c.ownCoding && readSymbol && readSymbol->m_AttList.GetCount() == 2) {
                const auto* readAtt = static_cast<const CSymAttText*>(readSymbol->m_AttList.GetHead());
                EXPECT_TRUE(*readAtt == *att);
            } else if (c.ownCoding) {
                ADD_FAILURE() << "the symbol's attribute texts were not read";
            }
            DeleteAll(back);
        }
        // The page's entities and attribute texts went back to the pool
        // with the sizes they were taken with.
        EXPECT_EQ(KvBlockPool::BytesInUseOnThisThread(), pooled);
        file.Close();
        DeleteAll(page);
    }
}

TEST_F(ReadTextFace, ATextMadeByACommandTakesTheCurrentFace)
{
    CEntity::SetCurrentTextFont(L"MS Mincho Extra Long Face", 1);
    CText made;
    EXPECT_EQ(made.m_FontName, L"MS Mincho Extra Long Face");
    EXPECT_EQ(made.m_nCharSet, 1);
    CText forReading{CText::ForReading{}};
    EXPECT_TRUE(forReading.m_FontName.IsEmpty());
    forReading.m_FontName = made.m_FontName;
    EXPECT_TRUE(forReading == made);  // nothing else differs
}

TEST(SymAttTextBlocks, AnAttributeTextFreedThroughItsBaseGivesBackWhatItTook)
{
    const long long before = KvBlockPool::BytesInUseOnThisThread();
    CObject* att = new CSymAttText(L"*DN", L"MC1");
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_GE(KvBlockPool::BytesInUseOnThisThread() - before, static_cast<long long>(sizeof(CSymAttText)));
#endif
    delete att;
    EXPECT_EQ(KvBlockPool::BytesInUseOnThisThread(), before);
}

}  // namespace
