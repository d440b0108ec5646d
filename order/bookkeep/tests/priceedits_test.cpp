// Typed prices of the order windows: real line edits on a small form, typed into with QTest and
// handed to the order data store's checks; every message box is answered by the recorder and
// its caption and text asserted. The form's picture goes beside the test programs
// (build/tests/price-edits.png).
#include "order/bookkeep/tests/pricefixture.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/records/codepagetext.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QInputMethodEvent>
#include <QtTest/QTest>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace priceedits_test {

using plat::test::MessageBoxRecorder;
using pricetest::Cp;

namespace {

class PriceEdits : public pricetest::PriceWorld {
protected:
    void SetUp() override
    {
        PriceWorld::SetUp();
        savedBool_ = ticketprefs::GetKeyValueB;
        window = std::make_unique<QWidget>();
        window->setWindowTitle(QString::fromUtf8("委託價格"));
        auto* layout = new QFormLayout(window.get());
        price = new QLineEdit(window.get());
        integer = new QLineEdit(window.get());
        numerator = new QLineEdit(window.get());
        oddLot = new QLineEdit(window.get());
        integer->setProperty("Tag", 3);
        numerator->setProperty("Tag", 1);
        oddLot->setProperty("Tag", 5);
        layout->addRow(QString::fromUtf8("委託價"), price);
        layout->addRow(QString::fromUtf8("整數"), integer);
        layout->addRow(QString::fromUtf8("分子"), numerator);
        layout->addRow(QString::fromUtf8("零股價"), oddLot);
        window->resize(320, 150);
        window->show();
        plat::test::PumpEvents();
    }
    void TearDown() override
    {
        window.reset();
        ticketprefs::GetKeyValueB = savedBool_;
        PriceWorld::TearDown();
    }

    // Latin keys one by one; Chinese words come committed by the input method, as a user
    // types them.
    static void Type(QLineEdit* edit, const char* text)
    {
        edit->clear();
        edit->setFocus();
        const QString all = QString::fromUtf8(text);
        QString word;
        auto commit = [&] {
            if (word.isEmpty())
                return;
            QInputMethodEvent event;
            event.setCommitString(word);
            QCoreApplication::sendEvent(edit, &event);
            word.clear();
        };
        for (const QChar c : all) {
            if (c.unicode() < 0x80) {
                commit();
                QTest::keyClick(edit, c.toLatin1());
            } else {
                word += c;
            }
        }
        commit();
    }
    std::string Typed(QLineEdit* edit) const { return edit->text().toStdString(); }

    // FA on the price edit: the answer, the code and the price type.
    int FA(const char* text, int skip = 0)
    {
        Type(price, text);
        std::strcpy(code, "OLD");
        std::strcpy(type, "");
        return receiver->FormatPriceStringFA(&symbol, 'C', skip, price, code, type);
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* price = nullptr;
    QLineEdit* integer = nullptr;
    QLineEdit* numerator = nullptr;
    QLineEdit* oddLot = nullptr;
    char code[256] = {};
    char type[256] = {};

private:
    ticketprefs::GetKeyValueB_fn savedBool_ = nullptr;
};

TEST_F(PriceEdits, KeywordsAndNumbersOfFA)
{
    MessageBoxRecorder boxes(IDOK);
    struct Case {
        const char* typed;
        int answer;
        const char* code;
        const char* type;
    };
    const Case cases[] = {
        {"市價", 1, "S0", "MKT"},      {"範圍市價", 1, "T0", "MTL"},    {"定盤價", 1, " 0a", "LMT"},
        {"競價", 1, "A0", "LMT"},      {"12.50", 1, " 12.5", "LMT"}, // trailing zeros dropped, one blank before
        {" 12.50", 1, " 12.5", "LMT"}, {"0.0012", 1, " 0.0012", "LMT"}, // never an exponent
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FA(c.typed, 1), c.answer) << c.typed;
        EXPECT_STREQ(code, c.code) << c.typed;
        EXPECT_STREQ(type, c.type) << c.typed;
    }
    EXPECT_EQ(boxes.Count(), 0);

