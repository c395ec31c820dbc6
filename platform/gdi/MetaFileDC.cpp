/*
 * Records drawing into an enhanced metafile and keeps the finished bytes in memory. Creating one
 * registers a device context with a recording sink and notes the target path under its handle.
 * Closing takes the path back, finishes the sink, destroys the context, writes the file if there
 * is a path, and files the bytes under a new handle for reading or deletion. CMetaFileDC wraps
 * this sequence.
 */
#include <QSaveFile>
#include <QSize>
#include <QSizeF>
#include <QString>

#include "platform/gdi/GdiImpl.h"

#include "platform/gdi/Gdi.h"
#include "platform/gdi/MetaFileDC.h"

#include <cwchar>
#include <mutex>
#include <unordered_map>

using namespace kvgdi;

namespace {

struct MetaDevice {
    QString path;
};

struct EnhMetaFile {
    std::string bytes;
};

// Guards both tables below. It is not recursive, so registering and destroying contexts, finishing
// the recording and disk writes stay outside it.
std::mutex& MetaFileMutex()
{
    static std::mutex m;
    return m;
}
std::unordered_map<HDC, MetaDevice>& Devices()
{
    // Allocated and not freed, so the table outlives static destructors that may still close a
    // context.
    static auto* t = new std::unordered_map<HDC, MetaDevice>();
    return *t;
}
std::unordered_map<HENHMETAFILE, std::unique_ptr<EnhMetaFile>>& Files()
{
    static auto* t = new std::unordered_map<HENHMETAFILE, std::unique_ptr<EnhMetaFile>>();
    return *t;
}

}  // namespace

HDC CreateEnhMetaFileW(HDC reference, LPCWSTR path, const RECT* frame, LPCWSTR description)
{
    (void)frame;  // the frame is taken from what is drawn
    EnsureGuiApplication();
    auto d = std::make_unique<DCImpl>();
    d->kind = DevKind::Metafile;
    d->technology = DT_METAFILE;
    // Only a printer lends its resolution and size; any other reference leaves the values DCImpl
    // starts with.
    if (DCImpl* ref = Dc(reference); ref != nullptr && ref->kind == DevKind::Printer) {
        d->dpi = ref->dpi;
        d->size = ref->size;
        d->widthMM = ref->widthMM;
        d->heightMM = ref->heightMM;
    }
    // Only up to the first terminator: a plain string is the usual case.
    d->sink = MakeEmfSink(description != nullptr ? ToQString(description, -1) : QString(),
                          QSize(d->size.cx, d->size.cy), QSizeF(d->widthMM, d->heightMM));
    HDC h = RegisterDc(std::move(d));
    std::lock_guard<std::mutex> lock(MetaFileMutex());
    Devices()[h] = MetaDevice{path != nullptr ? ToQString(path, -1) : QString()};
    return h;
}

HENHMETAFILE CloseEnhMetaFile(HDC dc)
{
    DCImpl* d = Dc(dc);
    if (d == nullptr || d->kind != DevKind::Metafile)
        return nullptr;
    MetaDevice dev;
    {
        std::lock_guard<std::mutex> lock(MetaFileMutex());
        dev = Devices()[dc];
        Devices().erase(dc);
    }
    auto mf = std::make_unique<EnhMetaFile>();
    // Must come before DestroyDc, as the sink belongs to the context.
    mf->bytes = FinishEmf(d->sink.get());
    DestroyDc(dc);
    if (!dev.path.isEmpty()) {
        QSaveFile file(dev.path);
        // On failure the context is already gone and the bytes are dropped, but an existing target
        // file stays as it was.
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(mf->bytes.data(), static_cast<qint64>(mf->bytes.size())) != static_cast<qint64>(mf->bytes.size()) ||
            !file.commit())
            return nullptr;
    }
    // The handle is the object's own address, which moving the unique_ptr into the table does not
    // change.
    HENHMETAFILE h = reinterpret_cast<HENHMETAFILE>(mf.get());
    std::lock_guard<std::mutex> lock(MetaFileMutex());
    Files()[h] = std::move(mf);
    return h;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE mf)
{
    std::lock_guard<std::mutex> lock(MetaFileMutex());
    return Files().erase(mf) > 0;
}

UINT GetEnhMetaFileBits(HENHMETAFILE mf, UINT size, BYTE* buffer)
{
    std::lock_guard<std::mutex> lock(MetaFileMutex());
    auto it = Files().find(mf);
    if (it == Files().end())
        return 0;
    const std::string& b = it->second->bytes;
    if (buffer == nullptr)
        return static_cast<UINT>(b.size());
    // All or nothing: a short buffer gets 0 and no bytes. Call with a null buffer first to learn
    // the size.
    if (size < b.size())
        return 0;
    std::memcpy(buffer, b.data(), b.size());
    return static_cast<UINT>(b.size());
}

CMetaFileDC::~CMetaFileDC()
{
    if (m_hDC != nullptr) {
        // Never closed: nothing is written.
        {
            std::lock_guard<std::mutex> lock(MetaFileMutex());
            Devices().erase(m_hDC);
        }
        DeleteDC();
    }
}

BOOL CMetaFileDC::CreateEnhanced(CDC* reference, LPCTSTR fileName, LPCRECT bounds, LPCTSTR description)
{
    if (m_hDC != nullptr)
        return FALSE;
    HDC ref = reference != nullptr ? reference->m_hDC : nullptr;
    HDC h = CreateEnhMetaFileW(ref, fileName, bounds, description);
    if (h == nullptr)
        return FALSE;
    Attach(h);
    m_owned = true;
    if (ref != nullptr)
        SetAttribDC(ref);
    return TRUE;
}

HENHMETAFILE CMetaFileDC::CloseEnhanced()
{
    if (m_hDC == nullptr)
        return nullptr;
    // Detaching first leaves m_hDC null, so the destructor does not delete the context again.
    HDC h = Detach();
    return CloseEnhMetaFile(h);
}
