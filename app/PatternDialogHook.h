#pragma once
// The view's pattern commands ask these for their dialogs: Register As
// Pattern File (template 643) and Paste Pattern File (template 415).

#include "platform/core/Types.h"

class CDataContainer;
class CLentraxDoc;
struct KvPatternLoadChoice;
struct KvPatternSaveChoice;

BOOL KvAskPatternSave(CLentraxDoc& doc, CDataContainer& page, BOOL notDrawing, KvPatternSaveChoice& choice);
BOOL KvAskPatternLoad(CLentraxDoc& doc, CDataContainer& page, BOOL notDrawing, KvPatternLoadChoice& choice);
