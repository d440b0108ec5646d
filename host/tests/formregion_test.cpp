// The region components and the outside shapes on real forms (offscreen): the window's mask
// follows the script through resizes and shape changes, the hook chain keeps its order through
// TFRManager's brackets, and the shapes' chain and renames reach every script.
#include "host/tests/shapeskit.h"

#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "testsupport/testkit.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace formregion_test {

using plat::test::MessageBoxRecorder;
using plat::test::PumpUntil;
using shapestest::MakeShapeForm;

namespace {

constexpr UINT kProbeMessage = WM_USER + 77;

// Records what reaches it through the form's hook chain and its activations.
class HookProbe : public THandlingControl {
public:
    HookProbe(TComponent* owner, std::string name, std::vector<std::string>& log)
        : THandlingControl(owner, nullptr, "HookProbe"), name_(std::move(name)), log_(log)
    {
    }
    void HookWndProc(TMessage& m) override
    {
        if (m.Msg == kProbeMessage)
            log_.push_back(name_);
        CallDefault(m);
    }
    void Activate() override
    {
        log_.push_back("+" + name_);
        THandlingControl::Activate();
    }
    void Deactivate() override
    {
        log_.push_back("-" + name_);
        THandlingControl::Deactivate();
    }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class FormRegion : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = MakeShapeForm();
        previousHandler = Application->OnException;
        Application->OnException = [this](TComponent*, const std::exception& e) { errors.push_back(e.what()); };
    }
    void TearDown() override
    {
        Application->OnException = previousHandler;
        delete form.data();
    }

    // Resizes the form as the desktop would and waits for the message to reach the hooks.
    void ResizeTo(int width, int height)
    {
        form->resize(width, height);
        ASSERT_TRUE(PumpUntil([&] { return form->size() == QSize(width, height); }));
        plat::test::PumpEvents();
    }

    QPointer<TForm> form;
    MessageBoxRecorder boxes{IDOK};
    std::vector<std::string> errors;
    std::function<void(TComponent*, const std::exception&)> previousHandler;
};

QImage Filled(int w, int h, QColor color)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

TEST_F(FormRegion, FormRegionShapesTheWindowAndFollowsItsSize)
{
    auto* region = new TFormRegion(form);
    region->SetRegion("R0,0,W,H\r\nD\r\n{\r\nE10,10,40,40\r\nE60,10,90,40\r\n}");
    const QRegion holes = EllipseRegion(QRect(10, 10, 30, 30)).united(EllipseRegion(QRect(60, 10, 30, 30)));
    EXPECT_EQ(form->mask(), QRegion(0, 0, 200, 100).subtracted(holes));

    // A resize of the window rebuilds the region with the new size.
    region->SetRegion("R0,0,W/2,H");
    EXPECT_EQ(form->mask(), QRegion(0, 0, 100, 100));
    ResizeTo(300, 120);
    EXPECT_EQ(form->mask(), QRegion(0, 0, 150, 120));

    // A handler of the size change rewrites the script for good.
    region->OnSizeChanged = [](TComponent*, std::string& script) { script = "R0,0,W,H/2"; };
    ResizeTo(240, 80);
    EXPECT_EQ(region->Region(), "R0,0,W,H/2");
    EXPECT_EQ(form->mask(), QRegion(0, 0, 240, 40));
    region->OnSizeChanged = nullptr;

    // A script error leaves no region, and the window keeps the shape it had.
    EXPECT_THROW(region->SetRegion("R0,0,10,10\r\nE0,0,5,5\r\nR1,2"), ECannotTranslate);
    EXPECT_FALSE(region->RegionData());
    EXPECT_EQ(form->mask(), QRegion(0, 0, 240, 40));
    // During a resize the error goes to the application's handler.
    ResizeTo(250, 90);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), "Invalid number of parameters in line 3");
}

