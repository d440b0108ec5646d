// The option calculator as a real window under the offscreen platform: the defaults fill the table
// at opening, the rows agree with Black-Scholes from scipy, the refusals move the focus, and the
// inputs persist in Config/StrikeMath.Ini.
#include "modules/strikemath/mdicoptcal.h"

#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "components/forms/formbuilder.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace mdicoptcal_test {

namespace {

// Python with scipy: call and put price, delta, gamma, theta per day, vega and rho per point.
std::vector<double> Scipy(double S, double K, double days, double r, double q, double sigma)
{
    // Percentages arrive here as fractions and days as a count. For 7600, 7800, 15 days, r 0.03, q
    // 0, v 0.30: T = 15/365 = 0.0411, v*sqrt(T) = 0.0608, so d1 is about -0.376 and d2 about
    // -0.437.
    const char* script =
        "import sys\n"
        "from math import exp,log,sqrt\n"
        "from scipy.stats import norm\n"
        "S,K,d,r,q,v=map(float,sys.argv[1:])\n"
        "T=d/365\n"
        "d1=(log(S/K)+(r-q+v*v/2)*T)/(v*sqrt(T)); d2=d1-v*sqrt(T)\n"
        "c=S*exp(-q*T)*norm.cdf(d1)-K*exp(-r*T)*norm.cdf(d2)\n"
        "p=K*exp(-r*T)*norm.cdf(-d2)-S*exp(-q*T)*norm.cdf(-d1)\n"
        "g=exp(-q*T)*norm.pdf(d1)/(S*v*sqrt(T))\n"
        "tc=(-S*exp(-q*T)*norm.pdf(d1)*v/(2*sqrt(T))+q*S*exp(-q*T)*norm.cdf(d1)-r*K*exp(-r*T)*norm.cdf(d2))/365\n"
        "tp=(-S*exp(-q*T)*norm.pdf(d1)*v/(2*sqrt(T))-q*S*exp(-q*T)*norm.cdf(-d1)+r*K*exp(-r*T)*norm.cdf(-d2))/365\n"
        "vg=S*exp(-q*T)*norm.pdf(d1)*sqrt(T)/100\n"
        "rc=K*T*exp(-r*T)*norm.cdf(d2)/100; rp=-K*T*exp(-r*T)*norm.cdf(-d2)/100\n"
        "print(c,p,exp(-q*T)*norm.cdf(d1),exp(-q*T)*(norm.cdf(d1)-1),g,tc,tp,vg,rc,rp)\n";
    // mkstemp writes the unique suffix over the X's, so the name has to be a writable array;
    // simultaneous runs then get scripts of their own.
    char name[] = "/tmp/vantoro_bs_XXXXXX";
    const int fd = mkstemp(name);
    // An empty result is how failure is reported; the caller's check for ten numbers turns it into
    // a failed test.
    if (fd < 0)
        return {};
    const std::string text(script);
    // write may take fewer bytes than asked, so the count is compared and a partial script is not
    // run.
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    close(fd);
    std::vector<double> out;
    if (!ok)
        return out;
    // Debian's python3, which carries python3-scipy (scripts/install-deps.sh).
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    char command[512];
    // The arguments go in the order the script unpacks them. 17 significant digits carry a double
    // through text unchanged, so Python computes from exactly the same inputs.
    std::snprintf(command, sizeof command, "%s %s %.17g %.17g %.17g %.17g %.17g %.17g", python, name, S, K, days, r, q,
                  sigma);
    if (FILE* pipe = popen(command, "r")) {
        double v;
        // Reading stops at the end of the output or at the first word that is no number, so a
        // Python error gives fewer than ten values rather than wrong ones.
        while (std::fscanf(pipe, "%lf", &v) == 1)
            out.push_back(v);
        pclose(pipe);
    }
    unlink(name);
    return out;
}

// Column 1 is the call and column 2 the put; row 0 holds the headings. strtod gives 0 for an empty
// or non-numeric cell, so such a cell fails only where the reference lies further from 0 than the
// tolerance.
double Cell(TMDICOptCal* form, int col, int row)
{
    return std::strtod(form->StringGrid1->Cells(col, row).c_str(), nullptr);
}

class StrikeMathFixture : public ::testing::Test {
protected:
    TMDICOptCal* Open()
    {
        // The form has no owner, so each test frees what it opened; that Free is also what saves
        // the inputs.
        auto* form = CreateForm<TMDICOptCal>(nullptr);
        form->Show();
        return form;
    }
    plat::test::TempAppRoot root_;
    plat::test::MessageBoxRecorder boxes_{IDOK};
};

} // namespace

