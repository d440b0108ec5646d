/*
 * Turns times of day into running one-minute slots and back over an ordered list of trading
 * sections. Sections are appended in trading order, and the lookups walk them from the front,
 * adding up or taking off their minute counts. The table keeps hhmm while the lookups and bounds
 * speak hhmmss, hence the factors of 100. Once FreeTable has run, nothing makes a new table, so
 * the object stays empty.
 */
#include "components/controls/swapinfo.h"

#include "common/base/utilityroutines.h"

TSwapInfo::TSwapInfo() : table_(std::make_unique<TSectionTable>()) { }

TSwapInfo::~TSwapInfo() = default;

void TSwapInfo::FreeTable()
{
    table_.reset();
}

void TSwapInfo::Clear()
{
    if (!table_)
        return;
    table_->sections.clear();
    table_->total = 0;
}

bool TSwapInfo::AddSection(std::uint32_t open, std::uint32_t close, bool isT1)
{
    if (!table_)
        return false;
    TTradeSection s;
    s.Open = open;
    s.Close = close;
    // The open and the close minute are both slots: 0900 to 1200 lie 180 minutes apart and give
    // 181.
    s.Minutes = MinutesBetweenHHMM(static_cast<int>(open), static_cast<int>(close)) + 1;
    s.IsT1 = isT1 ? 1 : 0;
    table_->sections.push_back(s);
    table_->total += s.Minutes;
    return true;
}

std::int32_t TSwapInfo::TotalMinutes() const
{
    return table_ ? table_->total : 0;
}

int TSwapInfo::SectionCount() const
{
    return table_ ? static_cast<int>(table_->sections.size()) : 0;
}

const TTradeSection* TSwapInfo::Section(int index) const
{
    // SectionCount is 0 without a table, so this check also guards the access below. The pointer
    // leads into the vector and must not be kept across AddSection, Clear or FreeTable.
    if (index < 0 || index >= SectionCount())
        return nullptr;
    return &table_->sections[static_cast<std::size_t>(index)];
}

std::uint32_t TSwapInfo::IndexToTime(int slot) const
{
    if (!table_)
        return 0;
    // k is the 1-based position within the current section. With 0900-1200 and 1300-1330, slot 181
    // starts as 182, loses 181 and leaves 1, which is 130000.
    long long k = static_cast<long long>(slot) + 1;
    for (const TTradeSection& s : table_->sections) {
        if (k < s.Minutes)
            return static_cast<std::uint32_t>(AddMinutesToHHMM(static_cast<int>(s.Open), static_cast<int>(k - 1))) *
                100;
        if (k == s.Minutes)
            return s.Close * 100;
        k -= s.Minutes;
    }
    return 0;
}

int TSwapInfo::TimeToIndex(std::uint32_t time, int* section) const
{
    const std::uint32_t h = time / 100;
    int found = -1;
    int sum = 0;
    if (table_) {
        const auto& list = table_->sections;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const TTradeSection& s = list[i];
            found = static_cast<int>(i);
            if (s.Open <= h && h <= s.Close) {
                if (section)
                    *section = found;
                return sum + MinutesBetweenHHMM(static_cast<int>(s.Open), static_cast<int>(h));
            }
            // With those two sections, 123000 gives slot 181, the same as 130000, but reports
            // section 0.
            if (i > 0 && h < s.Open && list[i - 1].Close < h) {
                if (section)
                    *section = found - 1;
                return sum;
            }
            sum += s.Minutes;
        }
    }
    // No section matched: found is the last index, or -1 when there are no sections.
    if (section)
        *section = found;
    return TotalMinutes();
}

int TSwapInfo::SectionMinutes(int index) const
{
    const TTradeSection* s = Section(index);
    return s ? s->Minutes : 0;
}

bool TSwapInfo::SectionBounds(int index, std::uint32_t& open, std::uint32_t& close) const
{
    const TTradeSection* s = Section(index);
    if (!s)
        return false;
    open = s->Open * 100;
    close = s->Close * 100;
    return true;
}

bool TSwapInfo::SessionBounds(std::uint32_t& open, std::uint32_t& close) const
{
    if (SectionCount() == 0)
        return false;
    open = table_->sections.front().Open * 100;
    close = table_->sections.back().Close * 100;
    return true;
}

bool TSwapInfo::FirstSectionIsT1() const
{
    const TTradeSection* s = Section(0);
    return s && s->IsT1 != 0;
}
