/*
 * Lets the user edit the setting fields of a drawing header in one of three dialogs, which reach
 * the header through m_pHeader and write to it only on OK. The main dialog copies the header into
 * a KvDrawingSettingFields with Load, exchanges that copy with the controls and puts it back with
 * Store; the address font goes from its combo straight into the header. An import replaces the
 * copy alone. The two font dialogs keep no copy of the faces: their combos are set from the header
 * and read back by StoreCommentFaces. With a null m_pHeader the dialogs still run but store
 * nothing.
 */
#include "files/DrawingSettingDialogs.h"

#include "common/LoadText.h"
#include "controls/DialogItems.h"
#include "controls/OriginalFileDialog.h"
#include "common/ShortcutText.h"
#include "files/NewFileTexts.h"
#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/ZbnHeaderED.h"
#include "common/FileKind.h"
#include "platform/afx/WinApp.h"
#include "platform/core/files/File.h"
#include "platform/win/DataExchange.h"
#include "platform/win/WaitCursor.h"
#include "platform/win/WinApi.h"
#include "settings/AppSettingValues.h"
#include "common/DrawingDefaults.h"

CString NewFileText(UINT id) { return KvLoadText(id); }

// The escapes keep the Japanese face name independent of the encoding in which the source is
// saved.
const wchar_t* const kDefaultCommentFace = L"\xFF2D\xFF33 \x660E\x671D";

void NewFileHelp(DWORD context)
{
    if (CWinApp* app = AfxGetApp())
        app->WinHelp(context, HELP_CONTEXT);
}

void KvDrawingSettingFields::Load(const ZbnHeaderED& h)
{
    dateForm = h.dateForm;
    zeroTP = h.zeroSuppressTP;
    zeroZP = h.zeroSuppressZP;
    zeroOther = h.zeroSuppressOther;
    // Flags are reduced to 0 or 1 here and below because they feed check boxes, which take no
    // other number for off and on.
    hidePunctuation = h.hidePunctuation != 0;
    extension = h.powerLineExtension;
    fbtWidth = h.fbtWidth;
    fbaWidth = h.fbaWidth;
    furtherWidth = h.furtherWidth;
    processingMode = h.processingMode;
    fallbackIE = h.fallbackFormIE;
    formHC = ZbnText(h.formHC);
    formFrom = ZbnText(h.formFrom);
    formTo = ZbnText(h.formTo);
    referenceDisplay = ZbnText(h.referenceDisplay);
    formDE = ZbnText(h.formDE);
    addressFace = ZbnText(h.addressFontFace);
    addressCharSet = h.addressFontCharSet;
    twoPhase = h.twoPhaseNormalise != 0;
    dsOption = h.dsOption != 0;
    proportionalAlign = h.proportionalAlign != 0;
}

// The address face and its character set are loaded but not written here; OnOK stores them from
// the combo. The casts to BYTE lose nothing for the zero suppression fields and the extension, as
// the dialog limits them to 0 to 4 and 0 to 255.
void KvDrawingSettingFields::Store(ZbnHeaderED& h) const
{
    h.dateForm = static_cast<WORD>(dateForm);
    h.zeroSuppressTP = static_cast<BYTE>(zeroTP);
    h.zeroSuppressZP = static_cast<BYTE>(zeroZP);
    h.zeroSuppressOther = static_cast<BYTE>(zeroOther);
    h.hidePunctuation = hidePunctuation;
    h.powerLineExtension = static_cast<BYTE>(extension);
    h.fbtWidth = fbtWidth;
    h.fbaWidth = fbaWidth;
    h.furtherWidth = furtherWidth;
    h.processingMode = static_cast<BYTE>(processingMode);
    h.fallbackFormIE = static_cast<BYTE>(fallbackIE);
    ZbnSetText(h.formHC, formHC);
    ZbnSetText(h.formFrom, formFrom);
    ZbnSetText(h.formTo, formTo);
    ZbnSetText(h.referenceDisplay, referenceDisplay);
    ZbnSetText(h.formDE, formDE);
    h.twoPhaseNormalise = twoPhase;
    h.dsOption = dsOption;
    h.proportionalAlign = proportionalAlign;
}

