// Arbitrary emerging-stock broker data: the input is cut at NUL bytes into directory values and
// price texts; the wrappers read them as a server would have filled the records (fields filled
// to their last byte included). Nothing may crash or read past a field.
#include "common/quotes/otcsymbol.h"
#include "common/records/boardrecords.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= input.size() && parts.size() < 64) {
        std::size_t end = input.find('\0', from);
        if (end == std::string::npos)
            end = input.size();
        parts.push_back(input.substr(from, end - from));
        from = end + 1;
    }
    records::TRecommendSymbol symbol;
    symbol.Key.exc = 1;
    symbol.Key.sexc = 4;
    std::vector<std::unique_ptr<records::TBrokerQuote>> quotes;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        auto q = std::make_unique<records::TBrokerQuote>();
        q->Owner = &symbol;
        const std::string id = "B" + std::to_string(i);
        std::memcpy(q->BrokerId, id.data(), std::min(id.size(), sizeof q->BrokerId - 1));
        const std::string& price = parts[i + 1];
        // Copied without the terminator when the text fills the field.
        std::memcpy(q->BidPrice, price.data(), std::min(price.size(), sizeof q->BidPrice));
        std::memcpy(q->AskPrice, price.data(), std::min(price.size(), sizeof q->AskPrice));
        q->BidTime = price.empty() ? 0 : 1;
        q->AskTime = 1;
        symbol.Brokers.push_back({id + "=" + parts[i], q.get()});
        quotes.push_back(std::move(q));
    }
    TOtcSymbol otc(&symbol);
    std::vector<records::TBrokerQuote*> list;
    otc.ListBids(AppendBrokerQuote, &list);
    otc.ListAsks(AppendBrokerQuote, &list);
    TOtcBroker broker;
    std::size_t texts = 0;
    for (records::TBrokerQuote* q : list) {
        broker.Attach(q);
        texts += broker.Name.size() + broker.Contact.size() + broker.Phone.size() + broker.GetAskPrice().size();
    }
    return texts == static_cast<std::size_t>(-1) ? 1 : 0;
}
