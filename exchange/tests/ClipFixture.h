#pragma once
// A clip drawing made by the test: a "#C70" drawing of one page with
// symbols and formats stored behind it.

#include "files/tests/DrawingFixture.h"
#include "outside/entcore/Text.h"
#include "outside/streamer/SymHeaderImage.h"

#include <cwchar>
#include <vector>

struct KvTestClipItem {
    bool symbol;
    const wchar_t* name;
    short number;
    const wchar_t* title;
};

// A "#C70" drawing with the items stored behind its page; a record of the
// unknown kind 7 goes in before the item breakAt.
inline void KvWriteTestClip(const CString& path, const std::vector<KvTestClipItem>& items, int breakAt = -1)
{
    KvWriteTestDrawing(path, {KvTestPage{KvPageRecord(L"P1"), {}}});
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeReadWrite));
    CDLL_Rawfile writer;
    ASSERT_TRUE(writer.ZumenHeaderRead(file));
    long position = static_cast<long>(file.GetLength());
    reference ref{};
    CRefArea area;
    for (size_t i = 0; i < items.size(); ++i) {
        if (static_cast<int>(i) == breakAt) {
            const BYTE bogus[5] = {5, 0, 0, 0, 7};
            file.Seek(position, CFile::begin);
            file.Write(bogus, 5);
            position += 5;
        }
        SymHeader info{};
        CSymHeaderImage::Defaults(info);
        std::wcsncpy(info.symbolText, items[i].title, 40);
        info.symbolNumber = items[i].number;
        CObList entities;
        auto* text = new CText;
        text->SetText(items[i].name);
        entities.AddTail(text);
        const int ok = items[i].symbol
                           ? writer.ClipSymbolWrite(file, position, items[i].name, &entities, &info, items[i].number)
                           : writer.ClipFormatWrite(file, position, items[i].name, &entities, &info, &ref, &area);
        ASSERT_EQ(ok, 1);
        while (!entities.IsEmpty())
            delete static_cast<CEntity*>(entities.RemoveHead());
    }
    ZbnSetText(writer.m_ZbnHeader.tag, L"#C70");
    ASSERT_EQ(writer.ZumenHeaderWrite(file, 0), 1);
}

