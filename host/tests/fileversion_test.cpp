// The file inventory and the version resources: which files and folders the search takes, the
// version note the build puts into every deliverable (read back as readelf shows it), a file
// without one, and the report the tray command writes.
#include "host/tests/hosttestkit.h"
#include "host/tests/pyini.h"

#include "components/filelist/fileversion.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/syserror.h"
#include "platform/core/meminifile.h"

#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fileversion_test {

namespace fs = std::filesystem;

namespace {

// Every entry ends with a line break, so one string comparison checks the entries, their number
// and their order.
std::string Lines(const TStrings& list)
{
    std::string out;
    for (int i = 0; i < list.Count(); ++i)
        out += list[i] + "\n";
    return out;
}

TEST(FileList, TakesPlainFilesAndEntersPlainFolders)
{
    plat::test::TempAppRoot root;
    // The list writes entries as name=folder without a trailing slash, so the expected texts need
    // the base in that form.
    const std::string base = ExcludeTrailingPathDelimiter(root.Path());
    root.Write("Board.so", "lib");
    root.Write("ChildForms/Ladder.so", "lib");
    root.Write("ChildForms/readme.txt", "text");
    root.Write("ReadOnly.so", "lib");
    chmod((root.Path() + "ReadOnly.so").c_str(), 0444);
    root.Write(".Hidden.so", "lib");
    root.Write(".cache/Inside.so", "lib");
    root.Write("Deep/er/Down.so", "lib");
    // If the search followed this link, Ladder.so would be found a second time under Linked.
    fs::create_directory_symlink(root.Path() + "ChildForms", root.Path() + "Linked");
    const char* probe = std::getenv("VANTORO_ARGV_PROBE");
    ASSERT_NE(probe, nullptr);
    fs::copy_file(probe, root.Path() + "Tool");
    // The script has execute permission but no ELF header. Its absence from the result shows that
    // the permission alone does not make a file a program.
    root.Write("Script", "#!/bin/sh\n");
    chmod((root.Path() + "Script").c_str(), 0755);

    TFileList files(base);
    files.AddPattern("*.exe", false);
    files.AddPattern("*.bpl", false);
    EXPECT_EQ(files.Count(), 0) << "no scan before the last pattern";
    // The true starts the scan over all patterns added so far. Tool comes ahead of Board.so in the
    // result although its name sorts later, because the pattern for programs was added first.
    files.AddPattern("*.dll", true);
    // Each library once although two patterns find it; programs by their ELF header; folders
    // depth first in name order; nothing hidden, read-only or behind a link.
    EXPECT_EQ(Lines(files),
              "Tool=" + base + "\nBoard.so=" + base + "\nLadder.so=" + base + "/ChildForms\nDown.so=" + base +
                  "/Deep/er\n");
    // A file made read-only drops out; given its write permission back, it is listed.
    chmod((root.Path() + "ReadOnly.so").c_str(), 0644);
    // Changing the permission does not update the list by itself; adding a pattern with true scans
    // again.
    files.AddPattern("*.dll", true);
    EXPECT_NE(files.IndexOf("ReadOnly.so=" + base), -1);
    TStringList none;
    EXPECT_FALSE(files.AddMatches(base + "/Missing", "*.dll", &none, faArchive));
    EXPECT_EQ(none.Count(), 0);
}

TEST(FileVersion, FixedRecordTextsAndTheBlockName)
{
    TFileVersion version;
    version.FixedInfo.dwFileVersionMS = 0x00010002;
    version.FixedInfo.dwFileVersionLS = 0x00030004;
    version.FixedInfo.dwProductVersionMS = 0x00070000;
    EXPECT_EQ(version.FileVersionText(), "1.2.3.4");
    EXPECT_EQ(version.ProductVersionText(), "7.0.0.0");

    // A block as the note carries it: fixed record, translation 0x0404 / 950, then the texts.
    std::string block(52, '\0');
    // The two numbers are stored low byte first: 04 04 is 0x0404 and b6 03 is 0x03b6, which is
    // 950.
    block += std::string("\x04\x04\xb6\x03", 4);
    // The length has to be given because the text contains zero bytes: 36 characters of name, a
    // zero, 7 of value and a zero make 45. Without it the string would end after the name.
    block += std::string("\\StringFileInfo\\040403b6\\ProductName\0Vantoro\0", 45);
    std::string value;
    ASSERT_TRUE(QueryVersionValue(block, "\\VarFileInfo\\Translation", value));
    EXPECT_EQ(value, std::string("\x04\x04\xb6\x03", 4));
    ASSERT_TRUE(QueryVersionValue(block, "\\StringFileInfo\\040403b6\\ProductName", value));
    EXPECT_EQ(value, "Vantoro");
    EXPECT_FALSE(QueryVersionValue(block, "\\StringFileInfo\\040403B7\\ProductName", value));
    // Forty bytes are less than the 52 of the fixed record, so even the query for the record
    // itself has to fail.
    EXPECT_FALSE(QueryVersionValue(block.substr(0, 40), "\\", value));
}

// The version texts of a file as readelf shows its note.
std::string ReadelfNote(const std::string& file)
{
    // The result is empty when readelf cannot be run, takes longer than 30 seconds or shows no
    // matching note, so callers check the size before they use the bytes.
    QProcess readelf;
    readelf.start("readelf", {"-n", "-W", QString::fromStdString(file)});
    if (!readelf.waitForFinished(30000))
        return {};
    const QString out = QString::fromUtf8(readelf.readAllStandardOutput());
    const QRegularExpression note(
        R"(Vantoro\s+0x[0-9a-f]+\s+Unknown note type: \(0x56455253\)\s+description data: ([0-9a-f ]+))");
    const QRegularExpressionMatch m = note.match(out);
    if (!m.hasMatch())
        return {};
    // The captured text is a row of hex pairs separated by spaces. Without the spaces it converts
    // back to the raw bytes of the note.
    return QByteArray::fromHex(m.captured(1).remove(' ').toLatin1()).toStdString();
}

TEST(FileVersion, TheBuiltProgramCarriesItsVersionAsReadelfShowsIt)
{
    const char* program = std::getenv("VANTORO_DESKHOST");
    ASSERT_NE(program, nullptr);
    TFileVersion version(program);
    ASSERT_EQ(version.LastError, 0u);
    EXPECT_EQ(version.FixedInfo.dwSignature, kFixedFileInfoSignature);
    EXPECT_EQ(version.Language, 0x0404);
    EXPECT_EQ(version.CodePage, 950);
    EXPECT_EQ(version.ProductName, "Vantoro");
    EXPECT_EQ(version.InternalName, "DeskHost");
    EXPECT_EQ(version.OriginalFilename, "DeskHost");
    EXPECT_EQ(version.FileVersion, version.FileVersionText());
    EXPECT_EQ(version.FixedInfo.dwFileType, 1u);

    const std::string shown = ReadelfNote(program);
    // The 52 bytes of the fixed record and the 4 of the translation make 56. The check has to stop
    // the test here, because the memcpy below reads a whole record from this string.
    ASSERT_GE(shown.size(), 56u) << "readelf -n shows no version note";
    std::string mine;
    DWORD error = 0;
    ASSERT_TRUE(ReadVersionBlock(program, mine, error));
    // Only as many bytes as the block holds are compared, so extra bytes that readelf shows after
    // it do no harm.
    EXPECT_EQ(shown.substr(0, mine.size()), mine);
    TVSFixedFileInfo fixed{};
    // The bytes are copied because a string's buffer need not be aligned for the record.
    std::memcpy(&fixed, shown.data(), sizeof fixed);
    EXPECT_EQ(fixed.dwFileVersionMS, version.FixedInfo.dwFileVersionMS);
    EXPECT_EQ(fixed.dwFileVersionLS, version.FixedInfo.dwFileVersionLS);
    EXPECT_NE(shown.find("\\StringFileInfo\\040403b6\\ProductName"), std::string::npos);
}

TEST(FileVersion, ThePlatformLibrariesCarryTheNote)
{
    // Where the process loaded vplatform_core from.
    Dl_info info{};
    // The address of a function from the library leads to the path it was loaded from, so the test
    // reads the copy in use and needs no fixed build path.
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&plat::ResolvePath), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    TFileVersion version(info.dli_fname);
    EXPECT_EQ(version.LastError, 0u) << info.dli_fname;
    EXPECT_EQ(version.InternalName, "vplatform_core");
    EXPECT_EQ(version.OriginalFilename, "libvplatform_core.so");
    EXPECT_EQ(version.FileVersion, version.FileVersionText());
    EXPECT_FALSE(version.FileVersion.empty());
}

