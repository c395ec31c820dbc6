#pragma once
// The texts and numbers of one page handed through the drawing-file page
// pass. Which option of the pass fills which field is the pass's business.

#include "platform/core/Object.h"
#include "platform/core/String.h"

class PageTextRecord : public CObject {
public:
    PageTextRecord() = default;
    PageTextRecord(const PageTextRecord& other);
    PageTextRecord& operator=(const PageTextRecord& other);
    ~PageTextRecord() override = default;

    CString text1, text2, text3, text4, text5;
    int numberA = 0;
    CString text6, text7, text8, text9, text10;
    int numberB = 0;
    int numberC = 0;
    CString text11;
    int numberD = 0;
    int numberE = 0;
    CString text12, text13, text14, text15, text16, text17, text18, text19, text20;
    int numberF = 0;
    CString text21, text22, text23;
    int numberG = 0;
    int numberH = 0;
};
