/*
 * Copies a record of 23 texts and 8 numbers field by field, with the copy constructor relying on
 * the assignment operator.
 */
#include "app/PageTextRecord.h"

// The base is built afresh instead of copied; the members start at their defaults and are then
// assigned.
PageTextRecord::PageTextRecord(const PageTextRecord& other) : CObject() { *this = other; }

// A field added to the class must be added here too, or copies will silently lose it.
PageTextRecord& PageTextRecord::operator=(const PageTextRecord& other)
{
    if (this == &other)
        return *this;
    text1 = other.text1;
    text2 = other.text2;
    text3 = other.text3;
    text4 = other.text4;
    text5 = other.text5;
    numberA = other.numberA;
    text6 = other.text6;
    text7 = other.text7;
    text8 = other.text8;
    text9 = other.text9;
    text10 = other.text10;
    numberB = other.numberB;
    numberC = other.numberC;
    text11 = other.text11;
    numberD = other.numberD;
    numberE = other.numberE;
    text12 = other.text12;
    text13 = other.text13;
    text14 = other.text14;
    text15 = other.text15;
    text16 = other.text16;
    text17 = other.text17;
    text18 = other.text18;
    text19 = other.text19;
    text20 = other.text20;
    numberF = other.numberF;
    text21 = other.text21;
    text22 = other.text22;
    text23 = other.text23;
    numberG = other.numberG;
    numberH = other.numberH;
    return *this;
}
