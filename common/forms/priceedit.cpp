#include "common/forms/priceedit.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/pricerule.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <QtCore/QVariant>
#include <QtWidgets/QLineEdit>

#include <cstdint>

namespace priceedit {

namespace {

std::string EditText(const QLineEdit* edit)
{
    return edit ? edit->text().toStdString() : std::string();
}

std::intptr_t EditTag(const QLineEdit* edit)
{
    return edit ? static_cast<std::intptr_t>(edit->property("Tag").toLongLong()) : 0;
}

void ClearEdit(QLineEdit* edit, bool focus)
{
    if (!edit)
        return;
    edit->clear();
    if (focus)
        edit->setFocus();
}

} // namespace

void ReadEdits(orders::TPriceRequest& request, const QLineEdit* edit, const QLineEdit* numerator)
{
    request.Text = EditText(edit);
    request.SecondTexts = EditTag(edit) == 5;
    if (request.Fraction) {
        request.Fraction->Numerator = EditText(numerator);
        const std::intptr_t integerTag = EditTag(edit);
        const std::intptr_t numeratorTag = EditTag(numerator);
        request.Fraction->IntegerAnswered = integerTag == 3 || integerTag == 4;
        request.Fraction->NumeratorAnswered = numeratorTag == 1 || numeratorTag == 2;
    }
}

bool Answer(const orders::TPriceCheck& check, QLineEdit* edit, const TPriceBox& box, QLineEdit* numerator)
{
    switch (check.Verdict) {
    case orders::TPriceVerdict::Accepted:
        return true;
    case orders::TPriceVerdict::Ask:
        if (box(check.Message, check.Caption, MB_OKCANCEL | MB_ICONQUESTION, false) == IDCANCEL) {
            ClearEdit(numerator, false);
            ClearEdit(edit, true);
            return false;
        }
        return true;
    case orders::TPriceVerdict::Refused:
        break;
    }
    if (!check.Silent)
        box(check.Message, check.Caption, MB_OK | MB_ICONERROR, check.Guarded);
    QLineEdit* field = check.Field == orders::TPriceField::Numerator ? numerator : edit;
    if (check.ClearText)
        ClearEdit(field, check.FocusText);
    else if (check.FocusText && field)
        field->setFocus();
    return false;
}

int ShowOrderPriceBox(const std::string& text, const std::string& caption, UINT flags, bool guarded)
{
    const bool bound = bookkeep::GetErrMsgStatus && bookkeep::SetErrMsgStatus;
    if (guarded && bound && bookkeep::GetErrMsgStatus())
        return 0;
    const BYTE before = bound ? bookkeep::GetErrMsgStatus() : 0;
    if (bound)
        bookkeep::SetErrMsgStatus(1);
    const HWND owner = Application ? Application->Handle() : HWND(0);
    const int result = MessageBox(owner, text.c_str(), caption.c_str(), flags | MB_TOPMOST);
    if (bound)
        bookkeep::SetErrMsgStatus(before);
    return result;
}

} // namespace priceedit
