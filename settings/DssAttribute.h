#pragma once
// DssAttribute: the fixed attributes of one drawing function (cross lines,
// dimension lines, balloon and leader lines, characters, option areas):
// whether they apply, and the layer, colour, width and line style to use.

struct DssAttribute {
    int enable = 0;
    int layer = 0;
    int colorByLayer = 1;
    int color = 0;
    int width = 0;
    int styleByLayer = 1;
    int style = 0;
};
