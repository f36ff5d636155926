// Component objects called by member name.
//
// An Object answers invoke(name, kind, args): the member is found by name
// without regard to letter case; arguments are references to the caller's
// Value variables, so a callee may change them; the result is a Value. A
// member that does not exist fails with error 438, a wrong number of
// arguments with error 450, both naming the member.
//
// Callers use the free functions:
//   mo::call(obj, "WriteLog", text)        // a method
//   mo::get(conn, "Properties", name)      // a property get, with arguments
//   mo::put(prop, "Value", v)              // a property put
// where an argument that is a Value lvalue is passed by reference and any
// other argument is passed through a temporary.
//
// Classes implement invoke() with a Dispatch<Self> member table built once
// per class:
//   Value invoke(const QString& n, Call k, Args a) override {
//     static const Dispatch<Counter> table = Dispatch<Counter>()
//         .method("Add", 1, [](Counter& self, Args a) { ... })
//         .property("Total", [](Counter& self) { return Value(self.total_); });
//     return table.invoke(*this, n, k, a);
//   }
#pragma once

#include "error.h"
#include "value.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

namespace mo {

enum class Call { Method, Get, Put };

// The arguments of one call: references to the caller's values.
class Args {
 public:
  Args() = default;
  explicit Args(std::span<Value* const> refs) : refs_(refs) {}
  size_t size() const { return refs_.size(); }
  Value& operator[](size_t i) const { return *refs_[i]; }

 private:
  std::span<Value* const> refs_;
};

class Object : public std::enable_shared_from_this<Object> {
 public:
  virtual ~Object() = default;
  // For a Put, the last argument is the value assigned.
  virtual Value invoke(const QString& member, Call kind, Args args) = 0;
};

namespace detail {

// Holds one argument of a call: a reference to a caller's Value lvalue,
// or a temporary for anything else.
struct ArgSlot {
  std::optional<Value> temporary;
  Value* ref = nullptr;

  explicit ArgSlot(Value& v) : ref(&v) {}
  template <class T, class = std::enable_if_t<!std::is_same_v<T, Value&>>>
  explicit ArgSlot(T&& v) : temporary(Value(std::forward<T>(v))) {
    ref = &*temporary;
  }
  ArgSlot(const ArgSlot&) = delete;
  ArgSlot& operator=(const ArgSlot&) = delete;
};

ObjectPtr targetOf(const Value& holder);

template <class... A>
Value invokeWith(const ObjectPtr& obj, const QString& member, Call kind, A&&... a) {
  if (!obj) {
    throw Error(err::kObjectNotSet,
                QStringLiteral("Object variable not set (calling '%1')").arg(member));
  }
  ArgSlot holders[sizeof...(A) + 1] = {ArgSlot(std::forward<A>(a))..., ArgSlot(Value())};
  std::array<Value*, sizeof...(A)> refs;
  for (size_t i = 0; i < sizeof...(A); ++i)
    refs[i] = holders[i].ref;
  return obj->invoke(member, kind, Args(std::span<Value* const>(refs.data(), refs.size())));
}

}  // namespace detail

template <class... A>
Value call(const ObjectPtr& obj, const QString& member, A&&... args) {
  return detail::invokeWith(obj, member, Call::Method, std::forward<A>(args)...);
}
template <class... A>
Value call(const Value& holder, const QString& member, A&&... args) {
  return call(detail::targetOf(holder), member, std::forward<A>(args)...);
}
template <class... A>
Value get(const ObjectPtr& obj, const QString& member, A&&... args) {
  return detail::invokeWith(obj, member, Call::Get, std::forward<A>(args)...);
}
template <class... A>
Value get(const Value& holder, const QString& member, A&&... args) {
  return get(detail::targetOf(holder), member, std::forward<A>(args)...);
}
template <class... A>
void put(const ObjectPtr& obj, const QString& member, A&&... argsThenValue) {
  detail::invokeWith(obj, member, Call::Put, std::forward<A>(argsThenValue)...);
}
template <class... A>
void put(const Value& holder, const QString& member, A&&... argsThenValue) {
  put(detail::targetOf(holder), member, std::forward<A>(argsThenValue)...);
}

// The member table of one class. Methods and property getters answer both
// a method call and a property get (as the platform's late binding does);
// setters answer a put. Argument counts are checked before the member runs.
template <class Self>
class Dispatch {
 public:
  using Method = std::function<Value(Self&, Args)>;
  using Getter = std::function<Value(Self&)>;
  using Setter = std::function<void(Self&, const Value&)>;

  // A method taking between minArgs and maxArgs arguments (maxArgs -1:
  // the same as minArgs).
  Dispatch&& method(const char* name, int minArgs, Method m, int maxArgs = -1) && {
    Member& member = table_[key(name)];
    member.name = QString::fromUtf8(name);
    member.call = std::move(m);
    member.minArgs = minArgs;
    member.maxArgs = maxArgs < 0 ? minArgs : maxArgs;
    return std::move(*this);
  }
  // A property without arguments; no setter makes it read-only.
  Dispatch&& property(const char* name, Getter g, Setter s = {}) && {
    Member& member = table_[key(name)];
    member.name = QString::fromUtf8(name);
    if (g) {
      member.call = [g = std::move(g)](Self& self, Args) { return g(self); };
    }
    member.minArgs = member.maxArgs = 0;
    member.set = std::move(s);
    return std::move(*this);
  }

  Value invoke(Self& self, const QString& name, Call kind, Args args) const {
    const UpperText key(name);
    auto it = table_.constFind(key.text());
    if (it == table_.constEnd() || (kind == Call::Put ? !it->set : !it->call)) {
      throw Error(err::kNoSuchMember,
                  QStringLiteral("Object doesn't support this property or method: '%1'").arg(name));
    }
    if (kind == Call::Put) {
      if (args.size() != 1)
        throw wrongCount(it->name);
      it->set(self, args[0]);
      return Value();
    }
    if (static_cast<int>(args.size()) < it->minArgs ||
        static_cast<int>(args.size()) > it->maxArgs) {
      throw wrongCount(it->name);
    }
    return it->call(self, args);
  }

 private:
  struct Member {
    QString name;
    Method call;
    Setter set;
    int minArgs = 0;
    int maxArgs = 0;
  };
  static QString key(const char* name) { return QString::fromUtf8(name).toUpper(); }
  static Error wrongCount(const QString& name) {
    return Error(
        err::kWrongArgumentCount,
        QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(name));
  }
  QHash<QString, Member> table_;
};

}  // namespace mo
