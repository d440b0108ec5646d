// The order settings dialog's pages as data: what each page is called, where its name is
// kept, what it stores where, and what its Apply tells the order windows.
#pragma once

#include "common/forms/ordersetupcfgcover.h"

#include <cstddef>
#include <cstdint>

namespace ticketsetup {

// The tab codes of OrderSetupExec (callers pass them; other codes keep the page shown).
enum TTabCode : int {
    TabReportColumns = 0,
    TabReportFonts = 1,
    TabBatch = 2,
    TabGroups = 3,
    TabIntFutures = 4,
    TabFront = 5,
};

// Page indexes that the frame treats specially.
inline constexpr int PageReportColumns = 0;
inline constexpr int PageOrderParams = 1;
inline constexpr int PageReportPrompts = 2;
inline constexpr int PageBatch = 3;
inline constexpr int PageGroups = 4;
inline constexpr int PageAccounts = 5;
inline constexpr int PageHotKeys = 6;
inline constexpr int PageColors = 7;
inline constexpr int PagePassword = 8;
inline constexpr int PageIntFutures = 9;
inline constexpr int PageAlertOrders = 10;
inline constexpr int PageAccounts2 = 11;
inline constexpr int PageRiskControl = 12;
inline constexpr int PageUntradable = 13;
inline constexpr int PageFavorites = 14;

// Captions are cut to this many bytes.
inline constexpr std::size_t TabNameLimit = 63;

using TTabNameGetter = int (COrderSetupCfgCover::*)(char* buffer, std::size_t size) const;

struct TSetupPage {
    int Index;
    const char* DesignCaption;
    // Where the page's caption is kept in the set-up file; null: the design caption stays.
    TTabNameGetter TabName;
};

inline constexpr TSetupPage SetupPages[] = {
    {0, "回報欄位", &COrderSetupCfgCover::GetReportPageFieldTabName},
    {1, "下單參數", &COrderSetupCfgCover::GetOrderParamsTabName},
    {2, "回報提示", &COrderSetupCfgCover::GetEntrustRptSetupTabName},
    {3, "批次設定", &COrderSetupCfgCover::GetBatchSetupTabName},
    {4, "群組設定", &COrderSetupCfgCover::GetGroupSetupTabName},
    {5, "帳號設定", &COrderSetupCfgCover::GetAccountSetupTabName},
    {6, "快速鍵設定", &COrderSetupCfgCover::GetHotKeyTabName},
    {7, "顏色設定", &COrderSetupCfgCover::GetColorSetupTabName},
    {8, "變更密碼", &COrderSetupCfgCover::GetPasswordSetupTabName},
    {9, "國際期貨", &COrderSetupCfgCover::GetHKOrderSetupTabName},
    {10, "警示下單設定", &COrderSetupCfgCover::GetAlertSetupTabName},
    {11, "帳號設定2", &COrderSetupCfgCover::GetNewBatchAccountSetupTabName},
    {12, "下單警示", &COrderSetupCfgCover::GetRiskControlTabName},
    {13, "不可交易商品", nullptr},
    {14, "常用帳號", nullptr},
};
static_assert(std::size(SetupPages) == COrderSetupCfgCover::TabSheetCount);

// One change notice of an Apply: the notice kind and wParam; WithGrid puts the report grid's
// number into the record's value.
struct TSetupNotice {
    std::int32_t Kind; // 0: none
    std::uint32_t WParam;
    bool WithGrid;
};

// Which page an Apply row serves: the page, and for page 0 its sub-page (-1: any).
struct TApplyTarget {
    int Page;
    int SubPage;
};

// The notices each page's Apply sends, in order, after its apply step succeeded. Pages 4, 6, 8
// and 11 have none (their panels save themselves); 2, 9, 10 and 12 write without telling.
struct TApplyNotices {
    TApplyTarget Target;
    TSetupNotice Notices[2];
};

inline constexpr TApplyNotices ApplyNotices[] = {
    {{PageReportColumns, 0}, {{1000, 0, false}, {1001, 0, true}}},
    {{PageReportColumns, 1}, {{1001, 3, true}, {}}},
    {{PageOrderParams, -1}, {{1002, 1, false}, {1001, 2, false}}},
    {{PageReportPrompts, -1}, {}},
    {{PageBatch, -1}, {{1002, 1, false}, {}}},
    {{PageAccounts, -1}, {{1000, 6, false}, {}}},
    {{PageColors, -1}, {{1000, 2, false}, {1001, 2, false}}},
    {{PageIntFutures, -1}, {}},
    {{PageAlertOrders, -1}, {}},
    {{PageRiskControl, -1}, {}},
    {{PageUntradable, -1}, {{1002, 4, false}, {}}},
    {{PageFavorites, -1}, {{1002, 5, false}, {}}},
};

// The stores the pages read and write, under the OrderInitialSetup folder of CommonLib unless
// said otherwise.
struct TSetupStore {
    const char* Name;
    const char* File;
    const char* Defaults;
    const char* Reached;
};

inline constexpr TSetupStore SetupStores[] = {
    {"order configuration", "OrdConfig.ini", "OrdConfig_d.ini", "TicketPrefs lists 0 and 1, saved by vSaveOrderConfig"},
    {"set-up file", "SetupCfg.ini", nullptr, "TicketPrefs list 2, read only"},
    {"order options", "OrderSetupList.ini", "OrderSetupList_d.ini", "BookKeep GetOrdSetupPtr"},
    {"order option items", "OrderSetupItem.ini", "OrderSetupItem_d.ini", "BookKeep GetOrdSetupPtr"},
    {"report colours", "SysColor.ini", "SysColor_d.ini", "BookKeep bLoadSystemColor, vSaveSystemColor"},
    {"risk-control options", "RiskCtrlList.ini", nullptr, "BookKeep GetRiskCtrlPtr"},
    {"favourite accounts", "FavorGroup.ini", nullptr, "the Config folder"},
};

// The report grids offered on page 0 when [FIELDCONFIG] is empty.
inline constexpr int DefaultGrids[] = {0, 20};

} // namespace ticketsetup
