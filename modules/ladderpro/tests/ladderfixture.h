// The expert ladder of the tests as a real widget shown under an application root of its own (it
// writes its settings and day log there), with the records a test's symbol and account are made
// of: a quote whose values start empty, an order symbol trading at ticks of 1, an account. The
// order link's entry points stay each test's own: a test sets them before OpenForm and clears
// them after CloseForm.
#pragma once

#include "modules/ladderpro/laddermodule.h"
#include "modules/ladderpro/pointexpertform.h"
#include "modules/ladderpro/shared/pointersymbol.h"

#include "common/base/routinelog.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/recordtypes.h"
#include "common/records/tradeinforecords.h"
#include "platform/ui/application.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace laddertest {

class LadderForm : public ::testing::Test {
protected:
    // The window shown at the size the tests' rows are laid out for; annotation false leaves the
    // day's annotation page out.
    void OpenForm(bool annotation = true)
    {
        ladderpro::ResetLogRoot();
        form_ = CreateForm<TPointExpertForm>(Application);
        if (!annotation)
            form_->SetAnnotationPending(false);
        form_->resize(648, 720);
        form_->show();
        ASSERT_TRUE(plat::test::PumpUntil([&] { return form_->isVisible(); }));
        bands_ = records::NewRecordList();
        band_ = {0, 100000, 1};
        records::RecordListAppend(bands_, &band_);
        tick_.Bands = bands_;
    }
    void CloseForm()
    {
        if (form_) {
            form_->SetAskBeforeClose(false);
            form_->Free();
            form_ = nullptr;
        }
        records::FreeRecordList(bands_);
        bands_ = nullptr;
    }

    // Every value of the quote empty (the feed's 0xFF), its key and other fields as they are.
    void EmptyQuoteValues()
    {
        auto* bytes = reinterpret_cast<unsigned char*>(&quote_);
        std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
    }
    // The order symbol afresh: lots of unit shares, at ticks of 1.
    void TradeIn(std::int32_t unit)
    {
        order_ = {};
        order_.TradeUnit = unit;
        order_.TickBeat = &tick_;
    }
    // The ladder holds the quote and the order symbol under the quote's key.
    void HoldRecords()
    {
        TPointerSymbol next;
        next.Key = quote_.Key;
        next.QuoteRecord = &quote_;
        next.OrderSymbolRecord = &order_;
        form_->Symbol()->Assign(next);
    }
    // The account 9A95-1234567 of this type ('T' stocks, 'F' futures) afresh, allowed to trade.
    void MakeAccount(char type)
    {
        account_ = {};
        std::strcpy(account_.BranchCode, "9A95");
        std::strcpy(account_.AccountNo, "1234567");
        account_.AccountType = type;
        account_.Authority = 1 << 13;
    }

    // The window's day log as it stands.
    std::string LogText() const
    {
        std::ifstream in(form_->Log()->FileName(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    plat::test::TempAppRoot root_;
    TPointExpertForm* form_ = nullptr;
    records::TQuoteSymbolRecord quote_{};
    records::SymbolRecord order_{};
    records::AccountRecord account_{};
    records::TTickBeatEntry tick_{};
    records::TTickBand band_{};
    records::TRecordList* bands_ = nullptr;
};

} // namespace laddertest
