/*
 * Defines the destructor out of line; it has just the title string to release.
 */
#include "document/PageTitle.h"

CPageTitle::~CPageTitle() = default;
