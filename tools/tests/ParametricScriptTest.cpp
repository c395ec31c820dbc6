// The parametric script reader: line preparation (comments, trimming, upper
// case), sections, element keys and their defaults, the completeness check,
// every error code with its line and statement, titles and aliases.

#include "commands/tests/CommandTestKit.h"
#include "platform/testing/ScratchFolder.h"
#include "tools/ParametricScript.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// Gathers what one read reports: the return code, the line it refers to and the statement in
// error, so a test can check all three together.
struct ScriptRead {
    int code;
    int line;
    std::wstring errorLine;
};

// Reads a script from memory through LoadScriptBytes and copies the CString statement into a
// std::wstring, which compares directly with the expected literals. The caller keeps the script,
// so its variables and elements can be examined afterwards.
ScriptRead Load(CParametricScript& script, const std::string& text)
{
    ScriptRead r{};
    CString errorLine;
    r.code = script.LoadScriptBytes(text, r.line, errorLine);
    r.errorLine = errorLine.str();
    return r;
}

} // namespace

// Takes one script through every section, then changes an input to see it reach the elements. The
// text mixes line ends, letter case and blanks on purpose, and what follows #END would be an error
// if it were read.
TEST(ParametricScript, ReadsHeaderVariablesAndElements)
{
    CParametricScript script;
    const ScriptRead r = Load(script,
                        "// a box and its diagonal\r\n"
                        "#header\r\n"
                        "  title = Plate   // shown in the list\r\n"
                        "creater=me\n"
                        "version=2\n"
                        "\n"
                        "#alias\n"
                        "w=Width of the plate that is long\n"
                        "nobody=x\n"
                        "h=\n"
                        "#variable\n"
                        "W=100\n"
                        "H= 50\n"
                        "D=W/2\n"
                        "#data\n"
                        "type=box\n"
                        "xs=x0=10\n"
                        "ys=0\n"
                        "w=W\n"
                        "h=H\n"
                        "layer=3\n"
                        "style=9\n"
                        "pen=9\n"
                        "a line without an equals sign is ignored\n"
                        "#DATA\n"
                        "TYPE=LINE\n"
                        "XS=0\n"
                        "XE=W\n"
                        "YE=H\n"
                        "XP=1\n"
                        "#DATA\n"
                        "#DATA\n"
                        "TYPE=TEXT\n"
                        "T=abc // note\n"
                        "S=D\n"
                        "HB=1\n"
                        "VB=2\n"
                        "#END\n"
                        "garbage that is never read\n"
                        "#NONSENSE\n");
    ASSERT_EQ(r.code, 0) << r.line;
    EXPECT_EQ(script.m_strTitle, L"PLATE");
    EXPECT_EQ(script.m_strCreater, L"ME");
    EXPECT_EQ(script.m_strVersion, L"2");
    ASSERT_EQ(script.m_Variables.size(), 4u);
    // W, H and X0 are inputs and D is a formula. X0 comes from xs=x0=10, which defines a variable
    // in the middle of an element and so lands after the three of the #VARIABLE section.
    EXPECT_EQ(script.m_nInputCount, 3);
    EXPECT_EQ(script.m_nCurrentInput, 0);
    // The alias is cut to 20 characters. The alias for NOBODY, which names no variable, is passed
    // over without an error.
    EXPECT_EQ(script.m_Variables[0].alias, L"WIDTH OF THE PLATE T");
    EXPECT_EQ(script.m_Variables[1].value, 50);
    EXPECT_EQ(script.m_Variables[2].value, 50);  // recalculated after the read
    EXPECT_EQ(script.m_Variables[3].value, 10);
    EXPECT_EQ(script.m_Variables[3].name, L"X0");
    // A variable defined inside an element records the index of that element, here the box.
    EXPECT_EQ(script.m_Variables[3].element, 0);
    // There are four #DATA lines but three elements, as the block directly followed by another
    // #DATA adds none.
    ASSERT_EQ(script.m_Elements.size(), 3u);
    const ParametricElement& box = script.m_Elements[0];
    EXPECT_EQ(box.kind, kPrmBox);
    EXPECT_EQ(box.xs, 10);
    EXPECT_EQ(box.width, 100);
    EXPECT_EQ(box.height, 50);
    // Layers are stored one higher than written, so layer=3 becomes 4.
    EXPECT_EQ(box.layer, 4);
    // Style 9 is out of range and falls back to 0, while 9 is still a valid pen.
    EXPECT_EQ(box.style, 0);
    EXPECT_EQ(box.pen, 9);
    // The slot keeps the name, not the number 10, so that a later Recalculate can work out the
    // coordinate again.
    EXPECT_EQ(box.kept[kSlotXS], L"X0");
    EXPECT_EQ(box.kept[kSlotYS], L"0");
    const ParametricElement& line = script.m_Elements[1];
    // The line gives XE and YE as well as XP. The end point form wins, and the slot of the unused
    // XP is left empty.
    EXPECT_EQ(line.endForm, 0);
    EXPECT_EQ(line.end1, 100);
    EXPECT_EQ(line.end2, 50);
    EXPECT_TRUE(line.kept[kSlotXP].empty());
    const ParametricElement& text = script.m_Elements[2];
    EXPECT_EQ(text.text, L"ABC");
    EXPECT_EQ(text.size, 50);
    EXPECT_EQ(text.hOrigin, 0);
    EXPECT_EQ(text.vOrigin, 0);

    // A change of an input variable reaches formulas and elements.
    script.m_Variables[0].value = 60;
    script.Recalculate();
    // With W at 60 the box width and the line end follow directly, and the text size follows
    // through D = 60/2 = 30.
    EXPECT_EQ(script.m_Elements[0].width, 60);
    EXPECT_EQ(script.m_Elements[1].end1, 60);
    EXPECT_EQ(script.m_Elements[2].size, 30);
}

