// The format kinds whose routines are not here yet: dimensions, arrows and
// flows, placed symbols, and the reference frame and area. They draw
// nothing, as a kind the renderer does not know.

#include "formout/FormatRenderer.h"

void CFormatRenderer::DrawMeasurement(CDC*, CEntity*, const FormatPlacement&) {}

void CFormatRenderer::DrawArrow(CDC*, CEntity*, const FormatPlacement&) {}

void CFormatRenderer::DrawFlow(CDC*, CEntity*, const FormatPlacement&) {}

void CFormatRenderer::DrawSymbol(CDC*, CSymbol*, const FormatPlacement&) {}

void CFormatRenderer::DrawReferenceFrame(CDC*, const reference&) {}

void CFormatRenderer::DrawReferenceArea(CDC*, CRefArea&) {}
