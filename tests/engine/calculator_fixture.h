#pragma once

#include "calculator_state.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace ostra::testing {

struct FakeDisplay : DisplayBox {
    std::string text = "Tobal's Ostra Calculator\n";
    std::string Text() const override { return text; }
    void SetText(const std::string &t) override { text = t; }
};

struct FakeMessages : MessageBox {
    std::vector<std::string> shown;
    void Show(const std::string &t) override { shown.push_back(t); }
};

struct Registers {
    double X, Y, Z, T;
};

// A fresh calculator driven by key captions: "3 Enter 4 +". A token made of
// digits and points is keyed one character at a time ("12.5"); a token that
// starts with "'" is typed into the box by hand ("'1e300").
class Calculator : public ::testing::Test {
protected:
    FakeDisplay display;
    FakeMessages messages;
    CalculatorState calc{display, messages};

    void Press(const std::string &keys)
    {
        using Handler = void (CalculatorState::*)();
        static const std::map<std::string, Handler> handlers = {
            {"0", &CalculatorState::Commandb0_Click},
            {"1", &CalculatorState::CommandB1_Click},
            {"2", &CalculatorState::Commandb2_Click},
            {"3", &CalculatorState::Commandb3_Click},
            {"4", &CalculatorState::Commandb4_Click},
            {"5", &CalculatorState::Commandb5_Click},
            {"6", &CalculatorState::Commandb6_Click},
            {"7", &CalculatorState::Commandb7_Click},
            {"8", &CalculatorState::Commandb8_Click},
            {"9", &CalculatorState::Commandb9_Click},
            {".", &CalculatorState::Commandbdec_Click},
            {"CLX", &CalculatorState::Commandbclx_Click},
            {"Enter", &CalculatorState::Commandbenter_Click},
            {"R!", &CalculatorState::Command1_Click},
            {"X<>Y", &CalculatorState::Commandbxy_Click},
            {"+", &CalculatorState::Commandbplus_Click},
            {"-", &CalculatorState::Commandbminus_Click},
            {"X", &CalculatorState::Commandbmult_Click},
            {"/", &CalculatorState::Commandbdiv_Click},
            {"yX", &CalculatorState::Commandbyx_Click},
            {"F", &CalculatorState::Commandbf_Click},
            {"CHS", &CalculatorState::CommandbChs_Click},
            {"1/X", &CalculatorState::Commandbinv_Click},
            {"sqrtX", &CalculatorState::Commandbsqrtx_Click},
            {"eX", &CalculatorState::Commandbex_Click},
            {"10X", &CalculatorState::Commandb10x_Click},
            {"SIN", &CalculatorState::Commandbsin_Click},
            {"COS", &CalculatorState::Commandbcos_Click},
            {"TAN", &CalculatorState::Commandbtan_Click},
            {"SST", &CalculatorState::Commandbsst_Click},
        };
        std::istringstream tokens(keys);
        for (std::string token; tokens >> token;) {
            if (token[0] == '\'') {
                display.text = token.substr(1);
                continue;
            }
            if (const auto it = handlers.find(token); it != handlers.end()) {
                (calc.*(it->second))();
                continue;
            }
            ASSERT_EQ(token.find_first_not_of("0123456789."), std::string::npos)
                << "no key " << token;
            for (const char c : token)
                (calc.*(handlers.at(std::string(1, c))))();
        }
    }

    // Puts a state in place without keying it.
    void SetStack(Registers r)
    {
        calc.X = r.X;
        calc.Y = r.Y;
        calc.Z = r.Z;
        calc.T = r.T;
    }

    Registers Stack() const { return {calc.X, calc.Y, calc.Z, calc.T}; }

    void ExpectStack(Registers r) const
    {
        EXPECT_EQ(calc.X, r.X);
        EXPECT_EQ(calc.Y, r.Y);
        EXPECT_EQ(calc.Z, r.Z);
        EXPECT_EQ(calc.T, r.T);
    }

    // The display text, with each blank written as "␣" for readable tables.
    std::string Shown() const { return Visible(calc.DisplayText); }

    static std::string Visible(const std::string &text)
    {
        std::string out;
        for (const char c : text)
            out += c == ' ' ? std::string("␣") : std::string(1, c);
        return out;
    }
};

} // namespace ostra::testing
