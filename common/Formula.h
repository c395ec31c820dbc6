#pragma once
// Arithmetic expressions typed into numeric fields: compiled into a small
// postfix program by operator precedence, then run on a value stack.

class CFormula {
public:
    enum { kVariableCount = 26, kProgramSize = 128 };
    enum Status { Ready = 0, CompileFailed = 1, EvaluationFailed = 2 };

    CFormula();
    virtual ~CFormula();

    // 0 on success, 1 on a syntax error. A null text empties the program.
    int Compile(const wchar_t* text);
    // The program's value; 0 when not ready, empty, or on an evaluation error.
    double Evaluate();
    double Calculate(const wchar_t* text);
    void SetVariable(int index, double value);
    double GetVariable(int index) const;
    // Variables and program; the status stays as it was.
    void CopyFrom(const CFormula& other);
    int GetStatus() const { return m_status; }

private:
    struct Token {
        int code;
        double value;
    };

    bool Tokenize(const wchar_t* text);
    bool ToPostfix();
    bool Check() const;

    int m_status = Ready;
    double m_variables[kVariableCount];
    Token m_program[kProgramSize];
};
