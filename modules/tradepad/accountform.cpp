/*
 * Builds and tears down the order window and holds the entry points that other libraries call. The
 * constructor makes the components first, then the controls, then sets the event handlers. Window
 * messages, short-cut keys and language changes are handed on to those components, which reach
 * back through links: pointers and callbacks into the form that hold only while it lives. The
 * destructor therefore cuts handlers and registrations before the members go. Language texts bind
 * their library on first use.
 */
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/errmsgguard.h"
#include "modules/tradepad/foreignorderlists.h"
#include "modules/tradepad/orderproductlists.h"
#include "modules/tradepad/ordersymbolresolver.h"
#include "modules/tradepad/orderformkeys.h"
#include "modules/tradepad/orderformlinks.h"
#include "modules/tradepad/orderformmessages.h"
#include "modules/tradepad/orderformsync.h"
#include "modules/tradepad/conditionbar.h"
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/ordersidebuttons.h"
#include "modules/tradepad/panelclear.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/scaleorderbar.h"
#include "modules/tradepad/shared/stocktab.h"
#include "modules/tradepad/shared/tabpages.h"
#include "modules/tradepad/orderformaccounts.h"
#include "modules/tradepad/orderformbatch.h"
#include "modules/tradepad/orderformcombos.h"
#include "modules/tradepad/orderformmargin.h"

#include "common/forms/bitbtncolorhook.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/favoraccount.h"
#include "common/net/marginquery.h"
#include "common/forms/moduleframe.h"
#include "common/orders/orderconfigcover.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/orders/orderexch.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/records/orderrecords.h"
#include "common/orders/riskcontrol.h"
#include "common/bindings/scaletradeinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/synclist.h"
#include "common/bindings/ticketkitinterface.h"
#include "components/controls/pages.h"
#include "platform/net/nmhttp.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QApplication>

#include <cstdlib>

TTAccountForm::TTAccountForm(TComponent* owner)
    : TMDIChild(owner), orderpanels::TOrderWindowLinks(this, &moduleframe::ModuleApplication)
{
    SetName("TAccountForm");
    FForeignLists = std::make_unique<TForeignOrderLists>(ForeignOrderListLinks());
    FProductLists = std::make_unique<TOrderProductLists>(OrderProductListLinks());
    FSymbolResolver = std::make_unique<TOrderSymbolResolver>(OrderSymbolResolverLinks());
    // Page 0 is the stock page, so the default of 0 would read as a saved page; -1 is no page's
    // number.
    PendingState.PageIndex = -1;
    FKeys = std::make_unique<TOrderFormKeys>(OrderFormKeyLinks());
    FLinks = std::make_unique<TOrderFormLinks>(OrderFormLinksForm());
    FMessages = std::make_unique<TOrderFormMessages>(OrderFormMessageLinks());
    // FTabPages and FAccounts are looked up when a callback runs, not here. FAccounts is made
    // further down, so none of these callbacks may run before the constructor has got past it.
    FSync = std::make_unique<TOrderFormSync>(
        TOrderFormSyncLinks{this, ChildStatus, ComboBox1, ComboBox2, ComboBox002, CurrentExchange, CurrentOrdSym,
                            [this] { return ActivePageNumber(); }, [this] { FTabPages->UpdateCurrentExchange(); },
                            [this] { EnsureBookKeep(); }, [this] { return FAccounts->AccountsReloading; },
                            [this] { return FAccounts->SingleAcctApplying; }});
    // The six panels are passed as addresses of the form's pointers: the pointers are still null
    // here, and CreateControls fills them later.
    FScaleOrderBar = std::make_unique<TScaleOrderBar>(TScaleOrderBarLinks{
        this,
        PanelScaleOrder,
        ComboBoxScaleItem,
        ComboBox1,
        PanelStock,
        ComboBox002,
        {&PanelFutureA, &PanelFutureB, &PanelOption, &PanelOptComplex, &PanelIntFut, &pnlINTOPT},
        OrderSetup.ScaleTradeEnabled,
        ChildStatus,
        [this] { ShowOrderBox(LanguageText(177), LanguageText(149), MB_OK, false); },
        [this] { BtnOrderClick(BtnOrder); },
        // The handle is fixed for the form's life; a notice after the window went is dropped.
        [this](std::int32_t kind) {
            PostMessage(Handle(), TOrderFormMessages::ScaleNoticeMessage, static_cast<WPARAM>(kind), 0);
        }});
    FSideButtons = std::make_unique<TOrderSideButtons>(OrderSideButtonLinks());
    for (auto& hook : FSideButtons->SideButtonHooks)
        hook = std::make_unique<CBITBTNCOLORHOOK>();
    FTexts = std::make_unique<TOrderFormTexts>(OrderFormTextLinks());
    FQuantities = std::make_unique<TQuantityEdits>(QuantityEditLinks());
    FAccounts = std::make_unique<TOrderFormAccounts>(OrderFormAccountLinks());
    FBatch = std::make_unique<TOrderFormBatch>(OrderFormBatchLinks());
    FCombos = std::make_unique<TOrderFormCombos>();
    FMargin = std::make_unique<TOrderFormMargin>(OrderFormMarginLinks());

    // Comes after the components because it also binds the controls' handlers, and many of those
    // belong to the components.
    CreateControls();
    SetCaption("下單匣");
    SetBounds(212, 117, 1310, 751);
    SetKeyPreview(true);

    // Set after SetBounds, so a resize raised at once by that call finds no OnResize yet. Set
    // before SetFormStyle, so a handle change it brings would reach MDIChildHandleChanged.
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnHandleChanged = [this](TComponent* sender, HWND oldHandle, HWND newHandle) {
        MDIChildHandleChanged(sender, oldHandle, newHandle);
    };
    OnResize = [this] { MDIChildResize(); };
    OnDeactivate = [this] { MDIChildDeactivate(); };
    // Its close button closes it, as the board's does (an MDI child would only be minimised).
    OnClose = [](TCloseAction& action) { action = caFree; };
    SetFormStyle(fsMDIChild);
}

