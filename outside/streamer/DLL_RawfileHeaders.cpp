// Header defaults per drawing version.
#include "outside/streamer/DLL_Rawfile.h"

#include "platform/core/Time.h"

#include <cstring>

void CDLL_Rawfile::ZbnHeaderInit(ZbnHeaderED* header)
{
    if (!header)
        return;
    std::memset(header, 0, sizeof *header);
    ZbnSetText(header->tag, L"#ZMN");
    header->majorVersion = 4;
    header->minorVersion = 0;
    header->pageTableOffset = 1792;
    header->fatOffset = 10795;
    header->dataOffset = 30795;
    header->pageCount = 0;
    header->pageCapacity = 3001;  // pages 1 to 3000
    header->fatCount = 10000;
    header->clusterSize = 2048;
    header->createdTime = header->editedTime = CTime::GetCurrentTime().GetTime();
}

