/*
 * Assigns unsigned integers of 8 to 64 bits, with the target as second or as first argument. The
 * target's exact type selects the overload, while the source is converted to it: 300 copied to an
 * 8-bit target becomes 44.
 */
#pragma once
// One-line copies used to save and restore settings values.

#include <cstdint>

inline void CopyValueTo(std::uint8_t source, std::uint8_t& target) { target = source; }
inline void CopyValueTo(std::uint16_t source, std::uint16_t& target) { target = source; }
inline void CopyValueTo(std::uint32_t source, std::uint32_t& target) { target = source; }
inline void CopyValueTo(std::uint64_t source, std::uint64_t& target) { target = source; }

// The returned reference is the target itself, so the call can stand inside a larger expression.
inline std::uint8_t& AssignValue(std::uint8_t& target, std::uint8_t source) { return target = source; }
inline std::uint16_t& AssignValue(std::uint16_t& target, std::uint16_t source) { return target = source; }
inline std::uint32_t& AssignValue(std::uint32_t& target, std::uint32_t source) { return target = source; }
inline std::uint64_t& AssignValue(std::uint64_t& target, std::uint64_t source) { return target = source; }
