/*
 * Composes request texts made of "tag=value;" pairs in a buffer the caller owns, and holds the
 * small conversions used around sending them. The body and condition builders write through one
 * bounded writer, which keeps the write position, so pairs appear in the order of the calls and an
 * overlong text is cut instead of overrunning. A request body opens with tags 1 and 2, and the
 * function number then decides which account, report or packed values follow. The checksum, market
 * letter and thread name routines stand apart from the writer.
 */
#include "order/brokerlink/requestbody.h"

#include "common/records/orderrecords.h"

#include <pthread.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// Appends to a bounded body; what does not fit is cut, the text stays terminated.
class BodyWriter {
public:
    // Terminates the buffer at once, so a body to which nothing is added reads as an empty string.
    BodyWriter(char* out, std::size_t size) : out_(out), size_(size)
    {
        if (out_ && size_)
            out_[0] = '\0';
    }

    void Add(const char* format, ...) __attribute__((format(printf, 2, 3)))
    {
        // Stops when only the terminator's byte is left; a size of 0 stops here too, so size_ -
        // used_ below never wraps.
        if (!out_ || used_ + 1 >= size_)
            return;
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(out_ + used_, size_ - used_, format, args);
        va_end(args);
        // vsnprintf returns the length it wanted, not what it wrote. With size 8 and a 9-character
        // text it returns 9, so used_ is held at 7, on the terminator, and later calls add
        // nothing.
        if (n > 0)
            used_ = used_ + static_cast<std::size_t>(n) < size_ ? used_ + n : size_ - 1;
    }

    // A fixed-width record text: up to its first NUL or its whole width.
    template <std::size_t N>
    void Field(int tag, const char (&field)[N])
    {
        // The precision bounds the read, because a field filled to its whole width has no NUL.
        Add("%d=%.*s;", tag, static_cast<int>(strnlen(field, N)), field);
    }

    void Char(int tag, char c)
    {
        // A NUL sent through %c would end the string there and hide all later pairs, so it becomes
        // an empty value.
        if (c)
            Add("%d=%c;", tag, c);
        else
            Add("%d=;", tag);
    }

    char* Result() const { return out_; }

private:
    char* out_;
    std::size_t size_;
    std::size_t used_ = 0;
};

void AccountKey(BodyWriter& w, const records::AccountRecord* a)
{
    if (!a)
        return;
    w.Field(4, a->BranchCode);
    w.Field(5, a->AccountNo);
    w.Char(48, a->AccountType);
}

const char* Safe(const char* text)
{
    return text ? text : "";
}

} // namespace

char* BuildRequestBody(int function, const records::AccountRecord* account, const records::EntrustRecord* report,
                       std::int32_t packed, const char* text, char* out, std::size_t size, bool riskPart)
{
    BodyWriter w(out, size);
    w.Add("%d=%d%s%d=%d%s", 1, 2, ";", 2, function, ";");
    // Split as unsigned so that the shift brings in no sign bits: 0xFFFF0001 gives exchange 1 and
    // sub-exchange 0xFFFF, for which functions 4 and 5 leave out tag 52.
    const unsigned exchange = static_cast<std::uint32_t>(packed) & 0xFFFFu;
    const unsigned subExchange = (static_cast<std::uint32_t>(packed) >> 16) & 0xFFFFu;
    switch (function) {
    case 3:
    case 6:
    case 34:
        if (account) {
            AccountKey(w, account);
            w.Field(28, account->UserId);
            w.Char(67, account->QueryLetter);
            w.Add("187=%d;", account->QueryLetter == 'Y' ? 1 : 0);
        }
        if (function == 3 && text)
            w.Add("79=%s;", text);
        break;
    case 4:
        w.Add("51=%u;", exchange);
        if (subExchange != 0xFFFFu)
            w.Add("52=%u;", subExchange);
        w.Add("58=%s;123=GZ;", Safe(text));
        break;
    case 5:
        w.Add("51=%u;", exchange);
        if (subExchange != 0xFFFFu)
            w.Add("52=%u;", subExchange);
        // Tag 21 takes at most the first 8 bytes of the text and tag 62 all of it: "ABCDEFGHIJ"
        // gives "21=ABCDEFGH;62=ABCDEFGHIJ;".
        w.Add("123=GZ;21=%.8s;62=%s;", Safe(text), Safe(text));
        if (riskPart)
            w.Add("500=1;");
        break;
    case 8:
    case 20:
        if (account) {
            AccountKey(w, account);
            w.Char(67, account->QueryLetter);
        }
        if (packed)
            w.Add("14=1;");
        break;
    case 10:
    case 14:
    case 25:
    case 26:
    case 28:
        w.Add("62=%s;", Safe(text));
        break;
    case 18:
        // The whole of packed is compared: 0x0000FFFF is not -1 and goes to the other branch with
        // "51=65535;".
        if (packed == -1)
            w.Add("500=1;62=%s;", Safe(text));
        else
            w.Add("500=4;62=%s;51=%u;", Safe(text), exchange);
        break;
    case 19:
    case 21:
        if (report) {
            w.Field(4, report->BranchCode);
            w.Field(5, report->AccountNo);
            w.Char(48, report->AccountType);
            w.Char(12, report->ProductClass);
            w.Add("19=%d;", static_cast<int>(report->OrderDate));
            w.Field(9, report->OrderNo);
            w.Field(104, report->TransactionNo);
        }
        break;
    case 27:
        w.Add("51=%u;52=%u;62=%s;", exchange, subExchange, Safe(text));
        break;
    case 41:
        if (account) {
            AccountKey(w, account);
            w.Field(28, account->UserId);
        }
        // The text goes in as it is, so the caller supplies complete pairs with their semicolons;
        // as an argument of "%s", its percent signs stay literal.
        if (text)
            w.Add("%s", text);
        break;
    // Other functions send just the two leading pairs.
    default:
        break;
    }
    return w.Result();
}

