/*
 * Turns formula text into a postfix token list once, then runs that list on a value stack at each
 * evaluation. Compile scans the characters, keeping a pending sign and a half-read number in Scan,
 * hands finished tokens to Emit and ends with ToPostfix, which fills program_. Braced
 * sub-formulas, function arguments and the two branches of a "?" become child calculators,
 * compiled in their constructors and run through their own Calculate. Program and children are
 * rebuilt at each compilation, while variables_ lasts until Clear; a child keeps its own
 * variables, apart from its parent's. Calculate writes to tokens, variables and the stored result,
 * so two threads must not evaluate one object at the same time.
 */
#include "modules/calculator/shared/quotecalculator.h"

#include "common/options/optionpricing.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "platform/core/textcodec.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

namespace fc = formulacode;

using TokenList = std::vector<std::unique_ptr<TFormulaToken>>;

// The numeric range of a code decides how ToPostfix and Calculate treat its token, so a new code
// has to fall inside the range of its class and outside the others.
bool IsOperatorCode(std::int32_t code)
{
    return code >= 60000 && code < 70000;
}

bool IsFieldCode(std::int32_t code)
{
    return code >= fc::FieldBase && code < 15000;
}

// The lower bound is excluded because variable codes are the base plus a position that starts at
// 1.
bool IsVariableCode(std::int32_t code)
{
    return code > fc::VariableBase && code < 50000;
}

bool IsFunctionCode(std::int32_t code)
{
    return code >= fc::SubFormula && code < 60000;
}

// Codes that share all digits but the last bind equally: 60011 and 60019 would both give 6001. A
// larger quotient binds tighter, so renumbering an operator changes how stored formulas group.
int Precedence(std::int32_t code)
{
    return code >= 60000 && code <= 70000 ? code / 10 : 0;
}

// The kinds Emit accepts as neighbours in an implied product. Operators and parentheses carry
// another kind, so they never count as operands here.
bool IsOperandKind(std::uint8_t kind)
{
    return kind == kFormulaNumber || kind == kFormulaBraced;
}

std::unique_ptr<TFormulaToken> MakeToken(std::int32_t code, std::uint8_t kind, double sign)
{
    auto token = std::make_unique<TFormulaToken>();
    token->Code = code;
    token->Kind = kind;
    token->Sign = sign;
    return token;
}

// The decimal number at the start of the buffer: "1,500" reads 1 and "1.2.3" reads 1.2.
double ReadNumber(const std::string& text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    (void)end;
    // Text with no leading number, such as a lone "." or ",", and a number outside the range of
    // double both read as 0 instead of failing the compilation.
    return error == std::errc() ? value : 0.0;
}

// A field definition whose English name is the whole text.
const records::TSymbolFieldDef* FieldByName(const std::string& name)
{
    // A text as long as the name field or longer is turned away before the table is walked.
    if (name.empty() || name.size() >= sizeof records::TSymbolFieldDef::Name)
        return nullptr;
    // The table has no count: the first entry whose Id reaches kSymbolFieldSlots ends it.
    for (const records::TSymbolFieldDef* def = TSymbolFields::Definitions(); def->Id < kSymbolFieldSlots; ++def)
        if (records::FieldView(def->Name) == name)
            return def;
    return nullptr;
}

// Word is matched against the start of the braced text, Code goes into the token, and Label is
// used for the reading text alone.
struct TFunctionWord {
    const char* Word;
    std::int32_t Code;
    const char* Label;
};

// Compared by prefix, in this order.
const TFunctionWord FunctionWords[] = {
    {"IF", fc::If, "若"},
    {"ABS", fc::Abs, "絕對值"},
    {"LN", fc::Ln, "對數"},
    {"LOG", fc::Ln, "對數"},
    {"SQR", fc::Sqr, "平方根"},
    {"POW", fc::Pow, "次方"},
    {"CND", fc::Cnd, "累積常態分配"},
    {"EXP", fc::Exp, "自然對數"},
    // The label says density, but the value is e to the power of the argument, as EXP: stored
    // formulas were written against that value.
    {"ND", fc::Nd, "標準常態密度"},
};

