#pragma once
// A parametric figure script (*.PRM): header texts, the variable table and
// the elements, read from a text file of the parametric folder. Values are
// expressions over the variables; after the user changes an input
// variable, Recalculate brings every formula and element value up to date.

#include "platform/core/String.h"

#include <string>
#include <vector>

struct ParametricVariable {
    BYTE formula = 0;        // 0 input variable, 1 formula variable
    std::wstring name;       // up to 10 characters
    std::wstring alias;      // up to 20, shown instead of the name
    std::wstring expression; // the formula, up to 66 characters
    double value = 0.0;
    int element = -1;        // element of the defining statement, -1 in #VARIABLE
};

enum ParametricKind : int {
    kPrmLine = 1,
    kPrmPoly,
    kPrmBox,
    kPrmCircle,
    kPrmArc,
    kPrmText,
    kPrmSymbol,
    kPrmDimH,
    kPrmDimV,
    kPrmDimR,
    kPrmDimD,
};

// The expression slots an element keeps for recalculation.
enum ParametricSlot : int {
    kSlotXS,
    kSlotYS,
    kSlotXE,
    kSlotYE,
    kSlotXP,
    kSlotYP,
    kSlotDist,
    kSlotAngle,
    kSlotWidth,
    kSlotHeight,
    kSlotRadius,
    kSlotDiameter,
    kSlotSAngle,
    kSlotCAngle,
    kSlotSize,
    kSlotWRatio,
    kSlotPRatio,
    kSlotCount
};

struct ParametricElement {
    int kind = 0;
    int layer = 1;           // 1 to 256
    int style = 0;           // 0 to 7
    int pen = 0;             // 0 to 9
    double xs = 0.0;
    double ys = 0.0;
    // LINE, POLY: end form 0 absolute, 1 relative, 2 distance and angle.
    int endForm = 0;
    double end1 = 0.0;       // end x or x offset
    double end2 = 0.0;       // end y or y offset
    double dist = 0.0;       // LINE/POLY distance, DIM_H/DIM_V measured distance
    double angle = 0.0;      // degrees: LINE/POLY, TEXT (whole), SYMBOL (whole)
    double width = 0.0;
    double height = 0.0;     // BOX height, dimension line height (default 100)
    double radius = 0.0;
    double diameter = 0.0;
    int byDiameter = 0;
    int fill = 0;
    double startAngle = 0.0;
    double centralAngle = 0.0;
    int size = 0;
    int slant = 0;
    int hOrigin = 1;
    int vOrigin = 2;
    int vertical = 0;
    double widthRatio = 1.0;
    double pitchRatio = 0.0;
    std::wstring text;
    int symbol = 0;
    double scale = 0.1;
    // The expression texts kept for recalculation (empty: none).
    std::wstring kept[kSlotCount];
    // Keys given in the element's block (bit per slot; the integer keys
    // TEXT and NUMBER have their own bits above kSlotCount).
    unsigned given = 0;
};

class CParametricScript {
public:
    // Fixed error codes of the reader; 16 is an element kind this program
    // does not build.
    enum { kErrorUnsupportedKind = 16 };

    // Header texts.
    CString m_strTitle;
    CString m_strCreater;
    CString m_strCompany;
    CString m_strRemarks;
    CString m_strCreateDay;
    CString m_strEditDay;
    CString m_strVersion;

    std::vector<ParametricVariable> m_Variables;
    int m_nInputCount = 0;
    int m_nCurrentInput = -1;
    std::vector<ParametricElement> m_Elements;

    // ---- Variables and expressions ----
    int FindVariable(const std::wstring& name) const;
    bool CheckNamesDefined(const std::wstring& text) const;
    // Enters a definition "name=expression", or checks a plain expression;
    // 0 or an error code. kept: the name, or the whole text.
    int DefineVariable(int element, const std::wstring& text, std::wstring& kept);
    // 0 for any failure.
    double Evaluate(const std::wstring& text);
    void Recalculate();
    // The input variables, in table order: the next or previous after index
    // (-1 when there is none).
    int NextInput(int index) const;
    int PreviousInput(int index) const;

    // ---- Reading ----
    // Reads the script file (a full path); 0 or an error code 1 to 16.
    // line: the last line read (0 when it could not be opened); errorLine:
    // the statement of the errors that show one.
    int LoadScript(const CString& path, int& line, CString& errorLine);
    // The same on the bytes of a file (CP932 text).
    int LoadScriptBytes(const std::string& bytes, int& line, CString& errorLine);
    void ClearScript();
    // The title shown in the file list: the value of the first #HEADER
    // statement when its key is TITLE, else empty.
    static CString ReadScriptTitle(const CString& path);
    static CString ReadScriptTitleBytes(const std::string& bytes);
    // 1 to 11 for the kind words, 0 for any other.
    static int ElementKindOfName(const std::wstring& word);
    // The message of an error code (fixed texts, the same in every language).
    static CString ErrorMessage(int code);
    // Whether the error shows its statement.
    static bool ErrorShowsLine(int code, bool inData);

private:
    int ReadLines(const std::string& bytes, int& line, CString& errorLine);
};