    // Refusals: the box names the typed text; a text that is no price is emptied.
    for (const char* typed : {"漲停", "跌停", "平盤", "+5", "abc", "S0"}) {
        boxes.Clear();
        EXPECT_EQ(FA(typed, 1), 0) << typed;
        ASSERT_EQ(boxes.Count(), 1) << typed;
        EXPECT_EQ(boxes.Last().caption, std::string("價格錯誤 - ") + typed);
        EXPECT_EQ(boxes.Last().text, "價格輸入錯誤！");
        EXPECT_TRUE(boxes.Last().flags & MB_TOPMOST);
        EXPECT_EQ(Typed(price), "") << typed;
        EXPECT_STREQ(code, "OLD");
    }
    // The limit codes typed as codes: refused, and the text stays.
    boxes.Clear();
    EXPECT_EQ(FA("+0", 1), 0);
    EXPECT_EQ(boxes.Last().caption, "價格錯誤 - +0");
    EXPECT_EQ(Typed(price), "+0");

    // The odd-lot edit has its own texts.
    boxes.Clear();
    Type(oddLot, "abc");
    EXPECT_EQ(receiver->FormatPriceStringFA(&symbol, 'C', 1, oddLot, code, type), 0);
    EXPECT_EQ(boxes.Last().caption, "零股價格錯誤 - abc");
    EXPECT_EQ(boxes.Last().text, "零股價格輸入錯誤！");

    // Not above 0: refused, the text stays.
    boxes.Clear();
    EXPECT_EQ(FA("-1"), 0);
    EXPECT_EQ(boxes.Last().caption, "價格錯誤 - -1");
    EXPECT_EQ(boxes.Last().text, "委託價格 -1 必須大於零！");
    EXPECT_EQ(Typed(price), "-1");
}

TEST_F(PriceEdits, TickAndRangeConfirmation)
{
    MessageBoxRecorder boxes(IDOK);
    // 100.3 lies on no tick of its 0.5 band.
    EXPECT_EQ(FA("100.3"), 1);
    EXPECT_STREQ(code, " 100.3");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Last().caption, "價格確認 - 100.3");
    EXPECT_EQ(boxes.Last().text,
              "1. 價格檔數錯誤：價格範圍(100.00 ~ 500.00)，跳動檔數(0.50)\n\n"
              "\n\n按\"確定\"繼續下單，按\"取消\"修改價格。");
    EXPECT_EQ(boxes.Last().flags & MB_TYPEMASK, MB_OKCANCEL);

    // Off the tick and beyond the daily range of 7 %: both messages, numbered.
    boxes.Clear();
    boxes.AnswerNext({IDCANCEL});
    EXPECT_EQ(FA("108.2"), 0);
    EXPECT_EQ(boxes.Last().text,
              "1. 價格檔數錯誤：價格範圍(100.00 ~ 500.00)，跳動檔數(0.50)\n\n"
              "2. 超過價格幅度：7.00%！\n\n"
              "\n\n按\"確定\"繼續下單，按\"取消\"修改價格。");
    EXPECT_EQ(Typed(price), ""); // Cancel empties the edit
    EXPECT_STREQ(code, "OLD");

    // On a tick and inside the range: no question.
    boxes.Clear();
    EXPECT_EQ(FA("105.5"), 1);
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_STREQ(code, " 105.5");
}