// Each row names a result field by a pointer to member, so one loop can check different fields of
// the first element. Doubles and ints need separate tables because the pointer types differ.
TEST(ParametricScript, KeyValuesAndDefaults)
{
    struct Case {
        const char* block;
        double ParametricElement::*field;
        // The rows show which key wins and how values are changed: R beats D on a circle, radii
        // and diameters lose their sign, S=5 on a symbol is stored as 0.5 while a negative S gives
        // 0.1, and an angle of 45.9 is cut to 45. A vertical dimension's H keeps its sign.
        double value;
    } doubles[] = {
        {"TYPE=LINE\nD=10\nA=90\n", &ParametricElement::dist, 10},
        {"TYPE=LINE\nXP=1\nYP=2\nD=5\nA=3\n", &ParametricElement::end2, 2},
        {"TYPE=CIRCLE\nR=5\nD=30\n", &ParametricElement::radius, 5},
        {"TYPE=CIRCLE\nR=5\nD=30\n", &ParametricElement::diameter, 0},
        {"TYPE=CIRCLE\nD=-30\n", &ParametricElement::diameter, 30},
        {"TYPE=ARC\nR=-4\nSA=10\nCA=20\n", &ParametricElement::radius, 4},
        {"TYPE=SYMBOL\nN=12\nS=5\n", &ParametricElement::scale, 0.5},
        {"TYPE=SYMBOL\nN=12\nS=-5\n", &ParametricElement::scale, 0.1},
        {"TYPE=SYMBOL\nN=12\nA=45.9\n", &ParametricElement::angle, 45},
        {"TYPE=DIM_H\nD=100\n", &ParametricElement::height, 100},
        {"TYPE=DIM_V\nD=100\nH=-20\nS=1\n", &ParametricElement::height, -20},
        {"TYPE=TEXT\nT=X\nS=10\n", &ParametricElement::widthRatio, 1},
    };
    for (const Case& c : doubles) {
        CParametricScript script;
        const ScriptRead r = Load(script, std::string("#DATA\n") + c.block + "#END\n");
        ASSERT_EQ(r.code, 0) << c.block;
        EXPECT_DOUBLE_EQ(script.m_Elements[0].*(c.field), c.value) << c.block;
    }
    struct IntCase {
        const char* block;
        int ParametricElement::*field;
        // Layers 0 to 255 are accepted and stored as 1 to 256. Values outside that range, or a
        // text that is no number, give layer 1 and not an error.
        int value;
    } ints[] = {
        {"LAYER=0\n", &ParametricElement::layer, 1},       {"LAYER=255\n", &ParametricElement::layer, 256},
        {"LAYER=256\n", &ParametricElement::layer, 1},     {"LAYER=-1\n", &ParametricElement::layer, 1},
        {"LAYER=x\n", &ParametricElement::layer, 1},       {"STYLE=7\n", &ParametricElement::style, 7},
        {"PEN=10\n", &ParametricElement::pen, 0},          {"F=1\n", &ParametricElement::fill, 1},
        {"", &ParametricElement::byDiameter, 0},
    };
    for (const IntCase& c : ints) {
        CParametricScript script;
        const ScriptRead r = Load(script, std::string("#DATA\nTYPE=CIRCLE\nR=1\n") + c.block + "#END\n");
        ASSERT_EQ(r.code, 0) << c.block;
        EXPECT_EQ(script.m_Elements[0].*(c.field), c.value) << c.block;
    }
    CParametricScript script;
    // XP without YP is no complete point, so the line falls back to its distance and angle, form
    // 2.
    ASSERT_EQ(Load(script, "#DATA\nTYPE=LINE\nD=10\nA=90\nXP=1\n#END\n").code, 0);
    EXPECT_EQ(script.m_Elements[0].endForm, 2);
    // The same script is loaded again, and element 0 is now the circle, so a read replaces the
    // earlier elements and does not append to them.
    ASSERT_EQ(Load(script, "#DATA\nTYPE=CIRCLE\nD=8\n#END\n").code, 0);
    EXPECT_EQ(script.m_Elements[0].byDiameter, 1);
}

