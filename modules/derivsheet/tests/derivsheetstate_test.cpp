// The saved state's record: encoding and decoding field by field, byte for byte against Python's
// struct, and the bounded reads of a record from a view file.
#include "modules/derivsheet/derivsheetstate.h"

#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace derivsheetstate_test {

namespace {

TEST(DerivSheetState, EncodesFieldsAsPythonStructReadsThem)
{
    TDerivSheetState state;
    state.Tag = kDerivSheetTag;
    state.Indexes = {2, 1, 0, 4};
    state.Texts = {"2330 TSMC", "030101", "10", "500"};
    state.OverlayMode = 1;
    const std::string bytes = EncodeDerivSheetState(state);
    ASSERT_EQ(bytes.size(), 180u);
    std::string hex;
    for (unsigned char c : bytes) {
        char two[3];
        std::snprintf(two, sizeof two, "%02x", c);
        hex += two;
    }
    const std::vector<std::string> python =
        plat::test::RunPythonScript("",
                                    "import struct,sys\nb=bytes.fromhex(sys.argv[1])\n"
                                    "f=struct.unpack('<32s4s4s4s4s32s32s32s32s4s',b)\n"
                                    "for x in f: print(x.split(b'\\0')[0].decode())\n",
                                    {hex});
    EXPECT_EQ(
        python,
        (std::vector<std::string>{"TDerivSheetForm", "2", "1", "0", "4", "2330 TSMC", "030101", "10", "500", "1"}));
    TDerivSheetState back;
    const TDerivSheetDecode read = DecodeDerivSheetState(bytes, back);
    EXPECT_TRUE(read.TagMatches);
    EXPECT_EQ(read.IndexesRead, 4);
    EXPECT_TRUE(read.TextsRead);
    EXPECT_TRUE(read.OverlayRead);
    EXPECT_EQ(EncodeDerivSheetState(back), bytes);
}

TEST(DerivSheetState, ReadsOnlyInsideFields)
{
    TDerivSheetState state;
    state.Tag = kDerivSheetTag;
    state.Texts = {std::string(40, 'A'), "", "", ""};
    std::string bytes = EncodeDerivSheetState(state);
    // A text is cut to 31 bytes and keeps its zero.
    EXPECT_EQ(bytes[48 + 31], '\0');
    // A field without its zero reads only its own width.
    for (int i = 48; i < 80; ++i)
        bytes[static_cast<std::size_t>(i)] = 'B';
    TDerivSheetState back;
    ASSERT_TRUE(DecodeDerivSheetState(bytes, back).TextsRead);
    EXPECT_EQ(back.Texts[0], std::string(32, 'B'));

    // The load stops at the first index that is no number; what came before stays.
    struct Case {
        const char* field;
        bool number;
        int value;
    };
    const Case cases[] = {
        {"12", true, 12},   {"-1", true, -1},   {"", false, 0},    {"1a", false, 0}, {"-", false, 0},
        {"999", true, 999}, {"1234", false, 0}, {"-233", false, 0}}; // a field without its zero writes back as "-23"
    for (const Case& c : cases) {
        char field[4] = {};
        std::memcpy(field, c.field, std::min<std::size_t>(std::strlen(c.field), 4));
        int value = 0;
        EXPECT_EQ(StateFieldNumber(field, 4, value), c.number) << c.field;
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.field;
        }
    }
    bytes = EncodeDerivSheetState(state);
    bytes[36] = 'x';
    const TDerivSheetDecode read = DecodeDerivSheetState(bytes, back);
    EXPECT_EQ(read.IndexesRead, 1);
    EXPECT_FALSE(read.TextsRead);
    // Another tag, or a short record, reads nothing more.
    EXPECT_FALSE(DecodeDerivSheetState("TOther" + std::string(174, '\0'), back).TagMatches);
    EXPECT_EQ(DecodeDerivSheetState(bytes.substr(0, 40), back).IndexesRead, 1);
    // A last field that is no number gives overlay mode 0.
    bytes = EncodeDerivSheetState(state);
    bytes[176] = 'z';
    EXPECT_FALSE(DecodeDerivSheetState(bytes, back).OverlayRead);
    EXPECT_EQ(back.OverlayMode, 0);
}

} // namespace

} // namespace derivsheetstate_test
