"""Writes the TOOLBAR and BITMAP statements of the bars: those of the bars
that both programs make into resources/common/toolbars.rc, which the two
programs' bar scripts include, and the main program's own ones into
resources/<lang>/KorvaneG_bars.rc between the generated-part markers."""
import re
import bars_layout

# name: (resource at scale 1.0, resource otherwise)
IDS = {
    'countup': (740, 765), 'intersection': (389, 712), 'formatcmd': (763, 764), 'priority': (775, 776),
    'page': (293, 717), 'symbolcmd': (761, 762), 'font': (766, 767), 'style': (741, 758), 'layer': (743, 759),
    'circuit': (739, 757), 'command': (738, 755), 'main': (777, 778), 'userpalette': (737, 756),
    'release': (753, None), 'decide': (768, None),
}
# The bars the batch print program makes as well.
SHARED = ('formatcmd', 'page', 'font', 'circuit', 'command', 'main')

SHARED_HEAD = """// The tool bars that KorvaneG and KVPTR both make: their buttons and pictures.
// Written by resources/images/bars/make_rc.py from bars_layout.py; included
// by resources/<lang>/KorvaneG_bars.rc and resources/<lang>/KVPTR_bars.rc.
"""


def toolbar(num, ids, w, h, png):
    out = ['%d TOOLBAR %d, %d' % (num, w, h), 'BEGIN']
    out += ['    SEPARATOR' if i == 0 else '    BUTTON      %d' % i for i in ids]
    out += ['END', '%d BITMAP "bars/%s"' % (num, png), '']
    return out


def generated(shared):
    out = []
    for name, (small, large) in IDS.items():
        if (name in SHARED) != shared:
            continue
        ids = bars_layout.BARS[name]
        out += toolbar(small, ids, 16, 15, name + '.png')
        if large:
            out += toolbar(large, ids, 24, 23, name + '_large.png')
    if not shared:
        # The menu images of the document menu: the main bar's pictures.
        out += toolbar(752, bars_layout.BARS['main'], 16, 15, 'main.png')
    return '\n'.join(out)


if __name__ == '__main__':
    with open('../../common/toolbars.rc', 'w', encoding='utf-8') as f:
        f.write(SHARED_HEAD + '\n' + generated(True))
    for lang in ('ja', 'en'):
        path = '../../%s/KorvaneG_bars.rc' % lang
        text = open(path, encoding='utf-8').read()
        text = re.sub(r'(// <tool bars>\n).*(// </tool bars>)', lambda m: m.group(1) + generated(False) + '\n' + m.group(2),
                      text, flags=re.S)
        open(path, 'w', encoding='utf-8').write(text)
