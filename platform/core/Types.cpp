/*
 * Supplies a few Windows calls on top of the standard library: scaled integer arithmetic,
 * millisecond ticks, sleeping and debug output. Wide debug text is encoded and passed to the
 * narrow function, which appends it to the log file under a mutex.
 */
#include "platform/core/Types.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    const long long product = static_cast<long long>(number) * numerator;
    long long q = product / denominator;
    const long long rem = product % denominator;
    // Round half away from zero.
    const unsigned long long twiceRem = 2ULL * static_cast<unsigned long long>(rem < 0 ? -rem : rem);
    // Widened before negating, since the lowest int has no positive counterpart in int.
    const unsigned long long absDen = static_cast<unsigned long long>(denominator < 0 ? -static_cast<long long>(denominator) : denominator);
    // 5 * 1 / 2 gives q 2 and rem 1; twiceRem 2 reaches absDen 2, so q becomes 3. The sign comes
    // from the operands because q may be 0: -1 * 1 / 2 still goes to -1.
    if (twiceRem >= absDen)
        q += ((product < 0) != (denominator < 0)) ? -1 : 1;
    // A quotient outside int also yields -1, as for 2147483647 * 2 / 1.
    if (q > 2147483647LL || q < -2147483648LL)
        return -1;
    return static_cast<int>(q);
}

ULONGLONG GetTickCount64()
{
    using namespace std::chrono;
    return static_cast<ULONGLONG>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

DWORD GetTickCount()
{
    // Keeping the low 32 bits makes the count wrap after about 49.7 days.
    return static_cast<DWORD>(GetTickCount64());
}

void Sleep(DWORD milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace {
std::mutex g_debugLogMutex;
}

void OutputDebugStringA(const char* text)
{
    const char* path = std::getenv("KORVANE_DEBUG_LOG");
    if (path == nullptr || *path == '\0' || text == nullptr)
        return;
    std::lock_guard<std::mutex> lock(g_debugLogMutex);
    // Closing after each message flushes it to the file at once.
    if (FILE* f = std::fopen(path, "a")) {
        std::fputs(text, f);
        std::fclose(f);
    }
}

void OutputDebugString(const wchar_t* text)
{
    if (text == nullptr)
        return;
    // The log is UTF-8; each wide character is one code point here.
    std::string utf8;
    for (const wchar_t* p = text; *p; ++p) {
        const auto c = static_cast<char32_t>(*p);
        if (c < 0x80) {
            utf8 += static_cast<char>(c);
        } else if (c < 0x800) {
            utf8 += static_cast<char>(0xC0 | (c >> 6));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (c >> 12));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (c >> 18));
            utf8 += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    OutputDebugStringA(utf8.c_str());
}