TEST_F(PriceEdits, GuardedBoxesWaitForTheOpenOne)
{
    MessageBoxRecorder boxes(IDOK);
    receiver->SetErrMsgStatus(1); // another box of the store is open
    EXPECT_EQ(FA("abc", 1), 0);
    EXPECT_EQ(boxes.Count(), 0); // skipped, but refused and emptied
    EXPECT_EQ(Typed(price), "");
    EXPECT_EQ(FA("-1"), 0); // not a guarded box
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(receiver->GetErrMsgStatus(), 1); // left as it was found
    receiver->SetErrMsgStatus(0);

    // While a box shows, the flag is set.
    int seen = -1;
    MessageBoxRecorder watching([&](const plat::MessageBoxInfo&) {
        seen = receiver->GetErrMsgStatus();
        return IDOK;
    });
    EXPECT_EQ(FA("abc", 1), 0);
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(receiver->GetErrMsgStatus(), 0);
}

TEST_F(PriceEdits, LanguageTextsThatDoNotFitTheirArgumentsShowAsTheyStand)
{
    const std::string saved = pricetest::LanguageTexts()[20408];
    pricetest::LanguageTexts()[20408] = "價格 %d 不可為 %s";
    receiver = std::make_unique<TOrderMsgReceiver>(Application);
    MessageBoxRecorder boxes(IDOK);
    EXPECT_EQ(FA("-1"), 0);
    EXPECT_EQ(boxes.Last().text, "價格 %d 不可為 %s");
    pricetest::LanguageTexts()[20408] = saved;
}

TEST_F(PriceEdits, FractionAndSpreadPricesOfFB)
{
    MessageBoxRecorder boxes(IDOK);
    auto fb = [&](char* typeBuffer) {
        std::strcpy(code, "OLD");
        return receiver->FormatPriceStringFB(&symbol, &exchange, integer, code, typeBuffer, numerator);
    };

    // Decimal mode: a spread takes a negative price; the tick and range checks still run.
    records::PutField(symbol.ContractMonth, "202612-202701");
    Type(integer, "-5");
    EXPECT_EQ(fb(type), 1);
    EXPECT_STREQ(code, " -5");
    EXPECT_EQ(boxes.Last().text, "1. 超過價格幅度：7.00%！\n\n\n\n按\"確定\"繼續下單，按\"取消\"修改價格。");
    exchange.MarketKind = 5; // a market without a daily range
    boxes.Clear();
    EXPECT_EQ(fb(type), 1);
    EXPECT_EQ(boxes.Count(), 0);
    // A plain contract refuses it.
    records::PutField(symbol.ContractMonth, "202612");
    boxes.Clear();
    Type(integer, "-5");
    EXPECT_EQ(fb(nullptr), 0); // the price-type buffer may be left out
    EXPECT_EQ(boxes.Last().text, "委託價格 -5 必須大於零！");
    // The limit keywords are refused; the market ones only where the exchange category offers
    // them (this symbol has none).
    for (const char* typed : {"漲停", "市價", "+0"}) {
        boxes.Clear();
        Type(integer, typed);
        EXPECT_EQ(fb(type), 0) << typed;
        EXPECT_EQ(boxes.Last().caption, std::string("價格錯誤 - ") + typed);
    }
    Type(integer, "平盤");
    EXPECT_EQ(fb(type), 1);
    EXPECT_STREQ(code, "0");

    // Fraction mode: integer and numerator boxes bound into the coded price.
    table.entry.Denominator = 32;
    table.entry.DecimalPoint = 3;
    table.entry.NumeratorDP = 1;
    boxes.Clear();
    Type(integer, "97");
    Type(numerator, "16.5");
    EXPECT_EQ(fb(type), 1);
    EXPECT_STREQ(code, " 97.165");
    ASSERT_EQ(boxes.Count(), 1); // 97.165 lies on no 0.1 tick
    EXPECT_EQ(boxes.Last().caption, "分數價格 97 16.5/32");

    Type(numerator, "40");
    EXPECT_EQ(fb(type), 0);
    EXPECT_EQ(boxes.Last().caption, "分數價格 97 40/32");
    EXPECT_EQ(boxes.Last().text, "分子必須小於 32！");
    Type(numerator, "-1");
    EXPECT_EQ(fb(type), 0);
    EXPECT_EQ(boxes.Last().text, "分子不可為負數（分母 32）！");

    boxes.Clear();
    Type(integer, "abc");
    EXPECT_EQ(fb(type), 0);
    EXPECT_EQ(boxes.Last().caption, "價格錯誤 - abc");
    EXPECT_EQ(Typed(integer), "");
    Type(integer, "-9999"); // the value that stands for no integer
    EXPECT_EQ(fb(type), 0);

    // Cancel in the confirmation empties both boxes.
    Type(integer, "97");
    Type(numerator, "16.5");
    boxes.AnswerNext({IDCANCEL});
    EXPECT_EQ(fb(type), 0);
    EXPECT_EQ(Typed(integer), "");
    EXPECT_EQ(Typed(numerator), "");
    EXPECT_STREQ(code, "OLD");
}

