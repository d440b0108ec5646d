// PackSwap as the host launches it: the window made by the library's own objects over a root
// with the catalogue and the files it names, its host answered behind the real DeskApi and the
// TileBank stand-in. Packages are checked by tools no one here wrote (unzip, zipinfo, Python's
// zipfile), packages made by `zip -j` import, and hostile packages write nothing outside the
// catalogue's places. The picture goes beside the test programs (build/tests/packswap-*.png).
#include "common/contracts/hostservices.h"
#include "common/forms/moduleframe.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/messages.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "testsupport/testkit.h"
#include "transfer/packswap/packswappackage.h"
#include "transfer/packswap/zipfileform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace packswap_test {

namespace {

namespace fs = std::filesystem;
using packswap::NameRule;

// The pictures go to the parent of the folder in VANTORO_TEST_LIBS. When it is unset, "libs" has
// an empty parent, so they land in the working directory.
fs::path TestsFolder()
{
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    return fs::path(libs ? libs : "libs").parent_path();
}

// stderr is folded into the result, so a tool's complaint shows up in the failed expectation. A
// quiet success gives "", which callers compare against. The number in FAILED is the wait status
// from pclose, not the bare exit code: exit 1 shows as 256.
std::string Shell(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return "popen failed";
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe))
        out += buf;
    const int rc = ::pclose(pipe);
    return rc == 0 ? out : "FAILED(" + std::to_string(rc) + "): " + out;
}

TEST(PackSwapNames, ExportAndImportNameRules)
{
    struct Case {
        const char* name;
        NameRule exported;
        NameRule imported;
    };
    // The two rules part only in the last row, the name that ends in a slash. "/u.d/board" shows
    // that a dot in a folder is no extension, and "/u/board.vqx.bak" that the extension need not
    // come last.
    const Case cases[] = {
        {"/u/board", NameRule::Append, NameRule::Append},
        {"/u/board.vqx", NameRule::Use, NameRule::Use},
        {"/u/board.vqx.bak", NameRule::Use, NameRule::Use},
        {".vqx", NameRule::BareExtension, NameRule::BareExtension},
        {"/u/.vqx", NameRule::BareExtension, NameRule::BareExtension},
        {"/u/board.zip", NameRule::OtherExtension, NameRule::OtherExtension},
        {"/u.d/board", NameRule::Append, NameRule::Append},
        {"/u/", NameRule::OtherExtension, NameRule::Append},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.exported, packswap::ExportNameRule(c.name)) << c.name;
        EXPECT_EQ(c.imported, packswap::ImportNameRule(c.name)) << c.name;
    }
    EXPECT_EQ("a b", packswap::Trim("  a b \t"));
}

// ItemPath never looks at the disk, so "/r/" need not exist.
TEST(PackSwapNames, AnItemsFileStaysInsideTheRoot)
{
    auto item = [](const char* patch, const char* name) {
        packswap::TItemRecord r;
        r.Patch = patch;
        r.FileName = name;
        return r;
    };
    EXPECT_EQ("/r/ChildForms/TickerWall/AllBoard/PROFIL.ini",
              packswap::ItemPath("/r/", item("ChildForms\\TickerWall\\AllBoard", "PROFIL.ini")));
    EXPECT_EQ("/r/Views.ini", packswap::ItemPath("/r/", item("", "Views.ini")));
    // Each pair breaks a rule of its own: a climbing Patch, an absolute one, either separator in
    // FileName, ".." as FileName, an empty one, a drive letter and a control character.
    for (const auto& bad :
         {item("..\\etc", "x"), item("/etc", "passwd"), item("Config", "..\\x"), item("Config", "a/b"),
          item("Config", ".."), item("Config", ""), item("C:\\x", "y"), item("Config", "a\nb")})
        EXPECT_EQ("", packswap::ItemPath("/r/", bad)) << bad.Patch << "|" << bad.FileName;
}