TEST_F(FormRegion, FormRegionIsOnePerFormAndOwnedByAForm)
{
    auto* first = new TFormRegion(form);
    try {
        new TFormRegion(form);
        ADD_FAILURE() << "a second TFormRegion was made";
    } catch (const EDuplicateComponent& e) {
        EXPECT_EQ(e.Message(), "Only one TFormRegion component on a form is allowed");
    }
    EXPECT_EQ(form->ComponentCount(), 1);
    TComponent notAForm;
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { new TFormRegion(&notAForm); }, "The owner of TFormRegion component must be the TForm descendant"},
        {[&] { new TFRManager(&notAForm); }, "The owner of TFRManager component must be the TForm descendant"},
        {[&] { new TPictExtRgn(&notAForm); }, "The owner of TPictExtRgn component must be the TForm descendant"},
        {[&] { new TTextExtRgn(nullptr); }, "The owner of TTextExtRgn component must be the TForm descendant"},
    };
    for (const auto& [make, message] : cases) {
        try {
            make();
            ADD_FAILURE() << message;
        } catch (const EOwnerMustBeForm& e) {
            EXPECT_EQ(e.Message(), message);
        }
    }
    EXPECT_EQ(notAForm.ComponentCount(), 0);
    new TFRManager(form);
    EXPECT_THROW(new TFRManager(form), EDuplicateComponent);
    first->Free();
}

TEST_F(FormRegion, ClientDragTurnsClientHitsIntoCaptionHits)
{
    auto* region = new TFormRegion(form);
    region->SetRegion("R0,0,W,H");
    const QPoint inside = form->mapToGlobal(QPoint(50, 50));
    const LPARAM at = PointToLParam(inside.x(), inside.y());
    EXPECT_EQ(form->Perform(WM_NCHITTEST, 0, at), kHitClient);
    region->SetClientDrag(true);
    EXPECT_EQ(form->Perform(WM_NCHITTEST, 0, at), kHitCaption);
    // Outside the window the answer is not changed.
    const QPoint outside = form->mapToGlobal(QPoint(-20, -20));
    EXPECT_EQ(form->Perform(WM_NCHITTEST, 0, PointToLParam(outside.x(), outside.y())), kHitNowhere);
}

TEST_F(FormRegion, AMissingShapeIsReportedOncePerEvaluation)
{
    auto* region = new TFormRegion(form);
    int during = -1;
    MessageBoxRecorder recorder([&](const plat::MessageBoxInfo&) {
        // A resize under the open box evaluates again without a second box.
        form->Perform(WM_SIZE, SIZE_RESTORED, 0);
        during = static_cast<int>(form->mask().rectCount());
        return IDOK;
    });
    region->SetRegion("R0,0,W,H\r\nTLT0,0,Ghost\r\nTLT5,5,ghost");
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Last().text, "External region GHOST not found");
    EXPECT_EQ(form->mask(), QRegion(0, 0, 200, 100));
    EXPECT_EQ(during, 1);
    // The next evaluation reports again.
    form->Perform(WM_SIZE, SIZE_RESTORED, 0);
    EXPECT_EQ(recorder.Count(), 2); // and none for the resize under its box
}

TEST_F(FormRegion, FRManagerRehooksInOrderAroundStayOnTop)
{
    std::vector<std::string> log;
    auto* region = new TFormRegion(form);
    region->SetRegion("R0,0,W,H/2");
    new HookProbe(form, "A", log);
    new HookProbe(form, "B", log);
    auto* manager = new TFRManager(form);

    form->Perform(kProbeMessage);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));

    for (bool on : {true, true, false}) {
        log.clear();
        form->setMask(QRegion());
        manager->StayOnTop(on);
        EXPECT_EQ(log, (std::vector<std::string>{"-B", "-A", "+A", "+B"})) << on;
        EXPECT_EQ(form->windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
        // Rebuilt and applied again.
        EXPECT_EQ(form->mask(), QRegion(0, 0, 200, 50));
        log.clear();
        form->Perform(kProbeMessage);
        EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
    }

    // Nested brackets: only the outermost pair acts.
    manager->Deactivate();
    manager->Deactivate();
    manager->Activate();
    EXPECT_FALSE(region->Hooked());
    log.clear();
    form->Perform(kProbeMessage);
    EXPECT_TRUE(log.empty());
    manager->Activate();
    EXPECT_TRUE(region->Hooked());
    log.clear();
    form->Perform(kProbeMessage);
    EXPECT_EQ(log, (std::vector<std::string>{"B", "A"}));
    // An Activate without a Deactivate does nothing.
    manager->Activate();
    EXPECT_EQ(manager->Depth(), 0);
}

