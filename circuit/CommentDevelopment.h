#pragma once
// Development of the comment tables (CTB: PLC address, device code, prefix,
// main and sub comment; FTB: function code, prefix, main and sub comment)
// into a drawing: device or address attributes of the symbols are filled
// from the tables, the comments go into the cross-reference records, and
// comment symbols are placed or updated at the end of each developed
// symbol's circuit row. The Edit Comment window asks for it through the
// frame (message 0x82BE).

#include "circuit/CommentTable.h"
#include "document/Exptarget.h"
#include "outside/entcore/Entity.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoublePoint.h"

#include <map>
#include <vector>

class CLentraxDoc;
class CPageInfo;
class CSymbol;

// [EDITCOMMENT] of the program settings.
struct KvCommentDevelopSettings {
    int commentSymbol1 = 11;  // COMSYM1: main comment only
    int commentSymbol2 = 12;  // COMSYM2: main and sub comment
    int turn = 1;
    int turnBytes = 32;
    int wordWrap = 1;
    int coilInGc = 0;         // COILINGC
    static KvCommentDevelopSettings FromProgram();
};

class CCommentDevelopment {
public:
    enum Selector { kCommentTable = 0, kFunctionTable = 1, kBothTables = 2 };
    enum Mode { kMainOnly = 0, kMainAndSub = 1, kNoSymbols = 2 };
    enum KeyKind { kNoKey = 0, kAddressKey = 1, kDeviceKey = 2 };

    // What a page step needs of its drawing.
    struct DrawingTraits {
        BOOL plcClassAddressing = FALSE;
        int versionCode = 0;               // 9 "#VX0", 10 "#PDX"
        const CLentraxDoc* doc = nullptr;  // timer and counter prefixes
    };

    CCommentDevelopment(int selector, int mode, int keyKind, const KvCommentDevelopSettings& settings);

    // The tables as read from the side files; the comment table's key map
    // follows the key kind.
    void SetTables(CommentRows commentRows, CommentRows functionRows);
    // Device names (prefix + name) to function codes, from the drawing's
    // cross-reference records (key kind 1).
    void SetDeviceFunctionCodes(std::map<CString, CString> map) { m_deviceToFunction = std::move(map); }
    // The PLC type's pairs (contact symbol, the symbol of the same contact
    // on another unit), flat and ended by 0, 0 (key kind 1).
    void SetDeviceInOutTable(std::vector<WORD> pairs) { m_deviceInOut = std::move(pairs); }

    // Steps a and b of one page: attribute changes, matching, comment
    // symbols. TRUE when the page changed; targets receives the targets.
    BOOL DevelopPage(CEntityList& list, const CPageInfo& info, const DrawingTraits& drawing,
                     std::vector<CExptarget>& targets);

    void CollectDevelopTargets(CEntityList& list, const CPageInfo& info, const DrawingTraits& drawing,
                               std::vector<CExptarget>& targets, BOOL& changed);
    BOOL MatchDevelopTargets(std::vector<CExptarget>& targets, const CPageInfo& info);
    BOOL UpdateCommentSymbols(CEntityList& list, std::vector<CExptarget>& targets, const CPageInfo& info,
                              const DrawingTraits& drawing);
    BOOL PlaceCommentSymbols(CEntityList& list, std::vector<CExptarget>& targets, const CPageInfo& info,
                             const DrawingTraits& drawing);
    // The comments of the matched targets into the page's record.
    static void CopyCommentsToReferences(CLentraxDoc& doc, int page, const std::vector<CExptarget>& targets);

    // The comment folded by TURN, TURNBYTES and WORDWRAP.
    CString Folded(const CString& comment) const;
    // Where a new comment symbol of the target stands.
    static CDoublePoint CommentSymbolPoint(const CPageInfo& info, const CDoublePoint& target);

private:
    const CommentRow* FindKeyRow(const CString& key) const;
    void SetCommentTexts(CSymbol& symbol, const CExptarget& target) const;

    int m_selector;
    int m_mode;
    int m_keyKind;
    KvCommentDevelopSettings m_settings;
    CommentRows m_comments;
    CommentRows m_functions;
    std::vector<BYTE> m_functionUsed;
    std::map<CString, size_t> m_keyIndex;
    std::map<CString, CString> m_deviceToFunction;
    std::vector<WORD> m_deviceInOut;
};

// CLentraxDoc::DevelopCommentTables: every page of the drawing; 1, or 0
// (nothing done) for a document that is not a drawing. Reports progress.
int KvDevelopCommentTables(CLentraxDoc& doc, int selector, int mode, int keyKind);
