#pragma once
// A page in memory for the tests: a container with an entity list, and the
// document's part of an edit done by hand (put into or taken out of the
// list, recorded in a pending step, committed).

#include "document/DataContainer.h"
#include "outside/entcore/Line.h"
#include "outside/entcore/MovePen.h"
#include "outside/entcore/Text.h"

#include <vector>

// A text that counts its deletions, so a test sees who deleted what.
inline int g_deletedTexts = 0;
class CCountedText : public CText {
public:
    ~CCountedText() override { ++g_deletedTexts; }
};

struct TestPage {
    CDataContainer page;
    CUndo* pending = nullptr;

    // As loaded: the saved layer sets are the page record's.
    TestPage()
    {
        page.m_pList = new CEntityList(10);
        page.SaveLayerSets();
    }
    ~TestPage() { delete pending; }

    CUndo& Step()
    {
        if (!pending)
            pending = new CUndo;
        return *pending;
    }
    template <class T>
    T* Add(T* e, bool head = false)
    {
        e->m_Pos = head ? page.m_pList->AddHead(e) : page.m_pList->AddTail(e);
        Step().AddAdded(e);
        return e;
    }
    void Remove(CEntity* e)
    {
        page.m_pList->RemoveAt(e->m_Pos);
        Step().AddRemoved(e);
    }
    void Commit()
    {
        page.AddUndo(pending);
        pending = nullptr;
    }
    // One committed step that adds a text.
    CEntity* AddStep()
    {
        CEntity* e = Add(new CText);
        Commit();
        return e;
    }
    std::vector<CEntity*> Order() const
    {
        std::vector<CEntity*> out;
        for (POSITION pos = page.m_pList->GetHeadPosition(); pos;)
            out.push_back(page.m_pList->GetNext(pos));
        return out;
    }
};
