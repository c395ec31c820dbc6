#pragma once
// How a format forms its pages' grid references: sixteen values, member k
// at members[k - 1]. The file libraries store them without reading them.

// The name is the one the file libraries' callers use.
struct reference {
    short members[16];
};
