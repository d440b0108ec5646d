// TFormCateData: the form's window messages, its quote notices, the board requests and the
// refills of the option boards.
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/boardloader.h"
#include "modules/tickerwall/formcatedata_contents.h"

#include "modules/tickerwall/shared/billboard.h"
#include "modules/tickerwall/shared/contentobj.h"
#include "modules/tickerwall/shared/future2018.h"
#include "modules/tickerwall/shared/registerobj.h"

#include "common/bindings/bindingtypes.h"
#include "common/contracts/framemessages.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/quotenotices.h"
#include "common/options/option.h"
#include "common/records/quoterecords.h"
#include "common/bindings/quoteinterface.h"
#include "common/quotes/symbol.h"

#include "platform/core/list.h"
#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"
#include "platform/core/timers.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace bk = boardkind;

namespace {

constexpr UINT kRelayMessage = WM_USER + 1; // 1025
constexpr UINT kStockFutures = WM_USER + 15; // 1039
constexpr UINT kShowBoard = WM_USER + 16; // 1040
constexpr UINT kBoardMode = WM_USER + 17; // 1041

// SETMON as a number (yyyymm), 0 when the record has none: the symbol wrapper gives its text only.
double SetmonValue(const records::TQuoteSymbolRecord* record)
{
    return record && record->setm != 0xFFFFFFFFu ? double(record->setm) : 0.0;
}

void AddItem(void* item, void* list)
{
    static_cast<std::vector<void*>*>(list)->push_back(item);
}

// A combo item's object as the integer it carries.
std::intptr_t ObjectValue(const TComboBox* combo, int index)
{
    return reinterpret_cast<std::intptr_t>(combo->ItemObject(index));
}

} // namespace

LRESULT TFormCateData::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case kRelayMessage:
    case kStockFutures:
        Loader().BoardMessage(msg, wParam, lParam);
        return 0;
    case kShowBoard:
        ShowBoardOfKind(wParam, static_cast<std::int32_t>(lParam));
        return 0;
    case kBoardMode: {
        // The pointer comes with a message: only a grid form that lives now is read.
        auto* other = reinterpret_cast<TFormCateData*>(wParam);
        if (other != this && IsLiveForm(other) && other->BoardKey == BoardKey)
            ApplyBoardMode();
        return 0;
    }
    case WM_QUOTEUPDATE:
        OnQuoteNotice(wParam, lParam);
        return 0;
    case WM_TIMER:
        if (wParam == kTimer2Id) {
            Loader().Tick();
            return 0;
        }
        return TMDIChild::WndProc(msg, wParam, lParam);
    case deskapi::VNTR_CUSTOMNOTICE:
        // 3 asks for the selection board; 1 hands over a chosen symbol, which the self-edited
        // board's pending insertion and the chart take, and every other board shows; the others
        // are the board's own.
        if (wParam == 3) {
            PostMessage(Handle(), kShowBoard, 0, bk::SELECTION);
        } else if (wParam == 1 && BoardKind == bk::TECHLINE && ChartForm) {
            PostMessage(ChartForm->Handle(), msg, wParam, lParam);
        } else if (wParam == 1 && !(BoardKind == bk::PROFILE && ProfileLinkPending)) {
            ShowChosenSymbol(reinterpret_cast<records::TQuoteSymbolRecord*>(lParam));
        } else {
            Loader().BoardMessage(msg, wParam, lParam);
        }
        return 0;
    case FM_CLASSNOTICE: {
        const int what = static_cast<int>(lParam & 0xFF);
        if (what == 1) {
            LoadUserColumns(static_cast<int>((lParam >> 8) & 0xFFFF));
        } else if (what == 2) {
            LoadFonts();
            ApplyGridFont(AdvColumnGrid1, false);
        }
        MDIChildResize();
        Loader().Relayout(true);
        return 0;
    }
    default:
        return TMDIChild::WndProc(msg, wParam, lParam);
    }
}

void TFormCateData::ShowBoardOfKind(WPARAM wParam, std::int32_t kind)
{
    if (!Titles)
        return;
    for (void* item : Titles->Items()) {
        auto* title = static_cast<TBoardTitle*>(item);
        if (!title || title->Kind != kind)
            continue;
        if (auto* frame = dynamic_cast<TForm*>(Owner()))
            frame->Perform(kShowBoard, reinterpret_cast<WPARAM>(title), 0);
        if (kind == bk::SELECTION && wParam == 1)
            ClickFilterButton();
        return;
    }
}

void TFormCateData::OnQuoteNotice(WPARAM wParam, LPARAM lParam)
{
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    const int value = static_cast<int>(wParam & 0xFF);
    // What every board does first: the billboards read again, the self-edited boards' file
    // read again (TileBank stored a group) and the contents asked for, the stamps cleared.
    if (format == 9 && subtype == 13) {
        Billboards.clear();
        if (pricelink::GetBillboard)
            pricelink::GetBillboard(&AddItem, &Billboards);
    } else if (format == 9 && subtype == 16) {
        if (TProfileObj* profile = KindContents().ProfileObj.get(); profile && !profile->GetBoardName().empty())
            profile->ReloadIfKind(bk::PROFILE);
        RegisterBoard();
    } else if (format == 10) {
        ClearRowStamps();
    }
    Loader().QuoteNotice(format, subtype, value, wParam);
}

void TFormCateData::SetTimer2Enabled(bool enabled)
{
    if (enabled == timer2On_)
        return;
    timer2On_ = enabled;
    if (enabled)
        ::SetTimer(Handle(), kTimer2Id, 1000);
    else
        ::KillTimer(Handle(), kTimer2Id);
}

