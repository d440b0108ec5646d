// COrderSetupCfgCover: the order settings dialog's set-up file from TicketPrefs: which tabs are
// shown, what they are called and which report grids the column page offers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class TOrderConfigInterface;
class TStrings;
struct TSectionTable;

class COrderSetupCfgCover {
public:
    static constexpr int TabSheetCount = 15;

    // setType: the configuration set of TicketPrefs (the order form reads type 2).
    explicit COrderSetupCfgCover(std::int32_t setType);
    ~COrderSetupCfgCover();
    COrderSetupCfgCover(const COrderSetupCfgCover&) = delete;
    COrderSetupCfgCover& operator=(const COrderSetupCfgCover&) = delete;

    // [APLAYOUT] TabSheetShow1 .. TabSheetShow15 for tabs 0 .. 14, default false. Any other
    // index is a caller's mistake: a message box says so and the answer is false.
    bool GetTabSheetShow(int index) const;
    // [VenderCommand] ForceShowErrRpt, default false: refused orders always pop up.
    bool GetForceShowErrRpt() const;
    // The name=value lines of [FIELDCONFIG] into list (TicketPrefs' answer, 1 or 0); a null
    // list is refused with a message box and answers 0.
    int GetFieldConfig(TStrings* list) const;

    // [<section>] TabName of each tab into buffer (size bytes with the terminator): 1 when the
    // whole name fits; otherwise the name cut to size - 1 bytes on a character boundary and 0.
    // A null buffer answers 0. Tabs 8 and 10 share [PASSWORDSETUP] with their own defaults.
    int GetReportPageFieldTabName(char* buffer, std::size_t size) const;
    int GetOrderParamsTabName(char* buffer, std::size_t size) const;
    int GetEntrustRptSetupTabName(char* buffer, std::size_t size) const;
    int GetBatchSetupTabName(char* buffer, std::size_t size) const;
    int GetGroupSetupTabName(char* buffer, std::size_t size) const;
    int GetAccountSetupTabName(char* buffer, std::size_t size) const;
    int GetHotKeyTabName(char* buffer, std::size_t size) const;
    int GetColorSetupTabName(char* buffer, std::size_t size) const;
    int GetPasswordSetupTabName(char* buffer, std::size_t size) const;
    int GetHKOrderSetupTabName(char* buffer, std::size_t size) const;
    int GetAlertSetupTabName(char* buffer, std::size_t size) const;
    int GetNewBatchAccountSetupTabName(char* buffer, std::size_t size) const;
    int GetRiskControlTabName(char* buffer, std::size_t size) const;

private:
    int ReadTabName(const char* section, const char* defaultName, char* buffer, std::size_t size) const;

    TSectionTable* FConfigSet = nullptr;
    std::unique_ptr<TOrderConfigInterface> FConfig;
};
