/*
 * Answers what the shared drawing code asks while a batch job prints: symbols, keyword and
 * signature texts, references, reference areas and settings. A CBatchRenderHooks object installs
 * the symbol hooks and the text source, and the renderer then calls back into them until the
 * object is destroyed. Symbols and formats come through the run's CBatchSymbolLoader, texts from
 * the public fields of CBatchTextSource, which must describe the current page before it is drawn.
 * The two geometry functions and the two settings functions keep no state and work on their
 * arguments alone.
 */
#include "batchprint/BatchPrintServices.h"

#include "commands/ScreenScale.h"
#include "batchprint/BatchIniSettings.h"
#include "circuit/CircuitReferenceHooks.h"
#include "circuit/CrossReferenceModel.h"
#include "document/LentraxDoc.h"
#include "files/DocumentHeaderServices.h"
#include "formats/PageRefArea.h"
#include "outside/streamer/SymHeaderImage.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "settings/ProgramSettings.h"
#include "symbols/SignKeywordDrawing.h"
#include "view/ViewScreenCommands.h"

// At most one side is shortened, never lengthened, and the cast drops the fraction. A 1000 x 1000
// area for 210 x 297 paper has r = 0.707; 1 is greater, so the width becomes 707 and the height
// stays 1000.
KvPrintArea KvFitPrintArea(int width, int height, double paperWidth, double paperHeight)
{
    KvPrintArea area{width, height};
    // An empty area or paper comes back uncut, which also keeps the divisions below away from
    // zero.
    if (width <= 0 || height <= 0 || paperWidth <= 0.0 || paperHeight <= 0.0)
        return area;
    const double w = width, h = height;
    if (paperWidth < paperHeight) {
        const double r = paperWidth / paperHeight;
        if (w / h > r)
            area.width = static_cast<int>(h * r);
        else if (w / h < r)
            area.height = static_cast<int>(w / r);
    } else {
        // Square paper comes here too, with r = 1. For 420 x 297 paper a 1000 x 1000 area keeps
        // its width and gets height 707.
        const double r = paperHeight / paperWidth;
        if (h / w > r)
            area.height = static_cast<int>(w * r);
        else if (h / w < r)
            area.width = static_cast<int>(h / r);
    }
    return area;
}

KvPrintWorldRect KvPrintWorldRectAt(double paperWidth, double paperHeight, double scale)
{
    // Written as a negation so that NaN falls back to 1.0 along with zero and negative scales.
    if (!(scale > 0.0))
        scale = 1.0;
    const double hw = paperWidth / 2.0, hh = paperHeight / 2.0;
    // Paper 420 x 297 at scale 2.0 gives (105, 74.25, 315, 222.75); at 0.5 it gives (-210, -148.5,
    // 630, 445.5), so the edges may lie outside the paper.
    return {hw - hw / scale, hh - hh / scale, hw + hw / scale, hh + hh / scale};
}

CBatchSymbolHooks::CBatchSymbolHooks(CBatchSymbolLoader& loader) : CSymbolCacheHooks(loader.Cache()), m_loader(loader)
{
}

bool CBatchSymbolHooks::LoadSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry)
{
    return Fill(m_loader.LoadSymbol(libraryPath, number), entry);
}

// The cache is asked first, so the loader reads only on a miss. When both give nothing, the result
// is null and origin keeps its old value.
CEntityList* CBatchSymbolHooks::FindSymbolDefinition(const CString& symbolFile, WORD number, CDoublePoint& origin)
{
    KvCacheEntry e = m_loader.FindCachedSymbol(symbolFile, number);
    if (!e)
        e = m_loader.LoadSymbol(symbolFile, number);
    if (!e)
        return nullptr;
    origin = CDoublePoint(e->m_SymHeader.symbolValues[0], e->m_SymHeader.symbolValues[1]);
    // The list still belongs to the cached symbol, and this raw pointer does not keep the entry
    // alive.
    return e->m_pList;
}

