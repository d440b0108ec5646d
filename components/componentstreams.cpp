#include "components/componentstreams.h"

#include "components/align.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/core/utf8.h"
#include "platform/ui/colors.h"

#include <QtWidgets/QWidget>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>

namespace {

// Nesting deeper than this is refused rather than recursed into.
constexpr int kMaxDepth = 200;

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool SameName(const std::string& a, const std::string& b)
{
    return Lower(a) == Lower(b);
}

// ---- 80-bit extended floats of the binary form ----

void DoubleToExtended(double v, unsigned char out[10])
{
    std::memset(out, 0, 10);
    std::uint16_t signExp = std::signbit(v) ? 0x8000 : 0;
    std::uint64_t mantissa = 0;
    if (std::isnan(v)) {
        signExp |= 0x7FFF;
        mantissa = 0xC000000000000000ull;
    } else if (std::isinf(v)) {
        signExp |= 0x7FFF;
        mantissa = 0x8000000000000000ull;
    } else if (v != 0) {
        int e = 0;
        const double m = std::frexp(std::fabs(v), &e); // v = m * 2^e, 0.5 <= m < 1
        mantissa = static_cast<std::uint64_t>(std::ldexp(m, 64));
        signExp |= static_cast<std::uint16_t>(e - 1 + 16383);
    }
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<unsigned char>(mantissa >> (8 * i));
    out[8] = static_cast<unsigned char>(signExp & 0xFF);
    out[9] = static_cast<unsigned char>(signExp >> 8);
}

double ExtendedToDouble(const unsigned char in[10])
{
    std::uint64_t mantissa = 0;
    for (int i = 0; i < 8; ++i)
        mantissa |= static_cast<std::uint64_t>(in[i]) << (8 * i);
    const std::uint16_t signExp = static_cast<std::uint16_t>(in[8] | (in[9] << 8));
    const bool negative = (signExp & 0x8000) != 0;
    const int exp = signExp & 0x7FFF;
    double v;
    if (exp == 0x7FFF)
        v = (mantissa << 1) == 0 ? INFINITY : NAN;
    else if (mantissa == 0)
        v = 0;
    else
        v = std::ldexp(static_cast<double>(mantissa), exp - 16383 - 63);
    return negative ? -v : v;
}

// ---- binary form ----

class BinaryWriter {
public:
    explicit BinaryWriter(TStream* s) : s_(s) { }

    void Byte(unsigned char b) { s_->WriteBuffer(&b, 1); }
    void Bytes(const void* p, size_t n)
    {
        if (n)
            s_->WriteBuffer(p, static_cast<int>(n));
    }
    template <class T>
    void Little(T v)
    {
        unsigned char buf[sizeof(T)];
        for (size_t i = 0; i < sizeof(T); ++i)
            buf[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(v) >> (8 * i));
        Bytes(buf, sizeof(T));
    }
    void ShortStr(const std::string& s)
    {
        if (s.size() > 255)
            throw EWriteError("Name too long for a component stream: " + s.substr(0, 40));
        Byte(static_cast<unsigned char>(s.size()));
        Bytes(s.data(), s.size());
    }

    void Value(const TStreamValue& v)
    {
        switch (v.kind) {
        case TStreamValue::Integer:
            if (v.integer >= -128 && v.integer <= 127) {
                Byte(vaInt8);
                Little<std::int8_t>(static_cast<std::int8_t>(v.integer));
            } else if (v.integer >= -32768 && v.integer <= 32767) {
                Byte(vaInt16);
                Little<std::int16_t>(static_cast<std::int16_t>(v.integer));
            } else if (v.integer >= INT32_MIN && v.integer <= INT32_MAX) {
                Byte(vaInt32);
                Little<std::int32_t>(static_cast<std::int32_t>(v.integer));
            } else {
                Byte(vaInt64);
                Little<std::int64_t>(v.integer);
            }
            break;
        case TStreamValue::Float: {
            unsigned char ext[10];
            DoubleToExtended(v.number, ext);
            Byte(vaExtended);
            Bytes(ext, 10);
            break;
        }
        case TStreamValue::String: {
            const bool ascii =
                std::all_of(v.text.begin(), v.text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            if (ascii && v.text.size() <= 255) {
                Byte(vaString);
                ShortStr(v.text);
            } else {
                Byte(ascii ? vaLString : vaUTF8String);
                Little<std::int32_t>(static_cast<std::int32_t>(v.text.size()));
                Bytes(v.text.data(), v.text.size());
            }
            break;
        }
        case TStreamValue::Ident:
            if (v.text == "nil") {
                Byte(vaNil);
            } else {
                Byte(vaIdent);
                ShortStr(v.text);
            }
            break;
        case TStreamValue::Boolean:
            Byte(v.boolean ? vaTrue : vaFalse);
            break;
        case TStreamValue::Set:
            Byte(vaSet);
            for (const std::string& item : v.items)
                ShortStr(item);
            ShortStr({});
            break;
        }
    }

    void Object(const TStreamObject& o)
    {
        ShortStr(o.className);
        ShortStr(o.name);
        for (const TStreamProperty& p : o.properties) {
            ShortStr(p.name);
            Value(p.value);
        }
        Byte(vaNull);
        for (const TStreamObject& child : o.children)
            Object(child);
        Byte(vaNull);
    }

private:
    TStream* s_;
};

class BinaryReader {
public:
    explicit BinaryReader(TStream* s) : s_(s) { }

