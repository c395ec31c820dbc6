#pragma once
// The side data a drawing document builds when it opens and writes back
// when it closes: the SRC, RGC, CTB and REF side files, the page table and
// the cross references, the option areas and device codes of its pages.
// They are kept by the drawing-file services, which register their
// implementation; without one (tests, tools) a drawing opens and closes
// without side data.

#include "common/HookInterface.h"
#include "outside/entcore/Entity.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

class CDataContainer;
class CLentraxDoc;
struct CPageInfo;

class CDrawingSideData : public CHookInterface {
public:
    virtual void LoadSrcFile(CLentraxDoc& doc);
    virtual void LoadRgcFile(CLentraxDoc& doc);
    virtual void LoadMainCommentMap(CLentraxDoc& doc);
    virtual void ClearMainCommentMap(CLentraxDoc& doc);
    virtual BOOL IsPlcClassAddressing(CLentraxDoc& doc);
    virtual int CheckSoftCoilAddresses(CLentraxDoc& doc);
    virtual void CollectOptionAreas(CLentraxDoc& doc);
    virtual void CollectDeviceCodes(CLentraxDoc& doc);
    // Page table and cross references.
    virtual void BuildPageTable(CLentraxDoc& doc);
    virtual BOOL CheckRefFile(CLentraxDoc& doc, const CString& path);
    virtual void BuildManagedTables(CLentraxDoc& doc, const CString& path, int flag);
    virtual void DeleteRefFile(CLentraxDoc& doc, const CString& path);
    virtual BOOL LoadRefFile(CLentraxDoc& doc, const CString& path);
    virtual void WriteRefFile(CLentraxDoc& doc, const CString& path);
    virtual void ClearPageInfoCache(CLentraxDoc& doc);
    // After a page's entities changed (a committed step, an undo or redo):
    // the page's cross-reference record from its entities, the coil
    // references of every loaded page, the coil contact lists of the page.
    virtual void CollectPageReferences(CLentraxDoc& doc, CEntityList* list, int page, const CPageInfo& info);
    virtual void UpdateAllCoilReferences(CLentraxDoc& doc);
    virtual void RefreshCoilContactLists(CLentraxDoc& doc, int page);
    // A page just read: its coil contact lists built.
    virtual void UpdateCoilReferences(CLentraxDoc& doc, CDataContainer* page);
    // Every view repaints its page.
    virtual void InvalidateAllPageViews(CLentraxDoc& doc);
    // Written and freed when the document closes.
    virtual void SaveSrcFile(CLentraxDoc& doc);
    virtual void FreeSrcList(CLentraxDoc& doc);
    virtual void SaveRgcFile(CLentraxDoc& doc);
    virtual void FreeRgcList(CLentraxDoc& doc);
    // Enlarges the drawing's data area (it asks the user itself).
    virtual void ExtendDrawingDataArea(const CString& path);
    // The document object is going, closed or not (previews, documents of
    // a batch): what is kept for it goes too, before another document can
    // be made at its address.
    virtual void ForgetDocument(const CLentraxDoc& doc);
};

// The implementation in force (never null). The caller keeps ownership;
// nullptr restores the default, which does nothing.
CDrawingSideData& DrawingSideData();
void SetDrawingSideData(CDrawingSideData* sideData);
