#pragma once
// A drawing's signatures and design changes as the tests make them: a
// sign-symbol library of three seals, the side file beside the drawing and
// the title-block keywords that show them.

#include "outside/entcore/Circle.h"
#include "outside/entcore/Text.h"
#include "outside/seal/SgnFile.h"
#include "symbols/tests/LibraryMaker.h"

#include <gtest/gtest.h>

#include <cwchar>

namespace sign_test {

inline CText* SignText(const wchar_t* value, double x, double y, double height = 50)
{
    auto* text = new CText;
    text->m_Text = CStringEx(value);
    text->m_ptOrigin = CDoublePoint(x, y);
    text->m_dHeight = height;
    return text;
}

// Seal number of the library: a circle of radius 40 about its base, a label
// above it and the "*SD" date text below.
inline void WriteSeal(const CString& library, short number, const wchar_t* code, BYTE kind, const wchar_t* label)
{
    CObList list;
    auto* circle = new CCircle;
    circle->m_ptCenter = CDoublePoint(0, 0);
    circle->m_dRadius = 40;
    list.AddTail(circle);
    list.AddTail(SignText(label, -40, 50, 30));
    list.AddTail(SignText(L"*SD", -40, -70, 30));
    CDLL_Rawfile rw(&list);
    SymbolHeader header{};
    SignSymHeader info{};
    info.symbolNumber = number;
    std::wcsncpy(info.signCode, code, 10);
    std::wcsncpy(info.signText, label, 30);
    info.tailByte = kind;
    EXPECT_EQ(rw.SignSymDataWrite(library, &header, number, 0, nullptr, nullptr, &info, 0), 1);
    symbols_test::FreeEntities(list);
}

// "SEALS.SSW": TANAKA signs the drawing (kind 0), MARK marks a change and
// SATO signs it (kind 1).
inline CString WriteSealLibrary(const CString& folder)
{
    const CString library = folder + L"/SEALS.SSW";
    EXPECT_TRUE(symbols_test::MakeLibrary(symbols_test::LibraryTag::Ssw, library));
    WriteSeal(library, 1, L"TANAKA", 0, L"SEALTANAKA");
    WriteSeal(library, 2, L"MARK", 1, L"SEALMARK");
    WriteSeal(library, 3, L"SATO", 1, L"SEALSATO");
    return library;
}

// Page 1: TANAKA's signature in slot A and change 47, signed by SATO as B;
// page 2: change 9.
inline void WriteSideFile(const CString& drawing)
{
    CSgnFile file;
    CSgnRecord sign;
    sign.SetType(CSgnRecord::kSignature);
    sign.SetPage(1);
    sign.SetSlot(0);
    sign.SetCode(L"TANAKA");
    sign.SetDate(L"26/01/05");
    file.m_records.push_back(sign);
    for (const auto& [page, number] : {std::pair{1, 47}, std::pair{2, 9}}) {
        CSgnRecord change;
        change.SetType(CSgnRecord::kDesignChange);
        change.SetPage(page);
        change.SetChangeNumber(number);
        change.SetCode(L"MARK");
        change.SetDate(L"26/03/04");
        change.SetDescription(page == 1 ? L"FOURTHCHANGE" : L"OTHERPAGE");
        change.SetSignerCode(1, L"SATO");
        change.SetSignerDate(1, L"26/02/02");
        file.m_records.push_back(change);
    }
    EXPECT_TRUE(file.Write(CSgnFile::SidePath(drawing)));
}

// Where the title block's keywords stand.
struct SignPlaces {
    static constexpr double kSealX = 300, kSealY = 700;      // "*SNA"
    static constexpr double kSignerX = 600, kSignerY = 700;  // "*NB3"
    static constexpr double kRowX = 1320;                    // "*CN1" .. "*CN3"
    static constexpr double kRowY[3] = {560, 480, 400};
};

// The keywords: the drawing's signature A and its date, and a table of
// three design-change rows.
inline void AddSignKeywords(CObList& list)
{
    list.AddTail(SignText(L"*SNA", SignPlaces::kSealX, SignPlaces::kSealY));
    list.AddTail(SignText(L"*SDA", SignPlaces::kSealX, 600));
    list.AddTail(SignText(L"*NB3", SignPlaces::kSignerX, SignPlaces::kSignerY));
    list.AddTail(SignText(L"*DB3", SignPlaces::kSignerX, 600));
    list.AddTail(SignText(L"*CS3", 900, 700));
    list.AddTail(SignText(L"*CN1", SignPlaces::kRowX, SignPlaces::kRowY[0]));
    list.AddTail(SignText(L"*CN2", SignPlaces::kRowX, SignPlaces::kRowY[1]));
    list.AddTail(SignText(L"*CN3", SignPlaces::kRowX, SignPlaces::kRowY[2]));
    list.AddTail(SignText(L"*CD3", 1420, 400));
    list.AddTail(SignText(L"*CR3", SignPlaces::kRowX, 320));
    list.AddTail(SignText(L"*CC3", 1200, 400));
}

} // namespace sign_test
