/*
 * Feeds settings text to TMemIniFile, from files under a temporary root or through SetStrings, and
 * compares what the typed reads return and what UpdateFile writes back. Edits change only the
 * image in memory: the file on disk follows at UpdateFile, so the tests read the file only after
 * that call. Lookups ignore case, and a read that finds no usable value returns the caller's
 * default. The later tests cover failing paths, text encodings and Windows-style file names.
 */
#include "platform/core/meminifile.h"

#include "platform/core/exceptions.h"
#include "platform/core/stringlist.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meminifile_test {

namespace {

using V = std::vector<std::string>;

// Copies the list into a vector, so that one comparison checks count, order and spelling and a
// failure prints the whole content.
V Lines(const TStrings& list)
{
    V out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

class MemIniFileTest : public ::testing::Test {
protected:
    // File names are appended to root.Path() with no separator, so the tests rely on the path
    // ending in one.
    plat::test::TempAppRoot root;
};

TEST_F(MemIniFileTest, RoundTripKeepsOrderAndFindsKeysRegardlessOfCase)
{
    // The text mixes CR LF and LF line ends and puts spaces around names, values and the '=' to
    // show that the reader accepts them.
    const std::string path = root.Write("Config/Sample.ini",
                                        "\xEF\xBB\xBF; leading comment\r\n"
                                        "orphan=before any section\r\n"
                                        "[Zeta]\r\n"
                                        "B = 2\r\n"
                                        "a=1\r\n"
                                        "\r\n"
                                        "; comment inside\n"
                                        "[ alpha ]\n"
                                        "key=value with spaces  \n"
                                        "Quoted=\"x\"\n"
                                        "名稱=中文值\n");
    TMemIniFile ini(path);
    EXPECT_EQ(ini.ReadString("ZETA", "b", "?"), "2");
    EXPECT_EQ(ini.ReadString("Alpha", "KEY", "?"), "value with spaces");
    EXPECT_EQ(ini.ReadString("alpha", "quoted", "?"), "\"x\""); // values are not unquoted
    EXPECT_EQ(ini.ReadString("alpha", "名稱", "?"), "中文值");
    EXPECT_EQ(ini.ReadString("alpha", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.ReadString("nosection", "a", "dflt"), "dflt");

    TStringList list;
    ini.ReadSections(&list);
    EXPECT_EQ(Lines(list), (V{"Zeta", "alpha"}));
    ini.ReadSection("zeta", &list);
    EXPECT_EQ(Lines(list), (V{"B", "a"}));
    ini.ReadSectionValues("ZETA", &list);
    // The list is reused between the reads: each one replaces the earlier content. The spaces
    // around '=' are gone, so "B = 2" comes back as "B=2".
    EXPECT_EQ(Lines(list), (V{"B=2", "a=1"}));

    ini.WriteString("ALPHA", "KEY", "v2"); // replaced where it stands
    ini.WriteString("alpha", "new", "1"); // appended to its section
    ini.WriteString("New", "k", "v"); // a new section goes last
    ini.UpdateFile();
    // Writing back normalises the file: the byte order mark, the comments and the line before the
    // first section are dropped, line ends become CR LF and a blank line follows each section. A
    // replaced key takes the spelling of the write (KEY for key), while the section keeps its own
    // (alpha, not ALPHA).
    EXPECT_EQ(root.Read("Config/Sample.ini"),
              "[Zeta]\r\nB=2\r\na=1\r\n\r\n"
              "[alpha]\r\nKEY=v2\r\nQuoted=\"x\"\r\n名稱=中文值\r\nnew=1\r\n\r\n"
              "[New]\r\nk=v\r\n\r\n");

    // A second object reads from the disk, so these values come from the written file and not from
    // the first object's image.
    TMemIniFile again(path);
    EXPECT_EQ(again.ReadString("new", "K", ""), "v");
    EXPECT_EQ(again.ReadString("alpha", "key", ""), "v2");
}

TEST_F(MemIniFileTest, TypedReadsAndTheirDefaults)
{
    TMemIniFile ini(root.Path() + "typed.ini");
    TStringList lines;
    lines.SetText("[S]\ndec=12\nhex0x=0x1F\nhexd=$10\nneg=-5\nblank=\nword=abc\nlead= 7\n"
                  "one=1\nzero=0\nfive=5\ntrue=true\nf=1.5\nbadf=1,5\n"
                  "date=2024/03/05\nstamp=2024/03/05 14:07:09\ntime=14:07\n");
    ini.SetStrings(&lines);

    struct IntCase {
        const char* key;
        int expected;
    };
    // Both hex prefixes are understood: 0x1F is 16 + 15 = 31 and $10 is 16. An empty value and a
    // word count as no number and give the default -1, just as a missing key does.
    for (const IntCase& c : {IntCase{"dec", 12},
                             {"hex0x", 31},
                             {"hexd", 16},
                             {"neg", -5},
                             {"blank", -1},
                             {"word", -1},
                             {"lead", 7},
                             {"missing", -1}})
        EXPECT_EQ(ini.ReadInteger("s", c.key, -1), c.expected) << c.key;

    struct BoolCase {
        const char* key;
        bool dflt;
        bool expected;
    };
    // Booleans are read as numbers: 5 is true because it is not zero. The word "true" is no
    // number, so the default is returned, which is why it is tried with both defaults.
    for (const BoolCase& c : {BoolCase{"one", false, true},
                              {"zero", true, false},
                              {"five", false, true},
                              {"true", false, false},
                              {"true", true, true},
                              {"missing", true, true}})
        EXPECT_EQ(ini.ReadBool("S", c.key, c.dflt), c.expected) << c.key << " default " << c.dflt;

    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "f", 0), 1.5);
    // A decimal comma is not accepted, and the text is not cut to 1 either: the whole value is
    // refused and the default returned.
    EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "badf", -2), -2);
    EXPECT_EQ(ini.ReadDate("S", "date", 0), EncodeDate(2024, 3, 5));
    // Times are fractions of a day, which floating point cannot hold exactly; the tolerance of
    // 1e-9 day is under a tenth of a millisecond.
    EXPECT_NEAR(ini.ReadDateTime("S", "stamp", 0), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0), 1e-9);
    EXPECT_NEAR(ini.ReadTime("S", "time", 0), EncodeTime(14, 7, 0, 0), 1e-9);
    EXPECT_EQ(ini.ReadDate("S", "word", 7), 7);

    ini.WriteBool("W", "on", true);
    ini.WriteBool("W", "off", false);
    ini.WriteInteger("W", "i", -42);
    ini.WriteFloat("W", "f", 0.1);
    ini.WriteDate("W", "d", EncodeDate(2024, 3, 5));
    ini.WriteDateTime("W", "dt", EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    ini.ReadSectionValues("w", &lines);
    // No UpdateFile is needed here, since the writes are visible in the image at once and in the
    // order they were made. Booleans are stored as 1 and 0, and 0.1 is written without rounding
    // digits.
    EXPECT_EQ(Lines(lines), (V{"on=1", "off=0", "i=-42", "f=0.1", "d=2024/03/05", "dt=2024/03/05 14:07:09"}));
}

