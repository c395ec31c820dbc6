#include "commands/ScreenScale.h"

namespace {

double g_screenScale = 1.0;

}  // namespace

double KvScreenScale() { return g_screenScale; }
void KvSetScreenScale(double scale) { g_screenScale = scale > 0.0 ? scale : 1.0; }
