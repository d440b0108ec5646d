// The emerging-stock tab's handlers of the order form: the side and trade-kind boxes, the symbol
// box (typed, changed, picked), the price edit and button, and the stock's recommended brokers.
#pragma once

#include "modules/tradepad/shared/emergingpanel.h"
#include "modules/tradepad/shared/producttab.h"

#include <memory>
#include <string>
#include <vector>

class TComboBox;
class TRcdSymInfo;
class TComponent;
class TTAccountForm;

namespace records {
struct TSymbolKey;
}

class TEmergingTab final : public orderpanels::TProductTab {
public:
    explicit TEmergingTab(TTAccountForm& form);
    ~TEmergingTab() override;

    // The emerging-stock order of the tab's panel.
    bool Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r) override;
    // The tab's items the clear's mask names (orderpanels::TProductTab).
    void Clear(TClearCause cause, int mask) override;
    // A linked window's side, and where its price goes (orderpanels::TProductTab).
    TLinkedPriceEntry ApplyLinkedSide(std::int16_t side, char session, const records::TSymbolKey& key,
                                      const std::string& strike) override;

    // The typed code of combo as an emerging stock of the session letter: its order symbol into
    // combo's Tag and its code (code page 950) into code; false after a message.
    bool ResolveEmergingSymbol(TComboBox* combo, char letter, std::string& code);
    void cbbBS1Change(TComponent* sender);
    void cbbShare1Change(TComponent* sender);
    void cbbName1Exit(TComponent* sender);
    void cbbName1Change(TComponent* sender);
    void cbbName1Select(TComponent* sender);
    void edtPrice1Exit(TComponent* sender);
    void edtPrice1Click(TComponent* sender);
    void SpeedButton4Click(TComponent* sender);
    // The recommended brokers of the symbol box's stock, the first chosen.
    void LoadRecommendedBrokers();
    // True when the broker of that code (code page 950) is listed for the symbol and chosen.
    bool SelectRecommendedBroker(const std::string& brokerCode, const records::TSymbolKey& key);
    // The broker list back to the whole market alone.
    void ResetRecommendedBrokers();

    // The item objects of cbbHolder1, alive as long as their items.
    std::vector<std::unique_ptr<TAG_RECOMMANDINFO>> RecommendInfos;
    // Set when the emerging price is to be emptied again after the next incoming request.
    bool FClearEmergingPrice = false;
    // Set while a symbol from a linked window is applied: the panel does not send it back.
    bool FSymbolFromLink = false;

    // The order link's recommended-broker lines, until the window is released.
    std::unique_ptr<TRcdSymInfo> RecordLines;

private:
    void FillRecommendedBrokers(const records::TSymbolKey& key);
    void AddRecommendedBroker(const std::string& code, const std::string& name, const std::string& f2,
                              const std::string& f3, const std::string& f4);

    TTAccountForm& form_;
};
