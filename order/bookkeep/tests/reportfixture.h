// The receiver over a fixture application root with the language library reading the shipped
// traditional-Chinese texts, for the tests of the report columns, status and trade-type texts:
// every wording the texts come out with is the language file's own.
#pragma once

#include "order/bookkeep/ordermsgreceiver.h"
#include "order/bookkeep/tests/receiverfixture.h"

#include "common/bindings/bookkeeptext.h"
#include "common/bindings/tongueboxinterface.h"
#include "platform/core/sysutils.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

namespace reporttest {

class ReportTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(store.root.CopyFromBuildRoot("CommonLib/TongueBox.so"));
        ASSERT_TRUE(store.root.CopyFromBuildRoot("Language/0404.txt"));
        receiver = std::make_unique<TOrderMsgReceiver>(nullptr);
        tongue_ = LoadLibrary((store.root.Path() + "CommonLib/TongueBox.so").c_str());
        ASSERT_NE(tongue_, HMODULE(0));
        auto* change = reinterpret_cast<BOOL (*)(std::int32_t)>(GetProcAddress(tongue_, "LanguageChange"));
        ASSERT_TRUE(change && change(0x404));
        ASSERT_TRUE(plat::test::PumpUntil([&] { return receiver->TextById(106) != ""; }));
    }
    void TearDown() override
    {
        receiver.reset();
        if (tongue_)
            FreeLibrary(tongue_);
    }

    // A language text by number, as the receiver holds it.
    std::string T(std::int32_t id) const { return receiver->LanguageText(id); }
    // A language text filled with its arguments; a text that takes no such arguments fails.
    std::string F(std::int32_t id, std::initializer_list<FormatArg> args) const
    {
        const std::string text = T(id);
        EXPECT_FALSE(text.empty()) << id;
        try {
            return Format(text, args);
        } catch (const std::exception&) {
            ADD_FAILURE() << "text " << id << " does not take its arguments: " << text;
            return text;
        }
    }

    bookkeeptest::StoreRoot store;
    std::unique_ptr<TOrderMsgReceiver> receiver;
    char buffer[BookKeepTextCapacity] = {};

private:
    HMODULE tongue_ = 0;
};

} // namespace reporttest
