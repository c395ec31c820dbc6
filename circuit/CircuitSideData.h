#pragma once
// CCircuitSideData: the program's answer to the document's side-data hook
// (document/DrawingSideData.h). The drawing-file services (files/) answer
// the side files; this adds the page table, the managed tables (the full
// cross-reference build), the per-page reference rebuilds and the repaint
// of every page view from the cross-reference model and the page services.

#include "files/DrawingSideFiles.h"

class CCircuitSideData : public CDrawingSideFiles {
public:
    void BuildPageTable(CLentraxDoc& doc) override;
    // The option map from the option-number areas of every page.
    void CollectOptionAreas(CLentraxDoc& doc) override;
    void BuildManagedTables(CLentraxDoc& doc, const CString& path, int flag) override;
    void ClearPageInfoCache(CLentraxDoc& doc) override;
    void CollectPageReferences(CLentraxDoc& doc, CEntityList* list, int page, const CPageInfo& info) override;
    void InvalidateAllPageViews(CLentraxDoc& doc) override;
    // The REF side file (RefFile.h).
    BOOL CheckRefFile(CLentraxDoc& doc, const CString& path) override;
    void DeleteRefFile(CLentraxDoc& doc, const CString& path) override;
    BOOL LoadRefFile(CLentraxDoc& doc, const CString& path) override;
    void WriteRefFile(CLentraxDoc& doc, const CString& path) override;
    // The coil contact lists of the loaded pages (CoilContactLists.h).
    void UpdateAllCoilReferences(CLentraxDoc& doc) override;
    void RefreshCoilContactLists(CLentraxDoc& doc, int page) override;
    void UpdateCoilReferences(CLentraxDoc& doc, CDataContainer* page) override;
};

// The program's one instance, put in force in place of the drawing-file
// services' own, and taken back.
void InstallCircuitSideData();
void RemoveCircuitSideData();
CDrawingSideData& TheCircuitSideData();
