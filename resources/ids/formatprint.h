#pragma once
// String numbers of the view's format print (module "KorvaneG").

#define IDS_FORMATPRINT_UNREADABLE 47950
#define IDS_FORMATPRINT_SCALE 47951
