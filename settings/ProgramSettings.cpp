/*
 * Creates the one settings record on first use and shares it.
 */
#include "settings/ProgramSettings.h"

CProgramSettings& TheProgramSettings()
{
    static CProgramSettings settings;
    return settings;
}
