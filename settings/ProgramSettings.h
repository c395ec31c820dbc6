/*
 * Declares the settings as plain nested structs of public fields, with one function that hands out
 * a changeable reference to the shared record. There are no setters, so a write takes effect for
 * the next reader at once, and nothing checks its range, locks it or tells anybody. Some fields
 * depend on others and must be kept in step by whoever writes them: circuit.phase selects an
 * element in the phaseLines arrays, and circuit.dot2r16 repeats part of circuit.dot2r.
 */
#pragma once
// CProgramSettings: the program-wide settings record. Every subsystem reads
// it directly and the settings sheets change it in place; it moves between
// memory and the registry profile only at start (LoadSettings) and when the
// settings are saved (SaveSettings). One member per profile section, one
// field per key, named after them.
//
// Not here: the values Entcore keeps as its class-wide current values
// (text, dimension, arrow, flow, Mark2R, automatic line cut), the count-up
// letters and direction (TheCountUpSettings, shared with the counting
// code), and the application object's values (AppSettingValues).

#include "platform/core/String.h"
#include "platform/core/Types.h"

// The initializers are the values a new record holds before anything is loaded into it; a CString
// without one starts empty. A locally built CProgramSettings is therefore a full set of these
// defaults, and changing it leaves the shared record alone. Copying copies every section, texts
// included.
struct CProgramSettings {
    // [DATA_SELECT]
    struct DataSelect {
        int useArrow = 0;
    } dataSelect;
    // [OUT_PARTS]
    struct OutParts {
        int priorityGc = 0;
    } outParts;
    // [CONFIG]
    struct Config {
        int baseDrawingInfo = 1;
        int offsetInput = 0;
        int bnCheck = 0;
        int dsEsc = 1;
        int speccombo = 1;
        int disableLmnp = 0;
        int measkeepstyle = 1;
        int pagePreview = 0;
        int symbolPreview = 0;
        int dispFormatAssistdata = 0;
        int restoreCondition = 1;
        int replacecontents = 1;
        int zoomwintopmost = 1;
        int spdaxis = 1;
        int adjustPreview = 1;
        int saps = 30;
    } config;
    // [DISP]
    struct Disp {
        int keepZoomArea = 0;
        int keepZoomRatio = 0;
        int enableClass0 = 0;
        int pictureObject2 = 1;
        int showMinuscule = 1;
        int monochrome = 1;
        int skipCsp = 0;
        int drawingMinimum = 1;
        int areatextframe = 1;
        int dispgridNewpage = 1;
        int dcnndiz = 1;
        int addDebnamePrint = 1;
        int objectFrame = 1;
        int pageSelCombo = 1;
        int penwidthCompensation = 1;
        int penwidthDisable = 0;
        int seldataChangecoloer = 1;
        int fitWidth = 0;
        int disableSelectmark = 0;  // written, never read
    } disp;
    // [OPEN]
    struct Open {
        int filterIndex = 0;
    } open;
    // [SETTINGS]
    struct Settings {
        int cdo = 0;
    } settings;
    // [CIRCUM_STR]
    struct CircumStr {
        int instructAngle = 1;
    } circumStr;
    // [COMPARE_DATA]
    struct CompareData {
        int compareAddress = 1;
    } compareData;
    // [CLIPFILE]
    struct Clipfile {
        int nondevelopment = 0;
    } clipfile;
    // [COMMENT]
    struct Comment {
        int keepLastEntered = 0;
    } comment;
    // [DIMENSION]
    struct Dimension {
        int linkscalevalue = 0;
        int radiusCenterNonArrow = 0;
        // A double, like xspStandardPitch below: reading or writing it through an int would drop
        // the fraction, so that 12.5 became 12.
        double valueGap = 10;
        int xspFlat = 0;
        double xspStandardPitch = 50;
        int cutline = 1;
        int cutlineEximg = 1;
        int angleOuter = 0;
        int enableByZero = 0;  // as stored; Entcore holds the working switch
    } dimension;
    // [INVOPTION]
    struct Invoption {
        int glayout = 0;
        // All three colour bytes are equal, so this grey is the same in RGB and in BGR byte order.
        // That does not hold for most other colour defaults in this record.
        int glayoutColor = 0xC0C0C0;
    } invoption;
    // [TOOLBAR]
    struct Toolbar {
        int fixed = 0;
    } toolbar;
    // [JUMP]
    struct Jump {
        int expand = 1;
    } jump;
    // [SEARCH]
    struct Search {
        int deviceReference = 1;
        int objectfilter = 1;
        int onlyallsee = 0;
        // The literal repeats kSelectionFilterAllKinds because this header does not include
        // SelectionFilter.h; change both together. It already contains the fixed bits: 0x600F7FFF
        // & 0x20000020 gives 0x20000020.
        int filter = 0x600F7FFF;  // kSelectionFilterAllKinds
    } search;
    // [IMAGINARY]
    struct Imaginary {
        int invalidateArea = 1;
    } imaginary;
    // [AUTO_ADDRESS]
    struct AutoAddress {
        int otherPage = 1;
        CString head = L"X";
        // Kept as text because the zeros count: as a number, "000" would shrink to 0 and lose its
        // three places.
        CString mid = L"000";
        CString tail;
        int headMethod = 0;
        int midMethod = 3;
        int tailMethod = 0;
        int lfpos = 0;
        int countup = 0;
        CString sep1;
        CString sep2;
        // The fields shared with [NUMBERING] have the same defaults there except this one, which
        // is 0 in that section. Do not merge the two structs without keeping that difference.
        int ketaawase = 1;
    } autoAddress;
    // [CIRCUIT]
    struct Circuit {
        int divedeLine = 1;
        int replaceSymbol = 0;
        int excludeFreelineOls = 0;
        int autopowerline = 1;
        int liBlr = 1;
        int grid = 1;
        // Three independent X, Y, T groups follow: plain, power and or. Nothing links them, so a
        // change to one pitch leaves the other groups as they were.
        int pitchX = 60;
        int pitchY = 60;
        int pitchT = 60;
        int powerPitchX = 60;
        int powerPitchY = 60;
        int powerPitchT = 60;
        // Half of the other pitches by default: 30 against 60.
        int orPitchX = 30;
        int orPitchY = 60;
        int orPitchT = 60;
        int symbolnbInput = 1;
        int symbolnbSynctbl = 1;
        // Counts from 1, while the phaseLines arrays count from 0, so index them with phase - 1.
        // Keep it within 1 to 4: 0 would give index -1 and 5 would give index 4, both outside the
        // arrays.
        int phase = 1;
        // Whoever sets this must set dot2r16 too, as nothing here derives it. Cutting to 16 bits
        // can change the value: 65546 is 65536 + 10 and leaves 10.
        int dot2r = 10;
        WORD dot2r16 = 10;  // the low 16 bits, as Entcore takes it
    } circuit;
    // [DWG]
    struct Dwg {
        int teighaUse = 1;
        CString teighaPathname;
    } dwg;
    // [CAPACITY]
    struct Capacity {
        int resultDisp = 1;
    } capacity;
    // [BACKUP]
    struct Backup {
        int judge = 0;
        int indFolder = 0;
        CString foldername;
        int limit = 10;
        int limitHdd = 200;
    } backup;
    // [MOUSE]
    struct Mouse {
        int wheelZoom = 1;
        int wheelPitch = 1;
        int wheelReductionCursorpos = 1;
        int wheelType = 1;
        int wheelZoomRatio = 1;
    } mouse;
    // [TEXTINPUT]
    struct Textinput {
        int compatibleVer4 = 1;
        int rows = 1;
        int multiline = 0;
    } textinput;
    // [TACHIAGE]
    struct Tachiage {
        int mark = 0;
    } tachiage;
    // [EDITCOMMENT]
    struct Editcomment {
        int coilingc = 0;
        int comsym1 = 11;
        int comsym2 = 12;
        int turn = 1;
        int turnbytes = 32;
        int wordwrap = 1;
    } editcomment;
    // [LAYER]
    struct Layer {
        int keep = 0;
    } layer;
    // [STYLE]
    struct Style {
        int keep = 0;
    } style;
    // [COVER]
    struct Cover {
        CString format2;
    } cover;
    // [OPTION]
    struct Option {
        int strsize = 40;
        int comment = 0;
    } option;
    // [PARTS_LAYOUT]
    struct PartsLayout {
        int position = 0;
    } partsLayout;
    // [V40]
    struct V40 {
        int cutDevsep = 1;
        int fromtoEnglish = 0;
        // The three BYTE fields hold 0 to 255. A larger int wraps when assigned, 256 becoming 0,
        // so check the range before storing.
        BYTE zerosupresTp = 3;
        BYTE zerosupresZp = 3;
        BYTE zerosupresEtc = 3;
        // The face name is not ASCII, so this header must be saved in an encoding the compiler
        // reads correctly; otherwise the text changes and no longer names the font.
        CString standardFont = L"ＭＳ 明朝";
        // 128 is SHIFTJIS_CHARSET in Windows, which suits the Japanese face above. Change the face
        // and its charset together.
        BYTE standardFontCharset = 128;
        CString infomationFont = L"ＭＳ 明朝";
        BYTE infomationFontCharset = 128;
        WORD dateForm = 0;
    } v40;
    // [FONT]
    struct Font {
        int proportional = 0;
        int vtextlfleft = 1;
        int lemethod = 1;
        int usevertfont = 1;
        int useVect = 0;  // the vector-font flag
        CString name;
        // 0 is ANSI_CHARSET, a real charset and not a mark for "unset"; DEFAULT_CHARSET is 1.
        BYTE charset = 0;
    } font;
    // [CIRCUITCOMP]
    struct Circuitcomp {
        int disp = 1;
        int print = 1;
        int framewidth = 2;
        int framecolor = 0x0000FF;
        int sourcedisp = 1;
        int sourcecolor = 0xDCDCDC;
        int sourceofsx = 20;
        // Negative by default, so both offsets must stay signed wherever they are copied or
        // stored.
        int sourceofsy = -20;
    } circuitcomp;
    // [REFERENCE]
    struct Reference {
        int file = 1;
        int precreate = 1;
    } reference;
    // [GRID]
    struct Grid {
        int disp = 0;
        // The [GRID] distances are doubles, while the [CIRCUIT] pitches are ints; copying from
        // here to there loses any fraction.
        double pitchx = 50.0;
        double pitchy = 50.0;
        // Twice the default pitch: 100.0 spans two steps of 50.0. It is a separate value and does
        // not follow a change of pitchx or pitchy.
        double binding = 100.0;
    } grid;
    // [WINDOW]
    struct Window {
        int maxsize = 1;
    } window;
    // [GRIGIN]
    struct Grigin {
        int markDisp = 1;
    } grigin;
    // [ProjectBar]
    struct ProjectBar {
        int pageString1 = 1;
        int pageString2 = 0;
    } projectBar;
    // [REPLACEPAGE]
    struct Replacepage {
        // Eight separate fields, not an array, so a loop over them needs an explicit list. The
        // defaults are deliberately distinct and out of numeric order (1, 4, 2, 5, 7, then zeros),
        // so do not sort them.
        int devpat1 = 1;
        int devpat2 = 4;
        int devpat3 = 2;
        int devpat4 = 5;
        int devpat5 = 7;
        int devpat6 = 0;
        int devpat7 = 0;
        int devpat8 = 0;
        int notdevicepage = 0;
    } replacepage;
    // [COIL_REFERENCE]
    struct CoilReference {
        int duplicate = 1;
        int overfllow = 1;
        int writeLog = 1;
        int openLog = 1;
        CString logfile;
    } coilReference;
    // [ATT_INPUT]
    struct AttInput {
        int pin = 1;
        int capacity = 1;
        int device = 1;
    } attInput;
    // [CUTOFF]
    struct Cutoff {
        int method = 0;
        int copy = 0;
        int restore = 0;
        int paste = 0;
        int frame1 = 0;
        int frame2 = 0;
    } cutoff;
    // [NUMBERING]
    struct Numbering {
        // Separate from the [AUTO_ADDRESS] fields of the same names: writing one section never
        // changes the other.
        CString head = L"X";
        CString mid = L"000";
        CString tail;
        int headMethod = 0;
        int midMethod = 3;
        int tailMethod = 0;
        int lfpos = 0;
        int countup = 0;
        CString sep1;
        CString sep2;
        int ketaawase = 0;
        int sort = 0;
    } numbering;
    // [AUTO_DEVICE]
    struct AutoDevice {
        // Text, not a number, so an entry such as "01" keeps its leading zero.
        CString nb = L"1";
        int method = 1;
        int countup = 0;
    } autoDevice;
    // [AUTO_WIRENB]
    struct AutoWirenb {
        // Head and tail exist once each for R, S and T, but there is a single mid and a single
        // method per part. A change to mid or to a method therefore applies to all three.
        CString headR;
        CString headS;
        CString headT;
        CString mid;
        CString tailR;
        CString tailS;
        CString tailT;
        int headMethod = 0;
        int midMethod = 0;
        int tailMethod = 0;
        int lfpos = 0;
        int countup = 0;
        int es = 1;
        int eo = 1;
        int en = 1;
        int is = 0;
        int id = 0;
        CString sep1;
        CString sep2;
        int ketaAwase = 0;
        int method = 1;
        // Not a printf format, although it looks like one: there %p prints a pointer and %r is not
        // a standard conversion. It must go to code that knows these letters, not to
        // CString::Format.
        CString referenceForm = L"%03p%02r%02c";
    } autoWirenb;
    // [TOGETHER_IO]
    struct TogetherIo {
        int deviceCut = 1;
    } togetherIo;
    // [PARAMS]
    struct Params {
        int expressionrect = 0;
        int autocomplete = 0;
        int polygonOuter = 0;
        int polygonEdge = 6;
        int arcfan = 0;
        int contlClose = 0;
        int paintCircle = 0;
    } params;
    // [COMBINE]
    struct Combine {
        double radius2 = 100.0;
        double cutlen2 = 100.0;
    } combine;
    // [AUTO_SAVE]
    struct AutoSave {
        int enable = 0;
        int span = 30;
    } autoSave;
    // [PC]
    struct Pc {
        int abslf = 1;
    } pc;
    // [PIN]
    struct Pin {
        // The trailing underscore is needed because class is a C++ keyword.
        CString class_ = L"CR-O";
    } pin;
    // [CONCOM]
    struct Concom {
        int disp = 1;
        int surgesLeft = 0;
        int stepLowered = 1;
        // The three size defaults agree with each other: 2 rows of 14 bytes make the limit of 28.
        // Nothing recalculates one from the others, so look at all three when changing any.
        int turnBytes = 14;
        int limitBytes = 28;
        int rows = 2;
        int turn2bafter = 0;
        int coilbanti = 1;
        int plcaddress = 1;
        int subcomment = 0;
    } concom;
    // [COLOR]
    struct Color {
        // Plain ints, so the byte order matters when a default is edited. Read as a COLORREF, the
        // low byte is red: 0x0000FF is red, 0xFF0000 is blue and 0x008080 is a dark yellow, not
        // teal.
        int positionMark = 0x008080;
        int gridline = 0xBFBF00;
        int kasou = 0xA0DCA0;
        int kasoup = 0x008080;
        int orgmark = 0x0000FF;
        int circuitgrid = 0xC0C0C0;
        int linenb = 0x008000;
        int background = 0xF0FBFF;
        int paperframe = 0;
        int sympos = 0x0000FF;
        int symarea = 0xFF0000;
        int symcp = 0x008080;
        int symattchg = 0;
        int npelement = 0xC0C0C0;
        int npelementUse = 1;
        int positionMarkElt = 0x008080;
        int solidGridLine = 0xFFEECC;
        int gridFrame = 0xFFD57D;
        int gridAxis = 0xFFD57D;
        int gridMethod = 0;
    } color;
    // Colours of selected objects and of the object under the mouse: program
    // values without a profile key, reset at every start.
    struct ObjectColors {
        int selected = 0x0000FF;
        int onMouse = 0xC0C0C0;
    } objectColors;
    // [CIRCUITGRID]
    struct Circuitgrid {
        int hideCtrl = 1;
        int hideBorder = 8;
    } circuitgrid;
    // [PATH]
    struct Path {
        CString langdic;
    } path;
    // [DETECT]
    struct Detect {
        int cross = 1;
        int edge = 1;
        int online = 1;
        int grid = 1;
        int fit = 1;
        int autochase = 0;
        int symbolElement = 1;
        int cgridOnly = 0;
    } detect;
    // [TEXT]
    struct Text {
        int history = 1;
    } text;
    // [FLOW]
    struct Flow {
        int vert = 0;
    } flow;
    // [POSMARK]
    struct Posmark {
        // The same five switches as the boxes of CPositionMarkDialog. The dialog works on its own
        // members, so its caller must copy these in before it runs and back after OK.
        int symbol = 0;
        int circle = 0;
        int text = 0;
        int circuit = 0;
        int dim = 0;
    } posmark;
    // [SHAPE_EL]
    struct ShapeEl {
        // WORD is unsigned: -1 would be kept as 65535. [SHAPE_OR] starts with the same four values
        // as this section, while [SHAPE_PL] starts with zeros throughout.
        WORD startOl = 1;
        WORD endOl = 1;
        WORD start = 0;
        WORD end = 0;
    } shapeEl;
    // [SHAPE_PL]
    struct ShapePl {
        WORD startOl = 0;
        WORD endOl = 0;
        WORD start = 0;
        WORD end = 0;
    } shapePl;
    // [SHAPE_OR]
    struct ShapeOr {
        WORD startOl = 1;
        WORD endOl = 1;
        WORD start = 0;
        WORD end = 0;
    } shapeOr;
    // [VISUAL]
    struct Visual {
        int useTabview = 0;  // written, never read
    } visual;
    // [PHASE_1] .. [PHASE_4]: the circuit-line sets, each key an array
    // indexed by phase count - 1; [CIRCUIT] PHASE picks the element.
    struct PhaseLines {
        // With circuit.phase at 3 the index is 2, which picks 123 here and 111 in powerSPattern.
        // Every array needs all four elements, as one index serves them all.
        int sPattern[4] = {1, 12, 123, 1234};
        int ePattern[4] = {1, 12, 123, 1234};
        int sShape[4] = {1, 1, 1, 1};
        // Unlike sShape, only the one-phase element is 1; the other three are 0.
        int eShape[4] = {1, 0, 0, 0};
        int sPton[4] = {1, 1, 1, 1};
        // The four-phase element is 0 here, whereas sPton has 1 throughout.
        int ePton[4] = {1, 1, 1, 0};
        // The power patterns repeat the digit 1 where the others count up, 111 against 123, but
        // the number of digits still equals the phase count.
        int powerSPattern[4] = {1, 11, 111, 1111};
        int powerEPattern[4] = {1, 11, 111, 1111};
        int powerSShape[4] = {0, 0, 0, 0};
        int powerEShape[4] = {0, 0, 0, 0};
        int powerSPton[4] = {1, 1, 1, 1};
        int powerEPton[4] = {1, 1, 1, 1};
        int orSPattern[4] = {1, 12, 123, 1234};
        int or2Pattern[4] = {1, 12, 123, 1234};
        int or3Pattern[4] = {1, 12, 123, 1234};
        int orEPattern[4] = {1, 12, 123, 1234};
        int orSShape[4] = {1, 1, 1, 1};
        int orEShape[4] = {1, 1, 1, 1};
        int orSPton[4] = {1, 1, 1, 1};
        int orEPton[4] = {1, 1, 1, 1};
    } phaseLines;
};

// The record in force for the whole process.
CProgramSettings& TheProgramSettings();
