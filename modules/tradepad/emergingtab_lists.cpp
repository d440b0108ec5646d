// What the order form's product lists ask of the emerging-stock tab: its lot kinds, sides and
// recommended brokers listed.
#include "modules/tradepad/emergingtab.h"

#include "platform/ui/combobox.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

void ListEmergingRows(TComboBox* combo, const std::vector<std::pair<std::string, void*>>& rows)
{
    // Each row keeps the caller's bare pointer as its object, so what it points to must outlive
    // the list.
    combo->Clear();
    for (const auto& [text, row] : rows)
        combo->AddItem(text, row);
}

} // namespace

void TEmergingTab::ListChoices(const std::vector<std::pair<std::string, void*>>* lotKinds,
                               const std::vector<std::pair<std::string, void*>>& sides,
                               const std::vector<std::string>& brokers)
{
    // A null lotKinds leaves the lot kind box as it is, rows and choice included; sides and
    // brokers are listed anew on every call.
    if (lotKinds) {
        ListEmergingRows(form_.cbbShare1, *lotKinds);
        form_.cbbShare1->SetItemIndex(0);
    }
    ListEmergingRows(form_.cbbBS1, sides);
    form_.cbbBS1->SetItemIndex(0);
    // The broker rows point into RecommendInfos, so the box is emptied before the records are
    // freed. Each record is allocated on its own, so its address holds while the vector grows.
    form_.cbbHolder1->Clear();
    RecommendInfos.clear();
    for (const std::string& name : brokers) {
        RecommendInfos.push_back(std::make_unique<TAG_RECOMMANDINFO>());
        form_.cbbHolder1->AddItem(name, RecommendInfos.back().get());
    }
    form_.cbbHolder1->SetItemIndex(0);
}