TEST_F(PriceEdits, LimitKeywordsAndCeilingOfTEx)
{
    MessageBoxRecorder boxes(IDOK);
    auto tex = [&](const char* typed, BYTE market, BYTE flag) {
        Type(price, typed);
        std::strcpy(code, "OLD");
        return receiver->FormatPriceStringTEx(&symbol, market, price, code, flag);
    };
    EXPECT_EQ(tex("漲停", 'C', 0), 0);
    EXPECT_EQ(boxes.Last().caption, "ERROR");
    EXPECT_EQ(boxes.Last().text, "價位不允許漲跌停價位!!");
    EXPECT_EQ(std::string(code), Cp("漲停"));
    EXPECT_EQ(tex("漲停", 'C', 1), 1);
    EXPECT_STREQ(code, "+0");
    EXPECT_EQ(tex("跌停", 'C', 1), 1);
    EXPECT_STREQ(code, "-0");
    EXPECT_EQ(tex("市價", 'C', 0), 1);
    EXPECT_STREQ(code, "S0");
    EXPECT_EQ(tex("定盤價", 'C', 0), 1);
    EXPECT_STREQ(code, " 0a");

    // Market prices only for securities: elsewhere, like letters, no number, refused as such
    // (not as a price below zero) with the text kept; a number not above zero is refused as that.
    const struct {
        const char* typed;
        BYTE market;
        const char* text;
    } refusals[] = {
        {"市價", 'S', "價格輸入錯誤！"},         {"abc", 'C', "價格輸入錯誤！"},
        {"12abc", 'C', "價格輸入錯誤！"},        {"0", 'C', "委託價格 0 必須大於零！"},
        {"-3", 'C', "委託價格 -3 必須大於零！"},
    };
    for (const auto& r : refusals) {
        boxes.Clear();
        EXPECT_EQ(tex(r.typed, r.market, 0), 0) << r.typed;
        EXPECT_EQ(boxes.Last().text, r.text) << r.typed;
        EXPECT_EQ(boxes.Last().caption, std::string("價格錯誤 - ") + r.typed) << r.typed;
        EXPECT_EQ(Typed(price), r.typed);
    }
    EXPECT_EQ(tex("+5", 'C', 0), 0);
    EXPECT_EQ(boxes.Last().text, "價格輸入錯誤！");
    EXPECT_EQ(Typed(price), "");

    // Beyond the limit-up price (on a tick, inside the bands), while the order setting
    // CheckUpDownLimit asks for the check.
    static bool checkLimits = true;
    ticketprefs::GetKeyValueB = [](const char* section, const char* key, bool value, TSectionTable*) {
        return std::string(section) == "OrderPrice" && std::string(key) == "CheckUpDownLimit" ? checkLimits : value;
    };
    symbol.LimitUp = 110;
    symbol.LimitDown = 90;
    checkLimits = false;
    boxes.Clear();
    EXPECT_EQ(tex("111", 'C', 0), 1);
    EXPECT_EQ(boxes.Count(), 0);
    checkLimits = true;
    EXPECT_EQ(tex("111", 'C', 0), 1);
    EXPECT_STREQ(code, " 111");
    EXPECT_EQ(boxes.Last().text,
              "1. 商品:TSMC,超過漲跌停價：90.00 ~ 110.00\n\n"
              "\n\n按\"確定\"繼續下單，按\"取消\"修改價格。");
    EXPECT_EQ(boxes.Last().caption, "價格確認 - 111");
    boxes.Clear();
    EXPECT_EQ(tex("109.5", 'C', 0), 1);
    EXPECT_EQ(boxes.Count(), 0);
    boxes.AnswerNext({IDCANCEL});
    EXPECT_EQ(tex("100.3", 'C', 0), 0);
    EXPECT_EQ(boxes.Last().text,
              "1. 價格檔數錯誤：價格範圍(100.00 ~ 500.00)，跳動檔數(0.50)\n\n"
              "\n\n按\"確定\"繼續下單，按\"取消\"修改價格。");
    EXPECT_EQ(Typed(price), "");
}

