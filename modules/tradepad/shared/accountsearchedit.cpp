/*
 * Runs a search edit laid over an account box: Enter starts the search, Esc closes the edit, and
 * F10 empties it and gives it the focus. A search turns the text into a pair through FindPair and
 * then into a row of the box. A row found there is selected before the window's steps run, and a
 * miss leaves the edit open for another try.
 */
#include "modules/tradepad/shared/accountsearchedit.h"

#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/vkeys.h"

#include <utility>

namespace orderaccounts {

namespace {

constexpr const char* kSearchPrompt = "/* 帳號搜尋(F10)，按 Esc 關閉。*/";

} // namespace

TAccountSearchEdit::TAccountSearchEdit(TAccountSearchLinks links, TAccountSearchStyle style)
    : links_(std::move(links)), style_(style)
{
}

void TAccountSearchEdit::Edit1KeyDown(TComponent*, WORD& key, TShiftState)
{
    switch (key) {
    case VK_RETURN:
        SearchAccount(links_.Edit->Text());
        break;
    case VK_ESCAPE:
        Close();
        break;
    case VK_F10:
        links_.Edit->Clear();
        links_.Edit->SelectAll();
        links_.Edit->SetFocus();
        break;
    default:
        break;
    }
}

void TAccountSearchEdit::Edit1Exit(TComponent*)
{
    if (style_.EmptyOnExit)
        links_.Edit->Clear();
    links_.Edit->SetVisible(false);
    links_.Accounts->SetVisible(true);
    if (style_.FocusAccountsOnExit)
        links_.Accounts->SetFocus();
}

void TAccountSearchEdit::SearchAccount(const std::string& text)
{
    void* pair = links_.FindPair(text);
    // A null pair and a pair the box does not list both end as -1, so one test covers both.
    const int entry = pair ? links_.Accounts->IndexOfObject(pair) : -1;
    if (entry >= 0) {
        links_.Accounts->SetItemIndex(entry);
        links_.AccountChosen();
        links_.Edit->SetVisible(false);
        links_.Accounts->SetVisible(true);
        links_.Accounts->SetFocus();
        if (links_.Found)
            links_.Found();
        return;
    }
    links_.NotFound(text);
    links_.Edit->SetText(kSearchPrompt);
    // With the prompt selected, the next typed character replaces it.
    links_.Edit->SelectAll();
    links_.Edit->SetFocus();
}

void TAccountSearchEdit::Close()
{
    links_.Edit->Clear();
    links_.Edit->SetVisible(false);
    links_.Accounts->SetVisible(true);
}

} // namespace orderaccounts
