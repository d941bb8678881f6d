#pragma once
// A started script state for the binding tests, with its print and error sinks captured.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "binding/binding.h"
#include "engine/base/object.h"

namespace hollin::binding::testing {

/// An engine object that tests can destroy.
class Thing : public engine::Object {
  public:
    explicit Thing(std::string name = "thing", int value = 0) : value(value) { SetName(std::move(name)); }
    ~Thing() override { ++destructions; }
    void Kill() { MarkDestroyed(); }

    int value;
    static inline int destructions = 0;
};

class BindingTest : public ::testing::Test {
  protected:
    BindingTest() {
        state.SetPrintSink([this](std::string_view line) { printed.emplace_back(line); });
        state.SetErrorSink([this](const ScriptError& e) { errors.push_back(e); });
        state.SetFileReader([this](std::string_view name) -> std::optional<std::string> {
            reads.emplace_back(name);
            auto it = files.find(std::string(name));
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
        state.Start();
    }

    /// Runs a chunk; fails the test on a script error.
    void Run(const std::string& code) {
        try {
            state.DoString(code, "=test");
        } catch (const ScriptError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    /// The first result of `return <expression>`.
    Value Eval(const std::string& expression) {
        auto results = state.DoString("return " + expression, "=test");
        return results.empty() ? Value() : results[0];
    }
    /// The function that a chunk returns.
    FunctionRef Function(const std::string& code) {
        auto results = state.DoString(code, "=test");
        const FunctionRef* fn = results.empty() ? nullptr : results[0].Get<FunctionRef>();
        if (!fn) {
            ADD_FAILURE() << "the chunk returned no function";
            return {};
        }
        return *fn;
    }
    /// The error message of a chunk expected to fail ("" when it succeeded).
    std::string ErrorOf(const std::string& code) {
        try {
            state.DoString(code, "=test");
        } catch (const ScriptError& e) {
            return e.message();
        }
        return {};
    }

    ScriptState state;
    std::vector<std::string> printed;
    std::vector<ScriptError> errors;
    std::map<std::string, std::string> files;
    std::vector<std::string> reads;
};

}  // namespace hollin::binding::testing