TEST(FileVersion, FilesWithoutTheNoteGiveTheResourceError)
{
    plat::test::TempAppRoot root;
    root.Write("Text.so", "not a library at all\n");
    struct Case {
        std::string file;
        DWORD error;
    };
    const char* probe = std::getenv("VANTORO_ARGV_PROBE");
    ASSERT_NE(probe, nullptr);
    // The probe is a real program without the note and Text.so is no ELF file at all; both give
    // the same error, while a missing file has its own. In all three cases the record stays zero
    // and the texts empty.
    for (const Case& c :
         {Case{root.Path() + "Text.so", ERROR_RESOURCE_TYPE_NOT_FOUND}, Case{probe, ERROR_RESOURCE_TYPE_NOT_FOUND},
          Case{root.Path() + "Missing.so", ERROR_FILE_NOT_FOUND}}) {
        TFileVersion version(c.file);
        EXPECT_EQ(version.LastError, c.error) << c.file;
        EXPECT_EQ(version.FixedInfo.dwSignature, 0u);
        EXPECT_EQ(version.ProductName, "");
    }
    EXPECT_EQ(SysErrorMessage(ERROR_RESOURCE_TYPE_NOT_FOUND), "在映像檔中找不到指定的資源類型。");
}

// The root holds one library that carries the note and one file that only has a library's name, so
// a single report shows both a version and an error.
class FileVersionReport : public ::testing::Test {
protected:
    void SetUp() override
    {
        root.InstallLinks();
        root.InstallLanguage();
        root.InstallTestLibrary("framesamplea.so", "ChildForms/framesamplea.so");
        root.Write("ChildForms/Broken.so", "text only\n");
    }
    hosttest::HostRoot root;
    plat::test::MessageBoxRecorder boxes;
};