TTAccountForm::~TTAccountForm()
{
    // The base's destructor raises OnDestroy when this part is gone already: release here.
    OnDestroy = nullptr;
    // Freed without Free: the window's registration goes here, before this part is gone.
    OnHandleChanged = nullptr;
    // The function pointer is null while its library is not bound. The report is closed by window
    // handle, so this must run while the form still has one.
    if (brokerlink::CloseOrderReport)
        brokerlink::CloseOrderReport(Handle());
    ReleaseResources();
    // The margin query puts the component's handlers back, so it goes before the component.
    FMargin->MarginQuery.reset();
    delete NMHttpQuery;
    NMHttpQuery = nullptr;
    if (SetupDialogLibrary) {
        ::FreeLibrary(SetupDialogLibrary);
        SetupDialogLibrary = 0;
    }
    // A message that comes while the members go reaches the base's window procedure only, never
    // the components that go with them.
    FMessages.reset();
}

LRESULT TTAccountForm::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // FMessages is null until the constructor makes it and again after the destructor resets it;
    // messages in those spans get the base's handling only.
    return FMessages ? FMessages->WndProc(msg, wParam, lParam) : TMDIChild::WndProc(msg, wParam, lParam);
}

void TTAccountForm::ShortCutEvent(TWMKey* key, bool* handled)
{
    FKeys->ShortCutEvent(key, handled);
}

