#include "platform/gdi/GdiImpl.h"

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Brush.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/Pen.h"
#include "platform/gdi/Rgn.h"

#include <mutex>
#include <unordered_map>

namespace {

struct Maps {
    std::recursive_mutex m;
    std::unordered_map<HGDIOBJ, CGdiObject*> permanent;
    std::unordered_map<HGDIOBJ, std::unique_ptr<CGdiObject>> temporary;
    // Wrappers whose handle is gone; kept until DeleteTempMap, since the
    // caller may still hold the pointer.
    std::vector<std::unique_ptr<CGdiObject>> retired;
};

Maps& M()
{
    static auto* m = new Maps();
    return *m;
}

std::unique_ptr<CGdiObject> MakeWrapper(UINT type)
{
    switch (type) {
    case OBJ_PEN:
    case OBJ_EXTPEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    case OBJ_REGION: return std::make_unique<CRgn>();
    default: return nullptr;
    }
}

}  // namespace

void kvgdi::OnHandleFreed(HGDIOBJ h)
{
    Maps& m = M();
    std::lock_guard<std::recursive_mutex> lock(m.m);
    m.permanent.erase(h);
    auto it = m.temporary.find(h);
    if (it != m.temporary.end()) {
        it->second->m_hObject = nullptr;
        m.retired.push_back(std::move(it->second));
        m.temporary.erase(it);
    }
}

CGdiObject::~CGdiObject()
{
    // A bitmap still selected into a device goes when the device lets go.
    if (m_hObject != nullptr)
        kvgdi::DeleteGdiObjectLater(Detach());
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ h)
{
    // The handle's kind is read before the wrappers' lock: a thread holding
    // the object table may wait for that lock (a handle freed), so the
    // table is never asked while it is held.
    const UINT type = h != nullptr ? static_cast<UINT>(::GetObjectType(h)) : 0u;
    if (type == 0)
        return nullptr;
    Maps& m = M();
    std::lock_guard<std::recursive_mutex> lock(m.m);
    auto p = m.permanent.find(h);
    if (p != m.permanent.end())
        return p->second;
    auto t = m.temporary.find(h);
    if (t != m.temporary.end())
        return t->second.get();
    std::unique_ptr<CGdiObject> w = MakeWrapper(type);
    if (!w)
        return nullptr;
    w->m_hObject = h;
    CGdiObject* raw = w.get();
    m.temporary[h] = std::move(w);
    return raw;
}

void CGdiObject::DeleteTempMap()
{
    Maps& m = M();
    std::lock_guard<std::recursive_mutex> lock(m.m);
    for (auto& [h, w] : m.temporary)
        w->m_hObject = nullptr;
    m.temporary.clear();
    m.retired.clear();
}

BOOL CGdiObject::Attach(HGDIOBJ h)
{
    if (m_hObject != nullptr || h == nullptr)
        return FALSE;
    m_hObject = h;
    Maps& m = M();
    std::lock_guard<std::recursive_mutex> lock(m.m);
    m.permanent[h] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (h != nullptr) {
        Maps& m = M();
        std::lock_guard<std::recursive_mutex> lock(m.m);
        auto it = m.permanent.find(h);
        if (it != m.permanent.end() && it->second == this)
            m.permanent.erase(it);
    }
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr || !::DeleteObject(m_hObject))
        return FALSE;
    Detach();
    return TRUE;
}

int CGdiObject::GetObject(int size, void* buffer) const
{
    return ::GetObject(m_hObject, size, buffer);
}

UINT CGdiObject::GetObjectType() const
{
    return ::GetObjectType(m_hObject);
}

BOOL CGdiObject::CreateStockObject(int index)
{
    // Stock objects are never deleted; the wrapper only refers to one.
    HGDIOBJ h = ::GetStockObject(index);
    if (h == nullptr || m_hObject != nullptr)
        return FALSE;
    m_hObject = h;
    return TRUE;
}
