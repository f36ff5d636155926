// The class table: component objects created by identifier.
//
// Identifiers ("ADODB.Connection", "Mocvt.MoLib", ...) are matched without
// regard to letter case. Built-in classes are always present; a component
// library adds its classes from its DllRegisterServer and removes them
// from DllUnregisterServer. Removing what was never added is harmless.
// The table is shared by every library of the process and is safe to use
// from several threads.
#pragma once

#include "object.h"

#include <QString>

#include <functional>

namespace mo {

using Factory = std::function<ObjectPtr()>;

namespace classes {

// Adds or replaces the class answering to `identifier`.
void add(const QString& identifier, Factory factory);
// Removes the class; unknown identifiers are ignored.
void remove(const QString& identifier);
bool contains(const QString& identifier);

// Installs a built-in class: one that stays creatable after remove() of
// a registered class of the same identifier has taken that away.
void addBuiltIn(const QString& identifier, Factory factory);

}  // namespace classes

// Creates a new object of the class that answers to `identifier`; error
// 429 naming the identifier when no class answers or the factory fails.
ObjectPtr createObject(const QString& identifier);

// The no-object test: true when `v` holds no object (never set, creation
// failed, or released).
inline bool isNothing(const Value& v) {
  return !v.isObject() || !v.object();
}

// Release: the variable holds no object afterwards.
inline void release(Value& v) {
  v = Value(ObjectPtr());
}

}  // namespace mo
