#pragma once
// Runs one of the tree's check scripts as the suite does and keeps what it
// printed: the census and the documents' name check.
#include <array>
#include <cstdio>
#include <string>

#include <sys/wait.h>

struct KvScriptRun {
    int status = -1;   // the exit status; -1 when it did not run or was stopped
    std::string output;
};

// command: a shell command line; its standard error is kept with its output.
inline KvScriptRun KvRunScript(const std::string& command)
{
    KvScriptRun result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
