/*
 * Gives a board object a message target, registers it with the quote library's notice sources and
 * passes each message to the virtual WndProc; Notify reports back to the owner through a callback.
 * The free functions below it supply the root folder, grouped numbers and UTF-8 text.
 */
#include "modules/tickerwall/shared/basicboardobj.h"

#include "common/base/utilityroutines.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/quotes/relinfo.h"
#include "common/quotes/symbol.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"

#include <cmath>
#include <cstdio>
#include <vector>

TBasicBoardObj::TBasicBoardObj(void* owner, TContentNoticeCallback callback)
    : FOwner(owner), FReader(std::make_unique<TSymbol>()), FCallback(callback)
{
    // The procedure reaches the most derived WndProc through the virtual table.
    FNoticeWindow = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        // Result starts at 0 and is passed by reference, so what WndProc leaves there is the
        // answer to the sender.
        TBoardMessage message{msg, w, l, 0};
        WndProc(message);
        return message.Result;
    });
    // The window must exist before this point, since its handle is what gets registered. Each
    // binding may be null and is then skipped.
    if (pricelink::OpenExchInfo)
        pricelink::OpenExchInfo(FNoticeWindow);
    if (pricelink::OpenRelation)
        pricelink::OpenRelation(FNoticeWindow);
    if (pricelink::OpenAcctInfo)
        pricelink::OpenAcctInfo(FNoticeWindow);
}

TBasicBoardObj::~TBasicBoardObj()
{
    if (pricelink::CloseExchInfo)
        pricelink::CloseExchInfo(FNoticeWindow);
    if (pricelink::CloseRelation)
        pricelink::CloseRelation(FNoticeWindow);
    if (pricelink::CloseAcctInfo)
        pricelink::CloseAcctInfo(FNoticeWindow);
    // Last, so the handle is still valid while the sources are being closed.
    DestroyWindow(FNoticeWindow);
}

void TBasicBoardObj::WndProc(TBoardMessage& message)
{
    message.Result = 0;
}

void TBasicBoardObj::Notify(std::int32_t kind, std::int32_t type) const
{
    if (FCallback)
        FCallback(kind, type, FOwner);
}

std::string BoardRootFolder()
{
    // A null or empty root falls back to the platform's.
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    return IncludeTrailingPathDelimiter(root && *root ? std::string(root) : plat::AppRoot());
}

std::string FormatThousands(double value)
{
    if (value == 0 || std::isnan(value))
        return "--";
    // The first pass only measures; the buffer gets one byte more for the terminator, which the
    // view leaves out. 1234567.6 rounds to 1234568 before the commas go in.
    const int length = std::snprintf(nullptr, 0, "%.0f", value);
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    std::snprintf(text.data(), text.size(), "%.0f", value);
    return InsertThousandsCommas(std::string_view(text.data(), static_cast<std::size_t>(length)));
}

std::string ShownText(const records::CodePageText& text)
{
    // The setting is asked on each call; without the binding the bytes are read as code page 950.
    const TQuoteConvertBig5ToGbProc simplified = QuoteConvertBig5ToGbProc();
    return simplified && simplified() ? plat::Cp936ToUtf8(text.bytes) : plat::Cp950ToUtf8(text.bytes);
}
