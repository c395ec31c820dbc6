// Print dialogs: the scripted user's printer, the toolkit's dialog on a
// display, else Cancel on standard error; PD_RETURNDEFAULT never asks.
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>
#include <QPrinterInfo>
#include <QString>

#include "platform/core/CodePage.h"
#include "platform/gdi/Gdi.h"
#include "platform/win/CommDlg.h"
#include "platform/win/PrintDialog.h"
#include "platform/win/ScriptedUserHook.h"
#include "platform/win/WinImpl.h"
#include "platform/win/commdlg/PrintSetupForm.h"
#include "resources/ids/platform.h"

#include <cstdio>
#include <cstring>

namespace {

// The capacity counts UTF-16 units including the null and must be at least 1, since 0 - 1 would
// wrap around. Longer text is cut: a field of 32 takes 31 units.
void PutUtf16(WCHAR* field, size_t capacity, const CString& text)
{
    const std::u16string u = WideToUtf16(text.GetString());
    const size_t n = std::min(u.size(), capacity - 1);
    std::copy(u.begin(), u.begin() + static_cast<std::ptrdiff_t>(n), field);
    field[n] = 0;
}

HGLOBAL MakeDevMode(const CString& device, const DEVMODEW* from)
{
    // GHND gives zeroed memory, so members not set below are 0. The caller owns the returned
    // handle.
    HGLOBAL h = GlobalAlloc(GHND, sizeof(DEVMODEW));
    auto* dm = static_cast<DEVMODEW*>(GlobalLock(h));
    if (from != nullptr)
        *dm = *from;
    else {
        dm->dmSpecVersion = 0x0401;
        // dmFields tells readers which members hold a value; GetCopies, for one, ignores dmCopies
        // without DM_COPIES.
        dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_COPIES;
        dm->dmOrientation = DMORIENT_PORTRAIT;
        dm->dmPaperSize = DMPAPER_A4;
        dm->dmCopies = 1;
    }
    // Set after both branches, so a copied block also gets this structure's size and the new
    // device name.
    dm->dmSize = sizeof(DEVMODEW);
    PutUtf16(dm->dmDeviceName, CCHDEVICENAME, device);
    GlobalUnlock(h);
    return h;
}

// Builds the header followed by three null-terminated UTF-16 strings. The offsets count characters
// from the start of the block, not bytes. With an 8-byte header the driver starts at 4; "winspool"
// and its null take 9, so the device starts at 13; "PDF" takes 4 more, so the port starts at 17.
// An empty port still gets its null, so its offset stays valid.
HGLOBAL MakeDevNames(const CString& driver, const CString& device, const CString& port, bool isDefault)
{
    std::u16string all;
    DEVNAMES head{};
    const WORD base = sizeof(DEVNAMES) / sizeof(char16_t);
    head.wDriverOffset = base;
    all += WideToUtf16(driver.GetString()) + u'\0';
    head.wDeviceOffset = static_cast<WORD>(base + all.size());
    all += WideToUtf16(device.GetString()) + u'\0';
    head.wOutputOffset = static_cast<WORD>(base + all.size());
    all += WideToUtf16(port.GetString()) + u'\0';
    head.wDefault = isDefault ? 1 : 0;
    HGLOBAL h = GlobalAlloc(GHND, sizeof(DEVNAMES) + all.size() * sizeof(char16_t));
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    std::memcpy(p, &head, sizeof head);
    std::memcpy(p + sizeof head, all.data(), all.size() * sizeof(char16_t));
    GlobalUnlock(h);
    return h;
}

short PaperOf(const QPageSize& size)
{
    switch (size.id()) {
    case QPageSize::Letter: return DMPAPER_LETTER;
    case QPageSize::Legal: return DMPAPER_LEGAL;
    case QPageSize::A3: return DMPAPER_A3;
    case QPageSize::A5: return DMPAPER_A5;
    case QPageSize::JisB4: return DMPAPER_B4;
    case QPageSize::JisB5: return DMPAPER_B5;
    // Sizes without a case here are reported as A4.
    default: return DMPAPER_A4;
    }
}

// Sets the blocks for the chosen printer; keeps the caller's settings when
// the printer stays the same.
void Answer(PRINTDLGW* pd, const CString& printer, const CString& port)
{
    const CString def = KvDefaultPrinterName();
    // An empty name asks for the default printer.
    const CString device = printer.IsEmpty() ? def : printer;
    DEVMODEW keep{};
    bool haveKeep = false;
    if (pd->hDevMode != nullptr) {
        if (const auto* dm = static_cast<const DEVMODEW*>(GlobalLock(pd->hDevMode))) {
            // A block smaller than DEVMODEW is not read; its settings are dropped and
            // MakeDevMode's defaults apply.
            if (GlobalSize(pd->hDevMode) >= sizeof(DEVMODEW)) {
                keep = *dm;
                haveKeep = true;
            }
            GlobalUnlock(pd->hDevMode);
        }
        // The caller's handle is freed here, which is why the settings were copied out first.
        // Other copies of the old handles are dead after this call, so callers must reread them
        // from pd.
        GlobalFree(pd->hDevMode);
    }
    if (pd->hDevNames != nullptr)
        GlobalFree(pd->hDevNames);
    pd->hDevMode = MakeDevMode(device, haveKeep ? &keep : nullptr);
    pd->hDevNames = MakeDevNames(L"winspool", device, port, device == def && port.IsEmpty());
}

}  // namespace