    unsigned char Byte()
    {
        unsigned char b = 0;
        s_->ReadBuffer(&b, 1);
        return b;
    }
    unsigned char PeekByte()
    {
        const unsigned char b = Byte();
        s_->Seek(-1, soFromCurrent);
        return b;
    }
    std::string Bytes(std::int64_t n)
    {
        if (n < 0 || n > s_->Size() - s_->Position())
            throw EReadError("Stream read error");
        std::string s(static_cast<size_t>(n), '\0');
        if (n)
            s_->ReadBuffer(s.data(), static_cast<int>(n));
        return s;
    }
    template <class T>
    T Little()
    {
        unsigned char buf[sizeof(T)];
        s_->ReadBuffer(buf, sizeof(T));
        std::uint64_t v = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            v |= static_cast<std::uint64_t>(buf[i]) << (8 * i);
        return static_cast<T>(v);
    }
    std::string ShortStr() { return Bytes(Byte()); }

    TStreamValue Value()
    {
        const unsigned char type = Byte();
        switch (type) {
        case vaInt8:
            return TStreamValue::Int(Little<std::int8_t>());
        case vaInt16:
            return TStreamValue::Int(Little<std::int16_t>());
        case vaInt32:
            return TStreamValue::Int(Little<std::int32_t>());
        case vaInt64:
            return TStreamValue::Int(Little<std::int64_t>());
        case vaExtended: {
            const std::string b = Bytes(10);
            return TStreamValue::Real(ExtendedToDouble(reinterpret_cast<const unsigned char*>(b.data())));
        }
        case vaSingle: {
            const std::uint32_t bits = Little<std::uint32_t>();
            float f;
            std::memcpy(&f, &bits, 4);
            return TStreamValue::Real(f);
        }
        case vaDouble:
        case vaDate: {
            const std::uint64_t bits = Little<std::uint64_t>();
            double d;
            std::memcpy(&d, &bits, 8);
            return TStreamValue::Real(d);
        }
        case vaCurrency:
            return TStreamValue::Real(static_cast<double>(Little<std::int64_t>()) / 10000.0);
        case vaString:
            return TStreamValue::Str(ShortStr());
        case vaLString:
        case vaUTF8String:
            return TStreamValue::Str(Bytes(Little<std::int32_t>()));
        case vaWString: {
            const std::int32_t n = Little<std::int32_t>();
            if (n < 0)
                throw EReadError("Stream read error");
            const std::string b = Bytes(static_cast<std::int64_t>(n) * 2);
            std::u16string w(static_cast<size_t>(n), u'\0');
            for (std::int32_t i = 0; i < n; ++i)
                w[i] = static_cast<char16_t>(static_cast<unsigned char>(b[2 * i]) |
                                             (static_cast<unsigned char>(b[2 * i + 1]) << 8));
            return TStreamValue::Str(plat::Utf16ToUtf8(w));
        }
        case vaIdent:
            return TStreamValue::Id(ShortStr());
        case vaNil:
            return TStreamValue::Id("nil");
        case vaNull:
            return TStreamValue::Id("Null");
        case vaFalse:
            return TStreamValue::Bool(false);
        case vaTrue:
            return TStreamValue::Bool(true);
        case vaSet: {
            std::vector<std::string> items;
            for (;;) {
                std::string item = ShortStr();
                if (item.empty())
                    break;
                items.push_back(std::move(item));
            }
            return TStreamValue::SetOf(std::move(items));
        }
        default:
            throw EReadError("Unsupported property value in component stream (type " + std::to_string(type) + ")");
        }
    }