// Four items with different fates: SetUp writes the files of Board and Views, Keys names a file
// that is never written, and the Patch of Outside climbs out of the root. There is no [Package]
// section, so the default scramble byte applies.
const char* const Catalogue = "[AboutSet]\nAllCount=4\nItem000=Board\nItem001=Views\nItem002=Keys\nItem003=Outside\n"
                              "[Board]\nName=自選看盤\nAbout=看盤群組\nPatch=ChildForms\\TickerWall\\AllBoard\n"
                              "FileName=PROFIL.ini\n"
                              "[Views]\nName=視窗配置\nAbout=視窗\nPatch=MultiFrame\nFileName=ViewsGroup.ini\n"
                              "[Keys]\nName=快速鍵\nAbout=快速鍵\nPatch=Config\nFileName=Missing.ini\n"
                              "[Outside]\nName=外面\nAbout=外\nPatch=..\\..\\tmp\nFileName=evil.ini\n";

// Runs the real window without a user: a message target plays the host, a lambda replaces the file
// dialog, and the tests call the button handlers directly and then look at the files, the recorded
// message boxes and the TileBank log. Each test gets its own temporary root.
class ZipFileWindow : public ::testing::Test {
protected:
    // The order counts: the host target must exist before it is registered, and registration comes
    // before Attach. TearDown undoes these steps in exactly the reverse order.
    void SetUp() override
    {
        ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/DeskApi.so"));
        ASSERT_TRUE(root_.CopyFromBuildRoot("CommonLib/TileBank.so"));
        root_.Write("CustomLib/PackSwap.ini", Catalogue);
        board_ = root_.Write("ChildForms/TickerWall/AllBoard/PROFIL.ini", "[Board]\nCount=6\n自選一=2330,2317\n");
        views_ = root_.Write("MultiFrame/ViewsGroup.ini", "[Palvenor]\nCaption=Desk\n");
        host_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM, LPARAM l) -> LRESULT {
            if (msg == deskapi::VNTR_ROOTFOLDER)
                return reinterpret_cast<LRESULT>(root_.Path().c_str());
            if (msg == deskapi::VNTR_FOLDER) {
                // The reply is a bare pointer, so the text has to live in a member; a local string
                // would be gone before the asker reads it. The next VNTR_FOLDER message overwrites
                // it.
                folder_ = plat::AppFolder(static_cast<int>(l));
                return reinterpret_cast<LRESULT>(folder_.c_str());
            }
            if (msg == deskapi::VNTR_LOADLIBRARY)
                return static_cast<LRESULT>(LoadLibrary(reinterpret_cast<const char*>(l)));
            return 0;
        });
        desk_ = LoadLibrary((root_.Path() + "CommonLib/DeskApi.so").c_str());
        ASSERT_NE(0u, desk_);
        register_ = reinterpret_cast<HWND (*)(HWND)>(GetProcAddress(desk_, "RegisterDeskHost"));
        register_(host_);
        moduleframe::Attach();
        tileBank_ = LoadLibrary((root_.Path() + "CommonLib/TileBank.so").c_str());
        noticeLog_ = reinterpret_cast<const char* (*)(bool)>(GetProcAddress(tileBank_, "TileBankNoticeLog"));
        ASSERT_NE(nullptr, noticeLog_);
        noticeLog_(true);
        previous_ = TZipFile::Chooser();
        // The chooser is shared by all windows of the class, so the old one is kept and put back
        // in TearDown. This one returns chosen_ at once, so a test must set chosen_ before the
        // window asks: before Open(1) for an import, before BitBtn3Click for an export.
        TZipFile::Chooser() = [this](TZipFile*, bool save, const std::string& folder) {
            asked_.push_back(std::string(save ? "save " : "open ") + folder);
            return chosen_;
        };
    }
    void TearDown() override
    {
        // The lambda holds this fixture's address and must not stay behind after the test.
        TZipFile::Chooser() = previous_;
        // A window that closed itself after a finished run has already cleared the QPointer, so
        // nothing is deleted twice. One still open has to go before the libraries below are
        // unloaded.
        if (window_)
            delete window_.data();
        FreeLibrary(tileBank_);
        moduleframe::Detach();
        register_(0);
        FreeLibrary(desk_);
        DestroyWindow(host_);
    }

    // Flag 1 opens the import and 2 the export. window_ follows one window at a time, so a test
    // that opens several in a loop deletes the old one first.
    TZipFile* Open(int flag)
    {
        window_ = new TZipFile(nullptr);
        window_->Start(flag, "");
        plat::test::PumpEvents();
        return window_;
    }
    // Looks a row up by its caption, so the tests need not rely on the order of the list; -1 when
    // there is no such row.
    int Find(const std::string& name) const
    {
        for (int i = 0; i < window_->CheckListBox1->count(); ++i)
            if (window_->CheckListBox1->Item(i) == name)
                return i;
        return -1;
    }
    // Exports the board and the views to the chosen name.
    std::string Export(const std::string& name)
    {
        // BitBtn1 ticks the enabled rows. The name is asked for only in BitBtn3Click, so setting
        // chosen_ after opening is early enough. The return value is the name as given: for
        // "User/desk" the file on disk is desk.vqx.
        Open(2);
        window_->BitBtn1Click(window_->BitBtn1);
        chosen_ = name;
        window_->BitBtn3Click(window_->BitBtn3);
        plat::test::PumpEvents();
        return name;
    }
    // The XOR is done in Python, not with packswap::Scramble, so that a mistake there cannot
    // cancel itself out. 0xA7 has to match kDefaultScrambleByte.
    std::string Plain(const std::string& package)
    {
        const std::string plain = package + ".zip";
        Shell(
            "python3 -c \"import sys; d=open(sys.argv[1],'rb').read(); open(sys.argv[2],'wb').write(bytes(b^0xA7 for b "
            "in d))\" '" +
            package + "' '" + plain + "'");
        return plain;
    }
    // The way back, for archives made by other tools: "made.zip" becomes "made.zip.vqx", a name
    // the import rule takes as it is.
    std::string Scrambled(const std::string& zip)
    {
        const std::string package = zip + ".vqx";
        Shell(
            "python3 -c \"import sys; d=open(sys.argv[1],'rb').read(); open(sys.argv[2],'wb').write(bytes(b^0xA7 for b "
            "in d))\" '" +
            zip + "' '" + package + "'");
        return package;
    }
    std::string Log() const { return noticeLog_(false); }

    plat::test::TempAppRoot root_;
    plat::test::MessageBoxRecorder boxes_;
    HWND host_ = 0;
    HMODULE desk_ = 0;
    HMODULE tileBank_ = 0;
    HWND (*register_)(HWND) = nullptr;
    const char* (*noticeLog_)(bool) = nullptr;
    std::string folder_;
    std::string board_;
    std::string views_;
    std::string chosen_;
    std::vector<std::string> asked_;
    TZipFile::FileChooser previous_;
    // Becomes null when the window deletes itself, which is how the tests tell a closed window
    // from one that stayed open.
    QPointer<TZipFile> window_;
};

