#pragma once
// CFontComboBox: the owner-drawn combo of font face names. The style bar's
// instance enumerates the installed fonts once; every other instance copies
// its list. Each item carries its face's character set as item data.

#include "controls/FontObj.h"
#include "platform/core/MapStringToPtr.h"
#include "platform/core/TypedPtrMap.h"
#include "platform/gdi/Font.h"
#include "platform/win/ComboBox.h"
#include "platform/win/ImageList.h"

class CFontComboBox : public CComboBox {
    DECLARE_DYNAMIC(CFontComboBox)
public:
    enum : UINT { kCommand = 32958, kBitmap = 217 };

    // The style bar's combo, whose list the others copy; null until set.
    static void SetFrameFontCombo(CFontComboBox* pCombo);
    static CFontComboBox* GetFrameFontCombo();

    CFontComboBox();
    ~CFontComboBox() override;

    void Initialize(BOOL bEnumerate);
    // A dialog's start: the copied list, with the face chosen.
    void InitializeAndSelect(LPCTSTR face);
    // The batch font dialogs' start: the copied list, with the face last
    // kept under the profile section's FONT key chosen, else the first.
    void InitializeWithKeptFace(LPCTSTR section);
    BOOL EnumerateFonts();
    // One face of the enumeration: raster faces are left out.
    void AddEnumeratedFont(const LOGFONT& lf, DWORD fontType);
    void AddFont(LPCTSTR face, BYTE charSet, DWORD flags);
    // 255 for a face that is not listed.
    BYTE GetCharSet(LPCTSTR face) const;
    void RestoreValidText();

    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void DeleteItem(LPDELETEITEMSTRUCT) override {}

    CFont m_font;
    CString m_strSaved;
    CImageList m_images;
    CTypedPtrMap<CMapStringToPtr, CString, CFontObj*> m_mapFonts;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg BOOL OnSetFocusReflect();
    afx_msg BOOL OnKillFocusReflect();
    afx_msg BOOL OnCloseUpReflect();
    afx_msg BOOL OnSelChangeReflect();
    DECLARE_MESSAGE_MAP()

private:
    void DeleteFonts();
};