    TStreamObject Object(int depth)
    {
        if (depth > kMaxDepth)
            throw EReadError("Component stream nested too deeply");
        // Flags of inherited and inline objects: kept out of our streams, skipped when present.
        unsigned char b = PeekByte();
        if ((b & 0xF0) == 0xF0) {
            Byte();
            if (b & 0x02) // child position follows
                Value();
        }
        TStreamObject o;
        o.className = ShortStr();
        o.name = ShortStr();
        while (PeekByte() != vaNull) {
            TStreamProperty p;
            p.name = ShortStr();
            p.value = Value();
            o.properties.push_back(std::move(p));
        }
        Byte();
        while (PeekByte() != vaNull)
            o.children.push_back(Object(depth + 1));
        Byte();
        return o;
    }

private:
    TStream* s_;
};

// ---- text form ----

// Decodes one UTF-8 sequence at s[i]; an invalid byte comes back as itself (negated), so the
// text form writes the raw byte rather than the stand-in code point the decoder gives it.
long DecodeUtf8(const std::string& s, size_t& i)
{
    const size_t start = i;
    const char32_t cp = plat::DecodeUtf8(s, i);
    const auto b0 = static_cast<unsigned char>(s[start]);
    if (i - start == 1 && b0 >= 0x80)
        return -static_cast<long>(b0);
    return static_cast<long>(cp);
}

// 'text' with quotes doubled; characters outside printable ASCII as #code (the Unicode code
// point), so the text form stays plain ASCII.
std::string QuoteText(const std::string& s)
{
    if (s.empty())
        return "''";
    std::string out;
    bool open = false;
    for (size_t i = 0; i < s.size();) {
        const long cp = DecodeUtf8(s, i);
        if (cp >= 0x20 && cp < 0x7F) {
            if (!open) {
                out += '\'';
                open = true;
            }
            if (cp == '\'')
                out += "''";
            else
                out += static_cast<char>(cp);
        } else {
            if (open) {
                out += '\'';
                open = false;
            }
            out += '#';
            out += std::to_string(cp < 0 ? -cp : cp);
        }
    }
    if (open)
        out += '\'';
    return out;
}

std::string FloatText(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17g", v);
    std::string s = buf;
    if (s.find_first_of(".eEn") == std::string::npos)
        s += ".0";
    return s;
}

std::string ValueText(const TStreamValue& v)
{
    switch (v.kind) {
    case TStreamValue::Integer:
        return std::to_string(v.integer);
    case TStreamValue::Float:
        return FloatText(v.number);
    case TStreamValue::String:
        return QuoteText(v.text);
    case TStreamValue::Ident:
        return v.text;
    case TStreamValue::Boolean:
        return v.boolean ? "True" : "False";
    case TStreamValue::Set: {
        std::string s = "[";
        for (size_t i = 0; i < v.items.size(); ++i) {
            if (i)
                s += ", ";
            s += v.items[i];
        }
        return s + "]";
    }
    }
    return {};
}

void ObjectText(const TStreamObject& o, int depth, std::string& out)
{
    const std::string indent(static_cast<size_t>(depth) * 2, ' ');
    out += indent + "object ";
    if (!o.name.empty())
        out += o.name + ": ";
    out += o.className + "\r\n";
    for (const TStreamProperty& p : o.properties)
        out += indent + "  " + p.name + " = " + ValueText(p.value) + "\r\n";
    for (const TStreamObject& child : o.children)
        ObjectText(child, depth + 1, out);
    out += indent + "end\r\n";
}

class TextParser {
public:
    explicit TextParser(std::string_view text) : t_(text) { }

