/*
 * Packs a byte stream into Huffman-coded blocks of literals and back-references, and unpacks such
 * data again. Packing reads the source into memory, Compressor finds matches through hash chains
 * and queues items, and SendBlock turns each queue into code tables and coded items that BitWriter
 * appends to one string. Unpacking checks the length prefix, then Expander fills three Decoders
 * from each block head and replays the items through a window. Both halves depend on one order
 * within a block: item count, pre-code, character lengths, position lengths, items. Corrupt input
 * throws ECorruptFile, perhaps after some output was written.
 */
#include "common/codecs/lha.h"

#include "platform/core/streams.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <queue>
#include <string>
#include <vector>

namespace {

constexpr int kDicBits = 13;
constexpr int kDicSize = 1 << kDicBits; // 8 KB window
constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3; // shortest match worth coding
// Codes 0 to 255 are literals and 256 to 509 are match lengths 3 to 256, so a length of 10 becomes
// code 263.
constexpr int kNC = 256 + kMaxMatch - kThreshold + 1; // 510 character codes
// A position symbol is the bit width of distance - 1, which runs from 0 to 13.
constexpr int kNP = kDicBits + 1; // 14 position codes
// Pre-codes 0 to 2 stand for runs of zero lengths; 3 to 18 stand for code lengths 1 to 16.
constexpr int kNT = 16 + 3; // 19 pre-codes
// Widths of the table count fields. A count can equal its alphabet size, so each width must hold
// that number itself: 510 in 9 bits, 14 in 4, 19 in 5.
constexpr int kCBits = 9;
constexpr int kPBits = 4;
constexpr int kTBits = 5;
constexpr int kMaxCodeLength = 16;
constexpr int kMaxBlockItems = 0xFFFF;

const char kCorruptText[] = "Compressed file is corrupt";

[[noreturn]] void Corrupt()
{
    throw ECorruptFile(kCorruptText);
}

// ---------------------------------------------------------------- Huffman codes (writer)

// Code lengths and canonical codes for one alphabet. With fewer than two symbols in use the
// block names the one symbol (or 0) instead of sending lengths.
struct CodeSet {
    // A length of 0 marks a symbol without a code.
    std::vector<std::uint8_t> len;
    std::vector<std::uint16_t> code;
    bool single = false;
    int symbol = 0;
};

// Builds a Huffman tree, keeps just the number of leaves at each depth, and assigns canonical
// codes from those. Nodes 0 to n - 1 are the symbols, and merged nodes are numbered from n up.
CodeSet BuildCodes(const std::vector<std::uint32_t>& freq)
{
    const int n = static_cast<int>(freq.size());
    CodeSet set;
    set.len.assign(n, 0);
    set.code.assign(n, 0);

    std::vector<std::uint64_t> weight(freq.begin(), freq.end());
    weight.resize(2 * n);
    std::vector<int> left(2 * n), right(2 * n);
    // Ties break on the node number so the output never depends on the library's heap.
    auto greater = [&](int a, int b) { return weight[a] != weight[b] ? weight[a] > weight[b] : a > b; };
    std::priority_queue<int, std::vector<int>, decltype(greater)> heap(greater);
    for (int i = 0; i < n; ++i)
        if (freq[i])
            heap.push(i);
    if (heap.size() < 2) {
        // len and code stay all zero here, so PutCode later writes no bits for the symbol.
        set.single = true;
        set.symbol = heap.empty() ? 0 : heap.top();
        return set;
    }

    // Leaves in the order they leave the heap, rarest first: the longest codes go to them.
    std::vector<int> order;
    int next = n;
    while (heap.size() > 1) {
        const int a = heap.top();
        heap.pop();
        const int b = heap.top();
        heap.pop();
        for (int x : {a, b})
            if (x < n)
                order.push_back(x);
        // The weight has to be set before the push, because the heap compares nodes through it.
        weight[next] = weight[a] + weight[b];
        left[next] = a;
        right[next] = b;
        heap.push(next++);
    }
    const int root = heap.top();

    // Depth of every leaf; anything deeper than 16 counts as 16 and is repaired below.
    std::array<int, kMaxCodeLength + 1> count{};
    std::vector<std::pair<int, int>> stack{{root, 0}};
    while (!stack.empty()) {
        const auto [node, depth] = stack.back();
        stack.pop_back();
        if (node < n) {
            ++count[std::min(depth, kMaxCodeLength)];
        } else {
            stack.push_back({left[node], depth + 1});
            stack.push_back({right[node], depth + 1});
        }
    }
    // Each code of length i takes 2^(16 - i) of 65,536 shares, and a complete code takes exactly
    // all of them. Counting deeper leaves as 16 makes the sum too large.
    std::uint32_t kraft = 0;
    for (int i = 1; i <= kMaxCodeLength; ++i)
        kraft += static_cast<std::uint32_t>(count[i]) << (kMaxCodeLength - i);
    // Each pass drops one 16-bit code and splits the longest shorter code into two that are one
    // bit longer. The split leaves the sum alone and the drop lowers it by 1, while the number of
    // leaves stays the same (-1 - 1 + 2).
    while (kraft != (1u << kMaxCodeLength)) {
        --count[kMaxCodeLength];
        for (int i = kMaxCodeLength - 1; i > 0; --i) {
            if (count[i]) {
                --count[i];
                count[i + 1] += 2;
                break;
            }
        }
        --kraft;
    }
    std::size_t at = 0;
    for (int length = kMaxCodeLength; length > 0; --length)
        for (int k = 0; k < count[length]; ++k)
            set.len[order[at++]] = static_cast<std::uint8_t>(length);

    // First code of each length. With one code of length 1 and two of length 2, start[1] is 0 and
    // start[2] is (0 + 1) << 1 = 2, giving 0, 10 and 11.
    std::array<std::uint32_t, kMaxCodeLength + 2> start{};
    for (int i = 1; i <= kMaxCodeLength; ++i)
        start[i + 1] = (start[i] + count[i]) << 1;
    // Within a length, codes rise with the symbol number. Decoder::Build numbers them the same
    // way, which is why sending the lengths is enough.
    for (int s = 0; s < n; ++s)
        if (set.len[s])
            set.code[s] = static_cast<std::uint16_t>(start[set.len[s]]++);
    return set;
}

// ---------------------------------------------------------------- bit writer

class BitWriter {
public:
    explicit BitWriter(std::string& out) : out_(out) { }

