#include "components/tickrecords.h"

#include <algorithm>
#include <cstring>

TTickList::TTickList() : blocks_(std::make_unique<std::unique_ptr<rec_tick[]>[]>(kMaxBlocks)) { }

TTickList::~TTickList() = default;

bool TTickList::Add(const rec_tick& tick)
{
    const int n = count_.load(std::memory_order_relaxed);
    if (n >= kCapacity)
        return false;
    auto& block = blocks_[n >> kBlockBits];
    if (!block)
        block = std::make_unique<rec_tick[]>(kBlockSize);
    block[n & (kBlockSize - 1)] = tick;
    // Readers see the entry (and its block) complete once they see the new count.
    count_.store(n + 1, std::memory_order_release);
    return true;
}

void SetFieldText(char* field, std::size_t size, std::string_view text)
{
    if (size == 0)
        return;
    std::size_t n = std::min(text.size(), size - 1);
    // Never leave half a UTF-8 character behind.
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, 0, size - n);
}
