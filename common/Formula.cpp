/*
 * Compiles an expression and runs it, with m_program as the buffer that the compile stages rewrite
 * in place. Tokenize fills it with infix tokens inside an added pair of parentheses, ToPostfix
 * reorders them through an operator stack, and Check makes sure that a non-empty program leaves
 * exactly one value. Evaluate runs the program without changing it, so it can be repeated with
 * other variables; assignments in the expression write to m_variables and last beyond the run.
 * While m_status holds a failure Evaluate returns 0: Compile clears either kind, SetVariable only
 * an evaluation failure.
 */
#include "common/Formula.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <cwchar>

#include "platform/core/WideCrt.h"

// Token codes: high nibble the priority while waiting on the operator stack,
// next nibble the priority on arrival, low byte the operation.
namespace {
// Arrives at 15, so it pops nothing, and waits at 0, so no arriving token can pop it: it fences
// off the operators below until its ")" comes.
constexpr int kOpen = 0x0F00;
constexpr int kClose = 0x1100;
constexpr int kComma = 0x2200;
// A prefix operator: arriving at 15 it pops nothing, so a=b=3 stores b first, then a. Waiting at 2
// it outlasts arithmetic but yields to a comma.
constexpr int kStore = 0x2F00;      // + variable index
constexpr int kAdd = 0x3300;
constexpr int kSub = 0x3301;
constexpr int kMul = 0x4402;
constexpr int kDiv = 0x4403;
constexpr int kMod = 0x4404;
constexpr int kNegate = 0x4406;
// Arrives at 6 but waits at 5, so a second ^ does not pop the first: 2^3^2 is 2^9 = 512. The other
// binary operators have equal priorities and group from the left.
constexpr int kPow = 0x5605;
// Waits at 6, so a following ^ pops it: sin(x)^2 squares the sine.
constexpr int kFunction = 0x6800;   // + function index
constexpr int kNumber = 0x7700;
constexpr int kVariable = 0x7701;   // + variable index
constexpr int kEnd = 0;

constexpr int kFunctionCount = 23;
// Matched in this order, name and "(" together: log( before log10(, sin( before sinh(.
const wchar_t* const kFunctionNames[kFunctionCount] = {
    L"ceil(", L"floor(", L"abs(",  L"sqrt(", L"exp(",  L"log(",   L"log10(", L"sin(",
    L"cos(",  L"tan(",   L"asin(", L"acos(", L"atan(", L"sinh(",  L"cosh(",  L"tanh(",
    L"asinh(", L"acosh(", L"atanh(", L"j0(", L"j1(",   L"y0(",    L"y1(",
};

int StackPriority(int code) { return (code >> 12) & 0xF; }
int InputPriority(int code) { return (code >> 8) & 0xF; }
// Numbers and variables share the high byte 0x77, which tells a binary sign from a unary one in
// Tokenize.
bool IsValue(int code) { return (code >> 8) == 0x77; }

// The index is the position in kFunctionNames, so the table and these cases must change together.
// Errors travel through errno, which Evaluate clears before the call and tests after it; the 0
// returned with EDOM is never used as a value.
double ApplyFunction(int index, double x)
{
    switch (index) {
    case 0: return std::ceil(x);
    case 1: return std::floor(x);
    case 2: return std::fabs(x);
    case 3: return std::sqrt(x);
    case 4: return std::exp(x);
    case 5: return std::log(x);
    case 6: return std::log10(x);
    case 7: return std::sin(x);
    case 8: return std::cos(x);
    case 9: return std::tan(x);
    case 10: return std::asin(x);
    case 11: return std::acos(x);
    case 12: return std::atan(x);
    case 13: return std::sinh(x);
    case 14: return std::cosh(x);
    case 15: return std::tanh(x);
    case 16: return std::log(std::sqrt(x * x + 1) + x);
    case 17:
        if (x < 1) {
            errno = EDOM;
            return 0;
        }
        return std::log(std::sqrt(x * x - 1) + x);
    case 18:
        if (x <= -1 || x >= 1) {
            errno = EDOM;
            return 0;
        }
        return std::log((1 + x) / (1 - x)) / 2;
    case 19: return ::j0(x);
    case 20: return ::j1(x);
    case 21: return ::y0(x);
    case 22: return ::y1(x);
    default:
        errno = EDOM;
        return 0;
    }
}

// op is the low byte of the token code, 0 for kAdd up to 5 for kPow, so renumbering those
// constants means renumbering these cases.
double ApplyBinary(int op, double a, double b)
{
    switch (op) {
    case 0: return a + b;
    case 1: return a - b;
    case 2: return a * b;
    case 3:
        if (b == 0) {
            errno = EDOM;
            return 0;
        }
        return a / b;
    case 4: return std::fmod(a, b);
    case 5: return std::pow(a, b);
    default:
        errno = EDOM;
        return 0;
    }
}
} // namespace

