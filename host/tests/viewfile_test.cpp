// View files: writing and reading back, the seed and attic fall-backs, defaults of missing
// keys, param streams as hexadecimal text, the param digest, placing windows, and the crash
// record of a child whose state cannot be collected.
#include "common/codecs/md5.h"
#include "host/frames/childforms.h"
#include "platform/core/datetime.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/sysutils.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <memory>

namespace viewfile_test {

namespace {

std::string ViewText(int version, const std::string& children)
{
    return "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=" + std::to_string(version) +
        "\n[Children.Property]\nPattern=0\nBorderStyle=2\n" + children;
}

void Fill(TMemoryStream& stream, const std::string& bytes)
{
    stream.Clear();
    stream.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
}

std::string Bytes(const TMemoryStream& stream)
{
    return std::string(static_cast<const char*>(stream.Memory()), static_cast<std::size_t>(stream.Size()));
}

class ViewFileTest : public ::testing::Test {
protected:
    plat::test::TempAppRoot root;
    std::string Views() const { return root.Path() + "MultiFrame/"; }
};

TEST_F(ViewFileTest, WriteThenReadGivesBackHeaderAndChildren)
{
    TChildForms view(root.Path());
    view.SetFileName("Trade.ini");
    view.SetSizes({7, 800, 600, 1920, 1040});
    view.SetProperties({3, 2, -1, false, true, true, 2});
    view.Comment = "desk";
    auto a = std::make_unique<TChildForm>();
    a->SectionName = "FormBoard";
    a->ClassName = "TFormBoard";
    a->Bounds = Bounds(10, 20, 300, 200);
    a->FixedWidth = true;
    a->WindowState = 2;
    a->GroupIndex = 5;
    a->ActionType = 3;
    a->ActiveForm = true;
    Fill(a->Param, std::string("\x00\x01\xAB\xFF", 4));
    a->Param.SetPosition(3); // the whole stream is written whatever its position
    auto b = std::make_unique<TChildForm>();
    b->SectionName = "FormTicker";
    b->ClassName = "TFormTicker";
    b->Bounds = Bounds(0, 0, 100, 50);
    b->InsideForm = 3;
    view.Add(std::move(a));
    view.Add(std::move(b));
    view.Write();

    TMemIniFile ini(Views() + "Trade.ini");
    EXPECT_EQ(ini.ReadString("FormBoard", "Param", ""), "0001ABFF");
    EXPECT_TRUE(ini.ValueExists("FormBoard", "ActiveForm"));
    EXPECT_FALSE(ini.ValueExists("FormBoard", "InsideForm"));
    EXPECT_FALSE(ini.ValueExists("FormTicker", "ActiveForm"));
    EXPECT_EQ(ini.ReadInteger("FormTicker", "InsideForm", 0), 3);
    EXPECT_FALSE(ini.ValueExists("FormTicker", "Param"));

    TChildForms back(root.Path());
    back.Open("Trade.ini");
    EXPECT_EQ(back.Version, 7);
    EXPECT_EQ(back.ClientWidth, 800);
    EXPECT_EQ(back.WorkAreaHeight, 1040);
    EXPECT_EQ(back.Pattern, 3);
    EXPECT_EQ(back.FrameMode, -1);
    EXPECT_TRUE(back.TabSheets);
    EXPECT_EQ(back.GroupCount, 2);
    EXPECT_EQ(back.Comment, "desk");
    ASSERT_EQ(back.Count(), 2);
    const TChildForm* c = back.Get(0);
    EXPECT_EQ(c->SectionName, "FormBoard");
    EXPECT_EQ(c->Bounds, Bounds(10, 20, 300, 200));
    EXPECT_TRUE(c->FixedWidth);
    EXPECT_FALSE(c->FixedHeight);
    EXPECT_EQ(c->WindowState, 2);
    EXPECT_EQ(c->GroupIndex, 5u);
    EXPECT_EQ(c->ActionType, 3);
    EXPECT_TRUE(c->ActiveForm);
    EXPECT_EQ(Bytes(c->Param), std::string("\x00\x01\xAB\xFF", 4));
    EXPECT_EQ(c->ParamDigest, view.Get(0)->ParamDigest);
    EXPECT_EQ(back.Get(1)->InsideForm, 3);
    EXPECT_EQ(back.Get(1)->ParamDigest, view.Get(1)->ParamDigest);
    EXPECT_EQ(back.Get(2), nullptr);
}

TEST_F(ViewFileTest, SeedOfAnotherVersionReplacesUserFileOnceAndMovesToAttic)
{
    root.Write("MultiFrame/V.ini",
               ViewText(5, "[A]\nClassName=TFormA\nParam=0A0B\n[Gone]\nClassName=TFormA\nParam=FF\n"));
    root.Write("MultiFrame/Default/V.ini", ViewText(6, "[A]\nClassName=TFormA\nParam=01\n[New]\nClassName=TFormB\n"));
    TChildForms view(root.Path());
    view.Open("V.ini");
    ASSERT_EQ(view.Count(), 2);
    EXPECT_EQ(view.Version, 6);
    EXPECT_EQ(Bytes(view.Get(0)->Param), "\x01");
    EXPECT_EQ(Bytes(view.Get(0)->OldParam), "\x0A\x0B");
    EXPECT_EQ(view.Get(1)->OldParam.Size(), 0);
    EXPECT_FALSE(FileExists(Views() + "Default/V.ini"));
    EXPECT_TRUE(FileExists(Views() + "Default/Attic_V.ini"));
    view.Write();
    EXPECT_EQ(TMemIniFile(Views() + "V.ini").ReadInteger("Common", "Version", 0), 6);
}

TEST_F(ViewFileTest, SeedFallbacks)
{
    struct Case {
        const char* name;
        const char* user; // nullptr: no file
        const char* seed;
        const char* attic;
        const char* readClass; // class of the one child read, nullptr: none
        bool seedStays;
    };
    const std::string user = ViewText(5, "[U]\nClassName=TFormUser\n");
    const std::string seed5 = ViewText(5, "[S]\nClassName=TFormSeed\n");
    const std::string seed0 = ViewText(0, "[S]\nClassName=TFormSeed\n");
    const std::string seed9 = ViewText(9, "[S]\nClassName=TFormSeed\n");
    const std::string attic = ViewText(4, "[T]\nClassName=TFormAttic\n");
    const std::string broken = "[Common]\nFileHeader=OTHER\n[U]\nClassName=TFormUser\n";
    const Case cases[] = {
        {"same version: user file, seed untouched", user.c_str(), seed5.c_str(), nullptr, "TFormUser", true},
        {"seed version 0 is ignored", user.c_str(), seed0.c_str(), nullptr, "TFormUser", true},
        {"only a seed: read and moved", nullptr, seed5.c_str(), nullptr, "TFormSeed", false},
        {"only an attic: read, stays", nullptr, nullptr, attic.c_str(), "TFormAttic", true},
        {"user file not a view: the valid seed wins", broken.c_str(), seed9.c_str(), nullptr, "TFormSeed", false},
        {"seed used while an attic exists: the seed stays", nullptr, seed5.c_str(), attic.c_str(), "TFormSeed", true},
        {"nothing at all", nullptr, nullptr, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* f : {"V.ini", "Default/V.ini", "Default/Attic_V.ini"})
            DeleteFile(Views() + f);
        if (c.user)
            root.Write("MultiFrame/V.ini", c.user);
        if (c.seed)
            root.Write("MultiFrame/Default/V.ini", c.seed);
        if (c.attic)
            root.Write("MultiFrame/Default/Attic_V.ini", c.attic);
        TChildForms view(root.Path());
        view.Version = 77;
        view.Open("V.ini");
        if (c.readClass) {
            ASSERT_EQ(view.Count(), 1);
            EXPECT_EQ(view.Get(0)->ClassName, c.readClass);
        } else {
            EXPECT_EQ(view.Count(), 0);
            EXPECT_EQ(view.Version, 77); // header values stay when nothing is read
        }
        if (c.seed) {
            EXPECT_EQ(FileExists(Views() + "Default/V.ini"), c.seedStays);
        }
        if (c.attic) {
            EXPECT_TRUE(FileExists(Views() + "Default/Attic_V.ini"));
        }
    }
}

TEST_F(ViewFileTest, NotAViewGivesSplitPanelDefaults)
{
    root.Write("MultiFrame/Bad.ini", "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\nVersion=0\n[A]\nClassName=TFormA\n");
    TChildForms view(root.Path());
    view.ClientWidth = 55;
    view.Open("Bad.ini");
    EXPECT_EQ(view.Count(), 0);
    EXPECT_EQ(view.Pattern, 1);
    EXPECT_EQ(view.BorderStyle, 0);
    EXPECT_EQ(view.FrameMode, -1);
    EXPECT_TRUE(view.AutoAlign);
    EXPECT_EQ(view.ClientWidth, 55);
}

TEST_F(ViewFileTest, MissingKeysTakeDefaults)
{
    root.Write("MultiFrame/D.ini",
               "[Common]\nFileHeader=KVTR_MDI_FRAMEWORK\n[Children.Property]\n[Third]\nClassName=TFormA\n"
               "[NoClass]\nLeft=5\n[None]\nClassName=None\n");
    TChildForms view(root.Path());
    view.Open("D.ini");
    EXPECT_EQ(view.Version, DefaultViewVersion);
    EXPECT_EQ(view.BorderStyle, 2);
    ASSERT_EQ(view.Count(), 1);
    EXPECT_EQ(view.Get(0)->Bounds, Bounds(40, 40, 360, 240));
    EXPECT_FALSE(view.Get(0)->ParamDigest.empty());
}

TEST_F(ViewFileTest, HexParamDecoding)
{
    struct Case {
        const char* text;
        std::string bytes;
    } cases[] = {
        {"00FFab10", std::string("\x00\xFF\xAB\x10", 4)},
        {"0102F", "\x01\x02"}, // odd length: the last character is lost
        {"0102ZZ03", "\x01\x02"}, // stops at the first pair that is not hexadecimal
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TMemoryStream s;
        HexToStream(c.text, s);
        EXPECT_EQ(Bytes(s), c.bytes);
        EXPECT_EQ(s.Position(), 0);
    }
    TMemoryStream s;
    Fill(s, "\x7F\x80");
    EXPECT_EQ(StreamToHex(s), "7F80");
}

TEST_F(ViewFileTest, ParamDigestForms)
{
    TChildForms view(root.Path());
    view.SetFileName("P.ini");
    TChildForm withParam;
    Fill(withParam.Param, "state");
    view.MakeParamDigest(&withParam);
    unsigned char digest[17] = {};
    MD5Buffer("state", 5, digest);
    EXPECT_EQ(withParam.ParamDigest, UpperCase(MD5DigestToHex(digest)));

    TForm window;
    window.SetName("FormQuote1");
    TChildForm withWindow;
    withWindow.Form = &window;
    view.MakeParamDigest(&withWindow);
    EXPECT_EQ(withWindow.ParamDigest, "P.ini-FormQuote1");

    TChildForm bare1;
    TChildForm bare2;
    view.MakeParamDigest(&bare1);
    view.MakeParamDigest(&bare2);
    EXPECT_EQ(bare1.ParamDigest.size(), std::string("P.ini-").size() + 8);
    EXPECT_EQ(bare1.ParamDigest.rfind("P.ini-", 0), 0u);
    EXPECT_NE(bare1.ParamDigest, bare2.ParamDigest);
}

TEST_F(ViewFileTest, PlaceChildrenScalesFromSavedClientSize)
{
    QWidget area;
    area.resize(1600, 600);
    TChildForms view(root.Path());
    view.ClientWidth = 800;
    view.ClientHeight = 600;
    auto addChild = [&](TRect bounds, bool fixedWidth, int insideForm) {
        auto child = std::make_unique<TChildForm>();
        child->Bounds = bounds;
        child->FixedWidth = fixedWidth;
        child->InsideForm = insideForm;
        auto* window = new TForm(nullptr, &area);
        child->Form = window;
        view.Add(std::move(child));
        return window;
    };
    TForm* plain = addChild(Bounds(100, 50, 200, 100), false, 0);
    TForm* fixed = addChild(Bounds(100, 50, 200, 100), true, 0);
    TForm* inside = addChild(Bounds(100, 50, 200, 100), false, 1);
    auto noWindow = std::make_unique<TChildForm>();
    view.Add(std::move(noWindow));

    view.PlaceChildren(Bounds(0, 0, 800, 600)); // the saved size: as stored, inside the border
    EXPECT_EQ(plain->BoundsRect(), Bounds(102, 52, 196, 96));

    view.PlaceChildren(Bounds(0, 0, 1600, 600));
    EXPECT_EQ(plain->BoundsRect(), Bounds(202, 52, 396, 96));
    EXPECT_EQ(fixed->BoundsRect(), Bounds(202, 52, 196, 96));
    EXPECT_EQ(inside->BoundsRect(), Bounds(102, 52, 196, 96));
    EXPECT_EQ(view.Get(0)->Bounds, Bounds(100, 50, 200, 100)); // the record keeps its rectangle
}

TEST_F(ViewFileTest, CollectionRecordsAChildWithoutWindowAndGoesOn)
{
    plat::SetFixedNow(EncodeDateTime(2024, 3, 5, 9, 8, 7, 0));
    // The view lives in a group's folder: the record copies that file.
    const std::string group = root.Path() + "MultiFrame/Trading";
    root.Write("MultiFrame/Trading/Q.ini",
               ViewText(3, "[FormA]\nClassName=TFormA\n[FormB]\nClassName=TFormB\nParam=0102\n"));
    TChildForms view(root.Path());
    view.SetFolder(group);
    view.Open("Q.ini");
    ASSERT_EQ(view.Count(), 2);
    view.CollectChildParam(); // no windows, no host: two records, no exception
    plat::ClearFixedNow();

    const std::string name = CrashRecordName("Q.ini");
    EXPECT_EQ(name.size(), std::string("Q.ini.").size() + 14);
    TMemIniFile record(Views() + "Q.ini.20240305090807");
    EXPECT_EQ(record.ReadString("Exception", "Function", ""), crashstep::NoWindow);
    EXPECT_EQ(record.ReadInteger("Exception", "ErrorIndex", -1), 1); // the later record replaced the first
    EXPECT_EQ(record.ReadString("Exception", "LibInfo", ""), "Unknown");
    EXPECT_FALSE(record.ValueExists("Exception", "ClassName"));
    EXPECT_EQ(record.ReadString("FormB", "Param", ""), "0102"); // copied from the group's file
    EXPECT_EQ(Bytes(view.Get(1)->Param), "\x01\x02"); // state kept
}

} // namespace

} // namespace viewfile_test
