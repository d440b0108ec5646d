// The order configuration readers against the real TicketPrefs loaded the way modules load it
// (through DeskApi and a test host, over an empty OrderInitialSetup folder): each getter's
// section, key, default and result rule.
#include "common/orders/orderconfigcover.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/hostservices.h"

#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace orderconfigcover_test {

namespace fs = std::filesystem;

namespace {

// Runs the readers against the TicketPrefs library in a temporary application folder. Tests write
// values with Store into the tables of that library, and the readers find them through DeskApi,
// whose requests the Host window answers. Both sides therefore work on the same repository in
// memory, as long as TicketPrefs stays loaded.
class OrderConfigReaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        ASSERT_TRUE(Root.CopyFromBuildRoot("CommonLib/TicketPrefs.so"));
        // The handler captures the fixture, so TearDown destroys the window before the fixture's
        // members go.
        Host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) { return Answer(msg, l); });
        DeskApi = LoadLibrary((Root.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, DeskApi);
        RegisterDeskHost = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(DeskApi, "RegisterDeskHost"));
        ASSERT_NE(nullptr, RegisterDeskHost);
        // Registered before Platform is built and before any reader is made, so their folder and
        // load requests find a host to answer them.
        RegisterDeskHost(Host);
        Platform = std::make_unique<TVantoroPlatform>();

        // Held for the whole test, so that the repository lives from the first reader to the last.
        Prefs = LoadLibrary((Root.Path() + "CommonLib/TicketPrefs.so").c_str());
        ASSERT_NE(0u, Prefs);
        // Looks up the two functions Store needs: one gives the table that belongs to a set
        // number, the other writes a text under a section and key of that table.
        TableOf = reinterpret_cast<std::int32_t (*)(BYTE, TSectionTable**)>(GetProcAddress(Prefs, "GetIniFileListPtr"));
        SetText = reinterpret_cast<std::int32_t (*)(const char*, const char*, const char*, TSectionTable*)>(
            GetProcAddress(Prefs, "SetKeyValueA"));
        ASSERT_TRUE(TableOf && SetText);
    }

    // Writes a value into a table of the repository as the configuration dialog does; an empty
    // value removes the key again.
    void Store(std::int32_t type, const char* section, const char* key, const char* value)
    {
        // The table is looked up again at each call, by set number. The number is passed on as a
        // byte, so it must lie between 0 and 255.
        TSectionTable* table = nullptr;
        TableOf(static_cast<BYTE>(type), &table);
        SetText(section, key, value, table);
    }

    void TearDown() override
    {
        // Prefs is 0 when SetUp stopped early or when a test has already released the library
        // itself.
        if (Prefs)
            FreeLibrary(Prefs);
        Platform.reset();
        // The host is withdrawn while DeskApi is still loaded, because the function called here
        // lives in that library.
        if (RegisterDeskHost)
            RegisterDeskHost(0);
        FreeLibrary(DeskApi);
        DestroyWindow(Host);
    }

    LRESULT Answer(UINT msg, LPARAM l)
    {
        if (msg == deskapi::VNTR_FOLDER) {
            // Kept in a member since the reply carries only an address, which must stay readable
            // after this function returns. The next folder request overwrites it.
            Folder = plat::AppFolder(static_cast<int>(l));
            // Drops the last character without looking at it, so this relies on AppFolder ending
            // its paths with a slash.
            if (!Folder.empty())
                Folder.pop_back();
            return reinterpret_cast<LRESULT>(Folder.c_str());
        }
        if (msg == deskapi::VNTR_LOADLIBRARY)
            return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
        // Other messages get 0, the answer for nothing found.
        return 0;
    }

    // Destroyed only after TearDown has run, so the copied libraries stay on disk until they have
    // been released.
    plat::test::TempAppRoot Root;
    HWND Host = 0;
    HMODULE DeskApi = 0;
    HMODULE Prefs = 0;
    HWND (*RegisterDeskHost)(HWND) = nullptr;
    std::unique_ptr<TVantoroPlatform> Platform;
    std::string Folder;
    std::int32_t (*TableOf)(BYTE, TSectionTable**) = nullptr;
    std::int32_t (*SetText)(const char*, const char*, const char*, TSectionTable*) = nullptr;
};

