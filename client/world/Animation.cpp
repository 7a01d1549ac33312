#include "world/Animation.h"

#include <cstdlib>

#include "support/MyException.h"

int64_t AnimationClock = 0;

int TPingPongFrameStrategy::NextPhase(int PhaseCount, int CurrentPhase) {
  if (PhaseCount < 2) return CurrentPhase;  // nothing to swing between
  const int Step = Direction == 0 ? 1 : -1;
  if (In(CurrentPhase + Step, 1, PhaseCount)) return CurrentPhase + Step;
  Direction = 1 - Direction;
  return CurrentPhase - Step;
}

std::unique_ptr<TNextFrameStrategy> TPingPongFrameStrategy::Clone() const {
  return std::make_unique<TPingPongFrameStrategy>(*this);
}

int TLoopFrameStrategy::NextPhase(int PhaseCount, int CurrentPhase) {
  if (CurrentPhase + 1 <= PhaseCount) return CurrentPhase + 1;
  if (LoopCount != 0 && LoopsDone >= LoopCount - 1) return CurrentPhase;
  ++LoopsDone;
  return 1;
}

std::unique_ptr<TNextFrameStrategy> TLoopFrameStrategy::Clone() const {
  return std::make_unique<TLoopFrameStrategy>(*this);
}

TAnimation::TAnimation(int PhaseCount, int StartPhase, int LoopCount, int AnimationType,
                       const std::vector<TFrameDuration>& FrameDurations)
    : m_PhaseCount(PhaseCount),
      StartPhase(StartPhase),
      LastUpdate(AnimationClock),
      m_FrameDurations(std::make_shared<const std::vector<TFrameDuration>>(FrameDurations)),
      PingPong(LoopCount < 0),
      LoopStrategy(PingPong ? 0 : LoopCount),
      AnimationType(AnimationType) {
  ORVEK_CHECK_TEXT(PhaseCount >= 1, "PhaseCount >= 1", "PhaseCount", PhaseCount, "", 0);
  ORVEK_CHECK_TEXT(FrameDurations.size() == static_cast<size_t>(PhaseCount), "FrameDurations.size() == PhaseCount",
                   "FrameDurations.size()", FrameDurations.size(), "PhaseCount", PhaseCount);
  ORVEK_CHECK2(In(StartPhase, 0, PhaseCount), StartPhase, PhaseCount);
  // Every range is checked here, so that a bad pair is refused when the
  // animation is made and not when a later phase is first drawn.
  for (const TFrameDuration& PhaseDuration : FrameDurations)
    ORVEK_CHECK2(PhaseDuration.first <= PhaseDuration.second, PhaseDuration.first, PhaseDuration.second);
  Restart();
}

TAnimation::TAnimation(const TAnimation& Other)
    : m_PhaseCount(Other.m_PhaseCount),
      StartPhase(Other.StartPhase),
      Finished(Other.Finished),
      LastUpdate(AnimationClock),
      m_FrameDurations(Other.m_FrameDurations),
      PingPong(Other.PingPong),
      PingPongStrategy(Other.PingPongStrategy),
      LoopStrategy(Other.LoopStrategy),
      AnimationType(Other.AnimationType) {
  if (AnimationType == ANIMATION_SYNCHRON) {
    Synchronize(AnimationClock);
    LastUpdate = Other.LastUpdate;
  } else {
    Finished = false;
    Restart();
  }
}

int TAnimation::RandomPhase() const { return std::rand() % m_PhaseCount + 1; }

void TAnimation::Restart() {
  if (AnimationType == ANIMATION_SYNCHRON) {
    Synchronize(AnimationClock);
    return;
  }
  CurrentPhase = StartPhase > 0 ? StartPhase : RandomPhase();
  Remaining = GetPhaseDuration(CurrentPhase, 0);
}

void TAnimation::SetPhase(uint8_t Value) {
  if (AnimationType == ANIMATION_SYNCHRON) {
    Synchronize(AnimationClock);
    return;
  }
  if (Value == 255)
    CurrentPhase = 1;
  else if (Value == 254)
    CurrentPhase = RandomPhase();
  else if (Value >= 1 && Value <= m_PhaseCount)
    CurrentPhase = Value;
  else
    CurrentPhase = StartPhase > 0 ? StartPhase : RandomPhase();
  Finished = false;
  Remaining = GetPhaseDuration(CurrentPhase, 0);
}

