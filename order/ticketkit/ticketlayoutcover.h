// TTicketLayoutCover: the order tickets' saved window position, kept in section WindowPosition of
// the order configuration's layout set (type 0) as the integers EntrustmentX and EntrustmentY.
#pragma once

#include <cstdint>
#include <memory>

class TOrderConfigInterface;
struct TSectionTable;

class TTicketLayoutCover {
public:
    // What EntrustmentX reads when no position was saved.
    static constexpr std::int32_t NoPosition = -99999;

    explicit TTicketLayoutCover(std::int32_t setType = 0);
    ~TTicketLayoutCover();
    TTicketLayoutCover(const TTicketLayoutCover&) = delete;
    TTicketLayoutCover& operator=(const TTicketLayoutCover&) = delete;

    // A position was saved: EntrustmentX is there and is not the no-position mark.
    bool HasEntrustmentPosition() const;
    std::int32_t GetEntrustmentX() const;
    std::int32_t GetEntrustmentY() const;
    // Stores both keys and marks the configuration changed, so that its next save keeps them.
    void SetEntrustmentPosition(std::int32_t x, std::int32_t y);

private:
    TSectionTable* FConfigSet = nullptr;
    TSectionTable* FLayoutSet = nullptr;
    std::unique_ptr<TOrderConfigInterface> FConfig;
};
