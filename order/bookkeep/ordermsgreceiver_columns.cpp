// TOrderMsgReceiver: the columns of the order grids (titles, alignments and the cell texts of
// reported orders and of order tickets), the grid layouts written back and rebuilt from their
// defaults, and the order ticket rebuilt from an order record.
#include "order/bookkeep/ordermsgreceiver.h"

#include "order/bookkeep/frameexports.h"
#include "order/bookkeep/gridconfig.h"
#include "common/orders/pricetexts.h"
#include "order/bookkeep/reportcolumns.h"

#include "common/bindings/bookkeeptext.h"
#include "common/bindings/orderinterface.h"
#include "common/forms/orderlayoutcover.h"
#include "common/orders/entrust.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/orders/orderreport.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using records::EntrustRecord;

// Turns order records and order tickets into the cell texts of two grids and builds a ticket from
// an order record. Each grid has a void entry point that checks its arguments, handles the
// alignment mode itself and copies the result of a matching ColumnValue method into the caller's
// buffer. Those methods select by field number, reading records through light wrappers and passing
// harder cells to Trans and Format helpers. Quantities, messages and times that depend on several
// records go through Collect, which gathers a report's records into a vector. Record texts are
// held in code page form and pass through Utf8Of on their way out.
std::string U(const records::CodePageText& text)
{
    return Utf8Of(text.bytes);
}

// The records a report walk collects.
struct TCollected {
    // Borrowed pointers in the order of the walk. FormatFirstRequestTime relies on the front being
    // the first visited and the message column on the back being the last.
    std::vector<EntrustRecord*> records;
    bool filtered = false; // keep only class 'S' records or those of another function than 'I'
};

// The callback handed to the ForEach walks; the second argument must be the address of a
// TCollected, since it is cast back unchecked.
void Collect(void* entry, void* list)
{
    auto* into = static_cast<TCollected*>(list);
    auto* record = static_cast<EntrustRecord*>(entry);
    if (!record)
        return;
    // A record is dropped only when both tests hold: class 'F' with function 'I' goes, but class
    // 'S' with 'I' and class 'F' with any other function stay.
    if (into->filtered && record->ProductClass != 'S' && record->FunctionCode == 'I')
        return;
    into->records.push_back(record);
}

// Class 'S' records of function 'I' still come through here, so a caller that wants none of
// function 'I' has to test for it, as column 14 does.
std::vector<EntrustRecord*> PendingRequests(const TOrderReport& item)
{
    TCollected c{{}, true};
    item.ForEachPendingRequest(&Collect, &c);
    return c.records;
}

std::vector<EntrustRecord*> Fills(const TOrderReport& item)
{
    TCollected c{{}, true};
    item.ForEachFill(&Collect, &c);
    return c.records;
}

// Unfiltered, unlike the two walks above: the message column wants the last error whatever its
// function, and column 14 sorts out function 'I' itself.
std::vector<EntrustRecord*> Errors(const TOrderReport& item)
{
    TCollected c{{}, false};
    item.ForEachError(&Collect, &c);
    return c.records;
}

std::string Amount(double value)
{
    // Only an exact zero shows "--"; 0.001 still prints as "0.00", and negative amounts print with
    // their sign.
    if (value == 0)
        return "--";
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// A number with a note in parentheses on a second line, when there is a note.
std::string WithNote(const records::CodePageText& number, const records::CodePageText& note)
{
    // The '\r' is the line break inside a grid cell: number "A01" with note "7" gives "A01\r(7)".
    return note.empty() ? U(number) : U(number) + "\r(" + U(note) + ")";
}

using records::FieldString;

} // namespace

// ---- grid layouts ----

void TOrderMsgReceiver::SaveGridField2File(std::int32_t grid, TList* columns, const char* separator)
{
    // A null separator means a comma, so callers may leave the choice open.
    grids_->SaveGridField2File(grid, columns, separator ? separator : ",");
}

void TOrderMsgReceiver::vLoadDefaultGrid(std::int32_t grid)
{
    grids_->vLoadDefaultGrid(grid);
}

// ---- report grid columns ----

