/*
 * Gives the coil lookup record its destructor, which deletes neither pointer.
 */
#include "document/CoilRef.h"

CCoilRef::~CCoilRef() = default;
