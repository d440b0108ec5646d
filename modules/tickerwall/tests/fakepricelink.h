// A stand-in quote library for the table tests: the entry points the board objects call, bound
// into the common quote interface's pointers for the fixture's lifetime, over fixture records.
#pragma once

#include "common/bindings/quoteinterface.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"

#include <cstring>
#include <string>
#include <vector>

namespace boardtest {

// Only one instance may live at a time, since the bound entry points find it through Current().
// The records it lists belong to the test.
struct FakeQuoteLibrary {
    std::vector<records::TBoardContents*> contents;
    std::vector<records::TQuoteSymbolRecord*> symbols;
    bool failContents = false;
    std::vector<std::string> calls; // "Open 0x..", "Request <index> <flag>", ...

    // The bound lambdas capture nothing, so they reach the fixture through this static. It returns
    // a reference so that the constructor and destructor can set it.
    static FakeQuoteLibrary*& Current()
    {
        static FakeQuoteLibrary* current = nullptr;
        return current;
    }
    // Compares addresses only and gives -1 for null or an unlisted record, which is why closing
    // with nothing attached is recorded as "Close -1".
    int IndexOf(void* record) const
    {
        for (std::size_t i = 0; i < contents.size(); ++i)
            if (contents[i] == record)
                return static_cast<int>(i);
        return -1;
    }

    FakeQuoteLibrary()
    {
        Current() = this;
        pricelink::GetBoardContents = [](TItemCallback callback, void* data) -> BYTE {
            FakeQuoteLibrary* f = Current();
            // A failure returns 0 before any callback runs, so the caller sees no partial list.
            if (f->failContents)
                return 0;
            for (records::TBoardContents* c : f->contents)
                callback(c, data);
            return 1;
        };
        // Opening, closing and requesting only leave a trace; a test fills a board's symbols
        // itself.
        pricelink::OpenBoardContents = [](HWND, records::TBoardContentsEntry* e) {
            Current()->calls.push_back("Open " + std::to_string(Current()->IndexOf(e)));
        };
        pricelink::CloseBoardContents = [](HWND, records::TBoardContentsEntry* e) {
            Current()->calls.push_back("Close " + std::to_string(Current()->IndexOf(e)));
        };
        pricelink::RequestBoardContents = [](records::TBoardContentsEntry* e, std::int32_t flag) {
            Current()->calls.push_back("Request " + std::to_string(Current()->IndexOf(e)) + " " + std::to_string(flag));
        };
        pricelink::FindSymbol = [](const records::TSymbolKey* key) -> records::TQuoteSymbolRecord* {
            // Recorded before the search, so failed lookups show up too.
            Current()->calls.push_back("Find " + std::to_string(key->exc) + " " + std::to_string(key->sexc) + " " +
                                       key->sno);
            for (records::TQuoteSymbolRecord* s : Current()->symbols)
                if (s->Key.exc == key->exc && std::strncmp(s->Key.sno, key->sno, sizeof key->sno) == 0)
                    return s;
            return nullptr;
        };
    }
    ~FakeQuoteLibrary()
    {
        // Unbinding keeps later calls from reaching a destroyed fixture.
        pricelink::GetBoardContents = nullptr;
        pricelink::OpenBoardContents = nullptr;
        pricelink::CloseBoardContents = nullptr;
        pricelink::RequestBoardContents = nullptr;
        pricelink::FindSymbol = nullptr;
        Current() = nullptr;
    }
};

// A symbol record with its value array at the no-value marks.
inline void InitSymbol(records::TQuoteSymbolRecord& r, std::uint16_t exchange, const char* code)
{
    // Zeroing comes first, since it would wipe the marks and the key.
    std::memset(&r, 0, sizeof r);
    auto* bytes = reinterpret_cast<unsigned char*>(&r);
    std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
    r.Key.exc = exchange;
    // Copying one byte less keeps the final zero, so an overlong code is cut but still terminated.
    std::strncpy(r.Key.sno, code, sizeof r.Key.sno - 1);
}

} // namespace boardtest
