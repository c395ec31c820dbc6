// The page to and from files: templates, pattern files and the page as an
// enhanced metafile.

#include "view/LentraxView.h"

#include "commands/PDFuncManager.h"
#include "commands/PDSelect.h"
#include "commands/SelectPageAccess.h"
#include "common/AppShell.h"
#include "common/DrawingConvert.h"
#include "common/EntityCopy.h"
#include "common/PageGrid.h"
#include "common/PathNames.h"
#include "document/LentraxDoc.h"
#include "files/CreatePageMethodDialog.h"
#include "files/PageWideEdits.h"
#include "symbols/TemplatePages.h"
#include "view/ViewHost.h"
#include "fileformats/kvfile/LibraryBlocks.h"
#include "outside/entcore/OleObject.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "platform/core/Time.h"
#include "platform/gdi/DC.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/ClientDC.h"
#include "platform/win/CmdUI.h"
#include "platform/win/FileDialog.h"
#include "platform/win/WinApi.h"
#include "render/EntityRenderer.h"
#include "render/ReferenceTables.h"
#include "symbols/SignKeywordDrawing.h"
#include "common/PatternHead.h"
#include "view/ViewClipboard.h"
#include "view/ViewDialogHost.h"
#include "view/ViewMessages.h"

#include <cstring>
#include <vector>

namespace {

const wchar_t* TemplateExtension(BOOL expanded)
{
    return expanded ? L"TPX" : L"TLW";
}

const wchar_t* PatternExtension(BOOL expanded)
{
    return expanded ? L"PEX" : L"PFW";
}

void DeleteEntityList(CObList& list)
{
    while (!list.IsEmpty())
        delete static_cast<CEntity*>(list.RemoveHead());
}

} // namespace

BOOL CLentraxView::IsExpandedKind() const
{
    const CLentraxDoc* doc = GetDocument();
    return doc != nullptr && doc->m_nDocKind == 1 && (doc->m_nVersion == 9 || doc->m_nVersion == 10);
}

// ---- Save As Template ----

int CLentraxView::SaveAsTemplate(const CString& path)
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return 0;
    const auto write = [&]() -> int {
        if (IsExpandedKind()) {
            // A one-page drawing under the drawing's own header, the page's
            // format travelling with it.
            CDataContainer* extra = doc->FindExtraPageData(m_nPage);
            BYTE layout[232] = {};
            BYTE reference136[136] = {};
            KvCachedFormat format;
            if (extra != nullptr) {
                EncodeSymbolInfo(extra->m_SymHeader, layout);
                std::memcpy(reference136, extra->m_Reference.bytes, reference::kSize);
                format.entities = extra->m_pList;
                format.layout232 = layout;
                format.reference136 = reference136;
                format.area = &extra->m_RefArea;
            }
            return WriteTemplateDrawingFile(path, *m_pPage->m_pList, m_pPage->m_PageInfo, doc->m_ZbnHeader,
                                            extra != nullptr ? &format : nullptr);
        }
        CDLL_Rawfile raw(m_pPage->m_pList);
        if (!raw.WriteTemplate(path, m_pPage->m_PageInfo)) {
            KvReportFileFailure(path.GetString(), 24284);
            return 0;
        }
        return 1;
    };
    // The page's embedded objects travel in the template as one entity at
    // the end of the list, as a saved page carries them, taken out again
    // once it is written.
    CRectItemList items;
    items.AddTail(&m_pPage->m_OleItems);
    items.AddTail(&m_pPage->m_LoadedOleItems);
    std::vector<BYTE> bytes;
    COleObject* carried = nullptr;
    if (CLentraxDoc::StoreItemsToBytes(items, bytes) && !bytes.empty()) {
        carried = new COleObject;
        carried->SetData(bytes.data(), static_cast<DWORD>(bytes.size()));
        m_pPage->m_pList->AddTail(carried);
    }
    const int written = write();
    if (carried != nullptr) {
        if (POSITION pos = m_pPage->m_pList->Find(carried))
            m_pPage->m_pList->RemoveAt(pos);
        delete carried;
    }
    return written;
}

void CLentraxView::OnSaveAsTemplate()
{
    const BOOL expanded = IsExpandedKind();
    CString filter;
    filter.LoadString(expanded ? 25597u : 25312u);
    CFileDialog dialog(FALSE, TemplateExtension(expanded), L"", 0x2006, filter, this);
    const CString folder = ViewDialogHost().GetTemplateFolder();
    dialog.m_ofn.lpstrInitialDir = folder.GetString();
    if (dialog.DoModal() != IDOK)
        return;
    SaveAsTemplate(dialog.GetPathName());
}

