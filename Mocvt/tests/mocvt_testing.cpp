/*
 * Gives the tests a Molib created by identifier from the built plug-in, whole-file reading and
 * writing, and a temporary locale. The plug-in has to be registered before the object can be
 * created.
 */
#include "mocvt_testing.h"

#include "classtable.h"
#include "modefine.h"
#include "modefine_testing.h"

#include <QFile>

#include <clocale>
#include <stdexcept>

namespace mo::testing {

ObjectPtr newMolib() {
  // Runs once per process; a failed registration is remembered too, so later calls throw without
  // retrying.
  static const bool registered = [] {
    // The test program lives outside <build>/bin, where kestral.so is.
    modefine::testing::bindRegistrationLibrary(KESTRAL_SO);
    QString path = QStringLiteral(MOCVT_SO);
    return modefine::RegisterDll(path) != 0;
  }();
  if (!registered)
    throw std::runtime_error("RegisterDll of " MOCVT_SO " failed");
  return createObject(QStringLiteral("Mocvt.MoLib"));
}

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
    throw std::runtime_error("cannot write " + path.toStdString());
  }
}

// The name is copied first because the next setlocale call may overwrite the text it returned.
LocaleScope::LocaleScope(const char* name) : saved_(std::setlocale(LC_ALL, nullptr)) {
  ok_ = std::setlocale(LC_ALL, name) != nullptr;
}

LocaleScope::~LocaleScope() {
  std::setlocale(LC_ALL, saved_.c_str());
}

}  // namespace mo::testing
