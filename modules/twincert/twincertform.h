// TTwinCertForm ("權證TICK"): the double warrant window. For a main symbol (normally a warrant) it
// hosts, by form class, a tick list and a quote panel on the left, and for the main symbol's
// underlying a five-level quote panel or a price-volume tick page on the right, switched by two
// buttons. The hosted windows follow the window links and the symbol messages through this
// window; their saved states are kept inside this window's own binary state
// (twincertstate.h).
#pragma once

#include "common/forms/childslot.h"
#include "common/records/recordtypes.h"
#include "mdichild/mdichild.h"
#include "modules/twincert/twincertstate.h"

#include <array>
#include <memory>
#include <string>

class TBitBtn;
class TLabel;
class TStream;
class TSymbol;
class TSyncCtrl;
struct TSyncItem;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TTwinCertForm : public TMDIChild {
public:
    static constexpr const char* SlotClasses[kTwinCertSlots] = {"TTickSelfForm", "TOtherQuoteForm", "TOtherQuoteForm",
                                                                "TTickSelfForm"};

    TTwinCertForm(TComponent* owner, TFormStyle style);
    ~TTwinCertForm() override;

    TLabel* Label1 = nullptr;
    TLabel* Label2 = nullptr;
    TBitBtn* Button1 = nullptr; // 價量走勢
    TBitBtn* Button2 = nullptr; // 五檔報價

    void Button1Click();
    void Button2Click();

    // The host's view restore and save.
    void LoadState(TStream* stream);
    void SaveState(TStream* stream);
    void GoSleep();
    void WakeUp();

    const TChildSlots& Children() const { return children_; }
    const records::TSymbolKey& MainKey() const { return mainKey_; }
    std::int32_t Page() const { return page_; }
    bool LinkArrived() const { return linkArrived_; }
    bool ImportDone() const { return importDone_; }
    // The first underlying of an option-class symbol's warrant list; null otherwise.
    records::TQuoteSymbolRecord* FindUnderlying(const records::TSymbolKey& key) const;
    std::string MarkerFile() const { return markerFile_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void FormResize();
    void HandleChanged(HWND oldHandle, HWND newHandle);
    void OnSyncData(TSyncItem* item);
    void ImportChild(int slot);
    void RelayLink(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnQuoteNotice(WPARAM wParam, LPARAM lParam);
    void ResendSymbols(UINT msg, WPARAM wParam, LPARAM lParam);
    void UpdateLabels();
    TChildSlot* Slot(int index) const;
    records::TQuoteSymbolRecord* Find(const records::TSymbolKey& key) const;

    bool linkArrived_ = false;
    bool importDone_ = false;
    bool firstNotice_ = true;
    std::string markerFile_;
    std::unique_ptr<TSymbol> main_;
    std::unique_ptr<TSymbol> underlying_;
    records::TQuoteSymbolRecord* mainRecord_ = nullptr;
    records::TSymbolKey mainKey_{};
    std::unique_ptr<TSyncCtrl> sync_;
    TChildSlots children_;
    bool layoutReady_ = false;
    std::array<bool, kTwinCertSlots> handedOver_{};
    std::int32_t page_ = 1;
    int divider_ = 0;
};

extern "C" TTwinCertForm* _TwinCertForm;
