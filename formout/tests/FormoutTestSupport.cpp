/*
 * Provides what the format tests draw on and read: a device that records drawing while a real
 * printer context answers for its capabilities, a writer that saves an entity list as a format
 * file, and a helper that empties such a list.
 */
#include "formout/tests/FormoutTestSupport.h"

#include "outside/streamer/DLL_Rawfile.h"
#include "outside/streamer/SymHeaderImage.h"
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <filesystem>
#include <string>

KvFormoutDevice::KvFormoutDevice(int w, int h, bool landscape)
{
    // At 254 dots per inch a tenth of a millimetre is one pixel.
    DEVMODEW dm{};
    dm.dmSize = sizeof dm;
    dm.dmFields = DM_PAPERWIDTH | DM_PAPERLENGTH | DM_PRINTQUALITY | DM_YRESOLUTION | DM_ORIENTATION;
    // Width and length describe the upright sheet, so landscape swaps them: w 4200 and h 2970 ask
    // for a 2970 x 4200 sheet, turned.
    dm.dmPaperWidth = static_cast<short>(landscape ? h : w);
    dm.dmPaperLength = static_cast<short>(landscape ? w : h);
    dm.dmPrintQuality = 254;
    dm.dmYResolution = 254;
    dm.dmOrientation = landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // The PDF printer wants an output file; nothing is written without a page.
    const std::wstring out = (std::filesystem::temp_directory_path() / "kv-formout-device.pdf").wstring();
    m_printer = ::CreateDCW(nullptr, L"PDF", out.c_str(), &dm);
    dc.SetAttribDC(m_printer);
}

KvFormoutDevice::~KvFormoutDevice()
{
    // Detached before the delete, so that dc is not left with a deleted handle.
    dc.ReleaseAttribDC();
    if (m_printer != nullptr)
        ::DeleteDC(m_printer);
}

void KvWriteFormatFile(const CString& path, CObList& entities, int paperCode, reference* ref, CRefArea* area)
{
    CDLL_Rawfile writer(&entities);
    SymHeader info;
    CSymHeaderImage::Defaults(info);
    std::wcsncpy(info.symbolText, L"Test format", 40);
    info.formatByte = static_cast<short>(paperCode);
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_EQ(writer.FmtDataWrite(path, &info, ref, area, 7), 1) << writer.GetLastErrorString().GetString();
}

void KvFreeEntities(CObList& list)
{
    // Each pointer leaves the list before its delete, so the list ends empty and can be refilled.
    while (!list.IsEmpty())
        delete static_cast<CObject*>(list.RemoveHead());
}