TEST_F(MemIniFileTest, ExistenceEraseAndDelete)
{
    TMemIniFile ini(root.Path() + "e.ini");
    TStringList lines;
    lines.SetText("[Empty]\n[Full]\nKey=1\nOther=2\nloose line\n[Full]\nKey=shadowed\n");
    ini.SetStrings(&lines);

    EXPECT_FALSE(ini.SectionExists("Empty")); // a section exists when it holds a line
    EXPECT_TRUE(ini.SectionExists("FULL"));
    EXPECT_TRUE(ini.ValueExists("full", "KEY"));
    EXPECT_FALSE(ini.ValueExists("full", "nokey"));
    EXPECT_FALSE(ini.ValueExists("nosection", "Key"));
    // A repeated section is kept, and the first one answers.
    EXPECT_EQ(ini.ReadString("Full", "Key", ""), "1");
    // A line without '=' stays in its section and has an empty name.
    ini.ReadSection("Full", &lines);
    // Only the first [Full] is listed; otherwise Key would appear twice.
    EXPECT_EQ(Lines(lines), (V{"Key", "Other", ""}));

    ini.DeleteKey("full", "OTHER");
    // Deleting a key or erasing a section that is not there does nothing and raises no error.
    ini.DeleteKey("full", "absent");
    ini.EraseSection("empty");
    ini.EraseSection("absent");
    ini.ReadSections(&lines);
    EXPECT_EQ(Lines(lines), (V{"Full", "Full"}));
    // Erases only the first section of that name, so the second [Full], hidden until now, answers
    // the next read. The loose line goes with the first one, which is why the image below no
    // longer has it.
    ini.EraseSection("Full");
    EXPECT_EQ(ini.ReadString("Full", "Key", ""), "shadowed");

    TStringList image;
    ini.GetStrings(&image);
    EXPECT_EQ(image.Text(), "[Full]\r\nKey=shadowed\r\n\r\n");
    ini.Clear();
    ini.ReadSections(&lines);
    EXPECT_EQ(lines.Count(), 0);
}

