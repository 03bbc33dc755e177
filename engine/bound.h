#pragma once
// A member function (or any callable taking the owner) bound to its owner's lifetime: the call
// does nothing once the owner is gone or disposed. Every handler, timer step and answer an
// engine hands out is one of these, so none of them has to check by hand.
//
//   owned().on(but, EventType::Press, "closezoom", bound(this, &RoomEngine::closezoom));
//   owned().on(spot, EventType::Press, "phitfun", bound(this, &RoomEngine::phitfun, name));
//
// Without bound arguments the call's own arguments are passed on when the function takes them
// (a handler's event, an answer's flag) and dropped when it does not; with bound arguments
// those are passed instead.
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "runtime/display/clip.h"

namespace qm::engine {

// False, but known only once the call's argument types are: for the last branch's assertion.
template <class...>
inline constexpr bool kNeverBound = false;

template <class T, class F, class... Bound>
auto bound(T* owner, F fn, Bound... args) {
  static_assert(std::is_base_of_v<Clip, T>, "the owner is a clip: its disposal ends the binding");
  std::weak_ptr<Clip> weak = owner->weak_from_this();
  return [weak, fn, args...](auto&&... call) {
    std::shared_ptr<Clip> alive = weak.lock();
    if (!alive || alive->disposed()) return;
    T& self = static_cast<T&>(*alive);
    // Each std::invoke sits under the condition that makes it valid. One that does not depend on
    // the call's arguments is checked as soon as `bound` is instantiated, so left under a
    // condition on those arguments alone it would be rejected even where never taken.
    if constexpr (sizeof...(Bound) > 0)
      std::invoke(fn, self, args...);
    else if constexpr (std::is_invocable_v<F, T&, decltype(call)...>)
      std::invoke(fn, self, std::forward<decltype(call)>(call)...);
    else if constexpr (std::is_invocable_v<F, T&>)
      std::invoke(fn, self);
    else
      static_assert(kNeverBound<decltype(call)...>, "takes neither the call's arguments nor none");
  };
}

}  // namespace qm::engine
