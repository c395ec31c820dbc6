#pragma once
// The circuit comparison engine of the drawing view over the outside
// compare library's CCircuitComp. Header only, so that the renderer does
// not link the library; whoever makes one links `compare`.

#include "outside/compare/CircuitComp.h"
#include "render/CircuitCompareDisplay.h"

#include <memory>
#include <new>

class CCircuitCompEngine final : public CCircuitCompareEngine {
public:
    CCircuitCompEngine(int rows, int columns, ZbnHeaderED& header, const CString& folder)
        : m_comp(new (std::nothrow) CCircuitComp(rows, columns, header, folder.GetString()))
    {
    }
    BOOL IsMade() const { return m_comp != nullptr; }
    // The factory the view hands its comparison display.
    static std::unique_ptr<CCircuitCompareEngine> Make(int rows, int columns, ZbnHeaderED& header,
                                                       const CString& folder)
    {
        auto engine = std::make_unique<CCircuitCompEngine>(rows, columns, header, folder);
        if (!engine->IsMade())
            return nullptr;
        return engine;
    }

    int CircuitCompre(CEntityList* list, CEntityList* original, CPageInfo* page) override
    {
        return m_comp->CircuitCompre(list, original, page);
    }
    int CircuitBlock(int reference) override
    {
        return m_comp->CircuitBlock(reference ? m_comp->m_pRefMtx : m_comp->m_pCurMtx, reference);
    }
    BOOL SymMatchRead() override { return m_comp->SymMatchRead(); }
    BOOL IsSymMatchLoaded() const override { return m_comp->m_bSymMatch != 0; }
    int EditComp(CEntityList* list, CPageInfo* page) override { return m_comp->EditComp(list, page); }
    int BlockDataCompare(int& count) override { return m_comp->BlockDataCompare(count); }
    int BlockDataDiffSet(int count) override { return m_comp->BlockDataDiffSet(count); }
    void DeleteList(int which) override { m_comp->DeleteList(which); }
    const CBlockDiff* Blocks() const override { return m_comp->m_pBlock; }
    int BlockCount() const override { return m_comp->m_nBlock; }

private:
    std::unique_ptr<CCircuitComp> m_comp;
};