// The Repr overloads turn flags, numbers and open/close rows into text, so one table of cases can
// hold getters with different result types and compare them all with a plain string.
std::string Repr(bool value)
{
    return value ? "true" : "false";
}
std::string Repr(std::int32_t value)
{
    return std::to_string(value);
}
// A row gives its code, a space and its name, such as "9 自動"; a null row gives "none". Without
// this overload a row pointer would convert to bool and be shown as "true".
std::string Repr(const TOpenCloseRow* row)
{
    return row ? std::string(row->Code) + " " + row->Name : "none";
}

using Getter = std::function<std::string(const COrderCfgTypeCover&)>;
// Wraps one getter call in a function that takes the reader. The call is made anew each time the
// function runs, so a case can be asked before and after a value is stored.
#define GET(call) [](const COrderCfgTypeCover& c) { return Repr(c.call); }

// One getter with the key it should read. The test cuts only the section and the key out of
// lookup; the default shows itself through result, which is the answer for an absent key.
struct KeyCase {
    Getter get;
    const char* lookup; // set type | section | key | default passed
    const char* result; // with nothing stored
};

TEST_F(OrderConfigReaders, EveryOrderPropertyAsksForItsKeyAndDefault)
{
    // Results follow from the default through each getter's rule. Option type default 7 has bits 0
    // to 2 set, so bit 2 gives true and bit 3 false. Default 6 has bit 0 clear and bit 1 set. A
    // default open/close type of 4 is bit 2 alone and picks the third row, "9 自動".
    const KeyCase cases[] = {
        {GET(GetShowOCTPO()), "1|Property|ShowOCTPO|1", "true"},
        {GET(GetStockOCTP()), "1|Property|StockOCTP|0", "false"},
        {GET(GetOptionFixed()), "1|Property|OptionFixed|0", "false"},
        {GET(GetMarketPrice()), "1|Property|MarketPrice|1", "true"},
        {GET(GetStkTradeMode()), "1|Property|StkTradeMode|0", "0"},
        {GET(GetFMaxSize()), "1|Property|FMaxSize|9999", "9999"},
        {GET(GetOMaxSize()), "1|Property|OMaxSize|9999", "9999"},
        {GET(GetAccountType()), "1|Property|AccountType|0", "0"},
        {GET(GetDefaultAccountType()), "1|Property|DefaultAccountType|0", "0"},
        {GET(GetCanOrderOtherAccount()), "1|Property|CanOrderOtherAccount|0", "false"},
        {GET(GetPacketOrderType()), "1|Property|PacketOrderType|0", "0"},
        {GET(GetShowLoginGroup()), "1|Property|ShowLoginGroup|1", "true"},
        {GET(GetEnableFavorGroup()), "1|Property|EnableFavorGroup|0", "false"},
        {GET(GetReturnDigital()), "1|Property|ReturnDigital|1", "true"},
        {GET(GetCanOrderOption()), "1|Property|CanOrderOption|1", "true"},
        {GET(GetConditionEnabled()), "1|Property|ConditionEnabled|0", "false"},
        {GET(GetHintType()), "1|Property|HintType|0", "0"},
        {GET(GetShowTickPriceRef()), "1|Property|ShowTickPriceRef|0", "false"},
        {GET(GetShowBatchOptionType()), "1|Property|ShowBatchOptionType|0", "0"},
        {GET(GetEnableScaleTrade()), "1|Property|EnableScaleTrade|0", "false"},
        {GET(GetAccountSortingType()), "1|Property|AccountSortingType|0", "0"},
        {GET(GetNTCMode()), "1|Property|NTCMode|0", "0"},
        {GET(GetShowNTCRefPrice()), "1|Property|ShowNTCRefPrice|0", "false"},
        {GET(GetShowExchTabByAcctList()), "1|Property|ShowExchTabByAcctList|0", "false"},
        {GET(GetSync()), "1|Property|Sync|0", "false"},
        {GET(GetSyncToQuote()), "1|Property|SyncToQuote|0", "false"},
        {GET(GetCeilFloorButton()), "1|Property|CeilFloorButton|1", "true"},
        {GET(GetStkOpenCloseButton()), "1|Property|StkOpenCloseButton|0", "false"},
        {GET(GetCloseBatchClip()), "1|Property|CloseBatchClip|0", "false"},
        {GET(GetSendHotKey()), "1|Property|SendHotKey|0", "false"},
        {GET(GetAdmitInt()), "1|Property|AdmitInt|0", "false"},
        {GET(GetStockDayTrade()), "1|Property|StockDayTrade|0", "0"},
        {GET(GetCanBitsDayTrade()), "1|Property|CanBitsDayTrade|0", "false"},
        {GET(GetEnableOrderBitsConfirmed()), "1|Property|EnableOrderBitsConfirmed|0", "false"},
        {GET(GetShowNightTrade()), "1|Property|ShowNightTrade|1", "true"},
        {GET(GetEnableStockFunction20200323()), "1|Property|EnableStockFunction20200323|1", "true"},
        {GET(GetShowOrdTabOneWord()), "1|Property|ShowOrdTabOneWord|0", "false"},
        {GET(GetAccountCmptPlacement()), "1|VenderCommand|AccountCmptPlacement|0", "false"},
        {GET(GetIsIntFutTraderRoomVer()), "1|VenderCommand|IsIntFutTraderRoomVer|0", "false"},
        {GET(GetFCMPSShowDT()), "1|VenderCommand|FCMPSShowDT|1", "true"},
        {GET(GetShowVKNBatchMode()), "1|VenderProperty|ShowVKNBatchMode|0", "false"},
        {GET(GetDefaultOptStoreType()), "1|VenderProperty|DefaultOptStoreType|4", "9 自動"},
        {GET(GetDefaultOptCxStoreType()), "1|VenderProperty|DefaultOptCxStoreType|4", "9 自動"},
        {GET(GetUseFutDefaultType()), "1|VenderProperty|UseFutDefaultType|0", "false"},
        {GET(GetDefaultFutStoreType()), "1|VenderProperty|DefaultFutStoreType|4", "9 自動"},
        {GET(GetBtnClearChangePos()), "1|VenderProperty|BtnClearChangePos|0", "false"},
        {GET(GetTradePadUIStyle()), "1|VenderProperty|TradePadUIStyle|0", "0"},
        {GET(TestFutOrdConditionMode(1)), "1|VenderProperty|FutOrdConditionMode|0", "true"},
        {GET(TestOptOrdConditionMode(1)), "1|VenderProperty|OptOrdConditionMode|0", "true"},
        {GET(TestOptComplexOrdCndMode(0)), "1|VenderProperty|OptComplexOrdCndMode|6", "false"},
        {GET(TestOptComplexOrdCndMode(1)), "1|VenderProperty|OptComplexOrdCndMode|6", "true"},
        {GET(TestOptStoreType(2)), "1|VenderProperty|OptStoreType|7", "true"},
        {GET(TestOptStoreType(3)), "1|VenderProperty|OptStoreType|7", "false"},
        {GET(GetFutPanelShowMode()), "1|VenderProperty|FutPanelShowMode|0", "0"},
        {GET(TestFutCommodityMode(1)), "1|VenderProperty|FutCommodityMode|0", "true"},
        {GET(GetEnabledMarketToLimit()), "1|VenderProperty|EnabledMarketToLimit|1", "true"},
        {GET(GetOptShowDoubleMode()), "1|VenderProperty|OptShowDoubleMode|1", "true"},
        {GET(TestFutStoreType(3)), "1|VenderProperty|FutStoreType|0", "true"},
        {GET(TestShowSymbolListMode(3)), "1|VenderProperty|ShowSymbolListMode|15", "true"},
        {GET(TestShowSymbolListMode(4)), "1|VenderProperty|ShowSymbolListMode|15", "false"},
        {GET(GetAllowHotKeyMarketOrder()), "1|VenderProperty|AllowHotKeyMarketOrder|0", "false"},
        {GET(GetB2BMode()), "1|VenderProperty|B2BMode|0", "false"},
        {GET(GetHKAPMode()), "1|VenderProperty|HKAPMode|0", "false"},
        {GET(GetEnabledMarginQuery()), "1|VenderProperty|EnabledMarginQuery|0", "false"},
        {GET(GetOrderFormQMRX()), "1|VenderProperty|OrderFormQMRX|0", "false"},
        {GET(GetB2BNoSwitchAcct()), "1|VenderProperty|B2BNoSwitchAcct|0", "false"},
        {GET(GetShowAlertNotice()), "1|VenderProperty|ShowAlertNotice|0", "false"},
    };
    // The reader is made for set 1, the same set that the loop below stores into.
    COrderCfgTypeCover cover(1);
    // Values that move every key's answer away from its default through one rule or another.
    const char* const probes[] = {"0", "1", "2", "3", "8", "16", "12345"};
    // Several getters read the same key with different bits. Their outcomes are joined under one
    // entry, so it is enough that one of them reacts to a stored value.
    std::map<std::string, bool> keyRead; // section|key -> a stored value changed an answer
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.lookup);
        const std::string lookup = c.lookup;
        // For "1|Property|ShowOCTPO|1" the bars are at 1, 10 and 20, which gives the section
        // "Property" (8 characters from 2) and the key "ShowOCTPO" (9 characters from 11).
        const auto first = lookup.find('|');
        const auto second = lookup.find('|', first + 1);
        const auto third = lookup.find('|', second + 1);
        const std::string section = lookup.substr(first + 1, second - first - 1);
        const std::string key = lookup.substr(second + 1, third - second - 1);
        // Nothing stored: the default through the result rule.
        EXPECT_EQ(c.result, c.get(cover));
        // A wrong key name in the table would still pass the default check above, because an
        // absent key gives the default. Only a stored value that changes the answer proves that
        // the getter reads this key.
        bool changed = false;
        for (const char* probe : probes) {
            Store(1, section.c_str(), key.c_str(), probe);
            // One probe is rarely enough. For a flag that defaults to true only 0 makes a
            // difference, and for a limit of 9999 the probe 12345 gives 9999 again while 1 gives
            // 1. Once a change is seen the getter is no longer called for the remaining probes.
            changed = changed || c.get(cover) != c.result;
        }
        // Storing an empty value removes the key, and the next line checks that the default is
        // back. Later cases on the same key depend on this clean start.
        Store(1, section.c_str(), key.c_str(), "");
        EXPECT_EQ(c.result, c.get(cover));
        // Reading a missing entry of the map creates it as false, so the first case of a key needs
        // no special handling.
        keyRead[section + "|" + key] = keyRead[section + "|" + key] || changed;
    }
    for (const auto& [key, read] : keyRead)
        EXPECT_TRUE(read) << key << " of table 1 is not what the getter reads";
}