// Takes the argument's value without the sign written before the function; Calculate applies that
// sign afterwards, so -{POW(3)} is -9 and not 9.
double ApplyFunction(std::int32_t code, double x)
{
    switch (code) {
    case fc::Abs:
        return std::fabs(x);
    case fc::Ln:
        return std::log(x);
    case fc::Sqr:
        // Zero, negative and NaN arguments all give 0, because each of them fails this comparison.
        return x > 0 ? std::sqrt(x) : 0.0;
    case fc::Pow:
    case fc::Pow2:
        return x * x;
    case fc::Pow3:
        return x * x * x;
    case fc::Cnd:
        return NormalCdf(x);
    case fc::Exp:
    case fc::Nd:
        return std::exp(x);
    default: // IF and a braced sub-formula: the argument's value
        return x;
    }
}

// One entry of the evaluation stack. Value already includes the sign; Sign is kept beside it
// because an assignment needs to know how its target was written.
struct TSlot {
    double Value = 0;
    std::uint8_t Kind = kFormulaNone;
    double Sign = 1.0;
    tagVariableNode* Variable = nullptr; // set for a bare variable reference
};

// NaN counts as false, although in C++ a NaN converts to true.
bool Truth(double v)
{
    return !std::isnan(v) && v != 0;
}

// One infix operator on its two operands.
TSlot ApplyInfix(std::int32_t code, const TSlot& l, const TSlot& r)
{
    const double L = l.Value;
    const double R = r.Value;
    // With a NaN operand =, < and <= give true, while >, >= and <> give false. The comparisons
    // below spell this out, since plain C++ comparisons would answer differently for the first
    // three.
    const bool nan = std::isnan(L) || std::isnan(R);
    TSlot out;
    out.Kind = kFormulaTruth;
    switch (code) {
    case fc::Add:
        out = {L + R, kFormulaNumber};
        break;
    case fc::Subtract:
        out = {L - R, kFormulaNumber};
        break;
    case fc::Multiply:
        out = {L * R, kFormulaNumber};
        break;
    case fc::Divide:
        // A zero or NaN divisor gives 0, so a division never yields infinity from a zero divisor.
        // A NaN dividend still passes through.
        out = {(std::isnan(R) || R == 0) ? 0.0 : L / R, kFormulaNumber};
        break;
    case fc::Greater:
        out.Value = !nan && L > R;
        break;
    case fc::GreaterEqual:
        out.Value = !nan && L >= R;
        break;
    case fc::Equal:
        out.Value = nan || L == R;
        break;
    case fc::NotEqual:
        out.Value = !nan && L != R;
        break;
    case fc::Less:
        out.Value = nan || L < R;
        break;
    case fc::LessEqual:
        out.Value = nan || L <= R;
        break;
    case fc::And:
        out.Value = Truth(L) && Truth(R);
        break;
    case fc::Or:
        out.Value = Truth(L) || Truth(R);
        break;
    case fc::Xor:
        out.Value = Truth(L) != Truth(R);
        break;
    case fc::Assign:
        // The sign on the target moves to the stored value: -{VAR(A)} => 5 stores -5, after which
        // -{VAR(A)} reads 5. The variable also takes the kind of the right side, so it can hold a
        // truth value. If the left side is no variable, nothing is stored and only the result
        // remains.
        out = {R * l.Sign, r.Kind};
        if (l.Variable) {
            l.Variable->Token.StoredValue = out.Value;
            l.Variable->Token.Kind = out.Kind;
        }
        break;
    default:
        out = {0, kFormulaNone};
        break;
    }
    return out;
}

} // namespace

// What lives from one scan step to the next.
struct TQuoteCalculator::Scan {
    TokenList Written;
    // Product of the minus signs read since the last token; Emit hands it back as 1 after each
    // token it writes.
    double PendingSign = 1.0;
    std::string Number;
    // Open parentheses not yet closed. It may fall below zero during the scan; Compile looks at
    // the final count.
    int Depth = 0;
};

