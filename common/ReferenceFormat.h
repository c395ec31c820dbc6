#pragma once
// Reference formats: printf-like texts whose directives %p, %r and %c (with
// optional zero padding and a width up to 9) stand for page, row and column;
// the project tree's page texts; page-kind icons and paper-size names.

#include "platform/core/String.h"
#include "platform/core/Types.h"

struct CPageInfo;
struct ZbnHeaderED;

// The expanded text; empty when no directive was expanded. An unknown
// directive ends the text there.
CString FormatReferenceNumbers(const CString& format, int page, int row, int column);
// As above; a page or row name, when given, stands for its number, and %c
// is a directive only for a column of 0 or more.
CString FormatReferenceText(const CString& format, int page, int row, const CString& pageName,
                            const CString& rowName, int column);

// Which page texts the project tree shows (settings ProjectBar PageString1
// and PageString2; the settings module hands them over).
struct ProjectBarSettings {
    int pageString1 = 1;
    int pageString2 = 0;
};
ProjectBarSettings& TheProjectBarSettings();

// Page text n: 1 the page name, 2..6 comments 1..5, 7 the sheet name;
// empty for other numbers.
CString GetPageInfoText(const CPageInfo& page, int number);
// "12.[A1] Motor " and the like: page number, device code, the chosen page
// texts, or the CPU of a ladder page for the PLC classes that number programs.
CString MakeProjectPageItemText(int pageNumber, const CPageInfo& page, const ZbnHeaderED* header);
// The image-list index of a page kind.
int CoilRefKindToCode(int pageKind);
// The name of paper kind 0..6 in the interface language; empty otherwise.
CString GetPaperSizeName(int paperKind);