BOOL CBatchTextSource::ExpandKeyword(const CString& text, CString& value)
{
    if (m_data.header == nullptr || m_data.page == nullptr)
        return FALSE;
    // A copy takes the pointer to the run's values, so m_data itself stays as the job filled it.
    KvTitleKeywordSourceData data = m_data;
    data.batch = &m_batch;
    // Keywords inside a text ("P*PG/*TP") print expanded, as the main
    // program draws them.
    CString out;
    // A result of 0 counts as nothing expanded: the answer is FALSE and value is left alone,
    // whatever out holds.
    if (KvExpandTitleKeywords(text, out, [&data](const CString& keyword, CString& v) {
            v.Empty();
            return KvExpandTitleKeyword(data, keyword, v) != FALSE;
        }) == 0)
        return FALSE;
    value = out;
    return TRUE;
}

BOOL CBatchTextSource::ExpandSignCode(CEntityRenderer& renderer, CDC* dc, CText& text, CString& value)
{
    KvSignDrawing drawing;
    // The printed page's own data comes first: the document handed to the
    // renderer is never painted by a view here, so its row count stays 0.
    if (m_data.header == nullptr || m_data.documentPath.IsEmpty()) {
        if (!KvRendererSignDrawing(renderer, drawing))
            return FALSE;
    } else {
        drawing.drawingPath = m_data.documentPath;
        drawing.signLibrary = ZbnText(m_data.header->signSymbolLibrary);
        drawing.page = m_data.pageNumber;
        drawing.rows = m_nDesignChangeRows;
        // The member's address is passed, so a number written through it outlasts this call and is
        // seen by the page's next sign text.
        drawing.changeNumber = &m_nPageChangeNumber;
        drawing.pageEntities = m_pPageEntities;
    }
    // Set after both branches, so the run's folder also replaces one supplied by the renderer.
    drawing.signFolder = m_strSignFolder;
    return KvExpandSignText(renderer, dc, text, drawing, value);
}

// This answer comes from the document, while the comment font, page-number width and reference
// method come from m_data.header; both must be set for the same drawing.
BOOL CBatchTextSource::IsOldVersion()
{
    return m_pDocument != nullptr && m_pDocument->m_bOldHeader != 0 ? TRUE : FALSE;
}

BOOL CBatchTextSource::IsCommentFontOn()
{
    return m_data.header != nullptr && m_data.header->commentFontsOn != 0 ? TRUE : FALSE;
}

BOOL CBatchTextSource::GetHeaderFont(int slot, CString& face, BYTE& charSet)
{
    return FindHeaderFont(m_pDocument, slot, face, charSet);
}

int CBatchTextSource::GetPageNumberWidth()
{
    return m_data.header != nullptr ? m_data.header->digitsPG : 0;
}

int CBatchTextSource::GetReferenceMethod()
{
    return m_data.header != nullptr ? m_data.header->referenceMethod : 0;
}

CString CBatchTextSource::GetReferenceTextAt(int method, BOOL from, const CString& key, const CString& text,
                                             int half, int page, const CDoublePoint& origin)
{
    if (m_pDocument == nullptr)
        return CString();
    return KvCircuitReferenceText(*m_pDocument, method, from, key, text, half, page, origin.x, origin.y);
}

CString CBatchTextSource::GetDeviceReference(CSymbol& symbol, int page)
{
    return m_pDocument != nullptr ? KvCircuitDeviceReferenceText(*m_pDocument, symbol, page) : CString();
}

BOOL CBatchTextSource::GetIoReferenceKey(CSymbol& symbol, CString& code, CString& key, CString& text)
{
    if (m_pDocument == nullptr)
        return FALSE;
    // The key is worked out from the symbol alone; the document is only a condition for answering.
    return CCrossReferenceModel::GetIoReferenceKey(symbol, code, key, text);
}

const CMapStringToOb* CBatchTextSource::GetOptionMap()
{
    return m_pDocument != nullptr ? m_pDocument->m_pOptionMap : nullptr;
}

CBatchAppShell::CBatchAppShell(CBatchSymbolLoader& loader) : m_loader(loader) {}

double CBatchAppShell::GetScreenScale() const { return KvScreenScale(); }