TQuoteCalculator::TQuoteCalculator(const std::string& formula, records::TQuoteSymbolRecord* record)
    : TQuoteCalculator(formula, record, 0)
{
}

TQuoteCalculator::TQuoteCalculator(const std::string& formula, records::TQuoteSymbolRecord* record, int nesting)
    : formula_(formula), record_(record), nesting_(nesting)
{
    Compile();
}

TQuoteCalculator::~TQuoteCalculator() = default;

void TQuoteCalculator::SetFormula(const std::string& text)
{
    // An empty text keeps the previous formula and merely compiles it again.
    if (!text.empty())
        formula_ = text;
    Compile();
}

void TQuoteCalculator::Clear()
{
    program_.clear();
    variables_.clear();
    then_.reset();
    else_.reset();
    formula_.clear();
    reading_.clear();
}

// Compiles text one nesting level down. The constructor compiles at once and may come back here
// for deeper levels, so this check is what bounds the recursion.
std::unique_ptr<TQuoteCalculator> TQuoteCalculator::MakeChild(const std::string& text, bool& tooDeep)
{
    if (nesting_ + 1 > MaxNesting) {
        tooDeep = true;
        return nullptr;
    }
    auto child = std::unique_ptr<TQuoteCalculator>(new TQuoteCalculator(text, record_, nesting_ + 1));
    // Excess depth travels up to the outermost formula and invalidates it. A child that is invalid
    // for another reason is still returned, and evaluates to 0 with no kind.
    if (child->tooDeep_)
        tooDeep = true;
    return child;
}

tagVariableNode* TQuoteCalculator::VariableOf(std::int32_t code) const
{
    const std::size_t index = static_cast<std::size_t>(code - fc::VariableBase);
    // A code below the base wraps to a huge unsigned index and fails the upper test, so it gives
    // null like any other unknown variable.
    return index >= 1 && index <= variables_.size() ? variables_[index - 1].get() : nullptr;
}

// Appends a token in written order and its piece to the reading text. The token must already carry
// the pending sign, which is reset here.
void TQuoteCalculator::Emit(Scan& scan, std::unique_ptr<TFormulaToken> token, const std::string& piece)
{
    if (token->Code < 40000 || token->Code >= 60000)
        token->Value = 0;
    if (token->Code == 0)
        return;
    // 2(3), (2)(3), 2{HIGH} and 2 3 are products.
    if (!scan.Written.empty() && (IsOperandKind(token->Kind) || token->Code == fc::OpenParen)) {
        const TFormulaToken& last = *scan.Written.back();
        if (IsOperandKind(last.Kind) || last.Code == fc::CloseParen) {
            // The product goes straight into the list and not through Emit, so the sign of the
            // token that follows is untouched.
            scan.Written.push_back(MakeToken(fc::Multiply, kFormulaNone, 1.0));
            reading_ += "乘 ";
        }
    }
    if (token->Sign == -1.0 && token->Code < 60000)
        reading_ += "-";
    reading_ += piece;
    reading_ += ' ';
    scan.Written.push_back(std::move(token));
    scan.PendingSign = 1.0;
}