void TOrderMsgReceiver::vGetColumnValueA(BYTE fieldId, BYTE mode, void* data, char* buffer) const
{
    // What data points to depends on mode: a COLUMNCFG to fill in mode 2, a ReportEntry in mode 3.
    // In modes 0 and 1, which ask for titles, it is not read and may be null. A buffer is required
    // even in mode 2.
    if (((mode == 2 || mode == 3) && !data) || !buffer)
        return;
    // Cleared before the remaining checks, so an unknown field or mode leaves an empty text
    // instead of what the caller had there.
    buffer[0] = '\0';
    const TReportColumn* column = ReportColumnA(fieldId);
    if (mode > 3 || !column)
        return;
    if (mode == 2) {
        static_cast<COLUMNCFG*>(data)->Alignment = static_cast<std::uint8_t>(column->Align);
        return;
    }
    CopyOutText(ColumnValueA(fieldId, mode, static_cast<records::ReportEntry*>(data)), buffer);
}

std::string TOrderMsgReceiver::ColumnValueA(int fieldId, int mode, records::ReportEntry* entry) const
{
    const TReportColumn* column = ReportColumnA(fieldId);
    if (!column || mode > 3 || mode == 2)
        return {};
    // Titles. Fields 0 and 1 follow the user's settings and field 11 is the one whose title
    // differs between modes 0 and 1; for the rest a fixed Title takes precedence over the language
    // id.
    if (mode < 2) {
        switch (fieldId) {
        case 0:
            return LanguageText(layoutCover_->GetBatchCancelTrust() ? 31142 : 3301);
        case 1:
            return LanguageText(cfgTypeCover_->GetShowDeleteAll() == 1 ? 32763 : 103);
        case 11:
            return LanguageText(mode == 0 ? 3397 : 113);
        default:
            return column->Title ? std::string(column->Title) : LanguageText(column->TitleId);
        }
    }
    if (!entry)
        return {};

    const TOrderReport item(entry);
    EntrustRecord* main = item.GetEntrustRecord();
    const TEntrust order(main);
    const char productClass = order.GetProductClass();
    // Sums are kept in 64 bits and narrowed only here, so the columns below limit them to the
    // order quantity first.
    auto qty = [this](std::int64_t value) { return FormatQty(static_cast<std::int32_t>(value), nullptr, nullptr); };

    switch (fieldId) {
    case 0:
    case 45:
        return {};
    case 1:
    case 3:
        return LanguageText(103);
    case 2:
        return LanguageText(104);
    case 4:
        return TransStatusA(entry, nullptr, nullptr);
    case 5:
        return TransCndlStatus(entry, nullptr);
    case 6: {
        const records::ConditionStatusRecord* condition = item.GetCndStatusRecord();
        const std::int32_t number =
            TCndStatus(const_cast<records::ConditionStatusRecord*>(condition)).GetTag305Number();
        // An empty cell covers both a report without a condition record and a number of zero.
        return condition && number != 0 ? std::to_string(number) : std::string();
    }
    case 7:
        return U(order.GetBatchCode());
    case 8:
        return U(order.GetBranchCode()) + "\r" + U(order.GetAccountNo());
    case 9:
        return WithNote(order.GetSheetNo(), order.GetSheetNoNote());
    case 10: {
        char text[BookKeepTextCapacity] = "";
        return TransTradeTypeA(main, '\r', text);
    }
    case 11:
        return TransSymbolNameA(entry, nullptr);
    case 12:
        return Utf8Of(FormatOrdPriceExA(main, nullptr, 0));
    case 13:
        return qty(order.GetOrderQty());
    case 14: {
        // A quantity in tag 121 settles the cell at once and status '@' shows 0. Otherwise the
        // cell is the sum of the pending requests less those already answered by an error.
        if (const std::uint32_t cancelled = order.GetTag121Qty())
            return qty(cancelled);
        if (order.GetStatus() == '@')
            return qty(0);
        std::int64_t pending = 0;
        std::vector<EntrustRecord*> remembered;
        for (EntrustRecord* request : PendingRequests(item)) {
            const TEntrust r(request);
            // strchr also finds the terminating zero of its text, so a status of 0 would count as
            // a match without the last test.
            if (r.GetFunctionCode() != 'I' && std::strchr("UIXY#", r.GetStatus()) && r.GetStatus() != 0) {
                pending += r.GetOrderQty();
                remembered.push_back(request);
            }
        }
        // Errors carry no link to their request; they are paired by order date and tag 20 time.
        // Pending requests of 3 and 4 with an error of 4 that matches the second leave 7 - 4 = 3.
        // Without a remembered request there is nothing to take back.
        if (!remembered.empty()) {
            for (EntrustRecord* error : Errors(item)) {
                const TEntrust e(error);
                if (e.GetFunctionCode() == 'I')
                    continue;
                for (EntrustRecord* request : remembered) {
                    const TEntrust r(request);
                    if (r.GetOrderDate() == e.GetOrderDate() && r.GetTag20Time() == e.GetTag20Time())
                        pending -= e.GetOrderQty();
                }
            }
        }
        if (pending > order.GetOrderQty())
            pending = order.GetOrderQty();
        return qty(pending);
    }
    case 15: {
        // The same precedence of tag 121 as in column 14, but here the cancel quantities are
        // summed with no test of status or errors. With an order of 10, requests of 6 and 7 add up
        // to 13 and show as 10.
        if (const std::uint32_t cancelled = order.GetTag121Qty())
            return qty(cancelled);
        std::int64_t sum = 0;
        for (EntrustRecord* request : PendingRequests(item))
            sum += TEntrust(request).GetCancelQty();
        if (sum > order.GetOrderQty())
            sum = order.GetOrderQty();
        return qty(sum);
    }
    case 16:
        return Utf8Of(TrimMaPrice(entry, nullptr));
    case 17: {
        std::int64_t filled = order.GetFilledQty();
        // The cap applies only when the record has an order quantity: 8 filled of 5 shows 5, but 8
        // filled with an order quantity of 0 still shows 8.
        if (order.GetOrderQty() != 0 && order.GetOrderQty() < filled)
            filled = order.GetOrderQty();
        return qty(filled);
    }
    case 18:
        return qty(order.GetTag105Qty());
    case 19:
        return qty(Remaining(entry));
    case 20:
        return qty(order.GetSecondQty());
    case 21:
        return TransOrderSource(main, nullptr);
    case 22: {
        const std::string tif = U(order.GetTimeInForce());
        return tif.empty() ? std::string("--") : tif;
    }
    case 23: {
        // The stop price is shown in the symbol's own notation, which needs the symbol record. If
        // the look-up fails, or the symbol has neither a fraction shift nor a denominator, the
        // stored text is shown as it is.
        const std::string stop = order.GetStopPrice().bytes;
        records::TSymbolKey key{};
        std::int16_t exchange = order.GetExchange(), subExchange = -1;
        // Class 'S' orders are looked up under the exchange in the record; for other classes
        // GetExchangeByTran may replace it. The key's sub-exchange stays 0xFFFF in both cases.
        if (productClass != 'S')
            GetExchangeByTran(productClass, &exchange, &subExchange, 1);
        key.exc = static_cast<std::uint16_t>(exchange);
        key.sexc = 0xFFFF;
        records::PutField(key.sno, order.GetSymbol().bytes);
        records::SymbolRecord* found = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        if (!found)
            return Utf8Of(stop);
        const TOrdSym symbol(found);
        const std::string trimmed = Trim(stop);
        // The shift is tested before the denominator, so a symbol with both takes this branch. A
        // text that is no number is shown trimmed here, whereas the fraction branch below leaves
        // the cell empty.
        if (symbol.GetFractionShift() != 0) {
            if (trimmed.empty())
                return {};
            const auto value = PriceValue(trimmed);
            return value ? PlainNumberText(symbol.ShiftPoint(*value)) : trimmed;
        }
        if (symbol.GetDenominator() == 0)
            return Utf8Of(stop);
        if (trimmed.empty())
            return Utf8Of(stop);
        const auto value = PriceValue(trimmed);
        if (!value)
            return {};
        TFractionString fraction = symbol.GetFractionString();
        fraction.SetTrimZeros(1);
        char printed[64];
        // FormatText takes a text, so the value is first printed with as many decimals as the
        // fraction object states. The result is cut to 19 characters.
        std::snprintf(printed, sizeof printed, "%.*f", static_cast<int>(fraction.DecimalPoint()), *value);
        return Utf8Of(fraction.FormatText(printed).substr(0, 19));
    }
    case 24:
        return TransTouchType(order.GetStopType(), nullptr);
    case 25:
        return TransDateTime(order.GetTag108Date(), '/', nullptr);
    case 26:
        return TransDateTime(order.GetTag20Time(), ':', nullptr);
    case 27:
        return TransDateTime(order.GetOrderDate(), '/', nullptr);
    case 28:
        return TransDateTime(order.GetTag23Time(), ':', nullptr);
    case 29:
        return TransDateTime(static_cast<std::int32_t>(order.GetTradeDate()), '/', nullptr);
    case 30:
        return TransMatchTime(order.GetTag39Time(), nullptr);
    case 31:
        // The trade date appears only once at least one fill passes the filter; until then the
        // cell shows "--".
        return Fills(item).empty() ? std::string("--")
                                   : TransDateTime(static_cast<std::int32_t>(order.GetTradeDate()), '/', nullptr);
    case 32:
        return WithNote(order.GetOrderNo(), order.GetOrderNoNote());
    case 33: {
        double amount = order.GetTag70Amount();
        if (productClass == 'C' || productClass == 'F') {
            // Classes 'C' and 'F' have a floor of 20: 12.5 shows "20.00", but 0 is not raised and
            // shows "--". Classes D, L, O, S and T show their amount unchanged, so 12.5 gives
            // "12.50".
            if (amount > 0 && amount < 20)
                amount = 20;
        } else if (!std::strchr("DLOST", productClass) || productClass == 0) {
            // Any other class shows no amount. The test for 0 is needed because strchr would find
            // a zero class at the end of its text.
            amount = 0;
        }
        return amount > 0 ? Amount(amount) : std::string("--");
    }
    case 34:
        return Amount(order.GetTag71Amount());
    case 35:
        return Amount(order.GetTag81Amount());
    case 36:
        return Amount(order.GetTag82Amount());
    case 37:
    case 38: {
        records::ConditionStatusRecord* condition = item.GetCndStatusRecord();
        if (!condition)
            return "--";
        const TCndStatus status(condition);
        return TransDateTime(fieldId == 37 ? status.GetTag305Number() : status.GetTag119Date(), '/', nullptr);
    }
    case 40:
        return U(TAdvSymInfo(item.GetProductInfoRecord()).GetExtraText());
    case 41:
        return U(TOrderAcct(item.GetAccountRecord()).GetHolderName());
    case 42:
        return LanguageText(order.GetSide() == 'B' ? 32805 : 3387);
    case 43:
        return TransTradeTypeExA(main, '\r', nullptr);
    case 44: {
        const std::string price = order.GetPrice().bytes;
        const std::string type = order.GetPriceType().bytes;
        // Three forms mean a market order. The last compares the price with its leading blank, and
        // only when the price type is empty; a price of "0" without the blank falls through to the
        // default text.
        if (price == "S0" || type == kPriceTypeMKT || (type.empty() && price == " 0"))
            return "市價";
        if (type == kPriceTypeMTL)
            return "範圍市價";
        return LanguageText(33453);
    }
    case 46:
        return OrderInterfaceName(order.GetOrderKindCode().bytes).value_or(std::string());
    case 47: {
        // The order's own message comes first. Only an order in status 'E' without one borrows the
        // message of its last error record, and an empty message there still ends in "--".
        if (!order.GetMessage().empty())
            return U(order.GetMessage());
        if (order.GetStatus() == 'E') {
            const std::vector<EntrustRecord*> errors = Errors(item);
            if (!errors.empty()) {
                const TEntrust last(errors.back());
                if (!last.GetMessage().empty())
                    return U(last.GetMessage());
            }
        }
        return "--";
    }
    case 48:
        return order.GetExchange() == 1 && order.GetSubExchange() == 4 ? LanguageText(32762) : std::string("--");
    case 49:
        return FormatStopTypeText(main);
    case 51:
    case 52:
        return "--";
    case 54:
        return TransTime9(order.GetTag22Time(), nullptr);
    case 55:
        return FormatFirstRequestTime(entry, nullptr);
    default:
        return {};
    }
}