    TStreamObject Parse()
    {
        TStreamObject o = Object(0);
        SkipBlanks();
        if (p_ < t_.size())
            Fail("Text after the end of the object");
        return o;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const
    {
        throw EParserError(what + " on line " + std::to_string(line_));
    }

    void SkipBlanks()
    {
        while (p_ < t_.size()) {
            const char c = t_[p_];
            if (c == '\n')
                ++line_;
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
                ++p_;
            else
                break;
        }
    }
    bool AtIdentStart()
    {
        SkipBlanks();
        return p_ < t_.size() && (std::isalpha(static_cast<unsigned char>(t_[p_])) || t_[p_] == '_');
    }
    std::string Ident()
    {
        if (!AtIdentStart())
            Fail("Identifier expected");
        const size_t start = p_;
        while (p_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[p_])) || t_[p_] == '_' || t_[p_] == '.'))
            ++p_;
        return std::string(t_.substr(start, p_ - start));
    }
    void Expect(char c)
    {
        SkipBlanks();
        if (p_ >= t_.size() || t_[p_] != c)
            Fail(std::string("'") + c + "' expected");
        ++p_;
    }
    bool Accept(char c)
    {
        SkipBlanks();
        if (p_ < t_.size() && t_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }

    TStreamObject Object(int depth)
    {
        if (depth > kMaxDepth)
            Fail("Objects nested too deeply");
        const std::string head = Ident();
        if (!SameName(head, "object") && !SameName(head, "inherited") && !SameName(head, "inline"))
            Fail("'object' expected");
        TStreamObject o;
        std::string first = Ident();
        if (Accept(':')) {
            o.name = first;
            o.className = Ident();
        } else {
            o.className = first;
        }
        if (Accept('[')) { // child position of inherited objects
            Value();
            Expect(']');
        }
        for (;;) {
            const std::string word = Ident();
            if (SameName(word, "end"))
                break;
            if (SameName(word, "object") || SameName(word, "inherited") || SameName(word, "inline")) {
                p_ -= word.size();
                o.children.push_back(Object(depth + 1));
                continue;
            }
            Expect('=');
            o.properties.push_back({word, Value()});
        }
        return o;
    }

    TStreamValue Value()
    {
        SkipBlanks();
        if (p_ >= t_.size())
            Fail("Property value expected");
        const char c = t_[p_];
        if (c == '\'' || c == '#')
            return TStreamValue::Str(StringValue());
        if (c == '-' || c == '+' || c == '$' || std::isdigit(static_cast<unsigned char>(c)))
            return Number();
        if (c == '[') {
            ++p_;
            std::vector<std::string> items;
            if (!Accept(']')) {
                do
                    items.push_back(Ident());
                while (Accept(','));
                Expect(']');
            }
            return TStreamValue::SetOf(std::move(items));
        }
        if (AtIdentStart()) {
            const std::string id = Ident();
            if (SameName(id, "True"))
                return TStreamValue::Bool(true);
            if (SameName(id, "False"))
                return TStreamValue::Bool(false);
            return TStreamValue::Id(id);
        }
        Fail("Unsupported property value");
    }

    TStreamValue Number()
    {
        const size_t start = p_;
        bool negative = false;
        if (t_[p_] == '-' || t_[p_] == '+')
            negative = t_[p_++] == '-';
        if (p_ < t_.size() && t_[p_] == '$') {
            ++p_;
            const size_t digits = p_;
            std::uint64_t v = 0;
            while (p_ < t_.size() && std::isxdigit(static_cast<unsigned char>(t_[p_]))) {
                v = v * 16 +
                    static_cast<std::uint64_t>(std::isdigit(static_cast<unsigned char>(t_[p_]))
                                                   ? t_[p_] - '0'
                                                   : std::tolower(static_cast<unsigned char>(t_[p_])) - 'a' + 10);
                ++p_;
            }
            if (p_ == digits || p_ - digits > 16)
                Fail("Invalid number");
            const auto sv = static_cast<std::int64_t>(v);
            return TStreamValue::Int(negative ? -sv : sv);
        }
        const size_t digits = p_;
        while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_])))
            ++p_;
        if (p_ == digits)
            Fail("Invalid number");
        bool isFloat = false;
        if (p_ < t_.size() && t_[p_] == '.') {
            isFloat = true;
            ++p_;
            while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_])))
                ++p_;
        }
        if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
            isFloat = true;
            ++p_;
            if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-'))
                ++p_;
            while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_])))
                ++p_;
        }
        const std::string text(t_.substr(start, p_ - start));
        if (isFloat) {
            if (p_ < t_.size() && std::strchr("sScCdD", t_[p_])) // single, currency and date marks
                ++p_;
            char* end = nullptr;
            const double d = std::strtod(text.c_str(), &end);
            if (!end || *end)
                Fail("Invalid number");
            return TStreamValue::Real(d);
        }
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        if (errno == ERANGE || !end || *end)
            Fail("Number out of range");
        return TStreamValue::Int(v);
    }

    // 'quoted' and #code pieces, joined by '+' across lines.
    std::string StringValue()
    {
        std::string out;
        for (;;) {
            SkipBlanks();
            bool any = false;
            while (p_ < t_.size() && (t_[p_] == '\'' || t_[p_] == '#')) {
                any = true;
                if (t_[p_] == '\'') {
                    ++p_;
                    for (;;) {
                        if (p_ >= t_.size() || t_[p_] == '\n' || t_[p_] == '\r')
                            Fail("Unterminated string");
                        if (t_[p_] == '\'') {
                            if (p_ + 1 < t_.size() && t_[p_ + 1] == '\'') {
                                out += '\'';
                                p_ += 2;
                                continue;
                            }
                            ++p_;
                            break;
                        }
                        out += t_[p_++];
                    }
                } else {
                    ++p_;
                    const size_t digits = p_;
                    long cp = 0;
                    while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_])) && p_ - digits < 8)
                        cp = cp * 10 + (t_[p_++] - '0');
                    if (p_ == digits || cp > 0x10FFFF)
                        Fail("Invalid character code");
                    plat::AppendUtf8(out, static_cast<char32_t>(cp));
                }
            }
            if (!any)
                Fail("String expected");
            const size_t save = p_;
            const int saveLine = line_;
            if (Accept('+')) {
                SkipBlanks();
                if (p_ < t_.size() && (t_[p_] == '\'' || t_[p_] == '#'))
                    continue;
            }
            p_ = save;
            line_ = saveLine;
            return out;
        }
    }

    std::string_view t_;
    size_t p_ = 0;
    int line_ = 1;
};

// ---- registry ----

struct Registry {
    std::mutex mutex;
    std::map<std::string, TComponentClass*> byName; // lower-case names
    std::map<std::type_index, TComponentClass*> byType;
    std::vector<std::unique_ptr<TComponentClass>> storage; // never freed: bases point into it
};

