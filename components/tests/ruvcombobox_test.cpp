// Type-ahead search of the drop-down list, with the half-second forgetting driven by a manual
// clock, and the owner's rewriting of typed characters.
#include "components/ruvcombobox.h"

#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ruvcombobox_test {

namespace {

class ComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        changes = 0;
        combo = std::make_unique<RUVComboBox>();
        combo->SetStyle(csDropDownList);
        for (const char* item : {"Alpha", "Beta", "Bravo", "Charlie"})
            combo->AddItem(item);
        combo->SetItemIndex(-1);
        combo->OnChange = [this](RUVComboBox*) { ++changes; };
    }

    void Type(char c) { QTest::keyClick(combo.get(), c); }

    plat::test::DrivenClock clock;
    std::unique_ptr<RUVComboBox> combo;
    int changes = 0;
};

TEST_F(ComboTest, SameLetterStepsThroughItemsAndWraps)
{
    const std::vector<std::pair<char, int>> steps = {{'B', 1}, {'B', 2}, {'B', 1}, {'B', 2}};
    for (auto [c, index] : steps) {
        Type(c);
        EXPECT_EQ(combo->ItemIndex(), index);
        clock.Advance(100);
    }
    EXPECT_EQ(changes, 4);
}

TEST_F(ComboTest, TypedTextIsForgottenHalfASecondAfterTheLastHit)
{
    Type('B');
    Type('r');
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(combo->TypedText(), "Br");
    clock.Advance(499);
    EXPECT_EQ(combo->TypedText(), "Br");
    clock.Advance(2);
    EXPECT_EQ(combo->TypedText(), "");
    Type('C');
    EXPECT_EQ(combo->ItemIndex(), 3);

    // After the pause a B starts from the top again rather than stepping on.
    clock.Advance(600);
    Type('B');
    EXPECT_EQ(combo->ItemIndex(), 1);
    clock.Advance(600);
    Type('B');
    EXPECT_EQ(combo->ItemIndex(), 1);
}

TEST_F(ComboTest, MatchingIsCaseSensitiveAndAMissKeepsTheLetterWithoutTimer)
{
    combo->clear();
    combo->AddItem("alpha");
    combo->SetItemIndex(-1);
    Type('A');
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->TypedText(), "A");
    clock.Advance(1000);
    EXPECT_EQ(combo->TypedText(), "A"); // no hit, no timer
    Type('l'); // searches "Al", then gives up
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(combo->TypedText(), "");
    EXPECT_EQ(changes, 0);
}

TEST_F(ComboTest, ControlCharactersAndEnteringTheControlForgetTheTypedText)
{
    Type('B');
    EXPECT_EQ(combo->TypedText(), "B");
    QTest::keyClick(combo.get(), Qt::Key_Backspace);
    EXPECT_EQ(combo->TypedText(), "");
    Type('B');
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(combo.get(), &focusIn);
    EXPECT_EQ(combo->TypedText(), "");
}

TEST_F(ComboTest, SearchAppliesOnlyToUnsortedDropDownListsWithAutoSearch)
{
    struct Case {
        const char* what;
        std::function<void(RUVComboBox*)> setUp;
    };
    const Case cases[] = {
        {"auto search off", [](RUVComboBox* c) { c->SetAutoSearch(false); }},
        {"sorted", [](RUVComboBox* c) { c->SetSorted(true); }},
        {"editable", [](RUVComboBox* c) { c->SetStyle(csDropDown); }},
    };
    for (const Case& c : cases) {
        SetUp();
        c.setUp(combo.get());
        Type('B');
        Type('B');
        // The base combo box may run its own search; ours keeps nothing typed.
        EXPECT_EQ(combo->TypedText(), "") << c.what;
    }
}

TEST_F(ComboTest, OwnerRewritesCharactersTypedIntoTheEditPart)
{
    combo->SetStyle(csDropDown);
    combo->OnKeyDownChar = [](RUVComboBox*, char16_t& c) {
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - u'a' + u'A');
        if (c == u'-')
            c = 0; // swallowed
    };
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), "ab-c1");
    EXPECT_EQ(combo->lineEdit()->text().toStdString(), "ABC1");
}

} // namespace

} // namespace ruvcombobox_test