    // Packs bits most significant first: Put(3, 5) and then Put(5, 1) give the byte 10100001.
    // Fewer than 8 bits wait between calls, so the 16 bits that callers pass at most fit the
    // 32-bit accumulator.
    void Put(int bits, std::uint32_t value)
    {
        if (bits == 0)
            return;
        acc_ = (acc_ << bits) | (value & ((1u << bits) - 1));
        pending_ += bits;
        while (pending_ >= 8) {
            pending_ -= 8;
            out_.push_back(static_cast<char>(acc_ >> pending_));
        }
        acc_ &= (1u << pending_) - 1;
    }

    // Fills the last byte with zero bits on the low side: pending bits 101 become 10100000.
    void Flush()
    {
        if (pending_)
            out_.push_back(static_cast<char>(acc_ << (8 - pending_)));
        acc_ = 0;
        pending_ = 0;
    }

private:
    std::string& out_;
    std::uint32_t acc_ = 0;
    int pending_ = 0;
};

// ---------------------------------------------------------------- compressor

class Compressor {
public:
    // Keeps references to data and out, so both must outlive the object.
    Compressor(const std::string& data, std::string& out) : data_(data), bits_(out)
    {
        cfreq_.assign(kNC, 0);
        pfreq_.assign(kNP, 0);
        head_.assign(kHashSize, 0);
        prev_.assign(kDicSize, 0);
    }