void CLentraxView::OnUpdateSaveAsTemplate(CCmdUI* cmdUI)
{
    cmdUI->Enable(!ViewDialogHost().IsSaveSuppressed() && SendMessage(VM_DOCUMENT_KIND) == 1);
}

void CLentraxView::OnUpdateFileSaveSuppressed(CCmdUI* cmdUI)
{
    cmdUI->Enable(!ViewDialogHost().IsSaveSuppressed());
}

// ---- Initialize by Template ----

int CLentraxView::InitializeByTemplate()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || doc->m_nDocKind != 1 || m_pPage == nullptr)
        return 0;
    const BOOL expanded = IsExpandedKind();
    CCreatePageMethodDialog dialog(this);
    dialog.m_nMethod = 2;
    dialog.m_bHoldData = 1;
    dialog.m_bInitializeMode = 1;
    dialog.m_bTemplateKind = expanded ? 1 : 0;
    dialog.m_strFolder = ViewDialogHost().GetTemplateFolder();
    if (dialog.DoModal() != IDOK)
        return 0;
    if (!IsValidFileName(dialog.m_strTemplateName)) {
        AfxMessageBox(29704, MB_ICONEXCLAMATION);
        return 0;
    }
    CString path;
    path.Format(L"%s\\%s.%s", ViewDialogHost().GetTemplateFolder().GetString(),
                dialog.m_strTemplateName.GetString(), TemplateExtension(expanded));
    return ApplyTemplateToPage(path, dialog.m_bHoldData);
}

namespace {

// The template service writes into the drawing through a handle of its
// own beside the document's shared one.
class CViewTemplatePageHost : public CTemplatePageHost {
public:
    explicit CViewTemplatePageHost(CLentraxDoc& doc) : m_doc(doc) {}
    CFile* OpenDrawingFile(const CString& path, int& versionCode) override
    {
        versionCode = m_doc.m_nVersion;
        if (m_file.m_hFile == CFile::hFileNull && !m_file.Open(path, CFile::modeReadWrite | CFile::shareDenyWrite))
            return nullptr;
        return &m_file;
    }
    void DropPageExtraData(const CString&, int page) override
    {
        for (POSITION pos = m_doc.m_ExtraPageData.GetHeadPosition(); pos;) {
            const POSITION at = pos;
            auto* c = static_cast<CDataContainer*>(m_doc.m_ExtraPageData.GetNext(pos));
            if (c->m_nPageNo == page) {
                m_doc.m_ExtraPageData.RemoveAt(at);
                m_dropped.push_back(c);
            }
        }
    }
    ~CViewTemplatePageHost() override
    {
        if (m_file.m_hFile != CFile::hFileNull)
            m_file.Close();
    }
    // Containers of the page's old format; deleted once no view shows them.
    std::vector<CDataContainer*> m_dropped;

private:
    CLentraxDoc& m_doc;
    CFile m_file;
};

} // namespace

int CLentraxView::ApplyTemplateToPage(const CString& path, BOOL holdData)
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr || m_pPage->m_pList == nullptr)
        return 0;
    if (!holdData) {
        // The page in the file is rewritten from the template, entities
        // included, then read again.
        std::vector<CDataContainer*> dropped;
        {
            CViewTemplatePageHost host(*doc);
            if (!CreatePageFromTemplate(doc->GetPathName(), m_nPage, path, host))
                return 0;
            dropped.swap(host.m_dropped);
        }
        for (CDataContainer* c : dropped) {
            if (m_pFormat == c)
                m_pFormat = nullptr;
            delete c;
        }
        doc->UnloadPage(m_nPage);
        m_pPage = nullptr;
        if (!doc->ReadPage(m_nPage))
            return 0;
        doc->AttachPageToViews(m_nPage);
        SwitchToCurrentPage();
        CPDFuncManager::SetDataContainer(m_pPage);
        Invalidate(TRUE);
        return 1;
    }
    // Only the form of the page: the document takes the template's record
    // (and a carried format).
    if (!CPageWideEdits::ApplyPageTemplate(*doc, path, m_nPage))
        return 0;
    UpdateCaption();
    LoadPageFormat();
    Invalidate(TRUE);
    return 1;
}

void CLentraxView::OnInitializeByTemplate()
{
    InitializeByTemplate();
}