// Rebuilds everything derived from formula_. variables_ is left alone on purpose of the codes:
// they are positions in that list, and the stored values carry over to the new program.
void TQuoteCalculator::Compile()
{
    program_.clear();
    then_.reset();
    else_.reset();
    reading_.clear();
    valid_ = true;
    tooDeep_ = false;

    Scan scan;
    const std::string& f = formula_;
    bool ended = false;
    // The scan runs one step past the text, and that extra zero character is what flushes a number
    // standing at the end.
    for (std::size_t pos = 0; pos <= f.size() && valid_ && !ended; ++pos) {
        const char c = pos < f.size() ? f[pos] : '\0';
        if ((c >= '0' && c <= '9') || c == '.' || c == ',') {
            scan.Number += c;
            continue;
        }
        // Any character that cannot continue a number ends it. This comes before the switch so
        // that in "5-3" the 5 is written before "-" changes the pending sign.
        if (!scan.Number.empty()) {
            auto number = MakeToken(fc::Number, kFormulaNumber, scan.PendingSign);
            number->StoredValue = ReadNumber(scan.Number);
            const std::string piece = scan.Number;
            scan.Number.clear();
            Emit(scan, std::move(number), piece);
        }
        std::int32_t code = 0;
        std::uint8_t kind = kFormulaNone;
        const char* piece = "";
        const char next = pos + 1 < f.size() ? f[pos + 1] : '\0';
        switch (c) {
        case '+':
        case '-': {
            if (c == '-')
                scan.PendingSign *= -1.0;
            const std::int32_t last = scan.Written.empty() ? 0 : scan.Written.back()->Code;
            // After an operator or "(" the character is a sign: 2*-3 becomes 2 times -3. Otherwise
            // it is an operator, and Emit clears the sign with it, so in 5-3 the 3 stays positive,
            // while 5--3 gives 8.
            if (scan.Written.empty() || (last >= 60001 && last <= fc::OpenParen))
                continue; // a sign: it stays for the next operand (--5 is 5)
            code = c == '+' ? fc::Add : fc::Subtract;
            piece = c == '+' ? "加" : "減";
            break;
        }
        case '*':
            code = fc::Multiply, piece = "乘";
            break;
        case '/':
            code = fc::Divide, piece = "除";
            break;
        case '(':
            code = fc::OpenParen, piece = "(";
            if (scan.PendingSign == -1.0)
                reading_ += "負";
            // Bounds the parentheses within one text; the nesting of child formulas has its own
            // limit in MakeChild.
            if (++scan.Depth > MaxParenDepth) {
                valid_ = false;
                tooDeep_ = true;
            }
            break;
        case ')':
            code = fc::CloseParen, piece = ")";
            --scan.Depth;
            break;
        case '>':
            if (next == '=')
                ++pos, code = fc::GreaterEqual, piece = "大於等於";
            else
                code = fc::Greater, piece = "大於";
            kind = kFormulaTruth;
            break;
        case '=':
            // The order of the two characters matters: ">=" compares, "=>" assigns.
            if (next == '>')
                ++pos, code = fc::Assign, piece = "指定為";
            else
                code = fc::Equal, piece = "相等於", kind = kFormulaTruth;
            break;
        case '<':
            kind = kFormulaTruth;
            code = fc::Less, piece = "小於";
            if (next == '=') {
                ++pos, code = fc::LessEqual, piece = "小於等於";
                if (pos + 1 < f.size() && f[pos + 1] == '>')
                    ++pos, code = fc::NotEqual, piece = "不等於"; // <=> reads as <>
            } else if (next == '>') {
                ++pos, code = fc::NotEqual, piece = "不等於";
            }
            break;
        case '!':
            // A lone "!" is an exclusive or between two operands, not a negation of the one after
            // it.
            kind = kFormulaTruth;
            if (next == '=')
                ++pos, code = fc::NotEqual, piece = "不等於";
            else
                code = fc::Xor, piece = "非為";
            break;
        case '&':
            code = fc::And, piece = "而且", kind = kFormulaTruth;
            break;
        case '|':
            code = fc::Or, piece = "或是", kind = kFormulaTruth;
            break;
        case '?':
            if (!ScanConditional(scan, pos))
                valid_ = false;
            // The else branch takes the rest of the text, so nothing is left to scan at this
            // level.
            ended = true;
            continue;
        case '{':
            if (!ScanBraced(scan, pos))
                valid_ = false;
            continue;
        default: // a space, the terminating zero, letters and other punctuation
            continue;
        }
        Emit(scan, MakeToken(code, kind, scan.PendingSign), piece);
    }
    // Since "?" ends the scan, one written inside an open "(" leaves the count above zero and the
    // formula invalid. Inside braces it works, because the child counts its own parentheses.
    if (scan.Depth != 0)
        valid_ = false;
    if (valid_)
        ToPostfix(scan.Written);
}