// Takes 0 for the driver, 1 for the device and 2 for the port; other indexes, a null handle or a
// block too small for the header give an empty string.
CString KvDevNamesString(HGLOBAL devNames, int which)
{
    if (devNames == nullptr || which < 0 || which > 2)
        return {};
    const SIZE_T size = GlobalSize(devNames);
    const auto* p = static_cast<const BYTE*>(GlobalLock(devNames));
    if (p == nullptr)
        return {};
    std::u16string s;
    if (size >= sizeof(DEVNAMES)) {
        DEVNAMES head;
        std::memcpy(&head, p, sizeof head);
        const WORD offsets[3] = {head.wDriverOffset, head.wDeviceOffset, head.wOutputOffset};
        // Character offsets are doubled to bytes, so 13 starts at byte 26. Testing at + 1 keeps
        // both bytes of a unit inside the block, and a string without a null ends where the block
        // does.
        for (size_t at = static_cast<size_t>(offsets[which]) * 2; at + 1 < size; at += 2) {
            const char16_t u = static_cast<char16_t>(p[at] | (p[at + 1] << 8));
            if (u == 0)
                break;
            s.push_back(u);
        }
    }
    GlobalUnlock(devNames);
    return CString(Utf16ToWide(s));
}

CString KvDefaultPrinterName()
{
    kvwin::EnsureApp();
    const QString name = QPrinterInfo::defaultPrinterName();
    // When Qt reports no default printer, the PDF pseudo-printer's name is returned, so callers
    // still get a device to name.
    return name.isEmpty() ? CString(L"PDF") : CString(kvwin::FromQ(name));
}

BOOL KvIsPrinterAvailable(LPCTSTR name)
{
    if (name == nullptr || *name == 0)
        return FALSE;
    // The pseudo-printer is matched in any letter case and accepted without asking Qt, which need
    // not list it.
    if (CString(name).CompareNoCase(L"PDF") == 0)
        return TRUE;
    kvwin::EnsureApp();
    return QPrinterInfo::printerInfo(kvwin::ToQ(name)).isNull() ? FALSE : TRUE;
}

namespace {

// The user's choice goes into the blocks: the printer, or the PDF
// pseudo-printer writing the typed file (its port), copies and range.
void ApplyChoice(PRINTDLGW* pd, const KvPrintDialogAnswer& a, bool keepPrinter = false)
{
    const bool toFile = !a.file.IsEmpty();
    // Answer replaces both blocks, so it must run before the copies are written into hDevMode
    // below.
    if (!keepPrinter)
        Answer(pd, toFile ? CString(L"PDF") : a.printer, toFile ? a.file : CString());
    if (toFile)
        pd->Flags |= PD_PRINTTOFILE;
    else
        pd->Flags &= ~static_cast<DWORD>(PD_PRINTTOFILE);
    // The count goes into nCopies and dmCopies alike, because GetCopies reads one or the other
    // depending on PD_USEDEVMODECOPIES. Zero or less leaves both as they were.
    if (a.copies > 0) {
        pd->nCopies = static_cast<WORD>(a.copies);
        if (auto* dm = static_cast<DEVMODEW*>(GlobalLock(pd->hDevMode))) {
            dm->dmFields |= DM_COPIES;
            dm->dmCopies = static_cast<short>(a.copies);
            GlobalUnlock(pd->hDevMode);
        }
    }
    // Without a range the dialog's range stays as the program set it.
    if (a.fromPage > 0 && a.toPage >= a.fromPage) {
        // A page range and a selection exclude each other. Pages 2 to 5 get here; 5 to 2 fails the
        // test above and changes nothing.
        pd->Flags = (pd->Flags & ~static_cast<DWORD>(PD_SELECTION)) | PD_PAGENUMS;
        pd->nFromPage = static_cast<WORD>(a.fromPage);
        pd->nToPage = static_cast<WORD>(a.toPage);
    }
}

}  // namespace

