// Component streams: a split layout of panels and click splitters goes to text and binary
// files and comes back with its handlers bound by name to the form that reads it; a stream
// naming an unknown class or handler is refused; a failed save keeps the old file.
#include "components/resourcecontrol.h"

#include "components/clicksplitter.h"
#include "platform/core/streams.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtWidgets/QFrame>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace resourcecontrol_test {

namespace {

// A panel as the split views use it: caption, colour, a click handler.
class TTestPanel : public QFrame, public TComponent {
public:
    explicit TTestPanel(TComponent* owner) : QFrame(nullptr), TComponent(owner) { resize(100, 100); }
    std::string caption;
    TColor color = clBtnFace;
    double ratio = 0;
    TEvent<void(TTestPanel*)> OnClick;
};

void RegisterTestPanel()
{
    using P = TTestPanel;
    namespace sp = streamprops;
    TComponentClass& cls =
        RegisterComponentClass<P>("TTestPanel", [](TComponent* owner) -> TComponent* { return new P(owner); });
    sp::AddControlProperties(cls);
    cls.properties.push_back(sp::String<P>(
        "Caption", [](P* p) { return p->caption; }, [](P* p, const std::string& v) { p->caption = v; }));
    cls.properties.push_back(sp::Color<P>(
        "Color", [](P* p) { return p->color; }, [](P* p, std::int32_t v) { p->color = v; }, clBtnFace));
    TPropertyInfo ratio;
    ratio.name = "Ratio";
    ratio.get = [](TComponent* c) -> std::optional<TStreamValue> {
        const double r = static_cast<P*>(c)->ratio;
        return r == 0 ? std::nullopt : std::optional<TStreamValue>(TStreamValue::Real(r));
    };
    ratio.set = [](TComponent* c, const TStreamValue& v) { static_cast<P*>(c)->ratio = sp::AsFloat(v); };
    cls.properties.push_back(ratio);
    cls.properties.push_back(sp::Event("OnClick", &P::OnClick));
}

// The form that hosts the layout and publishes its handlers.
class HostForm : public TForm, public TPublishedMethods {
public:
    HostForm()
    {
        resize(400, 300);
        Publish<void(TTestPanel*)>("PanelClick", [this](TTestPanel* p) { clicks.push_back(p->Name()); });
        Publish<void(TUPClickSplitter*)>("SplitterMoved", [this](TUPClickSplitter* s) { moves.push_back(s->Name()); });
    }
    std::vector<std::string> clicks;
    std::vector<std::string> moves;
};

template <class T>
T* Make(TComponent* owner, QWidget* parent, const std::string& name)
{
    T* c = new T(owner);
    c->SetName(name);
    c->setParent(parent);
    return c;
}

class StreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        RegisterTestPanel();
        RegisterClickSplitterClass();
    }

    void SetUp() override
    {
        form = std::make_unique<HostForm>();
        root = Make<TTestPanel>(form.get(), form.get(), "RootPanel");
        SetControlAlign(root, alClient);
        // Left | splitter | right, and the right one split again: top / splitter / bottom.
        auto* left = Make<TTestPanel>(form.get(), root, "LeftPanel");
        left->resize(120, 100);
        left->caption = "左邊 'quoted'";
        left->color = 0x123456;
        left->OnClick.Bind(*form->MethodAddress("PanelClick"));
        SetControlAlign(left, alLeft);
        auto* split1 = new TUPClickSplitter(form.get(), nullptr);
        split1->SetName("Splitter1");
        split1->move(130, 0);
        split1->setParent(root);
        split1->SetHandleColor(clRed);
        split1->OnMoved.Bind(*form->MethodAddress("SplitterMoved"));
        auto* right = Make<TTestPanel>(form.get(), root, "RightPanel");
        right->ratio = 0.375;
        SetControlAlign(right, alClient);
        auto* top = Make<TTestPanel>(form.get(), right, "TopPanel");
        top->resize(100, 80);
        SetControlAlign(top, alTop);
        auto* split2 = new TUPClickSplitter(form.get(), nullptr);
        split2->SetName("Splitter2");
        split2->SetAlign(alTop);
        split2->resize(100, 7);
        split2->move(0, 90);
        split2->setParent(right);
        split2->SetMinSize(12);
        auto* bottom = Make<TTestPanel>(form.get(), right, "BottomPanel");
        SetControlAlign(bottom, alClient);
        form->show();
    }

    // Reads a stream into a fresh form's root panel.
    struct Loaded {
        std::unique_ptr<HostForm> form;
        TTestPanel* root = nullptr;
        TComponent* result = nullptr;
    };
    Loaded Fresh()
    {
        Loaded l;
        l.form = std::make_unique<HostForm>();
        l.root = Make<TTestPanel>(l.form.get(), l.form.get(), "RootPanel");
        SetControlAlign(l.root, alClient);
        l.form->show();
        return l;
    }

    template <class T>
    static T* Find(TComponent* owner, const std::string& name)
    {
        for (int i = 0; i < owner->ComponentCount(); ++i)
            if (owner->Components(i)->Name() == name)
                return dynamic_cast<T*>(owner->Components(i));
        return nullptr;
    }

    void ExpectLayoutRestored(Loaded& l)
    {
        ASSERT_EQ(l.result, l.root);
        auto* left = Find<TTestPanel>(l.form.get(), "LeftPanel");
        auto* split1 = Find<TUPClickSplitter>(l.form.get(), "Splitter1");
        auto* right = Find<TTestPanel>(l.form.get(), "RightPanel");
        auto* top = Find<TTestPanel>(l.form.get(), "TopPanel");
        auto* split2 = Find<TUPClickSplitter>(l.form.get(), "Splitter2");
        ASSERT_TRUE(left && split1 && right && top && split2);
        EXPECT_EQ(left->parentWidget(), l.root);
        EXPECT_EQ(top->parentWidget(), right);
        EXPECT_EQ(left->caption, "左邊 'quoted'");
        EXPECT_EQ(left->color, 0x123456);
        EXPECT_EQ(left->width(), 120);
        EXPECT_EQ(right->ratio, 0.375);
        EXPECT_EQ(split1->HandleColor(), clRed);
        EXPECT_EQ(split2->Align(), alTop);
        EXPECT_EQ(split2->MinSize(), 12);
        EXPECT_EQ(split1->geometry().left(), 120);
        EXPECT_EQ(top->height(), 80);
        // Loaded: the splitters know their neighbours again.
        EXPECT_EQ(split1->ResizedControl(), left);
        EXPECT_EQ(split2->ResizedControl(), top);

        // Handlers are the reading form's own, found by name.
        ASSERT_TRUE(static_cast<bool>(left->OnClick));
        left->OnClick(left);
        EXPECT_EQ(l.form->clicks, std::vector<std::string>{"LeftPanel"});
        split1->HandleClick();
        EXPECT_EQ(left->width(), 0);
        ASSERT_FALSE(l.form->moves.empty());
        EXPECT_EQ(l.form->moves.front(), "Splitter1");
        EXPECT_TRUE(form->moves.empty());
        EXPECT_FALSE(static_cast<bool>(split2->OnMoved));
    }

    plat::test::TempAppRoot appRoot;
    std::unique_ptr<HostForm> form;
    TTestPanel* root = nullptr;
    TResourceControl control;
};