namespace {

int SecondsOfDay(int hhmmss)
{
    return hhmmss / 10000 * 3600 + hhmmss / 100 % 100 * 60 + hhmmss % 100;
}

// A time of day (the fraction of a date-time) as the number hhmmss, whole seconds.
int TimeOfDayNumber(double dateTime)
{
    double day = dateTime - std::floor(dateTime);
    long long ms = std::llround(day * 86400000.0);
    if (ms >= 86400000LL)
        ms = 86400000LL - 1;
    const int seconds = static_cast<int>(ms / 1000);
    return seconds / 3600 * 10000 + seconds / 60 % 60 * 100 + seconds % 60;
}

// One second on: seconds, then minutes, then hours carry over 60, 60 and 24.
int NextSecond(int hhmmss)
{
    int h = hhmmss / 10000, m = hhmmss / 100 % 100, s = hhmmss % 100 + 1;
    if (s >= 60) {
        s = 0;
        if (++m >= 60) {
            m = 0;
            if (++h >= 24)
                h = 0;
        }
    }
    return h * 10000 + m * 100 + s;
}

} // namespace

void TFormCateData::UpdateCountdown(bool fromTimer)
{
    if (BoardKind != bk::POTENIALITY || PotenialityTime != 1) {
        SetTimer2Enabled(false);
        CountdownNow = 0;
        return;
    }
    auto placeInfo = [this] { LabelInfo->SetLeft(Label4->Left() + Label4->Width() + 4); };
    auto stop = [&] {
        Label4->SetCaption("更新倒數: --:--");
        SetTimer2Enabled(false);
        CountdownNow = 0;
        placeInfo();
    };
    if (!Billboard->Record()) {
        placeInfo();
        return;
    }
    const std::string text = Billboard->GetUpdateTime();
    if (text.empty()) {
        if (SystemManager)
            OutputDebugString("<TickerWall.dll>UpdataTime = IsEmpty");
        stop();
        return;
    }
    if (SystemManager)
        OutputDebugString(("<TickerWall.dll>UpdataTime = " + text).c_str());
    // The server's time is yyyymmddhhmmss: anything else has no next update to count to.
    const bool digits =
        text.size() == 14 && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int next = digits ? std::stoi(text.substr(8, 6)) : 0;
    if (next <= 0) {
        stop();
        return;
    }
    if (fromTimer && CountdownNow > 79999)
        CountdownNow = NextSecond(CountdownNow);
    else
        CountdownNow = TimeOfDayNumber(BoardTime);
    const int remaining = SecondsOfDay(next) - SecondsOfDay(CountdownNow);
    if (remaining < 0) {
        stop();
        return;
    }
    char caption[48];
    std::snprintf(caption, sizeof caption, "更新倒數: %02d:%02d", remaining / 60, remaining % 60);
    Label4->SetCaption(caption);
    placeInfo();
}

void TFormCateData::RegisterBoard()
{
    Loader().RequestContents();
}

// ---- option chains ----

void TFormCateData::CloseUnderlying()
{
    if (Underlying && Underlying->Record()) {
        if (pricelink::CloseSymbol)
            pricelink::CloseSymbol(Handle(), static_cast<records::TQuoteSymbolRecord*>(Underlying->Record()));
        Underlying->Attach(nullptr);
    }
}

void TFormCateData::RegisterUnderlying(records::TQuoteSymbolRecord* option)
{
    WorkOption->Attach(option);
    records::TQuoteSymbolRecord* underlying = WorkOption->GetUnderlyingRecord();
    Underlying->Attach(underlying);
    if (underlying && pricelink::RegisterSymbol)
        pricelink::RegisterSymbol(Handle(), underlying);
    OptionPainted = false;
}

void TFormCateData::FillOptionMonths()
{
    if (ChainSymbols.empty())
        AdvColumnGrid1->SetRowCount(1);
    ComboBox2->Show();
    double smallestMonthly = 999;
    for (records::TQuoteSymbolRecord* record : ChainSymbols) {
        WorkOptSym->Attach(record);
        const int ym = static_cast<int>(SetmonValue(record));
        const std::string setmonText = WorkOptSym->GetText(333).bytes;
        const double days = WorkOptSym->GetRemainDays();
        const bool weekly = setmonText.size() == 8;
        char label[64];
        if (weekly) {
            std::snprintf(label, sizeof label, "%d/%02d%s(%.0f天)", ym / 100, ym % 100, setmonText.substr(6).c_str(),
                          days);
        } else {
            std::snprintf(label, sizeof label, "%d/%02d(%.0f天)", ym / 100, ym % 100, days);
            smallestMonthly = std::min(smallestMonthly, days);
        }
        if (ComboBox2->IndexOf(label) >= 0)
            continue;
        const auto dayValue = static_cast<std::intptr_t>(days);
        int at = 0;
        for (; at < ComboBox2->ItemCount(); ++at) {
            const std::string item = ComboBox2->ItemText(at);
            const bool itemWeekly = std::any_of(item.begin(), item.end(), [](char c) { return c == 'W' || c == 'w'; });
            if (weekly && !itemWeekly)
                break;
            if (!weekly && itemWeekly)
                continue;
            if (ObjectValue(ComboBox2, at) > dayValue)
                break;
        }
        ComboBox2->InsertItem(at, label, reinterpret_cast<void*>(dayValue));
    }
    int pick = 0;
    for (int i = 0; i < ComboBox2->ItemCount(); ++i)
        if (ObjectValue(ComboBox2, i) == static_cast<std::intptr_t>(smallestMonthly)) {
            pick = i;
            break;
        }
    if (ComboBox2->ItemCount() > 0 && (ComboBox2->ItemIndex() < 0 || ComboBox2->ItemIndex() >= ComboBox2->ItemCount()))
        ComboBox2->SetItemIndex(pick);
}
