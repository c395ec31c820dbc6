// The table type dialog: its type list in both languages, the picture of
// the chosen type, and the two text size combos.

#include "commands/tests/CommandTestKit.h"

#include "platform/core/ResourceTable.h"
#include "platform/win/ClientDC.h"
#include "platform/testing/DialogDriver.h"
#include "platform/testing/ScriptedUser.h"
#include "platform/win/WinApi.h"
#include "tools/TableDataInput.h"

#include <gtest/gtest.h>

#include <vector>

// Opens the table type dialog once for each of two languages and lets a scripted user walk through
// its types. The dialog callback collects the list entries, the picture id and one pixel for each
// pass, and the checks on those lists follow once DoModal has returned. The collecting vectors are
// made anew for each language, so indexes start at zero again.
TEST(TableDataInput, TheTypeChoosesThePictureInBothLanguages)
{
    CommandResourceScope resources;
    for (LANGID language : {LANGID(1033), LANGID(1041)}) {
        SCOPED_TRACE(language);
        KvSetResourceLanguage(language);
        CScriptedUser user;
        std::vector<CString> items;
        std::vector<UINT> pictures;
        std::vector<COLORREF> titleBand;
        int sizeEntries = 0;
        user.OnDialog(CTableDataInput::IDD, [&](CDialogDriver& d) {
            auto* dialog = static_cast<CTableDataInput*>(d.Dialog());
            items = d.Items(CTableDataInput::IDC_TABLE_TYPE);
            sizeEntries = dialog->m_TextSize.GetCount();
            EXPECT_EQ(dialog->m_TitleSize.m_nDialog, 1);
            EXPECT_EQ(dialog->m_TextSize.m_nDialog, 0);
            // The -1 pass selects nothing and so records the state the dialog opens in. The last
            // selection, 0, is the one m_nTableType holds after OK.
            for (int type : {-1, 1, 2, 0}) {
                if (type >= 0)
                    d.Select(CTableDataInput::IDC_TABLE_TYPE, type);
                pictures.push_back(dialog->m_Picture.m_nPictureId);
                // The first type has a title band above its headings.
                dialog->m_Picture.UpdateWindow();
                // The pixel is read from the window, so the pending paint must be finished first;
                // otherwise it could still show the previous type.
                CClientDC dc(&dialog->m_Picture);
                titleBand.push_back(dc.GetPixel(20, 10));
            }
            d.Click(IDOK);
        });
        CTableDataInput dialog;
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.m_nTableType, 0);
        ASSERT_EQ(items.size(), 3u);
        if (language == 1041)
            EXPECT_EQ(items[0], L"タイトル/見出し付き");
        else
            EXPECT_EQ(items[2], L"Data only");
        EXPECT_GT(sizeEntries, 0);
        EXPECT_EQ(pictures, (std::vector<UINT>{730, 731, 732, 730}));
        ASSERT_EQ(titleBand.size(), 4u);
        EXPECT_EQ(titleBand[0], RGB(170, 200, 240));
        EXPECT_NE(titleBand[2], RGB(170, 200, 240));
        EXPECT_EQ(titleBand[3], RGB(170, 200, 240));
    }
}