// Nothing is printed yet from the set-up form: OK, not Print.
void kvwin::MakePrintSetup(QPrintDialog& dialog)
{
    CString text;
    text.LoadString(IDS_KV_PRINT_SETUP_TITLE);
    dialog.setWindowTitle(kvwin::ToQ(text.GetString()));
    text.LoadString(IDS_KV_MB_OK);
    // The dialog's button boxes are found by searching its children; button() gives null for a box
    // without an OK button.
    for (QDialogButtonBox* box : dialog.findChildren<QDialogButtonBox*>())
        if (QPushButton* ok = box->button(QDialogButtonBox::Ok))
            ok->setText(kvwin::ToQ(text.GetString()));
}

// Takes the answer from one of four sources: the defaults, the scripted user, a cancel when
// unattended, or the Qt dialog. Each FALSE return comes before the first write to pd, so a
// cancelled call leaves the caller's blocks and flags as they were.
BOOL PrintDlg(LPPRINTDLG pd)
{
    if (pd == nullptr)
        return FALSE;
    AfxWinInit();
    KvPrintDialogAnswer choice;
    // Tested before the scripted user, so asking for defaults does not use up a scripted answer.
    if (pd->Flags & PD_RETURNDEFAULT) {
        // Only the default printer's blocks, and only into empty handles.
        if (pd->hDevMode != nullptr || pd->hDevNames != nullptr)
            return FALSE;
        Answer(pd, CString(), CString());
    } else if (CScriptedUserHook* hook = CScriptedUserHook::Current()) {
        if (!hook->NextPrintDialogChoice(choice)) {
            std::fputs("print dialog: no scripted answer; cancelled\n", stderr);
            return FALSE;
        }
        if (choice.cancel)
            return FALSE;
        const CString& printer = choice.printer;
        // Only a named real printer is looked up. An empty name, "PDF" or a file choice needs no
        // installed printer.
        if (choice.file.IsEmpty() && !printer.IsEmpty() && printer.CompareNoCase(L"PDF") != 0 &&
            QPrinterInfo::printerInfo(kvwin::ToQ(printer.GetString())).isNull()) {
            std::fprintf(stderr, "print dialog: no printer \"%s\"; cancelled\n", WideToUtf8(printer.GetString()).c_str());
            return FALSE;
        }
        // The printer the caller holds stays when the user keeps it.
        ApplyChoice(pd, choice, pd->hDevNames != nullptr && printer.IsEmpty() && choice.file.IsEmpty());
    } else if (KvIsUnattended()) {
        std::fputs("dialog \"Print\" needs a user and nobody is there to answer; cancelled\n", stderr);
        return FALSE;
    } else {
        QPrinter qp;
        QPrintDialog dlg(&qp);
        if (pd->Flags & PD_PRINTSETUP)
            kvwin::MakePrintSetup(dlg);
        // A maximum of 0 sets no limits on the dialog's page fields.
        if (!(pd->Flags & PD_NOPAGENUMS) && pd->nMaxPage > 0)
            dlg.setMinMax(pd->nMinPage, pd->nMaxPage);
        if (dlg.exec() != QDialog::Accepted)
            return FALSE;
        // "Print to File (PDF)" names no printer: the typed path is the choice.
        if (qp.outputFormat() == QPrinter::PdfFormat || !qp.outputFileName().isEmpty())
            choice.file = CString(kvwin::FromQ(qp.outputFileName()));
        else
            choice.printer = CString(kvwin::FromQ(qp.printerName()));
        choice.copies = qp.copyCount();
        if (qp.printRange() == QPrinter::PageRange) {
            choice.fromPage = qp.fromPage();
            choice.toPage = qp.toPage();
        } else {
            // Clearing both flags stops a range or selection preset by the program from outliving
            // the user's different choice.
            pd->Flags &= ~static_cast<DWORD>(PD_PAGENUMS | PD_SELECTION);
        }
        ApplyChoice(pd, choice);
        // Orientation and paper are written after ApplyChoice, because it swaps hDevMode for a new
        // block and earlier values would be lost.
        if (auto* dm = static_cast<DEVMODEW*>(GlobalLock(pd->hDevMode))) {
            dm->dmFields |= DM_ORIENTATION | DM_PAPERSIZE;
            dm->dmOrientation = qp.pageLayout().orientation() == QPageLayout::Landscape ? DMORIENT_LANDSCAPE
                                                                                      : DMORIENT_PORTRAIT;
            dm->dmPaperSize = PaperOf(qp.pageLayout().pageSize());
            GlobalUnlock(pd->hDevMode);
        }
    }
    if (pd->Flags & (PD_RETURNDC | PD_RETURNIC)) {
        // The DEVMODE stays locked until CreateDCW has read it. An empty port is passed as null.
        const auto* dm = static_cast<const DEVMODEW*>(GlobalLock(pd->hDevMode));
        const CString driver = KvDevNamesString(pd->hDevNames, 0);
        const CString device = KvDevNamesString(pd->hDevNames, 1);
        const CString port = KvDevNamesString(pd->hDevNames, 2);
        pd->hDC = CreateDCW(driver, device, port.IsEmpty() ? nullptr : port.GetString(), dm);
        GlobalUnlock(pd->hDevMode);
    }
    return TRUE;
}

