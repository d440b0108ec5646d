// The account search edit over bare controls (no form), in both windows' styles: what Enter, Esc,
// F10 and leaving the edit do to the edit and the account box, and what a search that finds an
// account, or none, does.
#include "modules/tradepad/shared/accountsearchedit.h"

#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/vkeys.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace accountsearchedit_test {

namespace {

using orderaccounts::TAccountSearchEdit;
using orderaccounts::TAccountSearchStyle;

// Each test runs once per window style. The handlers are called directly on the search object,
// while the window is real because visibility and focus are part of what is checked.
class AccountSearchEdit : public ::testing::TestWithParam<TAccountSearchStyle> {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        accounts = new TComboBox(nullptr, window.get());
        edit = new TEdit(nullptr, window.get());
        // A widget reports focus only inside an active window, so both waits must succeed before
        // any hasFocus check means something.
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The addresses of plain ints stand for accounts; only their identity matters.
        accounts->AddItem("listed", &listed);
        accounts->AddItem("other", &other);
        // Starting on "other" makes a successful search visible as a move to index 0.
        accounts->SetItemIndex(1);
        // The callbacks write to one shared list, so tests see their order too. "chosen" notes the
        // box's text at the moment of the call, which shows that the selection had already moved.
        search = std::make_unique<TAccountSearchEdit>(
            orderaccounts::TAccountSearchLinks{edit, accounts,
                                               [this](const std::string& text) -> void* {
                                                   searched.push_back(text);
                                                   return named;
                                               },
                                               [this] { steps.push_back("chosen " + accounts->Text()); },
                                               [this] { steps.push_back("found"); },
                                               [this](const std::string& text) { steps.push_back("message " + text); }},
            GetParam());
        // Opened as F10 opens it: over the account box, with the focus.
        accounts->SetVisible(false);
        edit->SetVisible(true);
        edit->SetText("98765");
        edit->SetFocus();
    }

    void Press(WORD key)
    {
        WORD k = key;
        search->Edit1KeyDown(edit, k, TShiftState());
    }

    // Declared before the search object and therefore destroyed after it, so the controls outlive
    // the object that uses them. The window owns both controls as their parent.
    std::unique_ptr<QWidget> window;
    TComboBox* accounts = nullptr;
    TEdit* edit = nullptr;
    std::unique_ptr<TAccountSearchEdit> search;
    std::vector<std::string> searched;
    std::vector<std::string> steps;
    // The third int is never added to the box, so a search can name an account that is not listed.
    int listed = 0, other = 0, unlisted = 0;
    void* named = nullptr; // what the window's rule answers
};

// No account is named here, so Enter ends as not found and the edit stays open.
TEST_P(AccountSearchEdit, EnterSearchesTheTextEscClosesTheEditF10EmptiesIt)
{
    Press(VK_RETURN);
    EXPECT_EQ(searched, std::vector<std::string>{"98765"});
    EXPECT_TRUE(edit->isVisible());

    Press(VK_F10);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_TRUE(edit->isVisible());
    EXPECT_TRUE(edit->hasFocus());

    Press('A');
    EXPECT_TRUE(edit->isVisible()) << "other keys do nothing";

    edit->SetText("123");
    Press(VK_ESCAPE);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(accounts->isVisible());
    // Still one search: F10, the letter and Esc start none, and the "123" closed with Esc is never
    // looked up.
    EXPECT_EQ(searched.size(), 1u);
}

TEST_P(AccountSearchEdit, AFoundAccountIsChosenElseTheMessageAndThePromptAgain)
{
    struct Case {
        const char* Name;
        void* Named;
        std::vector<std::string> Steps;
    };
    const Case cases[] = {
        {"listed", &listed, {"chosen listed", "found"}},
        // A pair the account box does not list counts as not found.
        {"unlisted", &unlisted, {"message 98765"}},
        {"none", nullptr, {"message 98765"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A found account leaves index 0 selected and the edit hidden, so every case puts back the
        // opened state first.
        accounts->SetItemIndex(1);
        accounts->SetVisible(false);
        edit->SetVisible(true);
        edit->SetText("98765");
        edit->SetFocus();
        steps.clear();
        named = c.Named;
        Press(VK_RETURN);
        // The message carries the typed 98765 although the edit shows the prompt afterwards.
        EXPECT_EQ(steps, c.Steps);
        // A non-null answer is not enough; it must also be in the account box.
        const bool found = c.Named == &listed;
        EXPECT_EQ(accounts->ItemIndex(), found ? 0 : 1);
        EXPECT_EQ(edit->isVisible(), !found);
        EXPECT_EQ(accounts->isVisible(), found);
        EXPECT_EQ(accounts->hasFocus(), found);
        if (!found) {
            EXPECT_EQ(edit->Text(), "/* 帳號搜尋(F10)，按 Esc 關閉。*/");
            // The whole prompt is selected, so the next typed character replaces it.
            EXPECT_EQ(edit->selectedText(), edit->text());
            EXPECT_TRUE(edit->hasFocus());
        }
    }
}

TEST_P(AccountSearchEdit, LeavingTheEditShowsTheAccountBoxAsTheWindowsStyleSays)
{
    const TAccountSearchStyle style = GetParam();
    // Calls the exit handler directly, with the text still 98765. The alert window's style keeps
    // that text and moves the focus to the account box.
    search->Edit1Exit(edit);
    EXPECT_FALSE(edit->isVisible());
    EXPECT_TRUE(accounts->isVisible());
    EXPECT_EQ(edit->Text(), style.EmptyOnExit ? "" : "98765");
    EXPECT_EQ(accounts->hasFocus(), style.FocusAccountsOnExit);
}

// The names go by position, so the order of the two styles matters. A third style would get the
// name AlertForm again, and GoogleTest requires distinct names.
INSTANTIATE_TEST_SUITE_P(BothWindows, AccountSearchEdit,
                         ::testing::Values(TAccountSearchStyle{},
                                           TAccountSearchStyle{.EmptyOnExit = false, .FocusAccountsOnExit = true}),
                         [](const auto& info) { return info.index == 0 ? "OrderForm" : "AlertForm"; });

} // namespace

} // namespace accountsearchedit_test
