/*
 * Holds one state object, built on the first call and shared by reference, so a change made
 * through it is seen by later callers.
 */
#include "document/DocumentAppState.h"

KvDocumentAppState& TheDocumentAppState()
{
    static KvDocumentAppState state;
    return state;
}