std::string TOrderMsgReceiver::TransOrderSource(records::EntrustRecord* report, char*) const
{
    const TEntrust order(report);
    std::string source = order.GetSourceText().bytes;
    if (!source.empty()) {
        // Splits the source over two lines at the first underscore, provided at least three bytes
        // precede it: "ABC_12" becomes "ABC\r12", while "AB_12" has it at index 2 and stays whole.
        const std::size_t at = source.find('_');
        if (at != std::string::npos && at > 2)
            source[at] = '\r';
        return Utf8Of(source);
    }
    // The short code stands in only when there is no source text.
    const std::string code = order.GetSourceCode().bytes;
    return code.empty() ? std::string("--") : Utf8Of(code);
}

std::string TOrderMsgReceiver::FormatStopTypeText(records::EntrustRecord* report) const
{
    const TEntrust order(report);
    const std::int32_t stopType = order.GetStopType();
    if (stopType == 0)
        return {};
    std::vector<void*> entries;
    // The callback is a plain function pointer and cannot capture, so the vector travels through
    // the data argument. With the binding unset the list stays empty and the raw number is shown.
    if (brokerlink::ListFieldReference)
        brokerlink::ListFieldReference(
            [](void* item, void* data) { static_cast<std::vector<void*>*>(data)->push_back(item); }, &entries);
    const std::string code = std::to_string(stopType);
    for (void* entry : entries) {
        const TFieldRef field(static_cast<records::TFieldRefData*>(entry));
        // Reference entries are matched by field 214 and by the stop type written in decimal;
        // entries with flag 0 are passed over and the first match wins.
        if (field.GetFlag() == 0 || field.GetFieldId() != 214 || field.GetCode().bytes != code)
            continue;
        const std::string name = U(field.GetDisplayName());
        const std::string stop = U(order.GetStopPrice());
        const std::string chase = U(order.GetChasePrice());
        return chase.empty() ? name + " " + stop : name + " " + stop + "\r 追價 " + chase;
    }
    // A stop type without a reference entry stays recognisable by number, for example
    // "StopType:7".
    return "StopType:" + code;
}