    // At the top of the loop cur is the match at pos, and positions up to pos are in the hash
    // chains. Find comes before Insert for the same position, or a position would find itself at
    // distance 0.
    void Run()
    {
        const std::size_t n = data_.size();
        std::size_t pos = 0;
        Match cur;
        if (n) {
            cur = Find(pos);
            Insert(pos);
        }
        while (pos < n) {
            Match next;
            if (pos + 1 < n) {
                next = Find(pos + 1);
                Insert(pos + 1);
            }
            // Lazy matching: a longer match one byte on wins over the one here.
            if (cur.length >= kThreshold && next.length <= cur.length) {
                Output(static_cast<int>(cur.length) + 256 - kThreshold, static_cast<int>(cur.distance - 1));
                // pos and pos + 1 are inserted already. A match of 5 at position 10 adds 12, 13
                // and 14, and the scan goes on at 15.
                for (std::size_t q = pos + 2; q < pos + cur.length; ++q)
                    Insert(q);
                pos += cur.length;
                cur = Match{};
                if (pos < n) {
                    cur = Find(pos);
                    Insert(pos);
                }
            } else {
                // With no match here, or a longer one at the next byte, this byte goes out as a
                // literal and the match found for pos + 1 is carried over.
                Output(static_cast<unsigned char>(data_[pos]), 0);
                ++pos;
                cur = next;
            }
        }
        SendBlock();
        // These zero bits follow the last item; Expander stops at its byte count and does not
        // decode them.
        bits_.Put(7, 0);
        bits_.Flush();
    }

private:
    static constexpr int kHashBits = 15;
    static constexpr int kHashSize = 1 << kHashBits;
    // Caps the candidates tried per position, so long runs of similar data don't make the search
    // crawl.
    static constexpr int kMaxChain = 512;
    // Coded items of a block, sized as a 16 KB item buffer: a flag byte per eight items, one
    // byte a literal, three a match. A block ends when a new group would start past this.
    static constexpr std::size_t kBlockBytes = 16384 - 3 * 8;

    // Length 0 means no match; Find returns either that or a length of at least 3.
    struct Match {
        std::size_t length = 0;
        std::size_t distance = 0;
    };
    // position holds distance - 1, at most 8191, and is 0 for a literal.
    struct Item {
        std::uint16_t code;
        std::uint16_t position;
    };

    // Reads three bytes, so the caller must check that pos + 3 stays within the data. Different
    // triples may share a hash; Find compares the real bytes.
    unsigned Hash(std::size_t pos) const
    {
        const auto* p = reinterpret_cast<const unsigned char*>(data_.data()) + pos;
        return ((unsigned(p[0]) << 10) ^ (unsigned(p[1]) << 5) ^ p[2]) & (kHashSize - 1);
    }

    // Chains hold position + 1, so 0 ends a chain.
    void Insert(std::size_t pos)
    {
        if (pos + kThreshold > data_.size())
            return;
        const unsigned h = Hash(pos);
        // prev_ is a ring indexed by the low 13 bits of the position, so each insert overwrites
        // the link of the position 8192 bytes earlier.
        prev_[pos & (kDicSize - 1)] = head_[h];
        head_[h] = static_cast<std::uint32_t>(pos + 1);
    }

