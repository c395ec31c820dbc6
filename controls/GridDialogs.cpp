/*
 * Holds the single shared table of dialog hooks, built on the first call.
 */
#include "controls/GridDialogs.h"

KvGridDialogs& GridDialogs()
{
    static KvGridDialogs dialogs;
    return dialogs;
}
