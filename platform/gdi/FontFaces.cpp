/*
 * Chooses which installed face stands in for a Windows face name. A name is folded to one spelling
 * and sought in a fixed table; failing that, MapFontFace asks the toolkit's font database and then
 * falls back on pitch and family. The table and its folded names are built on first use and never
 * change afterwards.
 */
#include <QFontDatabase>
#include <QStringList>
#include <QString>

#include "platform/core/AsciiCase.h"
#include "platform/gdi/FontFaces.h"
#include "platform/gdi/GdiImpl.h"

namespace {

const wchar_t kSans[] = L"Noto Sans CJK JP";
const wchar_t kSerif[] = L"Noto Serif CJK JP";
const wchar_t kMono[] = L"Noto Sans Mono CJK JP";

// Pitch sits in the low two bits and family in the high four, the layout MapFontFace takes apart
// with 0x03 and 0xF0.
constexpr BYTE kFixedModern = FIXED_PITCH | FF_MODERN;
constexpr BYTE kFixedRoman = FIXED_PITCH | FF_ROMAN;
constexpr BYTE kVarSwiss = VARIABLE_PITCH | FF_SWISS;
constexpr BYTE kVarRoman = VARIABLE_PITCH | FF_ROMAN;

}  // namespace

// FindFontFace hands out pointers into this vector, so it must not grow or be reordered once
// built.
const std::vector<FontFaceMapping>& FontFaceTable()
{
    // MS Mincho is fixed pitch on Windows; no monospaced serif face with
    // Japanese is installed, so its Latin letters are proportional here.
    static const auto& table = *new std::vector<FontFaceMapping>{  // lives until exit
        {L"ＭＳ ゴシック", kMono, kFixedModern, SHIFTJIS_CHARSET},
        {L"MS Gothic", kMono, kFixedModern, SHIFTJIS_CHARSET},
        {L"ＭＳ Ｐゴシック", kSans, kVarSwiss, SHIFTJIS_CHARSET},
        {L"MS PGothic", kSans, kVarSwiss, SHIFTJIS_CHARSET},
        {L"MS UI Gothic", kSans, kVarSwiss, SHIFTJIS_CHARSET},
        {L"ＭＳ 明朝", kSerif, kFixedRoman, SHIFTJIS_CHARSET},
        {L"MS Mincho", kSerif, kFixedRoman, SHIFTJIS_CHARSET},
        {L"ＭＳ Ｐ明朝", kSerif, kVarRoman, SHIFTJIS_CHARSET},
        {L"MS PMincho", kSerif, kVarRoman, SHIFTJIS_CHARSET},
        {L"メイリオ", kSans, kVarSwiss, SHIFTJIS_CHARSET},
        {L"Meiryo", kSans, kVarSwiss, SHIFTJIS_CHARSET},
        {L"Meiryo UI", kSans, kVarSwiss, SHIFTJIS_CHARSET},
        {L"游ゴシック", kSans, kVarSwiss, SHIFTJIS_CHARSET},
        {L"Yu Gothic", kSans, kVarSwiss, SHIFTJIS_CHARSET},
        {L"Yu Gothic UI", kSans, kVarSwiss, SHIFTJIS_CHARSET},
        {L"游明朝", kSerif, kVarRoman, SHIFTJIS_CHARSET},
        {L"Yu Mincho", kSerif, kVarRoman, SHIFTJIS_CHARSET},
        {L"Arial", kSans, kVarSwiss, ANSI_CHARSET},
        {L"Calibri", kSans, kVarSwiss, ANSI_CHARSET},
        {L"Tahoma", kSans, kVarSwiss, ANSI_CHARSET},
        {L"Verdana", kSans, kVarSwiss, ANSI_CHARSET},
        {L"Segoe UI", kSans, kVarSwiss, ANSI_CHARSET},
        {L"MS Sans Serif", kSans, kVarSwiss, ANSI_CHARSET},
        {L"Microsoft Sans Serif", kSans, kVarSwiss, ANSI_CHARSET},
        {L"System", kSans, kVarSwiss, ANSI_CHARSET},
        {L"Times New Roman", kSerif, kVarRoman, ANSI_CHARSET},
        {L"Century", kSerif, kVarRoman, ANSI_CHARSET},
        {L"Georgia", kSerif, kVarRoman, ANSI_CHARSET},
        {L"Courier New", kMono, kFixedModern, ANSI_CHARSET},
        {L"Courier", kMono, kFixedModern, ANSI_CHARSET},
        {L"Consolas", kMono, kFixedModern, ANSI_CHARSET},
        {L"Terminal", kMono, kFixedModern, ANSI_CHARSET},
        {L"Fixedsys", kMono, kFixedModern, ANSI_CHARSET},
    };
    return table;
}

