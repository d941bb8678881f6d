#include "engine/base/process_local.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/limit_setting.h"

namespace hollin::engine {
namespace {

using Stage = ProcessState::Stage;

struct Tally {
    int count = 3;
    std::string name = "fresh";
};

// Every form of the device, each changed and then reset.
TEST(ProcessLocalTest, EachFormStartsAndResetsToTheSameValue) {
    static ProcessLocal<Tally> plain{Stage::Engine};
    static ProcessLocal<std::vector<int>> made{Stage::Host, [] { return std::vector<int>{1, 2}; }};
    // A value that cannot be assigned resets in place, keeping what it must keep.
    struct Guarded {
        std::mutex mutex;
        int value = 5;
        int kept = 0;
    };
    static ProcessLocal<Guarded> in_place{Stage::Core, [](Guarded& g) {
                                              std::lock_guard lock(g.mutex);
                                              g.value = 5;
                                          }};
    static ProcessLocal<int> made_and_advanced{Stage::Binding, [] { return 10; }, [](int& v) { v += 100; }};
    static LimitSetting<int> bound{64, Stage::Host};

    EXPECT_EQ(plain->count, 3);
    EXPECT_EQ(*made, (std::vector<int>{1, 2}));
    EXPECT_EQ(in_place->value, 5);
    EXPECT_EQ(*made_and_advanced, 10);

    plain->count = 7;
    plain->name = "changed";
    made->push_back(3);
    in_place->value = 9;
    in_place->kept = 4;
    *made_and_advanced = 11;
    bound.Set(8);

    ProcessState::ResetAll();
    EXPECT_EQ(plain->count, 3);
    EXPECT_EQ(plain->name, "fresh");
    EXPECT_EQ(*made, (std::vector<int>{1, 2}));
    EXPECT_EQ(in_place->value, 5);
    EXPECT_EQ(in_place->kept, 4) << "a reset of its own keeps what it does not put back";
    EXPECT_EQ(*made_and_advanced, 111);
    EXPECT_EQ(bound.Get(), 64);

    bound.Set(9);  // registered once: a second Set adds no second reset
    ProcessState::ResetAll();
    EXPECT_EQ(bound.Get(), 64);
}

std::vector<std::string>& Order() {
    static std::vector<std::string> order;
    return order;
}

TEST(ProcessLocalTest, StagesResetObjectsFirstThenEachLayerFromTheBottomUp) {
    // Made in the reverse of the stage order, so registration order alone would give the reverse.
    static ProcessLocal<int> host{Stage::Host, [](int&) { Order().push_back("host"); }};
    static ProcessLocal<int> core{Stage::Core, [](int&) { Order().push_back("core"); }};
    static ProcessLocal<int> binding{Stage::Binding, [](int&) { Order().push_back("binding"); }};
    static ProcessLocal<int> engine{Stage::Engine, [](int&) { Order().push_back("engine"); }};
    static ProcessLocal<int> engine_later{Stage::Engine, [](int&) { Order().push_back("engine 2"); }};
    static ProcessLocal<int> objects{Stage::Objects, [](int&) { Order().push_back("objects"); }};
    Order().clear();
    ProcessState::ResetAll();
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"objects", "engine", "engine 2", "binding", "core", "host"}));
}

int& MadeDuringAReset() {
    static ProcessLocal<int> value{Stage::Engine, [] { return 42; }};
    return *value;
}

TEST(ProcessLocalTest, AValueFirstMadeByAResetIsMadeFreshAndResetsLater) {
    // The reset of `first` makes another value, which registers while the resets are walked.
    static ProcessLocal<int> first{Stage::Objects, [](int& v) { v = MadeDuringAReset(); }};
    ProcessState::ResetAll();
    EXPECT_EQ(*first, 42);
    MadeDuringAReset() = 7;
    ProcessState::ResetAll();
    EXPECT_EQ(MadeDuringAReset(), 42);
}

TEST(ProcessLocalTest, ADestroyedValueIsNoLongerReset) {
    int resets = 0;
    static int* counter = nullptr;
    counter = &resets;
    auto value = std::make_unique<ProcessLocal<int>>(Stage::Engine, [](int&) { ++*counter; });
    ProcessState::ResetAll();
    EXPECT_EQ(resets, 1);
    value.reset();
    ProcessState::ResetAll();  // would touch freed memory (and the sanitizer would say so)
    EXPECT_EQ(resets, 1);
}

}  // namespace
}  // namespace hollin::engine