// Two passes joined by the category id. The first takes the first lower category whose exchange
// and code match the symbol, the second the top-level category with the same id: if the lower one
// has id 7, the top-level entry with id 7 is returned. Kind 0 entries are skipped in both. A found
// flag is kept because id 0 could be a real id. The result points to the entry in the list, not to
// a copy.
records::TExchCateData* TTAccountForm::FindTopCategoryOfSymbol(records::SymbolRecord* symbol,
                                                               const TItemList& categories)
{
    if (!symbol)
        return nullptr;
    const TOrdSym ordSym(symbol);
    std::int32_t id = 0;
    bool found = false;
    for (void* item : categories) {
        const TExchCate category(static_cast<records::TExchCateData*>(item));
        if (category.GetKind() != 0 && !category.IsTopLevel() &&
            category.GetExchange() == static_cast<std::int16_t>(symbol->Key.exc) &&
            category.GetCode() == ordSym.GetCommodityCode()) {
            id = category.GetId();
            found = true;
            break;
        }
    }
    if (!found)
        return nullptr;
    for (void* item : categories) {
        const TExchCate category(static_cast<records::TExchCateData*>(item));
        if (category.GetKind() != 0 && category.IsTopLevel() && category.GetId() == id)
            return static_cast<records::TExchCateData*>(item);
    }
    return nullptr;
}

bool TTAccountForm::ShowOrderSetupWindow(TComponent* owner, TComponent* referenceForm, void* context, BYTE flag)
{
    // The leading :: is needed: without it the name would find this member function, which would
    // call itself without end.
    return ::ShowOrderSetupWindow(owner, referenceForm, context, flag);
}

bool TTAccountForm::BringSetupWindowToFront()
{
    // The name typeid gives may carry extra characters around the class name, so it is searched,
    // not compared whole. A hidden set-up window does not count, and the result is then false.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A form's class name is its C++ class; module forms name themselves after it.
        if (window->isVisible() && dynamic_cast<TForm*>(window) &&
            std::string(typeid(*window).name()).find("TQSetupForm") != std::string::npos) {
            window->raise();
            window->activateWindow();
            return true;
        }
    }
    return false;
}

// The form must be handed over as a TTAccountForm pointer. The class has two bases, and a cast
// from void* adjusts nothing, so a pointer to the second base would land on the wrong address.
void TTAccountForm::LanguageChangedCallback(void* form)
{
    if (form)
        static_cast<TTAccountForm*>(form)->FTexts->ApplyLanguage();
}

// Only kind 1 is passed on; a notice of kind 0 or 2 ends here.
void TTAccountForm::ScaleNoticeCallback(void*, std::int32_t kind, void* form)
{
    // TierFill may call from a thread of its own: the notice goes to the form's window.
    if (form && kind == 1)
        static_cast<TTAccountForm*>(form)->FScaleOrderBar->PostScaleNotice(kind);
}

// The list keeps the record's pointer, not a copy, so the record must live as long as the list is
// used.
void TTAccountForm::AppendToListCallback(void* record, void* list)
{
    if (list)
        static_cast<TItemList*>(list)->push_back(record);
}

void TTAccountForm::resizeEvent(QResizeEvent* event)
{
    TMDIChild::resizeEvent(event);
    plat::AlignChildren(this);
}

// The text is copied, so the caller does not depend on the library's buffer. An unbound library
// and an unknown number both give an empty string.
std::string TTAccountForm::LanguageText(std::int32_t number)
{
    // Each form holds the library while it lives, so the texts stay bound as long as it asks.
    if (!languageLink_)
        languageLink_ = std::make_shared<TTongueBoxInterface>(PlatformFolder(12));
    const char* text = tonguebox::GetString ? tonguebox::GetString(number, 0) : nullptr;
    return text ? std::string(text) : std::string();
}

int TTAccountForm::ShowOrderBox(const std::string& text, const std::string& caption, UINT flags, bool quiet)
{
    EnsureBookKeep();
    const HWND owner = Application ? Application->Handle() : HWND(0);
    if (!quiet)
        return MessageBox(owner, text.c_str(), caption.c_str(), flags | MB_TOPMOST);
    if (!BookKeepLink || BookKeepLink->GetErrMsgStatus())
        return 0;
    // Messages still run while the box is open, so a second quiet notice can arrive; it finds the
    // state set by this guard and returns 0 instead of stacking another box. The guard goes out of
    // scope only after MessageBox has returned.
    const TErrMsgGuard guard(BookKeepLink);
    return MessageBox(owner, text.c_str(), caption.c_str(), flags | MB_TOPMOST);
}