bool CBatchAppShell::GetPageRefArea(const CPageInfo& page, CRefArea& area, const CObject* drawing) const
{
    CBatchSymbolLoader& loader = m_loader;
    const auto formats = [&loader](const CString& name) -> const CDataContainer* {
        KvCacheEntry format = loader.FindCachedFormat(name);
        // LoadFormat only reports success, so the entry is fetched from the cache by a second
        // lookup.
        if (!format && loader.LoadFormat(name))
            format = loader.FindCachedFormat(name);
        return format.get();
    };
    // The cast yields null for a null drawing or one of another class.
    return KvFindPageRefArea(page, dynamic_cast<const CLentraxDoc*>(drawing), formats, area);
}

// m_symbols is built from the parameter because m_loader is declared last and is not yet bound at
// that point.
CBatchRenderHooks::CBatchRenderHooks(CBatchSymbolLoader& loader) : m_symbols(loader), m_loader(loader)
{
    m_symbols.Install();
    KvSetTextResolveSource(&m_text);
    // Symbols the printed pages lack are kept for the log.
    m_loader.m_bLogSwitch = TRUE;
}

CBatchRenderHooks::~CBatchRenderHooks()
{
    m_loader.m_bLogSwitch = FALSE;
    // The text source is reset only if it is still this object's, so one installed later by other
    // code stays in place.
    if (&KvTextResolveSource() == &m_text)
        KvSetTextResolveSource(nullptr);
    m_symbols.Remove();
}

// The header is changed without checking its version, so the caller must pass only an old-version
// one.
void KvApplyOldVersionSettings(ZbnHeaderED& header, const KvBatchIniSettings& ini)
{
    header.dateForm = static_cast<WORD>(ini.v40DateForm);
    header.zeroSuppressTP = ini.zeroSuppressTp;
    header.zeroSuppressZP = ini.zeroSuppressZp;
    header.zeroSuppressOther = ini.zeroSuppressEtc;
    header.englishFromTo = static_cast<BYTE>(ini.fromToEnglish);
}

void KvApplyBatchIniSettings(const KvBatchIniSettings& ini, CProgramSettings& s)
{
    s.concom.disp = ini.concomDisp;
    s.concom.surgesLeft = ini.concomSurgesLeft;
    s.concom.stepLowered = ini.concomStepLowered;
    s.concom.turnBytes = ini.concomTurnBytes;
    s.concom.rows = ini.concomRows;
    s.concom.coilbanti = ini.concomCoilBanti;
    s.concom.plcaddress = ini.concomPlcAddress;
    s.concom.turn2bafter = ini.concomTurn2bAfter;
    s.concom.subcomment = ini.concomSubComment;
    s.font.usevertfont = ini.useVertFont;
    s.font.useVect = ini.useVectorFont;
    // Face and character set change together; with an empty face the INI's character set is
    // ignored too.
    if (!ini.ver40StandardFace.IsEmpty()) {
        s.v40.standardFont = ini.ver40StandardFace;
        s.v40.standardFontCharset = ini.ver40StandardCharset;
    }
    if (!ini.ver40InfoFace.IsEmpty()) {
        s.v40.infomationFont = ini.ver40InfoFace;
        s.v40.infomationFontCharset = ini.ver40InfoCharset;
    }
    // These five values are also what KvApplyOldVersionSettings puts in the header, so a change to
    // one function needs the same in the other.
    s.v40.dateForm = static_cast<WORD>(ini.v40DateForm);
    s.v40.zerosupresTp = ini.zeroSuppressTp;
    s.v40.zerosupresZp = ini.zeroSuppressZp;
    s.v40.zerosupresEtc = ini.zeroSuppressEtc;
    s.v40.fromtoEnglish = ini.fromToEnglish;
    s.v40.cutDevsep = ini.cutDevSep;
    s.option.strsize = ini.optionStrSize;
    s.option.comment = ini.optionComment;
    s.disp.dcnndiz = ini.dispDcnnDiz;
    s.disp.skipCsp = ini.dispSkipCsp;
    s.disp.pictureObject2 = ini.dispPictureObject;
    s.disp.enableClass0 = ini.dispEnableClass0;
}
