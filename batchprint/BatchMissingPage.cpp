// A missing page of the drawing: the run is asked to create it when the first
// listed page of a drawing or clip file is not there.
#include "batchprint/BatchRun.h"

#include "batchprint/BatchView.h"
#include "common/FileKind.h"
#include "document/DataContainer.h"
#include "files/CreatePageMethodDialog.h"
#include "formats/PagePropertySheet.h"
#include "outside/flatten/PageInfo.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Exceptions.h"
#include "settings/AppSettingValues.h"
#include "symbols/TemplatePages.h"

namespace {

constexpr UINT IDS_PAGE_PROPERTY_CAPTION = 24237;

// The template services on the run's drawing: its open file when the path
// is the run's own, and no power lines (the batch form writes the template
// as it is).
class CBatchTemplateHost : public CTemplatePageHost {
public:
    explicit CBatchTemplateHost(CFile* open) : m_pOpen(open) {}
    CFile* OpenDrawingFile(const CString&, int& versionCode) override
    {
        versionCode = 0;
        return m_pOpen;
    }
    void AddPowerLines(const CPageInfo&, CObList*) override {}

private:
    CFile* m_pOpen;
};

} // namespace

CFile* CBatchRun::OpenFileOf(const CString& path)
{
    if (m_drawing.m_hFile == CFile::hFileNull || m_tokens.drawingPath.CompareNoCase(path) != 0)
        return nullptr;
    return &m_drawing;
}

int CBatchRun::PageState(const CString& path, int page, bool report)
{
    CFile file;
    CFileException error;
    if (!file.Open(path.GetString(), CFile::modeRead | CFile::shareExclusive, &error)) {
        if (report)
            ReportFileError(error);
        return -1;
    }
    CDLL_Rawfile raw;
    const int there = raw.IsPageExist(file, static_cast<short>(page)) ? 1 : 0;
    file.Abort();
    return there;
}

BOOL CBatchRun::PageExistsInFile(const CString& path, int page) { return PageState(path, page, true) == 1; }

BOOL CBatchRun::RaiseMaxPageNumber(const CString& path, int page)
{
    CBatchTemplateHost host(OpenFileOf(path));
    return EnsurePageCount(path, page, host) != 0 ? TRUE : FALSE;
}

BOOL CBatchRun::CreatePageFromTemplate(const CString& path, int page, const CString& templatePath)
{
    CBatchTemplateHost host(OpenFileOf(path));
    return ::CreatePageFromTemplate(path, page, templatePath, host) != 0 ? TRUE : FALSE;
}

BOOL CBatchRun::CreatePageWithRecord(const CString& path, int page, CPageInfo& info, bool keepDates)
{
    // A record set up by hand is dated now; a copied one keeps its dates.
    const int flag = keepDates ? 1 : 0;
    CDLL_Rawfile raw;
    if (CFile* open = OpenFileOf(path))
        return raw.CreateNewPage(*open, static_cast<short>(page), info, flag) ? TRUE : FALSE;
    CFile file;
    CFileException error;
    if (!file.Open(path.GetString(), CFile::modeReadWrite | CFile::shareDenyWrite, &error)) {
        ReportFileError(error);
        return FALSE;
    }
    const BOOL made = raw.CreateNewPage(file, static_cast<short>(page), info, flag) ? TRUE : FALSE;
    file.Close();
    // The batch frame keeps no page lists to tell: the document reads every
    // page afresh from the file.
    return made;
}

BOOL CBatchRun::CreateMissingPage(const CString& path, int page, CPageInfo& info)
{
    CDataContainer* shown = m_pView != nullptr ? m_pView->GetRenderPage() : nullptr;
    CCreatePageMethodDialog dialog;
    dialog.m_nMethod = m_nCreateMethod;
    dialog.m_strTemplateName = m_strCreateTemplate;
    dialog.m_bOfferActivePage = shown != nullptr ? 1 : 0;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    m_nCreateMethod = dialog.m_nMethod;
    RaiseMaxPageNumber(path, page);
    switch (m_nCreateMethod) {
    case 1:
        if (shown == nullptr)
            return FALSE;
        info = shown->m_PageInfo;
        break;
    case 2: {
        // The record set up by hand, on the page property sheet.
        CDLL_Rawfile raw;
        ZbnHeaderED header;
        ZbnHeaderED* headerOfSheet = nullptr;
        if (CFile* open = OpenFileOf(path); open != nullptr ? raw.ZumenHeaderRead(*open) != 0
                                                             : raw.ZumenHeaderRead(path.GetString()) != 0) {
            header = raw.m_ZbnHeader;
            headerOfSheet = &header;
        }
        CPagePropertySheet sheet(IDS_PAGE_PROPERTY_CAPTION, CPageInfo(), headerOfSheet);
        if (sheet.DoModal() != IDOK)
            return FALSE;
        info = sheet.m_PageInfo;
        break;
    }
    case 3: {
        m_strCreateTemplate = dialog.m_strTemplateName;
        // The application's template folder: KVPTR reads no program
        // settings, so it is empty until the dialog's Change sets it.
        CString templatePath;
        templatePath.Format(L"%s\\%s.%s", TheAppSettingValues().pathTemplate.GetString(),
                            m_strCreateTemplate.GetString(), L"PTL");
        return CreatePageFromTemplate(path, page, templatePath);
    }
    default:
        return FALSE;
    }
    return CreatePageWithRecord(path, page, info, m_nCreateMethod == 1);
}
