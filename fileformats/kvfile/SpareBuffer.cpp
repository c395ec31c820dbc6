/*
 * Keeps one buffer per thread and hands it over by swapping vectors, so no bytes are copied when
 * the spare is taken or returned.
 */
#include "fileformats/kvfile/SpareBuffer.h"

namespace {

thread_local std::vector<BYTE> t_spare;
constexpr std::size_t kLargestSpare = 4u << 20;

}  // namespace

void GrowFromSpare(std::vector<BYTE>& buffer, std::size_t want)
{
    if (buffer.size() >= want)
        return;
    if (t_spare.size() >= want)
        buffer.swap(t_spare);
    else
        buffer.resize(want);
}

void ReturnToSpare(std::vector<BYTE>& buffer)
{
    if (buffer.size() > t_spare.size() && buffer.size() <= kLargestSpare)
        buffer.swap(t_spare);
}