namespace {

// Case-insensitive for ASCII, and full-width ASCII folded to half width, so
// that "ＭＳ Ｐゴシック" and "ms pgothic" style spellings both find their entry.
std::wstring Fold(const std::wstring& s)
{
    std::wstring out;
    out.reserve(s.size());
    for (wchar_t c : s) {
        // U+FF01 to U+FF5E lie exactly 0xFEE0 above ASCII 0x21 to 0x7E: full-width M, U+FF2D,
        // becomes 0x4D. Lowering comes after this, so full-width capitals are lowered too. Kana
        // and kanji pass through unchanged, which is why Japanese and Latin spellings of one font
        // need separate rows.
        if (c >= 0xFF01 && c <= 0xFF5E)
            c = static_cast<wchar_t>(c - 0xFEE0);
        else if (c == 0x3000)
            c = L' ';
        out += KvAsciiLower(c);
    }
    return out;
}

}  // namespace

const FontFaceMapping* FindFontFace(const std::wstring& windowsName)
{
    // Every font the program makes asks here: the table's names are folded once.
    static const auto& folded = *new std::vector<std::wstring>([] {
        // Keeps the table's order, so index i here and in FontFaceTable() mean the same font.
        std::vector<std::wstring> names;
        for (const FontFaceMapping& m : FontFaceTable())
            names.push_back(Fold(m.windowsName));
        return names;
    }());
    const std::wstring key = Fold(windowsName);
    for (size_t i = 0; i < folded.size(); ++i)
        if (folded[i] == key)
            return &FontFaceTable()[i];
    return nullptr;
}

// A table hit wins even when a face of the requested name is installed, and pitchAndFamily is then
// ignored.
std::wstring MapFontFace(const std::wstring& windowsName, BYTE pitchAndFamily)
{
    if (const FontFaceMapping* m = FindFontFace(windowsName))
        return m->installedFace;
    // Empty and "@" names skip the database search and go straight to the choice by pitch and
    // family.
    if (!windowsName.empty() && windowsName[0] != L'@') {
        kvgdi::EnsureGuiApplication();
        const QString q = QString::fromStdWString(windowsName);
        for (const QString& f : QFontDatabase::families())
            if (f.compare(q, Qt::CaseInsensitive) == 0)
                return f.toStdWString();
    }
    // Pitch is tested before the serif family, so an unknown name with FIXED_PITCH | FF_ROMAN gets
    // the monospaced face. The default of 0 matches neither test and ends at the sans face.
    if ((pitchAndFamily & 0x03) == FIXED_PITCH || (pitchAndFamily & 0xF0) == FF_MODERN)
        return kMono;
    if ((pitchAndFamily & 0xF0) == FF_ROMAN)
        return kSerif;
    return kSans;
}

bool IsFontFaceInstalled(const std::wstring& name)
{
    if (name.empty() || name[0] == L'@')
        return false;
    // A table name counts as installed through its substitute, so the answer needs neither the
    // database nor a toolkit application.
    if (FindFontFace(name) != nullptr)
        return true;
    // The font database can be used only once a toolkit application exists.
    kvgdi::EnsureGuiApplication();
    return QFontDatabase::hasFamily(QString::fromStdWString(name));
}
