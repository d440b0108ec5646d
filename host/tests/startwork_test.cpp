// The start's pictures decoded on its worker: the same icon sizes and logo as Qt reads from the
// files itself, any other path read on the spot, a missing file none.
#include "host/controller/startwork.h"

#include <QtGui/QIcon>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <vector>

namespace startwork_test {

namespace {

void Put16(std::string& out, std::uint16_t v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// An icon file of 32-bit images of the given sides, each one colour.
std::string IconFile(const std::vector<int>& sides)
{
    std::vector<std::string> images;
    for (int side : sides) {
        std::string dib;
        Put32(dib, 40);
        Put32(dib, static_cast<std::uint32_t>(side));
        Put32(dib, static_cast<std::uint32_t>(side * 2)); // the colour rows and the mask's
        Put16(dib, 1);
        Put16(dib, 32);
        for (int i = 0; i < 6; ++i)
            Put32(dib, 0);
        for (int i = 0; i < side * side; ++i)
            Put32(dib, 0xFF2060A0u + static_cast<std::uint32_t>(side));
        const int maskRow = ((side + 31) / 32) * 4;
        dib.append(static_cast<std::size_t>(maskRow * side), '\0');
        images.push_back(dib);
    }
    std::string out;
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(sides.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sides.size());
    for (std::size_t i = 0; i < sides.size(); ++i) {
        out += static_cast<char>(sides[i] & 0xFF);
        out += static_cast<char>(sides[i] & 0xFF);
        out += '\0';
        out += '\0';
        Put16(out, 1);
        Put16(out, 32);
        Put32(out, static_cast<std::uint32_t>(images[i].size()));
        Put32(out, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const std::string& image : images)
        out += image;
    return out;
}

std::vector<QSize> Sizes(const std::vector<QImage>& images)
{
    std::vector<QSize> sizes;
    for (const QImage& image : images)
        sizes.push_back(image.size());
    return sizes;
}

} // namespace

TEST(StartWork, DecodedBesideTheStartAsQtReadsTheFiles)
{
    char pattern[] = "/tmp/startimages-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    const std::string icon = folder + "/Host.ico", other = folder + "/Other.ico", logo = folder + "/Logo.png";
    std::ofstream(icon, std::ios::binary) << IconFile({16, 32, 16});
    std::ofstream(other, std::ios::binary) << IconFile({48});
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(10, 120, 200));
    ASSERT_TRUE(picture.save(QString::fromStdString(logo)));

    std::vector<QImage> iconImages, otherImages, missing;
    bool lastRan = false;
    QImage logoImage;
    {
        std::promise<void> last;
        TStartWork images(icon, logo, [&](std::stop_token) { last.set_value(); });
        EXPECT_EQ(TStartWork::Current(), &images);
        iconImages = images.IconImages(icon);
        otherImages = images.IconImages(other); // not the decoded one: read here
        logoImage = images.Logo(logo);
        missing = images.IconImages(folder + "/None.ico");
        // The caller's step comes after the pictures, and only once the start asks for it.
        std::future<void> ran = last.get_future();
        EXPECT_EQ(ran.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
        images.StartLast();
        lastRan = ran.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    }
    EXPECT_EQ(TStartWork::Current(), nullptr);
    EXPECT_TRUE(lastRan);
    // A start that ends before its first window never runs the last step.
    {
        std::atomic<bool> ran{false};
        TStartWork early(icon, logo, [&](std::stop_token) { ran = true; });
        (void)early.Logo(logo); // the worker is past the pictures
        early.Finish();
        EXPECT_FALSE(ran);
    }

    // One image a size, as an icon made from the file keeps them.
    const QList<QSize> qtSizes = QIcon(QString::fromStdString(icon)).availableSizes();
    EXPECT_EQ(Sizes(iconImages), std::vector<QSize>(qtSizes.begin(), qtSizes.end()));
    EXPECT_EQ(Sizes(iconImages), (std::vector<QSize>{QSize(16, 16), QSize(32, 32)}));
    EXPECT_EQ(Sizes(otherImages), (std::vector<QSize>{QSize(48, 48)}));
    EXPECT_EQ(logoImage.convertToFormat(QImage::Format_RGB32), picture);
    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(TStartWork::ReadOne(folder + "/None.png").isNull());
    std::filesystem::remove_all(folder);
}

} // namespace startwork_test
