#pragma once
// Two services on a drawing file given by its path, open or not: a new
// page made from a page template, and raising the page count of the
// drawing header. The frame and the project tree hear of the change.

#include "platform/core/String.h"
#include "platform/core/Types.h"

class CFile;
class CObList;
class CPageInfo;

// What the services ask of the program around them; the defaults know of
// no open drawing and tell nobody.
class CTemplatePageHost {
public:
    virtual ~CTemplatePageHost();
    // The open drawing's file and its version code (9 and 10 are the two
    // newest), null when the drawing is not open.
    virtual CFile* OpenDrawingFile(const CString& drawingPath, int& versionCode);
    // An open drawing of the newest versions drops its extra data of the
    // page before the page is written.
    virtual void DropPageExtraData(const CString& drawingPath, int page);
    // The main frame hears of the new page's record.
    virtual void PageCreated(const CString& drawingPath, int page, const CPageInfo& info);
    // The project tree hears of the raised page count.
    virtual void PageCountRaised(const CString& drawingPath, int oldCount, int newCount);
    // The two power lines of a ladder page (part of the circuit tools).
    virtual void AddPowerLines(const CPageInfo& info, CObList* entities);
};

// Nonzero on success.
int CreatePageFromTemplate(const CString& drawingPath, int page, const CString& templatePath,
                           CTemplatePageHost& host);
// Nonzero on success, also when the count was high enough already.
int EnsurePageCount(const CString& drawingPath, int count, CTemplatePageHost& host);