TEST_F(ZipFileWindow, ExportListsTheCatalogueAndAMissingFileCannotBeTicked)
{
    Open(2);
    EXPECT_EQ("匯出檔案", window_->Caption());
    EXPECT_EQ("確定匯出", window_->BitBtn3->Caption());
    EXPECT_EQ(404, window_->width());
    EXPECT_EQ(332, window_->height());
    ASSERT_EQ(4, window_->CheckListBox1->count());
    // Opening the window is enough to create the User folder, before a name is asked for.
    EXPECT_TRUE(fs::is_directory(root_.Path() + "User"));
    // Only a row whose file exists is enabled: Keys has no file, and Outside gets no path from
    // ItemPath at all.
    EXPECT_TRUE(window_->ItemEnabled(Find("自選看盤")));
    EXPECT_FALSE(window_->ItemEnabled(Find("快速鍵")));
    EXPECT_FALSE(window_->ItemEnabled(Find("外面")));
    window_->BitBtn1Click(window_->BitBtn1);
    EXPECT_TRUE(window_->ItemChecked(Find("視窗配置")));
    EXPECT_FALSE(window_->ItemChecked(Find("快速鍵")));
    // Row 0 is Board, as the list keeps the catalogue's order. The label is the item's About text
    // followed by the window's caption.
    window_->CheckListBox1->setCurrentRow(0);
    window_->CheckListBox1Click(window_->CheckListBox1);
    EXPECT_EQ("看盤群組匯出檔案", window_->Label3->Caption());
    const fs::path shot = TestsFolder() / "packswap-export.png";
    EXPECT_TRUE(window_->grab().save(QString::fromStdString(shot.string()))) << shot;
    window_->BitBtn2Click(window_->BitBtn2);
    EXPECT_FALSE(window_->ItemChecked(0));
    // Nothing ticked: the message, and no dialog.
    window_->BitBtn3Click(window_->BitBtn3);
    EXPECT_TRUE(boxes_.Saw("請點選至少一個商品"));
    EXPECT_TRUE(asked_.empty());
}

