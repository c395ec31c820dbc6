#pragma once
// The frame services' tests: a host that stands in for the frame and the
// views (it knows the test's documents and project bar and records what
// the services asked of it), and a drawing of named pages.

#include "files/FrameFileHost.h"
#include "files/tests/DrawingFixture.h"

#include "document/DataContainer.h"
#include "platform/afx/View.h"

#include <tuple>
#include <vector>

struct CTestFrameHost : CFrameFileHost {
    std::vector<CLentraxDoc*> docs;
    CProjectBar* bar = nullptr;
    CView* activeView = nullptr;
    CWnd* mainWindow = nullptr;
    std::vector<std::tuple<CString, int, int>> signShifts;
    std::vector<std::tuple<CString, int, int>> signMoves;
    std::vector<std::pair<CString, int>> opened;
    std::vector<CString> clipConversions;
    BOOL convertResult = FALSE;
    // Rules across the page at these heights (for the crossing search).
    std::vector<double> ruleYs;
    std::vector<CString> formatsRead;
    std::vector<CView*> reloadedViews;
    std::vector<CView*> erasedMarks;
    int progressBegun = 0;
    CString progressText;
    // The page property sheet: the record's name set to this, when not empty.
    CString editedName;
    BOOL styleBar = FALSE;
    int styles[4] = {0, 0, 0, 0};  // layer, colour, style, width
    bool busyFormats = false;
    int commandRestarts = 0;
    // Cancel is pressed at this step of a cancellable progress (0: never).
    int cancelAtStep = 0;
    int cancellableSteps = 0;

    CTestFrameHost() { SetFrameFileHost(this); }
    ~CTestFrameHost() override { SetFrameFileHost(nullptr); }

    void GetOpenDocuments(std::vector<CLentraxDoc*>& out) override { out = docs; }
    void RestartCurrentCommand() override { ++commandRestarts; }
    void BeginCancellableProgress(const CString& text, int) override { progressText = text; }
    BOOL StepCancellableProgress() override { return ++cancellableSteps == cancelAtStep ? FALSE : TRUE; }
    CView* GetActiveView() override { return activeView; }
    CWnd* GetMainWindow() override { return mainWindow; }
    CProjectBar* GetProjectBar() override { return bar; }
    void ReloadViewPageFormat(CView* view) override { reloadedViews.push_back(view); }
    void EraseViewLocationMark(CView* view) override { erasedMarks.push_back(view); }
    void BeginProgress(const CString& text, int) override
    {
        ++progressBegun;
        progressText = text;
    }
    int EditPageProperties(const CString&, int, CPageInfo& info, ZbnHeaderED*, CFile*, int) override
    {
        if (editedName.IsEmpty())
            return 0;
        info.m_strPageName = editedName;
        return 1;
    }
    BOOL OpenDocumentAtPage(const CString& path, int page) override
    {
        opened.emplace_back(path, page);
        return TRUE;
    }
    BOOL ConvertClipFile(CString& path, BOOL) override
    {
        clipConversions.push_back(path);
        return convertResult;
    }
    BOOL GetStyleBarSelections(int& layer, int& color, int& style, int& width) override
    {
        layer = styles[0];
        color = styles[1];
        style = styles[2];
        width = styles[3];
        return styleBar;
    }
    BOOL FindFormatTitle(const CString& name, CString& title) override
    {
        if (busyFormats || name.CompareNoCase(L"A3FORM") != 0)
            return FALSE;
        title = L"A3 landscape";
        return TRUE;
    }
    int ShiftSignPageNumbers(const CString& path, int fromPage, int delta) override
    {
        signShifts.emplace_back(path, fromPage, delta);
        return 0;
    }
    void ReplaceSignPageNumber(const CString& path, int oldPage, int newPage) override
    {
        signMoves.emplace_back(path, oldPage, newPage);
    }
    void CollectVerticalCrossPoints(CDataContainer&, double x, double y1, double y2,
                                    std::vector<CDoublePoint>& points) override
    {
        for (double y : ruleYs)
            if (y >= y1 && y <= y2)
                points.emplace_back(x, y);
    }
    BOOL ReadFormatEntities(const CString& name, CObList&) override
    {
        formatsRead.push_back(name);
        return TRUE;
    }
};

// A drawing of n pages named "P1" .. "Pn".
inline std::vector<KvTestPage> KvNamedPages(int n, WORD kind = 1)
{
    std::vector<KvTestPage> pages;
    for (int i = 1; i <= n; ++i) {
        CString name;
        name.Format(L"P%d", i);
        pages.push_back({KvPageRecord(name, kind), {}});
    }
    return pages;
}

// The page names of a closed drawing file, in page order ("" for an empty page).
inline std::vector<CString> KvPageNames(const CString& path)
{
    std::vector<CString> names;
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone))
        return names;
    CDLL_Rawfile raw;
    if (!raw.ZumenHeaderRead(file))
        return names;
    const int count = raw.m_ZbnHeader.pageCount;
    for (int page = 1; page <= count; ++page) {
        CPageInfo info;
        CDLL_Rawfile reader;
        names.push_back(reader.GetPageInfo(file, static_cast<short>(page), info) ? info.m_strPageName : CString());
    }
    return names;
}