    Match Find(std::size_t pos) const
    {
        Match best;
        const std::size_t n = data_.size();
        if (pos + kThreshold > n)
            return best;
        const std::size_t limit = std::min<std::size_t>(kMaxMatch, n - pos);
        const char* here = data_.data() + pos;
        std::uint32_t link = head_[Hash(pos)];
        for (int chain = 0; link && chain < kMaxChain; ++chain) {
            const std::size_t cand = link - 1;
            // Chains run from newest to oldest, so the first candidate out of range ends the
            // search. A distance of exactly 8192 is still valid: that candidate's slot is reused
            // only when pos itself is inserted, after this search.
            if (pos - cand > static_cast<std::size_t>(kDicSize))
                break;
            const char* there = data_.data() + cand;
            // A candidate can beat the best match only if it also agrees at index best.length, so
            // this one byte rejects most losers early. The index stays below limit, because a
            // match that reaches limit ends the loop.
            if (there[best.length] == here[best.length] || best.length == 0) {
                std::size_t len = 0;
                // The match may run past pos into the bytes being coded: a long run of one byte
                // becomes a match at distance 1. Expander copies byte by byte to reproduce this.
                while (len < limit && there[len] == here[len])
                    ++len;
                // Strictly longer, so that on a tie the nearest candidate stays, which never needs
                // more distance bits.
                if (len > best.length) {
                    best.length = len;
                    best.distance = pos - cand;
                    if (len == limit)
                        break;
                }
            }
            link = prev_[cand & (kDicSize - 1)];
        }
        if (best.length < kThreshold)
            best = Match{};
        return best;
    }

    // Returns the bit width of position: 0 gives 0, 1 gives 1, 4 to 7 give 3 and 8191 gives 13.
    static int PositionSymbol(int position)
    {
        int k = 0;
        while (position) {
            ++k;
            position >>= 1;
        }
        return k;
    }

    void Output(int code, int position)
    {
        // Blocks are cut only between groups of eight. A group adds at most 1 + 8 * 3 = 25 bytes,
        // so used_ never passes 16,384 and the item count fits its 16-bit field. SendBlock clears
        // the counts, so it must run before the new item is counted.
        if (items_.size() % 8 == 0) {
            if (used_ >= kBlockBytes)
                SendBlock();
            ++used_;
        }
        used_ += code < 256 ? 1 : 3;
        items_.push_back({static_cast<std::uint16_t>(code), static_cast<std::uint16_t>(position)});
        ++cfreq_[code];
        if (code >= 256)
            ++pfreq_[PositionSymbol(position)];
    }

    void PutCode(const CodeSet& set, int symbol) { bits_.Put(set.len[symbol], set.code[symbol]); }

    // Lengths of the pre-code or the position code: 3 bits each, 7 and up as unary
    // continuation; after the third pre-code length, a 2-bit count of zero lengths.
    void WriteSmallLengths(const CodeSet& set, int countBits, int special)
    {
        // Trailing zero lengths are not sent; the reader starts from an all-zero table.
        int n = static_cast<int>(set.len.size());
        while (n > 0 && set.len[n - 1] == 0)
            --n;
        bits_.Put(countBits, n);
        int i = 0;
        while (i < n) {
            const int k = set.len[i++];
            // From 7 up, k - 3 bits are written: ones closed by a zero. 7 is 1110 and 9 is 111110,
            // which the reader takes as 111 and then one more for each further 1.
            if (k <= 6)
                bits_.Put(3, k);
            else
                bits_.Put(k - 3, (1u << (k - 3)) - 2);
            // Skips up to three zero lengths, so i ends between 3 and 6 and the count fits two
            // bits. If n is 3 the zeros beyond it are counted too, and the loop then ends on both
            // sides.
            if (i == special) {
                while (i < 6 && set.len[i] == 0)
                    ++i;
                bits_.Put(2, (i - 3) & 3);
            }
        }
    }

