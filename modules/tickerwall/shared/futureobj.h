// TFutureObj and TFSpreadObj: the futures board (kind 0) and the futures-spread board (kind 9).
// Each shows the one board contents that its content code selects (regular or after-hours
// trading) and keeps that record registered for its notice window; while PriceLink holds no
// such contents the futures board builds itself from the listed futures, grouped and limited by
// the category table of its settings file, and every listing looks for the code again.
#pragma once

#include "modules/tickerwall/shared/basicboardobj.h"
#include "modules/tickerwall/shared/tickerwalltitle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace records {
struct TBoardContents;
struct TQuoteSymbolRecord;
} // namespace records

class TBoardContents;

// The one contents record a content code selects, kept registered for a notice window.
class TCodeContents {
public:
    explicit TCodeContents(HWND window);
    ~TCodeContents();
    TCodeContents(const TCodeContents&) = delete;
    TCodeContents& operator=(const TCodeContents&) = delete;

    // Looks for the first enabled board (not a top-level group) whose content set holds
    // "<code>|"; moves the registration to it and asks for it in full. Without a match the
    // previous registration is closed too, so that no record stays open unseen.
    void Load(const std::string& code);
    records::TBoardContents* Loaded() const;
    void ListSymbols(TBoardSymbolProc callback, void* list) const;
    void RequestFull() const;
    // A quote notice for the board that reads these contents: asks for them in full when the
    // notice calls for it, and answers whether the board must tell its owner they changed.
    bool TakeQuoteNotice(const TBoardMessage& message) const;

private:
    HWND FWindow;
    std::unique_ptr<TBoardContents> FReader;
};

class TFutureObj : public TBasicBoardObj {
public:
    // The category table holds at most this many categories.
    static constexpr std::int32_t kMaxCategories = 100;

    TFutureObj(void* owner, TContentNoticeCallback callback);
    ~TFutureObj() override;

    void WndProc(TBoardMessage& message) override;
    void SetContentCode(const std::string& code);
    // The loaded contents, else the listed futures by category; always true.
    bool ListSymbols(TBoardSymbolProc callback, void* list);

    const std::string& GetContentCode() const { return FContentCode; }
    records::TBoardContents* GetLoadedContents() const { return FContents->Loaded(); }
    const std::vector<TCategoryDefine>& Categories() const { return FCategories; }

private:
    void HandleQuoteMessage(const TBoardMessage& message);
    void BuildFromSymbolLists(TBoardSymbolProc callback, void* list);

    std::vector<TCategoryDefine> FCategories;
    std::vector<std::vector<records::TQuoteSymbolRecord*>> FCategoryLists;
    std::unique_ptr<TCodeContents> FContents;
    std::string FContentCode;
};

class TFSpreadObj : public TBasicBoardObj {
public:
    TFSpreadObj(void* owner, TContentNoticeCallback callback);
    ~TFSpreadObj() override;

    void WndProc(TBoardMessage& message) override;
    void SetContentCode(const std::string& code);
    // The loaded contents; without them the code is looked for again and nothing listed.
    bool ListSymbols(TBoardSymbolProc callback, void* list);

    const std::string& GetContentCode() const { return FContentCode; }
    records::TBoardContents* GetLoadedContents() const { return FContents->Loaded(); }
    const std::vector<TCategoryDefine>& Categories() const { return FCategories; }

private:
    void HandleQuoteMessage(const TBoardMessage& message);

    std::vector<TCategoryDefine> FCategories;
    std::unique_ptr<TCodeContents> FContents;
    std::string FContentCode;
};