void StoreCommentFaces(CFontComboBox (&faces)[4], ZbnHeaderED& header)
{
    for (int i = 0; i < 4; ++i) {
        // A combo without a window or without a selection leaves its header entry as it is, so a
        // face that is not in the list is not wiped out by pressing OK.
        const int selected = faces[i].GetSafeHwnd() != nullptr ? faces[i].GetCurSel() : -1;
        if (selected < 0)
            continue;
        CString face;
        faces[i].GetLBText(selected, face);
        ZbnSetText(header.commentFontFace[i], face.Left(20));
        // The combo's item data carries the character set in its low byte. Face and character set
        // are written together so that they stay a pair.
        header.commentFontCharSet[i] = static_cast<BYTE>(faces[i].GetItemData(selected) & 0xFF);
    }
}

namespace {

void SelectFaceIn(CComboBox& combo, const CString& face)
{
    // FindStringExact gives -1 for a face that is not listed, and SetCurSel(-1) clears the
    // selection. An unknown face therefore shows as blank, and the OK handlers read that as "keep
    // what the header has".
    combo.SetCurSel(face.IsEmpty() ? -1 : combo.FindStringExact(-1, face));
}

}  // namespace

// ---- Drawing Setting ----

BEGIN_MESSAGE_MAP(CCreateDrawingSettingDialog, CDialog)
    ON_BN_CLICKED(CCreateDrawingSettingDialog::IDC_FONT, OnFont)
    ON_BN_CLICKED(CCreateDrawingSettingDialog::IDC_IMPORT, OnImport)
    ON_BN_CLICKED(CCreateDrawingSettingDialog::IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

void CCreateDrawingSettingDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    KvDrawingSettingFields& f = m_fields;
    DDX_CBIndex(pDX, IDC_DATE_FORM, f.dateForm);
    DDX_Text(pDX, IDC_ZERO_TP, f.zeroTP);
    // Each DDV call must directly follow the DDX call of its field, because a failed check puts
    // the focus back on the control exchanged last.
    DDV_MinMaxInt(pDX, f.zeroTP, 0, 4);
    DDX_Text(pDX, IDC_ZERO_ZP, f.zeroZP);
    DDV_MinMaxInt(pDX, f.zeroZP, 0, 4);
    DDX_Text(pDX, IDC_ZERO_OTHER, f.zeroOther);
    DDV_MinMaxInt(pDX, f.zeroOther, 0, 4);
    DDX_Check(pDX, IDC_HIDE_PUNCTUATION, f.hidePunctuation);
    DDX_Text(pDX, IDC_EXTENSION, f.extension);
    DDV_MinMaxInt(pDX, f.extension, 0, 255);
    DDX_CBIndex(pDX, IDC_PROCESSING_MODE, f.processingMode);
    DDX_CBIndex(pDX, IDC_FALLBACK_IE, f.fallbackIE);
    DDX_Text(pDX, IDC_FORM_HC, f.formHC);
    DDV_MaxChars(pDX, f.formHC, 32);
    DDX_Text(pDX, IDC_FORM_FROM, f.formFrom);
    DDV_MaxChars(pDX, f.formFrom, 32);
    DDX_Text(pDX, IDC_FORM_TO, f.formTo);
    DDV_MaxChars(pDX, f.formTo, 32);
    DDX_Text(pDX, IDC_REFERENCE_DISPLAY, f.referenceDisplay);
    DDV_MaxChars(pDX, f.referenceDisplay, 20);
    DDX_Text(pDX, IDC_FORM_DE, f.formDE);
    DDV_MaxChars(pDX, f.formDE, 32);
    DDX_Check(pDX, IDC_TWO_PHASE, f.twoPhase);
    // The check box is exchanged only when the dialog has this option. Otherwise the loaded value
    // stays in the field and Store writes it back unchanged.
    if (HasDsOption())
        DDX_Check(pDX, IDC_DS_OPTION, f.dsOption);
    DDX_Check(pDX, IDC_PROPORTIONAL, f.proportionalAlign);
    DDX_Check(pDX, IDC_SAVE_DEFAULT, m_bSaveDefault);
}

