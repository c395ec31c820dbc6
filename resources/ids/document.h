#pragma once
// String numbers of the document core.

#define IDS_DOC_DATA_NOT_FOUND 24600
