// TNewsManager: PriceLink's news store, owned by the quote kernel beside the quote store. It
// parses the server's news messages (format 4), keeps the categories with their headline lists
// and a cache of headlines in memory, and keeps headlines, story texts and the symbols' news
// relations in files under "Quote/News":
//   NewsCate.dat                 categories, 92 bytes each
//   CateCont.dat                 the categories' headline lists, 28 bytes an entry
//   %03d/%06d.nhl                1000 headline slots of 140 bytes (id / 1000000, id / 1000)
//   %03d/%03d/%09d.nct           a story's text (id / 1000000, id / 1000 mod 1000, id)
//   Stk|Fin/<code>.nid           a symbol's relation entries, 28 bytes each
//
// The handlers run on the kernel's frame thread; the readers (GetHeader, GetBody,
// GetRelations, the category walk) on callers' threads. The in-memory lists are guarded by a
// mutex of their own, the files by the named lock "KVNM_REGNEWS".
#pragma once

#include "common/base/manager.h"
#include "common/records/newsrecords.h"
#include "platform/core/namedlock.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TNewsManager : public TManager {
public:
    using TProgressCallback = void (*)(std::int32_t phase, const char* text);
    static constexpr std::size_t StoryLimit = 4u << 20; // a story's text collected across frames
    static constexpr int KeepDays = 15;
    enum TRelationKind { rkStock = 4, rkFinance = 5 };

    // rootFolder holds the "Quote" tree; noticeThreadId receives the news notices (0: none).
    TNewsManager(std::uint32_t noticeThreadId, const std::string& rootFolder);
    ~TNewsManager() override;

    void SetNoticeThread(std::uint32_t threadId) { threadId_ = threadId; }
    void SetProgressCallback(TProgressCallback callback) { progress_ = callback; }

    // Reads the categories and their headline lists (once until Close). A file that exists but
    // cannot be read raises a stream error.
    void Load();
    // Writes the categories and the headline lists of the last KeepDays days when they changed,
    // then frees everything.
    void Close();
    bool Loaded() const { return loaded_; }

    // Format 4, by subtype: 1 story text part, 2 headline, 3 category, 4 and 5 symbol
    // relations. 1 when the message was taken, 0 when it was refused (nothing changed).
    int NewsFormat(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n);

    // Windows told of news (under the kernel's news-list lock).
    void Register(HWND window, bool add);
    std::vector<HWND> Registrations() const;

    // The headline of an id: from the cache, else from its ".nhl" file; null when unknown. The
    // record stays valid until Close.
    const records::TNewsHeader* GetHeader(std::uint32_t newsId);
    // The story's text as stored (empty when there is none).
    std::string GetBody(std::uint32_t newsId);
    // A symbol's relation entries of kind 4 (stock) or 5 (financial), ordered by date, time and
    // id; a story met twice in a row is kept once and the file rewritten.
    std::vector<records::TNewsListEntry> GetRelations(int kind, const std::string& code);
    // The codes of the symbols that have a relation file of the kind.
    std::vector<std::string> RelationCodes(int kind) const;
    // Copies of the categories in code order, and one category's headline list.
    std::vector<records::TNewsCategory> Categories() const;
    std::vector<records::TNewsListEntry> Headlines(const std::string& category) const;
    std::uint32_t MaxSerial() const;
    std::uint32_t MaxNewsId() const;

    // File names; empty for a code that could leave its folder.
    std::string HeadlineFile(std::uint32_t newsId) const;
    std::string StoryFile(std::uint32_t newsId) const;
    std::string RelationFile(int kind, const std::string& code) const;
    // Reads one slot of a ".nhl" file without the lock; false when it is missing or empty.
    bool ReadSlot(std::uint32_t newsId, records::TNewsHeader& header) const;

    // "%d-%d-%d %d:%d:%d" into yyyymmdd and hhmmss; false for a text of 17 characters or fewer,
    // without six numbers or with one out of its range.
    static bool ParseDateTime(const std::string& text, std::uint32_t& date, std::uint32_t& time);

private:
    struct TCategory {
        records::TNewsCategory Record{};
        std::vector<records::TNewsListEntry> List; // sorted by date, time, id
    };

    bool StoryPart(std::uint32_t newsId, const std::string& payload);
    bool Headline(std::uint32_t newsId, const std::string& payload);
    bool Category(const std::string& code, const std::string& payload);
    bool Relation(int kind, std::uint32_t newsId, const std::string& payload);
    TCategory* FindCategory(const std::string& code) const; // under listsMutex_
    void Post(WPARAM wParam, LPARAM lParam) const;
    void Progress(int phase, const char* text) const;
    std::string NewsPath(const std::string& relative) const;

    std::string root_; // ".../Quote/News/"
    TNamedLock lock_{"KVNM_REGNEWS"};
    bool loaded_ = false;
    bool dirty_ = false;
    std::uint32_t maxSerial_ = 0;
    std::uint32_t maxNewsId_ = 0;
    std::uint32_t threadId_ = 0;
    TProgressCallback progress_ = nullptr;

    mutable std::mutex listsMutex_;
    std::vector<std::unique_ptr<TCategory>> categories_; // sorted by code
    std::vector<std::unique_ptr<records::TNewsHeader>> headers_; // sorted by id
    std::vector<HWND> registrations_;

    // The story being collected (frame thread).
    std::uint32_t storyId_ = 0;
    std::string story_;
    bool collecting_ = false;
};