TEST_F(ZipFileWindow, RefusedNamesKeepTheWindowOpenAndWriteNothing)
{
    const std::string user = root_.Path() + "User/";
    // The first name comes to BareExtension and the second to OtherExtension; neither may reach
    // ExportPackage.
    for (const auto& [name, message] :
         {std::pair<std::string, std::string>{user + ".vqx", "輸入錯誤 請輸入檔名 檔名並不是副檔名"},
          {user + "board.zip", "輸入錯誤 請勿輸入 . 或 其他副檔名"}}) {
        boxes_.Clear();
        Export(name);
        EXPECT_TRUE(boxes_.Saw(message)) << name;
        EXPECT_TRUE(window_) << name;
        EXPECT_FALSE(fs::exists(name)) << name;
        // The refusal leaves the window open, so it is removed here before the next Export puts a
        // new one into window_.
        delete window_.data();
    }
    // The dialog is offered the User folder without its trailing slash.
    EXPECT_EQ("save " + root_.Path() + "User", asked_.front());
}

TEST_F(ZipFileWindow, AnExportIsAFlatZipXoredThatOutsideToolsRead)
{
    // Given without an extension on purpose: the rule is Append, so the message and the file must
    // both carry ".vqx".
    const std::string package = root_.Path() + "User/desk";
    Export(package);
    EXPECT_TRUE(boxes_.Saw("匯出項目成功，檔案儲存於下路徑 \n " + package + ".vqx"));
    EXPECT_FALSE(window_) << "the window closes after the export";
    ASSERT_TRUE(fs::exists(package + ".vqx"));
    // No work file stays behind, neither in the root nor in Temp.
    EXPECT_FALSE(fs::exists(root_.Path() + "1234.zip"));
    // Temp itself stays, because WorkFile creates the folder but removes only its own file.
    EXPECT_TRUE(fs::is_empty(root_.Path() + "Temp"));
    const std::string plain = Plain(package + ".vqx");
    const std::string listing = Shell("unzip -l '" + plain + "'");
    EXPECT_NE(std::string::npos, listing.find("PROFIL.ini")) << listing;
    EXPECT_NE(std::string::npos, listing.find("ViewsGroup.ini")) << listing;
    EXPECT_EQ(std::string::npos, listing.find("FAILED")) << listing;
    EXPECT_EQ(std::string::npos, Shell("zipinfo '" + plain + "'").find("FAILED"));
    // testzip gives None when every member's checksum is right. The bare names show that the
    // archive is flat, without the folders of the items.
    EXPECT_EQ("None\n['PROFIL.ini', 'ViewsGroup.ini']\n",
              Shell("python3 -c \"import zipfile,sys; z=zipfile.ZipFile(sys.argv[1]); print(z.testzip()); "
                    "print(sorted(z.namelist()))\" '" +
                    plain + "'"));
    const std::string out = root_.Path() + "out";
    // -o overwrites without asking; a prompt would leave the test waiting for an answer.
    Shell("unzip -o -d '" + out + "' '" + plain + "'");
    // cmp prints nothing for equal files, so "" means the bytes match.
    EXPECT_EQ("", Shell("cmp '" + out + "/PROFIL.ini' '" + board_ + "'"));
    EXPECT_EQ("", Shell("cmp '" + out + "/ViewsGroup.ini' '" + views_ + "'"));
}

