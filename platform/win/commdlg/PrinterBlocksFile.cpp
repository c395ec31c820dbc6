/*
 * Writes a DEVMODE and a DEVNAMES memory block to a file and rebuilds them from it. Each block is
 * stored as a four-byte size, low byte first, and then that many bytes; size 0 stands for a block
 * that was not there. Loading first checks that the two sizes fill the file exactly, then checks
 * the inside of each block, and hands out the new handles only when both have passed.
 */
#include "platform/win/PrinterBlocksFile.h"

#include <QFile>
#include <QSaveFile>

#include "platform/core/LastError.h"
#include "platform/core/files/Path.h"
#include "platform/win/WinImpl.h"

#include <cstddef>
#include <cstring>

namespace {

// Writes four bytes whatever the width of SIZE_T, so the layout does not depend on the build:
// 0x1234 becomes 34 12 00 00.
void PutSize(QByteArray& out, SIZE_T n)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((n >> (8 * i)) & 0xFF));
}

DWORD GetSize(const QByteArray& in, qsizetype at)
{
    DWORD n = 0;
    // The step through unsigned char keeps a byte of 0x80 or more from being sign-extended over
    // the higher bytes. The caller makes sure that four bytes follow at.
    for (int i = 0; i < 4; ++i)
        n |= static_cast<DWORD>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return n;
}

void PutBlock(QByteArray& out, HGLOBAL h)
{
    const SIZE_T size = h != nullptr ? GlobalSize(h) : 0;
    const void* p = size > 0 ? GlobalLock(h) : nullptr;
    // A null handle, an empty block and one that cannot be locked all end up as size 0, which
    // loads back as a null handle.
    if (p == nullptr) {
        PutSize(out, 0);
        return;
    }
    PutSize(out, size);
    out.append(static_cast<const char*>(p), static_cast<qsizetype>(size));
    GlobalUnlock(h);
}

// blockSize must be at least size; bytes past the copied ones stay zero.
HGLOBAL NewBlock(const char* bytes, size_t size, size_t blockSize)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, blockSize);
    if (h == nullptr)
        return nullptr;
    std::memcpy(GlobalLock(h), bytes, size);
    GlobalUnlock(h);
    return h;
}

bool NameEnds(const char* block, size_t size, WORD offset)
{
    // The offset counts two-byte characters, hence the doubling; at + 1 < size keeps both bytes of
    // the last character inside the block.
    for (size_t at = static_cast<size_t>(offset) * 2; at + 1 < size; at += 2)
        if (block[at] == 0 && block[at + 1] == 0)
            return true;
    return false;
}

// The settings block, or null when it does not hold together. A block of an
// older, shorter layout is widened to ours so nobody reads past its end.
HGLOBAL DevModeBlock(const char* p, size_t size)
{
    constexpr size_t kHead = offsetof(DEVMODEW, dmFields);
    if (size < kHead)
        return nullptr;
    DEVMODEW dm{};
    std::memcpy(&dm, p, kHead);
    // The block's own dmSize says where the public part ends and the driver's data begins. Both
    // parts together must fill the block exactly.
    const size_t pub = dm.dmSize;
    if (pub < offsetof(DEVMODEW, dmFormName) || pub > sizeof(DEVMODEW) || pub + dm.dmDriverExtra != size)
        return nullptr;
    if (!NameEnds(p, sizeof dm.dmDeviceName, 0))
        return nullptr;
    if (pub == sizeof(DEVMODEW))
        return NewBlock(p, size, size);
    // The driver's data has to move, as it is looked for at dmSize. With a public part of 156
    // bytes and 100 driver bytes, the 100 go to sizeof(DEVMODEW) and the gap stays zero.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEW) + dm.dmDriverExtra);
    if (h == nullptr)
        return nullptr;
    auto* out = static_cast<char*>(GlobalLock(h));
    std::memcpy(out, p, pub);
    std::memcpy(out + sizeof(DEVMODEW), p + pub, dm.dmDriverExtra);
    reinterpret_cast<DEVMODEW*>(out)->dmSize = sizeof(DEVMODEW);
    GlobalUnlock(h);
    return h;
}

HGLOBAL DevNamesBlock(const char* p, size_t size)
{
    if (size < sizeof(DEVNAMES))
        return nullptr;
    DEVNAMES head;
    std::memcpy(&head, p, sizeof head);
    // An offset into the header itself is refused, as is a name without its ending zero inside the
    // block.
    for (WORD offset : {head.wDriverOffset, head.wDeviceOffset, head.wOutputOffset})
        if (static_cast<size_t>(offset) * 2 < sizeof(DEVNAMES) || !NameEnds(p, size, offset))
            return nullptr;
    return NewBlock(p, size, size);
}

// Program paths come in Windows form ("C:\\...\\PRINTER.DAT"); the file
// system sees them only through the layer's path rules.
QString PrinterBlocksPath(LPCWSTR path) { return QString::fromStdString(KvNativePath(path)); }

}  // namespace

DWORD KvSavePrinterBlocks(LPCWSTR path, HGLOBAL devMode, HGLOBAL devNames)
{
    if (path == nullptr)
        return ERROR_INVALID_PARAMETER;
    QByteArray bytes;
    PutBlock(bytes, devMode);
    PutBlock(bytes, devNames);
    // QSaveFile replaces the target only on commit, so a failed write leaves the earlier file as
    // it was.
    QSaveFile file(PrinterBlocksPath(path));
    if (!file.open(QIODevice::WriteOnly))
        return file.error() == QFileDevice::PermissionsError ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
    if (file.write(bytes) != bytes.size() || !file.commit())
        return ERROR_GEN_FAILURE;
    return ERROR_SUCCESS;
}

DWORD KvLoadPrinterBlocks(LPCWSTR path, HGLOBAL* devMode, HGLOBAL* devNames)
{
    if (devMode == nullptr || devNames == nullptr || path == nullptr)
        return ERROR_INVALID_PARAMETER;
    *devMode = *devNames = nullptr;
    QFile file(PrinterBlocksPath(path));
    if (!file.exists())
        return ERROR_FILE_NOT_FOUND;
    if (!file.open(QIODevice::ReadOnly))
        return ERROR_ACCESS_DENIED;
    // Two sizes and two settings blocks: anything longer is not ours.
    const QByteArray bytes = file.read(1 << 20);
    const auto total = static_cast<size_t>(bytes.size());
    if (total < 8)
        return ERROR_INVALID_DATA;
    const size_t d = GetSize(bytes, 0);
    // Subtracting from total, which is at least 8 here, avoids a sum that could overflow. With
    // total 300 and d 220, n has to be 72.
    if (d > total - 8)
        return ERROR_INVALID_DATA;
    const size_t n = GetSize(bytes, static_cast<qsizetype>(4 + d));
    if (n != total - 8 - d)
        return ERROR_INVALID_DATA;
    HGLOBAL mode = d > 0 ? DevModeBlock(bytes.constData() + 4, d) : nullptr;
    HGLOBAL names = n > 0 ? DevNamesBlock(bytes.constData() + 8 + d, n) : nullptr;
    if ((d > 0 && mode == nullptr) || (n > 0 && names == nullptr)) {
        // One bad block fails the whole load, so the other one is released here and both outputs
        // stay null.
        if (mode != nullptr)
            GlobalFree(mode);
        if (names != nullptr)
            GlobalFree(names);
        return ERROR_INVALID_DATA;
    }
    *devMode = mode;
    *devNames = names;
    return ERROR_SUCCESS;
}
