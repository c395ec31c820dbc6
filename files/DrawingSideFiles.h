#pragma once
// CDrawingSideFiles: the drawing-file services' answer to the document
// core's side-data hook: the SRC and RGC relay lists, the contact-comment
// map from the CTB table, the device-code prefixes, the PLC class
// addressing and the soft-address scan. The cross-reference parts (page
// table, managed tables, reference rebuilds) are added by circuit/'s
// CCircuitSideData, which the program installs in its place.

#include "document/DrawingSideData.h"

class CDrawingSideFiles : public CDrawingSideData {
public:
    CDrawingSideFiles() = default;
    ~CDrawingSideFiles() override = default;

    void LoadSrcFile(CLentraxDoc& doc) override;
    void LoadRgcFile(CLentraxDoc& doc) override;
    void LoadMainCommentMap(CLentraxDoc& doc) override;
    void ClearMainCommentMap(CLentraxDoc& doc) override;
    BOOL IsPlcClassAddressing(CLentraxDoc& doc) override;
    int CheckSoftCoilAddresses(CLentraxDoc& doc) override;
    void CollectDeviceCodes(CLentraxDoc& doc) override;
    void SaveSrcFile(CLentraxDoc& doc) override;
    void FreeSrcList(CLentraxDoc& doc) override;
    void SaveRgcFile(CLentraxDoc& doc) override;
    // The last step of a close: the document's whole state goes with it.
    void FreeRgcList(CLentraxDoc& doc) override;
    // Asks, then grows the closed drawing's data area (drawing maintenance).
    void ExtendDrawingDataArea(const CString& path) override;
    void ForgetDocument(const CLentraxDoc& doc) override;
};

// The program's one instance, put in force and taken back.
void InstallDrawingSideFiles();
void RemoveDrawingSideFiles();
// The instance the program installs.
CDrawingSideData& TheDrawingSideFiles();
