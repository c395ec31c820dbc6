#pragma once
// Option areas of a drawing: the document's option map built from the pages'
// option-number areas, the ON/OFF state of an area, the map written back into
// the pages, pasted pages merged into the map, what an OFF area hides, the
// places of each option number and showing one of them.

#include "common/HookInterface.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"
#include "uitools/DoubleRect.h"

class CEntity;
class CLentraxDoc;
class CObList;
class COption;
class COptionReferenceAdr;
class CView;
class CDoublePoint;
class CPageInfo;

// The string shown before pages of an authenticated drawing are changed.
inline constexpr UINT IDS_OPTION_AUTHENTICATED = 24547;
// The view command that writes the map into the pages and repaints.
inline constexpr UINT ID_OPTION_REFRESH = 33633;

// Empties the map and fills it from every page that holds option areas; with
// several areas of one number the last one in page and list order wins.
void BuildOptionMap(CLentraxDoc& doc);
// Nonzero when the area is ON under the map (a conditional area: the value
// of its expression).
int IsAreaInOptionMap(CLentraxDoc& doc, const COption* area);
// Writes the map's states and comments into every option-number area. A page
// in memory is changed there and marked modified, so Save writes it; other
// pages are read, changed and written back at once. An authenticated drawing
// is asked about first (No changes nothing). FALSE when the user declined or
// a page could not be written.
BOOL UpdateOptionAreaData(CLentraxDoc& doc);
// Merges the option-number areas of pages first..last (first 0: all pages)
// into the map. When an existing entry changed, the first view is sent the
// refresh command; the result is 1 then, else 0.
int MergePageOptions(CLentraxDoc& doc, int first, int last);

// TRUE when the entity lies wholly inside the (normalised) rectangle of an
// area of the list that is OFF under the map; ON areas are passed over. A
// symbol is tested through its library definition placed at its position.
BOOL IsRectInOptionArea(CLentraxDoc& doc, const CObList* areas, const CPageInfo& page, CEntity* entity);
// With the wait cursor: the managed tables from the file, the coil
// references of every open page, the REF side file, every view repainted.
void RebuildReferences(CLentraxDoc& doc);
// Fills the empty list with one COptionReference per option number of the
// option-number areas, in natural order of the numbers, each with the places
// of its areas and of the conditional areas that name it. The number of
// records; the caller frees them with FreeOptionReferences.
int CollectOptionReferences(CLentraxDoc& doc, CObList& list);
void FreeOptionReferences(CObList& list);
// The place text of a point of a page: the drawing's reference format over
// the page's grid or reference area, with fixed forms when that is empty.
CString MakePlaceText(CLentraxDoc& doc, const CPageInfo& page, int pageNumber, const CDoublePoint& point);
// Shows a place: its rectangle grown by 700 on each side, in the view of its
// page when one shows it, else with the drawing opened at that page.
void ShowOptionPlace(CLentraxDoc& doc, const COptionReferenceAdr& place);

// What the option-area operations ask of the layers above. The program
// installs its own; the defaults show no progress, restart nothing and show
// no place.
class COptionAreaHost : public CHookInterface {
public:
    // The status-bar progress of a page walk (text 25024); range 0 clears it.
    virtual void SetWalkProgress(int /*range*/) {}
    virtual void StepWalkProgress() {}
    // The command manager starts its current command again.
    virtual void RestartCurrentCommand() {}
    // Activates the view's child frame and zooms the view to the area.
    virtual BOOL ZoomViewToArea(CView* /*view*/, const CDoubleRect& /*area*/) { return FALSE; }
    // Opens the drawing at the page showing the area: in the present window
    // (replace), else in a new one that starts on the area.
    virtual BOOL OpenPageAtArea(const CString& /*path*/, int /*page*/, const CDoubleRect& /*area*/, BOOL /*replace*/)
    {
        return FALSE;
    }
};
// Never null; nullptr puts the default back. The caller keeps ownership.
COptionAreaHost& OptionAreaHost();
void SetOptionAreaHost(COptionAreaHost* host);
