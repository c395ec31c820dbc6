#pragma once
// String numbers of the wire numbering library (module "KorvaneG").

// The wire number list pages.
#define IDS_LINETAG_LIST_TITLE 47600
#define IDS_LINETAG_COLUMN_NUMBER 47601
#define IDS_LINETAG_COLUMN_WIRE 47602
#define IDS_LINETAG_COLUMN_MARKERS 47603
#define IDS_LINETAG_COLUMN_DEVICES 47604
#define IDS_LINETAG_TOTAL 47605
