#pragma once
// String numbers of the old-drawing conversion library (module "KorvaneG").

#define IDS_CONVERT_PAGES_SKIPPED 47620