TEST_F(StreamTest, SplitLayoutRoundTripsThroughTextWithHandlersByName)
{
    const std::string text = control.ComponentToString(root, form.get());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.rfind("object RootPanel: TTestPanel\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("    OnMoved = SplitterMoved\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Caption = #24038#37002' ''quoted'''"), std::string::npos) << text;
    EXPECT_NE(text.find("HandleColor = clRed"), std::string::npos) << text;

    Loaded l = Fresh();
    l.result = control.StringToComponent(l.root, l.form.get(), text);
    ExpectLayoutRestored(l);
    EXPECT_EQ(control.MethodRoot(), nullptr);
}

TEST_F(StreamTest, LayoutFilesRoundTripInBothForms)
{
    for (TStreamOriginalFormat format : {sofText, sofBinary}) {
        SCOPED_TRACE(format);
        const std::string file = appRoot.Path() + "Views/Layout" + std::to_string(format) + ".tcr";
        ASSERT_TRUE(control.SaveToFile(root, form.get(), file, format));
        const std::string bytes = appRoot.Read("Views/Layout" + std::to_string(format) + ".tcr");
        EXPECT_EQ(bytes.substr(0, 4) == "TPF0", format == sofBinary);
        Loaded l = Fresh();
        l.result = control.LoadFromFile(l.root, l.form.get(), file, format);
        ExpectLayoutRestored(l);
    }
}

TEST_F(StreamTest, UnknownClassesAndHandlersAreRefused)
{
    const std::string good = control.ComponentToString(root, form.get());
    struct Case {
        const char* what;
        std::string from;
        std::string to;
    };
    const Case cases[] = {
        {"unknown class", "RightPanel: TTestPanel", "RightPanel: TEvilPanel"},
        {"unknown root class", "RootPanel: TTestPanel", "RootPanel: TEvilPanel"},
        {"unknown handler", "OnMoved = SplitterMoved", "OnMoved = FormatDisk"},
        {"handler of another event's kind", "OnMoved = SplitterMoved", "OnMoved = PanelClick"},
        {"unknown property", "MinSize = 12", "Shell = 'rm'"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.what;
        text.replace(at, c.from.size(), c.to);
        Loaded l = Fresh();
        EXPECT_EQ(control.StringToComponent(l.root, l.form.get(), text), nullptr) << c.what;
        EXPECT_EQ(control.MethodRoot(), nullptr);
    }

    // The owner may only choose among registered classes.
    TComponentClass fake;
    fake.name = "TTestPanel";
    bool created = false;
    fake.create = [&](TComponent*) -> TComponent* {
        created = true;
        return nullptr;
    };
    control.OnFindComponentClass = [&](TReader*, const std::string&, const TComponentClass*& cls) { cls = &fake; };
    Loaded l = Fresh();
    EXPECT_EQ(control.StringToComponent(l.root, l.form.get(), good), nullptr);
    EXPECT_FALSE(created);
}

TEST_F(StreamTest, OwnerSuppliesOrRefusesAMissingHandler)
{
    std::string text = control.ComponentToString(root, form.get());
    text.replace(text.find("OnMoved = SplitterMoved"), 23, "OnMoved = OldMoved");
    int supplied = 0;
    for (bool supply : {false, true}) {
        control.OnFindMethod = [&](TReader*, const std::string& name, TMethod& address, bool& error) {
            EXPECT_EQ(name, "OldMoved");
            if (supply) {
                address.code = std::function<void(TUPClickSplitter*)>([&](TUPClickSplitter*) { ++supplied; });
                error = false;
            }
        };
        Loaded l = Fresh();
        TComponent* result = control.StringToComponent(l.root, l.form.get(), text);
        EXPECT_EQ(result != nullptr, supply);
        if (supply) {
            Find<TUPClickSplitter>(l.form.get(), "Splitter1")->StopSizing();
            EXPECT_EQ(supplied, 1);
        }
    }
    // An error the owner handles skips just that property.
    control.OnFindMethod = nullptr;
    control.OnReaderError = [](TReader*, const std::string& message, bool& handled) {
        EXPECT_NE(message.find("OldMoved"), std::string::npos);
        handled = true;
    };
    Loaded l = Fresh();
    EXPECT_EQ(control.StringToComponent(l.root, l.form.get(), text), l.root);
}

TEST_F(StreamTest, FailedSaveKeepsTheOldLayout)
{
    const std::string file = appRoot.Write("Views/Keep.tcr", "old layout");
    // A component whose class is not registered cannot be streamed.
    TComponent stranger;
    for (TStreamOriginalFormat format : {sofText, sofBinary}) {
        EXPECT_FALSE(control.SaveToFile(&stranger, nullptr, file, format));
        EXPECT_EQ(appRoot.Read("Views/Keep.tcr"), "old layout");
    }
    // A panel holding an unregistered component fails the same way.
    auto* odd = new TUPClickSplitter(form.get(), root);
    UnregisterComponentClass("TUPClickSplitter");
    EXPECT_FALSE(control.SaveToFile(root, form.get(), file, sofText));
    EXPECT_EQ(appRoot.Read("Views/Keep.tcr"), "old layout");
    RegisterClickSplitterClass();
    delete odd;
    // A file that cannot be written is reported, not thrown.
    appRoot.Write("Views/AFile", "x");
    EXPECT_FALSE(control.SaveToFile(root, form.get(), appRoot.Path() + "Views/AFile/Layout.tcr", sofText));
    EXPECT_FALSE(control.SaveToFile(root, form.get(), file, 7));
}

TEST_F(StreamTest, MissingFilesAndOtherFormats)
{
    const std::string missing = appRoot.Path() + "Views/None.tcr";
    for (TStreamOriginalFormat format : {sofText, sofBinary}) {
        try {
            control.LoadFromFile(root, form.get(), missing, format);
            FAIL() << "missing file accepted";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), "File Does Not Exist.\nFileName : " + missing);
        }
    }
    EXPECT_EQ(control.LoadFromFile(root, form.get(), missing, 0), nullptr);
    // Garbage of either form gives no component.
    const std::string junk = appRoot.Write("Views/Junk.tcr", "object X: TTestPanel\r\n  Left = \r\n");
    EXPECT_EQ(control.LoadFromFile(root, form.get(), junk, sofText), nullptr);
    EXPECT_EQ(control.LoadFromFile(root, form.get(), junk, sofBinary), nullptr);
    EXPECT_EQ(control.StringToComponent(root, form.get(), ""), nullptr);
}