CFormula::CFormula()
{
    // Zeroed so that a variable read before its first assignment is 0.
    for (double& v : m_variables)
        v = 0;
    for (Token& t : m_program)
        t = Token{kEnd, 0};
}

CFormula::~CFormula() = default;

int CFormula::Compile(const wchar_t* text)
{
    m_status = Ready;
    if (text == nullptr) {
        m_program[0] = Token{kEnd, 0};
        return 0;
    }
    // The order is fixed, since each stage reads what the one before left in m_program. After a
    // failure the buffer may hold half-converted tokens; the status keeps Evaluate away from them.
    if (!Tokenize(text) || !ToPostfix() || !Check()) {
        m_status = CompileFailed;
        return 1;
    }
    return 0;
}

bool CFormula::Tokenize(const wchar_t* text)
{
    // Room for the leading "(", 125 tokens of the text, ")" and the end.
    constexpr int kLastTextToken = kProgramSize - 3;
    int n = 0;
    m_program[n++] = Token{kOpen, 0};
    auto emit = [&](int code, double value = 0) {
        // Text tokens take indexes 1 to 125, which leaves 126 for the closing ")" and 127 for
        // kEnd, written below without a check.
        if (n > kLastTextToken)
            return false;
        m_program[n++] = Token{code, value};
        return true;
    };
    // The leading "(" guarantees a previous token, and makes a sign at the very start unary.
    auto previous = [&]() { return m_program[n - 1].code; };

    const wchar_t* p = text;
    while (*p != L'\0') {
        const wchar_t c = *p;
        // Function names are tried before single letters, or "sin(" would be read as the variable
        // s. Capitals sort below 'a' and are rejected by the switch.
        if (c >= L'a') {
            bool matched = false;
            for (int i = 0; i < kFunctionCount; ++i) {
                const size_t len = std::wcslen(kFunctionNames[i]);
                if (std::wcsncmp(p, kFunctionNames[i], len) == 0) {
                    if (!emit(kFunction + i))
                        return false;
                    p += len - 1;  // the "(" is read as its own token
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
            if (c > L'z' || !emit(kVariable + (c - L'a')))
                return false;
            ++p;
            continue;
        }
        switch (c) {
        case L' ':
            ++p;
            continue;
        case L'(': if (!emit(kOpen)) return false; break;
        case L')': if (!emit(kClose)) return false; break;
        case L',': if (!emit(kComma)) return false; break;
        case L'*': if (!emit(kMul)) return false; break;
        case L'/': if (!emit(kDiv)) return false; break;
        case L'%': if (!emit(kMod)) return false; break;
        case L'^': if (!emit(kPow)) return false; break;
        case L'+':
            // A plus that follows no value is a unary plus and is dropped.
            if ((IsValue(previous()) || previous() == kClose) && !emit(kAdd))
                return false;
            break;
        case L'-':
            if (IsValue(previous()) || previous() == kClose) {
                if (!emit(kSub))
                    return false;
            } else if (previous() == kNegate) {
                --n;  // two signs cancel
            } else if (!emit(kNegate)) {
                return false;
            }
            break;
        // The variable token already emitted is turned into a store, so "=" takes no slot of its
        // own. Anything but a variable before it, such as 3=, is a syntax error.
        case L'=':
            if (previous() < kVariable || previous() >= kVariable + kVariableCount)
                return false;
            m_program[n - 1].code = kStore + (previous() - kVariable);
            break;
        default:
            if (c == L'.' || (c >= L'0' && c <= L'9')) {
                wchar_t* end = nullptr;
                const double value = wcstod(p, &end);  // always "." as the decimal point
                if (end == p)
                    return false;  // a lone "." is no number
                if (!emit(kNumber, value))
                    return false;
                // wcstod has already moved past the number, so the shared ++p must be skipped.
                p = end;
                continue;
            }
            return false;
        }
        ++p;
    }
    m_program[n++] = Token{kClose, 0};
    m_program[n] = Token{kEnd, 0};
    return true;
}

// Each token first pops the waiting ones whose stack priority is at least its arrival priority,
// then waits itself. For 1+2*3 the * (4) does not pop the + (3), and the final ")" pops 3, * and
// +, giving 1 2 3 * +.
bool CFormula::ToPostfix()
{
    Token stack[kProgramSize];
    Token output[kProgramSize];
    int sp = 0;
    int out = 0;
    stack[sp++] = m_program[0];  // the leading "("
    int i = 1;
    for (; m_program[i].code != kEnd && sp > 0; ++i) {
        const Token t = m_program[i];
        while (sp > 0 && StackPriority(stack[sp - 1].code) >= InputPriority(t.code))
            output[out++] = stack[--sp];
        if (t.code == kClose) {
            if (sp == 0)
                return false;
            // Drops the matching "("; neither parenthesis reaches the output.
            --sp;
        } else {
            if (sp >= kProgramSize)
                return false;
            stack[sp++] = t;
        }
    }
    // With "1)" the leading "(" is closed too early and tokens remain; with "(1" one "(" is still
    // waiting.
    if (m_program[i].code != kEnd || sp != 0)
        return false;
    for (int k = 0; k < out; ++k)
        m_program[k] = output[k];
    m_program[out] = Token{kEnd, 0};
    return true;
}

// Simulates the run with depth as the index of the top value, -1 when the stack is empty. Values
// raise it, two-operand tokens lower it, and it must end at 0: "2 3" ends at 1 and is refused.
bool CFormula::Check() const
{
    if (m_program[0].code == kEnd)
        return true;
    int depth = -1;
    int i = 0;
    for (; i < kProgramSize - 1 && m_program[i].code != kEnd; ++i) {
        const int code = m_program[i].code;
        if (code == kNumber || (code >= kVariable && code < kVariable + kVariableCount)) {
            ++depth;
        } else if (code == kAdd || code == kSub || code == kMul || code == kDiv || code == kMod
                   || code == kPow) {
            if (depth < 1)
                return false;
            --depth;
        } else if (code == kComma) {
            // The comma drops the value below the top: it needs two.
            if (depth < 1)
                return false;
            --depth;
        } else if (code == kNegate || (code >= kStore && code < kStore + kVariableCount)) {
            if (depth < 0)
                return false;
        } else if (code >= kFunction && code < kFunction + kFunctionCount) {
            if (depth < 0)
                return false;
        } else {
            return false;
        }
    }
    return m_program[i].code == kEnd && depth == 0;
}

// A store made before a failure is kept: "a=2,1/0" fails but leaves a at 2. After a failure,
// further calls return 0 until SetVariable or Compile resets the status.
double CFormula::Evaluate()
{
    if (m_status != Ready || m_program[0].code == kEnd)
        return 0;
    double stack[kProgramSize];
    int sp = 0;
    auto fail = [this]() {
        m_status = EvaluationFailed;
        return 0.0;
    };
    for (int i = 0; i < kProgramSize; ++i) {
        const int code = m_program[i].code;
        if (code == kEnd)
            return sp == 1 ? stack[0] : fail();
        if (code == kNumber) {
            if (sp >= kProgramSize)
                return fail();
            stack[sp++] = m_program[i].value;
        } else if (code >= kVariable && code < kVariable + kVariableCount) {
            if (sp >= kProgramSize)
                return fail();
            stack[sp++] = m_variables[code - kVariable];
        } else if (code >= kFunction && code < kFunction + kFunctionCount) {
            if (sp < 1)
                return fail();
            // Library calls do not reset errno, so an old error would be taken for a failure of
            // this one.
            errno = 0;
            stack[sp - 1] = ApplyFunction(code - kFunction, stack[sp - 1]);
            if (errno != 0)
                return fail();
        } else if (code == kNegate) {
            if (sp < 1)
                return fail();
            stack[sp - 1] = -stack[sp - 1];
        } else if (code >= kStore && code < kStore + kVariableCount) {
            if (sp < 1)
                return fail();
            // The value stays on the stack, because an assignment is itself an expression.
            m_variables[code - kStore] = stack[sp - 1];
        } else if (code == kComma) {
            if (sp < 2)
                return fail();
            // The right-hand value replaces the left one: "a=2,a*3" yields 6.
            stack[sp - 2] = stack[sp - 1];
            --sp;
        } else if ((code & 0xFF00) == 0x3300 || (code & 0xFF00) == 0x4400 || code == kPow) {
            // kNegate also has the prefix 0x44 but takes one operand, so its branch has to stay
            // ahead of this one.
            if (sp < 2)
                return fail();
            errno = 0;
            stack[sp - 2] = ApplyBinary(code & 0xFF, stack[sp - 2], stack[sp - 1]);
            --sp;
            if (errno != 0)
                return fail();
        } else {
            return fail();
        }
    }
    return fail();
}

// A result of 0 can be a real value or a failure; GetStatus tells them apart.
double CFormula::Calculate(const wchar_t* text)
{
    if (Compile(text) != 0)
        return 0;
    return Evaluate();
}

void CFormula::SetVariable(int index, double value)
{
    if (index < 0 || index >= kVariableCount)
        return;
    m_variables[index] = value;
    // A new value may cure an evaluation error such as a zero divisor, but not a syntax error, so
    // CompileFailed stays.
    m_status &= ~EvaluationFailed;
}

double CFormula::GetVariable(int index) const
{
    if (index < 0 || index >= kVariableCount)
        return 0;
    return m_variables[index];
}

void CFormula::CopyFrom(const CFormula& other)
{
    std::memcpy(m_variables, other.m_variables, sizeof m_variables);
    std::memcpy(m_program, other.m_program, sizeof m_program);
}
