// Sequences and callbacks: what runs when, in which order, forwards and backwards, and what a kill
// from inside a callback leaves behind.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/base/time.h"
#include "engine/engine_fixture.h"
#include "engine/frame_loop.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "engine/tween/tweener.h"

namespace hollin::engine::tween::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::Pair;
using Log = std::vector<std::pair<std::string, double>>;

// Steps sequences and single tweens in frames of an eighth of a second and checks the tweened
// floats together with a log of callbacks. Of makes linear tweens on local variables, so each
// expected value is a simple fraction of the way, and Note records when and in which order
// callbacks ran. Tweens move only inside Frames, and building a sequence has to be finished before
// the first of those calls.
constexpr float kFrame = 0.125f;

class SequenceTest : public engine::testing::EngineTest {
  protected:
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) FrameLoop::RunSettledFrame(kFrame);
    }
    // The tween keeps references to `value`, so the variable must outlive the frames in which the
    // tween runs.
    static Ref<ValueTweener<float>> Of(float& value, float end, float seconds) {
        auto t = To<float>([&value] { return value; }, [&value](float v) { value = v; }, end, seconds);
        t->SetEase(Ease::Linear);
        return t;
    }
    /// A callback that notes `name` with the game time.
    TweenCallback Note(std::string name) {
        // The time noted is that of the frame that ran the callback, not its place in the
        // sequence: a callback placed at 0 is logged at 0.125, the end of the first frame.
        return [this, name = std::move(name)] { log.emplace_back(name, Time::time()); };
    }
    Log log;
};

TEST_F(SequenceTest, CallbacksAndNestedTweensRunInOrderAtTheirTimes) {
    float a = 0, b = 0;
    Ref<Sequence> s = Sequence::Create();
    Ref<Tween> first = Of(a, 1, 0.5f);
    first->OnStart(Note("a starts")).OnComplete(Note("a completes"));
    Ref<Tween> second = Of(b, 1, 0.25f);
    second->OnComplete(Note("b completes"));
    // Layout: the first tween fills 0 to 0.5, the interval runs to 0.75, and the callback there is
    // the last thing appended. Join therefore starts the second tween at 0.75, and it ends at 1.0.
    // InsertCallback takes an absolute time and does not move the end.
    s->AppendCallback(Note("at 0"))
        .Append(first)
        .InsertCallback(0.25f, Note("at 0.25"))
        .AppendInterval(0.25f)
        .AppendCallback(Note("after the interval"))
        .Join(second);
    s->OnComplete(Note("sequence completes"));
    EXPECT_FLOAT_EQ(s->Duration(), 1.0f);
    EXPECT_FALSE(first->IsPlaying()) << "a placed tween plays only through its sequence";
    Frames(5);
    EXPECT_FLOAT_EQ(a, 1);
    EXPECT_FLOAT_EQ(b, 0) << "not reached yet: untouched";
    Frames(3);
    // Entries with the same time show the order within one step: what was placed first runs first,
    // and the sequence completes after its last nested tween.
    EXPECT_THAT(log, ElementsAre(Pair("at 0", 0.125), Pair("a starts", 0.125), Pair("at 0.25", 0.25),
                                 Pair("a completes", 0.5), Pair("after the interval", 0.75),
                                 Pair("b completes", 1.0), Pair("sequence completes", 1.0)));
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FALSE(s->IsActive());
    EXPECT_THROW(s->Append(Of(a, 0, 1)), std::logic_error) << "a killed sequence takes nothing";
}

TEST_F(SequenceTest, PlayedBackTheCallbacksRunInReverseAndTheFirstStartValueRemains) {
    float v = 0;
    Ref<Sequence> s = Sequence::Create();
    // Without SetAutoKill(false) the sequence would be killed on reaching its end, and there would
    // be nothing left to play backwards.
    s->Append(Of(v, 1, 0.5f)).InsertCallback(0.5f, Note("middle")).Append(Of(v, 5, 0.5f)).SetAutoKill(false);
    Frames(8);
    EXPECT_FLOAT_EQ(v, 5) << "the later tween wins";
    s->PlayBackwards();
    Frames(2);
    // Back at 0.75, halfway through the second tween. It runs from 1, the value it found when it
    // started, to 5.
    EXPECT_FLOAT_EQ(v, 3);
    Frames(4);
    // At 0.25 the second tween has let go and the first is halfway between 0 and 1.
    EXPECT_FLOAT_EQ(v, 0.5f);
    Frames(2);
    EXPECT_FLOAT_EQ(v, 0) << "back at the start: the first tween's start value";
    EXPECT_FALSE(s->IsPlaying());
    // The way back passes 0.5 four frames after the turn at 1.0, so the callback runs again at a
    // game time of 1.5.
    EXPECT_THAT(log, ElementsAre(Pair("middle", 0.5), Pair("middle", 1.5)));
}

