#pragma once
// CMetaFileDC: records drawing into an enhanced metafile (EMF) file. Text
// is measured on the reference device; fonts selected here are selected
// there too.

#include "platform/gdi/DC.h"

class CMetaFileDC : public CDC {
public:
    CMetaFileDC() = default;
    ~CMetaFileDC() override;

    // fileName null keeps the metafile in memory; bounds (0.01 mm) may be
    // null. The reference device (null: the screen) gives the resolution.
    BOOL CreateEnhanced(CDC* reference, LPCTSTR fileName, LPCRECT bounds, LPCTSTR description);
    // Writes the file (beside the target first, then renamed over it);
    // null when it could not be written.
    HENHMETAFILE CloseEnhanced();
};
