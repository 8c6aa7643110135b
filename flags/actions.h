#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "platform/binder.h"

namespace budaya {

// The public actions a scene's controls may call, as a table of names and member functions.
template <typename Owner>
struct ActionRow {
  std::string_view name;
  void (Owner::*act)();
};
// An action that takes the whole number its control gives ("arg" in the scene file).
template <typename Owner>
struct NumberedActionRow {
  std::string_view name;
  void (Owner::*act)(int);
};

template <typename Owner, std::size_t N>
void bindActions(Binder& b, Owner& owner, const std::array<ActionRow<Owner>, N>& rows) {
  for (const auto& row : rows) b.action(row.name, [&owner, act = row.act] { (owner.*act)(); });
}
template <typename Owner, std::size_t N>
void bindActions(Binder& b, Owner& owner, const std::array<NumberedActionRow<Owner>, N>& rows) {
  for (const auto& row : rows)
    b.action(row.name, [&owner, act = row.act](int n) { (owner.*act)(n); });
}

}  // namespace budaya
