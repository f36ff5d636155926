// Errors and the three error modes of the system's routines.
//
// Every failing operation throws mo::Error: a number and a description fit
// for the log. A routine is at each point in one of three modes:
//
//   run-until-failure  the default: let the Error propagate to the caller.
//   jump-on-error      a try block whose catch is the recovery block.
//   continue-on-error  an ErrorState: each statement runs through
//                      attempt(); a failing one is skipped and its Error
//                      becomes the pending error until cleared or replaced.
//
//   mo::ErrorState err;
//   err.attempt([&] { rs.addNew(); });
//   if (err.pending()) log(err.description());
//   err.clear();
#pragma once

#include <QString>

#include <cstdint>
#include <exception>
#include <string>
#include <utility>

namespace mo {

// Error numbers of the original platform that callers may test.
namespace err {
constexpr int32_t kOverflow = 6;
constexpr int32_t kOutOfMemory = 7;
constexpr int32_t kSubscriptOutOfRange = 9;
constexpr int32_t kTypeMismatch = 13;
constexpr int32_t kFileNotFound = 53;
constexpr int32_t kObjectNotSet = 91;
constexpr int32_t kInvalidUseOfNull = 94;
constexpr int32_t kCannotCreateObject = 429;
constexpr int32_t kNoSuchMember = 438;
constexpr int32_t kWrongArgumentCount = 450;
constexpr int32_t kFileBindingFailed = 453;  // a library or export missing
constexpr int32_t kInvalidArgument = 5;
// Database errors carry the provider's HRESULT-style number.
constexpr int32_t kDatabase = static_cast<int32_t>(0x80004005);
}  // namespace err

class Error : public std::exception {
 public:
  Error(int32_t number, QString description)
      : number_(number), description_(std::move(description)), what_(description_.toStdString()) {}

  int32_t number() const { return number_; }
  const QString& description() const { return description_; }
  const char* what() const noexcept override { return what_.c_str(); }

 private:
  int32_t number_;
  QString description_;
  std::string what_;
};

// Continue-on-error mode: one pending error that a later failure replaces.
class ErrorState {
 public:
  // Runs one statement. A failure is caught and becomes the pending error;
  // returns true when the statement completed.
  template <class Step>
  bool attempt(Step&& step) noexcept {
    try {
      step();
      return true;
    } catch (const Error& e) {
      set(e);
    } catch (const std::bad_alloc&) {
      set(Error(err::kOutOfMemory, QStringLiteral("Out of memory")));
    } catch (const std::exception& e) {
      set(Error(err::kDatabase, QString::fromUtf8(e.what())));
    }
    return false;
  }

  // A statement that yields a value: `fallback` when it fails.
  template <class T, class Step>
  T attemptValue(Step&& step, T fallback) noexcept {
    T result = fallback;
    attempt([&] { result = step(); });
    return result;
  }

  // The test of a condition or loop: when the test itself fails, the
  // guarded statement runs, so the result is true.
  template <class Test>
  bool attemptTest(Test&& test) noexcept {
    return attemptValue<bool>(test, true);
  }

  bool pending() const { return pending_; }
  const Error& error() const { return error_; }
  const QString& description() const { return error_.description(); }
  int32_t number() const { return error_.number(); }

  void set(const Error& e) {
    error_ = e;
    pending_ = true;
  }
  void clear() {
    pending_ = false;
    error_ = Error(0, QString());
  }

 private:
  bool pending_ = false;
  Error error_{0, QString()};
};

}  // namespace mo