std::string TOrderMsgReceiver::FormatFirstRequestTime(records::ReportEntry* entry, char*) const
{
    std::int32_t time = 0;
    if (entry) {
        // Collected without the filter, so the first request counts whatever its class or
        // function. With no entry or no request the time stays 0, and TransDateTime decides how
        // that looks.
        TCollected requests;
        TOrderReport(entry).ForEachRequest(&Collect, &requests);
        if (!requests.records.empty())
            time = TEntrust(requests.records.front()).GetTag23Time();
    }
    return TransDateTime(time, ':', nullptr);
}

// Looks in the configured name=value lines, first for the whole code and then for its first
// character. No value means neither was found; the column methods turn that into an empty cell.
std::optional<std::string> TOrderMsgReceiver::OrderInterfaceName(const std::string& code) const
{
    TStringList lines;
    cfgTypeCover_->GetOrderInterfaceLines(&lines);
    auto find = [&](const std::string& name) -> std::optional<std::string> {
        for (int i = 0; i < lines.Count(); ++i)
            if (lines.Names(i) == name)
                return lines.ValueFromIndex(i);
        return std::nullopt;
    };
    if (auto value = find(code))
        return value;
    // Code "A12" is retried as "A"; an empty code is looked up as "0". When a name occurs twice,
    // the earlier line is used.
    return find(code.empty() ? std::string("0") : code.substr(0, 1));
}