Registry& Classes()
{
    static Registry registry;
    return registry;
}

std::vector<TComponent*> DefaultChildren(TComponent* self, TComponent* root)
{
    std::vector<TComponent*> out;
    if (auto* w = dynamic_cast<QWidget*>(self)) {
        for (QObject* o : w->children()) {
            auto* c = dynamic_cast<TComponent*>(o);
            if (c && o->isWidgetType() && c->Owner() == root && !static_cast<QWidget*>(o)->isWindow())
                out.push_back(c);
        }
    }
    if (self == root)
        for (int i = 0; i < self->ComponentCount(); ++i) {
            TComponent* c = self->Components(i);
            if (!dynamic_cast<QWidget*>(c))
                out.push_back(c);
        }
    return out;
}

void DefaultInsertChild(TComponent* self, TComponent* child)
{
    auto* parent = dynamic_cast<QWidget*>(self);
    auto* w = dynamic_cast<QWidget*>(child);
    if (!parent || !w || w->parentWidget() == parent)
        return;
    const bool shown = ControlVisible(w);
    w->setParent(parent);
    if (shown && parent->isVisible())
        w->show();
}

struct NamedColor {
    const char* name;
    std::int32_t value;
};

const NamedColor kColors[] = {
    {"clBlack", clBlack},
    {"clMaroon", clMaroon},
    {"clGreen", clGreen},
    {"clOlive", clOlive},
    {"clNavy", clNavy},
    {"clPurple", clPurple},
    {"clTeal", clTeal},
    {"clGray", clGray},
    {"clSilver", clSilver},
    {"clRed", clRed},
    {"clLime", clLime},
    {"clYellow", clYellow},
    {"clBlue", clBlue},
    {"clFuchsia", clFuchsia},
    {"clAqua", clAqua},
    {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen},
    {"clSkyBlue", clSkyBlue},
    {"clCream", clCream},
    {"clMedGray", clMedGray},
    {"clNone", clNone},
    {"clDefault", clDefault},
    {"clScrollBar", clScrollBar},
    {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption},
    {"clInactiveCaption", clInactiveCaption},
    {"clMenu", clMenu},
    {"clWindow", clWindow},
    {"clWindowFrame", clWindowFrame},
    {"clMenuText", clMenuText},
    {"clWindowText", clWindowText},
    {"clCaptionText", clCaptionText},
    {"clActiveBorder", clActiveBorder},
    {"clInactiveBorder", clInactiveBorder},
    {"clAppWorkSpace", clAppWorkSpace},
    {"clHighlight", clHighlight},
    {"clHighlightText", clHighlightText},
    {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow},
    {"clGrayText", clGrayText},
    {"clBtnText", clBtnText},
    {"clInactiveCaptionText", clInactiveCaptionText},
    {"clBtnHighlight", clBtnHighlight},
    {"cl3DDkShadow", cl3DDkShadow},
    {"cl3DLight", cl3DLight},
    {"clInfoText", clInfoText},
    {"clInfoBk", clInfoBk},
    {"clHotLight", clHotLight},
    {"clGradientActiveCaption", clGradientActiveCaption},
    {"clGradientInactiveCaption", clGradientInactiveCaption},
    {"clMenuHighlight", clMenuHighlight},
    {"clMenuBar", clMenuBar},
};

} // namespace

// ---- object tree ----

const TStreamValue* TStreamObject::Find(const std::string& property) const
{
    for (const TStreamProperty& p : properties)
        if (SameName(p.name, property))
            return &p.value;
    return nullptr;
}

void WriteStreamObject(TStream* stream, const TStreamObject& object)
{
    BinaryWriter w(stream);
    w.Bytes("TPF0", 4);
    w.Object(object);
}

TStreamObject ReadStreamObject(TStream* stream)
{
    BinaryReader r(stream);
    if (r.Bytes(4) != "TPF0")
        throw EReadError("Invalid stream format");
    return r.Object(0);
}

std::string StreamObjectToText(const TStreamObject& object)
{
    std::string out;
    ObjectText(object, 0, out);
    return out;
}

TStreamObject StreamObjectFromText(std::string_view text)
{
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.remove_prefix(3);
    return TextParser(text).Parse();
}

void ObjectBinaryToText(TStream* input, TStream* output)
{
    const std::string text = StreamObjectToText(ReadStreamObject(input));
    output->WriteBuffer(text.data(), static_cast<int>(text.size()));
}

void ObjectTextToBinary(TStream* input, TStream* output)
{
    const std::int64_t n = input->Size() - input->Position();
    std::string text(static_cast<size_t>(std::max<std::int64_t>(n, 0)), '\0');
    if (n > 0)
        input->ReadBuffer(text.data(), static_cast<int>(n));
    WriteStreamObject(output, StreamObjectFromText(text));
}