// One value as it stands in the table and the text expected from the getter once the value has
// gone through its rule.
struct StoredCase {
    Getter get;
    const char* section;
    const char* key;
    const char* stored; // nullptr: absent
    const char* result;
};

TEST_F(OrderConfigReaders, StoredValuesGoThroughTheResultRules)
{
    // Bit values traced: 5 is bits 0 and 2, so bit 1 is refused. For the option type 12 lies above
    // the limit of 7 and offers everything, while for the futures type 8 is still within the limit
    // and means bit 3 alone. A default row needs a single bit, so 3 gives none; 8 is the fourth
    // row for futures, but the option table has no such row. Bit 40 lies beyond a 32-bit value and
    // gives false.
    const StoredCase cases[] = {
        // Limits: 10000 and more give 9999, anything smaller is returned as stored.
        {GET(GetFMaxSize()), "Property", "FMaxSize", "10000", "9999"},
        {GET(GetFMaxSize()), "Property", "FMaxSize", "9999", "9999"},
        {GET(GetFMaxSize()), "Property", "FMaxSize", "1", "1"},
        {GET(GetFMaxSize()), "Property", "FMaxSize", "0", "0"},
        {GET(GetFMaxSize()), "Property", "FMaxSize", "-5", "-5"},
        {GET(GetOMaxSize()), "Property", "OMaxSize", "123456", "9999"},
        // Integers read as flags.
        {GET(GetSync()), "Property", "Sync", "2", "true"},
        {GET(GetCeilFloorButton()), "Property", "CeilFloorButton", "0", "false"},
        {GET(GetAdmitInt()), "Property", "AdmitInt", "-1", "true"},
        {GET(GetShowOCTPO()), "Property", "showoctpo", "0", "false"}, // any letter case
        // Default open/close rows: exactly one bit, within the table.
        {GET(GetDefaultFutStoreType()), "VenderProperty", "DefaultFutStoreType", "8", "Y 當沖"},
        {GET(GetDefaultOptStoreType()), "VenderProperty", "DefaultOptStoreType", "8", "none"},
        {GET(GetDefaultOptStoreType()), "VenderProperty", "DefaultOptStoreType", "1", "0 新倉"},
        {GET(GetDefaultOptCxStoreType()), "VenderProperty", "DefaultOptCxStoreType", "2", "1 平倉"},
        {GET(GetDefaultFutStoreType()), "VenderProperty", "DefaultFutStoreType", "0", "none"},
        {GET(GetDefaultFutStoreType()), "VenderProperty", "DefaultFutStoreType", "3", "none"},
        {GET(GetDefaultFutStoreType()), "VenderProperty", "DefaultFutStoreType", "16", "none"},
        // Bit tests with a limit: 0 or above the limit offers everything.
        {GET(TestOptStoreType(1)), "VenderProperty", "OptStoreType", "0", "true"},
        {GET(TestOptStoreType(1)), "VenderProperty", "OptStoreType", "12", "true"},
        {GET(TestOptStoreType(0)), "VenderProperty", "OptStoreType", "5", "true"},
        {GET(TestOptStoreType(1)), "VenderProperty", "OptStoreType", "5", "false"},
        {GET(TestOptStoreType(2)), "VenderProperty", "OptStoreType", "5", "true"},
        {GET(TestFutCommodityMode(0)), "VenderProperty", "FutCommodityMode", "2", "false"},
        {GET(TestFutCommodityMode(0)), "VenderProperty", "FutCommodityMode", "4", "true"},
        {GET(TestFutStoreType(0)), "VenderProperty", "FutStoreType", "8", "false"},
        {GET(TestFutStoreType(3)), "VenderProperty", "FutStoreType", "8", "true"},
        {GET(TestFutStoreType(0)), "VenderProperty", "FutStoreType", "16", "true"},
        {GET(TestFutOrdConditionMode(40)), "VenderProperty", "FutOrdConditionMode", "3", "false"},
        // The strict form offers nothing for 0 or 16 and more.
        {GET(TestShowSymbolListMode(0)), "VenderProperty", "ShowSymbolListMode", "0", "false"},
        {GET(TestShowSymbolListMode(0)), "VenderProperty", "ShowSymbolListMode", "16", "false"},
        {GET(TestShowSymbolListMode(0)), "VenderProperty", "ShowSymbolListMode", "5", "true"},
        {GET(TestShowSymbolListMode(1)), "VenderProperty", "ShowSymbolListMode", "5", "false"},
    };
    COrderCfgTypeCover cover(1);
    for (const StoredCase& c : cases) {
        // Names the key and the stored value in a failure, since many rows share one key.
        SCOPED_TRACE(std::string(c.key) + "=" + c.stored);
        Store(1, c.section, c.key, c.stored);
        EXPECT_EQ(c.result, c.get(cover));
        // Removes the value again, so that the next row starts from an absent key.
        Store(1, c.section, c.key, "");
    }
}