TEST_F(ZipFileWindow, AnImportRestoresTheTickedFilesAndRebuildsTheCloudProfile)
{
    const std::string package = Export(root_.Path() + "User/desk.vqx");
    const std::string before = root_.Read("ChildForms/TickerWall/AllBoard/PROFIL.ini");
    // One file is removed and the other altered, so that a restored file and an untouched one can
    // be told apart after the import.
    fs::remove(board_);
    std::ofstream(views_) << "changed";
    chosen_ = package;
    // The import window asks for its package while it starts, so chosen_ is already set and the
    // rows come out enabled by what the package holds.
    Open(1);
    EXPECT_EQ("匯入檔案", window_->Caption());
    EXPECT_EQ("確定匯入", window_->BitBtn3->Caption());
    EXPECT_EQ(package, window_->Package());
    EXPECT_TRUE(window_->ItemEnabled(Find("自選看盤")));
    EXPECT_TRUE(window_->ItemEnabled(Find("視窗配置")));
    EXPECT_FALSE(window_->ItemEnabled(Find("快速鍵"))) << "not in the package";
    const fs::path shot = TestsFolder() / "packswap-import.png";
    EXPECT_TRUE(window_->grab().save(QString::fromStdString(shot.string()))) << shot;
    // Views is in the package too but stays unticked, so its "changed" text must survive.
    window_->SetItemChecked(Find("自選看盤"), true);
    window_->BitBtn3Click(window_->BitBtn3);
    plat::test::PumpEvents();
    EXPECT_TRUE(boxes_.Saw("匯入項目成功"));
    EXPECT_FALSE(window_);
    EXPECT_EQ(before, root_.Read("ChildForms/TickerWall/AllBoard/PROFIL.ini"));
    EXPECT_EQ("changed", root_.Read("MultiFrame/ViewsGroup.ini")) << "not ticked";
    // The three calls follow from the restored PROFIL.ini, and the comparison fixes their order as
    // well.
    EXPECT_EQ("SaveProfilToXML()\nUpdateProfilFromXML(0)\nUploadXML(window)\n", Log());
    EXPECT_TRUE(fs::is_empty(root_.Path() + "Temp"));
}

// The shipped catalogue, every item ticked: the package carries the desk's layout (the frames,
// the first frame's file, its view group's views, the view on show and its split layout), and
// an import into a root without them brings each back as it was.
TEST_F(ZipFileWindow, TheShippedCatalogueCarriesTheWindowLayout)
{
    // Takes the place of the small catalogue from SetUp and has to be there before the window
    // opens.
    ASSERT_TRUE(root_.CopyFromBuildRoot("CustomLib/PackSwap.ini"));
    const std::vector<std::pair<std::string, std::string>> layout = {
        {"MultiFrame/FrameInfo.ini", "[Common]\nWorkAreaWidth=1280\n[Vantoro]\nClassName=TVantoro\n"},
        {"MultiFrame/Vantoro.ini", "[System]\nMultiView=Palvenor\nBandCount=0\n"},
        {"MultiFrame/Palvenor/MultiView.ini", "[View1]\nCaption=Market\n"},
        {"MultiFrame/Palvenor/0.ini",
         "[Children.Property]\nPattern=1\n[FormFastTrader_1]\nClassName=TFormFastTrader\n"},
        {"MultiFrame/Palvenor/0.tcr", "object TOwnerPanel\nend\n"},
    };
    // Written before the export, since a row without a file cannot be ticked. ViewsGroup.ini is
    // already there from SetUp.
    for (const auto& [file, text] : layout)
        root_.Write(file, text);
    const std::string package = Export(root_.Path() + "User/layout.vqx");
    ASSERT_TRUE(fs::exists(package));
    const std::string names =
        Shell("python3 -c \"import zipfile,sys; print(sorted(zipfile.ZipFile(sys.argv[1]).namelist()))\" '" +
              Plain(package) + "'");
    // The quotes are part of the search: Python prints each name in them, and a bare "0.ini" would
    // also be found inside a name such as "10.ini".
    for (const char* name : {"FrameInfo.ini", "Vantoro.ini", "MultiView.ini", "0.ini", "0.tcr", "ViewsGroup.ini"})
        EXPECT_NE(std::string::npos, names.find(std::string("'") + name + "'")) << names;

    // With the files gone, reading the same text back can only come from the import.
    for (const auto& [file, text] : layout)
        fs::remove(root_.Path() + file);
    chosen_ = package;
    Open(1);
    window_->BitBtn1Click(window_->BitBtn1);
    window_->BitBtn3Click(window_->BitBtn3);
    plat::test::PumpEvents();
    EXPECT_TRUE(boxes_.Saw("匯入項目成功"));
    for (const auto& [file, text] : layout)
        EXPECT_EQ(text, root_.Read(file)) << file;
}

