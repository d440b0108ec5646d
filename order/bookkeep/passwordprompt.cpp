/*
 * Builds the prompt in code, runs it modally and converts the confirmed text to code page 950.
 * Button clicks and the Enter key only set the modal result.
 */
#include "order/bookkeep/passwordprompt.h"

#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/form.h"

#include <QtCore/QPointer>

bool PromptForPassword(TForm* owner, const std::string& caption, std::string& typed)
{
    // Emptied first, so a cancelled or empty prompt leaves no earlier text with the caller.
    typed.clear();
    // The owner may destroy the form during the modal loop; the guarded pointer then turns null.
    QPointer<TForm> form = new TForm(owner);
    form->SetName("FormInputPasswd");
    form->SetCaption(caption);
    form->SetBounds(0, 0, 240, 80);
    auto* edit = new TEdit(form, form);
    edit->SetName("Edit1");
    edit->setEchoMode(QLineEdit::Password);
    edit->SetMaxLength(20);
    edit->SetBounds(10, 10, 220, 24);
    auto* ok = new TBitBtn(form, form);
    ok->SetName("ButtonOK");
    ok->SetCaption("確定");
    ok->SetBounds(80, 44, 70, 26);
    auto* cancel = new TBitBtn(form, form);
    cancel->SetName("ButtonCancel");
    cancel->SetCaption("取消");
    cancel->SetBounds(160, 44, 70, 26);
    TForm* raw = form;
    ok->OnClick = [raw](TComponent*) { raw->SetModalResult(mrOk); };
    cancel->OnClick = [raw](TComponent*) { raw->SetModalResult(mrCancel); };
    QObject::connect(edit, &QLineEdit::returnPressed, form, [raw] { raw->SetModalResult(mrOk); });
    // The form is tested before the box is read, because the box is destroyed along with it.
    const bool confirmed = form->ShowModal() == mrOk && form && !edit->Text().empty();
    if (confirmed)
        typed = plat::Utf8ToCp950(edit->Text());
    if (form) {
        edit->clear();
        delete form.data();
    }
    return confirmed;
}
