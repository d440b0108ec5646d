/*
 * Drives memory, string and file streams through reads, writes, seeks and resizes, then checks the
 * contents and the exceptions. The stream types share one model: a single position that reads and
 * writes advance, so most expectations depend on the calls before them. Plain reads may come up
 * short, while the buffer calls throw when they can't transfer the full count. File tests work
 * under a temporary root and reopen the same file in different modes. The last tests pin the error
 * texts and the exception hierarchy.
 */
#include "platform/core/streams.h"

#include "platform/core/exceptions.h"
#include "platform/core/stringlist.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace streams_test {

namespace {

// Builds the string from the byte count, so zero bytes inside the data survive, and the stream's
// position stays where the test left it.
std::string Contents(const TMemoryStream& s)
{
    return std::string(static_cast<const char*>(s.Memory()), static_cast<size_t>(s.Size()));
}

TEST(MemoryStream, ReadWriteSeekAndSize)
{
    TMemoryStream s;
    s.WriteBuffer("hello", 5);
    EXPECT_EQ(s.Size(), 5);
    EXPECT_EQ(s.Position(), 5);
    // Seek returns the new absolute position: 5 - 2 = 3, which leaves "lo" to read.
    EXPECT_EQ(s.Seek(-2, soFromEnd), 3);
    char buf[8] = {};
    // Asking for 8 with 2 left returns 2. The zeroed buffer supplies the terminator that the
    // string comparison needs.
    EXPECT_EQ(s.Read(buf, 8), 2);
    EXPECT_STREQ(buf, "lo");
    EXPECT_EQ(s.Read(buf, 8), 0);

    // Writing past the end fills the gap with zeros.
    s.Seek(2, soFromCurrent);
    // The position is now 5 + 2 = 7, so bytes 5 and 6 become zeros and the mark lands at index 7.
    // The expected string needs its explicit length 8, or it would end at the first zero.
    s.WriteBuffer("!", 1);
    EXPECT_EQ(Contents(s), std::string("hello\0\0!", 8));
    // A target before the start stops at 0.
    EXPECT_EQ(s.Seek(-100, soFromBeginning), 0);

    s.SetPosition(6);
    // Shrinking below the position pulls it back from 6 to the new end, 3.
    s.SetSize(3);
    EXPECT_EQ(s.Position(), 3);
    EXPECT_EQ(Contents(s), "hel");
    s.Clear();
    EXPECT_EQ(s.Size(), 0);
    EXPECT_EQ(s.Position(), 0);
}

TEST(MemoryStream, ShortTransfersThrow)
{
    TMemoryStream s;
    s.WriteBuffer("abc", 3);
    s.SetPosition(1);
    char buf[4];
    // Only 2 bytes remain after position 1, and ReadBuffer throws where Read would return 2.
    EXPECT_THROW(s.ReadBuffer(buf, 3), EReadError);
    s.ReadBuffer(buf, 0); // nothing asked, nothing thrown

    TStringStream src("0123456789");
    TMemoryStream dst;
    src.SetPosition(8);
    // Count 0 copies everything from the start, wherever the source stands.
    EXPECT_EQ(dst.CopyFrom(&src, 0), 10);
    EXPECT_EQ(Contents(dst), "0123456789");
    src.SetPosition(2);
    // A nonzero count starts at the source's position, so this takes "234". It is appended because
    // the first copy left the target at its end.
    EXPECT_EQ(dst.CopyFrom(&src, 3), 3);
    EXPECT_EQ(Contents(dst), "0123456789234");
    src.SetPosition(8);
    EXPECT_THROW(dst.CopyFrom(&src, 5), EReadError);
}

TEST(MemoryStream, StreamsAndFilesRoundTrip)
{
    plat::test::TempAppRoot root;
    TMemoryStream s;
    // The length is explicit because the first byte is zero.
    s.WriteBuffer("\x00\x01\xFF data", 8);
    s.SetPosition(3);
    s.SaveToFile(root.Path() + "sub/blob.bin"); // the whole content, whatever the position
    EXPECT_EQ(root.Read("sub/blob.bin"), std::string("\x00\x01\xFF data", 8));

    TMemoryStream loaded;
    loaded.LoadFromFile(root.Path() + "sub/blob.bin");
    EXPECT_EQ(loaded.Position(), 0);
    EXPECT_EQ(Contents(loaded), Contents(s));
    EXPECT_THROW(loaded.LoadFromFile(root.Path() + "missing.bin"), EFOpenError);
    EXPECT_EQ(loaded.Size(), 8); // a failed load keeps the content

    TStringStream text("abc");
    text.SetPosition(2);
    TMemoryStream copy;
    copy.LoadFromStream(&text);
    EXPECT_EQ(Contents(copy), "abc");
    TStringStream out;
    copy.SaveToStream(&out);
    EXPECT_EQ(out.DataString(), "abc");
}

TEST(StringStream, DataStringAndPartialReads)
{
    TStringStream s("hello");
    EXPECT_EQ(s.ReadString(2), "he");
    EXPECT_EQ(s.ReadString(10), "llo");
    EXPECT_EQ(s.ReadString(1), "");
    // The reads ended at position 5, the end of the text, so this write appends. After the reset
    // to 0 the next one overwrites a single character.
    s.WriteString(" world");
    EXPECT_EQ(s.DataString(), "hello world");
    s.SetPosition(0);
    s.WriteString("J");
    EXPECT_EQ(s.DataString(), "Jello world");
}

TEST(FileStream, ModesAndErrors)
{
    plat::test::TempAppRoot root;
    const std::string path = root.Path() + "f.dat";
    {
        // Each block closes its stream before the next opens the file in another mode.
        TFileStream f(path, fmCreate);
        f.WriteBuffer("abcdef", 6);
        EXPECT_EQ(f.Size(), 6);
        EXPECT_EQ(f.FileName(), path);
    }
    {
        TFileStream f(path, fmOpenRead | fmShareDenyNone);
        char buf[4] = {};
        f.Seek(2, soFromBeginning);
        f.ReadBuffer(buf, 3);
        EXPECT_STREQ(buf, "cde");
        EXPECT_THROW(f.WriteBuffer("x", 1), EWriteError);
        // The position is 5 of 6 here, so one byte is left for a request of three.
        EXPECT_THROW(f.ReadBuffer(buf, 3), EReadError);
    }
    {
        TFileStream f(path, fmOpenReadWrite | fmShareExclusive);
        f.Seek(0, soFromEnd);
        f.WriteBuffer("gh", 2);
        // Writing "gh" left the position at 8. Cutting the file to 4 brings it back to 4.
        f.SetSize(4);
        EXPECT_EQ(f.Position(), 4);
    }
    EXPECT_EQ(root.Read("f.dat"), "abcd");
    {
        TFileStream f(path, fmOpenWrite);
        f.WriteBuffer("X", 1); // overwrites in place, no truncation
    }
    EXPECT_EQ(root.Read("f.dat"), "Xbcd");
    EXPECT_EQ(TFileStream(root.Path() + "F.DAT", fmOpenRead).Size(), 4); // names ignore case
    EXPECT_THROW(TFileStream(root.Path() + "missing.dat", fmOpenRead), EFOpenError);
    // Creating a file does not create its missing folders.
    EXPECT_THROW(TFileStream(root.Path() + "no/such/folder/x.dat", fmCreate), EFOpenError);
}

TEST(FileStream, AFileThatCannotBeOpenedIsToldInChinese)
{
    plat::test::TempAppRoot root;
    struct Case {
        std::function<void()> open;
        std::string text;
        bool creating;
    };
    const std::string missing = root.Path() + "missing.dat";
    const std::string nowhere = root.Path() + "no/such/x.ini";
    const std::vector<Case> cases = {
        {[&] { TFileStream(missing, fmOpenRead); }, "無法開啟檔案 \"" + missing + "\"：檔案不存在", false},
        {[&] { TFileStream(nowhere, fmCreate); }, "無法寫入檔案 \"" + nowhere + "\"：資料夾不存在", true},
        {[&] { TStringList().LoadFromFile(missing); }, "無法開啟檔案 \"" + missing + "\"：檔案不存在", false},
    };
    for (const Case& c : cases) {
        try {
            c.open();
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.text;
        } catch (const EFOpenError& e) {
            EXPECT_EQ(e.Message(), c.text);
            EXPECT_EQ(e.Creating(), c.creating);
            // A missing file and a missing folder both give ENOENT, so Creating is what separates
            // the two situations.
            EXPECT_EQ(e.ErrorCode(), ENOENT);
        }
    }
}

TEST(Exceptions, OneFamilyCaughtByBase)
{
    try {
        TFileStream f("/nonexistent/x", fmOpenRead);
        FAIL() << "opened a missing file";
    } catch (const EStreamError& e) {
        EXPECT_NE(e.Message().find("/nonexistent/x"), std::string::npos);
        EXPECT_STREQ(e.what(), e.Message().c_str());
    }
    EXPECT_THROW(Abort(), EAbort);
    try {
        Abort();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Operation aborted");
    }
    const EConvertError err("bad 數字");
    // Read through the standard base, what() must still return the full UTF-8 message.
    const std::exception& base = err;
    EXPECT_STREQ(base.what(), "bad 數字");
}

} // namespace

} // namespace streams_test
