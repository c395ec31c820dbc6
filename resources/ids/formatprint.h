#pragma once
// String numbers of the view's format print and of the kept printer
// (module "KorvaneG").

#define IDS_FORMATPRINT_UNREADABLE 47950
#define IDS_FORMATPRINT_SCALE 47951
#define IDS_PRINTER_NOT_SET 47952