// ---- ticket grid columns ----

void TOrderMsgReceiver::vGetColumnValueB(void* data, std::int32_t fieldId, std::int32_t mode, char* buffer) const
{
    // The same contract as vGetColumnValueA, with a TOrderForm as data in mode 3 and the arguments
    // in another order. Mode is signed here, hence the extra test for negative values.
    if (((mode == 2 || mode == 3) && !data) || !buffer)
        return;
    buffer[0] = '\0';
    const TReportColumn* column = TicketColumnB(fieldId);
    if (mode > 3 || mode < 0 || !column)
        return;
    if (mode == 2) {
        static_cast<COLUMNCFG*>(data)->Alignment = static_cast<std::uint8_t>(column->Align);
        return;
    }
    CopyOutText(ColumnValueB(fieldId, mode, static_cast<TOrderForm*>(data)), buffer);
}

std::string TOrderMsgReceiver::ColumnValueB(int fieldId, int mode, TOrderForm* ticket) const
{
    const TReportColumn* column = TicketColumnB(fieldId);
    if (!column || mode > 3 || mode == 2 || mode < 0)
        return {};
    if (mode < 2) {
        if (fieldId == 0)
            return LanguageText(layoutCover_->GetBatchCancelTrust() ? 31142 : 3301);
        return column->Title ? std::string(column->Title) : LanguageText(column->TitleId);
    }
    if (!ticket)
        return {};
    // Starts empty, so a helper that writes nothing into it yields an empty cell.
    char text[BookKeepTextCapacity] = "";
    switch (fieldId) {
    case 1:
        return LanguageText(3534);
    case 2:
        return LanguageText(104);
    case 4:
        TicketStatusText(ticket, text);
        return text;
    case 8:
        return U(ticket->BranchCode) + "\r" + U(ticket->AccountNo);
    case 10:
        TransTradeTypeB(ticket, '\r', text);
        return text;
    case 11:
        return TransSymbolNameB(ticket, nullptr);
    case 12:
        FormatOrdPriceExB(ticket, text);
        return Utf8Of(text);
    case 13:
        return FormatQty(ticket->OrderQty, nullptr, nullptr);
    case 22:
        return ticket->TimeInForce.empty() ? std::string("--") : U(ticket->TimeInForce);
    case 41: {
        records::AccountHeader key{};
        records::PutField(key.BranchCode, ticket->BranchCode.bytes);
        records::PutField(key.AccountNo, ticket->AccountNo.bytes);
        records::AccountRecord* account = nullptr;
        // A ticket cell names no account type for the look-up, so 'T' is tried first and 'M' only
        // if that finds nothing. Without either account the holder shows as "--".
        for (const char type : {'T', 'M'}) {
            key.AccountType = type;
            if (!account && brokerlink::OrderAccount)
                account = brokerlink::OrderAccount(&key);
        }
        return account ? U(TOrderAcct(account).GetHolderName()) : std::string("--");
    }
    case 46:
        // A kind of 0 has to become an empty text, which OrderInterfaceName looks up as "0"; a
        // one-character text holding a zero byte would match no line.
        return OrderInterfaceName(ticket->OrderKind1 ? std::string(1, ticket->OrderKind1) : std::string())
            .value_or(std::string());
    case 48:
        return ticket->Exchange == 1 && ticket->SubExchange == 4 ? LanguageText(32762) : std::string("--");
    case 49:
    case 51:
    case 52:
        return "--";
    case 53:
        return "下";
    default:
        return {};
    }
}

