// The database access objects called by member name, and their place in
// the class table.
#include "ado_objects.h"
#include "classtable.h"

#include <vector>

namespace mo::ado {

namespace {

// Upper bound of arguments for members that take query parameters.
constexpr int kManyArguments = 1000;

// An optional argument the caller left out (missing or never assigned).
bool isMissing(Args a, size_t i) {
  // The size test comes first, as the other two read a[i].
  return i >= a.size() || a[i].isEmpty() || a[i].kind() == Value::Kind::Error;
}

int32_t optionalInt(Args a, size_t i, int32_t fallback) {
  return isMissing(a, i) ? fallback : a[i].toInt32();
}

// Gives an empty list when the call has no arguments from `first` on. Empty values are kept,
// because dropping one would shift the later values to the wrong marks.
std::vector<Value> paramsFrom(Args a, size_t first) {
  std::vector<Value> params;
  for (size_t i = first; i < a.size(); ++i)
    params.push_back(a[i]);
  return params;
}

// One named property of a connection: Properties(name).
class Property final : public Object {
 public:
  Property(std::shared_ptr<Connection> connection, QString name)
      : connection_(std::move(connection)), name_(std::move(name)) {}

  // The dispatch table is static, built on the first call and shared by all instances, so its
  // handlers take the object as `self` and capture nothing. The other invoke methods here work the
  // same way.
  Value invoke(const QString& member, Call kind, Args args) override {
    static const Dispatch<Property> table =
        Dispatch<Property>()
            .property("Name", [](Property& self) { return Value(self.name_); })
            .property(
                "Value", [](Property& self) { return self.connection_->property(self.name_); },
                [](Property& self, const Value& v) {
                  // Goes through the connection, so the write is refused while it is open.
                  self.connection_->setProperty(self.name_, v);
                });
    return table.invoke(*this, member, kind, args);
  }

