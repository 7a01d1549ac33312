// A hook: one entry of a table of functions that a higher part registers at
// start-up (the shell's screen and login hooks, chat's text sink) for lower
// code to call. Calling a hook that holds no function (before registration,
// or after nullptr was assigned) does nothing and returns a value-initialised
// result (false, null, 0), so that callers call it without asking first.
// Registration is assignment; tests assign their own and compare with nullptr
// to see whether one was registered.
#pragma once

#include <functional>
#include <type_traits>
#include <utility>

// Function is what the hook holds: a plain function pointer, or a
// std::function where registrations keep state (tests' captures).
template <typename Signature, typename Function = Signature*>
class THook;

template <typename Result, typename... Arguments, typename Function>
class THook<Result(Arguments...), Function> {
 public:
  constexpr THook() = default;
  // A function, a lambda or nullptr.
  template <typename F>
  requires(!std::is_same_v<std::decay_t<F>, THook> && std::is_convertible_v<F, Function>) constexpr THook(F Registered)
      : m_Function(std::move(Registered)) {}

  Result operator()(Arguments... Values) const {
    if (!m_Function) return Result();
    return m_Function(std::forward<Arguments>(Values)...);
  }

  // The registered function (null when there is none), for a caller that
  // hands it on.
  constexpr operator Function() const { return m_Function; }

 private:
  Function m_Function{};
};

// A hook whose registrations may keep state.
template <typename Signature>
using TStatefulHook = THook<Signature, std::function<Signature>>;