TEST_F(PriceEdits, WithoutTickEntryTheAcceptedTextIsStillWritten)
{
    MessageBoxRecorder boxes(IDOK);
    symbol.TickBeat = nullptr; // FindTickBeat and the symbol's own entry answer none
    Type(price, "12.5");
    std::strcpy(code, "OLD");
    EXPECT_EQ(receiver->FormatPriceStringTEx(&symbol, 'C', price, code, 0), 1);
    EXPECT_STREQ(code, " 12.5");
    std::strcpy(code, "OLD");
    EXPECT_EQ(receiver->FormatPriceStringFC('C', &symbol, price, code, type), 1);
    EXPECT_STREQ(code, " 12.5");
    Type(integer, "12.5");
    std::strcpy(code, "OLD");
    EXPECT_EQ(receiver->FormatPriceStringFB(&symbol, &exchange, integer, code, type, numerator), 1);
    EXPECT_STREQ(code, " 12.5");
    std::strcpy(code, "OLD");
    EXPECT_EQ(receiver->FormatPriceStringFC('C', nullptr, price, code, type), 1); // no symbol
    EXPECT_STREQ(code, " 12.5");
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(PriceEdits, FCTakesTheTextAsTyped)
{
    MessageBoxRecorder boxes(IDOK);
    auto fc = [&](const char* typed) {
        Type(price, typed);
        std::strcpy(code, "OLD");
        return receiver->FormatPriceStringFC('C', &symbol, price, code, type);
    };
    EXPECT_EQ(fc("市價"), 1);
    EXPECT_STREQ(code, "S0");
    EXPECT_STREQ(type, "MKT");
    EXPECT_EQ(fc("範圍市價"), 1);
    EXPECT_STREQ(code, "T0");
    EXPECT_STREQ(type, "MKT");
    EXPECT_EQ(fc("-0"), 1); // a number, and FC accepts one not above 0
    EXPECT_STREQ(code, " -0");
    EXPECT_STREQ(type, "LMT");
    EXPECT_EQ(fc("100.3"), 1); // no tick question in this variant
    EXPECT_STREQ(code, " 100.3");
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(fc("+0"), 0);
    EXPECT_EQ(boxes.Last().caption, "價格錯誤 - +0");
    EXPECT_EQ(Typed(price), "");
}

TEST_F(PriceEdits, FormPicture)
{
    MessageBoxRecorder boxes(IDOK);
    Type(price, "105.5");
    Type(integer, "97");
    Type(numerator, "16.5");
    Type(oddLot, "市價");
    plat::test::PumpEvents();
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    const std::filesystem::path shot = std::filesystem::path(libs ? libs : "libs").parent_path() / "price-edits.png";
    EXPECT_TRUE(window->grab().save(QString::fromStdString(shot.string()))) << shot;
    EXPECT_EQ(FA("105.5"), 1);
}

} // namespace

} // namespace priceedits_test
