#pragma once
// The road's drawings: a "#PDN" or a "#ZMN" drawing of three pages written
// with the project's own writers, and the symbol library and title-block
// format that its pages name, written where the program looks for them.
//
// Page n holds the marker line (300, 300 n) to (900, 300 n); page 1 also
// holds one entity of each kind a user meets, at the places below (world
// units of 0.1 mm, y up, on A4 portrait paper of 2100 by 2970).

#include "platform/core/String.h"
#include "platform/testing/ScratchFolder.h"

enum class KvRoadFamily { Pdn, Zmn };

// What the drawing's pages name and where each piece was written.
struct KvRoadDrawingFiles {
    CString drawing;
    CString library;  // the symbol library
    CString format;   // the title-block format
};

// Where the drawing's entities lie on page 1.
struct KvRoadPlaces {
    static constexpr const wchar_t* kLibraryName = L"ROADLIB";
    static constexpr const wchar_t* kFormatName = L"ROADFMT";
    static constexpr double kPaperWidth = 2100, kPaperHeight = 2970;
    // The format: a frame, a title block in its lower right corner and the
    // title text centred in the block.
    static constexpr double kFrameLeft = 100, kFrameBottom = 100, kFrameRight = 2000, kFrameTop = 2870;
    static constexpr double kTitleBlockLeft = 1300, kTitleBlockTop = 300;
    static constexpr double kTitleX = 1650, kTitleY = 200;
    static constexpr const wchar_t* kTitle = L"ROAD TITLE";
    // Texts, left-aligned and centred on their height.
    static constexpr double kTextHeight = 80;
    static constexpr double kEnglishX = 300, kEnglishY = 2600;
    static constexpr const wchar_t* kEnglish = L"Road Panel";
    static constexpr double kJapaneseX = 300, kJapaneseY = 2400;
    static constexpr const wchar_t* kJapanese = L"制御盤の回路";
    // An arc from 0 to 180 degrees and a circle.
    static constexpr double kArcX = 1500, kArcY = 2400, kArcRadius = 200;
    static constexpr double kCircleX = 1500, kCircleY = 1900, kCircleRadius = 150;
    // A horizontal dimension of (300, 1700) to (900, 1700), its line at 1800.
    static constexpr double kDimensionLeft = 300, kDimensionRight = 900, kDimensionFrom = 1700, kDimensionLineY = 1800;
    // Symbol 1 of the library: a square of side 120 about its base, the
    // device-name attribute text 100 above the base.
    static constexpr short kSymbolNumber = 1;
    static constexpr double kSymbolHalf = 60, kSymbolTextRise = 100;
    static constexpr double kSymbolX = 1100, kSymbolY = 1200, kSecondSymbolY = 800;
    static constexpr const wchar_t* kDeviceName = L"KM1";
    static constexpr const wchar_t* kSecondDeviceName = L"KM2";
    // The circuit: connect lines at y 1200 up to the symbol and beyond it,
    // and an OR branch down from (600, 1200) and across to the second symbol.
    static constexpr double kCircuitLeft = 300, kCircuitRight = 1800, kBranchX = 600;
};

// Writes the drawing folder/name of the family with its three pages, the
// library into symbolFolder and the format into formatFolder, under the
// names the pages give and the extensions that go with the family.
KvRoadDrawingFiles KvRoadWriteDrawing(KvRoadFamily family, const KvScratchFolder& folder, const char* name,
                                      const CString& symbolFolder, const CString& formatFolder);

// The drawing's file name in the family ("road.pdn", "road.zmn").
const char* KvRoadDrawingName(KvRoadFamily family);
