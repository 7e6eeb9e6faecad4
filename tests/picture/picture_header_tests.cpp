// Checks the header of the calculator's face picture byte by byte, so that a
// regenerated picture the window cannot lay its controls on (wrong size) or that
// some decoders reject (progressive, odd subsampling) is caught.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Segment {
    std::uint8_t marker;
    std::string payload; // the bytes after the two-byte length
};

std::string MarkerName(std::uint8_t marker)
{
    std::ostringstream name;
    name << "0xFF" << std::hex << std::uppercase << std::setw(2) << std::setfill('0')
         << unsigned{marker};
    return name.str();
}

unsigned Byte(const std::string &bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes.at(at));
}

unsigned BigEndian16(const std::string &bytes, std::size_t at)
{
    return Byte(bytes, at) << 8 | Byte(bytes, at + 1);
}

// Every marker from C0 to CF starts a frame except DHT (C4), JPG (C8) and DAC (CC).
bool IsStartOfFrame(std::uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

class PictureHeader : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ifstream in(PICTURE_PATH, std::ios::binary);
        ASSERT_TRUE(in) << "cannot open " << PICTURE_PATH;
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_GE(bytes.size(), 4u) << "the picture is too short to be a JPEG";
        ASSERT_EQ(BigEndian16(bytes, 0), 0xFFD8u) << "the picture does not begin with SOI";
        ASSERT_EQ(BigEndian16(bytes, bytes.size() - 2), 0xFFD9u)
            << "the picture does not end with EOI";

        // The segments up to start of scan each carry their own length; the
        // entropy-coded data after it is not walked.
        std::size_t at = 2;
        for (;;) {
            ASSERT_LT(at + 1, bytes.size()) << "the header runs off the end of the file";
            ASSERT_EQ(Byte(bytes, at), 0xFFu) << "no marker at byte " << at;
            while (at + 1 < bytes.size() && Byte(bytes, at + 1) == 0xFF)
                ++at; // fill bytes before a marker
            ASSERT_LT(at + 3, bytes.size()) << "the header runs off the end of the file";
            const auto marker = static_cast<std::uint8_t>(Byte(bytes, at + 1));
            const std::size_t length = BigEndian16(bytes, at + 2);
            ASSERT_GE(length, 2u) << "segment " << MarkerName(marker) << " at byte " << at;
            ASSERT_LE(at + 2 + length, bytes.size())
                << "segment " << MarkerName(marker) << " at byte " << at << " runs off the end";
            segments.push_back({marker, bytes.substr(at + 4, length - 2)});
            at += 2 + length;
            if (marker == 0xDA)
                break;
        }
    }

    std::vector<Segment> segments;
};

TEST_F(PictureHeader, IsJfif101At96DotsPerInch)
{
    ASSERT_FALSE(segments.empty());
    const Segment &app0 = segments.front();
    ASSERT_EQ(app0.marker, 0xE0) << "SOI is followed by " << MarkerName(app0.marker)
                                 << ", not the JFIF APP0 segment";
    ASSERT_GE(app0.payload.size(), 12u) << "the APP0 segment is too short for JFIF";
    EXPECT_EQ(app0.payload.substr(0, 5), std::string("JFIF\0", 5));
    EXPECT_EQ(Byte(app0.payload, 5), 1u) << "JFIF major version";
    EXPECT_EQ(Byte(app0.payload, 6), 1u) << "JFIF minor version";
    EXPECT_EQ(Byte(app0.payload, 7), 1u) << "density units (1 means dots per inch)";
    EXPECT_EQ(BigEndian16(app0.payload, 8), 96u) << "horizontal density";
    EXPECT_EQ(BigEndian16(app0.payload, 10), 96u) << "vertical density";
}

TEST_F(PictureHeader, HasOneBaseline685By440FrameInYCbCr420)
{
    const Segment *frame = nullptr;
    for (const Segment &segment : segments) {
        if (!IsStartOfFrame(segment.marker))
            continue;
        ASSERT_EQ(segment.marker, 0xC0)
            << "the frame is " << MarkerName(segment.marker) << ", not baseline SOF0 (0xFFC0)";
        ASSERT_EQ(frame, nullptr) << "the picture has more than one frame";
        frame = &segment;
    }
    ASSERT_NE(frame, nullptr) << "the picture has no frame header";

    const std::string &sof = frame->payload;
    ASSERT_EQ(sof.size(), 6u + 3 * 3) << "a three-component frame header is 15 bytes";
    EXPECT_EQ(Byte(sof, 0), 8u) << "sample precision";
    EXPECT_EQ(BigEndian16(sof, 1), 440u) << "height";
    EXPECT_EQ(BigEndian16(sof, 3), 685u) << "width";
    ASSERT_EQ(Byte(sof, 5), 3u) << "number of components";
    // Y, Cb and Cr, with the chroma halved both ways.
    const unsigned ids[] = {1, 2, 3};
    const unsigned sampling[] = {0x22, 0x11, 0x11};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("component " + std::to_string(i + 1));
        EXPECT_EQ(Byte(sof, 6 + 3 * i), ids[i]) << "component id";
        EXPECT_EQ(Byte(sof, 7 + 3 * i), sampling[i]) << "sampling factors";
    }
}

} // namespace
