#pragma once
// Kind 20: a placed symbol: a reference to a symbol of the page's symbol
// library (or an own copy of its definition), its placement, its attribute
// texts and its circuit data.
//
// The symbol owns its attribute texts, its own definition list, the packed
// attribute buffer and the objects of its connection list; all go with it.
// A copy holds copies of all of them except the connection list, which the
// document rebuilds from the circuit and which starts empty in a copy.

#include "outside/entcore/Entity.h"
#include "outside/entcore/SymAttText.h"

class CSymbol : public CEntity {
    DECLARE_DYNCREATE(CSymbol)
    KV_ENTITY_COPY_DECLARE(CSymbol)
public:
    static constexpr int HEADER_SIZE = 232;

    CSymbol();
    ~CSymbol() override;

    CDoublePoint GetFirstPoint() const override { return m_ptOrigin; }

    // ---- Attribute texts ----
    // The attribute text for a code, marked used; value receives its value
    // (untouched when there is none). A definition text that carries a
    // default value after its code ("*DN1") finds the entry of its first
    // three characters. Among several entries of a code the first one not
    // yet used this pass is taken, else the first one. number (when given)
    // receives the entry's place in the list or -1; substitute (when given,
    // room for 10 characters) receives an empty text: the table knows no
    // substitute codes.
    CSymAttText* GetAttText(const wchar_t* code, CString& value, int* number = nullptr, wchar_t* substitute = nullptr);
    // The same lookup for the visibility test, with its own flag.
    CSymAttText* GetAttTextSeeCheck(const wchar_t* code);
    // TRUE when the symbol carries the code; the value is copied out. No
    // flag changes.
    BOOL HaveAttribute(const wchar_t* code, CString& value) const;
    BOOL HaveAttribute(const wchar_t* code) const;
    // TRUE when the symbol carries an I/O reference (*IS or *ID).
    BOOL HaveIOAttribute() const;
    void ClearAttTextUsedFlag();
    void ClearAttTextSeeCheckedFlag();
    // Deletes every attribute text and empties the list.
    void ReleaseAttText();
    // Packs the attribute list into the attribute buffer: code and value of
    // each entry, each closed by a NUL. Returns the number of entries.
    int AttTextPuttingTogether();
    // Replaces the attribute list by the entries of the attribute buffer.
    // Returns the number of entries made; a damaged buffer gives the
    // entries before the damage.
    int AttTextRollOut();
    // Keeps exactly count "*LC" entries (line-connection labels of a cam
    // switch): missing ones are appended empty, extra ones from the end
    // deleted.
    void ChangeAttTextCumSwitchLC(int count);
    // Deletes the objects of the connection list and empties it.
    void ReleaseConnect();
    // Deletes the own definition list (and clears the own-definition flag).
    void ReleaseOwnList();

    KV_ENTITY_GEOMETRY_DECLARE(CSymbol)
    int GetPositionMark(CDoublePoint* points) override;

    // ---- Placement ----
    CDoublePoint m_ptOrigin;         // insertion point
    WORD m_nSymNo = 0;               // 1 to 9999 in its library
    double m_dAngle = 0.0;           // degrees
    double m_dScale = 0.1;           // a tenth of the drawn scale
    WORD m_nValue = 0;

    // ---- Own definition (expanded drawings) ----
    int m_bOwn = 0;
    int m_bOwn2 = 0;
    CEntityList* m_pOwnList = nullptr;   // owned
    CDoublePoint m_ptOwnBase;
    int m_bOwnFound = 0;
    BYTE m_OwnHeader[HEADER_SIZE] = {};
    CString m_strLibName;

    // ---- Attribute texts ----
    CObList m_AttList;                   // CSymAttText*, owned
    wchar_t* m_pAttBuffer = nullptr;     // packed attributes, owned
    DWORD m_nAttBufferLen = 0;           // in characters, NULs included
    WORD m_nAttCount = 0;                // entries in the buffer

    // ---- Circuit data ----
    CObList m_ConnectList;               // connection points, owned
    WORD m_nLineCount = 0;
    WORD m_nConnectMask = 0;
    int m_nContactForm = 0;              // 1 to 4
    int m_nTaTbMark = 0;                 // *TA / *TB marker
    int m_bMark2 = 0;
    double m_dCommentOffset = 0.0;
    double m_dParallelOffset = 0.0;
    WORD m_nNotchCount = 0;              // cam switch
    WORD m_nNotchMask = 0;               // 15 positions
    WORD m_nTerminalCount = 0;
    WORD m_nTerminalMask = 0;
    DWORD m_nFrom = 0;
    DWORD m_nTo = 0;
    DWORD m_nValueA = 0;
    DWORD m_nValueB = 0;
    int m_nRefMarkCount = 0;
    int m_bAddress = 1;                  // taken by the address passes

private:
    void CopyValues(const CSymbol& src);
    // Deep copies of src's attribute texts, own list and buffer; on failure
    // nothing of this symbol has changed.
    void CopyOwned(const CSymbol& src);
    CSymAttText* FindAtt(const wchar_t* code, int flagKind, int* number);
};