void CLentraxView::OnUpdateInitializeByTemplate(CCmdUI* cmdUI)
{
    cmdUI->Enable(SendMessage(VM_DOCUMENT_KIND) == 1);
}

// ---- Register As Pattern File / Paste Pattern File ----

int CLentraxView::RegisterPatternFile()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr)
        return 0;
    ShowCrosshair(FALSE);
    KvPatternSaveChoice choice;
    choice.folder = ViewDialogHost().GetPatternFolder();
    if (!ViewDialogHost().AskPatternSave(*doc, *m_pPage, doc->m_nDocKind != 1, choice))
        return 0;
    // The name comes from the user: it may name a file, not a path.
    if (!IsValidFileName(choice.fileName)) {
        AfxMessageBox(29704, MB_ICONEXCLAMATION);
        return 0;
    }
    ViewDialogHost().SetPatternFolder(choice.folder);
    CSelectPageAccess access(m_pPage);
    CObList copies;
    int result = 0;
    if (CopyEntitiesWithMovePens(CPDFuncManager::GetSelectionList(), &access, &copies, TRUE) >= 0) {
        PatternHead head;
        // The base point is the grip the select command's menu was opened
        // on, not the pixel of the click.
        head.basePoint = TheSelectSharedState().patternBase;
        head.extent = KvWidenPatternExtent(GetEntitiesExtent(&copies));
        head.description = choice.description;
        head.drafter = choice.drafter;
        if (doc->m_nDocKind == 1)
            head.symbolLibrary = m_pPage->m_PageInfo.m_strSymbolLibrary;
        const BOOL expanded = IsExpandedKind();
        CString path;
        path.Format(L"%s\\%s.%s", choice.folder.GetString(), choice.fileName.GetString(), PatternExtension(expanded));
        std::vector<BYTE> bytes(CDLL_Rawfile::kPatternHeadSize, 0);
        head.ToBytes(bytes.data());
        CDLL_Rawfile raw(&copies);
        if (raw.PatternWrite(path, bytes.data(), expanded ? L"#PEX" : L"#PTW")) {
            result = 1;
        } else {
            // Said: a pattern that was not written must not pass for registered.
            KvReportFileFailure(path.GetString(), 24284);
        }
    }
    DeleteEntityList(copies);
    ShowCrosshair(FALSE);
    CPDFuncManager::Cancel();
    return result;
}

void CLentraxView::OnRegisterPattern()
{
    RegisterPatternFile();
}

void CLentraxView::OnUpdateRegisterPattern(CCmdUI* cmdUI)
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    cmdUI->Enable(selection != nullptr && !selection->IsEmpty() && !CPDFuncManager::SelectionBlocksPattern());
}

int CLentraxView::PastePatternFile()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr)
        return 0;
    KvPatternLoadChoice choice;
    choice.folder = ViewDialogHost().GetPatternFolder();
    if (!ViewDialogHost().AskPatternLoad(*doc, *m_pPage, doc->m_nDocKind != 1, choice))
        return 0;
    if (!IsValidFileName(choice.fileName)) {
        AfxMessageBox(29704, MB_ICONEXCLAMATION);
        return 0;
    }
    CPDFuncManager::Cancel();
    ViewDialogHost().SetPatternFolder(choice.folder);
    KvViewClipboard& clip = TheViewClipboard();
    KvEmptyViewClipboard();
    CString path;
    path.Format(L"%s\\%s.%s", choice.folder.GetString(), choice.fileName.GetString(),
                PatternExtension(IsExpandedKind()));
    std::vector<BYTE> bytes(CDLL_Rawfile::kPatternHeadSize, 0);
    UINT count = 0;
    CDLL_Rawfile raw(&clip.list);
    // Said, instead of pasting an empty buffer.
    if (!raw.PatternRead(path, bytes.data(), count)) {
        KvReportFileFailure(path.GetString(), 25046);
        return 0;
    }
    PatternHead head;
    head.FromBytes(bytes.data());
    clip.basePoint = clip.savedBasePoint = head.basePoint;
    // The earlier copy's page, scale and flags stay. Its path goes: a
    // pattern comes from no page, and with the path kept a copy made on this
    // page would leave the pattern's symbols unconnected when placed here.
    clip.sourcePath.Empty();
    PrepareCopy(FALSE);
    return 1;
}

void CLentraxView::OnPastePattern()
{
    PastePatternFile();
}

void CLentraxView::OnUpdatePastePattern(CCmdUI* cmdUI)
{
    CObList* selection = CPDFuncManager::GetSelectionList();
    cmdUI->Enable(selection == nullptr || selection->IsEmpty());
}

