#pragma once
// The application services the batch printer offers its renderer and view:
// page classifications, the comment dictionary (read on a worker thread),
// pens and fonts for drawing (caches without a limit), the stock pen styles
// and the collate flag's way between the printer settings and the print
// dialog.

#include "batchprint/BatchIniSettings.h"
#include "platform/core/String.h"
#include "platform/gdi/Gdi.h"
#include "settings/UserSetClass.h"

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// The 256 page classifications of pgclass.set ("number TAB name TAB mark"
// lines); a slot the file does not fill, or every slot without the file,
// stays empty.
class CBatchPageClasses {
public:
    static constexpr int kCount = 256;
    void Load(const CString& path);
    void Free();
    // Null for an empty slot or a number outside 0..255.
    CUserSetClass* Get(int number) const;
    // Fills the slots from the file's lines (tests and the fuzz target).
    void Parse(const std::vector<CString>& lines);

private:
    std::unique_ptr<CUserSetClass> m_slots[kCount];
};

// One pair of the comment dictionary (the main program's is circuit/'s CLangDic).
struct CBatchLangDic {
    CString m_strMain;
    CString m_strSub;
};

// The comment dictionary of dic.txt, read on a worker thread while the run
// starts. Readers see the list only once the ready flag is set; the thread
// is joined before the list goes.
class CBatchCommentDictionary {
public:
    CBatchCommentDictionary() = default;
    ~CBatchCommentDictionary();
    CBatchCommentDictionary(const CBatchCommentDictionary&) = delete;
    CBatchCommentDictionary& operator=(const CBatchCommentDictionary&) = delete;

    // Starts the worker on the file; notify (when set) runs on the worker
    // after the ready flag is set (the program sends its frame command 33120
    // through it).
    void Start(const CString& path, std::function<void()> notify = {});
    // Waits for the worker (shut-down).
    void Join();
    bool IsReady() const { return m_ready.load(std::memory_order_acquire); }
    // The sub text of the first pair with this main text; empty when none
    // or while the dictionary is still loading.
    CString FindSubText(const CString& mainText) const;
    // The pairs of a dictionary file's lines (lines without a TAB skipped).
    static void ParseLines(const std::vector<CString>& lines, std::vector<CBatchLangDic>& pairs);
    size_t Count() const { return IsReady() ? m_pairs.size() : 0; }

private:
    std::vector<CBatchLangDic> m_pairs;
    std::atomic<bool> m_ready{false};
    std::thread m_thread;
};

// FindDictionarySubText of the batch printer's dictionary.
CString FindDictionarySubText(const CString& mainText);
void SetBatchCommentDictionary(const CBatchCommentDictionary* dictionary);

// The pen style of line styles 0 to 7 where user dashes are not used.
int GetBatchStockPenStyle(int lineStyle);

// Pens and fonts of the printer's drawing. Nothing is evicted: a run draws
// one drawing and ends.
class CBatchDrawingCache {
public:
    CBatchDrawingCache() = default;
    ~CBatchDrawingCache() { Clear(); }
    CBatchDrawingCache(const CBatchDrawingCache&) = delete;
    CBatchDrawingCache& operator=(const CBatchDrawingCache&) = delete;

    // The cached pen of these values, else a new one.
    HPEN GetCachedPen(DWORD penStyle, DWORD width, const LOGBRUSH& brush, int dashCount, const DWORD* dashes);
    HFONT GetCachedFont(int height, int width, int escapement, int orientation, BOOL bold, BYTE charSet,
                        const CString& face);
    // The pen a line style and width draw with on this platform class (0
    // the NT family: user dashes for every dashed style; 1 Windows 9x: the
    // stock styles), selected into the device; the pen selected before.
    HGDIOBJ SelectDrawPen(HDC dc, int lineStyle, int width, int dashCount, const DWORD* dashes, COLORREF color,
                          int platformClass);
    // The style bits SelectDrawPen asks for (also for the tests).
    static DWORD DrawPenStyle(int lineStyle, int width, int platformClass);
    void Clear();
    size_t PenCount() const { return m_pens.size(); }
    size_t FontCount() const { return m_fonts.size(); }

private:
    struct UsePen {
        DWORD style, width;
        UINT brushStyle;
        COLORREF color;
        std::vector<DWORD> dashes;
        HPEN pen;
    };
    struct UseFont {
        int height, width, escapement, orientation;
        BOOL bold;
        BYTE charSet;
        CString face;
        HFONT font;
    };
    std::vector<UsePen> m_pens;
    std::vector<UseFont> m_fonts;
};