TEST_F(FormRegion, PictureShapesAreTheRunsOfTheirPixels)
{
    auto* pict = new TPictExtRgn(form);
    pict->SetTransColor(clBlue);
    // A picture all of the transparent colour gives nothing; inverted, the whole square.
    pict->SetGlyph(Filled(10, 10, Qt::blue));
    ASSERT_TRUE(pict->GetRgn());
    EXPECT_TRUE(pict->GetRgn()->isEmpty());
    pict->SetInverted(true);
    EXPECT_EQ(pict->GetRgn(), QRegion(0, 0, 10, 10));
    pict->SetInverted(false);

    // Alternating pixels: one one-pixel run each.
    QImage stripes = Filled(9, 1, Qt::blue);
    for (int x = 0; x < 9; x += 2)
        stripes.setPixelColor(x, 0, Qt::red);
    pict->SetGlyph(stripes);
    const auto runs = pict->GetRgn();
    ASSERT_TRUE(runs);
    EXPECT_EQ(runs->rectCount(), 5);
    for (const QRect& r : *runs)
        EXPECT_EQ(r.size(), QSize(1, 1));

    // The transparent colour is olive until set.
    auto* other = new TPictExtRgn(form);
    EXPECT_EQ(other->TransColor(), clOlive);
    other->Free();

    // With OwnRegion the region is kept and copied; without, made anew each time.
    EXPECT_EQ(pict->GetRgn(), pict->GetRgn());
    pict->SetOwnRegion(false);
    EXPECT_EQ(pict->GetRgn(), runs);
    // An empty picture gives no region at all.
    pict->SetGlyph(QImage());
    EXPECT_FALSE(pict->GetRgn());
}

TEST_F(FormRegion, SourceAlignmentPlacesThePictureEdge)
{
    auto* region = new TFormRegion(form);
    auto* pict = new TPictExtRgn(form);
    pict->SetName("Pic");
    pict->SetTransColor(clBlue);
    QImage image = Filled(20, 10, Qt::blue);
    for (int x = 5; x < 20; ++x)
        for (int y = 0; y < 10; ++y)
            image.setPixelColor(x, y, Qt::red);
    pict->SetGlyph(image);
    region->SetRegion("TLT0,0,Pic");
    EXPECT_EQ(form->mask(), QRegion(0, 0, 15, 10));
    // The picture's left edge, not its first opaque column, goes to x = 0; at once.
    pict->SetHorAlign(raSource);
    EXPECT_EQ(form->mask(), QRegion(5, 0, 15, 10));
    EXPECT_EQ(pict->RgnSize(), QPoint(20, -1));
}

TEST_F(FormRegion, TheCartoonFormTakesItsPictureShape)
{
    delete form.data();
    const QImage picture = shapestest::CartoonPicture(100);
    auto* cartoon = new shapestest::CartoonForm(picture, 150, 130);
    form = cartoon;
    cartoon->Show();
    ASSERT_TRUE(PumpUntil([&] { return !cartoon->mask().isEmpty(); }));
    const QRect box = cartoon->mask().boundingRect();
    EXPECT_EQ(box.right(), 149);
    EXPECT_EQ(box.bottom(), 129);
    // Blue is outside the shape: the picture's corner is not part of the window, its face is.
    const QPoint origin = box.topLeft() - cartoon->Cartoon->GetRgn()->boundingRect().topLeft();
    EXPECT_FALSE(cartoon->mask().contains(origin));
    EXPECT_TRUE(cartoon->mask().contains(origin + QPoint(50, 52)));

    // Changing the transparent colour reshapes the form at once.
    const QRegion before = cartoon->mask();
    cartoon->Cartoon->SetTransColor(clRed);
    EXPECT_NE(cartoon->mask(), before);
    EXPECT_EQ(cartoon->mask().boundingRect().size(), QSize(100, 100)); // the blue ground is shape now
    cartoon->Cartoon->SetTransColor(clBlue);
    EXPECT_EQ(cartoon->mask(), before);
}