// Shows what the readers fall back to when the library cannot be loaded. The defaults they pass
// play no part then: flags are false and numbers are -1, and that -1 still goes through each
// getter's own rule.
TEST_F(OrderConfigReaders, WithoutTicketPrefsTheReadersGiveFalseAndMinusOneWhateverTheDefault)
{
    FreeLibrary(Prefs);
    // Tells TearDown that the handle has already been released.
    Prefs = 0;
    // Releasing the library is not enough, since a reader could load it again from its folder; the
    // file has to go as well.
    fs::remove(Root.Path() + "CommonLib/TicketPrefs.so");
    COrderCfgTypeCover cover(1);
    // With the library present and nothing stored, this getter gives true.
    EXPECT_FALSE(cover.GetShowOCTPO());
    // The size limit only caps large values, so -1 passes through unchanged.
    EXPECT_EQ(-1, cover.GetFMaxSize());
    EXPECT_EQ(-1, cover.GetStkTradeMode());
    EXPECT_TRUE(cover.GetCeilFloorButton()); // -1 is not 0
    // -1 is not a single bit within the table, so there is no row to return.
    EXPECT_EQ(nullptr, cover.GetDefaultFutStoreType());
    for (int bit = 0; bit < 4; ++bit) {
        // The two kinds of bit test part ways here: the tests with a limit offer all four choices
        // for -1, while the strict form below offers none.
        EXPECT_TRUE(cover.TestOptStoreType(bit));
        EXPECT_TRUE(cover.TestFutStoreType(bit));
        EXPECT_FALSE(cover.TestShowSymbolListMode(bit));
    }
}

