#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/animation/tween.h"

using namespace pm;

namespace {

class Tweens : public ::testing::Test {
protected:
    // Steps `frames` frames of `dt` seconds, game time and real time alike.
    void Run(float dt, int frames = 1) {
        for (int i = 0; i < frames; ++i) tweens.Update(dt, dt);
    }
    // A Linear float tween of `value` towards `end`.
    TweenHandle Float(float& value, float end, float seconds, ObjectId target = {}) {
        return tweens
            .To(
                target, [&value] { return value; }, [&value](float v) { value = v; }, end, seconds)
            .SetEase(Ease::Linear);
    }

    TweenManager tweens;
};

TEST_F(Tweens, FloatValueAtKnownTimes) {
    float linear = 0, outQuad = 0;
    Float(linear, 10, 2);
    tweens.To(
        {}, [&] { return outQuad; }, [&](float v) { outQuad = v; }, 10.0f, 2.0f);  // default ease

    Run(0.5f);
    EXPECT_FLOAT_EQ(linear, 2.5f);
    EXPECT_FLOAT_EQ(outQuad, 10 * Evaluate(Ease::OutQuad, 0.25f));
    Run(0.5f);
    EXPECT_FLOAT_EQ(linear, 5.0f);
    EXPECT_FLOAT_EQ(outQuad, 7.5f);
    Run(1.25f);  // overshooting the end lands exactly on it
    EXPECT_EQ(linear, 10.0f);
    EXPECT_EQ(outQuad, 10.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

// A tween from 0 to 1 writes the curve's own value at every step, bit for bit, whichever way
// the step works it out.
TEST_F(Tweens, ValuesFromZeroToOneAreTheCurveItself) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InQuad, Ease::OutBack}) {
        float value = 0;
        std::vector<float> written;
        tweens
            .To(
                {}, [] { return 0.0f; },
                [&](float v) {
                    value = v;
                    written.push_back(v);
                },
                1.0f, 1.0f)
            .SetEase(ease);
        double position = 0;
        std::vector<float> expected;
        for (int i = 1; position < 1.0; ++i) {
            const float dt = 0.001f * float(i % 7) + 0.0123f;
            Run(dt);
            position = std::min(position + double(dt), 1.0);
            expected.push_back(Evaluate(ease, static_cast<float>(position)));
        }
        EXPECT_EQ(written, expected) << static_cast<int>(ease);
        EXPECT_EQ(value, 1.0f);
    }
}

TEST_F(Tweens, ValueTypesShareOneMechanism) {
    Vec3 position{0, 0, 0};
    Vec2 anchor{2, 2};
    Color color = Color::Black();
    Quat rotation = Quat::Identity();
    tweens.SetDefaultEase(Ease::Linear);
    tweens.To(
        {}, [&] { return position; }, [&](Vec3 v) { position = v; }, Vec3{4, -2, 8}, 1);
    tweens
        .To(
            {}, [&] { return anchor; }, [&](Vec2 v) { anchor = v; }, Vec2{1, 1}, 1)
        .SetRelative();
    tweens.To(
        {}, [&] { return color; }, [&](Color c) { color = c; }, Color::White().WithAlpha(0), 1);
    tweens.To(
        {}, [&] { return rotation; }, [&](Quat q) { rotation = q; }, Quat::AngleAxis(90, Vec3::Up()), 1);

    Run(0.5f);
    EXPECT_EQ(position, (Vec3{2, -1, 4}));
    EXPECT_EQ(anchor, (Vec2{2.5f, 2.5f}));  // relative: 2 -> 3
    EXPECT_FLOAT_EQ(color.r, 0.5f);
    EXPECT_FLOAT_EQ(color.a, 0.5f);
    Vec3 forward = rotation * Vec3::Forward();  // slerp: halfway is a 45 degree turn
    EXPECT_NEAR(forward.x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR(forward.z, std::sqrt(0.5f), 1e-5);
}

TEST_F(Tweens, DelayWaitsAndStartValueIsReadAfterIt) {
    float value = 0;
    Float(value, 10, 1).SetDelay(0.5f);
    Run(0.25f);
    EXPECT_EQ(value, 0);  // untouched during the delay
    value = 6;            // changed before the tween starts: this is its start value
    Run(0.5f);            // 0.25 s past the delay
    EXPECT_FLOAT_EQ(value, 6 + 4 * 0.25f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 6 + 4 * 0.75f);
}

TEST_F(Tweens, LoopsRestartAndYoyo) {
    float restart = 0, yoyo = 0;
    int restartDone = 0, yoyoDone = 0;
    Float(restart, 10, 1).SetLoops(3, LoopType::Restart).OnComplete([&] { ++restartDone; });
    Float(yoyo, 10, 1).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++yoyoDone; });

    Run(1.25f);
    EXPECT_FLOAT_EQ(restart, 2.5f);  // second loop, from the start again
    EXPECT_FLOAT_EQ(yoyo, 7.5f);     // on the way back
    Run(0.5f);
    EXPECT_FLOAT_EQ(restart, 7.5f);
    EXPECT_FLOAT_EQ(yoyo, 2.5f);
    Run(0.5f);  // yoyo done after two legs: back at its start
    EXPECT_EQ(yoyo, 0.0f);
    EXPECT_EQ(yoyoDone, 1);
    EXPECT_EQ(restartDone, 0);
    Run(1.0f);
    EXPECT_EQ(restart, 10.0f);
    Run(1.0f, 3);
    EXPECT_EQ(restartDone, 1);  // fires once, not on every later frame
    EXPECT_EQ(yoyoDone, 1);
}