// ---- Create Meta File ----

int CLentraxView::CreateMetafile()
{
    CLentraxDoc* doc = GetDocument();
    if (doc == nullptr || m_pPage == nullptr)
        return 0;
    CObList* selection = CPDFuncManager::GetSelectionList();
    const BOOL selected = selection != nullptr && !selection->IsEmpty();
    KvMetafileChoice choice;
    if (!ViewDialogHost().AskMetafile(selected, choice))
        return 0;
    HDC metafile = CreateEnhMetaFileW(nullptr, choice.path.GetString(), nullptr, nullptr);
    // Said, not silent: the user would otherwise look for a file never made.
    if (metafile == nullptr) {
        KvReportFileFailure(choice.path.GetString(), 24284);
        return 0;
    }
    CDC dc;
    dc.Attach(metafile);
    // One world unit is one metafile unit: the transform shows the paper
    // at its size in 0.1 mm with no offsets.
    const WofP saved = m_wofp;
    int paper[2] = {0, 0};
    GetPaperSize(m_pPage->m_PageInfo.paperKind, paper);
    m_wofp = WofP();
    m_wofp.cx = m_wofp.vx = static_cast<DWORD>(paper[0]);
    m_wofp.cy = m_wofp.vy = static_cast<DWORD>(paper[1]);
    m_wofp.right = paper[0];
    m_wofp.top = paper[1];
    // World (0,0) is the paper's bottom-left corner.
    const CDoublePoint savedOrigin = m_userOrigin;
    const double savedPaperWidth = m_paperWidth;
    const double savedPaperHeight = m_paperHeight;
    m_userOrigin = CDoublePoint(0.0, 0.0);
    m_paperWidth = paper[0];
    m_paperHeight = paper[1];
    {
        CEntityRenderer renderer(this);
        renderer.m_bPrinting = 1;
        renderer.m_bMetafile = 1;
        renderer.m_bMonochrome = choice.allBlack ? 1 : 0;
        renderer.m_bSelectedOnly = selected ? 1 : 0;
        renderer.m_rcPaint.SetRectEmpty();
        const BOOL formatShown = !selected && choice.withFormat && m_pPage->m_PageInfo.m_bFormatHidden == 0 &&
                                 m_pFormat != nullptr;
        if (formatShown) {
            renderer.DrawReferenceArea(&dc, &m_pFormat->m_RefArea, 0);
            if (m_pFormat->m_pList != nullptr && !m_pFormat->m_pList->IsEmpty()) {
                if (doc->m_nDocKind == 1) {
                    doc->m_nDesignChangeRows = 0;
                    CountDesignChangeRows(m_pFormat->m_pList, doc->m_nDesignChangeRows);
                }
                renderer.m_bFormat = doc->m_nDocKind == 1 ? 1 : 0;
                renderer.DrawEntityList(&dc, m_pFormat->m_pList, -1);
                renderer.m_bFormat = 0;
            }
            // A drawing page's reference table goes with its title block, as painted.
            if (doc->m_nDocKind == 1 && m_pPage->m_PageInfo.pageKind < 7)
                KvDrawPageReferenceTable(renderer, &dc, *doc, m_nPage, m_pFormat->m_Reference, m_pPage->m_RefTables);
        }
        renderer.DrawCircuitAddresses(&dc);
        if (m_pPage->m_pList != nullptr)
            renderer.DrawEntityList(&dc, selected ? selection : m_pPage->m_pList, -1);
    }
    dc.Detach();
    HENHMETAFILE closed = CloseEnhMetaFile(metafile);
    const BOOL written = closed != nullptr;
    if (closed != nullptr)
        DeleteEnhMetaFile(closed);
    m_wofp = saved;
    m_userOrigin = savedOrigin;
    m_paperWidth = savedPaperWidth;
    m_paperHeight = savedPaperHeight;
    if (!written) {
        // As above: a file that was not written is not passed over in silence.
        KvReportFileFailure(choice.path.GetString(), 24284);
        return 0;
    }
    return 1;
}

void CLentraxView::OnCreateMetafile()
{
    CreateMetafile();
}

void CLentraxView::OnUpdateCreateMetafile(CCmdUI* cmdUI)
{
    cmdUI->Enable(SendMessage(VM_DOCUMENT_KIND) == 1 && m_pPage != nullptr && m_pPage->m_pList != nullptr &&
                  !m_pPage->m_pList->IsEmpty());
}