IMPLEMENT_DYNAMIC(CPrintDialog, CDialog)

CPrintDialog::CPrintDialog(BOOL setupOnly, DWORD flags, CWnd* parent)
{
    m_pParentWnd = parent;
    m_pd.lStructSize = sizeof(m_pd);
    m_pd.Flags = flags | (setupOnly ? (PD_PRINTSETUP | PD_RETURNDC) : PD_RETURNDC);
    m_pd.nCopies = 1;
    m_pd.nFromPage = m_pd.nToPage = 0xFFFF;
    m_pd.nMinPage = m_pd.nMaxPage = 1;
}

// The dialog owns hDC, so a DC taken from it must not be used after the dialog is gone. The
// hDevMode and hDevNames blocks are not released here.
CPrintDialog::~CPrintDialog()
{
    if (m_pd.hDC != nullptr)
        DeleteDC(m_pd.hDC);
}

INT_PTR CPrintDialog::DoModal()
{
    CWnd* owner = GetSafeOwner(m_pParentWnd, nullptr);
    m_pd.hwndOwner = owner != nullptr ? owner->m_hWnd : nullptr;
    // A DC from an earlier run is deleted first, since PrintDlg would overwrite the handle. After
    // a cancel hDC therefore stays null.
    if (m_pd.hDC != nullptr) {
        DeleteDC(m_pd.hDC);
        m_pd.hDC = nullptr;
    }
    return ::PrintDlg(&m_pd) ? IDOK : IDCANCEL;
}

// Fills the blocks for the default printer without showing a dialog. The DC flags are masked out
// for the call, so no DC is made, and the original flags are put back afterwards. It returns FALSE
// once either block exists, so a second call after a successful one fails.
BOOL CPrintDialog::GetDefaults()
{
    const DWORD flags = m_pd.Flags;
    m_pd.Flags = (flags | PD_RETURNDEFAULT) & ~(PD_RETURNDC | PD_RETURNIC);
    const BOOL ok = ::PrintDlg(&m_pd);
    m_pd.Flags = flags;
    return ok;
}

CString CPrintDialog::Name(int which) const
{
    return m_pd.hDevNames != nullptr ? KvDevNamesString(m_pd.hDevNames, which) : CString();
}
CString CPrintDialog::GetDriverName() const { return Name(0); }
CString CPrintDialog::GetDeviceName() const { return Name(1); }
CString CPrintDialog::GetPortName() const { return Name(2); }

DEVMODE* CPrintDialog::GetDevMode() const
{
    if (m_pd.hDevMode == nullptr)
        return nullptr;
    // The pointer is used after the unlock and is good only until the block is freed, which a
    // later successful DoModal can do. Fetch it again after each run.
    auto* dm = static_cast<DEVMODE*>(GlobalLock(m_pd.hDevMode));
    GlobalUnlock(m_pd.hDevMode);  // blocks do not move unless reallocated
    return dm;
}

// Needs device names from an earlier DoModal or GetDefaults, and returns null without them. The
// new DC replaces the previous one, which is deleted, and stays owned by the dialog.
HDC CPrintDialog::CreatePrinterDC()
{
    if (m_pd.hDevNames == nullptr)
        return nullptr;
    if (m_pd.hDC != nullptr)
        DeleteDC(m_pd.hDC);
    const CString port = GetPortName();
    m_pd.hDC = CreateDCW(GetDriverName(), GetDeviceName(), port.IsEmpty() ? nullptr : port.GetString(), GetDevMode());
    return m_pd.hDC;
}

int CPrintDialog::GetCopies() const
{
    if (m_pd.Flags & PD_USEDEVMODECOPIES) {
        const DEVMODE* dm = GetDevMode();
        // A missing block, or one without DM_COPIES set, counts as one copy.
        return dm != nullptr && (dm->dmFields & DM_COPIES) ? dm->dmCopies : 1;
    }
    return m_pd.nCopies;
}
