/*
 * Sorts plain values in place by exchanging neighbours, and record tables by sorting indices and
 * then copying whole records through a second buffer. The two record functions check the key's
 * place first and share one routine, differing only in the comparison they pass. Equal keys keep
 * their order throughout.
 */
#include "fileformats/kvfile/Sorting.h"

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <new>
#include <numeric>
#include <vector>

namespace {

template <class T>
void ExchangeSort(T* values, int count)
{
    if (values == nullptr)
        return;
    // Each pass leaves its largest value at index pass, so the next stops one short. 3, 1, 2
    // becomes 1, 2, 3 in the first pass, and the second swaps nothing and ends the sort.
    for (int pass = count - 1; pass > 0; --pass) {
        bool swapped = false;
        for (int i = 0; i < pass; ++i) {
            if (values[i + 1] < values[i]) {
                std::swap(values[i], values[i + 1]);
                swapped = true;
            }
        }
        if (!swapped)
            break;
    }
}

bool KeyFits(const void* table, int count, int recordLength, int keyOffset, int keyBytes)
{
    return table != nullptr && count >= 0 && recordLength > 0 && keyOffset >= 0 && keyBytes >= 0 &&
           keyOffset + keyBytes <= recordLength;
}

// Puts the records in the order of the stable sort by less.
template <class Less>
int SortRecords(void* table, int count, int recordLength, Less less)
{
    try {
        auto* base = static_cast<unsigned char*>(table);
        // After sorting, order[i] is the old index of the record that belongs at place i.
        std::vector<int> order(static_cast<size_t>(count));
        std::iota(order.begin(), order.end(), 0);
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return less(base + static_cast<size_t>(a) * recordLength, base + static_cast<size_t>(b) * recordLength);
        });
        std::vector<unsigned char> sorted(static_cast<size_t>(count) * recordLength);
        for (int i = 0; i < count; ++i)
            std::memcpy(sorted.data() + static_cast<size_t>(i) * recordLength,
                        base + static_cast<size_t>(order[i]) * recordLength, recordLength);
        // The table is first written here, after all allocations, so a -1 for lack of memory
        // leaves it unchanged.
        std::memcpy(base, sorted.data(), sorted.size());
        return 0;
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

}  // namespace

void SortDoubles(double* values, int count) { ExchangeSort(values, count); }
void SortShorts(short* values, int count) { ExchangeSort(values, count); }

int SortRecordsByKey(void* table, int count, int recordLength, int keyOffset, int keyLength)
{
    if (!KeyFits(table, count, recordLength, keyOffset, keyLength))
        return -1;
    return SortRecords(table, count, recordLength, [=](const unsigned char* a, const unsigned char* b) {
        return std::memcmp(a + keyOffset, b + keyOffset, keyLength) < 0;
    });
}

int SortRecordsByText(void* table, int count, int recordLength, int keyOffset, int keyLength, int descending)
{
    // keyLength counts characters, so it is turned into bytes for the check. Offset and record
    // length must both be multiples of the alignment, or the text would be misaligned in some
    // records.
    if (!KeyFits(table, count, recordLength, keyOffset, keyLength * static_cast<int>(sizeof(wchar_t))) ||
        keyOffset % alignof(wchar_t) != 0 || recordLength % alignof(wchar_t) != 0)
        return -1;
    return SortRecords(table, count, recordLength, [=](const unsigned char* a, const unsigned char* b) {
        const auto* ta = reinterpret_cast<const wchar_t*>(a + keyOffset);
        const auto* tb = reinterpret_cast<const wchar_t*>(b + keyOffset);
        const int c = std::wcsncmp(ta, tb, static_cast<size_t>(keyLength));
        // Descending turns the test round and not the result, which keeps equal texts in their
        // original order.
        return descending ? c > 0 : c < 0;
    });
}