// Reads one braced item and tries its meanings in a fixed order: field, variable, function,
// sub-formula. Returns false only when the formula must become invalid; text that is passed over
// returns true.
bool TQuoteCalculator::ScanBraced(Scan& scan, std::size_t& pos)
{
    const std::string& f = formula_;
    std::size_t close = pos;
    int depth = 0;
    for (std::size_t i = pos; i < f.size(); ++i) {
        if (f[i] == '{')
            ++depth;
        else if (f[i] == '}' && --depth == 0) {
            close = i;
            break;
        }
    }
    if (close == pos)
        return true; // no closing brace: the "{" is passed over
    // Spaces go and letters become capitals before any lookup, so {var( a )} and {VAR(A)} name the
    // same variable.
    std::string content;
    content.reserve(close - pos);
    for (std::size_t i = pos + 1; i < close; ++i) {
        char c = f[i];
        if (c == ' ')
            continue;
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        content += c;
    }
    // Must precede the returns below, or the caller would scan the inside of the braces a second
    // time.
    pos = close; // the scan goes on after the closing brace

    if (const records::TSymbolFieldDef* def = FieldByName(content)) {
        auto token = MakeToken(fc::FieldBase + def->Id, kFormulaBraced, scan.PendingSign);
        Emit(scan, std::move(token), plat::Cp950ToUtf8(records::FieldView(def->Caption)) + " ");
        return true;
    }
    if (content.compare(0, 3, "VAR") == 0) {
        const std::size_t end = content.find(')', 3);
        if (end == std::string::npos)
            return true; // no variable without its ")"
        std::string name;
        for (std::size_t i = 3; i < end; ++i)
            if (content[i] != '(')
                name += content[i];
        // A repeated name gets the existing node, so all its uses at this level share one value.
        // Nodes are only appended, since moving one would change what earlier codes refer to.
        std::size_t index = 0;
        while (index < variables_.size() && variables_[index]->Name != name)
            ++index;
        if (index == variables_.size()) {
            if (variables_.size() >= 9998)
                return false;
            auto node = std::make_unique<tagVariableNode>();
            node->Name = name;
            node->Token.Code = fc::VariableBase + static_cast<std::int32_t>(index + 1);
            node->Token.Kind = kFormulaNumber;
            variables_.push_back(std::move(node));
        }
        Emit(scan, MakeToken(fc::VariableBase + static_cast<std::int32_t>(index + 1), kFormulaNumber, scan.PendingSign),
             name + "變數");
        return true;
    }
    bool tooDeep = false;
    for (const TFunctionWord& word : FunctionWords) {
        const std::size_t length = std::strlen(word.Word);
        if (content.compare(0, length, word.Word) != 0)
            continue;
        std::int32_t code = word.Code;
        std::string label = word.Label;
        std::size_t argStart = length;
        // {POW3(2)} has "3" at index 3, so the argument search starts at 4, the child gets "(2)"
        // and the result is 8. {POW(3)} has "(" there and squares its argument to 9.
        if (code == fc::Pow && content.size() > 3 && (content[3] == '2' || content[3] == '3')) {
            code = content[3] == '2' ? fc::Pow2 : fc::Pow3;
            label = content[3] == '2' ? "2次方" : "3次方";
            argStart = 4;
        }
        const std::size_t open = content.find('(', argStart);
        std::size_t argEnd = std::string::npos;
        if (open != std::string::npos) {
            // Finds the parenthesis that closes the first one. In {ABS((1-4)*2)} the inner ")"
            // only lowers the count to 1, so the child gets "((1-4)*2)", which is -6, and the
            // result is 6.
            int parens = 0;
            for (std::size_t i = open; i < content.size(); ++i) {
                if (content[i] == '(')
                    ++parens;
                else if (content[i] == ')' && --parens == 0) {
                    argEnd = i;
                    break;
                }
            }
        }
        if (argEnd == std::string::npos)
            break; // not a function: a sub-formula
        auto token = MakeToken(code, kFormulaBraced, scan.PendingSign);
        token->Payload = MakeChild(content.substr(argStart, argEnd + 1 - argStart), tooDeep);
        if (tooDeep) {
            tooDeep_ = true;
            return false;
        }
        const std::string reading = label + token->Payload->ReadingText();
        Emit(scan, std::move(token), reading);
        return true;
    }
    auto token = MakeToken(fc::SubFormula, kFormulaBraced, scan.PendingSign);
    token->Payload = MakeChild(content, tooDeep);
    if (tooDeep) {
        tooDeep_ = true;
        return false;
    }
    const std::string reading = token->Payload->ReadingText();
    Emit(scan, std::move(token), reading);
    return true;
}