TEST_F(ZipFileWindow, APackageMadeByZipImportsAndAnyCaseOfTheProfileTriggersTheCalls)
{
    // Here the catalogue spells the name "profil.INI". The entry and the file on disk keep that
    // spelling, while ImportPackage compares it in upper case, so the profile calls still follow.
    root_.Write("CustomLib/PackSwap.ini",
                "[AboutSet]\nAllCount=2\nItem000=Board\nItem001=Views\n"
                "[Board]\nName=自選看盤\nPatch=ChildForms\\TickerWall\\AllBoard\nFileName=profil.INI\n"
                "[Views]\nName=視窗配置\nPatch=MultiFrame\nFileName=ViewsGroup.ini\n");
    const std::string src = root_.Write("src/profil.INI", "[Board]\nfrom zip\n");
    root_.Write("src/ViewsGroup.ini", "[Palvenor]\nfrom zip\n");
    const std::string zip = root_.Path() + "made.zip";
    // -j drops the folders, which gives the flat layout of a package, and -q keeps zip silent, so
    // "" stands for success.
    ASSERT_EQ("", Shell("cd '" + root_.Path() + "src' && zip -q -j '" + zip + "' profil.INI ViewsGroup.ini"));
    chosen_ = Scrambled(zip);
    Open(1);
    window_->BitBtn1Click(window_->BitBtn1);
    window_->BitBtn3Click(window_->BitBtn3);
    EXPECT_EQ("[Board]\nfrom zip\n", root_.Read("ChildForms/TickerWall/AllBoard/profil.INI"));
    EXPECT_EQ("[Palvenor]\nfrom zip\n", root_.Read("MultiFrame/ViewsGroup.ini"));
    EXPECT_EQ("SaveProfilToXML()\nUpdateProfilFromXML(0)\nUploadXML(window)\n", Log());
}