TEST_F(Tweens, EndlessYoyoKeepsGoing) {
    float value = 0;
    TweenHandle h = Float(value, 10, 1).SetLoops(-1, LoopType::Yoyo);
    Run(0.25f, 4001);  // 1000.25 s: loop 1000 is an outward leg
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_NEAR(value, 2.5f, 1e-3);
    Run(1.0f);  // loop 1001, inward
    EXPECT_NEAR(value, 7.5f, 1e-3);
}

TEST_F(Tweens, KillWithAndWithoutComplete) {
    float a = 0, b = 0;
    int aCompleted = 0, aKilled = 0, bCompleted = 0;
    TweenHandle ha = Float(a, 10, 1).OnComplete([&] { ++aCompleted; }).OnKill([&] { ++aKilled; });
    TweenHandle hb = Float(b, 10, 1).OnComplete([&] { ++bCompleted; });
    Run(0.5f);

    tweens.Kill(ha);
    tweens.Kill(hb, true);
    EXPECT_FLOAT_EQ(a, 5.0f);  // left where it was
    EXPECT_EQ(b, 10.0f);       // jumped to the end
    EXPECT_EQ(aCompleted, 0);
    EXPECT_EQ(aKilled, 1);
    EXPECT_EQ(bCompleted, 1);
    EXPECT_FALSE(ha.IsActive());
    EXPECT_FALSE(hb.IsActive());

    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 5.0f);
    tweens.Kill(ha, true);  // stale handle: nothing happens
    ha.SetDelay(1).Complete();
    EXPECT_EQ(aCompleted, 0);
    EXPECT_EQ(bCompleted, 1);
}

TEST_F(Tweens, KillAllByTarget) {
    ObjectId cube = ObjectId::Create(), other = ObjectId::Create();
    float values[4] = {};
    for (int i = 0; i < 3; ++i) Float(values[i], 1, 1, cube);
    TweenHandle kept = Float(values[3], 1, 1, other);
    tweens.DelayedCall(1, [] {}).SetTarget(cube);

    EXPECT_EQ(tweens.KillAll(cube), 4);
    EXPECT_TRUE(kept.IsActive());
    Run(0.5f);
    EXPECT_EQ(values[0], 0.0f);
    EXPECT_FLOAT_EQ(values[3], 0.5f);
    EXPECT_EQ(tweens.KillAll(other, true), 1);
    EXPECT_EQ(values[3], 1.0f);
    ObjectId::Release(cube);
    ObjectId::Release(other);
}