using StrikeMathWindow = StrikeMathFixture;

TEST_F(StrikeMathWindow, TheDefaultsFillTheTableAtOpening)
{
    TMDICOptCal* form = Open();
    EXPECT_EQ("選擇權計算", form->Caption());
    // The values as a trader writes them, without the leading zeros of a fixed picture.
    const std::vector<std::string> shown = {form->EditQuote->Text(), form->EditStrike->Text(), form->EditIv->Text(),
                                            form->EditRate->Text(),  form->EditCRate->Text(),  form->EditDays->Text(),
                                            form->EditPrem->Text()};
    EXPECT_EQ((std::vector<std::string>{"7600.00", "7800.00", "30.00", "3.00", "0.00", "15", "0.00"}), shown);
    EXPECT_EQ("買權", form->StringGrid1->Cells(1, 0));
    EXPECT_EQ("Rho", form->StringGrid1->Cells(0, 6));
    EXPECT_FALSE(form->StringGrid1->Cells(1, 1).empty());
    // A call less a put at the same strike is worth S*exp(-qT) - K*exp(-rT), which is linear in S
    // and holds no volatility. The second derivative in S and the derivative in volatility are
    // therefore the same for both.
    EXPECT_EQ(form->StringGrid1->Cells(1, 3), form->StringGrid1->Cells(2, 3)) << "gamma in both columns";
    EXPECT_EQ(form->StringGrid1->Cells(1, 5), form->StringGrid1->Cells(2, 5)) << "vega in both columns";
    EXPECT_EQ("", form->EditIIV->Text()) << "the premium is 0";
    EXPECT_TRUE(formbuilder::UnboundHandlers(form).empty());
    EXPECT_TRUE(boxes_.Shown().empty());
    // Beside the test programs: build/tests/strikemath-form.png.
    const char* libs = std::getenv("VANTORO_TEST_LIBS");
    // The picture goes beside the libraries' folder: /b/tests/libs gives
    // /b/tests/strikemath-form.png. Without the variable, the parent of "libs" is empty and the
    // picture lands in the current folder.
    const std::filesystem::path shot =
        std::filesystem::path(libs ? libs : "libs").parent_path() / "strikemath-form.png";
    EXPECT_TRUE(form->grab().save(QString::fromStdString(shot.string())));
    form->Free();
}

