// TFormCateData and its board kinds: the loader of each kind (made from the kind table of
// boardloader.cpp on first use), the content objects' change reports handed to the loader of
// the kind shown, the content objects the loaders share, the saved underlying lists of the 2018
// boards and the warrant list the page frame hands over.
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/formcatedata_contents.h"

#include "modules/tickerwall/boardloader.h"
#include "modules/tickerwall/shared/future2018.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/boardrecords.h"
#include "platform/core/list.h"
#include "platform/core/stringlist.h"
#include "platform/ui/combobox.h"

#include <climits>
#include <cstdio>

#include <string>
#include <vector>

namespace bk = boardkind;

void TFormKindContentsDeleter::operator()(TFormKindContents* contents) const
{
    delete contents;
}

TFormKindContents& TFormCateData::KindContents()
{
    if (!kindContents_)
        kindContents_.reset(new TFormKindContents);
    return *kindContents_;
}

TBoardLoader& TFormCateData::LoaderOf(int kind) const
{
    std::unique_ptr<TBoardLoader>& loader = loaders_[kind];
    if (!loader)
        loader = const_cast<TFormCateData*>(this)->MakeLoader(kind);
    return *loader;
}

TBoardLoader& TFormCateData::Loader() const
{
    return LoaderOf(BoardKind);
}

std::unique_ptr<TBoardLoader> TFormCateData::MakeLoader(int kind)
{
    return MakeBoardLoader(*this, kind);
}

void TFormCateData::PageControl1Change()
{
    Loader().TabChanged();
}

void TFormCateData::ContentSymbolsChanged(std::int32_t kind)
{
    Loader().ContentReported(0, kind);
}

void TFormCateData::ContentCategoriesChanged(std::int32_t kind)
{
    Loader().ContentReported(1, kind);
}

void TFormCateData::ContentAccountsChanged(std::int32_t kind)
{
    Loader().ContentReported(3, kind);
}

// ---- the saved underlying lists of the 2018 boards ----

TFuture2018* TFormCateData::Content2018(const std::string& section) const
{
    if (section == "Future2018")
        return Future2018.get();
    if (section == "FutStk2018")
        return FutStk2018.get();
    if (section == "Option2018")
        return Option2018.get();
    if (section == "OptStk2018")
        return OptStk2018.get();
    return nullptr;
}

namespace {

// A key part as a number; parts that are not numbers count as 0.
std::int64_t KeyNumber(const std::string& part)
{
    if (part.empty() || part.size() > 11)
        return 0;
    std::size_t i = part[0] == '-' || part[0] == '+' ? 1 : 0;
    if (i == part.size())
        return 0;
    for (std::size_t j = i; j < part.size(); ++j)
        if (part[j] < '0' || part[j] > '9')
            return 0;
    return std::stoll(part);
}

std::vector<std::string> SplitKey(const std::string& key)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = key.find(':', start);
        parts.push_back(key.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

} // namespace

void TFormCateData::Import2018Underlyings(const std::string& section, const TStrings& lines)
{
    TFuture2018* content = Content2018(section);
    if (!content || !content->SelectorEntries() || !pricelink::FindBoardContent)
        return;
    for (int i = 0; i < lines.Count(); ++i) {
        const std::vector<std::string> parts = SplitKey(lines.Names(i));
        if (parts.size() < 4)
            continue;
        // The market number is a 16-bit number of the board's key: any other first part names
        // no board.
        const std::int64_t market = KeyNumber(parts[0]);
        if (market <= 0 || market > 0x7FFF)
            continue;
        auto part = [&](int n) {
            const std::int64_t v = KeyNumber(parts[std::size_t(n)]);
            return v < INT32_MIN || v > INT32_MAX ? 0 : static_cast<std::int32_t>(v);
        };
        const records::TBoardKey key{static_cast<std::int32_t>(market), part(1), part(2), part(3)};
        if (auto* found = pricelink::FindBoardContent(&key))
            content->SelectorEntries()->AddObject(lines.ValueFromIndex(i), found);
    }
}

bool TFormCateData::Export2018Underlyings(const std::string& section, TStrings& lines, int maxItems)
{
    TFuture2018* content = Content2018(section);
    if (!content || !content->SelectorEntries())
        return false;
    TStrings& entries = *content->SelectorEntries();
    // The board shown hands its combo's list back first.
    const bool futures = section == "Future2018" || section == "FutStk2018";
    const int kind = section == "Future2018" ? bk::FUTURE2018
        : section == "FutStk2018"            ? bk::FUTSTK2018
        : section == "Option2018"            ? bk::OPTION2018
                                             : bk::OPTSTK2018;
    if (BoardKind == kind) {
        TComboBox* combo = futures ? ComboBox3 : ComboBox1;
        entries.Clear();
        for (int i = 0; i < combo->ItemCount(); ++i)
            entries.AddObject(combo->ItemText(i), combo->ItemObject(i));
    }
    for (int i = 0; i < entries.Count() && i < maxItems; ++i) {
        auto* contents = static_cast<records::TBoardContents*>(entries.Objects(i));
        const records::TBoardIndexRecord* index = contents ? contents->Index : nullptr;
        if (!index)
            continue;
        char key[64];
        std::snprintf(key, sizeof key, "%03d:%03d:%03d:%03d", index->exc, index->grptp, index->sgrp, index->grpid);
        lines.Add(std::string(key) + "=" + entries.Strings(i));
    }
    return true;
}

// ---- the warrant board's list ----

void TFormCateData::SetWarrantRows(TList* list, bool received)
{
    WarrantListReceived = received;
    if (!WarrantList)
        WarrantList = new TList;
    WarrantList->Clear();
    if (list)
        for (void* record : list->Items())
            WarrantList->Add(record);
}
