#include "common/OptionData.h"

IMPLEMENT_DYNCREATE(COptionData, CObject)

COptionData::COptionData() = default;
COptionData::~COptionData() = default;
