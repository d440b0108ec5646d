#include "order/ticketkit/moddelhelpers.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderform.h"

#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"

#include <QtGui/QRegularExpressionValidator>

#include <cstdint>
#include <cstdlib>

namespace ticketkit {

std::string TrimBlanks(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::int32_t IntOf(const std::string& raw, std::int32_t fallback)
{
    const std::string text = TrimBlanks(raw);
    if (text.empty())
        return fallback;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    return end && *end == 0 ? static_cast<std::int32_t>(value) : fallback;
}

TPanel* MakeRowPanel(TComponent* owner, QWidget* parent, const char* name, int width, int height)
{
    auto* p = new TPanel(owner, parent);
    p->SetName(name);
    p->setObjectName(name);
    p->SetBevelOuter(bvPanelNone);
    p->SetBounds(0, 0, width, height);
    return p;
}

void SetTitleStyle(TLabel* title)
{
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPixelSize(20);
    big.setBold(true);
    title->setFont(big);
}

TLabel* MakeRowLabel(TComponent* owner, QWidget* parent, const char* name, const std::string& caption, int x, int w)
{
    auto* l = new TLabel(owner, parent);
    l->SetName(name);
    l->setObjectName(name);
    l->SetCaption(caption);
    l->SetBounds(x, 4, w, 20);
    return l;
}

TEdit* MakeRowEdit(TComponent* owner, QWidget* parent, const char* name, int x, int w, bool digits)
{
    auto* e = new TEdit(owner, parent);
    e->SetName(name);
    e->setObjectName(name);
    e->SetBounds(x, 2, w, 24);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (digits)
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    return e;
}

void CancelWholeRemainder(TOrderForm& ticket, bool lots, std::int32_t unit)
{
    ticket.CancelQty = lots ? ticket.OrderQty * unit : ticket.OrderQty;
    ticket.OrderQty = 0;
    if (ticket.PriceChangeFlag)
        ticket.PriceChangeFlag = 'N';
}

void QueueReentry(const TOrderForm& ticket, records::ReportEntry* node)
{
    if (!bookkeep::AddRecover)
        return;
    auto* copy = new TOrderForm();
    ticket.CopyTo(copy);
    copy->FirstFlag = ticket.FirstFlag;
    copy->SecondFlag = ticket.SecondFlag;
    bookkeep::AddRecover(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(node)), copy);
}

} // namespace ticketkit
