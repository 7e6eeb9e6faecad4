#pragma once

#include "calculator_state.h"
#include "key_handlers.h"

#include <gtest/gtest.h>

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
        std::istringstream tokens(keys);
        for (std::string token; tokens >> token;) {
            if (token[0] == '\'') {
                display.text = token.substr(1);
                continue;
            }
            if (const KeyHandler handler = HandlerOf(token)) {
                (calc.*handler)();
                continue;
            }
            ASSERT_EQ(token.find_first_not_of("0123456789."), std::string::npos)
                << "no key " << token;
            for (const char c : token)
                (calc.*HandlerOf(std::string_view(&c, 1)))();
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