    // Turns the character lengths into pre-code symbols and calls visit with the symbol, the
    // number of extra bits (-1 for none) and their value. SendBlock walks twice, first to count
    // the symbols and then to write them, so both passes must produce the same sequence.
    template <typename Visit>
    static void WalkCharLengths(const CodeSet& chars, Visit visit)
    {
        int n = kNC;
        while (n > 0 && chars.len[n - 1] == 0)
            --n;
        int i = 0;
        while (i < n) {
            const int k = chars.len[i++];
            if (k != 0) {
                visit(k + 2, -1, 0);
                continue;
            }
            int run = 1;
            while (i < n && chars.len[i] == 0) {
                ++i;
                ++run;
            }
            // Four extra bits cover runs of 3 to 18 and nine bits start at 20. A run of 19 fits
            // neither, so it is sent as one zero and a run of 18. A run of 25 is symbol 2 with
            // extra value 5.
            if (run <= 2) {
                for (int j = 0; j < run; ++j)
                    visit(0, -1, 0);
            } else if (run <= 18) {
                visit(1, 4, run - 3);
            } else if (run == 19) {
                visit(0, -1, 0);
                visit(1, 4, 15);
            } else {
                visit(2, kCBits, run - 20);
            }
        }
    }

    // Codes can be built only once the whole block is queued, since they depend on its
    // frequencies. The hash chains are left alone, so later matches may reach back into earlier
    // blocks.
    void SendBlock()
    {
        const CodeSet chars = BuildCodes(cfreq_);
        bits_.Put(16, static_cast<std::uint32_t>(items_.size()));
        if (!chars.single) {
            std::vector<std::uint32_t> tfreq(kNT, 0);
            WalkCharLengths(chars, [&](int pre, int, int) { ++tfreq[pre]; });
            const CodeSet pre = BuildCodes(tfreq);
            // One pre-code can be enough: if the 256 literals all get 8-bit codes and no match is
            // used, symbol 10 is the only one. A count of 0 followed by the symbol says so.
            if (!pre.single) {
                WriteSmallLengths(pre, kTBits, 3);
            } else {
                bits_.Put(kTBits, 0);
                bits_.Put(kTBits, pre.symbol);
            }
            int n = kNC;
            while (n > 0 && chars.len[n - 1] == 0)
                --n;
            bits_.Put(kCBits, n);
            WalkCharLengths(chars, [&](int sym, int extraBits, int extra) {
                PutCode(pre, sym);
                if (extraBits > 0)
                    bits_.Put(extraBits, extra);
            });
        } else {
            // The reader expects a pre-code table even when no character lengths follow, so an
            // empty one is sent first.
            bits_.Put(kTBits, 0);
            bits_.Put(kTBits, 0);
            bits_.Put(kCBits, 0);
            bits_.Put(kCBits, chars.symbol);
        }
        const CodeSet positions = BuildCodes(pfreq_);
        if (!positions.single) {
            WriteSmallLengths(positions, kPBits, -1);
        } else {
            bits_.Put(kPBits, 0);
            bits_.Put(kPBits, positions.symbol);
        }

        for (const Item& item : items_) {
            PutCode(chars, item.code);
            if (item.code >= 256) {
                // The symbol implies the top bit, so only the k - 1 bits below it follow. Distance
                // 100 is stored as 99, with k = 7 and 99 - 64 = 35 in six bits.
                const int k = PositionSymbol(item.position);
                PutCode(positions, k);
                if (k > 1)
                    bits_.Put(k - 1, item.position & ((1u << (k - 1)) - 1));
            }
        }
        items_.clear();
        std::fill(cfreq_.begin(), cfreq_.end(), 0);
        std::fill(pfreq_.begin(), pfreq_.end(), 0);
        used_ = 0;
    }

    const std::string& data_;
    BitWriter bits_;
    std::vector<std::uint32_t> head_;
    std::vector<std::uint32_t> prev_;
    std::vector<Item> items_;
    std::vector<std::uint32_t> cfreq_;
    std::vector<std::uint32_t> pfreq_;
    std::size_t used_ = 0;
};

// ---------------------------------------------------------------- expander

// Reads most significant bit first. Bits past the end read as 0 for look-ahead, but using
// one means the data was cut or its length was inflated.
class BitReader {
public:
    BitReader(const unsigned char* data, std::size_t size)
        : data_(data), size_(size), total_(static_cast<std::uint64_t>(size) * 8)
    {
    }

