// Records and reference data for the price tests: an order symbol over a tick table, the
// exchange record, and the order link's look-ups answered from them; the receiver's language
// texts come from a stand-in table.
#pragma once

#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/records/orderrecords.h"
#include "testsupport/ticktable.h"
#include "common/bindings/tongueboxinterface.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace pricetest {

// Code page text of a UTF-8 literal.
inline std::string Cp(const char* utf8)
{
    return plat::Utf8ToCp950(utf8);
}

// The stand-in language texts (UTF-8) by text number.
inline std::map<std::int32_t, std::string>& LanguageTexts()
{
    static std::map<std::int32_t, std::string> texts = {
        {20031, "價格錯誤 - %s"},
        {30175, "價格輸入錯誤！"},
        {20408, "委託價格 %s 必須大於零！"},
        {20286, "價格確認 - %s"},
        {20285, "分數價格 %s %s/%d"},
        {20410, "分子必須小於 %d！"},
        {20411, "分子不可為負數（分母 %d）！"},
        {20284, "零股價格錯誤 - %s"},
        {32257, "零股價格輸入錯誤！"},
    };
    return texts;
}

inline const char* LanguageText(std::int32_t id, std::int32_t)
{
    const auto& texts = LanguageTexts();
    const auto found = texts.find(id);
    return found == texts.end() ? nullptr : found->second.c_str();
}

// One order symbol of a stock exchange with the exchange record of its market, answered by the
// order link's look-ups while the fixture lives.
class PriceWorld : public ::testing::Test {
protected:
    void SetUp() override
    {
        current_ = this;
        savedText_ = tonguebox::GetString;
        tonguebox::GetString = &LanguageText;
        brokerlink::FindOrderSymbol = [](const records::TSymbolKey* key) -> records::SymbolRecord* {
            return key && std::strcmp(key->sno, current_->symbol.Key.sno) == 0 ? &current_->symbol : nullptr;
        };
        brokerlink::FindTickBeat = [](std::int16_t, std::int32_t, std::int32_t) -> records::TTickBeatEntry* {
            return current_->symbol.TickBeat;
        };
        brokerlink::OrderExchangeInfo = [](const void*) -> records::ExchangeInfoRecord* { return &current_->exchange; };
        receiver = std::make_unique<TOrderMsgReceiver>(Application);

        symbol.Key.exc = 1;
        symbol.Key.sexc = 0;
        std::strcpy(symbol.Key.sno, "2330");
        std::strcpy(symbol.Name, "TSMC");
        symbol.ReferencePrice = 100;
        symbol.LastPrice = 100;
        symbol.PriceDate = 20261217;
        symbol.TickBeat = &table.entry;
        exchange.MarketKind = 1;
        exchange.ProductClass = 'C';
        exchange.SessionState = 1;
        exchange.TradeDate = 20261217;
    }
    void TearDown() override
    {
        receiver.reset();
        brokerlink::FindOrderSymbol = nullptr;
        brokerlink::FindTickBeat = nullptr;
        brokerlink::OrderExchangeInfo = nullptr;
        pricelink::FindSymbol = nullptr;
        tonguebox::GetString = savedText_;
        current_ = nullptr;
    }

    ticktest::TickTable table{2};
    records::SymbolRecord symbol{};
    records::ExchangeInfoRecord exchange{};
    std::unique_ptr<TOrderMsgReceiver> receiver;

private:
    static inline PriceWorld* current_ = nullptr;
    tonguebox::GetString_fn savedText_ = nullptr;
};

} // namespace pricetest
