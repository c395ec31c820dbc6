#pragma once
// String numbers of the REF file, the reference windows and the drawing-wide
// reference commands.

#define IDS_DELETE_IMPORTED_COMMENTS_ASK 24851
#define IDS_DELETING_CONTACT_COMMENTS 24852
#define IDS_CONTACT_COMMENTS_DELETED 24853
#define IDS_REMAKE_REFERENCE_ASK 24950