TEST_F(ZipFileWindow, AHostilePackageWritesNothingOutsideTheCataloguesPlaces)
{
    // Names the link's target beside the test root, with the process id in it so that parallel
    // runs do not meet. Had the write followed the link, this file would exist afterwards.
    const std::string outside =
        fs::path(root_.Path()).parent_path().parent_path().string() + "/packswap-evil-" + std::to_string(::getpid());
    // Entries that climb out, an absolute one, a link named as a catalogue file, and one huge
    // entry of zeros standing for a catalogue file.
    const std::string zip = root_.Path() + "hostile.zip";
    // A link in a zip is a Unix mode in the upper 16 bits of external_attr: 0o120777 is a symlink,
    // create_system=3 marks the mode as Unix, and the entry's content is the target. 17<<20 bytes
    // is 1 MB over the entry cap, yet deflates to little.
    const std::string script =
        "import zipfile,sys\n"
        "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
        "z.writestr('../x','x'); z.writestr('/abs','a'); z.writestr('../../evil.ini','e')\n"
        "i=zipfile.ZipInfo('ViewsGroup.ini'); i.create_system=3; i.external_attr=(0o120777<<16)\n"
        "z.writestr(i, sys.argv[2])\n"
        "z.writestr('PROFIL.ini', b'\\0'*(17<<20))\n"
        "z.close()\n";
    plat::test::RunPythonText("", script, {zip, outside});
    // The places the climbing entries name lie outside this test's root, in folders others share:
    // what stood there before must stand there unchanged after.
    const fs::path climbed[] = {fs::path(root_.Path()).parent_path().parent_path() / "x", "/abs", "/tmp/evil.ini"};
    // Existence and write time together show a file created, removed or rewritten; for an absent
    // file the time is a fixed default, so two absent states compare equal.
    auto stateOf = [](const fs::path& p) {
        std::error_code ec;
        const bool there = fs::exists(p, ec);
        return std::make_pair(there, there ? fs::last_write_time(p, ec) : fs::file_time_type{});
    };
    std::vector<std::pair<bool, fs::file_time_type>> before;
    for (const fs::path& p : climbed)
        before.push_back(stateOf(p));
    chosen_ = Scrambled(zip);
    Open(1);
    EXPECT_FALSE(window_->ItemEnabled(Find("視窗配置"))) << "a link is no file";
    EXPECT_FALSE(window_->ItemEnabled(Find("外面")));
    // The disabled rows are asked for as well, so the test does not stop at what a user could
    // tick.
    for (int i = 0; i < window_->CheckListBox1->count(); ++i)
        window_->SetItemChecked(i, true);
    const std::string board = root_.Read("ChildForms/TickerWall/AllBoard/PROFIL.ini");
    window_->BitBtn3Click(window_->BitBtn3);
    EXPECT_EQ(board, root_.Read("ChildForms/TickerWall/AllBoard/PROFIL.ini")) << "over the size cap";
    // A regular file must still stand here: the link entry may not replace it.
    EXPECT_FALSE(fs::is_symlink(views_));
    EXPECT_FALSE(fs::exists(outside));
    for (std::size_t i = 0; i < std::size(climbed); ++i)
        EXPECT_EQ(before[i], stateOf(climbed[i])) << climbed[i];
    // The oversized PROFIL.ini was refused, so the profile flag stays false and none of the calls
    // is made.
    EXPECT_EQ("", Log()) << "no profile restored";
}

TEST_F(ZipFileWindow, ImportRefusesNamesAndFilesThatAreNoPackage)
{
    root_.Write("User/notes.vqx", "no zip at all");
    // "missing" gets ".vqx" appended and is not there. "notes" gets it too and does exist, but is
    // no zip after the XOR, so the message names notes.vqx, not the name that was typed.
    const std::pair<std::string, std::string> cases[] = {
        {root_.Path() + "User/missing", "輸入錯誤 請輸入正確的檔名"},
        {root_.Path() + "User/notes.txt", "輸入錯誤 請勿輸入 . 或 其他副檔名"},
        {root_.Path() + "User/.vqx", "輸入錯誤 請輸入檔名 檔名並不是副檔名"},
        {root_.Path() + "User/notes",
         "檔案 " + root_.Path() + "User/notes.vqx 不是設定套件（解開後不是 zip 壓縮檔），無法匯入。"},
    };
    for (const auto& [name, message] : cases) {
        boxes_.Clear();
        chosen_ = name;
        Open(1);
        EXPECT_TRUE(boxes_.Saw(message)) << name;
        // A refused package leaves the list empty and the window open, so confirming next can only
        // ask for a tick.
        EXPECT_EQ(0, window_->CheckListBox1->count()) << name;
        window_->BitBtn3Click(window_->BitBtn3);
        EXPECT_TRUE(boxes_.Saw("請勾選一個以上的分類")) << name;
        delete window_.data();
    }
    boxes_.Clear();
    // 7 is neither import nor export, which has a message of its own.
    Open(7);
    EXPECT_TRUE(boxes_.Saw("Calling PackSwap.dll Error : No specifying whether the form to display."));
}

