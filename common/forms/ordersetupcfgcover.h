// COrderSetupCfgCover: which tabs of the order form's set-up pages are shown, from TicketPrefs.
#pragma once

#include <cstdint>
#include <memory>

class TOrderConfigInterface;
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

private:
    TSectionTable* FConfigSet = nullptr;
    std::unique_ptr<TOrderConfigInterface> FConfig;
};
