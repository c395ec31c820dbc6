/*
 * Gives out one shared view state, built on first call.
 */
#include "view/ViewState.h"

KvViewState& TheViewState()
{
    static KvViewState state;
    return state;
}