TEST_F(FormRegion, ShapeRenamesReachEveryScript)
{
    auto* region = new TFormRegion(form);
    auto* pict = new TPictExtRgn(form);
    pict->SetName("PIC");
    pict->SetTransColor(clBlue);
    pict->SetGlyph(Filled(10, 10, Qt::red));
    region->SetRegion("TLT0,0,PIC\r\nTLT20,20,pic");
    pict->SetName("PICTURE");
    EXPECT_EQ(region->Region(), "TLT0,0,PICTURE\r\nTLT20,20,PICTURE");
    EXPECT_EQ(form->mask(), QRegion(0, 0, 10, 10).united(QRegion(20, 20, 10, 10)));
    EXPECT_TRUE(pict->PreviousName().empty());

    // The test is by substring: E1 renamed X turns an ellipse line into an operation line.
    pict->SetName("E1");
    region->SetRegion("E10,10,20,20\r\nTLT0,0,E1");
    pict->SetName("X");
    EXPECT_EQ(region->Region(), "X0,10,20,20\r\nTLT0,0,X");
}

TEST_F(FormRegion, RemovingTheChainHeadKeepsTheOthersFound)
{
    auto* first = new TPictExtRgn(form);
    first->SetName("First");
    auto* region = new TFormRegion(form);
    auto* second = new TTextExtRgn(form);
    second->SetName("Second");
    auto* third = new TPictExtRgn(form);
    third->SetName("Third");
    third->SetTransColor(clBlue);
    third->SetGlyph(Filled(4, 4, Qt::red));
    // A region component placed after the head learned the head from it.
    EXPECT_EQ(region->FirstExternalRegion(), first);
    EXPECT_EQ(first->Next(), second);
    EXPECT_EQ(second->Next(), third);
    EXPECT_TRUE(first->IsHead());
    EXPECT_FALSE(third->IsHead());

    first->Free();
    EXPECT_EQ(region->FirstExternalRegion(), second);
    EXPECT_TRUE(second->IsHead());
    region->SetRegion("TLT1,1,Third");
    EXPECT_EQ(form->mask(), QRegion(1, 1, 4, 4));
    // Removing one in the middle keeps the chain whole.
    second->Free();
    EXPECT_EQ(region->FirstExternalRegion(), third);
    EXPECT_TRUE(third->IsHead());
    boxes.Clear();
    region->SetRegion("TLT2,2,THIRD");
    EXPECT_EQ(form->mask(), QRegion(2, 2, 4, 4));
    EXPECT_EQ(boxes.Count(), 0);
}

TEST_F(FormRegion, TextShapesAreTheOutlineOfTheirText)
{
    auto* text = new TTextExtRgn(form);
    EXPECT_FALSE(text->GetRgn());
    QFont font("DejaVu Sans");
    font.setPixelSize(40);
    font.setBold(true);
    text->SetFont(font);
    text->SetText("HI");
    const auto flat = text->GetRgn();
    ASSERT_TRUE(flat && !flat->isEmpty());
    const QRect box = flat->boundingRect();
    EXPECT_GE(box.left(), 0);
    EXPECT_GE(box.top(), 0);
    EXPECT_GT(box.width(), box.height() / 2);
    // Turned a quarter counter-clockwise, the text runs upwards from its corner.
    text->SetAngle(900);
    const auto turned = text->GetRgn();
    ASSERT_TRUE(turned);
    EXPECT_LE(turned->boundingRect().bottom(), 1);
    EXPECT_NEAR(turned->boundingRect().height(), box.width(), 2);
    EXPECT_NEAR(turned->boundingRect().width(), box.height(), 2);
    // Opaque, the text's cell is the shape and the letters are holes in it.
    text->SetAngle(0);
    text->SetTransparent(false);
    const auto cell = text->GetRgn();
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->contains(QPoint(1, 1)));
    const QPoint inLetter = flat->begin()->center();
    EXPECT_FALSE(cell->contains(inLetter));
}

} // namespace

} // namespace formregion_test
