// Downloads into the Temp folder from frames as the service sends them: plain and gzip data
// (made with gzip -c) arrive cmp-equal, digests and lengths are checked, and a lost chunk is
// reported and never put in place.
#include "uploader/downloadreceiver.h"
#include "uploader/uploadframes.h"

#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace downloadreceiver_test {

namespace {

namespace fs = std::filesystem;

std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        while (const std::size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The service's frames for one download of bytes, in chunks of 2048; skip drops one chunk.
std::vector<std::string> Frames(const std::string& st, const std::string& bytes, const std::string& cmpr,
                                const std::string& md5, int skip = 0)
{
    std::vector<std::string> f;
    f.push_back("((mt=cfgsys|st=" + st + "|scnt=0|fsize=" + std::to_string(bytes.size()) +
                (cmpr.empty() ? "" : "|cmpr=" + cmpr) + "|))");
    int scnt = 1;
    for (std::size_t off = 0; off < bytes.size(); off += 2048, ++scnt) {
        const std::string chunk = bytes.substr(off, 2048);
        if (scnt == skip)
            continue;
        f.push_back("((mt=cfgsys|st=" + st + "|scnt=" + std::to_string(scnt) + "|dln=" + std::to_string(chunk.size()) +
                    "|dt=" + chunk + "|))");
    }
    f.push_back("((mt=cfgsys|st=" + st + "|scnt=-1|" + (md5.empty() ? "" : "md5=" + md5 + "|") + "))");
    return f;
}

TDownloadReceiver::TOutcome Feed(TDownloadReceiver& r, const std::vector<std::string>& frames, const std::string& name)
{
    TDownloadReceiver::TOutcome last;
    for (const std::string& text : frames) {
        TFrameFields fields;
        SplitFrameFields(text.data(), static_cast<int>(text.size()), fields, '|');
        last = r.Receive(fields, name, "");
        if (last.Ended)
            break;
    }
    return last;
}

TEST(DownloadReceiver, UpliftersWindowTakesASizeBelowOneAndOnlyAMissingSizeIs201)
{
    struct Case {
        const char* Opening;
        bool Uplifter;
        int Error;
    };
    const Case cases[] = {
        {"((mt=cfgsys|st=rcvcfgd|scnt=0|fsize=0|))", false, 201},
        {"((mt=cfgsys|st=rcvcfgd|scnt=0|fsize=0|))", true, 0}, // ends as "檔案不存在"
        {"((mt=cfgsys|st=rcvcfgd|scnt=0|fsize=-5|))", true, 204}, // fails the length check
        {"((mt=cfgsys|st=rcvcfgd|scnt=0|))", true, 201},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Opening);
        plat::test::TempAppRoot root;
        TDownloadReceiver r(root.Path() + "Temp");
        r.AcceptNonPositiveSize = c.Uplifter;
        const TDownloadReceiver::TOutcome out = Feed(r, {c.Opening, "((mt=cfgsys|st=rcvcfgd|scnt=-1|))"}, "Empty.xml");
        EXPECT_TRUE(out.Ended);
        EXPECT_EQ(c.Error, out.Error) << out.Status;
        EXPECT_FALSE(fs::exists(root.Path() + "Temp/Empty.xml"));
    }
}

} // namespace

TEST(DownloadReceiver, PlainAndGzipDownloads)
{
    plat::test::TempAppRoot root;
    std::string body;
    for (int i = 0; i < 7000; ++i)
        body += static_cast<char>(i % 5 == 0 ? '|' : i % 9 == 0 ? ')' : 'a' + i % 26);
    const std::string source = root.Write("source.xml", body);
    const std::string gz = Shell("gzip -c '" + source + "'");
    const std::string md5 = Shell("md5sum '" + source + "'").substr(0, 32);
    ASSERT_FALSE(gz.empty());
    ASSERT_EQ(md5.size(), 32u);

    struct Case {
        const char* name;
        std::string wire;
        std::string cmpr;
        std::string md5;
        int skip;
        int error;
    };
    const Case cases[] = {
        {"plain with md5", body, "", md5, 0, 0},
        {"plain without md5", body, "none", "", 0, 0},
        {"gzip with md5", gz, "gzip", md5, 0, 0},
        {"gzip without md5: the target keeps the decompressed bytes", gz, "gzip", "", 0, 0},
        {"wrong md5", body, "", std::string(32, '0'), 0, 205},
        {"a lost chunk with md5", body, "", md5, 2, 205},
        {"a lost chunk without md5", body, "", "", 2, 206},
    };
    for (const Case& c : cases) {
        TDownloadReceiver r(root.Path() + "Temp");
        fs::create_directories(root.Path() + "Temp");
        fs::remove(root.Path() + "Temp/dl.xml");
        const auto out = Feed(r, Frames("rcvcfgd", c.wire, c.cmpr, c.md5, c.skip), "dl.xml");
        EXPECT_TRUE(out.Ended) << c.name;
        EXPECT_EQ(out.Error, c.error) << c.name << " " << out.Status;
        EXPECT_FALSE(fs::exists(root.Path() + "Temp/dl.xml.tmp")) << c.name;
        if (c.error == 0) {
            EXPECT_EQ(Shell("cmp '" + source + "' '" + root.Path() + "Temp/dl.xml' && echo same"), "same\n") << c.name;
            EXPECT_EQ(r.StoredMd5(), md5) << c.name;
        } else {
            EXPECT_FALSE(fs::exists(root.Path() + "Temp/dl.xml")) << c.name;
        }
    }
}

TEST(DownloadReceiver, RefusedOpeningsAndLengths)
{
    plat::test::TempAppRoot root;
    fs::create_directories(root.Path() + "Temp");
    struct Case {
        const char* name;
        std::vector<std::string> frames;
        std::string file;
        int error;
    };
    const Case cases[] = {
        {"no size", {"((mt=cfgsys|st=rcvcfgd|scnt=0|))"}, "a.xml", 201},
        {"a size beyond the cap", {"((mt=cfgsys|st=rcvcfgd|scnt=0|fsize=99999999999|))"}, "a.xml", 201},
        {"a name with a folder", {"((mt=cfgsys|st=rcvcfgd|scnt=0|fsize=3|))"}, "../a.xml", 202},
        {"short",
         {"((mt=cfgsys|st=rcvcfgd|scnt=0|fsize=5|))", "((mt=cfgsys|st=rcvcfgd|scnt=1|dln=3|dt=abc|))",
          "((mt=cfgsys|st=rcvcfgd|scnt=-1|))"},
         "a.xml",
         204},
        {"long",
         {"((mt=cfgsys|st=rcvcfgd|scnt=0|fsize=2|))", "((mt=cfgsys|st=rcvcfgd|scnt=1|dln=3|dt=abc|))",
          "((mt=cfgsys|st=rcvcfgd|scnt=-1|))"},
         "a.xml",
         204},
    };
    for (const Case& c : cases) {
        TDownloadReceiver r(root.Path() + "Temp");
        const auto out = Feed(r, c.frames, c.file);
        EXPECT_TRUE(out.Ended) << c.name;
        EXPECT_EQ(out.Error, c.error) << c.name;
        EXPECT_FALSE(fs::exists(root.Path() + "a.xml")) << c.name;
        EXPECT_FALSE(fs::exists(root.Path() + "Temp/a.xml")) << c.name;
    }
}

} // namespace downloadreceiver_test