// KillAll(target) skips objects no tween animates; ids whose slots collide in that filter, and
// targets moved from one object to another, must still be found exactly.
TEST_F(Tweens, KillAllByTargetAfterRetargetingAndAmongCollidingIds) {
    std::vector<ObjectId> ids;
    for (int i = 0; i < 2049; ++i) ids.push_back(ObjectId::Create());
    const ObjectId a = ids[0], b = ids[1024], c = ids[2048], d = ids[1];  // a, b, c: 1024 slots apart when fresh
    float values[3] = {};
    Float(values[0], 1, 1, a);
    TweenHandle moved = Float(values[1], 1, 1, b);
    moved.SetTarget(c);
    tweens.DelayedCall(1, [] {}).SetTarget(d).SetTarget(ObjectId());

    EXPECT_EQ(tweens.KillAll(b), 0);
    EXPECT_EQ(tweens.KillAll(d), 0);
    EXPECT_EQ(tweens.KillAll(c), 1);
    EXPECT_FALSE(moved.IsActive());
    EXPECT_EQ(tweens.KillAll(ObjectId()), 1);  // the call whose target was cleared
    Run(1.0f);
    EXPECT_EQ(tweens.KillAll(a), 0);  // finished and gone
    TweenHandle again = Float(values[2], 1, 1, a);
    EXPECT_EQ(tweens.KillAll(a), 1);
    EXPECT_FALSE(again.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);
    for (ObjectId id : ids) ObjectId::Release(id);
}

