#pragma once
// String numbers of the entity model (module "KorvaneG").

// Kind names for the status tip: IDS_ENTITY_KIND_BASE + kind code (0 to 200).
#define IDS_ENTITY_KIND_BASE 47000
#define IDS_ENTITY_POWER_LINE 47090
#define IDS_ENTITY_OVAL 47091
#define IDS_ENTITY_ELLIPTIC_ARC 47092
