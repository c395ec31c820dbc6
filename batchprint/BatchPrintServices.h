#pragma once
// What a printed page of a batch run needs beyond the entity renderer: the
// printable area fitted to the page's paper, the world rectangle at the
// run's scale, the library symbols through the run's caches (their read
// failures prompt and go to the log), and the title-block keywords with the
// run's values.

#include "batchprint/BatchSymbolLoader.h"
#include "common/AppShell.h"
#include "formats/TitleKeywords.h"
#include "render/DrawingTextSource.h"
#include "symbols/SymbolCacheHooks.h"

class CObList;
class CPageInfo;
struct KvBatchIniSettings;
struct CProgramSettings;
struct ZbnHeaderED;

// The printable area (pixels) cut to the paper's proportions, anchored at
// the top left; whole pixels.
struct KvPrintArea {
    int width = 0;
    int height = 0;
};
KvPrintArea KvFitPrintArea(int width, int height, double paperWidth, double paperHeight);

// The paper (0, 0, pw, ph) shrunk or grown about its centre by the scale:
// 2.0 prints the middle half enlarged, 0.5 the paper at half size.
struct KvPrintWorldRect {
    double left = 0.0, bottom = 0.0, right = 0.0, top = 0.0;
};
KvPrintWorldRect KvPrintWorldRectAt(double paperWidth, double paperHeight, double scale);

// The run's [V40] settings in the header of an old-version drawing, so
// that its title-block dates and numbers follow the run.
void KvApplyOldVersionSettings(ZbnHeaderED& header, const KvBatchIniSettings& ini);

// The INI's keys that stand for the main program's settings of the same
// section and key, put where the shared drawing code reads them: the comment
// display (CONCOM), fonts, the old-version values (V40), OPTION and DISP.
// An empty old-version font face keeps the built-in one.
void KvApplyBatchIniSettings(const KvBatchIniSettings& ini, CProgramSettings& settings);

// The run's symbol cache for the renderer: reads go through the loader, so
// a failure asks Abort, Retry or Ignore and is logged.
class CBatchSymbolHooks : public CSymbolCacheHooks {
public:
    explicit CBatchSymbolHooks(CBatchSymbolLoader& loader);
    using CSymbolCacheHooks::LoadSymbol;
    bool LoadSymbol(const CString& libraryPath, WORD number, KvCachedSymbol& entry) override;
    CEntityList* FindSymbolDefinition(const CString& symbolFile, WORD number, CDoublePoint& origin) override;

private:
    CBatchSymbolLoader& m_loader;
};

// The batch printer's answers to the drawing code it shares with the main
// program: a page's reference area comes from the drawing the page belongs
// to, else from the format of its name in the run's format cache, so the
// printed references and coil tables name the places the main program shows.
class CBatchAppShell : public CAppShell {
public:
    explicit CBatchAppShell(CBatchSymbolLoader& loader);
    bool GetPageRefArea(const CPageInfo& page, CRefArea& area, const CObject* drawing) const override;
    // The scale the frame measured.
    double GetScreenScale() const override;

private:
    CBatchSymbolLoader& m_loader;
};

// The keywords of the page being printed, and what its texts ask of the
// printed drawing (header fonts, page-number width, references), as the
// drawing view's document answers them in the main program; the attribute
// values' prefix rules, the page's device-name prefix and the coil contacts
// are the main program's own answers (CDrawingTextSource).
class CBatchTextSource : public CDrawingTextSource {
public:
    BOOL ExpandKeyword(const CString& text, CString& value) override;
    // Signatures and design changes of the printed drawing's sign file.
    BOOL ExpandSignCode(CEntityRenderer& renderer, CDC* dc, CText& text, CString& value) override;
    BOOL IsOldVersion() override;
    BOOL IsCommentFontOn() override;
    BOOL GetHeaderFont(int slot, CString& face, BYTE& charSet) override;
    int GetPageNumberWidth() override;
    int GetReferenceMethod() override;
    CString GetReferenceTextAt(int method, BOOL from, const CString& key, const CString& text, int half, int page,
                               const CDoublePoint& origin) override;
    CString GetDeviceReference(CSymbol& symbol, int page) override;
    BOOL GetIoReferenceKey(CSymbol& symbol, CString& code, CString& key, CString& text) override;
    const CMapStringToOb* GetOptionMap() override;

    // The run's document (its cross references and header fonts); not owned.
    CLentraxDoc* m_pDocument = nullptr;
    KvTitleKeywordSourceData m_data;
    KvBatchKeywordValues m_batch;
    CString m_strSignFolder;          // the run's sign-symbol folder
    int m_nDesignChangeRows = 0;      // of the format being printed
    int m_nPageChangeNumber = 0;
    CObList* m_pPageEntities = nullptr;
};

// Both installed for one print job, the defaults put back after it.
class CBatchRenderHooks {
public:
    explicit CBatchRenderHooks(CBatchSymbolLoader& loader);
    ~CBatchRenderHooks();
    CBatchRenderHooks(const CBatchRenderHooks&) = delete;
    CBatchRenderHooks& operator=(const CBatchRenderHooks&) = delete;

    CBatchSymbolHooks m_symbols;
    CBatchTextSource m_text;

private:
    CBatchSymbolLoader& m_loader;
};
