// TQuoteCalculator: the formula engine over the quote fields of one symbol. A formula line is
// compiled once into a postfix program of tokens (with a Chinese reading text that spells it out
// for display) and evaluated on demand against a symbol wrapper, giving a double and its kind:
// 0 none (the formula is broken or empty), 1 number, 2 truth value.
//
//   operands   1.5  {HIGH} (a quote field by its English name, any case)  {VAR(A)} (a variable
//              that keeps its value across evaluations)  {ABS(x)} {LN(x)} {LOG(x)} {SQR(x)}
//              {POW(x)} {POW2(x)} {POW3(x)} {CND(x)} {EXP(x)} {ND(x)} {IF(x)}  {sub-formula}
//   operators  + - * /  > >= = <> != < <=  & | !  =>  ( )  cond ? then : else
//
// Nesting of braces, branches and parentheses is bounded: a formula past the bound is invalid.
// An engine is used from one thread at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TSymbol;
class TQuoteCalculator;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

// Token codes.
namespace formulacode {
inline constexpr std::int32_t Number = 1;
inline constexpr std::int32_t FieldBase = 10000; // 10001-14999: field id + 10000
inline constexpr std::int32_t VariableBase = 40000; // 40001-49998: variable index (from 1) + 40000
inline constexpr std::int32_t SubFormula = 50001;
inline constexpr std::int32_t If = 50011;
inline constexpr std::int32_t Abs = 50101;
inline constexpr std::int32_t Ln = 50102; // LN and LOG
inline constexpr std::int32_t Sqr = 50103;
inline constexpr std::int32_t Pow = 50104;
inline constexpr std::int32_t Pow2 = 50105;
inline constexpr std::int32_t Pow3 = 50106;
inline constexpr std::int32_t Cnd = 50107;
inline constexpr std::int32_t Exp = 50108;
inline constexpr std::int32_t Nd = 50109;
inline constexpr std::int32_t Conditional = 60050;
inline constexpr std::int32_t And = 60101;
inline constexpr std::int32_t Or = 60102;
inline constexpr std::int32_t Xor = 60103; // "!": exactly one of the two is non-zero
inline constexpr std::int32_t Assign = 60104;
inline constexpr std::int32_t Greater = 60201;
inline constexpr std::int32_t GreaterEqual = 60202;
inline constexpr std::int32_t Equal = 60203;
inline constexpr std::int32_t NotEqual = 60204;
inline constexpr std::int32_t Less = 60205;
inline constexpr std::int32_t LessEqual = 60206;
inline constexpr std::int32_t Add = 60501;
inline constexpr std::int32_t Subtract = 60502;
inline constexpr std::int32_t Multiply = 61001;
inline constexpr std::int32_t Divide = 61002;
inline constexpr std::int32_t OpenParen = 70001;
inline constexpr std::int32_t CloseParen = 70002;
// Our own: closes a group written with a minus in front of its "(" ("-(2+3)"); it only ever
// stands in the program, never in the written token list.
inline constexpr std::int32_t NegateGroup = 70003;
} // namespace formulacode

// Result and token kinds.
enum : std::uint8_t {
    kFormulaNone = 0, // operator, not yet known, or no result
    kFormulaNumber = 1,
    kFormulaTruth = 2,
    kFormulaBraced = 3, // braced operand before its first evaluation
};

struct TFormulaToken {
    std::int32_t Code = 0;
    double Value = 0;
    std::uint8_t Kind = kFormulaNone;
    // The argument calculator of a function token or braced sub-formula.
    std::unique_ptr<TQuoteCalculator> Payload;
    // A number literal's value as read; in a variable node the variable's current value.
    double StoredValue = 0;
    double Sign = 1.0;
};

struct tagVariableNode {
    std::string Name; // upper case
    TFormulaToken Token;
};

class TQuoteCalculator {
public:
    // The record (none allowed) is the one the branch and argument calculators are made on.
    TQuoteCalculator(const std::string& formula, records::TQuoteSymbolRecord* record);
    ~TQuoteCalculator();
    TQuoteCalculator(const TQuoteCalculator&) = delete;
    TQuoteCalculator& operator=(const TQuoteCalculator&) = delete;

    // Recompiles: a non-empty text becomes the formula, an empty one recompiles the current one.
    // The variables stay.
    void SetFormula(const std::string& text);
    // 0 with kind 0 when the last compilation failed; kind may be null.
    double Calculate(TSymbol* symbol, std::uint8_t* kind);
    // Empties the program and the variables, the formula and the reading text; the valid flag
    // stays as it is.
    void Clear();

    const std::string& Formula() const { return formula_; }
    // UTF-8.
    const std::string& ReadingText() const { return reading_; }
    bool Valid() const { return valid_; }
    std::uint8_t ResultKind() const { return resultKind_; }
    double ResultValue() const { return resultValue_; }
    records::TQuoteSymbolRecord* SymbolRecord() const { return record_; }

    // The program in postfix order and the variables in order of first use (for tests and the
    // board, which shows what a formula reads).
    const std::vector<std::unique_ptr<TFormulaToken>>& Program() const { return program_; }
    const std::vector<std::unique_ptr<tagVariableNode>>& Variables() const { return variables_; }

    // How deep calculators may nest (braces, function arguments, branches) and how deep
    // parentheses may nest inside one formula.
    static constexpr int MaxNesting = 32;
    static constexpr int MaxParenDepth = 256;

private:
    TQuoteCalculator(const std::string& formula, records::TQuoteSymbolRecord* record, int nesting);

    struct Scan;
    void Compile();
    bool ScanBraced(Scan& scan, std::size_t& pos);
    bool ScanConditional(Scan& scan, std::size_t pos);
    void Emit(Scan& scan, std::unique_ptr<TFormulaToken> token, const std::string& piece);
    void ToPostfix(std::vector<std::unique_ptr<TFormulaToken>>& written);
    std::unique_ptr<TQuoteCalculator> MakeChild(const std::string& text, bool& tooDeep);
    tagVariableNode* VariableOf(std::int32_t code) const;

    std::vector<std::unique_ptr<TFormulaToken>> program_;
    std::vector<std::unique_ptr<tagVariableNode>> variables_;
    std::uint8_t resultKind_ = kFormulaNone;
    double resultValue_ = 0;
    std::string formula_;
    std::string reading_;
    std::unique_ptr<TQuoteCalculator> then_, else_;
    records::TQuoteSymbolRecord* record_ = nullptr;
    bool valid_ = false;
    // Set when this formula, or one nested in it, went past the nesting bound.
    bool tooDeep_ = false;
    int nesting_ = 0;
};
