// The news store: categories, headlines, stories and symbol relations from format 4, their
// files under Quote/News, the readers, and the close that keeps fifteen days of headlines.
#include "quote/newsmanager.h"

#include "common/contracts/quotenotices.h"
#include "platform/core/atomicfile.h"
#include "platform/core/datetime.h"
#include "platform/core/fileutils.h"
#include "platform/core/messages.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace newsstore_test {

using records::TNewsListEntry;

namespace {

struct NewsFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    std::unique_ptr<TNewsManager> news = std::make_unique<TNewsManager>(GetCurrentThreadId(), root.Path());

    NewsFixture() { plat::SetFixedNow(EncodeDateTime(2024, 1, 20, 12, 0, 0, 0)); }
    ~NewsFixture() override
    {
        news.reset();
        Notices();
        plat::ClearFixedNow();
    }
    std::vector<std::pair<WPARAM, LPARAM>> Notices()
    {
        std::vector<std::pair<WPARAM, LPARAM>> out;
        MSG msg{};
        while (PeekMessage(&msg, static_cast<HWND>(-1), WM_QUOTEUPDATE, WM_QUOTEUPDATE, PM_REMOVE))
            out.emplace_back(msg.wParam, msg.lParam);
        return out;
    }
    int Send(int subtype, const char* code, const std::string& payload)
    {
        const std::string body = std::string(1, '\4') + static_cast<char>(subtype) + payload;
        return news->NewsFormat(0, code, reinterpret_cast<const std::uint8_t*>(body.data()),
                                static_cast<std::uint32_t>(body.size() - 1));
    }
    std::string NewsFolder() const { return root.Path() + "Quote/News/"; }
};

} // namespace

using QuoteNewsStore = NewsFixture;

TEST_F(QuoteNewsStore, FilesAreNamedByTheStoryId)
{
    EXPECT_EQ(news->HeadlineFile(123456789), NewsFolder() + "123/123456.nhl");
    EXPECT_EQ(news->StoryFile(123456789), NewsFolder() + "123/456/123456789.nct");
    EXPECT_EQ(news->RelationFile(4, "2330"), NewsFolder() + "Stk/2330.nid");
    EXPECT_EQ(news->RelationFile(5, "2330"), NewsFolder() + "Fin/2330.nid");
    for (const char* bad : {"../x", "a/b", "a\\b", "..", "a\tb", ""})
        EXPECT_EQ(news->RelationFile(4, bad), "") << bad;
    EXPECT_EQ(news->RelationFile(6, "2330"), "");
    EXPECT_TRUE(DirectoryExists(NewsFolder() + "Stk"));
    EXPECT_TRUE(DirectoryExists(NewsFolder() + "Fin"));
}

TEST_F(QuoteNewsStore, HeadlinesGoToTheirSlotAndKnownCategories)
{
    news->Load();
    ASSERT_EQ(Send(3, "TW", "1,42,Taiwan"), 1);
    ASSERT_EQ(Send(3, "US", "2,40,United States"), 1);
    EXPECT_EQ(news->MaxSerial(), 42u);
    ASSERT_EQ(Send(2, "123456789", "TW;XX,2024-01-19 09:30:05,Chips rally, again"), 1);
    ASSERT_EQ(Send(2, "123456790", "XX,2024-01-19 09:31:00,Nowhere"), 1);
    EXPECT_EQ(news->MaxNewsId(), 123456789u); // a headline in no category raises nothing

    const auto list = news->Headlines("TW");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Date, 20240119u);
    EXPECT_EQ(list[0].Time, 93005u);
    EXPECT_TRUE(news->Headlines("US").empty());

    // Both live in their slots of 123/123456.nhl.
    const auto bytes = plat::ReadWholeFile(NewsFolder() + "123/123456.nhl");
    ASSERT_TRUE(bytes.has_value());
    ASSERT_EQ(bytes->size(), 791u * 140);
    records::TNewsHeader slot{};
    std::memcpy(&slot, bytes->data() + 789 * 140, sizeof slot);
    EXPECT_EQ(slot.NewsId, 123456789u);
    EXPECT_STREQ(slot.Title, "Chips rally, again");
    ASSERT_TRUE(news->ReadSlot(123456790, slot));
    EXPECT_STREQ(slot.Title, "Nowhere");

    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 4u);
    EXPECT_EQ(notices[0].second, QuoteNotice(4, 3));
    EXPECT_EQ(notices[0].first, static_cast<WPARAM>(-1));
    EXPECT_EQ(notices[2].second, QuoteNotice(4, 2));
    EXPECT_EQ(reinterpret_cast<const records::TNewsHeader*>(notices[2].first)->NewsId, 123456789u);

    // A fresh store finds the headline in its file.
    news = std::make_unique<TNewsManager>(0, root.Path());
    const records::TNewsHeader* h = news->GetHeader(123456789);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->Time, 93005u);
    EXPECT_EQ(news->GetHeader(123456789), h);
    EXPECT_EQ(news->GetHeader(123456001), nullptr);
}