// Loads each broken script into a fresh object and compares code, line and statement. Errors found
// by the completeness check, such as a box without H, are reported at the line that closes the
// element and not at the key, and they carry no statement.
TEST(ParametricScript, ErrorsCarryTheirLineAndStatement)
{
    CommandResourceScope resources;
    struct Case {
        const char* text;
        // HEXAGON is an unknown type (4), while POLY is refused with a code of its own (10). An
        // unknown name alone in a key gives 15 and one inside an expression 14, the codes
        // DefineVariable uses.
        int code;
        int line;
        const wchar_t* errorLine;
    } cases[] = {
        {"TITLE=X\n#DATA\n#END\n", 3, 1, L"TITLE=X"},
        {"#DATA\nXS=1\n#END\n", 3, 2, L"XS=1"},
        {"#HEADER\n#FOO\n", 2, 2, L"#FOO"},
        {"#DATA\nTYPE=HEXAGON\n", 4, 2, L"TYPE=HEXAGON"},
        {"#VARIABLE\nW = 100\n", 6, 2, L""},
        {"#VARIABLE\nW=1\nW=2\n", 7, 3, L""},
        {"#VARIABLE\nW=2,5\n", 8, 2, L""},
        {"#VARIABLE\nC=A*B\n", 14, 2, L""},
        {"#DATA\nTYPE=BOX\nW=1\n#END\n", 9, 4, L""},
        {"#DATA\nTYPE=SYMBOL\nN=9999\n#END\n", 9, 4, L""},
        {"#DATA\nTYPE=TEXT\nT=\nS=1\n#END\n", 9, 5, L""},
        {"#DATA\nTYPE=ARC\nR=1\nSA=0\n#END\n", 9, 5, L""},
        {"#DATA\nTYPE=LINE\nXE=1\nXP=1\n#END\n", 9, 5, L""},
        {"#DATA\nTYPE=POLY\n", 10, 2, L""},
        {"#DATA\nTYPE=BOX\nW=1\nH=1\n#DATA\nTYPE=POLY\n", 10, 6, L""},
        {"#HEADER\nAUTHOR=me\n", 11, 2, L"AUTHOR=ME"},
        {"#DATA\nTYPE=BOX\nRADIUS=1\n", 11, 3, L"RADIUS=1"},
        {"#HEADER\n\n#VARIABLE\n", 12, 3, L""},
        {"#HEADER\n#END\n", 12, 2, L""},
        {"#DATA\nTYPE=BOX\nW=1\nH=1\n\n", 13, 5, L""},
        {"#DATA\nTYPE=BOX\nXS=D\n", 15, 3, L"XS=D"},
        {"#DATA\nTYPE=BOX\nXS = D+1\n", 14, 3, L"XS = D+1"},
        {"#DATA\nTYPE=BOX\nXS=W=1\nYS=W=2\n", 7, 4, L"YS=W=2"},
        // Radius and diameter dimensions are not built: refused by name.
        {"#DATA\nTYPE=DIM_R\n", 16, 2, L"TYPE=DIM_R"},
        {"#DATA\nTYPE=dim_d\n", 16, 2, L"TYPE=DIM_D"},
        // Over-long input is refused, never cut.
        {"#DATA\nTYPE=BOX\nW=1+1111111111111111111111111111111111111111111111111111111111111111\n", 8, 3, nullptr},
    };
    for (const Case& c : cases) {
        CParametricScript script;
        const ScriptRead r = Load(script, c.text);
        EXPECT_EQ(r.code, c.code) << c.text;
        EXPECT_EQ(r.line, c.line) << c.text;
        // A null statement means that the row checks only code and line.
        if (c.errorLine != nullptr) {
            EXPECT_EQ(r.errorLine, c.errorLine) << c.text;
        }
        EXPECT_FALSE(CParametricScript::ErrorMessage(r.code).IsEmpty()) << r.code;
    }
    CParametricScript script;
    // The long line is nothing but a comment and is still refused, so the length limit applies
    // before comments are removed.
    const ScriptRead longLine = Load(script, "#DATA\n// " + std::string(600, 'x') + "\n#END\n");
    EXPECT_EQ(longLine.code, 3);
    EXPECT_EQ(longLine.line, 2);
}

