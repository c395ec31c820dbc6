#pragma once
// The drawing-type codes of CDLL_Rawfile: which coding a read or write uses.
// They are not the program's version codes (taken from the header tag);
// the two numberings are never mixed.

constexpr int kDrawingTypeNone = 0;       // after a clip conversion
constexpr int kDrawingTypePDN = 1;        // new family "#PDN"; "#CL2" clip reads
constexpr int kDrawingTypeCL2Write = 2;   // a "#CL2" clip file being written
constexpr int kDrawingTypeV50 = 3;        // "#V50" / "#C50"
constexpr int kDrawingTypeZMN = 5;        // the Ver4.0 layout: "#ZMN"
constexpr int kDrawingTypeCLP = 6;        // "#CLP" clip records
constexpr int kDrawingTypeV70 = 7;        // "#V70" / "#C70"; default.zhw
constexpr int kDrawingTypeRecord8 = 8;    // known only by its page-record size
constexpr int kDrawingTypeV71 = 9;        // "#V71" / "#C71"
constexpr int kDrawingTypeRecord10 = 10;  // known only by its page-record size
constexpr int kDrawingTypeVX0 = 11;       // "#VX0"; templates

// Bytes of a page record as the program reads it itself: 4096 for types 7
// to 11, 1024 for the others.
constexpr int DrawingTypePageRecordSize(int type)
{
    return type >= 7 && type <= 11 ? 4096 : 1024;
}