    // The four-byte window has at least 25 usable bits after the shift by pos_ & 7. bits must be
    // from 1 to 25; 0 would shift by 32, which is why Get handles it separately.
    std::uint32_t Peek(int bits) const
    {
        const std::size_t at = static_cast<std::size_t>(pos_ >> 3);
        std::uint32_t window = 0;
        for (std::size_t i = 0; i < 4; ++i)
            window = (window << 8) | (at + i < size_ ? data_[at + i] : 0);
        return (window << (pos_ & 7)) >> (32 - bits);
    }

    // Only consuming bits is checked against the end; Peek may look beyond it, as Decode does near
    // the last code.
    void Skip(int bits)
    {
        pos_ += static_cast<std::uint64_t>(bits);
        if (pos_ > total_)
            Corrupt();
    }

    std::uint32_t Get(int bits)
    {
        if (bits == 0)
            return 0;
        const std::uint32_t v = Peek(bits);
        Skip(bits);
        return v;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::uint64_t total_;
    std::uint64_t pos_ = 0;
};

// A canonical code read back from its lengths: a direct table for codes up to tableBits
// long, a search over the lengths for the longer ones.
class Decoder {
public:
    // Decode then returns the symbol without consuming any bits.
    void SetSingle(int symbol)
    {
        single_ = true;
        symbol_ = symbol;
    }

    void Build(const std::vector<std::uint8_t>& len, int tableBits)
    {
        single_ = false;
        tableBits_ = tableBits;
        count_.fill(0);
        for (std::uint8_t l : len)
            if (l)
                ++count_[l];
        std::uint32_t kraft = 0;
        for (int l = 1; l <= kMaxCodeLength; ++l)
            kraft += static_cast<std::uint32_t>(count_[l]) << (kMaxCodeLength - l);
        // Rejects both oversubscribed and incomplete codes. Decode relies on this: every bit
        // pattern must lead to a symbol.
        if (kraft != (1u << kMaxCodeLength))
            Corrupt();

        // First code and first index into the sorted symbols for every length.
        std::array<std::uint32_t, kMaxCodeLength + 2> next{};
        std::uint32_t code = 0;
        int index = 0;
        for (int l = 1; l <= kMaxCodeLength; ++l) {
            // For symbols 0, 1 and 2 with lengths 2, 1 and 2, first_[2] is 2, offset_[2] is 1 and
            // sorted_ becomes 1, 0, 2.
            first_[l] = code;
            offset_[l] = index;
            next[l] = code;
            index += count_[l];
            code = (code + count_[l]) << 1;
        }
        sorted_.assign(index, 0);
        std::array<int, kMaxCodeLength + 1> fill{};
        table_.assign(std::size_t(1) << tableBits, 0);
        for (int s = 0; s < static_cast<int>(len.size()); ++s) {
            const int l = len[s];
            if (!l)
                continue;
            sorted_[offset_[l] + fill[l]++] = static_cast<std::uint16_t>(s);
            const std::uint32_t c = next[l]++;
            if (l <= tableBits) {
                // A short code owns every table index that starts with its bits: code 101 in an
                // 8-bit table fills 160 to 191. The entry packs symbol and length; the length is
                // at least 1, so an entry of 0 means a longer code.
                const std::uint32_t from = c << (tableBits - l);
                const std::uint32_t to = (c + 1) << (tableBits - l);
                for (std::uint32_t e = from; e < to; ++e)
                    table_[e] = static_cast<std::uint16_t>(s << 5 | l);
            }
        }
    }

