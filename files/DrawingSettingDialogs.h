#pragma once
// The dialogs that edit a drawing header's display settings in place: date
// form, zero suppression, reference forms, processing mode and fonts.
// CCreateDrawingSettingDialog (451) serves every drawing but the Ver4.0 and
// "#V70"/"#VX0" layouts, CCreateDrawingSettingV70Dialog (691) those two,
// CCreateDrawingSettingV40Dialog (513) the Ver4.0 layout;
// CCreateDrawingSettingFontDialog (580) the comment fonts. IDOK has written
// the fields into the header; IDCANCEL has written nothing.

#include "controls/FontComboBox.h"
#include "platform/win/Dialog.h"

struct ZbnHeaderED;

// The face every empty comment font falls back to, and its character set.
extern const wchar_t* const kDefaultCommentFace;
inline constexpr BYTE kDefaultCommentCharSet = 128;

// The setting fields both "Drawing Setting" dialogs edit, as the dialog
// holds them between the header and its controls.
struct KvDrawingSettingFields {
    int dateForm = 0;
    int zeroTP = 0, zeroZP = 0, zeroOther = 0;
    int hidePunctuation = 0;
    int extension = 0;
    BYTE fbtWidth = 0, fbaWidth = 0, furtherWidth = 0;
    int processingMode = 0;
    int fallbackIE = 0;
    CString formHC, formFrom, formTo, referenceDisplay, formDE;
    CString addressFace;
    BYTE addressCharSet = 0;
    int twoPhase = 0;
    int dsOption = 0;
    int proportionalAlign = 0;

    void Load(const ZbnHeaderED& header);
    // Everything but the address font, which goes only when chosen.
    void Store(ZbnHeaderED& header) const;
};

class CCreateDrawingSettingDialog : public CDialog {
public:
    enum { IDD = 451 };
    enum {
        IDC_DATE_FORM = 1177, IDC_ZERO_TP = 1178, IDC_ZERO_ZP = 1179, IDC_ZERO_OTHER = 1180,
        IDC_FONT_PLACE = 1201, IDC_HIDE_PUNCTUATION = 1516, IDC_EXTENSION = 1522, IDC_FALLBACK_IE = 1561,
        IDC_FORM_HC = 1653, IDC_FORM_FROM = 1654, IDC_FORM_TO = 1655, IDC_FONT = 1656,
        IDC_REFERENCE_DISPLAY = 1657, IDC_SAVE_DEFAULT = 1658, IDC_IMPORT = 1660, IDC_PROCESSING_MODE = 1661,
        IDC_TWO_PHASE = 2191, IDC_FORM_DE = 2355, IDC_DS_OPTION = 2360, IDC_PROPORTIONAL = 2362, IDC_HELP_BUTTON = 1388
    };
    explicit CCreateDrawingSettingDialog(CWnd* parent = nullptr) : CCreateDrawingSettingDialog(IDD, parent) {}

    ZbnHeaderED* m_pHeader = nullptr;
    KvDrawingSettingFields m_fields;
    int m_bSaveDefault = 0;
    CFontComboBox m_fontCombo;

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    CCreateDrawingSettingDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}
    void DoDataExchange(CDataExchange* pDX) override;
    virtual BOOL HasDsOption() const { return FALSE; }
    virtual UINT HelpTemplate() const { return 451; }
    afx_msg void OnFont();
    afx_msg void OnImport();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void SelectAddressFace(const CString& face);
    BOOL m_bComboMade = FALSE;
};

class CCreateDrawingSettingV70Dialog : public CCreateDrawingSettingDialog {
public:
    enum { IDD = 691 };
    explicit CCreateDrawingSettingV70Dialog(CWnd* parent = nullptr) : CCreateDrawingSettingDialog(IDD, parent) {}

protected:
    BOOL HasDsOption() const override { return TRUE; }
    UINT HelpTemplate() const override { return 451; }
};

class CCreateDrawingSettingFontDialog : public CDialog {
public:
    enum { IDD = 580 };
    enum { IDC_FONTS_ON = 1583, IDC_FACE_FIRST = 1836, IDC_LABEL_FIRST = 1832, IDC_HELP_BUTTON = 1388 };
    explicit CCreateDrawingSettingFontDialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    ZbnHeaderED* m_pHeader = nullptr;
    int m_bFontsOn = 0;
    CFontComboBox m_faces[4];

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnFontsOn();
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()

private:
    void EnableFaces(BOOL enable);
};

class CCreateDrawingSettingV40Dialog : public CDialog {
public:
    enum { IDD = 513 };
    enum { IDC_FACE_FIRST = 1836, IDC_HELP_BUTTON = 1388 };
    explicit CCreateDrawingSettingV40Dialog(CWnd* parent = nullptr) : CDialog(IDD, parent) {}

    ZbnHeaderED* m_pHeader = nullptr;
    CFontComboBox m_faces[4];

    BOOL OnInitDialog() override;
    void OnOK() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnHelp();
    DECLARE_MESSAGE_MAP()
};

// The four comment-font faces of the combos into the header: each combo
// with a selection gives its face (cut to 20 characters) and character set.
void StoreCommentFaces(CFontComboBox (&faces)[4], ZbnHeaderED& header);
