#pragma once
// The fixed attribute presets of the drawing settings (0 to 4): the layer,
// colour, line style and pen width that new entities of some commands take,
// with the layer's own values where a preset follows the layer. The
// commands that make such entities and the previews that show them before
// they are made share it.

class CEntity;

void ApplyPresetAttributes(CEntity* e, int index);