TEST_F(MemIniFileTest, FileErrorsNeverLoseTheOldFile)
{
    // A missing file is an empty image.
    TMemIniFile fresh(root.Path() + "none/new.ini");
    EXPECT_EQ(fresh.ReadString("a", "b", "d"), "d");
    fresh.WriteString("a", "b", "c");
    // The folder "none" does not exist yet; UpdateFile creates it along with the file.
    fresh.UpdateFile();
    EXPECT_EQ(root.Read("none/new.ini"), "[a]\r\nb=c\r\n\r\n");

    // Something that exists but cannot be read is refused rather than treated as empty.
    root.Write("dir.ini/inside.txt", "x");
    // Writing dir.ini/inside.txt made dir.ini a folder, so the path exists but cannot be read as a
    // file.
    EXPECT_THROW(TMemIniFile(root.Path() + "dir.ini"), EFOpenError);

    // A file that cannot be written is reported.
    TMemIniFile blocked(root.Path() + "dir.ini/inside.txt/child.ini");
    // The path runs through inside.txt, a regular file, so no folder can be made there. The
    // constructor accepts it as a missing file, and the error comes only from UpdateFile.
    blocked.WriteString("a", "b", "c");
    EXPECT_THROW(blocked.UpdateFile(), EFOpenError);

    // Rename with reload reads the other file; without, keeps the image for writing there.
    root.Write("other.ini", "[o]\nk=v\n");
    TMemIniFile ini(root.Path() + "none/new.ini");
    // The reload replaces the image instead of merging into it, so [a] from the first file is
    // gone.
    ini.Rename(root.Path() + "other.ini", true);
    EXPECT_EQ(ini.ReadString("O", "K", ""), "v");
    EXPECT_EQ(ini.ReadString("a", "b", "gone"), "gone");
    // Only the target name changes: the image still holds [o] from other.ini, and the next
    // UpdateFile writes it to copy.ini.
    ini.Rename(root.Path() + "copy.ini", false);
    ini.UpdateFile();
    EXPECT_EQ(root.Read("copy.ini"), "[o]\r\nk=v\r\n\r\n");
    EXPECT_EQ(ini.FileName(), root.Path() + "copy.ini");
}

// Older settings files were written in code page 950; a file of bytes that no text holds reads
// as empty and says so.
TEST_F(MemIniFileTest, Cp950TextIsReadAndAFileOfNoTextIsDamaged)
{
    struct Case {
        const char* name;
        std::string bytes;
        const char* title; // [Application] Title, "-" when missing
        bool damaged;
    };
    // The byte strings holding a NUL are given an explicit length, because a std::string made from
    // the bare literal would end at the first NUL. In the last case the tab before Title is
    // stripped, and the control byte \x1A at the very end does not count as damage, unlike those
    // in the random bytes.
    const Case cases[] = {
        {"UTF-8", "[Application]\nTitle=寶來證券\n", "寶來證券", false},
        {"UTF-8 with its mark", "\xEF\xBB\xBF[Application]\nTitle=寶來證券\n", "寶來證券", false},
        {"code page 950", "[Application]\nTitle=\xC4\x5F\xA8\xD3\xC3\xD2\xA8\xE9\n", "寶來證券", false},
        {"a NUL inside", std::string("[Application]\nTitle=A\0B\n", 22), "-", true},
        {"random bytes", std::string("\x8F\x01\xFE\x00\x13[Application]\x7F\x02", 21), "-", true},
        {"tabs and an end mark", "[Application]\n\tTitle=T\r\n\x1A", "T", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root.Write("s.ini", c.bytes);
        const TMemIniFile ini(root.Path() + "s.ini");
        EXPECT_EQ(ini.ReadString("Application", "Title", "-"), c.title);
        EXPECT_EQ(ini.Damaged(), c.damaged);
    }
    // A missing file also reads as empty, but it is not reported as damaged, so callers can tell
    // the two apart.
    EXPECT_FALSE(TMemIniFile(root.Path() + "missing.ini").Damaged());
}

TEST_F(MemIniFileTest, WindowsStylePathsReachTheExistingFile)
{
    root.Write("Config/OrdConfig.ini", "[Version]\nFileVersion=3\n");
    TMemIniFile ini(root.Path() + "CONFIG\\ordconfig.INI");
    EXPECT_EQ(ini.ReadInteger("version", "fileversion", 0), 3);
    ini.WriteInteger("Version", "FileVersion", 4);
    ini.UpdateFile();
    // Reading back under the original spelling shows that the update went into the existing file;
    // on a file system that minds case, writing to the given name would have left FileVersion=3
    // here.
    EXPECT_EQ(root.Read("Config/OrdConfig.ini"), "[Version]\r\nFileVersion=4\r\n\r\n");
}

} // namespace

} // namespace meminifile_test
