#pragma once
// The layer table file and the colour table file of the interface
// language, in the program folder, and the layer table's reading, writing
// and default contents. Sections LAYER_000 .. LAYER_255 hold NAME, COLOR,
// STYLE and WIDTH; the switches are the pages' and are never stored.

#include "platform/core/ObList.h"
#include "platform/core/String.h"
#include "platform/core/Types.h"

#include <string>

// Program folder and string 25082 ("Layer.ini", "Layer-eng.ini").
CString GetLayerIniPath();
// Program folder and string 25083 ("Color.ini", "Color-eng.ini").
CString GetColorIniPath();

// Appends 256 new CLayerTable records, layer 0 to 255, whatever the file
// holds: a missing section or key gives an empty name and zeros. The list
// owns nothing; the caller deletes the records.
void LoadLayerTableFile(const CString& path, CObList& layers);
// Writes the four keys of every record into its layer's section, leaving
// everything else in the file as it is; nothing for an empty list. FALSE
// when the file could not be replaced (it is then unchanged).
BOOL SaveLayerTableFile(const CString& path, const CObList& layers);
// The main window saves its table at every close; one that has not changed
// since it was last read or written leaves the file as it is (256 layers
// are 1,024 values to write again).
class CLayerTableFileState {
public:
    // The table now matches the file, after a load or a save.
    void Known(const CObList& layers);
    // SaveLayerTableFile, unless the table is what the file was last known
    // to hold and the file is still there.
    BOOL Save(const CString& path, const CObList& layers);

private:
    static std::wstring Image(const CObList& layers);
    std::wstring m_onFile;
    bool m_known = false;
};
// Appends the 256 records of the default table: names and colours of
// layers 0 to 9 from the string table, the rest unnamed and black.
void MakeDefaultLayerTable(CObList& layers);