// ---- order tickets from order records ----

void TOrderMsgReceiver::TransOrderFormToObj(TOrderForm* ticket, records::AccountHeader* key,
                                            records::TOrderRecord* record) const
{
    // The ticket is changed only when the account is known. On every early return it keeps its old
    // contents and the caller gets no signal, the method being void.
    if (!ticket || !key || !record || !brokerlink::OrderAccount)
        return;
    records::AccountRecord* found = brokerlink::OrderAccount(key);
    if (!found)
        return;
    const TOrderAcct account(found);

    // Everything is cleared but the two leading flags, the order kind, the spare number and the
    // price-change flag.
    TOrderForm cleared;
    // The fields to keep are carried into a fresh form, which replaces the ticket in one
    // assignment at the end. A field that is neither carried over nor set below therefore returns
    // to its default.
    cleared.FirstFlag = ticket->FirstFlag;
    cleared.SecondFlag = ticket->SecondFlag;
    cleared.OrderKind1 = ticket->OrderKind1;
    cleared.SpareNumber = ticket->SpareNumber;
    cleared.PriceChangeFlag = ticket->PriceChangeFlag;
    cleared.Exchange = 0;
    cleared.SubExchange = 0;

    const records::TOrderRecord& r = *record;
    cleared.BranchCode = records::FieldText(key->BranchCode);
    // Account number and type come from the account found, while the branch is taken from the key
    // the caller passed.
    cleared.AccountNo = account.GetAccountNo();
    cleared.AccountType = account.GetAccountType();
    cleared.Exchange = r.Exchange;
    cleared.SubExchange = r.SubExchange;
    cleared.Symbol = records::FieldText(r.Symbol);
    cleared.Side = r.Side;
    cleared.Price = records::FieldText(r.Price);
    cleared.OrderQty = static_cast<std::int32_t>(r.OrderQty);
    cleared.SecondQty = static_cast<std::int32_t>(r.SecondQty);
    cleared.TradeType = static_cast<char>(r.TradeType & 0xFF);
    cleared.ProductClass = r.ProductClass;
    cleared.TimeInForce = records::FieldText(r.TimeInForce);
    cleared.CompoundCode = records::FieldText(r.CompoundCode);
    // The second leg is packed into one text: symbol "ABC", side 'B' and quantity 2 give
    // "O_ABC_B_2". IsCommodityExists later takes the piece between the first two underscores as
    // the symbol. A missing side leaves its place empty, "O_ABC__2", so the pieces keep their
    // positions.
    const std::string group = FieldString(r.SecondLegSymbol);
    if (!group.empty())
        cleared.SecondLeg = records::CodePageText("O_" + group + "_" +
                                                  (r.SecondLegSide ? std::string(1, r.SecondLegSide) : std::string()) +
                                                  "_" + std::to_string(r.OrderQty));
    cleared.PriceType = records::FieldText(r.PriceType);
    cleared.TradeTypeMark = r.TradeTypeMark;
    cleared.StopType = static_cast<std::uint16_t>(r.StopType);
    cleared.StopPrice = records::FieldText(r.StopPrice);
    *ticket = cleared;
}
