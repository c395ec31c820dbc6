// Jumping to an entry of a page no view shows: how the page is opened by
// the settings JUMP/EXPAND and CONFIG/REPLACECONTENTS.

#include "circuit/ReferenceJump.h"
#include "document/LentraxDoc.h"
#include "document/Reference.h"
#include "document/tests/ResourceScope.h"
#include "settings/ProgramSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs KvJumpToReference against a host that reports no active child view and writes down each
// request as a line of text. The test plays three pairs of settings, each with a fresh document
// and host, and compares the whole list of calls, so both their order and their arguments count.
class RecordingJumpHost : public CReferenceJumpHost {
public:
    std::vector<std::string> calls;
    CLentraxView* ActiveChildView() override { return nullptr; }
    BOOL OpenDrawingAtPage(const CString&, int page, int mode, const CDoubleRect* area, BOOL last) override
    {
        std::string call = "open " + std::to_string(page) + " mode " + std::to_string(mode);
        if (area != nullptr)
            call += " area " + std::to_string(static_cast<int>(area->x1)) + "," +
                    std::to_string(static_cast<int>(area->y1)) + "," + std::to_string(static_cast<int>(area->x2)) +
                    "," + std::to_string(static_cast<int>(area->y2));
        call += last ? " last" : "";
        calls.push_back(call);
        return TRUE;
    }
    void SetJumpTarget(const CDoublePoint& point, int symbol) override
    {
        calls.push_back("target " + std::to_string(static_cast<int>(point.x)) + "," +
                        std::to_string(static_cast<int>(point.y)) + " #" + std::to_string(symbol));
    }
};

TEST(ReferenceJump, APageNoViewShowsIsOpenedBySettings)
{
    ResourceScope resources;
    const CProgramSettings saved = TheProgramSettings();
    CReference entry;
    // The host's integer casts cut the fractions, so 1000.7, 2000.2 is recorded as 1000,2000. The
    // zoomed area reaches 700 to either side: 300.7 shows as 300 and 2700.2 as 2700.
    entry.Position = CDoublePoint(1000.7, 2000.2);
    entry.SymbolNumber = 5;
    // Replacing the contents wins over expand: with both at 1 the page opens in mode 0, with no
    // target, no area and no last flag.
    struct Case {
        const char* what;
        int replace, expand;
        std::vector<std::string> calls;
    } cases[] = {
        {"replace contents", 1, 1, {"open 4 mode 0"}},
        {"zoomed", 0, 1, {"target 1000,2000 #5", "open 4 mode 1 area 300,1300,1700,2700 last"}},
        {"scrolled", 0, 0, {"target 1000,2000 #5", "open 4 mode 0 last"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLentraxDoc doc;
        doc.m_bAutoDelete = FALSE;
        RecordingJumpHost host;
        SetReferenceJumpHost(&host);
        TheProgramSettings().config.replacecontents = c.replace;
        TheProgramSettings().jump.expand = c.expand;
        EXPECT_EQ(KvJumpToReference(doc, 4, entry), 0);
        EXPECT_EQ(host.calls, c.calls);
        // The host lives on this iteration's stack, so it is unregistered before it goes.
        SetReferenceJumpHost(nullptr);
    }
    TheProgramSettings() = saved;
}

}  // namespace