// ---- methods ----

const TMethod* TPublishedMethods::MethodAddress(const std::string& name) const
{
    auto it = methods_.find(name);
    return it == methods_.end() ? nullptr : &it->second;
}

// ---- classes ----

const TPropertyInfo* TComponentClass::FindProperty(const std::string& propName) const
{
    for (const TComponentClass* c = this; c; c = c->parent)
        for (const TPropertyInfo& p : c->properties)
            if (SameName(p.name, propName))
                return &p;
    return nullptr;
}

bool TComponentClass::IsInstance(const TComponent* component) const
{
    if (!component)
        return false;
    const std::type_index t = typeid(*component);
    std::lock_guard<std::mutex> lock(Classes().mutex);
    auto it = Classes().byType.find(t);
    for (const TComponentClass* c = it == Classes().byType.end() ? nullptr : it->second; c; c = c->parent)
        if (c == this)
            return true;
    return false;
}

TComponentClass& RegisterComponentClassOfType(const std::string& name, std::type_index type,
                                              std::function<TComponent*(TComponent*)> create,
                                              const std::string& parentName)
{
    Registry& reg = Classes();
    std::lock_guard<std::mutex> lock(reg.mutex);
    TComponentClass* cls = nullptr;
    auto it = reg.byName.find(Lower(name));
    if (it != reg.byName.end()) {
        cls = it->second;
        reg.byType.erase(cls->type);
        *cls = TComponentClass{};
    } else {
        reg.storage.push_back(std::make_unique<TComponentClass>());
        cls = reg.storage.back().get();
    }
    cls->name = name;
    cls->type = type;
    cls->create = std::move(create);
    if (!parentName.empty()) {
        auto p = reg.byName.find(Lower(parentName));
        cls->parent = p == reg.byName.end() ? nullptr : p->second;
    }
    reg.byName[Lower(name)] = cls;
    reg.byType[type] = cls;
    return *cls;
}

void UnregisterComponentClass(const std::string& name)
{
    Registry& reg = Classes();
    std::lock_guard<std::mutex> lock(reg.mutex);
    auto it = reg.byName.find(Lower(name));
    if (it == reg.byName.end())
        return;
    auto t = reg.byType.find(it->second->type);
    if (t != reg.byType.end() && t->second == it->second)
        reg.byType.erase(t);
    reg.byName.erase(it);
}

const TComponentClass* FindComponentClass(const std::string& name)
{
    Registry& reg = Classes();
    std::lock_guard<std::mutex> lock(reg.mutex);
    auto it = reg.byName.find(Lower(name));
    return it == reg.byName.end() ? nullptr : it->second;
}

const TComponentClass* ComponentClassOf(const TComponent* component)
{
    if (!component)
        return nullptr;
    Registry& reg = Classes();
    std::lock_guard<std::mutex> lock(reg.mutex);
    auto it = reg.byType.find(typeid(*component));
    return it == reg.byType.end() ? nullptr : it->second;
}

// ---- property makers ----

namespace streamprops {

std::int64_t AsInteger(const TStreamValue& v)
{
    if (v.kind != TStreamValue::Integer)
        throw EReadError("Invalid property value");
    return v.integer;
}

bool AsBoolean(const TStreamValue& v)
{
    if (v.kind != TStreamValue::Boolean)
        throw EReadError("Invalid property value");
    return v.boolean;
}

std::string AsString(const TStreamValue& v)
{
    if (v.kind != TStreamValue::String)
        throw EReadError("Invalid property value");
    return v.text;
}

double AsFloat(const TStreamValue& v)
{
    if (v.kind == TStreamValue::Integer)
        return static_cast<double>(v.integer);
    if (v.kind != TStreamValue::Float)
        throw EReadError("Invalid property value");
    return v.number;
}

std::string AsIdent(const TStreamValue& v)
{
    if (v.kind != TStreamValue::Ident)
        throw EReadError("Invalid property value");
    return v.text;
}

TStreamValue ColorValue(std::int32_t color)
{
    for (const NamedColor& c : kColors)
        if (c.value == color)
            return TStreamValue::Id(c.name);
    return TStreamValue::Int(color);
}

std::int32_t ColorFromValue(const TStreamValue& v)
{
    if (v.kind == TStreamValue::Integer)
        return static_cast<std::int32_t>(v.integer);
    const std::string id = AsIdent(v);
    for (const NamedColor& c : kColors)
        if (SameName(id, c.name))
            return c.value;
    throw EReadError("Invalid property value");
}

void AddControlProperties(TComponentClass& cls)
{
    using W = QWidget;
    cls.properties.push_back(Integer<W>(
        "Left", [](W* w) { return w->x(); }, [](W* w, std::int64_t v) { w->move(static_cast<int>(v), w->y()); }));
    cls.properties.push_back(Integer<W>(
        "Top", [](W* w) { return w->y(); }, [](W* w, std::int64_t v) { w->move(w->x(), static_cast<int>(v)); }));
    cls.properties.push_back(Integer<W>(
        "Width", [](W* w) { return w->width(); },
        [](W* w, std::int64_t v) { w->resize(static_cast<int>(v), w->height()); }));
    cls.properties.push_back(Integer<W>(
        "Height", [](W* w) { return w->height(); },
        [](W* w, std::int64_t v) { w->resize(w->width(), static_cast<int>(v)); }));
    cls.properties.push_back(Enumeration<W>(
        "Align", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"},
        [](W* w) { return static_cast<int>(ControlAlign(w)); },
        [](W* w, int v) { SetControlAlign(w, static_cast<TAlign>(v)); }, alNone));
    cls.properties.push_back(Boolean<W>(
        "Visible", [](W* w) { return ControlVisible(w); }, [](W* w, bool v) { w->setVisible(v); }, true));
    cls.properties.push_back(Boolean<W>(
        "Enabled", [](W* w) { return w->isEnabled(); }, [](W* w, bool v) { w->setEnabled(v); }, true));
    cls.properties.push_back(Integer<TComponent>(
        "Tag", [](TComponent* c) { return static_cast<std::int64_t>(c->Tag()); },
        [](TComponent* c, std::int64_t v) { c->SetTag(static_cast<std::intptr_t>(v)); }, 0));
}

} // namespace streamprops

