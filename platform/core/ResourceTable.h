#pragma once
// Resource scripts embedded at build time, one namespace per module (the
// programs and the shared libraries may reuse numbers).

#include <cstddef>

// Called by the generated registration code of each module; lang is the
// folder name of the script ("ja", "en").
void KvRegisterResourceScript(const wchar_t* module, const char* lang, const unsigned char* data,
                              std::size_t size);