BOOL CCreateDrawingSettingDialog::OnInitDialog()
{
    CWaitCursor wait;
    // The base call already runs an exchange, but with empty combos and unloaded fields. The list
    // entries and the header values have to be in place before the UpdateData(FALSE) further down
    // can select anything by index.
    CDialog::OnInitDialog();
    KvNoInputMethod(this, {IDC_ZERO_TP, IDC_ZERO_ZP, IDC_ZERO_OTHER, IDC_EXTENSION});
    KvFillComboWithStrings(this, IDC_DATE_FORM, IDS_NEWFILE_DATE_FORM_FIRST, kNewFileDateForms);
    KvFillComboWithStrings(this, IDC_PROCESSING_MODE, IDS_NEWFILE_MODE_FIRST, 4);
    KvFillComboWithStrings(this, IDC_FALLBACK_IE, IDS_NEWFILE_IE_FIRST, 2);
    if (m_pHeader != nullptr)
        m_fields.Load(*m_pHeader);
    CWnd* place = GetDlgItem(IDC_FONT_PLACE);
    if (place != nullptr)
        place->ShowWindow(SW_HIDE);
    // The placeholder control only marks where the font combo goes. Without the combo the dialog
    // still opens, and m_bComboMade stays unset so that OnOK leaves the address font alone.
    if (!CreateComboOverControl(m_fontCombo, this, place)) {
        UpdateData(FALSE);
        return TRUE;
    }
    m_bComboMade = TRUE;
    m_fontCombo.Initialize(FALSE);
    SelectAddressFace(m_fields.addressFace);
    UpdateData(FALSE);
    return TRUE;
}

void CCreateDrawingSettingDialog::SelectAddressFace(const CString& face) { SelectFaceIn(m_fontCombo, face); }

void CCreateDrawingSettingDialog::OnFont()
{
    CCreateDrawingSettingFontDialog dialog(this);
    // The font dialog works on the same header and stores on its own OK, whatever this dialog is
    // closed with later.
    dialog.m_pHeader = m_pHeader;
    dialog.DoModal();
}

void CCreateDrawingSettingDialog::OnImport()
{
    COriginalFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY,
                             KvLoadText(IDS_NEWFILE_IMPORT_FILTER), this);
    const CString title = KvLoadText(IDS_NEWFILE_IMPORT_TITLE);
    const CString folder = TheAppSettingValues().pathProject;
    // The structure keeps bare pointers, so both strings must live until DoModal has returned.
    open.m_ofn.lpstrTitle = title;
    open.m_ofn.lpstrInitialDir = folder;
    if (open.DoModal() != IDOK)
        return;
    const CString path = open.GetPathName();
    CFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyNone, &error)) {
        ReportFileError(error);
        return;
    }
    CDLL_Rawfile reader;
    const BOOL read = reader.ZumenHeaderRead(file) != 0;
    // Closed before the result is looked at, so the file is released on the failure path too.
    file.Close();
    if (!read) {
        // Saying the import completed would hide that nothing was taken.
        CString text;
        text.Format(KvLoadText(IDS_NEWFILE_IMPORT_FAILED), path.GetString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Takes in the controls first, since Load does not cover m_bSaveDefault and the
    // UpdateData(FALSE) below would reset that check box to its old state. The comment fonts of
    // the chosen file are not among the fields and are not taken over.
    UpdateData(TRUE);
    m_fields.Load(reader.m_ZbnHeader);
    if (m_bComboMade)
        SelectAddressFace(m_fields.addressFace);
    UpdateData(FALSE);
    AfxMessageBox(IDS_NEWFILE_IMPORT_DONE, MB_OK | MB_ICONINFORMATION);
}

void CCreateDrawingSettingDialog::OnOK()
{
    // A value out of range keeps the dialog open with the header untouched.
    if (!UpdateData(TRUE))
        return;
    if (m_pHeader != nullptr) {
        m_fields.Store(*m_pHeader);
        const int selected = m_bComboMade ? m_fontCombo.GetCurSel() : -1;
        if (selected >= 0) {
            CString face;
            m_fontCombo.GetLBText(selected, face);
            // The character set is renewed only along with a different face. If the same face is
            // still selected, the header keeps the character set it came with.
            if (face != ZbnText(m_pHeader->addressFontFace)) {
                ZbnSetText(m_pHeader->addressFontFace, face);
                m_pHeader->addressFontCharSet = static_cast<BYTE>(m_fontCombo.GetItemData(selected) & 0xFF);
            }
        }
        // Comes after the header is complete, so the saved defaults include the new fields and the
        // address font.
        if (m_bSaveDefault)
            WriteDrawingDefaults(*m_pHeader);
    }
    EndDialog(IDOK);
}

void CCreateDrawingSettingDialog::OnHelp() { NewFileHelp(0x10000 + HelpTemplate()); }

// ---- Font Setting ----

BEGIN_MESSAGE_MAP(CCreateDrawingSettingFontDialog, CDialog)
    ON_BN_CLICKED(CCreateDrawingSettingFontDialog::IDC_FONTS_ON, OnFontsOn)
    ON_BN_CLICKED(CCreateDrawingSettingFontDialog::IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

void CCreateDrawingSettingFontDialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // The base OnInitDialog attaches the four combos through this exchange, which is why
    // Initialize can be called on them right after it.
    for (int i = 0; i < 4; ++i)
        DDX_Control(pDX, IDC_FACE_FIRST + i, m_faces[i]);
    DDX_Check(pDX, IDC_FONTS_ON, m_bFontsOn);
}

BOOL CCreateDrawingSettingFontDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_pHeader != nullptr)
        m_bFontsOn = m_pHeader->commentFontsOn != 0;
    for (int i = 0; i < 4; ++i) {
        m_faces[i].Initialize(FALSE);
        CString face = m_pHeader != nullptr ? ZbnText(m_pHeader->commentFontFace[i]) : CString();
        // An empty face is shown as the default one; the header takes it only on OK.
        if (face.IsEmpty())
            face = kDefaultCommentFace;
        SelectFaceIn(m_faces[i], face);
    }
    UpdateData(FALSE);
    EnableFaces(m_bFontsOn);
    return TRUE;
}