char* BuildLogoutBody(const records::AccountRecord* account, char* out, std::size_t size)
{
    BodyWriter w(out, size);
    w.Add("%d=%d%s%d=%d%s", 1, 9, ";", 2, 11, ";");
    AccountKey(w, account);
    return w.Result();
}

void EnvelopeChecksumInto(const char* data, std::size_t length, char out[4])
{
    // Only the sum modulo 256 counts, so 16 byte lanes may wrap as they add up; the lanes are
    // summed at the end.
    typedef unsigned char Lanes __attribute__((vector_size(16)));
    Lanes lanes[4] = {};
    std::size_t i = 0;
    // 100 bytes take one round here, two rounds of 16 below and 4 single bytes at the end.
    for (; i + 64 <= length; i += 64)
        for (int k = 0; k < 4; ++k) {
            Lanes v;
            // Copied through memcpy because data may have any alignment.
            std::memcpy(&v, data + i + 16 * k, sizeof v);
            lanes[k] += v;
        }
    for (; i + 16 <= length; i += 16) {
        Lanes v;
        std::memcpy(&v, data + i, sizeof v);
        lanes[0] += v;
    }
    const Lanes all = lanes[0] + lanes[1] + lanes[2] + lanes[3];
    unsigned sum = 0;
    for (int k = 0; k < 16; ++k)
        sum += all[k];
    for (; i < length; ++i)
        sum += static_cast<unsigned char>(data[i]);
    // At most 255 remains, so three digits always suffice: "AAAA" sums to 260, leaves 4 and gives
    // "004".
    sum &= 0xFFu;
    out[0] = static_cast<char>('0' + sum / 100);
    out[1] = static_cast<char>('0' + sum / 10 % 10);
    out[2] = static_cast<char>('0' + sum % 10);
    out[3] = '\0';
}

const char* EnvelopeChecksum(const char* data, std::size_t length)
{
    static char buffer[4];
    EnvelopeChecksumInto(data, length, buffer);
    return buffer;
}

// The number belongs to the argument's place, not to a running count: without the second text the
// result is "*1#a*3#c".
char* BuildConditionText(const char* first, const char* second, const char* third, char* out, std::size_t size)
{
    BodyWriter w(out, size);
    if (first && *first)
        w.Add("*1#%s", first);
    if (second && *second)
        w.Add("*2#%s", second);
    if (third && *third)
        w.Add("*3#%s", third);
    return w.Result();
}

char* MarkContractCode(char* code)
{
    // The length test keeps the write off the terminator: "TXO12" becomes "TXP12", while "TX" and
    // null come back unchanged.
    if (code && std::strlen(code) > 2)
        code[2] = 'P';
    return code;
}

namespace {
struct KindLetter {
    int kind;
    char letter;
};
// Each kind and each letter occurs once, which makes the two look-ups below inverse; a new row
// must keep that and must not use 0, their answer for not found.
constexpr KindLetter kKindLetters[] = {{1, 'C'}, {2, 'F'}, {3, 'D'}, {7, 'T'}, {8, 'O'}, {13, 'L'}, {16, 'S'}};
} // namespace

char MarketKindLetter(int kind)
{
    for (const KindLetter& k : kKindLetters)
        if (k.kind == kind)
            return k.letter;
    return 0;
}

int LetterMarketKind(char letter)
{
    for (const KindLetter& k : kKindLetters)
        if (k.letter == letter)
            return k.kind;
    return 0;
}

void NameWorkerThread(const char* name)
{
    // Linux takes at most 16 bytes with the terminator and refuses a longer name outright, so it
    // is cut first.
    char shortName[16] = {};
    std::snprintf(shortName, sizeof shortName, "%s", name ? name : "");
    pthread_setname_np(pthread_self(), shortName);
}
