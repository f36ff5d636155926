// mkdb OUTPUT SCRIPT...: builds the database file OUTPUT from SQL scripts
// run in the order given, replacing OUTPUT only when every script ran.
#include "dbbuilder.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT SCRIPT...\n", argv[0]);
    return 2;
  }
  try {
    mo::DatabaseBuilder db(argv[1]);
    for (int i = 2; i < argc; ++i)
      db.script(mo::readTextFile(argv[i]), argv[i]);
    db.commit();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mkdb: %s\n", e.what());
    return 1;
  }
  return 0;
}