// A PackSwap window left open when the program ends: it goes with its library, before the
// application object, whose end would otherwise free it into code no longer there.
TEST_F(ZipFileWindow, AWindowLeftOpenGoesWithItsLibrary)
{
    // The window has to come from the library's own copy of the code, not from the objects linked
    // into this test; otherwise unloading would prove nothing.
    ASSERT_TRUE(root_.CopyFromBuildRoot("CustomLib/PackSwap.so"));
    const HMODULE library = LoadLibrary((root_.Path() + "CustomLib/PackSwap.so").c_str());
    ASSERT_NE(0u, library);
    auto execute =
        reinterpret_cast<TForm* (*)(TComponent*, void*, const char*, const char*)>(GetProcAddress(library, "Execute"));
    ASSERT_NE(nullptr, execute);
    // The export window (the import one asks for its package first).
    QPointer<TForm> window = execute(nullptr, nullptr, "Flag=2", "");
    ASSERT_FALSE(window.isNull());
    window->Show();
    plat::test::PumpEvents();
    // The window is still shown when the library goes. A null pointer afterwards means it was
    // destroyed during the unload, while its code was still in memory.
    FreeLibrary(library);
    EXPECT_TRUE(window.isNull());
}

// An import tells item by item what it wrote and what it refused and why: a package whose only
// chosen item is refused says it imported nothing and keeps the window; beside an item that
// imports, the refused one is named with its reason.
using HostileSettingsPaths = ZipFileWindow;

TEST_F(HostileSettingsPaths, RefusedPackageItemsAreSaid)
{
    const std::string zip = root_.Path() + "big.zip";
    // The first entry is 1 MB over the entry cap and the second is small, so one package gives a
    // refusal and a success.
    plat::test::RunPythonText("",
                              "import zipfile,sys\n"
                              "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n"
                              "z.writestr('PROFIL.ini', b'\\0'*(17<<20))\n"
                              "z.writestr('ViewsGroup.ini', '[Packed]\\n')\n"
                              "z.close()\n",
                              {zip});
    chosen_ = Scrambled(zip);
    const std::string board = root_.Read("ChildForms/TickerWall/AllBoard/PROFIL.ini");
    // The item's Name from the catalogue, then the reason that ImportPackage put into the refusal.
    const std::string refusal = "自選看盤：套件中的 PROFIL.ini 超過 16 MB 或已損壞";
    Open(1);
    window_->SetItemChecked(Find("自選看盤"), true);
    window_->BitBtn3Click(window_->BitBtn3);
    plat::test::PumpEvents();
    EXPECT_TRUE(boxes_.Saw("匯入失敗，沒有匯入任何項目：\n" + refusal));
    EXPECT_FALSE(boxes_.Saw("匯入項目成功"));
    ASSERT_TRUE(window_) << "nothing was imported: the window stays for another choice";
    EXPECT_EQ(board, root_.Read("ChildForms/TickerWall/AllBoard/PROFIL.ini"));

    boxes_.Clear();
    // The first row is still ticked from the failed try, so this run has both items and must
    // report one as imported and one as refused.
    window_->SetItemChecked(Find("視窗配置"), true);
    window_->BitBtn3Click(window_->BitBtn3);
    plat::test::PumpEvents();
    EXPECT_TRUE(
        boxes_.Saw("匯入項目成功：視窗配置\n未匯入的項目：\n" + refusal + "\n有些項目必須於程式重啟後才會套用。"));
    EXPECT_EQ("[Packed]\n", root_.Read("MultiFrame/ViewsGroup.ini"));
    // One imported item is enough for the window to close, although the other was refused.
    EXPECT_FALSE(window_);
}

} // namespace

} // namespace packswap_test