    int Decode(BitReader& in) const
    {
        if (single_)
            return symbol_;
        const std::uint16_t entry = table_[in.Peek(tableBits_)];
        if (entry) {
            in.Skip(entry & 31);
            return entry >> 5;
        }
        const std::uint32_t bits = in.Peek(kMaxCodeLength);
        for (int l = tableBits_ + 1; l <= kMaxCodeLength; ++l) {
            const std::uint32_t c = bits >> (kMaxCodeLength - l);
            // If c is below first_[l] the unsigned difference wraps to a huge value, so one
            // comparison checks both ends of the range.
            if (c - first_[l] < static_cast<std::uint32_t>(count_[l])) {
                in.Skip(l);
                return sorted_[offset_[l] + (c - first_[l])];
            }
        }
        Corrupt(); // unreachable with a complete code
    }

private:
    bool single_ = true;
    int symbol_ = 0;
    int tableBits_ = 0;
    std::array<int, kMaxCodeLength + 1> count_{};
    std::array<std::uint32_t, kMaxCodeLength + 1> first_{};
    std::array<int, kMaxCodeLength + 1> offset_{};
    std::vector<std::uint16_t> sorted_;
    std::vector<std::uint16_t> table_;
};

class Expander {
public:
    Expander(const unsigned char* data, std::size_t size, TStream* target) : in_(data, size), target_(target) { }

    // Writes exactly total bytes unless Corrupt throws; full windows written before that stay in
    // target.
    void Run(std::int64_t total)
    {
        std::int64_t done = 0;
        unsigned blockLeft = 0;
        while (done < total) {
            // Blocks with zero items are passed over. Each still consumes header bits, so a row of
            // them ends when the input runs out.
            while (blockLeft == 0) {
                blockLeft = in_.Get(16);
                ReadSmallLengths(pre_, kNT, kTBits, 3);
                ReadCharLengths();
                ReadSmallLengths(positions_, kNP, kPBits, -1);
            }
            --blockLeft;
            const int c = chars_.Decode(in_);
            if (c < 256) {
                Put(static_cast<unsigned char>(c));
                ++done;
                continue;
            }
            const int k = positions_.Decode(in_);
            // k = 7 with extra bits 35 gives 64 + 35 + 1 = 100. The largest result is 8192, the
            // window size.
            const std::int64_t distance = (k == 0 ? 0 : (std::int64_t(1) << (k - 1)) + in_.Get(k - 1)) + 1;
            if (distance > done)
                Corrupt(); // before the start of the data
            // Cuts the last match so the output cannot exceed total.
            std::int64_t length = std::min<std::int64_t>(c - 256 + kThreshold, total - done);
            // fill_ equals done modulo 8192, so output offsets map straight to window indexes. The
            // copy goes byte by byte because a match may read bytes it has just written.
            std::size_t from = static_cast<std::size_t>(done - distance) & (kDicSize - 1);
            done += length;
            while (length-- > 0) {
                Put(window_[from]);
                from = (from + 1) & (kDicSize - 1);
            }
        }
        if (fill_)
            target_->WriteBuffer(window_.data(), static_cast<int>(fill_));
    }

private:
    // The window is also the output buffer. Writing it out resets fill_ but leaves the bytes in
    // place as history for later matches.
    void Put(unsigned char byte)
    {
        window_[fill_++] = byte;
        if (fill_ == kDicSize) {
            target_->WriteBuffer(window_.data(), kDicSize);
            fill_ = 0;
        }
    }

    void ReadSmallLengths(Decoder& decoder, int alphabet, int countBits, int special)
    {
        const int n = static_cast<int>(in_.Get(countBits));
        if (n == 0) {
            const int symbol = static_cast<int>(in_.Get(countBits));
            if (symbol >= alphabet)
                Corrupt();
            decoder.SetSingle(symbol);
            return;
        }
        if (n > alphabet)
            Corrupt();
        std::vector<std::uint8_t> len(alphabet, 0);
        int i = 0;
        while (i < n) {
            int k = static_cast<int>(in_.Get(3));
            if (k == 7) {
                // The cap at 16 keeps Build's arrays in range and stops a long row of ones.
                while (in_.Get(1)) {
                    if (++k > kMaxCodeLength)
                        Corrupt();
                }
            }
            len[i++] = static_cast<std::uint8_t>(k);
            if (i == special) {
                // The zeros are written as lengths already; only the index moves.
                i += static_cast<int>(in_.Get(2));
            }
        }
        decoder.Build(len, 8);
    }