// Covers the two ways a file is opened: the quick title read and the full load. The quick read
// finds the title only when it is the first entry of a header that opens the file, so B.PRM and
// C.PRM give an empty text although both hold a TITLE line.
TEST(ParametricScript, FilesTitlesAndTheEditDate)
{
    KvScratchFolder folder;
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is read.
    std::ofstream(folder.Native("A.PRM")) << "#HEADER\nTITLE=Relay\n#DATA\nTYPE=CIRCLE\nR=1\n#END\n";
    std::ofstream(folder.Native("B.PRM")) << "#HEADER\nCREATER=me\nTITLE=Late\n#END\n";
    std::ofstream(folder.Native("C.PRM")) << "#DATA\n#END\n#HEADER\nTITLE=After\n";
    EXPECT_EQ(CParametricScript::ReadScriptTitle(folder.File("A.PRM")), L"RELAY");
    EXPECT_EQ(CParametricScript::ReadScriptTitle(folder.File("B.PRM")), L"");
    EXPECT_EQ(CParametricScript::ReadScriptTitle(folder.File("C.PRM")), L"");
    EXPECT_EQ(CParametricScript::ReadScriptTitle(folder.File("MISSING.PRM")), L"");

    CParametricScript script;
    int line = -1;
    CString errorLine;
    ASSERT_EQ(script.LoadScript(folder.File("A.PRM"), line, errorLine), 0);
    EXPECT_EQ(script.m_strEditDay.GetLength(), 19);
    EXPECT_EQ(script.LoadScript(folder.File("MISSING.PRM"), line, errorLine), 1);
    EXPECT_EQ(line, 0);
    EXPECT_TRUE(script.m_Elements.empty());
    EXPECT_TRUE(script.m_strTitle.IsEmpty());
}
