#include "modules/tradepad/shared/accountsearchedit.h"

#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/vkeys.h"

#include <utility>

namespace orderaccounts {

TAccountSearchEdit::TAccountSearchEdit(TAccountSearchLinks links, TAccountSearchStyle style)
    : links_(std::move(links)), style_(style)
{
}

void TAccountSearchEdit::Edit1KeyDown(TComponent*, WORD& key, TShiftState)
{
    switch (key) {
    case VK_RETURN:
        links_.Search(links_.Edit->Text());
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

void TAccountSearchEdit::Close()
{
    links_.Edit->Clear();
    links_.Edit->SetVisible(false);
    links_.Accounts->SetVisible(true);
}

} // namespace orderaccounts
