// The rows of the quote reference-data list: the eight kinds of download PriceLink makes after a
// log-in, each with its pending exchanges and its state. The list window keeps one and sets or
// kills its timers as Update and TimedOut say.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

class TRequestDataRows {
public:
    // The state of a row's download.
    enum TState : std::int32_t { rsNone = 0, rsFinished = 1, rsDownloading = 2, rsTimedOut = 9 };

    struct TRow {
        std::int32_t KindCode; // format + 256 * subtype of the notices that concern it
        int LabelText; // language text of the label
        std::int32_t Param; // first argument of the request
        std::uint32_t Pending = 0; // one bit per exchange number (modulo 32) downloading
        TState State = rsNone;
    };

    static constexpr int RowCount = 8;
    // A row's timer runs this long after a start notice; without completion the row times out.
    static constexpr unsigned RowTimeoutMs = 20000;

    TRequestDataRows();

    // The row number (1 to RowCount) of a kind code, 0 when no row has it.
    int RowOf(std::int32_t kindCode) const;
    const TRow& Row(int row) const { return rows_[std::size_t(row - 1)]; }

    // What the window does with the row's timer after an update.
    enum TTimerAction { taNone, taSetTimer, taKillTimer };
    struct TUpdate {
        int Row = 0; // 0: no row has the kind
        TTimerAction Timer = taNone;
    };
    // A start (finished false) or completion notice of kindCode for an exchange.
    TUpdate Update(std::int32_t kindCode, std::int32_t exchange, bool finished);
    // The row's timer fired: a row still downloading times out. True when its state changed.
    bool TimedOut(int row);
    bool AnyDownloading() const;

    // The status cell: "--", the finished text with the time, or the downloading or timed-out
    // text followed by the pending mask. text gives the language text of a number.
    std::string StatusText(int row, const std::function<std::string(int)>& text) const;

    // Whether a quote notice of this format and subtype reaches the list: a completion (the quote
    // notification: 4/3; 9/2, 9/8, 9/11 to 9/14, 9/16, 9/17) or a start (the request-status
    // notice: the same and 9/1). Kinds without a row still open the list.
    static bool FollowsCompletion(int format, int subtype);
    static bool FollowsStart(int format, int subtype);

    // The bit of an exchange number: exchange numbers are taken modulo 32 as unsigned values, so
    // a negative number still names one bit.
    static std::uint32_t ExchangeBit(std::int32_t exchange);

private:
    std::array<TRow, RowCount> rows_;
};