TEST_F(Tweens, DeadTargetStopsSilently) {
    ObjectId cube = ObjectId::Create();
    float value = 0;
    int calls = 0;
    TweenHandle h =
        Float(value, 10, 1, cube).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    // The same target inside a sequence: the sequence goes on, the dead child does nothing.
    float inSequence = 0, other = 0;
    SequenceHandle seq = tweens.CreateSequence().Append(Float(inSequence, 10, 1, cube)).Join(Float(other, 10, 1));
    Run(0.5f);
    EXPECT_EQ(calls, 1);

    ObjectId::Release(cube);
    value = inSequence = -1;
    Run(0.25f);
    EXPECT_EQ(value, -1);
    EXPECT_EQ(inSequence, -1);
    EXPECT_FLOAT_EQ(other, 7.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_TRUE(seq.IsActive());
    tweens.Kill(h, true);
    EXPECT_EQ(value, -1);
}

TEST_F(Tweens, ZeroDelayCallRunsAtNextUpdateNotAtCreation) {
    std::vector<int> order;
    tweens.DelayedCall(0, [&] {
        order.push_back(1);
        // Made during an update: waits for the next one, even with zero delay.
        tweens.DelayedCall(0, [&] { order.push_back(2); });
    });
    EXPECT_TRUE(order.empty());
    tweens.Update(0, 0);  // time scale 0 does not hold back a zero delay
    EXPECT_EQ(order, std::vector<int>{1});
    tweens.Update(0, 0);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    int fired = 0;
    tweens.DelayedCall(0.5f, [&] { ++fired; });
    Run(0.25f);
    EXPECT_EQ(fired, 0);
    Run(0.25f, 3);
    EXPECT_EQ(fired, 1);
}

TEST_F(Tweens, SequenceAppendJoinInsertIntervalTiming) {
    float a = 0, b = 0, c = 0, d = 0;
    std::vector<float> callbackTimes;
    float clock = 0;
    SequenceHandle seq = tweens.CreateSequence()
                             .Append(Float(a, 1, 1))                                   // 0 .. 1
                             .Join(Float(b, 1, 0.5f))                                  // 0 .. 0.5
                             .AppendInterval(0.5f)                                     // 1 .. 1.5
                             .AppendCallback([&] { callbackTimes.push_back(clock); })  // 1.5
                             .Append(Float(c, 1, 1))                                   // 1.5 .. 2.5
                             .Insert(0.25f, Float(d, 1, 0.5f).SetDelay(0.25f))         // 0.5 .. 1
                             .InsertCallback(2.0f, [&] { callbackTimes.push_back(clock); });
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);

    auto step = [&](float dt) {
        clock += dt;
        Run(dt);
    };
    step(0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(d, 0.0f);  // not reached yet
    step(0.5f);          // 0.75
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_FLOAT_EQ(d, 0.5f);
    step(0.75f);  // 1.5
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(c, 0.0f);
    EXPECT_EQ(callbackTimes, std::vector<float>{1.5f});
    step(0.75f);  // 2.25
    EXPECT_FLOAT_EQ(c, 0.75f);
    EXPECT_EQ(callbackTimes, (std::vector<float>{1.5f, 2.25f}));
    step(0.5f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FALSE(seq.IsActive());
    EXPECT_EQ(tweens.ActiveCount(), 0);  // children go with their sequence
}

TEST_F(Tweens, SequenceChainOnOneValueSurvivesBigSteps) {
    // Children run in order going forward and in reverse going back, so each reads what the
    // previous one left, even when one frame jumps over all of them.
    float x = 0;
    SequenceHandle chain =
        tweens.CreateSequence().Append(Float(x, 1, 0.5f)).Append(Float(x, 1, 0.5f).SetRelative()).SetAutoKill(false);
    Run(10);
    EXPECT_EQ(x, 2.0f);
    chain.PlayBackwards();
    Run(10);
    EXPECT_EQ(x, 0.0f);
    chain.Restart();
    EXPECT_EQ(x, 0.0f);
    Run(0.75f);
    EXPECT_FLOAT_EQ(x, 1.5f);
}

TEST_F(Tweens, SequenceLoopsEaseAndNesting) {
    float restart = 0, yoyo = 0, eased = 0, nested = 0;
    int callbacks = 0;
    tweens.CreateSequence()
        .Append(Float(restart, 1, 1))
        .AppendCallback([&] { ++callbacks; })
        .SetLoops(3, LoopType::Restart);
    tweens.CreateSequence().Append(Float(yoyo, 1, 1)).SetLoops(2, LoopType::Yoyo);
    tweens.CreateSequence().Append(Float(eased, 1, 1)).SetEase(Ease::InQuad);  // warps its timeline
    SequenceHandle inner = tweens.CreateSequence().AppendInterval(0.5f).Append(Float(nested, 1, 1));
    tweens.CreateSequence().Append(inner).SetLoops(2, LoopType::Restart);

    Run(0.5f);
    EXPECT_FLOAT_EQ(restart, 0.5f);
    EXPECT_FLOAT_EQ(eased, 0.25f);
    EXPECT_EQ(nested, 0.0f);
    Run(0.75f);                       // 1.25 s
    EXPECT_FLOAT_EQ(restart, 0.25f);  // wrapped back to the start, then on
    EXPECT_EQ(callbacks, 1);
    EXPECT_FLOAT_EQ(yoyo, 0.75f);
    EXPECT_FLOAT_EQ(nested, 0.75f);
    Run(0.5f);  // 1.75 s: the nested sequence is in its second loop, still in its interval
    EXPECT_EQ(nested, 0.0f);
    EXPECT_EQ(yoyo, 0.25f);
    Run(1.5f);  // 3.25 s: all done
    EXPECT_EQ(restart, 1.0f);
    EXPECT_EQ(callbacks, 3);
    EXPECT_EQ(yoyo, 0.0f);
    EXPECT_EQ(nested, 1.0f);
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(Tweens, SequenceTurnsAroundExactlyOnALoopBoundary) {
    // Stopped right at a loop's end, then turned back while the game is paused: the playhead
    // must walk back into the loop it just finished, not into the next one.
    float value = 0;
    SequenceHandle seq = tweens.CreateSequence().Append(Float(value, 1, 1)).SetLoops(-1, LoopType::Yoyo);
    Run(1.0f);
    EXPECT_EQ(value, 1.0f);
    seq.PlayBackwards();
    tweens.Update(0, 0);
    EXPECT_EQ(value, 1.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(Tweens, ReusableSequencePlaysForwardAndBackwards) {
    // A button press: shrink and tint on press, the reverse on release.
    float scale = 1, tint = 0;
    int completed = 0;
    SequenceHandle press = tweens.CreateSequence()
                               .Append(Float(scale, 0.8f, 0.2f))
                               .Append(Float(tint, 0.5f, 0.2f))
                               .SetAutoKill(false)
                               .OnComplete([&] { ++completed; });
    press.Pause();
    Run(0.1f, 3);
    EXPECT_EQ(scale, 1.0f);  // paused until pressed

    press.PlayForward();
    Run(0.1f, 6);
    EXPECT_NEAR(scale, 0.8f, 1e-6);
    EXPECT_NEAR(tint, 0.5f, 1e-6);
    EXPECT_TRUE(press.IsComplete());
    EXPECT_FALSE(press.IsPlaying());
    EXPECT_TRUE(press.IsActive());
    EXPECT_EQ(completed, 1);

    press.PlayBackwards();
    Run(0.1f);
    EXPECT_NEAR(tint, 0.25f, 1e-6);
    EXPECT_NEAR(scale, 0.8f, 1e-6);
    Run(0.1f, 5);
    EXPECT_EQ(scale, 1.0f);  // exactly the start value again
    EXPECT_EQ(tint, 0.0f);
    EXPECT_FALSE(press.IsPlaying());

    // Pressed again, released half-way: turns around where it is.
    press.PlayForward();
    Run(0.1f);
    EXPECT_NEAR(scale, 0.9f, 1e-6);
    press.PlayBackwards();
    Run(0.05f);
    EXPECT_NEAR(scale, 0.95f, 1e-6);
    Run(0.1f);
    EXPECT_EQ(scale, 1.0f);
    EXPECT_EQ(completed, 1);
}

TEST_F(Tweens, TimeScaleZeroHoldsScaledTweensOnly) {
    float scaled = 0, unscaled = 0;
    int scaledCalls = 0, unscaledCalls = 0;
    Float(scaled, 1, 1);
    Float(unscaled, 1, 1).SetUpdate(true);
    tweens.DelayedCall(0.5f, [&] { ++scaledCalls; });
    tweens.DelayedCall(
        0.5f, [&] { ++unscaledCalls; }, true);
    for (int i = 0; i < 3; ++i) tweens.Update(0.0f, 0.25f);  // the game is paused
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_FLOAT_EQ(unscaled, 0.75f);
    EXPECT_EQ(scaledCalls, 0);
    EXPECT_EQ(unscaledCalls, 1);
}

TEST_F(Tweens, CallbacksMayKillAndCreateTweensMidUpdate) {
    float first = 0, victim = 0, self = 0, created = 0;
    bool made = false;
    TweenHandle victimHandle, selfHandle;
    Float(first, 1, 1).OnUpdate([&] {
        tweens.Kill(victimHandle);  // later in this update's order: must not run now
        if (!made) Float(created, 1, 1);
        made = true;
    });
    victimHandle = Float(victim, 1, 1);
    int selfUpdates = 0;
    selfHandle = Float(self, 1, 1).OnUpdate([&] {
        ++selfUpdates;
        selfHandle.Kill(true);  // kills itself from its own callback
    });

    Run(0.5f);
    EXPECT_FLOAT_EQ(first, 0.5f);
    EXPECT_EQ(victim, 0.0f);
    EXPECT_EQ(self, 1.0f);
    EXPECT_EQ(created, 0.0f);  // made during the update: starts at the next one
    Run(0.25f);
    EXPECT_FLOAT_EQ(created, 0.25f);
    EXPECT_EQ(victim, 0.0f);
    EXPECT_EQ(selfUpdates, 1);
    EXPECT_FALSE(selfHandle.IsActive());
}

TEST_F(Tweens, HandlesOutliveTheirManager) {
    TweenHandle h;
    {
        TweenManager local;
        float v = 0;
        h = local.To(
            {}, [&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
        EXPECT_TRUE(h.IsActive());
    }
    EXPECT_FALSE(h.IsActive());
    h.Kill(true);  // no crash, no effect
    EXPECT_EQ(h.Manager(), nullptr);
}

}  // namespace
