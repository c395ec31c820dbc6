// Contact comments laid out in rows of Shift-JIS bytes.

#include "render/ContactCommentWrap.h"

#include "settings/ProgramSettings.h"
#include "uitools/StringEx.h"

#include <algorithm>
#include <string>

namespace {

// The text as characters with their Shift-JIS byte widths; positions are
// byte counts from the start.
class ByteText {
public:
    explicit ByteText(const CString& text) : m_Text(static_cast<const wchar_t*>(text)) {}

    int Length() const
    {
        int n = 0;
        for (wchar_t c : m_Text)
            n += KvByteWidth(c);
        return n;
    }
    // The character index that starts at byte p (p on a boundary), or the
    // index of the character p falls inside.
    size_t IndexAt(int p, bool* inside = nullptr) const
    {
        int width = 0;
        for (size_t i = 0; i < m_Text.size(); ++i) {
            if (width == p) {
                if (inside)
                    *inside = false;
                return i;
            }
            int next = width + KvByteWidth(m_Text[i]);
            if (next > p) {
                if (inside)
                    *inside = true;
                return i;
            }
            width = next;
        }
        if (inside)
            *inside = false;
        return m_Text.size();
    }
    bool InsideCharacter(int p) const
    {
        bool inside = false;
        IndexAt(p, &inside);
        return inside;
    }
    std::wstring Bytes(int from, int to) const { return m_Text.substr(IndexAt(from), IndexAt(to) - IndexAt(from)); }
    void InsertBreak(int p) { m_Text.insert(IndexAt(p), L"\r\n"); }
    const std::wstring& Text() const { return m_Text; }

private:
    static int KvByteWidth(wchar_t c) { return CStringEx(CString(c)).MBGetLength(); }
    std::wstring m_Text;
};

// A cut that would split a double-byte character moves one byte later or
// earlier, but always past start so that every row takes something.
int AdjustCut(const ByteText& text, int start, int p, int turn2bAfter)
{
    if (text.InsideCharacter(p)) {
        p = turn2bAfter ? p + 1 : p - 1;
        if (p <= start)
            p += 2;
    }
    return p;
}

} // namespace

ContactCommentLayout CurrentContactCommentLayout()
{
    const auto& concom = TheProgramSettings().concom;
    ContactCommentLayout layout;
    layout.rows = concom.rows;
    layout.turnBytes = concom.turnBytes;
    layout.turn2bAfter = concom.turn2bafter;
    layout.stepLowered = concom.stepLowered;
    return layout;
}

CString WrapContactComment(const CString& text, BOOL keepUnbroken)
{
    return WrapContactComment(text, keepUnbroken, CurrentContactCommentLayout());
}

CString WrapContactComment(const CString& input, BOOL keepUnbroken, const ContactCommentLayout& layout)
{
    const int rows = layout.rows;
    const int turn = layout.turnBytes;
    if (rows <= 0 || turn <= 0)
        return input;

    // 1. Keep at most rows x turn bytes, cut at whole characters.
    ByteText text(input);
    if (text.Length() > rows * turn) {
        std::wstring kept;
        int start = 0;
        const int length = text.Length();
        for (int taken = 0; taken < rows && start < length; ++taken) {
            if (length - start <= turn) {
                kept += text.Bytes(start, length);
                break;
            }
            int cut = AdjustCut(text, start, start + turn, layout.turn2bAfter);
            kept += text.Bytes(start, cut);
            start = cut;
        }
        text = ByteText(CString(kept.c_str()));
    }

    // 2. Break into rows.
    int counted = 0;
    int start = 0;
    for (int pass = 0; pass < rows; ++pass) {
        ++counted;
        const int length = text.Length();
        if (length - start <= turn)
            break;
        int cut = AdjustCut(text, start, start + turn, layout.turn2bAfter);
        if (!keepUnbroken)
            text.InsertBreak(cut);
        start = cut + 2;
        if (start >= text.Length())
            break;
    }

    // 3. No more rows than allowed.
    std::wstring result = text.Text();
    auto rowCount = [&result] { return 1 + static_cast<int>(std::count(result.begin(), result.end(), L'\n')); };
    while (rowCount() > rows) {
        size_t lf = result.rfind(L'\n');
        if (lf == std::wstring::npos || lf == 0)
            break;
        size_t cutAt = (lf > 0 && result[lf - 1] == L'\r') ? lf - 1 : lf;
        result.erase(cutAt);
    }

    // 4. Sit in the lowest rows.
    if (layout.stepLowered) {
        if (rows == 1) {
            result.insert(0, L"\r\n");
        } else {
            for (int r = counted; r < rows; ++r)
                result.insert(0, L"\r\n");
        }
    }
    return CString(result.c_str());
}
