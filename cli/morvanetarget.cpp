/*
 * Runs the schema script, which must create the corp table, then inserts the account sets in the
 * given order and commits last.
 */
#include "morvanetarget.h"

#include "dbbuilder.h"

namespace mo::cli {

void makeMorvaneTarget(const std::filesystem::path& file, const std::string& schemaSql,
                       std::span<const AccountSet> accountSets) {
  DatabaseBuilder db(file);
  db.script(schemaSql, "Morvane schema");
  for (const AccountSet& set : accountSets) {
    db.run("INSERT INTO corp (AccountID, CorpName) VALUES (?, ?)",
           {int64_t{set.accountId}, set.corpName});
  }
  db.commit();
}

}  // namespace mo::cli
