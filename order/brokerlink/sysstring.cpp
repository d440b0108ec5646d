/*
 * Keeps a process-wide copy of a fixed set of library texts. The ranges are unfolded once into a
 * flat list of numbers; Load walks that list to question the library, and Numbers hands the same
 * list to callers. Load writes the map under the exclusive lock, while GetText and Count read it
 * under the shared one, so look-ups run side by side and wait just for a replacement. Until a Load
 * has stored something, GetText answers with the fallback text.
 */
#include "order/brokerlink/sysstring.h"

#include "common/bindings/tongueboxinterface.h"

#include <mutex>
#include <vector>

namespace {

// Both ends are included: {343, 344} yields 343 and 344, and a single number has equal ends.
struct Range {
    std::int32_t first;
    std::int32_t last;
};

// The message numbers BrokerLink shows or logs, as ranges.
constexpr Range kRanges[] = {
    {110, 110},     {343, 344},     {3110, 3110},   {3173, 3173},   {3178, 3178},   {3188, 3188},   {3193, 3193},
    {3238, 3238},   {3331, 3331},   {3341, 3341},   {3373, 3373},   {3456, 3456},   {3501, 3501},   {3514, 3514},
    {3574, 3574},   {3706, 3706},   {3761, 3761},   {3787, 3788},   {3791, 3791},   {3822, 3822},   {3833, 3833},
    {3840, 3841},   {3850, 3850},   {20022, 20022}, {20253, 20253}, {20360, 20360}, {20364, 20364}, {20429, 20434},
    {30004, 30004}, {30080, 30080}, {30135, 30135}, {30157, 30158}, {32274, 32276}, {32340, 32340}, {32345, 32345},
    {32349, 32349}, {32351, 32354}, {32356, 32357}, {32359, 32359}, {32363, 32363}, {32367, 32368}, {32375, 32375},
    {32380, 32380}, {32382, 32383}, {32392, 32399}, {32407, 32407}, {32411, 32413}, {32415, 32415}, {32422, 32424},
    {32429, 32430}, {32451, 32451}, {32462, 32464}, {32502, 32502}, {32505, 32505}, {32514, 32514}, {32562, 32567},
    {32570, 32570}, {32592, 32592}, {32610, 32610}, {32646, 32646}, {32656, 32658}, {32660, 32661}, {32726, 32726},
    {32728, 32731}, {32734, 32734}, {32804, 32804}, {32906, 32906}, {32910, 32913}, {32936, 32936}, {32966, 32966},
    {32974, 32974}, {32982, 32984}, {32986, 32987}, {32995, 32996}, {33016, 33018}, {33087, 33087}, {33123, 33125},
    {33143, 33144}, {33154, 33154}, {33283, 33283}, {33286, 33286}, {33289, 33290}, {33295, 33295}, {33301, 33304},
    {33321, 33321}, {33344, 33344}, {33346, 33346}, {33348, 33348}, {33357, 33357}, {33359, 33359}, {33369, 33370},
    {33374, 33375}, {33378, 33378}, {33384, 33385}, {33403, 33404}, {33436, 33439}, {33461, 33461}, {33514, 33520},
    {33614, 33615}, {33622, 33624}, {33677, 33678}, {33683, 33683}, {33688, 33688}, {33741, 33741}, {33765, 33765},
    {33782, 33783}, {33791, 33791}, {33815, 33815}, {33890, 33890}, {33942, 33964}, {33966, 33973}, {33995, 33995},
    {34022, 34024}, {34057, 34057}, {34061, 34061}, {34063, 34064}, {34108, 34121}, {34142, 34142}, {34208, 34212},
    {34227, 34228}, {34368, 34455},
};

const std::vector<std::int32_t>& NumberSet()
{
    // Built on the first call, which C++ makes safe between threads, and never changed afterwards.
    // The pointer that Numbers returns therefore stays valid. The ascending order comes from the
    // table alone; nothing sorts or removes duplicates here.
    static const std::vector<std::int32_t> numbers = [] {
        std::vector<std::int32_t> v;
        for (const Range& r : kRanges)
            for (std::int32_t n = r.first; n <= r.last; ++n)
                v.push_back(n);
        return v;
    }();
    return numbers;
}

} // namespace

TSysString::TSysString()
{
    // A starting size, not a limit.
    texts_.reserve(100);
}

const std::int32_t* TSysString::Numbers(std::size_t& count)
{
    count = NumberSet().size();
    return NumberSet().data();
}

void TSysString::Load()
{
    // An unbound entry point leaves the texts of an earlier Load in place.
    if (!tonguebox::GetString)
        return;
    // Ask outside the lock (the library may take its time); replace the texts in one go.
    std::vector<std::pair<std::int32_t, std::string>> fresh;
    fresh.reserve(NumberSet().size());
    for (std::int32_t number : NumberSet()) {
        // A null answer is stored as an empty text, so GetText then returns "" for that number and
        // not the fallback.
        const char* text = tonguebox::GetString(number, 0);
        fresh.emplace_back(number, text ? std::string(text) : std::string());
    }
    // Held for the moves alone. Readers see either the old texts or the complete new ones, never a
    // mix of two languages.
    std::unique_lock lock(mutex_);
    for (auto& [number, text] : fresh)
        texts_[number] = std::move(text);
}

std::string TSysString::GetText(std::int32_t number) const
{
    // The result is copied while the lock is held, so a later Load cannot change it under the
    // caller.
    std::shared_lock lock(mutex_);
    const auto it = texts_.find(number);
    return it == texts_.end() ? std::string(FallbackText) : it->second;
}

std::size_t TSysString::Count() const
{
    std::shared_lock lock(mutex_);
    return texts_.size();
}