void TAnimation::Update(int64_t Now, int StepDuration) {
  if (Now <= LastUpdate || Finished) return;
  const int64_t Elapsed = Now - LastUpdate;
  if (Elapsed < int64_t{Remaining}) {
    Remaining -= static_cast<uint32_t>(Elapsed);
    LastUpdate = Now;
    return;
  }
  const int Next = Strategy().NextPhase(m_PhaseCount, CurrentPhase);
  if (Next == CurrentPhase) {
    Finished = true;
    LastUpdate = Now;
    return;
  }
  // The overshoot is carried into the next phase.
  const int64_t Rest = int64_t{GetPhaseDuration(Next, StepDuration)} + Remaining - Elapsed;
  if (Rest < 0 && AnimationType == ANIMATION_SYNCHRON) {
    Synchronize(Now);  // fell behind: back onto the clock
    LastUpdate = Now;
    return;
  }
  CurrentPhase = Next;
  Remaining = Rest > 0 ? static_cast<uint32_t>(Rest) : 0;
  LastUpdate = Now;
}

void TAnimation::Reset() {
  Restart();
  Finished = false;
  Strategy().Reset();
}

uint32_t TAnimation::GetPhaseDuration(int Phase, int StepDuration) {
  ORVEK_CHECK2(Phase > 0 && Phase <= m_PhaseCount, Phase, m_PhaseCount);
  const std::vector<TFrameDuration>& Durations = *m_FrameDurations;
  ORVEK_CHECK_TEXT(static_cast<size_t>(Phase) <= Durations.size(), "Phase <= m_FrameDurations.size()", "Phase", Phase,
                   "m_FrameDurations.size()", Durations.size());
  if (StepDuration != 0) {
    // Walking: the whole cycle takes about 280 ms at a 100 ms step and about
    // 720 ms at 550 ms and more.
    int Step = StepDuration;
    Clamp(Step, 100, 550);
    const int Low = 280 / m_PhaseCount;
    const int High = 720 / m_PhaseCount;
    return static_cast<uint32_t>(Low + static_cast<int>(static_cast<double>(High - Low) * (Step - 100) / 450.0));
  }
  const TFrameDuration& PhaseDuration = Durations[static_cast<size_t>(Phase) - 1];
  ORVEK_CHECK2(PhaseDuration.first <= PhaseDuration.second, PhaseDuration.first, PhaseDuration.second);
  if (PhaseDuration.first == PhaseDuration.second) return PhaseDuration.first;
  return PhaseDuration.first + 1 + static_cast<uint32_t>(std::rand()) % (PhaseDuration.second - PhaseDuration.first);
}

void TAnimation::Synchronize(int64_t Time) {
  uint64_t Total = 0;
  for (int Phase = 1; Phase <= m_PhaseCount; ++Phase) Total += GetPhaseDuration(Phase, 0);
  if (Total == 0) {
    // No phase lasts any time: the clock selects nothing, so every holder
    // shows the first phase.
    CurrentPhase = 1;
    Remaining = 0;
    LastUpdate = Time;
    return;
  }
  const uint64_t Position = static_cast<uint64_t>(Time) % Total;
  uint64_t Start = 0;
  for (int Phase = 1; Phase <= m_PhaseCount; ++Phase) {
    const uint64_t Duration = GetPhaseDuration(Phase, 0);
    if (Start <= Position && Position < Start + Duration) {
      CurrentPhase = Phase;
      Remaining = static_cast<uint32_t>(Start + Duration - Position);
      break;
    }
    Start += Duration;
  }
  LastUpdate = Time;
}

void TAnimationRef::ReleaseHeld() noexcept {
  TAnimation* Animation = Pointer;
  Pointer = nullptr;
  --Animation->ReferenceCount;
  if (Animation->ReferenceCount == 1 && Animation->AnimationType == ANIMATION_SYNCHRON) {
    // The durations were checked when the animation was made, so the restart
    // cannot fail; a release must not throw in any case.
    try {
      Animation->Reset();
    } catch (...) {
    }
  } else if (Animation->ReferenceCount <= 0) {
    delete Animation;
  }
}

TAnimation* TAnimationRef::Checked() const {
  ORVEK_CHECK(Pointer != nullptr);
  return Pointer;
}

void RoundToStep(int& Value, int Min, int Max, int Step) {
  ORVEK_CHECK1(Step>0, Step);
  int64_t V = Value;
  const int64_t Remainder = V % Step;  // the sign of the value
  if (Remainder != 0) V = Remainder < Step / 2 ? V - Remainder : V - Remainder + Step;
  // The whole steps that the loops "raise until at least Min" and "lower
  // until at most Max" would take, counted at once.
  if (V < Min) V += (int64_t{Min} - V + Step - 1) / Step * Step;
  if (V > Max) V -= (V - int64_t{Max} + Step - 1) / Step * Step;
  // A range narrower than one step can leave the value outside it; it still
  // fits an int.
  if (V < INT32_MIN) V = INT32_MIN;
  if (V > INT32_MAX) V = INT32_MAX;
  Value = static_cast<int>(V);
}
