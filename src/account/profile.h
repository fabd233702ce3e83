#pragma once

// The profile page's rules: which profile map a fetch ends with, and how its values show.

#include "result.h"
#include "session.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace quorval::profile {

using Json = nlohmann::ordered_json;

// Shown for a name or an e-mail address without a value.
inline constexpr auto DefaultName = "Student";
inline constexpr auto DefaultEmail = "No Email";

// The map built from the signed-in user: "name" is the metadata "name", else "full_name", else
// "Student"; "email" is the user's address (null when the user has none).
[[nodiscard]] Json fallbackFor(const User &user);

// Whether the user's row can be asked for at all (a user without an e-mail address has none).
[[nodiscard]] bool canQueryRow(const User &user);

// The profile map once the row query has answered: the row itself when exactly one came back,
// the fallback map for no row, more than one, or any error.
[[nodiscard]] Json fromRowAnswer(const User &user, const Result<std::optional<Json>> &answer);

// The texts the page shows for a profile map: the value's text form, or "Student" / "No Email"
// when the key is missing or null (an empty text stays empty).
[[nodiscard]] QString shownName(const Json &profile);
[[nodiscard]] QString shownEmail(const Json &profile);

} // namespace quorval::profile
