// Compiles the precompiled header that the program's libraries share.