// Two readers of different sets live side by side. A value in set 0 must not show through in set
// 1, and a reader must not hold on to a value it has read before.
TEST_F(OrderConfigReaders, EachGetterReadsItsOwnSetAfresh)
{
    Store(0, "Property", "HintType", "7");
    COrderCfgTypeCover typeOne(1);
    COrderCfgTypeCover typeZero(0);
    // Nothing is stored in set 1 yet, so this is the default and not the 7 written to set 0.
    EXPECT_EQ(0, typeOne.GetHintType());
    EXPECT_EQ(7, typeZero.GetHintType());
    Store(1, "Property", "HintType", "3");
    EXPECT_EQ(3, typeOne.GetHintType()); // seen without making the reader again
}

TEST_F(OrderConfigReaders, LayoutReaderAnswersItsPropertyKeysFromTheOrderSettings)
{
    // The layout reader is made for 0, yet the values that change its answers are stored in set 1:
    // for these two keys the number it was made with does not choose the table.
    COrderLayoutCover layout(0);
    EXPECT_FALSE(layout.GetBatchOptionMode());
    EXPECT_FALSE(layout.GetBatchCancelTrust());
    Store(1, "Property", "BatchOptionMode", "1");
    Store(1, "Property", "BatchCancelTrust", "1");
    EXPECT_TRUE(layout.GetBatchOptionMode());
    EXPECT_TRUE(layout.GetBatchCancelTrust());
}