void CCreateDrawingSettingFontDialog::EnableFaces(BOOL enable)
{
    for (int i = 0; i < 4; ++i) {
        KvEnableDlgItem(this, IDC_LABEL_FIRST + i, enable);
        KvEnableDlgItem(this, IDC_FACE_FIRST + i, enable);
    }
}

// Reads the check box directly, as m_bFontsOn is not updated until OK. Greyed combos keep their
// selection, and OnOK stores it even with the fonts switched off.
void CCreateDrawingSettingFontDialog::OnFontsOn() { EnableFaces(IsDlgButtonChecked(IDC_FONTS_ON) != 0); }

void CCreateDrawingSettingFontDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    if (m_pHeader != nullptr) {
        // StoreCommentFaces skips a combo without a selection, so an empty entry whose default
        // face is not listed still ends up with a face and a character set.
        for (int i = 0; i < 4; ++i)
            if (m_pHeader->commentFontFace[i][0] == 0) {
                ZbnSetText(m_pHeader->commentFontFace[i], kDefaultCommentFace);
                m_pHeader->commentFontCharSet[i] = kDefaultCommentCharSet;
            }
        m_pHeader->commentFontsOn = m_bFontsOn;
        StoreCommentFaces(m_faces, *m_pHeader);
    }
    EndDialog(IDOK);
}

void CCreateDrawingSettingFontDialog::OnHelp() { NewFileHelp(0x10000 + 580); }

// ---- Ver4.0 font setting ----

BEGIN_MESSAGE_MAP(CCreateDrawingSettingV40Dialog, CDialog)
    ON_BN_CLICKED(CCreateDrawingSettingV40Dialog::IDC_HELP_BUTTON, OnHelp)
END_MESSAGE_MAP()

void CCreateDrawingSettingV40Dialog::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    for (int i = 0; i < 4; ++i)
        DDX_Control(pDX, IDC_FACE_FIRST + i, m_faces[i]);
}

BOOL CCreateDrawingSettingV40Dialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < 4; ++i) {
        m_faces[i].Initialize(FALSE);
        // An empty face is shown as no selection here, without the default that the other font
        // dialog puts in, and OK leaves it empty unless one is picked.
        SelectFaceIn(m_faces[i], m_pHeader != nullptr ? ZbnText(m_pHeader->commentFontFace[i]) : CString());
    }
    return TRUE;
}

void CCreateDrawingSettingV40Dialog::OnOK()
{
    // The faces are read straight from the combos, so no UpdateData is needed. The switch
    // commentFontsOn is not touched.
    if (m_pHeader != nullptr)
        StoreCommentFaces(m_faces, *m_pHeader);
    EndDialog(IDOK);
}

// 33403 is the number of the Drawing Setting command, ID_DRAWING_SETTING.
void CCreateDrawingSettingV40Dialog::OnHelp() { NewFileHelp(0x10000 + 33403); }