// Splits the text after "?" at its own ":" and compiles both halves as children. What stands
// before the "?" is already written and becomes the condition.
bool TQuoteCalculator::ScanConditional(Scan& scan, std::size_t pos)
{
    const std::string& f = formula_;
    int depth = 0;
    std::size_t colon = std::string::npos;
    for (std::size_t i = pos + 1; i < f.size() && colon == std::string::npos; ++i) {
        switch (f[i]) {
        case '(':
        case '{':
        case '?':
            // An inner "?" raises the depth and its ":" lowers it again. In a?b?c:d:e the first
            // ":" belongs to the inner condition, so the split falls at the second: "b?c:d" and
            // "e".
            ++depth;
            break;
        case ')':
        case '}':
            --depth;
            break;
        case ':':
            if (depth == 0)
                colon = i;
            else
                --depth;
            break;
        default:
            break;
        }
    }
    // A missing ":" or an empty first branch fails the formula; an empty second branch is accepted
    // and evaluates to 0 with no kind.
    if (colon == std::string::npos || colon == pos + 1)
        return false;
    bool tooDeep = false;
    then_ = MakeChild(f.substr(pos + 1, colon - pos - 1), tooDeep);
    if (!tooDeep)
        else_ = MakeChild(f.substr(colon + 1), tooDeep);
    if (tooDeep) {
        tooDeep_ = true;
        return false;
    }
    Emit(scan, MakeToken(fc::Conditional, kFormulaNone, scan.PendingSign),
         "成立,則取" + then_->ReadingText() + ";不成立,則取" + else_->ReadingText());
    return true;
}

// Reorders the written tokens so that operands precede their operator, using a stack of waiting
// operators. Tokens are moved out of written, which holds empty pointers afterwards.
void TQuoteCalculator::ToPostfix(TokenList& written)
{
    if (!written.empty() && IsOperatorCode(written.back()->Code) && written.back()->Code != fc::Conditional)
        written.pop_back(); // 5+ is 5
    TokenList stack;
    for (auto& token : written) {
        const std::int32_t code = token->Code;
        if (code <= 60000) {
            program_.push_back(std::move(token));
        } else if (code == fc::OpenParen) {
            stack.push_back(std::move(token));
        } else if (code == fc::CloseParen) {
            while (!stack.empty() && stack.back()->Code != fc::OpenParen) {
                program_.push_back(std::move(stack.back()));
                stack.pop_back();
            }
            // The stack can be empty because Compile checks only the final count of parentheses:
            // "2)*(3" passes it, the stray ")" is dropped here, the "(" at the end, and the result
            // is 6.
            if (!stack.empty()) {
                // -(2+3): the group's sign, on its "(", turns the group's value round.
                if (stack.back()->Sign == -1.0)
                    program_.push_back(MakeToken(fc::NegateGroup, kFormulaNone, 1.0));
                stack.pop_back();
            }
        } else {
            const int own = Precedence(code);
            // Taking equal precedence off the stack too makes operators group from the left: 8-3-2
            // becomes 8 3 - 2 - and gives 3, not 7. The "(" stops the unwinding at the edge of its
            // group.
            while (!stack.empty() && Precedence(stack.back()->Code) >= own && stack.back()->Code != fc::OpenParen) {
                program_.push_back(std::move(stack.back()));
                stack.pop_back();
            }
            stack.push_back(std::move(token));
        }
    }
    while (!stack.empty()) {
        if (stack.back()->Code != fc::OpenParen)
            program_.push_back(std::move(stack.back()));
        stack.pop_back();
    }
}