TEST_F(OrderConfigReaders, TabSheetIndexesBeyondTheLastTabAreRefusedWithAMessage)
{
    // The setup reader works on set 2, so the values for it are stored there.
    COrderSetupCfgCover setup(2);
    // Catches the message boxes shown from here on, so the test can count them and read their
    // texts.
    plat::test::MessageBoxRecorder boxes;
    Store(2, "APLAYOUT", "TabSheetShow15", "1");
    // Tabs are counted from 0 in the call but from 1 in the key: index 14 reads TabSheetShow15,
    // the last valid one, and index 0 reads TabSheetShow1.
    EXPECT_TRUE(setup.GetTabSheetShow(14));
    EXPECT_FALSE(setup.GetTabSheetShow(0));
    Store(2, "APLAYOUT", "TabSheetShow1", "1");
    EXPECT_TRUE(setup.GetTabSheetShow(0));
    // An unset tab within the range is just false; the message is kept for indexes outside it.
    EXPECT_EQ(0, boxes.Count());

    // These are the keys that indexes 15 and -1 would lead to. With both set to 1, a false answer
    // can come only from the range check and not from a missing key.
    Store(2, "APLAYOUT", "TabSheetShow16", "1");
    Store(2, "APLAYOUT", "TabSheetShow0", "1");
    for (int index : {15, -1}) {
        SCOPED_TRACE(index);
        // Empties the record, so that the count below belongs to this index alone.
        boxes.Clear();
        EXPECT_FALSE(setup.GetTabSheetShow(index));
        ASSERT_EQ(1, boxes.Count());
        EXPECT_EQ("給予的索引值超過頁籤總數!", boxes.Last().text);
        EXPECT_EQ("下單訊息(M) - 數值範圍錯誤", boxes.Last().caption);
        // The message is shown without an owner window.
        EXPECT_EQ(0u, boxes.Last().owner);
    }
}

