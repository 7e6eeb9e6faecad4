// Drives a fresh calculator with a key sequence decoded from the bytes (see
// fuzz_actions.h) and checks its state after every step.
#include "calculator_state.h"
#include "fuzz_actions.h"
#include "number_text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using ostra::CalculatorState;
using ostra::kEngineKeys;
using namespace ostra::fuzz;

// Counts the writes so that the loop can tell a handler that wrote to the box from one that did
// not.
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

// A message is an allowed outcome of a key, so its text is dropped and only the state is checked.
struct QuietMessages : ostra::MessageBox {
    void Show(const std::string &) override { }
};

// The step being checked, for the failure message.
std::size_t step = 0;
std::string_view stepName;

// Aborts on failure, since libFuzzer treats that as a crash and saves the input that led to it.
void Check(bool ok, const char *what)
{
    if (ok)
        return;
    std::fprintf(stderr, "calculator_fuzzer: step %zu (%.*s): %s\n", step,
        static_cast<int>(stepName.size()), stepName.data(), what);
    std::abort();
}

// Compares texts and not doubles, so the register itself may be more precise than what is shown.
// Check aborts rather than throws, so the catch below sees only errors from the conversions.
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
        // The search starts past the sign place, which may itself be a blank. In "X= 1 Y= 2" the
        // first "=" is at 1, the blank is found at 4, and " 1" is cut out. The last number has no
        // blank after it, so the end of the text bounds it.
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
    // libFuzzer calls this function many times in one process, so the global counter would carry
    // over from the previous input.
    step = 0;

    for (std::size_t i = 0; i < size; ++step) {
        const std::size_t action = data[i++] % kActionCount;
        if (action == kEnd)
            break;
        stepName = ActionName(action);
        const int writes = display.writes;
        if (action == kType) {
            std::size_t length = 0;
            if (i < size)
                length = data[i++];
            // A length byte of 200 with 3 bytes left takes 3, and a missing length byte empties
            // the box.
            length = std::min(length, size - i);
            // Set directly and not through SetText, so typing is not counted as a write and need
            // not match DisplayText.
            display.text.assign(reinterpret_cast<const char *>(data + i), length);
            i += length;
        } else {
            try {
                if (action < kFirstMenuEntry)
                    (calc.*kEngineKeys[action].handler)();
                else
                    kMenuEntries[action - kFirstMenuEntry].run(calc);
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
        // An unfinished entry or a stack listing need not read back as itself, so the round trip
        // is asked only of a display that equals the text of W.
        if (calc.DisplayText == ostra::NumberToText(calc.W))
            CheckReadsBack(calc.DisplayText);
        if (stepName == "SST") {
            const auto numbers = ListedNumbers(calc.DisplayText);
            Check(numbers.size() == 5, "the stack listing does not list five numbers");
            for (const std::string &number : numbers)
                CheckReadsBack(number);
        }
    }
    return 0;
}
