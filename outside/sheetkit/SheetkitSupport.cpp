/*
 * Registers the library's resources on first use, fetches its texts and puts numbered names in
 * natural order.
 */
#include "outside/sheetkit/SheetkitSupport.h"

void kv_rc_register_sheetkit_Sheetkit();

void SheetkitRegisterResources()
{
    static const bool registered = [] {
        kv_rc_register_sheetkit_Sheetkit();
        return true;
    }();
    (void)registered;
}

CString SheetkitText(UINT id)
{
    SheetkitRegisterResources();
    return KvLibraryText(L"Sheetkit", id);
}

// Digit runs are compared without leading zeros, first by length and then digit by digit, so no
// number is too long: "R2" comes before "R10" because 1 digit is fewer than 2. "R02" and "R2" tie
// as numbers and are settled by the plain comparison at the end, so 0 is returned only for equal
// texts.
int SheetkitNaturalCompare(const CString& a, const CString& b)
{
    const int na = a.GetLength(), nb = b.GetLength();
    int i = 0, j = 0;
    while (i < na && j < nb) {
        const wchar_t ca = a[i], cb = b[j];
        const bool da = ca >= L'0' && ca <= L'9', db = cb >= L'0' && cb <= L'9';
        if (da && db) {
            int si = i, sj = j;
            while (si < na && a[si] == L'0')
                ++si;
            while (sj < nb && b[sj] == L'0')
                ++sj;
            int ei = si, ej = sj;
            while (ei < na && a[ei] >= L'0' && a[ei] <= L'9')
                ++ei;
            while (ej < nb && b[ej] >= L'0' && b[ej] <= L'9')
                ++ej;
            if (ei - si != ej - sj)
                return (ei - si) - (ej - sj);
            for (int k = 0; k < ei - si; ++k) {
                if (a[si + k] != b[sj + k])
                    return a[si + k] < b[sj + k] ? -1 : 1;
            }
            i = ei;
            j = ej;
            continue;
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < na || j < nb)
        return i < na ? 1 : -1;
    return a.Compare(b);
}