TEST_F(SequenceTest, RestartingLoopsPutTheNestedTweensBackAtTheirStart) {
    float v = 0;
    Ref<Sequence> s = Sequence::Create();
    // One loop lasts 0.25 of movement and 0.25 of waiting, which is four frames.
    s->PrependCallback(Note("loop start")).Append(Of(v, 1, 0.25f)).AppendInterval(0.25f).SetLoops(2);
    Frames(3);
    EXPECT_FLOAT_EQ(v, 1);
    Frames(1);  // t = 0.5: the second loop starts
    EXPECT_FLOAT_EQ(v, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // The callback at the start of the loop runs once in each loop, the second time in the frame
    // that crosses the boundary.
    EXPECT_THAT(log, ElementsAre(Pair("loop start", 0.125), Pair("loop start", 0.5)));
}

TEST_F(SequenceTest, PlacingIsRefusedWhereItWouldNotMakeSense) {
    float v = 0;
    Ref<Sequence> s = Sequence::Create();
    Ref<Tween> t = Of(v, 1, 1);
    s->Append(t);
    EXPECT_THROW(Sequence::Create()->Append(t), std::logic_error) << "in a sequence already";
    EXPECT_THROW(s->Append(s), std::logic_error) << "itself";
    Ref<Tween> moved = Of(v, 1, 1);
    // One frame serves both checks that follow: it moves the free tween and also starts the
    // sequence `s`.
    Frames(1);
    EXPECT_THROW(Sequence::Create()->Append(moved), std::logic_error) << "it has moved";
    EXPECT_THROW(s->AppendInterval(1), std::logic_error) << "the sequence has started";
    // An empty reference is a bad argument, while the refusals above concern the state of a tween
    // or sequence, hence the other exception type.
    EXPECT_THROW(Sequence::Create()->Append({}), std::invalid_argument);
}

TEST_F(SequenceTest, AKillInsideACallbackStopsTheRestOfThatStepAndLeavesOthersAlone) {
    float early = 0, self = 0, late = 0, made = 0;
    // The three are updated in the order they are made, so when the middle one's callback runs,
    // the first has moved in this frame and the last has not.
    Ref<Tween> early_t = Of(early, 1, 1);
    Ref<Tween> self_t = Of(self, 1, 1);
    Ref<Tween> late_t = Of(late, 1, 1);
    Ref<Tween> made_t;
    int self_updates = 0;
    self_t->OnUpdate([&] {
        ++self_updates;
        // The first frame passes untouched, so all three have moved once before the kill.
        if (self_updates < 2) return;
        self_t->Kill();   // itself, from its own callback
        early_t->Kill();  // one that already moved this frame
        late_t->Kill();   // one that has not moved yet this frame
        made_t = Of(made, 1, 1);
    });
    self_t->OnComplete(Note("never"));
    self_t->OnKill(Note("self killed"));
    Frames(1);
    Frames(1);
    EXPECT_EQ(self_updates, 2);
    EXPECT_FLOAT_EQ(early, 0.25f) << "moved in both frames before the kill";
    EXPECT_FLOAT_EQ(late, 0.125f) << "killed before its turn in the second frame";
    EXPECT_FLOAT_EQ(made, 0) << "made during the pass: first moves on the next frame";
    Frames(1);
    EXPECT_EQ(self_updates, 2);
    EXPECT_FLOAT_EQ(made, 0.125f);
    // Only the tween made inside the callback is left.
    EXPECT_EQ(Tweens::ActiveCount(), 1u);
    // A kill is not a completion: OnKill runs once and OnComplete not at all.
    EXPECT_THAT(log, ElementsAre(Pair("self killed", 0.25)));
}

TEST_F(SequenceTest, ASequenceKilledByItsOwnCallbackStopsItsTweens) {
    float before = 0, after = 0;
    Ref<Sequence> s = Sequence::Create();
    // The tween placed at 0.25 after the callback at 0.25 comes after it in the step.
    s->Append(Of(before, 1, 0.5f))
        .InsertCallback(0.25f, [&] { s->Kill(); })
        .Insert(0.25f, Of(after, 1, 0.5f));
    // The callback that kills the sequence runs inside the sequence's own step, and OnKill must
    // still fire, once, in that same frame.
    s->OnKill(Note("killed"));
    Frames(1);
    EXPECT_FLOAT_EQ(before, 0.25f);
    Frames(1);  // t = 0.25
    // This tween was placed before the callback, so it still makes its move in the step that ends
    // in the kill.
    EXPECT_FLOAT_EQ(before, 0.5f);
    EXPECT_FLOAT_EQ(after, 0) << "its turn never came";
    // Further frames must change nothing: a nested tween does not carry on by itself once its
    // sequence is gone.
    Frames(3);
    EXPECT_FLOAT_EQ(before, 0.5f);
    EXPECT_FLOAT_EQ(after, 0);
    EXPECT_THAT(log, ElementsAre(Pair("killed", 0.25)));
}

}  // namespace
}  // namespace hollin::engine::tween::testing
