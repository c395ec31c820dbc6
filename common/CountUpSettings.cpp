/*
 * Holds the one settings object, built with its defaults at first use.
 */
#include "common/CountUpSettings.h"

CountUpSettings& TheCountUpSettings()
{
    static CountUpSettings settings;
    return settings;
}
