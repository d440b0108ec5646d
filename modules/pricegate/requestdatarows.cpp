#include "modules/pricegate/requestdatarows.h"

#include "platform/core/datetime.h"
#include "platform/core/sysutils.h"

namespace {

constexpr std::int32_t Kind(int format, int subtype)
{
    return format + 256 * subtype;
}

} // namespace

TRequestDataRows::TRequestDataRows()
    : rows_{{
          {Kind(9, 16), 32752, 65535}, // symbol information
          {Kind(9, 2), 33307, 1}, // dividends
          {Kind(9, 8), 33505, 16}, // futures relations
          {Kind(9, 11), 33104, 65535}, // exchange trading information
          {Kind(9, 12), 33336, 65535}, // tick sizes
          {Kind(9, 13), 33844, 1}, // group heads
          {Kind(9, 14), 33197, 65535}, // board indexes
          {Kind(4, 3), 33647, 1}, // news categories
      }}
{
}

int TRequestDataRows::RowOf(std::int32_t kindCode) const
{
    for (int i = 0; i < RowCount; ++i)
        if (rows_[std::size_t(i)].KindCode == kindCode)
            return i + 1;
    return 0;
}

std::uint32_t TRequestDataRows::ExchangeBit(std::int32_t exchange)
{
    return std::uint32_t(1) << (static_cast<std::uint32_t>(exchange) & 31u);
}

TRequestDataRows::TUpdate TRequestDataRows::Update(std::int32_t kindCode, std::int32_t exchange, bool finished)
{
    TUpdate update;
    update.Row = RowOf(kindCode);
    if (!update.Row)
        return update;
    TRow& row = rows_[std::size_t(update.Row - 1)];
    const std::uint32_t bit = ExchangeBit(exchange);
    if (finished) {
        row.Pending &= ~bit;
        // The row's timer keeps running while other exchanges are still pending, so that they
        // still time out; it stops with the last one.
        update.Timer = row.Pending ? taNone : taKillTimer;
    } else {
        row.Pending |= bit;
        update.Timer = taSetTimer;
    }
    row.State = row.Pending ? rsDownloading : rsFinished;
    return update;
}

bool TRequestDataRows::TimedOut(int row)
{
    if (row < 1 || row > RowCount)
        return false;
    TRow& r = rows_[std::size_t(row - 1)];
    if (r.State != rsDownloading)
        return false;
    r.State = rsTimedOut;
    return true;
}

bool TRequestDataRows::AnyDownloading() const
{
    for (const TRow& row : rows_)
        if (row.State == rsDownloading)
            return true;
    return false;
}

std::string TRequestDataRows::StatusText(int row, const std::function<std::string(int)>& text) const
{
    const TRow& r = Row(row);
    const std::string mask = r.Pending ? Format("(0x%08X)", r.Pending) : std::string();
    switch (r.State) {
    case rsFinished:
        return text(32956) + FormatDateTime(" (ampm hh:nn:ss)", Now());
    case rsDownloading:
        return text(32954) + mask;
    case rsTimedOut:
        return text(32343) + mask;
    case rsNone:
        break;
    }
    return "--";
}

bool TRequestDataRows::FollowsCompletion(int format, int subtype)
{
    if (format == 4)
        return subtype == 3;
    if (format != 9)
        return false;
    return subtype == 2 || subtype == 8 || (subtype >= 11 && subtype <= 14) || subtype == 16 || subtype == 17;
}

bool TRequestDataRows::FollowsStart(int format, int subtype)
{
    return FollowsCompletion(format, subtype) || (format == 9 && subtype == 1);
}
