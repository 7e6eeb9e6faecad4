// Drives a fresh calculator with a key sequence decoded from the bytes and checks
// its state after every step. Each byte, taken modulo the number of actions,
// picks a key from kKeys, "type" (the next byte is a length, and that many bytes
// replace the box's text, as a user typing or pasting would) or "end" (File, Exit
// or OFF: the sequence stops).
#include "calculator_state.h"
#include "number_text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ostra::CalculatorState;

struct CountingDisplay : ostra::DisplayBox {
    std::string text = "Tobal's Ostra Calculator\n";
    int writes = 0;
    std::string Text() const override { return text; }
    void SetText(const std::string &t) override
    {
        text = t;
        ++writes;
    }
};

struct QuietMessages : ostra::MessageBox {
    void Show(const std::string &) override { }
};

struct Key {
    const char *caption;
    void (*press)(CalculatorState &);
};

// The order is the byte code of each key; tests/fuzz/make_seeds.py spells seeds with it.
constexpr Key kKeys[] = {
    {"0", [](CalculatorState &c) { c.Commandb0_Click(); }},
    {"1", [](CalculatorState &c) { c.CommandB1_Click(); }},
    {"2", [](CalculatorState &c) { c.Commandb2_Click(); }},
    {"3", [](CalculatorState &c) { c.Commandb3_Click(); }},
    {"4", [](CalculatorState &c) { c.Commandb4_Click(); }},
    {"5", [](CalculatorState &c) { c.Commandb5_Click(); }},
    {"6", [](CalculatorState &c) { c.Commandb6_Click(); }},
    {"7", [](CalculatorState &c) { c.Commandb7_Click(); }},
    {"8", [](CalculatorState &c) { c.Commandb8_Click(); }},
    {"9", [](CalculatorState &c) { c.Commandb9_Click(); }},
    {".", [](CalculatorState &c) { c.Commandbdec_Click(); }},
    {"CLX", [](CalculatorState &c) { c.Commandbclx_Click(); }},
    {"Enter", [](CalculatorState &c) { c.Commandbenter_Click(); }},
    {"R!", [](CalculatorState &c) { c.Command1_Click(); }},
    {"X<>Y", [](CalculatorState &c) { c.Commandbxy_Click(); }},
    {"+", [](CalculatorState &c) { c.Commandbplus_Click(); }},
    {"-", [](CalculatorState &c) { c.Commandbminus_Click(); }},
    {"X", [](CalculatorState &c) { c.Commandbmult_Click(); }},
    {"/", [](CalculatorState &c) { c.Commandbdiv_Click(); }},
    {"yX", [](CalculatorState &c) { c.Commandbyx_Click(); }},
    {"F", [](CalculatorState &c) { c.Commandbf_Click(); }},
    {"CHS", [](CalculatorState &c) { c.CommandbChs_Click(); }},
    {"1/X", [](CalculatorState &c) { c.Commandbinv_Click(); }},
    {"sqrtX", [](CalculatorState &c) { c.Commandbsqrtx_Click(); }},
    {"eX", [](CalculatorState &c) { c.Commandbex_Click(); }},
    {"10X", [](CalculatorState &c) { c.Commandb10x_Click(); }},
    {"SIN", [](CalculatorState &c) { c.Commandbsin_Click(); }},
    {"COS", [](CalculatorState &c) { c.Commandbcos_Click(); }},
    {"TAN", [](CalculatorState &c) { c.Commandbtan_Click(); }},
    {"SST", [](CalculatorState &c) { c.Commandbsst_Click(); }},
    {"Help, Help", [](CalculatorState &c) { c.mnuHelpHelptext_Click(3); }},
    {"Help, About", [](CalculatorState &c) { c.mnuHelpAbout_Click(4); }},
};
constexpr std::size_t kType = std::size(kKeys);
constexpr std::size_t kEnd = kType + 1;

// The step being checked, for the failure message.
std::size_t step = 0;
const char *stepName = "";

void Check(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "calculator_fuzzer: step %zu (%s): %s\n", step, stepName, what);
    std::abort();
}

void CheckReadsBack(const std::string &shown)
{
    try {
        Check(ostra::NumberToText(ostra::TextToNumber(shown)) == shown,
            "a shown number does not read back as itself");
    } catch (const ostra::RuntimeError &) {
        Check(false, "a shown number is beyond the double range when read back");
    }
}

// The numbers of "X= 1 Y= 2 Z= 0 = 0 F= 0": each follows a "=" and runs from
// its sign place to the next blank.
std::vector<std::string> ListedNumbers(const std::string &listing)
{
    std::vector<std::string> numbers;
    for (auto at = listing.find('='); at != std::string::npos; at = listing.find('=', at + 1)) {
        const auto end = std::min(listing.find(' ', at + 2), listing.size());
        numbers.push_back(listing.substr(at + 1, end - at - 1));
    }
    return numbers;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    CountingDisplay display;
    QuietMessages messages;
    CalculatorState calc(display, messages);
    step = 0;

    for (std::size_t i = 0; i < size; ++step) {
        const std::size_t action = data[i++] % (kEnd + 1);
        if (action == kEnd)
            break;
        stepName = action == kType ? "type" : kKeys[action].caption;
        const int writes = display.writes;
        if (action == kType) {
            std::size_t length = 0;
            if (i < size)
                length = data[i++];
            length = std::min(length, size - i);
            display.text.assign(reinterpret_cast<const char *>(data + i), length);
            i += length;
        } else {
            try {
                kKeys[action].press(calc);
            } catch (...) {
                Check(false, "an exception escaped a handler");
            }
        }

        Check(calc.F == 0 || calc.F == 1, "F is neither 0 nor 1");
        Check(calc.ResultShown == 0 || calc.ResultShown == 1, "ResultShown is neither 0 nor 1");
        for (const double r : {calc.W, calc.X, calc.Y, calc.Z, calc.T})
            Check(std::isfinite(r), "a register is NaN or infinite");
        if (display.writes != writes)
            Check(display.text == calc.DisplayText, "the box does not show DisplayText");
        if (calc.DisplayText == ostra::NumberToText(calc.W))
            CheckReadsBack(calc.DisplayText);
        if (action < kType && kKeys[action].caption == std::string_view("SST")) {
            const auto numbers = ListedNumbers(calc.DisplayText);
            Check(numbers.size() == 5, "the stack listing does not list five numbers");
            for (const std::string &number : numbers)
                CheckReadsBack(number);
        }
    }
    return 0;
}