// ---- reader ----

void TReader::Error(const std::string& message)
{
    bool handled = false;
    if (OnError)
        OnError(this, message, handled);
    if (!handled)
        throw EReadError(message);
}

const TComponentClass* TReader::ResolveClass(const std::string& className)
{
    const TComponentClass* cls = FindComponentClass(className);
    if (OnFindComponentClass)
        OnFindComponentClass(this, className, cls);
    // Whatever the owner answers, only a registered class is created.
    if (cls && FindComponentClass(cls->name) != cls)
        cls = nullptr;
    return cls;
}

TComponent* TReader::ReadRootComponent(const TStreamObject& object, TComponent* instance, TComponent* owner,
                                       TComponent* methodRoot)
{
    fixups_.clear();
    read_.clear();
    methodRoot_ = methodRoot;
    const TComponentClass* cls = ResolveClass(object.className);
    if (!cls)
        throw EClassNotFound("Class " + object.className + " not found");
    if (instance && !cls->IsInstance(instance))
        throw EReadError("Stream holds a " + object.className + ", not the component it is read into");
    if (!instance) {
        if (OnCreateComponent)
            OnCreateComponent(this, cls, instance);
        if (!instance && cls->create)
            instance = cls->create(nullptr);
        if (!instance)
            throw EReadError("Cannot create a " + object.className);
    }
    root_ = instance;
    owner_ = owner ? owner : instance;
    std::string name = object.name;
    if (OnSetName)
        OnSetName(this, instance, name);
    if (!name.empty())
        instance->SetName(name);
    {
        std::optional<TAlignSuspender> suspend;
        if (auto* w = dynamic_cast<QWidget*>(instance))
            suspend.emplace(w);
        read_.emplace_back(instance, cls);
        ReadProperties(object, cls, instance);
        ReadChildren(object, cls, instance);
    }
    ResolveReferences();
    for (auto& [component, componentClass] : read_)
        for (const TComponentClass* c = componentClass; c; c = c->parent)
            if (c->loaded) {
                c->loaded(component);
                break;
            }
    read_.clear();
    return instance;
}

void TReader::ReadProperties(const TStreamObject& object, const TComponentClass* cls, TComponent* component)
{
    for (const TStreamProperty& prop : object.properties) {
        const std::string where = "Error reading " + component->Name() + "." + prop.name + ": ";
        const TPropertyInfo* info = cls->FindProperty(prop.name);
        if (!info) {
            Error(where + "Property " + prop.name + " does not exist");
            continue;
        }
        switch (info->kind) {
        case pkValue:
            try {
                info->set(component, prop.value);
            } catch (const Exception& e) {
                Error(where + e.Message());
            }
            break;
        case pkEvent: {
            if (prop.value.kind != TStreamValue::Ident) {
                Error(where + "Invalid property value");
                break;
            }
            const std::string& methodName = prop.value.text;
            TMethod address;
            bool error = true;
            TComponent* lookup = methodRoot_ ? methodRoot_ : root_;
            if (auto* published = dynamic_cast<TPublishedMethods*>(lookup))
                if (const TMethod* m = published->MethodAddress(methodName.substr(0, 255))) {
                    address = *m;
                    error = false;
                }
            if (error && OnFindMethod)
                OnFindMethod(this, methodName, address, error);
            if (error || !address) {
                Error(where + "Method " + methodName + " not found");
                break;
            }
            if (address.name.empty())
                address.name = methodName;
            if (!info->bind(component, address))
                Error(where + "Method " + methodName + " does not fit the event");
            break;
        }
        case pkReference:
            if (prop.value.kind != TStreamValue::Ident) {
                Error(where + "Invalid property value");
                break;
            }
            fixups_.push_back({component, info, prop.value.text});
            break;
        }
    }
}