    // Needs pre_ from the same block, so it must run after that table is read and before the
    // position table.
    void ReadCharLengths()
    {
        const int n = static_cast<int>(in_.Get(kCBits));
        if (n == 0) {
            const int symbol = static_cast<int>(in_.Get(kCBits));
            if (symbol >= kNC)
                Corrupt();
            chars_.SetSingle(symbol);
            return;
        }
        if (n > kNC)
            Corrupt();
        std::vector<std::uint8_t> len(kNC, 0);
        int i = 0;
        while (i < n) {
            const int c = pre_.Decode(in_);
            if (c > 2) {
                len[i++] = static_cast<std::uint8_t>(c - 2);
                continue;
            }
            const int run = c == 0 ? 1
                : c == 1           ? static_cast<int>(in_.Get(4)) + 3
                                   : static_cast<int>(in_.Get(kCBits)) + 20;
            // A run may pass n but not the alphabet.
            if (i + run > kNC)
                Corrupt();
            i += run;
        }
        chars_.Build(len, 12);
    }

    BitReader in_;
    TStream* target_;
    Decoder pre_, chars_, positions_;
    std::array<unsigned char, kDicSize> window_{};
    std::size_t fill_ = 0;
};

// Read may return less than asked, so this loops until the bytes are in or a read gives nothing;
// the result is then cut to what arrived, without an error.
std::string ReadRest(TStream* source)
{
    const std::int64_t left = source->Size() - source->Position();
    std::string bytes;
    if (left <= 0)
        return bytes;
    bytes.resize(static_cast<std::size_t>(left));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const int want = static_cast<int>(std::min<std::size_t>(bytes.size() - got, std::numeric_limits<int>::max()));
        const int n = source->Read(bytes.data() + got, want);
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
}

} // namespace

// An empty source still yields four zero bytes and a block with no items; LHAExpand stops at the
// zero length.
void LHACompress(TStream* source, TStream* target)
{
    const std::string data = ReadRest(source);
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw EStreamError("Data too large to compress");
    std::string out;
    out.reserve(data.size() / 2 + 64);
    const auto n = static_cast<std::uint32_t>(data.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>(n >> (8 * i)));
    Compressor(data, out).Run();
    target->WriteBuffer(out.data(), static_cast<int>(out.size()));
}

void LHAExpand(TStream* source, TStream* target)
{
    unsigned char prefix[4];
    if (source->Read(prefix, 4) != 4)
        Corrupt();
    // Assembled unsigned, so a set top bit shows up as a negative total.
    const std::int32_t total =
        static_cast<std::int32_t>(std::uint32_t(prefix[0]) | std::uint32_t(prefix[1]) << 8 |
                                  std::uint32_t(prefix[2]) << 16 | std::uint32_t(prefix[3]) << 24);
    if (total < 0)
        Corrupt();
    if (total == 0)
        return;
    const std::string data = ReadRest(source);
    // Each block spends at least its item count and three table counts (34 bits) and yields
    // at most 65,535 matches of 256 bytes: a length beyond that cannot be genuine.
    const std::uint64_t blocks = static_cast<std::uint64_t>(data.size()) * 8 / (16 + 5 + 9 + 4);
    // For example, 100 bytes are 800 bits, room for 23 blocks and so at most 385,870,080 bytes of
    // output.
    if (static_cast<std::uint64_t>(total) > blocks * kMaxBlockItems * kMaxMatch)
        Corrupt();
    Expander(reinterpret_cast<const unsigned char*>(data.data()), data.size(), target).Run(total);
}
