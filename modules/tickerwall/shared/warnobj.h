// TWarnObj: the alert board's content object. The board's rows are the price-alarm conditions
// that the user set up in the alarm library ("CustomLib/ALARM.DLL", loaded on demand); the
// object registers a change callback for its notice window, keeps its list of condition items in
// step with what the library announces (added, removed, changed) and asks the owner to reload
// the board after each change and after the quote notices that concern boards. The items belong
// to the alarm library; the library calls back on the GUI thread.
#pragma once

#include "modules/tickerwall/shared/basicboardobj.h"

#include <cstdint>
#include <string>
#include <vector>

namespace records {
struct AlarmConditionItem;
} // namespace records

class TWarnObj : public TBasicBoardObj {
public:
    static constexpr std::int32_t kBoardKind = 7;
    static constexpr const char* kLibraryFile = "CustomLib/ALARM.DLL";
    static constexpr const char* kOpenFailedText = "Can not open ALARM.DLL";

    // callback(condition item, number, change kind: 1 added, 2 removed, 3 changed, text, user data).
    using TAlarmChangeProc = void (*)(records::AlarmConditionItem* item, std::int32_t number, std::uint8_t kind,
                                      const char* text, void* user);
    // How a library that will not load is reported; by default a top-most "ERROR" box each time.
    using TReportProc = void (*)(const std::string& text);

    TWarnObj(void* owner, TContentNoticeCallback callback);
    ~TWarnObj() override;

    void WndProc(TBoardMessage& message) override;
    // Loads the library when it is not loaded and registers the change callback.
    void Start();
    // callback(condition item, list) for every condition in order; true.
    bool ListConditions(void (*callback)(records::AlarmConditionItem* item, void* list), void* list) const;

    const std::vector<records::AlarmConditionItem*>& Conditions() const { return FConditions; }
    HMODULE LibraryHandle() const { return FLibrary; }
    void SetReport(TReportProc report) { FReport = report; }
    // The library's file, the application folder's by default.
    void SetLibraryPath(const std::string& path) { FLibraryPath = path; }

    // The change callback as the library calls it.
    static void AlarmChanged(records::AlarmConditionItem* item, std::int32_t number, std::uint8_t kind,
                             const char* text, void* user);

private:
    void LoadLibraryFile();
    void HandleQuoteMessage(const TBoardMessage& message);
    void OnAlarmChanged(records::AlarmConditionItem* item, std::uint8_t kind);

    std::vector<records::AlarmConditionItem*> FConditions;
    std::string FAppFolder;
    std::string FLibraryPath;
    HMODULE FLibrary = 0;
    void* FRegister = nullptr;
    void* FCancel = nullptr;
    TReportProc FReport = nullptr;
};
