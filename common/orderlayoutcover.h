// COrderLayoutCover: the order form's layout keys in TicketPrefs' configuration sets.
#pragma once

#include <cstdint>
#include <memory>

class TOrderConfigInterface;
struct TSectionTable;

class COrderLayoutCover {
public:
    // setType: the set the getters read (the order form uses type 0); the type-3 set is fetched
    // beside it.
    explicit COrderLayoutCover(std::int32_t setType);
    ~COrderLayoutCover();
    COrderLayoutCover(const COrderLayoutCover&) = delete;
    COrderLayoutCover& operator=(const COrderLayoutCover&) = delete;

    // [Property] BatchOptionMode, default false.
    bool GetBatchOptionMode() const;

private:
    TSectionTable* FConfigSet = nullptr;
    TSectionTable* FLayoutSet = nullptr;
    std::unique_ptr<TOrderConfigInterface> FConfig;
};
