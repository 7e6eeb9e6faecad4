// Writes the fuzzers' seed inputs into DIR/text_to_number_fuzzer/ and
// DIR/calculator_fuzzer/. Key sequences are spelt with the fuzzer's own byte
// codes, so the seeds follow the engine's key table whatever its order.
#include "fuzz_actions.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;
using Seeds = std::vector<std::pair<std::string, std::string>>;

// Each pair is a file name and the bytes to store. 1.7976931348623159e308 rounds past the largest
// double, while 2.4703282292062328e-324 and 2.4703282292062327e-324 lie just above and just below
// half the smallest subnormal, so one rounds up to it and the other to 0. In long_digits the final
// 1 breaks a tie, as 9007199254740993 is halfway between two doubles. The s suffix on the last
// text keeps its zero byte, which would otherwise end the string after the 1.
const Seeds kNumberTexts = {
    {"empty", ""},
    {"blanks", " \t\r\n\v\f"},
    {"integer", "12"},
    {"shown", " 12.5"},
    {"negative", "-2.5"},
    {"lone_minus", "-"},
    {"minus_zero", "-0"},
    {"point_only", "-."},
    {"two_points", " 1.2.3"},
    {"exponent", " 1E+300"},
    {"exponent_minus", "1.5e-07"},
    {"exponent_no_digit", "2e+x"},
    {"largest", "1.7976931348623157e308"},
    {"beyond_largest", "1.7976931348623159e308"},
    {"smallest_subnormal", "4.94065645841247E-324"},
    {"half_smallest_subnormal", "2.4703282292062328e-324"},
    {"below_half_subnormal", "2.4703282292062327e-324"},
    {"smallest_normal", "2.2250738585072014e-308"},
    {"tiny_negative", "-1e-999"},
    {"huge_exponent", "1e99999999999999999999"},
    {"zero_huge_exponent", "0.000e5000"},
    {"long_digits", "9007199254740993.0000000000000000001"},
    {"long_integer", "1" + std::string(310, '0') + "."},
    {"long_fraction", "0." + std::string(400, '3')},
    {"leading_zeros", "0." + std::string(320, '0') + "5e1"},
    {"garbage", "Tobal's Ostra Calculator\r\n"},
    {"hex", "0x1p3"},
    {"infinity", "inf"},
    {"nan", "nan"},
    {"plus", "+5"},
    {"comma", "2,5"},
    {"nul", "1\0002"s},
};

// Captions separated by blanks; "'text" types the text into the box, and a
// number is keyed digit by digit.
const Seeds kKeySequences = {
    {"sum", "3 Enter 4 + SST"},
    {"entry", "12.5 Enter 3 Enter Enter 1.2.3 Enter CLX Enter"},
    {"overflow", "'1e308 Enter Enter + SST"},
    {"typed_beyond_range", "'1e400 Enter SST"},
    {"typed_largest", "'1.7976931348623157e308 Enter X"},
    {"typed_subnormal", "'4.94065645841247E-324 Enter 2 / SST"},
    {"typed_long_digits", "'" + std::string(200, '9') + " Enter 1/X"},
    {"divide_by_zero", "1 Enter 0 / SST"},
    {"inverse_of_zero", "0 1/X"},
    {"power_overflow", "10 Enter 400 yX 1000 eX 400 10X"},
    {"shift_keys", "F CHS F sqrtX F eX F 10X F SIN F COS F TAN F F SST"},
    {"log_of_zero", "0 F eX 0 F 10X"},
    {"root_of_negative", "2 CHS sqrtX"},
    {"trigonometry", "90 SIN 180 COS 45 TAN 90 TAN"},
    {"stack_moves", "1 Enter 2 Enter 3 Enter 4 R! X<>Y SST"},
    {"help_menu", "Help About 5 end 6"},
};

// Stops the program on an unknown name, so a caption that is gone from the key table cannot turn
// into a wrong seed.
std::uint8_t Code(std::string_view name)
{
    const auto code = ostra::fuzz::CodeOf(name);
    if (!code) {
        std::fprintf(
            stderr, "write_seeds: no action %.*s\n", static_cast<int>(name.size()), name.data());
        std::exit(1);
    }
    return *code;
}

// The sequence "'1e400 Enter" becomes the type code, the length 5, the five characters and the
// code of Enter. Blanks separate the tokens, so typed text cannot contain one.
std::string Encode(const std::string &sequence)
{
    std::string out;
    std::istringstream tokens(sequence);
    for (std::string token; tokens >> token;) {
        if (token[0] == '\'') {
            out += static_cast<char>(Code("type"));
            // The length has to fit in one byte, so a typed text may have at most 255 characters;
            // the longest here has 200.
            out += static_cast<char>(token.size() - 1);
            out += token.substr(1);
        } else if (ostra::fuzz::CodeOf(token)) {
            // Whole names are tried before single characters, because captions such as "1/X" and
            // "10X" begin with digits. A number such as "12.5" is no caption and falls through to
            // one code per character.
            out += static_cast<char>(Code(token));
        } else {
            for (const char c : token)
                out += static_cast<char>(Code(std::string_view(&c, 1)));
        }
    }
    return out;
}

void Write(const std::filesystem::path &folder, const Seeds &seeds)
{
    std::filesystem::create_directories(folder);
    // Binary mode keeps line ends such as "\r\n" unchanged on platforms that would translate them.
    for (const auto &[name, data] : seeds)
        std::ofstream(folder / name, std::ios::binary) << data;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_seeds DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    // Stored without encoding, since that fuzzer takes its input directly as the text to convert.
    Write(dir / "text_to_number_fuzzer", kNumberTexts);
    // All sequences are encoded before the first is written, so an unknown name ends the program
    // without leaving a partly updated calculator folder.
    Seeds sequences;
    for (const auto &[name, keys] : kKeySequences)
        sequences.emplace_back(name, Encode(keys));
    Write(dir / "calculator_fuzzer", sequences);
    return 0;
}