TEST_F(StrikeMathWindow, RowsAgreeWithBlackScholes)
{
    struct Case {
        const char *quote, *strike, *iv, *rate, *crate, *days;
    };
    // Inputs carry leading zeros on purpose: "015" has to be read as decimal 15, just as atof
    // reads it for the reference.
    const Case cases[] = {
        {"07600.00", "07800.00", "30.00", "03.00", "00.00", "015"}, // the defaults
        {"07600.00", "07800.00", "30.00", "03.00", "02.50", "015"}, // q != 0
        {"09000.00", "07000.00", "20.00", "01.50", "00.00", "060"}, // deep in the money
        {"05000.00", "07000.00", "25.00", "01.50", "00.00", "060"}, // deep out of the money
        {"07600.00", "07600.00", "30.00", "03.00", "00.00", "001"}, // one day
        {"07600.00", "07600.00", "30.00", "03.00", "01.00", "365"}, // a year
    };
    TMDICOptCal* form = Open();
    // One form serves every case, so each sets all six inputs and inherits none from the case
    // before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.strike) + " " + c.days + " q " + c.crate);
        form->EditQuote->SetText(c.quote);
        form->EditStrike->SetText(c.strike);
        form->EditIv->SetText(c.iv);
        form->EditRate->SetText(c.rate);
        form->EditCRate->SetText(c.crate);
        form->EditDays->SetText(c.days);
        form->Button1->click();
        const std::vector<double> ref = Scipy(std::atof(c.quote), std::atof(c.strike), std::atof(c.days),
                                              std::atof(c.rate) / 100, std::atof(c.crate) / 100, std::atof(c.iv) / 100);
        // Has to stop the test, since the lines below index ref up to 9.
        ASSERT_EQ(10u, ref.size()) << "python3 with scipy";
        // Each cell is rounded to its format; the normal distribution's polynomial is good to 1e-7.
        EXPECT_NEAR(ref[0], Cell(form, 1, 1), 0.006);
        EXPECT_NEAR(ref[1], Cell(form, 2, 1), 0.006);
        EXPECT_NEAR(ref[2], Cell(form, 1, 2), 2e-6);
        EXPECT_NEAR(ref[3], Cell(form, 2, 2), 2e-6);
        // Gamma and vega have one reference value each and are compared in the call column only;
        // the opening test compares the two columns with each other.
        EXPECT_NEAR(ref[4], Cell(form, 1, 3), 2e-6);
        EXPECT_NEAR(ref[5], Cell(form, 1, 4), 0.0006);
        EXPECT_NEAR(ref[6], Cell(form, 2, 4), 0.0006);
        EXPECT_NEAR(ref[7], Cell(form, 1, 5), 0.0006);
        EXPECT_NEAR(ref[8], Cell(form, 1, 6), 0.006);
        EXPECT_NEAR(ref[9], Cell(form, 2, 6), 0.006);

        // The premium just computed gives back the volatility typed.
        char premium[32];
        // Pads with zeros to seven characters and rounds to hundredths, so 83.456 is typed as
        // "0083.46".
        std::snprintf(premium, sizeof premium, "%07.2f", ref[0]);
        form->EditPrem->SetText(premium);
        // ref[0] is the call's price; solving it as a put would give another volatility.
        form->RButtonCall->SetChecked(true);
        form->Button2->click();
        // Rounding moves the premium by up to 0.005, which moves the volatility by that amount
        // divided by vega. Very small premiums come with a small vega, so they are solved but not
        // compared; 5000 against 7000 is such a case.
        if (ref[0] >= 0.5) {
            EXPECT_NEAR(std::atof(c.iv), std::atof(form->EditIIV->Text().c_str()), 0.2);
        }
    }
    // The quote is still 7600 from the last case. A call is never worth more than its underlying,
    // so 9999.99 is out of reach whatever the strike.
    form->EditPrem->SetText("9999.99");
    form->EditStrike->SetText("07800.00");
    form->Button2->click();
    EXPECT_EQ("NA", form->EditIIV->Text()) << "a premium no volatility reaches";
    form->Free();
}

TEST_F(StrikeMathWindow, ZeroDaysOrVolatilityRefuseAndMoveTheFocus)
{
    TMDICOptCal* form = Open();
    form->activateWindow();
    const std::string price = form->StringGrid1->Cells(1, 1);
    form->EditDays->SetText("000");
    form->Button1->click();
    ASSERT_EQ(1u, boxes_.Shown().size());
    EXPECT_EQ("存續期間 不得為 0", boxes_.Shown()[0].text);
    EXPECT_EQ(price, form->StringGrid1->Cells(1, 1)) << "the grid keeps its values";
    // hasFocus needs an active window, which the platform may not grant; the form's own
    // focusWidget remembers the child last given the focus either way.
    EXPECT_TRUE(form->EditDays->hasFocus() || QApplication::focusWidget() == form->EditDays ||
                form->focusWidget() == form->EditDays);

    // Days are valid again and the premium is not 0, which leaves the volatility as the only
    // reason to refuse.
    form->EditDays->SetText("015");
    form->EditIv->SetText("00.00");
    form->EditPrem->SetText("0100.00");
    form->Button2->click();
    // The recorder is not cleared in between, so the second refusal is entry 1.
    ASSERT_EQ(2u, boxes_.Shown().size());
    EXPECT_EQ("歷史波動率 不得為 0", boxes_.Shown()[1].text) << "the implied volatility refuses too";
    EXPECT_EQ(form->EditIv, form->focusWidget());
    form->Free();
}