// Runs program_ from left to right. A null symbol is allowed and makes fields 0; kind may be null
// when the caller needs only the value.
double TQuoteCalculator::Calculate(TSymbol* symbol, std::uint8_t* kind)
{
    // Every exit goes through here, so the stored result and the caller's kind always belong to
    // the value returned.
    auto finish = [&](double value, std::uint8_t k) {
        resultValue_ = value;
        resultKind_ = k;
        if (kind)
            *kind = k;
        return value;
    };
    if (!valid_)
        return finish(0, kFormulaNone);

    std::vector<TSlot> stack;
    stack.reserve(program_.size());
    for (const auto& token : program_) {
        const std::int32_t code = token->Code;
        if (code == fc::Number) {
            stack.push_back({token->StoredValue * token->Sign, kFormulaNumber, token->Sign});
        } else if (IsFieldCode(code)) {
            const double v = symbol && symbol->Record() ? symbol->GetValue(code - fc::FieldBase) * token->Sign : 0.0;
            stack.push_back({v, kFormulaNumber, token->Sign});
        } else if (IsVariableCode(code)) {
            tagVariableNode* node = VariableOf(code);
            if (!node)
                return finish(0, kFormulaNone);
            // The node goes along with its value so that an assignment can find where to store.
            // Values persist between evaluations, so a variable read before its assignment yields
            // what the previous run left.
            stack.push_back({node->Token.StoredValue * token->Sign, node->Token.Kind, token->Sign, node});
        } else if (IsFunctionCode(code)) {
            std::uint8_t argKind = kFormulaNone;
            const double arg = token->Payload ? token->Payload->Calculate(symbol, &argKind) : 0.0;
            token->Value = ApplyFunction(code, arg) * token->Sign;
            // The result takes the argument's kind, so a function of a truth value is still shown
            // as a truth value.
            token->Kind = argKind;
            stack.push_back({token->Value, argKind, token->Sign});
        } else if (code == fc::Conditional) {
            if (stack.empty())
                return finish(0, kFormulaNone);
            const double condition = stack.back().Value;
            stack.pop_back();
            // Only the chosen branch is evaluated, so assignments in the other one do not happen.
            TQuoteCalculator* branch = Truth(condition) ? then_.get() : else_.get();
            std::uint8_t branchKind = kFormulaNone;
            const double v = branch ? branch->Calculate(symbol, &branchKind) : 0.0;
            stack.push_back({v, branchKind});
        } else if (code == fc::NegateGroup) {
            if (!stack.empty()) {
                stack.back().Value = -stack.back().Value;
                // A negated group is a plain value, no longer a reference, so assigning to it
                // stores nothing.
                stack.back().Variable = nullptr;
            }
        } else if (IsOperatorCode(code)) {
            if (stack.empty())
                return finish(0, kFormulaNone);
            // An operator with a single operand ends the evaluation with that operand: "*5" gives
            // 5.
            if (stack.size() == 1)
                return finish(stack.back().Value, stack.back().Kind);
            // The right operand was pushed last, so it comes off first; swapping the two would
            // turn round subtraction, division, comparisons and assignment.
            const TSlot r = stack.back();
            stack.pop_back();
            const TSlot l = stack.back();
            stack.pop_back();
            stack.push_back(ApplyInfix(code, l, r));
        }
    }
    // An empty program, as from an empty formula or "()", leaves no value and gives 0 with no
    // kind.
    if (stack.empty())
        return finish(0, kFormulaNone);
    return finish(stack.back().Value, stack.back().Kind);
}
