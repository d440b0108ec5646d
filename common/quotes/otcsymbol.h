// The emerging-stock (OTC) wrappers over the quote store's recommended-broker records:
// TOtcSymbol reads one symbol's record (its key and its directory of recommending brokers, each
// line "id=name,contact,phone,date,flag" with the broker's quote record as its object) and
// TOtcBroker one broker's quote record together with that broker's directory line. Neither
// writes to or frees the records, which belong to the quote-server client.
#pragma once

#include "common/base/attendant.h"
#include "common/records/codepagetext.h"
#include "common/records/recordtypes.h"

#include <cstdint>

namespace records {
struct TRecommendSymbol;
struct TBrokerQuote;
} // namespace records

// callback(broker quote record, list) for each broker a listing yields.
using TBrokerQuoteCallback = void (*)(records::TBrokerQuote* quote, void* list);

// The list-sort comparisons of two broker quote records by bid and by ask price: each price
// text split at its first "." (the fraction "0" without one), printed "%9s.%-4s" and the two
// printed texts compared byte by byte. Numeric order for non-negative prices of up to 9 integer
// and 4 decimal digits; "12.5" sorts before "12.50". Negative, zero or positive like strcmp.
int CompareBidPrice(const records::TBrokerQuote* a, const records::TBrokerQuote* b);
int CompareAskPrice(const records::TBrokerQuote* a, const records::TBrokerQuote* b);

class TOtcSymbol : public TAttendant {
public:
    explicit TOtcSymbol(records::TRecommendSymbol* record = nullptr);
    void Attach(void* record) override;

    // Copies the attached record's key; all zero without record.
    void UpdateKey();
    const records::TSymbolKey& Key() const { return FKey; }

    // Every directory line's quote record in directory order, lines without one skipped; false
    // without record or callback.
    bool ListBrokers(TBrokerQuoteCallback callback, void* list) const;
    // The records with a bid (bid time not 0), ascending by bid price; false without record or
    // callback.
    bool ListBids(TBrokerQuoteCallback callback, void* list) const;
    // The records with an ask (ask time not 0), ascending by ask price.
    bool ListAsks(TBrokerQuoteCallback callback, void* list) const;

private:
    const records::TRecommendSymbol* Rec() const;
    records::TSymbolKey FKey = {};
};

// The callback both OTC windows pass: appends the record to the std::vector<TBrokerQuote*> the
// list points at (nothing for a null list).
void AppendBrokerQuote(records::TBrokerQuote* quote, void* list);

class TOtcBroker : public TAttendant {
public:
    explicit TOtcBroker(records::TBrokerQuote* record = nullptr);
    void Attach(void* record) override;

    // Re-reads key, name, contact, phone and shown from the record and its owner's directory.
    void Refresh();

    // Empty texts and 0 without record.
    records::CodePageText GetBrokerId() const;
    std::int32_t GetBidTime() const;
    records::CodePageText GetBidPrice() const;
    records::CodePageText GetBidVolume() const;
    std::int32_t GetAskTime() const;
    records::CodePageText GetAskPrice() const;
    records::CodePageText GetAskVolume() const;

    records::TBrokerQuote* Quote() const { return static_cast<records::TBrokerQuote*>(FRecord); }

    // The directory's texts of the broker (name and contact as the user reads them).
    records::TSymbolKey Key = {};
    records::CodePageText Name;
    records::CodePageText Contact;
    records::CodePageText Phone;
    // False when the directory line has a fifth field other than exactly "Y".
    bool Shown = true;

private:
    const records::TBrokerQuote* Rec() const;
};