TEST(StreamForms, TextAndBinaryFormsAgree)
{
    const std::string text = "object Main: TThing\r\n"
                             "  Count = -70000\r\n"
                             "  Big = 5000000000\r\n"
                             "  Ratio = 1.5\r\n"
                             "  Tiny = -0.10000000000000001\r\n"
                             "  Name = 'it''s'#10'ok'\r\n"
                             "  Long = '" +
        std::string(300, 'x') +
        "'\r\n"
        "  Flag = False\r\n"
        "  Style = [fsBold, fsItalic]\r\n"
        "  Empty = []\r\n"
        "  Ref = nil\r\n"
        "  object Inner: TOther\r\n"
        "  end\r\n"
        "end\r\n";
    TStringStream in(text);
    TMemoryStream binary;
    ObjectTextToBinary(&in, &binary);
    binary.SetPosition(0);
    TStringStream out;
    ObjectBinaryToText(&binary, &out);
    EXPECT_EQ(out.DataString(), text);

    // Continued strings, hex numbers and extra blanks read as the class library writes them.
    const TStreamObject o =
        StreamObjectFromText("object A: TB\n Name = 'ab' +\n   'cd' + #65\n N = $FF\n F = 2.5E3\nend");
    EXPECT_EQ(o.Find("Name")->text, "abcdA");
    EXPECT_EQ(o.Find("N")->integer, 255);
    EXPECT_EQ(o.Find("F")->number, 2500.0);
}

TEST(StreamForms, MalformedTextIsAParserError)
{
    const char* bad[] = {
        "object A: TB\n", // no end
        "object A: TB\n X = 'open\nend\n", // unterminated string
        "object A: TB\n X = 12abc\nend\n", // bad number
        "object A: TB\n X = (1 2)\nend\n", // lists are not ours
        "thing A: TB\nend\n", // not an object
        "object A: TB\nend\nobject C: TD\nend", // two roots
    };
    for (const char* text : bad)
        EXPECT_THROW(StreamObjectFromText(text), EParserError) << text;
    TStringStream truncated(std::string("TPF0\x05TB", 7));
    EXPECT_THROW(ReadStreamObject(&truncated), EReadError);
    TStringStream wrongSignature("TPF1");
    EXPECT_THROW(ReadStreamObject(&wrongSignature), EReadError);
}

} // namespace

} // namespace resourcecontrol_test
