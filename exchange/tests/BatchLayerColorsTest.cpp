// Which documents offer colour by layer: drawings, symbol libraries and
// formats of the expanded families; never a document of the old format.
#include "exchange/BatchLayerColors.h"

#include "document/LentraxDoc.h"

#include <gtest/gtest.h>

TEST(BatchLayerColors, OfferedByDocumentKindAndNeverForTheOldFormat)
{
    EXPECT_FALSE(KvCanBatchLayerColors(nullptr));
    const struct {
        int kind;
        int oldHeader;
        BOOL offered;
    } cases[] = {
        {1, 0, TRUE}, {3, 0, TRUE}, {4, 0, TRUE}, {6, 0, TRUE}, {7, 0, TRUE},
        {2, 0, FALSE}, {5, 0, FALSE}, {8, 0, FALSE},
        {1, 1, FALSE}, {3, 1, FALSE}, {4, 1, FALSE},
    };
    for (const auto& c : cases) {
        CLentraxDoc doc;
        doc.m_nDocKind = c.kind;
        doc.m_bOldHeader = c.oldHeader;
        EXPECT_EQ(KvCanBatchLayerColors(&doc), c.offered) << "kind " << c.kind << " old " << c.oldHeader;
    }
}
