// Types that the entry points of the bound libraries mention. Records and objects that another
// part of the system defines are only named here, so that every entry point keeps its exact
// signature without this header pulling in their definitions; the quote records are plain
// structs that callers fill in or read, and come whole.
#pragma once

#include "common/records/quoterecords.h"
#include "platform/core/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

// Platform and host objects that cross library boundaries by pointer.
class TComponent;
class TForm;
class TWinControl;
class QWidget;
class TCustomEdit;
class QLineEdit; // the price edits of the order windows
class TOrderExch; // exchange-information record wrapper
class TApplication;
class TStrings;
class TList;
class TPopupMenu;
class TFont;
class TMemoryStream;
class TLibInfo; // the host's catalogue entry of a module window class
class TCateInfo; // the host's catalogue category
class TConnectManager;
class TOrderForm; // the order ticket a module fills
class TOrdSym; // order-symbol record wrapper
class TAcctPair; // account-pair record wrapper
struct TWMKey; // the platform's keyboard message record
struct tagApplicationProperty;
class TOrderMsgReceiver; // BookKeep's receiver object
class TOrderSetup;
class TRiskCtrlSetup;
struct TSectionTable; // one section table of TicketPrefs' repository
struct TAG_BUTTON_DATA; // one button record of TicketPrefs
struct KMWCOLOR; // TicketPrefs' colour record
struct TSyncItem; // one window-link data item {id, size, data}

// Other records owned by the service libraries, read in place by their callers.
namespace records {
struct TTickBeatEntry;
struct TDividendRecord;
struct TBillboardRecord;
struct TBoardContentsEntry;
struct THistRecord;
struct TNewsHeader;
struct TSymbolFieldDef;
struct THintGroupHead;
struct TRecommendSymbol; // an emerging stock's recommending brokers (boardrecords.h)
using TOtcSymbolRecord = TRecommendSymbol;
struct TAboardRecord;
struct TPriceTableRecord;
struct TOrderLoginRecord; // 81-byte order log-in record
struct AccountHeader; // 33-byte account key {branch, account, type}
struct TConditionRecord; // 120-byte condition record (conditionrecord.h)
struct AccountRecord;
struct AccountPairRecord;
struct AccountGroupRecord;
struct AccountItemRecord;
struct AmountRecord;
struct BranchRecord;
struct ExchangeInfoRecord;
struct TExchCateData; // exchange category
struct SymbolRecord; // BrokerLink's order-symbol record
struct ProductRecord;
struct TTradeItemData;
struct RiskHintRecord;
struct RiskSymbolRecord;
struct ReserveRecord;
struct ReserveDetailRecord;
struct ReserveSymbols; // the symbols one account holds
struct CompositeRecord;
struct ReportEntry; // one order with its reports
struct EntrustRecord; // one report or fill
struct ChangeRequest; // change or delete request of an order
struct TBackServer; // a back-server data channel (common/records/backserver.h)
struct PositionLine;
struct TOrderRecord; // the flat 192-byte order record
struct TOrderInfoRecord; // an order window's entry, which TransOrderInfo turns into a ticket
struct TBatchData;
struct TPriceTableRequest;
struct TModDelRequest;
struct TriggerOrderRequest; // the alert-order contract's request (common/contracts/triggerorder.h)
} // namespace records

// The price rule's request for a typed price (common/orders/pricerule.h), filled for a symbol by
// the order data store.
namespace orders {
struct TPriceRequest;
} // namespace orders

// Callbacks handed to the service libraries (called on the caller's thread unless said).
using TStateCallback = void (*)(std::int32_t state, const char* text); // may run on a worker thread
using TItemCallback = void (*)(void* item, void* data); // one call per listed item
// A StrikePrefs client's callback: the option parameter record (common/contracts/strikeprefs.h),
// valid only during the call, and the client's own pointer-sized value.
struct TStrikePrefsItem;
using StrikePrefsCallback = void (*)(TStrikePrefsItem* record, void* user);
// GetRealTimeField's one call: the update-list entry's kind, its field count, its field ids, user data.
using TRealTimeFieldCallback = void (*)(std::int16_t kind, BYTE count, const std::int16_t* ids, void* data);
using TTextCallback = void (*)(const char* text, void* data);
using TFieldCallback = void (*)(const void* entry, void* data);
using TRiskHintCallback = void (*)(const void* key, const char* text, void* data);

// DeskApi notice registrations (the host keeps a copy of each record).
using TPopupFormNoticeProc = void (*)(TComponent* component, BYTE operation, void* data);
using TViewChangedProc = void (*)(TForm* frame, void* viewItem, void* data);
using TIdleNoticeProc = void (*)(std::int32_t seconds, void* data);
using THotkeyNoticeProc = void (*)(TWMKey* key, bool* handled, void* data);
using TScaleNoticeProc = void (*)(void* sender, std::int32_t code, void* data);

struct TPopupFormNoticeRecord {
    TPopupFormNoticeProc Proc;
    void* Data;
};
struct TViewChangedRecord {
    TViewChangedProc Proc;
    void* Data;
};
// A form's key-notice handler: the function and the object it is called for.
struct THotkeyHandler {
    THotkeyNoticeProc Proc;
    void* Data;
};

// TongueBox: language-change callbacks and the language information record.
using TLanguageNotice = void (*)(void* data);

struct TLanguageInfo {
    char LanguageName[64]; // native name, UTF-8
    char EnglishName[64];
    char FileName[128]; // the text file of the language
    char FontName[40]; // the font the language's texts are shown in
    WORD LanguageId; // Windows language identifier: 0x404, 0xC04, 0x804, 0x409
    WORD CodePage; // 950, 936 or 1252
    std::int32_t Charset; // font character set: 136 Big5, 134 GB2312, 1 default
    std::int32_t TextCount; // texts of the current language
    std::int32_t LocaleId; // the locale handed to the quote link
};
static_assert(sizeof(TLanguageInfo) == 312, "the language record is 312 bytes");
static_assert(offsetof(TLanguageInfo, LanguageId) == 296, "callers read the language id at offset 296");
static_assert(offsetof(TLanguageInfo, LocaleId) == 308, "the locale id is the record's last field");

// A value of the order set-up (empty, yes/no, integer, number or text).
using TSetupValue = std::variant<std::monostate, bool, std::int32_t, double, std::string>;
