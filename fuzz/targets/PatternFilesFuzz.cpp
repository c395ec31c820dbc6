// The beginning of a pattern file as the pattern dialogs list it: any bytes
// are read without fault for both kinds, and a head that was read gives a
// preview square.
#include "fuzz/FuzzTarget.h"

#include "tools/PatternFiles.h"

KV_FUZZ_TARGET(pattern_files)
{
    KvFuzzInitialise();
    for (BOOL expanded : {FALSE, TRUE}) {
        PatternHead head;
        if (KvParsePatternBeginning(data, size, expanded, head))
            KvPatternPreviewRect(head.extent);
    }
    return 0;
}