TEST_F(FileVersionReport, ListsEveryProgramFileWithItsVersionOrItsError)
{
    hosttest::ControllerScope controller;
    ASSERT_TRUE(controller->StartError().empty()) << controller->StartError();
    // A report from an earlier run is put in place first, so the check for [Stale] can show that
    // the file is replaced and not added to.
    root.Write("Temp/FileVersionInfo.ini", "[Stale]\nPath=old\n");
    // The start may have said something already (this root has no tray menu).
    const int shown = boxes.Count();
    const std::string report = controller->ShowFileVersionInfo();
    const std::string base = ExcludeTrailingPathDelimiter(root.Path());
    EXPECT_EQ(report, base + "/Temp/FileVersionInfo.ini");
    ASSERT_EQ(boxes.Count(), shown + 1);
    EXPECT_EQ(boxes.Last().text, "Files information been saved to : \n" + report);
    EXPECT_EQ(boxes.Last().caption, "TestHost");

    const hosttest::PyIni ini(report);
    const QStringList& sections = ini.Sections();
    EXPECT_FALSE(sections.contains("Stale")) << "a run leaves only its own report";
    EXPECT_EQ(ini.Value("framesamplea.so", "Path"), base + "/ChildForms");
    EXPECT_EQ(ini.Value("framesamplea.so", "LangID"), "0404");
    EXPECT_EQ(ini.Value("framesamplea.so", "CharsetID"), "03B6");
    EXPECT_EQ(ini.Value("framesamplea.so", "InternalName"), "framesamplea");
    EXPECT_EQ(ini.Value("framesamplea.so", "ProductName"), "Vantoro");
    EXPECT_EQ(ini.Value("framesamplea.so", "FixedFileVersion"), ini.Value("framesamplea.so", "FileVersion"));
    // A file gets either version values or an error: LastError is absent here, as LangID is for
    // Broken.so below.
    EXPECT_FALSE(ini.Value("framesamplea.so", "LastError"));
    EXPECT_EQ(ini.Value("Broken.so", "LastError"), "1813");
    EXPECT_EQ(ini.Value("Broken.so", "Message"), "在映像檔中找不到指定的資源類型。");
    EXPECT_FALSE(ini.Value("Broken.so", "LangID"));
    // Each listed file has one section and [System] is the only other one, so the count is one
    // less than the number of sections.
    EXPECT_EQ(ini.Value("System", "FileCount"), std::to_string(sections.size() - 1));
    EXPECT_TRUE(QString::fromStdString(ini.Value("System", "GenerationTime").value_or(""))
                    .contains(QRegularExpression(R"(^\d{4}/\d{2}/\d{2} \d{2}:\d{2}:\d{2}$)")));
    char host[256] = {};
    // The last byte is kept out of the call and stays zero, so the name is terminated even if it
    // had to be cut. The report keeps at most 16 characters: a host name of 20 appears as its
    // first 16.
    gethostname(host, sizeof host - 1);
    EXPECT_EQ(ini.Value("System", "Computer"), std::string(host).substr(0, 16));

    // The tray command does the same once the start is complete.
    DeleteFile(report);
    controller->SetProcessStatus(1);
    controller->FileVersionInfo->trigger();
    EXPECT_TRUE(FileExists(report));
    EXPECT_EQ(boxes.Count(), shown + 2);
}

} // namespace

} // namespace fileversion_test