 private:
  // Shared ownership keeps the connection alive for as long as a script holds the property. No
  // value is stored here, so a read gives the connection's current setting.
  std::shared_ptr<Connection> connection_;
  QString name_;
};

// A numeric key is a position counted from 0, and any other key is taken as a field name. Both
// lookups throw when nothing matches, so the reference is valid.
ObjectPtr fieldObject(Fields& fields, const Value& key) {
  Field& f = key.isNumeric() ? fields.item(key.toInt32()) : fields.item(key.toText());
  return f.shared_from_this();
}

}  // namespace

// Handlers call the virtual interface, so every implementation of Field answers by name without
// code of its own.
Value Field::invoke(const QString& member, Call kind, Args args) {
  static const Dispatch<Field> table =
      Dispatch<Field>()
          .property("Name", [](Field& self) { return Value(self.name()); })
          .property("Type", [](Field& self) { return Value(self.type()); })
          .property("DefinedSize", [](Field& self) { return Value(self.definedSize()); })
          .property(
              "Value", [](Field& self) { return self.value(); },
              [](Field& self, const Value& v) { self.setValue(v); });
  return table.invoke(*this, member, kind, args);
}

Value Fields::invoke(const QString& member, Call kind, Args args) {
  static const Dispatch<Fields> table =
      Dispatch<Fields>()
          .property("Count", [](Fields& self) { return Value(static_cast<int32_t>(self.count())); })
          .method("Item", 1, [](Fields& self, Args a) { return Value(fieldObject(self, a[0])); });
  return table.invoke(*this, member, kind, args);
}

Value Connection::invoke(const QString& member, Call kind, Args args) {
  static const Dispatch<Connection> table =
      Dispatch<Connection>()
          .property(
              "Provider", [](Connection& self) { return Value(self.provider()); },
              [](Connection& self, const Value& v) { self.setProvider(v.toText()); })
          .method("Properties", 1,
                  [](Connection& self, Args a) {
                    // The spelling is settled here, so Name returns "Data Source" even when the
                    // caller wrote "data source". An empty result means the name is unknown, and
                    // the property() call below is made only for the error it throws.
                    const QString name = ConnectionImpl::propertyName(a[0].toText());
                    // An unknown name fails here, as a property that cannot be set.
                    if (name.isEmpty())
                      self.property(a[0].toText());
                    // The property needs shared ownership, which a plain reference to the
                    // connection cannot give.
                    auto conn = std::static_pointer_cast<Connection>(self.shared_from_this());
                    return Value(ObjectPtr(std::make_shared<Property>(conn, name)));
                  })
          .method(
              "Open", 0,
              [](Connection& self, Args a) {
                // Open(connection text, user id, password)
                if (!isMissing(a, 1))
                  self.setProperty(QStringLiteral("User ID"), a[1]);
                // User id and password are stored before open(), which reads the stored settings
                // and after which setProperty() refuses changes. A "User ID" inside the connection
                // text still wins, as open() applies the text over them.
                if (!isMissing(a, 2))
                  self.setProperty(QStringLiteral("Password"), a[2]);
                // An empty text makes open() rely on the provider and properties set earlier.
                self.open(isMissing(a, 0) ? QString() : a[0].toText());
                return Value();
              },
              4)
          .method(
              "Execute", 1,
              [](Connection& self, Args a) {
                // Held in a local because execute() receives only a span over these values, so
                // they must outlive the call. Argument 0 is the SQL text and the first mark takes
                // argument 1.
                const std::vector<Value> params = paramsFrom(a, 1);
                return Value(ObjectPtr(self.execute(a[0].toText(), params)));
              },
              kManyArguments)
          .method("Close", 0,
                  [](Connection& self, Args) {
                    self.close();
                    return Value();
                  })
          .property("State", [](Connection& self) { return Value(self.isOpen() ? 1 : 0); });
  return table.invoke(*this, member, kind, args);
}

Value Recordset::invoke(const QString& member, Call kind, Args args) {
  static const Dispatch<Recordset> table =
      Dispatch<Recordset>()
          .method(
              "Open", 2,
              [](Recordset& self, Args a) {
                // Query values follow the source, connection, cursor type and lock type. In
                // Open(sql, conn, 0, 1, 7) the 7 is argument 4 and goes to the first mark; a
                // caller who wants the default types must still fill their places, for instance
                // with Empty.
                const std::vector<Value> params = paramsFrom(a, 4);
                // Without a lock type the recordset is read-only, so a caller who means to add
                // rows has to pass one.
                self.open(a[0].toText(), connectionOf(a[1]), optionalInt(a, 2, adOpenForwardOnly),
                          optionalInt(a, 3, adLockReadOnly), params);
                return Value();
              },
              kManyArguments)
          .property("EOF", [](Recordset& self) { return Value(self.eof()); })
          .method("MoveNext", 0,
                  [](Recordset& self, Args) {
                    self.moveNext();
                    return Value();
                  })
          .property("RecordCount",
                    [](Recordset& self) {
                      // Counts up to 2147483647 are returned as a 32-bit integer, and larger ones
                      // keep 64 bits instead of being cut.
                      const int64_t n = self.recordCount();
                      return n <= INT32_MAX ? Value(static_cast<int32_t>(n)) : Value(n);
                    })
          .method(
              "Fields", 0,
              [](Recordset& self, Args a) {
                // With an argument, Fields(key) is short for Fields.Item(key); without one it
                // gives the collection itself.
                if (a.size() == 1)
                  return Value(fieldObject(self.fields(), a[0]));
                return Value(self.fields().shared_from_this());
              },
              1)
          .method("Item", 1,
                  [](Recordset& self, Args a) { return Value(fieldObject(self.fields(), a[0])); })
          .method("AddNew", 0,
                  [](Recordset& self, Args) {
                    self.addNew();
                    return Value();
                  })
          .method("Update", 0,
                  [](Recordset& self, Args) {
                    self.update();
                    return Value();
                  })
          .method("Close", 0,
                  [](Recordset& self, Args) {
                    self.close();
                    return Value();
                  })
          .property("State", [](Recordset& self) { return Value(self.isOpen() ? 1 : 0); });
  return table.invoke(*this, member, kind, args);
}

// The cast checks the object's real type, so a recordset passed in place of a connection is
// refused here and the result is never null.
std::shared_ptr<Connection> connectionOf(const Value& v) {
  auto c = std::dynamic_pointer_cast<Connection>(v.toObject());
  if (!c)
    throw Error(err::kTypeMismatch, QStringLiteral("Type mismatch: not a connection"));
  return c;
}

// The counterpart of connectionOf(), with the same check and the same error number.
std::shared_ptr<Recordset> recordsetOf(const Value& v) {
  auto r = std::dynamic_pointer_cast<Recordset>(v.toObject());
  if (!r)
    throw Error(err::kTypeMismatch, QStringLiteral("Type mismatch: not a recordset"));
  return r;
}

// Registers factories and not instances, so each creation by name gives an object of its own. A
// connection made this way starts closed.
void registerClasses() {
  classes::addBuiltIn(QStringLiteral("ADODB.Connection"), [] { return Connection::create(); });
  classes::addBuiltIn(QStringLiteral("ADODB.RecordSet"), [] { return Recordset::create(); });
}

}  // namespace mo::ado
