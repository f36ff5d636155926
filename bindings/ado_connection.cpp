// ADODB.Connection: provider, properties, open, execute, close.
#include "ado_objects.h"
#include "connection_text.h"

#include <algorithm>
#include <optional>

namespace mo::ado {

namespace {

// Idle prepared statements kept per connection, so that a lookup run for
// every row prepares its SQL once.
constexpr size_t kIdleStatementsKept = 16;

// Ties a property name to the settings member that stores it, so lookup, reading, writing and
// connection text parsing share one table.
struct PropertyName {
  const char* name;
  QString provider::Settings::*slot;
};

constexpr PropertyName kProperties[] = {
    {"Data Source", &provider::Settings::dataSource},
    {"Initial Catalog", &provider::Settings::initialCatalog},
    {"User ID", &provider::Settings::userId},
    {"Password", &provider::Settings::password},
    {"Extended Properties", &provider::Settings::extendedProperties},
    {"Jet OLEDB:Database Password", &provider::Settings::databasePassword},
};

// The result points into the static table and stays valid; an unknown name gives nullptr, which
// each caller handles in its own way.
const PropertyName* findProperty(const QString& name) {
  for (const PropertyName& p : kProperties) {
    if (textEqualsIgnoreCase(name, QLatin1String(p.name)))
      return &p;
  }
  return nullptr;
}

Error unknownProperty(const QString& name) {
  return Error(kItemNotFound,
               QStringLiteral("Item cannot be found in the collection corresponding to the "
                              "requested name: property '%1'")
                   .arg(name));
}

Error alreadyOpen() {
  return Error(kObjectOpen,
               QStringLiteral("Operation is not allowed when the object is open (connection)"));
}

}  // namespace

Error closedError(const char* what) {
  return Error(kObjectClosed,
               QStringLiteral("Operation is not allowed when the object is closed (%1)")
                   .arg(QLatin1String(what)));
}

std::shared_ptr<Connection> Connection::create() {
  return std::make_shared<ConnectionImpl>();
}

// Closes as close() does, but drops its Error, because an exception leaving a destructor ends the
// program. Call close() first to learn of a failed commit.
ConnectionImpl::~ConnectionImpl() {
  try {
    close();
  } catch (const Error&) {
    // A destructor has nobody to tell.
  }
}

void ConnectionImpl::setProvider(const QString& provider) {
  if (isOpen())
    throw alreadyOpen();
  settings_.provider = provider;
}

// Gives the table's own spelling, so "user id" becomes "User ID"; an unknown name gives an empty
// string instead of an error.
QString ConnectionImpl::propertyName(const QString& name) {
  const PropertyName* p = findProperty(name);
  return p ? QString::fromLatin1(p->name) : QString();
}

QString* ConnectionImpl::propertySlot(const QString& name) {
  const PropertyName* p = findProperty(name);
  if (!p)
    throw unknownProperty(name);
  return &(settings_.*(p->slot));
}

void ConnectionImpl::setProperty(const QString& name, const Value& value) {
  // Looked up before the open check, so an unknown name is reported as such even on an open
  // connection.
  QString* slot = propertySlot(name);
  if (isOpen())
    throw alreadyOpen();
  *slot = value.toText();
}

Value ConnectionImpl::property(const QString& name) const {
  const PropertyName* p = findProperty(name);
  if (!p)
    throw unknownProperty(name);
  return Value(settings_.*(p->slot));
}

void ConnectionImpl::open(const QString& connectionText) {
  if (isOpen())
    throw alreadyOpen();
  // Works on a copy, so a failed open leaves the stored properties as they were. Values in the
  // connection text override the stored ones, and keys that match no property are skipped.
  provider::Settings settings = settings_;
  if (!connectionText.isEmpty()) {
    const ConnectionText text = ConnectionText::parse(connectionText);
    if (text.contains(QStringLiteral("Provider"))) {
      settings.provider = text.value(QStringLiteral("Provider"));
    }
    for (const auto& [key, value] : text.pairs()) {
      if (const PropertyName* p = findProperty(key))
        settings.*(p->slot) = value;
    }
    // The whole text is handed on, since these keys have no slot in the property table.
    if (text.contains(QStringLiteral("DSN")) || text.contains(QStringLiteral("DRIVER"))) {
      settings.odbcText = connectionText;
    }
  }
  session_ = provider::providers::open(settings);
  settings_ = std::move(settings);
}

provider::Session& ConnectionImpl::session() {
  if (!session_)
    throw closedError("connection");
  return *session_;
}

// Takes the statement out of the idle list, so two cursors open on the same SQL never share one.
// On a closed connection the list is empty, and session() throws the closed error.
std::unique_ptr<provider::Statement> ConnectionImpl::takeStatement(const QString& sql) {
  auto it =
      std::find_if(idle_.begin(), idle_.end(), [&](const auto& s) { return s->sql() == sql; });
  if (it == idle_.end())
    return session().prepare(sql);
  std::unique_ptr<provider::Statement> s = std::move(*it);
  idle_.erase(it);
  return s;
}

// Takes ownership in every case: a statement that is not kept is destroyed on return.
void ConnectionImpl::giveBack(std::unique_ptr<provider::Statement> statement) {
  if (!session_)
    return;
  // Reset before it is kept, so that an idle statement is not left in the middle of its rows.
  statement->reset();
  const bool kept = std::any_of(idle_.begin(), idle_.end(),
                                [&](const auto& s) { return s->sql() == statement->sql(); });
  // One idle statement per SQL text is enough; a second one, from overlapping cursors, is dropped.
  if (kept)
    return;
  // Statements are added at the back, so the front one has been idle longest and makes room.
  if (idle_.size() == kIdleStatementsKept)
    idle_.erase(idle_.begin());
  idle_.push_back(std::move(statement));
}

void ConnectionImpl::attach(Cursor* cursor) {
  cursors_.push_back(cursor);
}

// Does nothing for a cursor that is not listed, so detaching twice is harmless.
void ConnectionImpl::detach(Cursor* cursor) {
  auto it = std::find(cursors_.rbegin(), cursors_.rend(), cursor);
  // A reverse iterator's base() points one element further on, hence the step. With cursors A, B,
  // C and B found, it.base() is C and next(it).base() is B.
  if (it != cursors_.rend())
    cursors_.erase(std::next(it).base());
}

std::shared_ptr<Cursor> ConnectionImpl::query(const QString& sql, std::span<const Value> params) {
  std::unique_ptr<provider::Statement> statement = takeStatement(sql);
  try {
    statement->bind(params);
  } catch (...) {
    // Values that cannot be bound do not spoil the prepared statement, so it goes back for reuse
    // before the error is passed on.
    giveBack(std::move(statement));
    throw;
  }
  // shared_from_this() requires the connection to be held by a shared_ptr, as create() arranges.
  return std::make_shared<Cursor>(std::static_pointer_cast<ConnectionImpl>(shared_from_this()),
                                  std::move(statement));
}

std::shared_ptr<Recordset> ConnectionImpl::execute(const QString& sql,
                                                   std::span<const Value> params) {
  auto rs = std::make_shared<RecordsetImpl>();
  rs->adopt(query(sql, params));
  return rs;
}

// The settings are kept, so the connection can be opened again with the same properties. Closing a
// closed connection does nothing.
void ConnectionImpl::close() {
  if (!session_)
    return;
  // Cursors detach themselves as they close; the first failure (a commit
  // that could not be made) is passed on once everything is closed.
  std::optional<Error> failure;
  while (!cursors_.empty()) {
    Cursor* c = cursors_.back();
    try {
      c->close();
    } catch (const Error& e) {
      if (!failure)
        failure = e;
    }
    // Removes the cursor even if its close() threw before detaching; otherwise the loop would meet
    // it again forever.
    detach(c);
  }
  // Idle statements go before the session they were prepared on.
  idle_.clear();
  session_.reset();
  if (failure)
    throw *failure;
}

}  // namespace mo::ado