TEST_F(QuoteNewsStore, MessagesMissingAFieldAreRefused)
{
    news->Load();
    struct Case {
        int subtype;
        const char* code;
        const char* payload;
    } cases[] = {
        {2, "100", "TW,2024-01-19 09:30:05"}, // no title
        {2, "100", "TW,2024-1-9 9:3:5,Short"}, // a date text of 17 characters
        {2, "100", "TW,yesterday morning!!,Title"},
        {2, "100", "TW,2022024-01-19 09:30:05,Title"}, // a year that overflowed the date
        {2, "100", "TW,2024-13-19 09:30:05,Title"},
        {2, "100", "TW,2024-01-19 24:30:05,Title"},
        {2, "100", "TW,2024-01-19 09:30:-5,Title"},
        {2, "abc", "TW,2024-01-19 09:30:05,Title"},
        {3, "TW", "1,2"}, // no name
        {1, "100", "x"}, // no part number
        {1, "100", "x,2,more"}, // a part of a story never started
        {9, "100", "x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Send(c.subtype, c.code, c.payload), 0) << c.subtype << " " << c.payload;
    EXPECT_TRUE(news->Categories().empty());
    EXPECT_TRUE(Notices().empty());
}

TEST_F(QuoteNewsStore, StoriesAreCollectedAndReadBackWhole)
{
    ASSERT_EQ(Send(1, "555000123", "x,1,First part, with a comma;"), 1);
    ASSERT_EQ(Send(1, "555000123", "x,2, second part."), 1);
    EXPECT_TRUE(Notices().empty());
    ASSERT_EQ(Send(1, "555000123", "x,0,"), 1);
    EXPECT_EQ(news->GetBody(555000123), "First part, with a comma; second part.");
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].first, 555000123u);
    EXPECT_EQ(notices[0].second, QuoteNotice(4, 1));
    EXPECT_TRUE(FileExists(NewsFolder() + "555/000/555000123.nct"));
    EXPECT_EQ(news->GetBody(555000124), "");

    // A story past the cap is dropped whole.
    const std::string piece(1 << 20, 'a');
    ASSERT_EQ(Send(1, "7", "x,1," + piece), 1);
    for (int part = 2; part <= 4; ++part)
        ASSERT_EQ(Send(1, "7", "x," + std::to_string(part) + "," + piece), 1);
    EXPECT_EQ(Send(1, "7", "x,5," + piece), 0);
    EXPECT_EQ(Send(1, "7", "x,0,"), 0);
    EXPECT_FALSE(FileExists(news->StoryFile(7)));
}

TEST_F(QuoteNewsStore, RelationsAppendAndReadSortedWithoutRepeats)
{
    ASSERT_EQ(Send(2, "2001", "TW,2024-01-18 10:00:00,B"), 1);
    ASSERT_EQ(Send(2, "2000", "TW,2024-01-17 10:00:00,A"), 1);
    ASSERT_EQ(Send(4, "2001", "2330;2317,"), 1);
    ASSERT_EQ(Send(4, "2000", "2330"), 1);
    ASSERT_EQ(Send(4, "2001", "2330;../evil"), 1); // the story twice in 2330; the bad code is refused
    ASSERT_EQ(Send(5, "2000", "2330"), 1);
    ASSERT_EQ(Send(4, "3000", "2330"), 1); // no headline: no entry
    const std::string file = NewsFolder() + "Stk/2330.nid";
    EXPECT_EQ(plat::ReadWholeFile(file)->size(), 3u * 28);
    EXPECT_FALSE(FileExists(NewsFolder() + "evil.nid"));

    const auto entries = news->GetRelations(4, "2330");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].NewsId, 2000u);
    EXPECT_EQ(entries[1].NewsId, 2001u);
    EXPECT_STREQ(entries[1].Code, "2330");
    EXPECT_EQ(plat::ReadWholeFile(file)->size(), 2u * 28); // rewritten
    EXPECT_EQ(news->GetRelations(5, "2330").size(), 1u);
    EXPECT_EQ(news->GetRelations(4, "2317").size(), 1u);
    EXPECT_TRUE(news->GetRelations(3, "2330").empty());
}

TEST_F(QuoteNewsStore, CloseKeepsFifteenDaysAndLoadReadsThemBack)
{
    news->Load();
    ASSERT_EQ(Send(3, "TW", "1,7,Taiwan"), 1);
    ASSERT_EQ(Send(2, "10", "TW,2024-01-05 11:59:59,Too old"), 1);
    ASSERT_EQ(Send(2, "11", "TW,2024-01-05 12:00:01,Just kept"), 1);
    ASSERT_EQ(Send(2, "12", "TW,2024-01-19 08:00:00,Recent"), 1);
    news->Close();
    EXPECT_EQ(plat::ReadWholeFile(NewsFolder() + "NewsCate.dat")->size(), 92u);
    EXPECT_EQ(plat::ReadWholeFile(NewsFolder() + "CateCont.dat")->size(), 2u * 28);

    // An entry of a category that is not loaded is dropped at load.
    TNewsListEntry stray{20240119, 80000, 99, "ZZ"};
    std::string lists = *plat::ReadWholeFile(NewsFolder() + "CateCont.dat");
    lists.append(reinterpret_cast<const char*>(&stray), sizeof stray);
    ASSERT_TRUE(plat::WriteFileAtomic(NewsFolder() + "CateCont.dat", lists));

    news->Load();
    const auto categories = news->Categories();
    ASSERT_EQ(categories.size(), 1u);
    EXPECT_STREQ(categories[0].Name, "Taiwan");
    EXPECT_EQ(news->MaxSerial(), 7u);
    EXPECT_EQ(news->MaxNewsId(), 12u);
    const auto list = news->Headlines("TW");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].NewsId, 11u);
}

} // namespace newsstore_test