TEST_F(OrderConfigReaders, TabNamesComeFromTheirSectionsAndAreCutWhole)
{
    COrderSetupCfgCover setup(2);
    using Getter = int (COrderSetupCfgCover::*)(char*, std::size_t) const;
    // Pairs each getter with the name it gives when nothing is stored. The Hong Kong tab has an
    // empty default, and it still returns 1: the result tells whether the name fitted, not whether
    // there is one.
    const struct {
        Getter get;
        const char* name;
    } defaults[] = {
        {&COrderSetupCfgCover::GetReportPageFieldTabName, "回報欄位"},
        {&COrderSetupCfgCover::GetOrderParamsTabName, "下單參數"},
        {&COrderSetupCfgCover::GetEntrustRptSetupTabName, "回報提示"},
        {&COrderSetupCfgCover::GetBatchSetupTabName, "批次設定"},
        {&COrderSetupCfgCover::GetGroupSetupTabName, "群組設定"},
        {&COrderSetupCfgCover::GetAccountSetupTabName, "帳號管理"},
        {&COrderSetupCfgCover::GetHotKeyTabName, "快速鍵設定"},
        {&COrderSetupCfgCover::GetColorSetupTabName, "顏色設定"},
        {&COrderSetupCfgCover::GetPasswordSetupTabName, "密碼變更"},
        {&COrderSetupCfgCover::GetHKOrderSetupTabName, ""},
        {&COrderSetupCfgCover::GetAlertSetupTabName, "警示下單設定"},
        {&COrderSetupCfgCover::GetNewBatchAccountSetupTabName, "帳號設定"},
        {&COrderSetupCfgCover::GetRiskControlTabName, "下單警示"},
    };
    char buffer[64];
    // The buffer is shared by all rows, so each getter has to end its text properly; otherwise the
    // rest of a longer earlier name would show.
    for (const auto& d : defaults) {
        EXPECT_EQ(1, (setup.*d.get)(buffer, sizeof buffer)) << d.name;
        EXPECT_STREQ(d.name, buffer);
    }

    // The password and the alert-order tabs share one key.
    Store(2, "PASSWORDSETUP", "TabName", "帳戶");
    // One stored value renames both tabs, which is why a change to this key must consider the two
    // getters together.
    EXPECT_EQ(1, setup.GetPasswordSetupTabName(buffer, sizeof buffer));
    EXPECT_STREQ("帳戶", buffer);
    EXPECT_EQ(1, setup.GetAlertSetupTabName(buffer, sizeof buffer));
    EXPECT_STREQ("帳戶", buffer);

    // Too long: size - 1 bytes at most, never half a character, and 0.
    const struct {
        // The stored name takes 6 bytes in UTF-8, 3 for each character. Size 7 holds it with the
        // closing zero. Sizes 6 and 5 leave room for 5 and 4 bytes, so one whole character. Size 3
        // leaves 2 bytes, too few for a character, and size 1 holds just the zero.
        std::size_t size;
        const char* text;
        int result;
    } cuts[] = {{7, "帳戶", 1}, {6, "帳", 0}, {5, "帳", 0}, {3, "", 0}, {1, "", 0}};
    for (const auto& c : cuts) {
        // Fills the buffer with a visible letter, so a missing closing zero would show up as extra
        // text in the comparison.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(c.result, setup.GetPasswordSetupTabName(buffer, c.size)) << c.size;
        EXPECT_STREQ(c.text, buffer) << c.size;
    }
    // A null buffer is refused with 0, whatever size is given with it.
    EXPECT_EQ(0, setup.GetBatchSetupTabName(nullptr, 64));
}

