// Phase animation of everything drawn in several phases (object types,
// outfit frame groups, effects). A synchronous animation is one state shared
// by a type and all its instances and follows the clock; an asynchronous one
// is copied into each instance and advances on its own.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

// The animation clock in milliseconds: set once per drawn frame from the
// program's millisecond clock; constructors and restarts read it as "now".
// 64-bit so that the client keeps animating past 24.8 days.
extern int64_t AnimationClock;

enum ANIMATION_TYPE : int {
  ANIMATION_ASYNCHRON = 0,
  ANIMATION_SYNCHRON = 1,
};

// Limits Value in place to the range between two bounds given in either order.
template <typename T>
void Clamp(T& Value, std::type_identity_t<T> BoundA, std::type_identity_t<T> BoundB) {
  const T Low = BoundA < BoundB ? BoundA : BoundB;
  const T High = BoundA < BoundB ? BoundB : BoundA;
  if (Value < Low) Value = Low;
  if (Value > High) Value = High;
}

// Rounds Value in place to a multiple of Step: down (towards zero) when the
// remainder is below Step / 2 in integer division, else up; then moves it by
// whole steps into Min .. Max: up while it is below Min, then down while it
// is above Max. Step must be positive; computed wide, so no value can
// overflow.
void RoundToStep(int& Value, int Min, int Max, int Step);

// Chooses the phase that follows the current one.
class TNextFrameStrategy {
 public:
  virtual ~TNextFrameStrategy() = default;
  virtual int NextPhase(int PhaseCount, int CurrentPhase) = 0;
  virtual std::unique_ptr<TNextFrameStrategy> Clone() const = 0;
  virtual void Reset() = 0;
};

// 1, 2, ..., n, n-1, ..., 1, 2, ...; never finishes.
class TPingPongFrameStrategy final : public TNextFrameStrategy {
 public:
  int NextPhase(int PhaseCount, int CurrentPhase) override;
  std::unique_ptr<TNextFrameStrategy> Clone() const override;
  void Reset() override { Direction = 0; }
  int GetDirection() const { return Direction; }

 private:
  int Direction = 0;  // 0 forward, 1 backward
};

// 1..n repeated LoopCount times (0: for ever), then stays on the last phase.
class TLoopFrameStrategy final : public TNextFrameStrategy {
 public:
  explicit TLoopFrameStrategy(int LoopCount) : LoopCount(LoopCount) {}
  int NextPhase(int PhaseCount, int CurrentPhase) override;
  std::unique_ptr<TNextFrameStrategy> Clone() const override;
  void Reset() override { LoopsDone = 0; }
  int GetLoopsDone() const { return LoopsDone; }

 private:
  int LoopCount;
  int LoopsDone = 0;
};

// (minimum, maximum) duration of one phase in milliseconds.
using TFrameDuration = std::pair<uint32_t, uint32_t>;

class TAnimationRef;

class TAnimation {
 public:
  // Checks that FrameDurations holds PhaseCount pairs, each with
  // first <= second, and that StartPhase lies in 0..PhaseCount (0: random).
  // A negative LoopCount animates back and forth.
  TAnimation(int PhaseCount, int StartPhase, int LoopCount, int AnimationType,
             const std::vector<TFrameDuration>& FrameDurations);
  // An independent copy with a cloned strategy, restarted.
  TAnimation(const TAnimation& Other);
  TAnimation& operator=(const TAnimation&) = delete;
  ~TAnimation() = default;

  // Sets the phase from an object's animation byte of a server packet.
  void SetPhase(uint8_t Value);
  // Advances to Now (milliseconds of the animation clock); StepDuration is
  // the current step of a walking creature, else 0.
  void Update(int64_t Now, int StepDuration);
  void Reset();
  uint32_t GetPhaseDuration(int Phase, int StepDuration);
  // Puts the animation on the phase that Time selects.
  void Synchronize(int64_t Time);

  int GetCurrentPhase() const { return CurrentPhase; }
  int GetPhaseCount() const { return m_PhaseCount; }
  int GetStartPhase() const { return StartPhase; }
  uint32_t GetRemaining() const { return Remaining; }
  bool IsFinished() const { return Finished; }
  int64_t GetLastUpdate() const { return LastUpdate; }
  int GetAnimationType() const { return AnimationType; }
  int GetReferenceCount() const { return ReferenceCount; }
  const TNextFrameStrategy& GetStrategy() const {
    if (PingPong) return PingPongStrategy;
    return LoopStrategy;
  }

 private:
  friend class TAnimationRef;

  int RandomPhase() const;
  void Restart();
  TNextFrameStrategy& Strategy() {
    if (PingPong) return PingPongStrategy;
    return LoopStrategy;
  }

  int m_PhaseCount;
  int StartPhase;
  int CurrentPhase = 1;
  uint32_t Remaining = 0;
  bool Finished = false;
  int64_t LastUpdate;
  // The durations never change once checked, so copies share them; the
  // strategy lives in the record, so that a copy allocates nothing but the
  // record itself.
  std::shared_ptr<const std::vector<TFrameDuration>> m_FrameDurations;
  bool PingPong;
  TPingPongFrameStrategy PingPongStrategy;
  TLoopFrameStrategy LoopStrategy{0};
  int AnimationType;
  int ReferenceCount = 0;
};

// Intrusive counted reference to a TAnimation. When the count falls back to 1
// on a synchronous animation, the remaining holder (the object type) gets a
// restarted animation; at 0 the animation is freed. Not thread-safe.
class TAnimationRef {
 public:
  TAnimationRef() = default;
  explicit TAnimationRef(TAnimation* Animation) : Pointer(Animation) { Acquire(); }
  TAnimationRef(const TAnimationRef& Other) : Pointer(Other.Pointer) { Acquire(); }
  TAnimationRef(TAnimationRef&& Other) noexcept : Pointer(std::exchange(Other.Pointer, nullptr)) {}
  ~TAnimationRef() { Release(); }

  TAnimationRef& operator=(const TAnimationRef& Other) { return Assign(Other.Pointer); }
  TAnimationRef& operator=(TAnimationRef&& Other) noexcept {
    if (this != &Other) {
      Release();
      Pointer = std::exchange(Other.Pointer, nullptr);
    }
    return *this;
  }
  TAnimationRef& operator=(TAnimation* Animation) { return Assign(Animation); }

  void reset() {
    Release();
    Pointer = nullptr;
  }
  void swap(TAnimationRef& Other) noexcept { std::swap(Pointer, Other.Pointer); }

  TAnimation* get() const { return Pointer; }
  explicit operator bool() const { return Pointer != nullptr; }
  TAnimation& operator*() const { return *Checked(); }
  TAnimation* operator->() const { return Checked(); }

 private:
  TAnimationRef& Assign(TAnimation* Animation) {
    // The new reference is taken before the old one goes, so that assigning a
    // reference to itself keeps the animation.
    if (Animation != nullptr) ++Animation->ReferenceCount;
    Release();
    Pointer = Animation;
    return *this;
  }
  void Acquire() {
    if (Pointer != nullptr) ++Pointer->ReferenceCount;
  }
  void Release() noexcept {
    if (Pointer != nullptr) ReleaseHeld();
  }
  void ReleaseHeld() noexcept;
  TAnimation* Checked() const;

  TAnimation* Pointer = nullptr;
};