// A number left half typed is no number: the conversion error is shown, the calculation stops and
// the focus goes to the edit.
TEST_F(StrikeMathWindow, AHalfTypedNumberRaisesTheConversionError)
{
    TMDICOptCal* form = Open();
    form->activateWindow();
    const std::string price = form->StringGrid1->Cells(1, 1);
    struct Case {
        // Pointers to members let the table name edits and buttons without a form; they are
        // applied to the open one in the loop.
        TEdit* TMDICOptCal::*edit;
        const char* typed;
        TBitBtn* TMDICOptCal::*button;
        const char* box; // nullptr: computed
    };
    const Case cases[] = {
        {&TMDICOptCal::EditQuote, "", &TMDICOptCal::Button1, "「」不是正確的數值"},
        {&TMDICOptCal::EditStrike, ".", &TMDICOptCal::Button1, "「.」不是正確的數值"},
        {&TMDICOptCal::EditRate, "", &TMDICOptCal::Button1, "「」不是正確的數值"},
        {&TMDICOptCal::EditPrem, ".", &TMDICOptCal::Button2, "「.」不是正確的數值"},
        {&TMDICOptCal::EditQuote, "7600.", &TMDICOptCal::Button1, nullptr},
        {&TMDICOptCal::EditQuote, "7600.00", &TMDICOptCal::Button1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        boxes_.Clear();
        TEdit* edit = form->*c.edit;
        const std::string before = edit->Text();
        edit->SetText(c.typed);
        (form->*c.button)->click();
        // "7600." and "7600.00" both mean the default quote, so the recomputed price has to match
        // the text shown at opening. These rows come last and may leave their text in place.
        if (!c.box) {
            EXPECT_TRUE(boxes_.Shown().empty()) << boxes_.Last().text;
            EXPECT_EQ(price, form->StringGrid1->Cells(1, 1)) << "7600 again";
            continue;
        }
        ASSERT_EQ(1u, boxes_.Shown().size());
        EXPECT_EQ(c.box, boxes_.Shown()[0].text);
        EXPECT_EQ("選擇權計算", boxes_.Shown()[0].caption);
        EXPECT_EQ(price, form->StringGrid1->Cells(1, 1)) << "nothing computed from it";
        EXPECT_EQ(edit, form->focusWidget());
        // Without this the next row would start with two bad edits, and the box could be about the
        // wrong one.
        edit->SetText(before);
    }
    form->Free();
}

TEST_F(StrikeMathWindow, InputsPersistInTheConfigFolder)
{
    TMDICOptCal* form = Open();
    form->EditStrike->SetText("8000.00");
    form->RButtonPut->SetChecked(true);
    // The file is read right after this, so the inputs have to be on disk by the time Free
    // returns.
    form->Free();
    const std::string text = root_.Read("Config/StrikeMath.Ini");
    EXPECT_NE(std::string::npos, text.find("Strike=8000.00"));
    EXPECT_NE(std::string::npos, text.find("RButton Put=1"));
    // Another current folder reads the same file.
    const std::string here = std::filesystem::current_path().string();
    // A path relative to the current folder would now look under /Config and miss the saved
    // strike.
    std::filesystem::current_path("/");
    form = Open();
    // The current folder belongs to the whole process, so it is put back before anything else
    // resolves a relative path.
    std::filesystem::current_path(here);
    EXPECT_EQ("8000.00", form->EditStrike->Text());
    EXPECT_TRUE(form->RButtonPut->Checked());
    form->Free();

    // A file an earlier version wrote keeps its values and loses the picture's zeros; typing
    // takes digits up to the field's width only.
    root_.Write("Config/StrikeMath.Ini", "[Data]\nQuote=07600.00\nDays=015\nRate=03.50\n");
    form = Open();
    EXPECT_EQ("7600.00", form->EditQuote->Text());
    EXPECT_EQ("15", form->EditDays->Text());
    EXPECT_EQ("3.50", form->EditRate->Text());
    // The field holds "15"; typing without clearing it would add to those digits.
    form->EditDays->clear();
    // Key events pass through the edit's own input limits: three digits fit, then 4 is one too
    // many and x is no digit.
    QTest::keyClicks(form->EditDays, "1234x");
    EXPECT_EQ("123", form->EditDays->Text());
    form->Free();
}

} // namespace mdicoptcal_test