TEST_F(OrderConfigReaders, FieldConfigNeedsAListAndKeepsTheSectionOrder)
{
    COrderSetupCfgCover setup(2);
    plat::test::MessageBoxRecorder boxes;
    // A null list is answered with 0 and one message box instead of being written to.
    EXPECT_EQ(0, setup.GetFieldConfig(nullptr));
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("List不可為空值!", boxes.Last().text);
    EXPECT_EQ("下單訊息(M) - 參數數值錯誤", boxes.Last().caption);

    // Order is stored before Fill, so the expected sequence is that of storing; sorting by name
    // would put Fill first.
    Store(2, "FIELDCONFIG", "Order", "5");
    Store(2, "FIELDCONFIG", "Fill", "2");
    TStringList lines;
    // The section comes back as whole "key=value" lines added to the caller's list.
    EXPECT_EQ(1, setup.GetFieldConfig(&lines));
    ASSERT_EQ(2, lines.Count());
    EXPECT_EQ("Order=5", lines[0]);
    EXPECT_EQ("Fill=2", lines[1]);
}

TEST_F(OrderConfigReaders, TypeReaderKeepsTheDialogsKeysAndRestoresUntradableSections)
{
    // Supplies the values that the restore calls fall back to. The futures section has only Index
    // and the options section only Stock, so a restore must also drop the key that its section
    // lacks, not just overwrite the one that is there.
    Root.Write("CommonLib/OrderInitialSetup/OrdConfig_d.ini",
               "[UntouchableSymbolOfFuture]\nIndex=TX\n[UntouchableSymbolOfOption]\nStock=2330\n");
    COrderCfgTypeCover type(1);
    // With nothing stored under these keys, the answers up to the trade type are the reader's own
    // defaults.
    EXPECT_FALSE(type.GetBatchMultiAccount());
    EXPECT_TRUE(type.GetShowAlertEntrustForm());
    EXPECT_EQ(63, type.GetExchType());
    EXPECT_EQ(255, type.GetExchType2());
    EXPECT_EQ(15, type.GetClearTradeType());
    EXPECT_EQ("", type.GetUntouchableOptionIndex());

    // Both values are set to the opposite of their defaults, so a setter that did nothing would be
    // noticed.
    type.SetBatchMultiAccount(true);
    type.SetShowAlertEntrustForm(false);
    EXPECT_TRUE(type.GetBatchMultiAccount());
    EXPECT_FALSE(type.GetShowAlertEntrustForm());
    Store(1, "Property", "ExchType", "5");
    // Read by the reader made earlier, and returned as stored in place of the default 63.
    EXPECT_EQ(5, type.GetExchType());

    // Gives all four entries values that differ from the file, so that each restore below has
    // something to undo.
    type.SetUntouchableFutureIndex("MTX");
    type.SetUntouchableFutureStock("CDF");
    type.SetUntouchableOptionIndex("TXO");
    type.SetUntouchableOptionStock("CAO");
    EXPECT_EQ("MTX", type.GetUntouchableFutureIndex());
    EXPECT_EQ("CDF", type.GetUntouchableFutureStock());
    EXPECT_EQ("TXO", type.GetUntouchableOptionIndex());
    EXPECT_EQ("CAO", type.GetUntouchableOptionStock());
    // Each restore puts back its own section only, whole.
    type.RestoreUntouchableFuture();
    EXPECT_EQ("TX", type.GetUntouchableFutureIndex());
    // The file has no Stock for futures, so the CDF set above is removed rather than kept.
    EXPECT_EQ("", type.GetUntouchableFutureStock());
    // The options section still holds its own change until it is restored itself.
    EXPECT_EQ("TXO", type.GetUntouchableOptionIndex());
    type.RestoreUntouchableOption();
    // The reverse of the futures case: the file has no Index for options, so TXO disappears, and
    // Stock returns to 2330.
    EXPECT_EQ("", type.GetUntouchableOptionIndex());
    EXPECT_EQ("2330", type.GetUntouchableOptionStock());
}

} // namespace

} // namespace orderconfigcover_test
