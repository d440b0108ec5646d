// TPriceWithReport: one price of the ladder with the order (or fill) reports at that price and
// their working (or filled) buy and sell totals. The reports stay the order link's records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class TEntrust;
class TStringList;
namespace records {
struct EntrustRecord;
} // namespace records

class TPriceWithReport {
public:
    TPriceWithReport(bool fillRow, const std::string& price, const TEntrust& first);

    // A report already listed recounts the row rather than counting twice.
    void AddReport(const TEntrust& report);
    // Both totals again from the listed reports' current quantities.
    void Recount();
    bool Holds(const records::EntrustRecord* record) const;
    // The listed record taken out (and the row recounted); false when it is not listed.
    bool Remove(const records::EntrustRecord* record);

    std::int32_t Row = -1;
    std::int32_t BuyQty = 0;
    std::int32_t SellQty = 0;
    bool FillRow = false;
    std::string Price;
    std::vector<records::EntrustRecord*> Reports;

private:
    void Count(const records::EntrustRecord* record);
};

// The order report taken out of the first order row that lists it; that row is deleted from the
// list and freed when nothing works at its price any more. Fill rows are never touched.
void RemoveOrderReport(const TEntrust* report, TStringList* rows);
