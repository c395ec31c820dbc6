#pragma once
// The command's page as the shared list helpers read it.

#include "render/ContainerPageAccess.h"

using CSelectPageAccess = CContainerPageAccess;
