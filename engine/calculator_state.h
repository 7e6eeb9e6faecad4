#pragma once

#include "display_box.h"
#include "message_box.h"
#include "runtime_error.h"

#include <cstdint>
#include <string>

namespace ostra {

// The calculator: its registers and flags, and a Click handler for every key
// of the engine. Handlers keep the names of the window's controls. The engine
// reaches the window only through the display box and the message box.
class CalculatorState {
public:
    CalculatorState(DisplayBox &result, MessageBox &messages);
    virtual ~CalculatorState() = default;
    CalculatorState(const CalculatorState &) = delete;
    CalculatorState &operator=(const CalculatorState &) = delete;

    std::string DisplayText;
    double W = 0;
    double X = 0;
    double Y = 0;
    double Z = 0;
    double T = 0;
    std::int16_t F = 0;
    std::int16_t ResultShown = 0;

    // Stack moves.
    void Push(double Fin);
    void Drop(double Fdum);
    void Command1_Click();   // "R!"
    void Commandbxy_Click(); // "X<>Y"

    // Number entry and display.
    void Commandb0_Click();
    void CommandB1_Click();
    void Commandb2_Click();
    void Commandb3_Click();
    void Commandb4_Click();
    void Commandb5_Click();
    void Commandb6_Click();
    void Commandb7_Click();
    void Commandb8_Click();
    void Commandb9_Click();
    void Commandbdec_Click();   // "."
    void Commandbclx_Click();   // "CLX"
    void Commandbenter_Click(); // "Enter"
    void ClearDisplay();
    void ShowW();

    // Two-number operations.
    void Commandbplus_Click();
    void Commandbminus_Click();
    void Commandbmult_Click();
    void Commandbdiv_Click();
    void Commandbyx_Click();

    // Shift key and one-number functions.
    void Commandbf_Click();
    void CommandbChs_Click();
    void Commandbinv_Click();
    void Commandbsqrtx_Click();
    void Commandbex_Click();
    void Commandb10x_Click();
    void Commandbsin_Click();
    void Commandbcos_Click();
    void Commandbtan_Click();

    // Stack listing.
    void Commandbsst_Click(); // "SST"

    // Help menu. Each entry is the one member of an indexed group.
    void mnuHelpHelptext_Click(std::int16_t Index);
    void mnuHelpAbout_Click(std::int16_t Index);

private:
    // The eleven entry keys are one operation that differs only in the character.
    void AppendEntry(char c);
    void ShowDisplayText();
    double Degrees() const;

    // Runs a handler's steps. A run-time error that reaches the outermost
    // handler unguarded by a trap abandons the key and shows "Overflow"; in a
    // nested call (an operation key's Enter step) it passes on to the caller.
    template <typename Steps> void Handler(Steps steps)
    {
        if (inHandler_) {
            steps();
            return;
        }
        inHandler_ = true;
        struct Leave {
            bool &flag;
            ~Leave() { flag = false; }
        } leave{inHandler_};
        try {
            steps();
        } catch (const RuntimeError &) {
            messages_.Show("Overflow");
        }
    }

    // The error trap: a run-time error in the guarded steps abandons the rest
    // of them and shows "Divide overflow"; the caller then runs the tail.
    template <typename Steps> void ErrorTrap(Steps steps)
    {
        try {
            steps();
        } catch (const RuntimeError &) {
            messages_.Show("Divide overflow");
        }
    }

    DisplayBox &result_;
    MessageBox &messages_;
    bool inHandler_ = false;
};

} // namespace ostra
