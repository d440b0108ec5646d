// TPostionObj and TNewPositionObj: the file-defined boards that follow the order link. The
// reserve board (kind 3) shows the reserve board file HoldLedger names for the logged-in account
// and, while shown, keeps HoldLedger's reserve notices and BrokerLink's reserve queries running;
// the new position board (kind 39) keeps the order link's account pairs for the grid form.
#pragma once

#include "modules/tickerwall/shared/loadfileobj.h"

#include <vector>

namespace records {
struct AccountPairRecord;
} // namespace records

class TPostionObj : public TLoadFileObj {
public:
    TPostionObj(void* owner, TContentNoticeCallback callback);
    ~TPostionObj() override;

    void WndProc(TBoardMessage& message) override;
    void StartReserveNotice();
    void StopReserveNotice();
    bool ListSymbols(TBoardSymbolProc callback, std::int32_t index, void* list);

    bool IsActive() const { return FActive; }
    bool IsOldFormat() const { return FOldFormat; }

    // A reserve file name that stays one component of the AllBoard folder: no separator, no
    // "..", no control character.
    static bool IsPlainFileName(const std::string& name);

private:
    void UpdateFileName();
    void StartNotices();
    void SetReserveQueries(bool on);

    bool FActive = false;
    bool FOldFormat = false;
};

class TNewPositionObj : public TLoadFileObj {
public:
    TNewPositionObj(void* owner, TContentNoticeCallback callback);
    ~TNewPositionObj() override;

    void WndProc(TBoardMessage& message) override;
    const std::vector<records::AccountPairRecord*>& GetList() const { return FPairs; }

private:
    void RefreshAccountPairs(bool quiet);

    std::vector<records::AccountPairRecord*> FPairs;
};