void TReader::ReadChildren(const TStreamObject& object, const TComponentClass*, TComponent* component)
{
    // The nesting is counted per reader, not in thread storage: this code is linked into
    // libraries that are unloaded, and the leak checker cannot walk the thread storage of an
    // unloaded library at exit.
    if (depth_ > kMaxDepth)
        throw EReadError("Components nested too deeply");
    struct DepthGuard {
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
        int& depth;
    } guard(depth_);
    TComponent* savedParent = parent_;
    parent_ = component;
    const TComponentClass* parentClass = ComponentClassOf(component);
    for (const TStreamObject& childObject : object.children) {
        const TComponentClass* cls = ResolveClass(childObject.className);
        if (!cls) {
            Error("Class " + childObject.className + " not found");
            continue; // handled: the object and what it nests are skipped
        }
        TComponent* child = nullptr;
        if (OnCreateComponent)
            OnCreateComponent(this, cls, child);
        if (!child && cls->create)
            child = cls->create(owner_);
        if (!child) {
            Error("Cannot create a " + childObject.className);
            continue;
        }
        std::string name = childObject.name;
        if (OnSetName)
            OnSetName(this, child, name);
        if (!name.empty() && owner_) {
            for (int i = 0; i < owner_->ComponentCount(); ++i) {
                TComponent* other = owner_->Components(i);
                if (other != child && SameName(other->Name(), name)) {
                    child->Free();
                    child = nullptr;
                    break;
                }
            }
            if (!child) {
                Error("A component named " + name + " already exists");
                continue;
            }
        }
        child->SetName(name);
        std::function<void(TComponent*, TComponent*)> insert;
        for (const TComponentClass* c = parentClass; c && !insert; c = c->parent)
            insert = c->insertChild;
        if (insert)
            insert(component, child);
        else
            DefaultInsertChild(component, child);
        std::optional<TAlignSuspender> suspend;
        if (auto* w = dynamic_cast<QWidget*>(child))
            suspend.emplace(w);
        read_.emplace_back(child, cls);
        ReadProperties(childObject, cls, child);
        ReadChildren(childObject, cls, child);
    }
    parent_ = savedParent;
}

void TReader::ResolveReferences()
{
    auto findIn = [](TComponent* owner, const std::string& name) -> TComponent* {
        if (!owner)
            return nullptr;
        if (SameName(owner->Name(), name))
            return owner;
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (SameName(owner->Components(i)->Name(), name))
                return owner->Components(i);
        return nullptr;
    };
    for (Fixup& f : fixups_) {
        std::string name = f.name;
        if (OnReferenceName)
            OnReferenceName(this, name);
        if (SameName(name, "nil")) {
            f.property->setReference(f.component, nullptr);
            continue;
        }
        TComponent* target = findIn(owner_, name);
        if (!target)
            target = findIn(methodRoot_, name);
        if (!target)
            target = findIn(root_, name);
        // An unknown name leaves the property as it was.
        if (target)
            f.property->setReference(f.component, target);
    }
    fixups_.clear();
}

// ---- writer ----

TStreamObject WriteComponentTree(TComponent* component, TComponent* root)
{
    const TComponentClass* cls = ComponentClassOf(component);
    if (!cls)
        throw EWriteError("The class of " + component->Name() + " is not registered for component streams");
    TStreamObject o;
    o.className = cls->name;
    o.name = component->Name();
    std::vector<const TComponentClass*> chain;
    for (const TComponentClass* c = cls; c; c = c->parent)
        chain.insert(chain.begin(), c);
    for (const TComponentClass* c : chain)
        for (const TPropertyInfo& p : c->properties) {
            switch (p.kind) {
            case pkValue:
                if (auto v = p.get(component))
                    o.properties.push_back({p.name, std::move(*v)});
                break;
            case pkEvent: {
                const std::string name = p.getMethodName(component);
                if (!name.empty())
                    o.properties.push_back({p.name, TStreamValue::Id(name)});
                break;
            }
            case pkReference:
                if (TComponent* target = p.getReference(component); target && !target->Name().empty())
                    o.properties.push_back({p.name, TStreamValue::Id(target->Name())});
                break;
            }
        }
    std::function<std::vector<TComponent*>(TComponent*, TComponent*)> children;
    for (const TComponentClass* c = cls; c && !children; c = c->parent)
        children = c->getChildren;
    for (TComponent* child : children ? children(component, root) : DefaultChildren(component, root))
        o.children.push_back(WriteComponentTree(child, root));
    return o;
}
