#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace quorval {

// The one shape of an outcome across the backend, the paper loader and the record decoders: a
// value, or the text of what went wrong (shown to the user as it is, after the screen's prefix).
template <typename T> class Result {
public:
  Result(T v) : content(std::move(v)) {}
  static Result failure(QString message) { return Result(Error{std::move(message)}); }
  [[nodiscard]] bool ok() const { return std::holds_alternative<T>(content); }
  [[nodiscard]] const T &value() const { return std::get<T>(content); }
  [[nodiscard]] T &value() { return std::get<T>(content); }
  [[nodiscard]] QString error() const { return ok() ? QString() : std::get<Error>(content).message; }

private:
  struct Error {
    QString message;
  };
  explicit Result(Error e) : content(std::move(e)) {}
  std::variant<T, Error> content;
};

// An outcome with no value: success, or the text of what went wrong.
struct Done {};
using Status = Result<Done>;

} // namespace quorval
